// loadtables: the computed square-root, shift and reciprocal tables, and
// "tables.dat" read from the working directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "tests/testkit.h"

namespace {

// Each test runs in a fresh folder of its own, so that a fixture file
// written by one test is never seen by another running beside it.
class Tables : public ::testing::Test {
protected:
    void SetUp() override { scratch.enter(); }

    static void write(const std::vector<uint8_t> &bytes) { testkit::writefile("tables.dat", bytes); }
    testkit::scratchdir scratch;
};

// Distinct values in every slot, both signs, with bytes that differ between
// the low and high half so that a swapped byte order shows.
int16_t sinvalue(int32_t i) { return (int16_t)(i * 29 - 30000); }
int16_t radvalue(int32_t i) { return (int16_t)(i * 97 - 31000); }
uint8_t fontbyte(int32_t i) { return (uint8_t)(i * 7 + 3); }
uint8_t smallbyte(int32_t i) { return (uint8_t)(i * 13 + 1); }
uint8_t bribyte(int32_t i) { return (uint8_t)(255 - i * 5); }

std::vector<uint8_t> fixture()
{
    std::vector<uint8_t> b;
    auto put16 = [&](int16_t v) {
        b.push_back((uint8_t)((uint16_t)v & 255));
        b.push_back((uint8_t)((uint16_t)v >> 8));
    };
    for (int32_t i = 0; i < 2048; i++) put16(sinvalue(i));
    for (int32_t i = 0; i < 640; i++) put16(radvalue(i));
    for (int32_t i = 0; i < 1024; i++) b.push_back(fontbyte(i));
    for (int32_t i = 0; i < 1024; i++) b.push_back(smallbyte(i));
    for (int32_t i = 0; i < 1024; i++) b.push_back(bribyte(i));
    return b;
}

}  // namespace

TEST_F(Tables, ComputedTablesFollowTheirDefinitions)
{
    loadtables();
    for (int32_t i = 0; i < 4096; i++) {
        uint64_t n = (uint64_t)i * 262144 + 131072;
        uint64_t r = (uint64_t)std::sqrt((double)n);
        while (r * r > n) r--;
        while ((r + 1) * (r + 1) <= n) r++;
        ASSERT_EQ(sqrtable[i], 2 * r) << i;
    }
    // k is the number of base-4 digits, counted here by division.
    for (int32_t i = 0; i < 4096; i++) {
        int32_t k = 0;
        for (int32_t v = i; v > 0; v >>= 2) k++;
        ASSERT_EQ(shlookup[i], 2 * k + ((10 - k) << 8)) << i;
        if (i < 256) {
            ASSERT_EQ(shlookup[4096 + i], 2 * (k + 6) + ((4 - k) << 8)) << i;
        }
    }
    EXPECT_EQ(shlookup[0], 10 << 8);
    EXPECT_EQ(shlookup[4095], 12 + (4 << 8));
    EXPECT_EQ(shlookup[4096 + 255], 20);
    for (int32_t i = 0; i < 2048; i++) ASSERT_EQ(reciptable[i], (int32_t)(((int64_t)1 << 41) / (i + 2048))) << i;
    EXPECT_EQ(reciptable[0], 1 << 30);
    EXPECT_GT(reciptable[2047], 1 << 29);
    EXPECT_EQ(tablesloaded, 1);
}

TEST_F(Tables, ReadsEveryTableWhereTheLayoutPutsIt)
{
    std::vector<uint8_t> b = fixture();
    ASSERT_EQ(b.size(), 8448u);
    // Bytes past the end of the layout are not part of any table.
    b.insert(b.end(), 100, 0x77);
    write(b);
    loadtables();

    for (int32_t i = 0; i < 2048; i++) ASSERT_EQ(sintable[i], sinvalue(i)) << i;
    for (int32_t i = 0; i < 640; i++) {
        ASSERT_EQ(radarang[i], radvalue(i)) << i;
        ASSERT_EQ(radarang[1279 - i], -radvalue(i)) << i;
    }
    for (int32_t i = 0; i < 1024; i++) {
        ASSERT_EQ(textfont[i], fontbyte(i)) << i;
        ASSERT_EQ(smalltextfont[i], smallbyte(i)) << i;
        ASSERT_EQ(britable[i >> 6][i & 63], bribyte(i)) << i;
    }
    EXPECT_EQ(tablesloaded, 1);
}

TEST_F(Tables, MissingFileLeavesLoadedTablesZero)
{
    loadtables();
    for (int32_t i = 0; i < 2048; i++) ASSERT_EQ(sintable[i], 0);
    for (int32_t i = 0; i < 1280; i++) ASSERT_EQ(radarang[i], 0);
    for (int32_t i = 0; i < 1024; i++) {
        ASSERT_EQ(textfont[i], 0);
        ASSERT_EQ(smalltextfont[i], 0);
        ASSERT_EQ(britable[i >> 6][i & 63], 0);
    }
    // The computed tables are built regardless.
    EXPECT_EQ(reciptable[0], 1 << 30);
    EXPECT_EQ(ksqrt(1 << 24), 4096);
    EXPECT_EQ(tablesloaded, 1);
}

// A file that ends inside the arctangent table, in the middle of a value:
// the values read in full land, the broken one and all later tables stay
// zero, and the part read is still mirrored.
TEST_F(Tables, ShortFileKeepsWhatWasRead)
{
    std::vector<uint8_t> b = fixture();
    b.resize(4096 + 2 * 5 + 1);
    write(b);
    loadtables();

    EXPECT_EQ(sintable[2047], sinvalue(2047));
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(radarang[i], radvalue(i)) << i;
        EXPECT_EQ(radarang[1279 - i], -radvalue(i)) << i;
    }
    for (int32_t i = 5; i < 1275; i++) ASSERT_EQ(radarang[i], 0) << i;
    for (int32_t i = 0; i < 1024; i++) ASSERT_EQ(textfont[i], 0) << i;
    EXPECT_EQ(britable[15][63], 0);
}

TEST_F(Tables, SecondCallDoesNothing)
{
    write(fixture());
    loadtables();
    ASSERT_EQ(sintable[5], sinvalue(5));

    sintable[5] = 1234;
    sqrtable[7] = 4321;
    std::vector<uint8_t> other(8448, 0x42);
    write(other);
    loadtables();
    EXPECT_EQ(sintable[5], 1234);
    EXPECT_EQ(sqrtable[7], 4321);
    EXPECT_EQ(textfont[0], fontbyte(0));
}
