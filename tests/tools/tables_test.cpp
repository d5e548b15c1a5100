// tables.dat as the build writes it: layout, the computed tables, the fonts
// and the brightness curves, and the mktables command line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tools/mktables/bright.h"
#include "tools/mktables/tablesfile.h"
#include "tools/mktables/trig.h"
#include "tests/testkit.h"

namespace {

using testkit::readfile;
using testkit::writetext;

std::string fontdir() { return std::string(std::getenv("QUELBRIN_SOURCE_DIR")) + "/data/fonts"; }

// The file the build produced.
const std::vector<uint8_t> &built()
{
    static std::vector<uint8_t> d = readfile(QUELBRIN_TABLES_DAT);
    return d;
}

int32_t get16(const std::vector<uint8_t> &d, int32_t off)
{
    return (int16_t)(uint16_t)(d[(size_t)off] | (d[(size_t)off + 1] << 8));
}

int32_t sinat(int32_t a) { return get16(built(), sintableoffset + 2 * a); }
int32_t radat(int32_t i) { return get16(built(), radarangoffset + 2 * i); }

uint32_t fnv1a(const uint8_t *p, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}

TEST(TablesFile, built_file_has_the_layout_size_and_is_reproducible)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    static uint8_t a[tablesfilesize], b[tablesfilesize];
    char err[256];
    ASSERT_EQ(buildtables(fontdir().c_str(), a, err, sizeof err), 0) << err;
    ASSERT_EQ(buildtables(fontdir().c_str(), b, err, sizeof err), 0) << err;
    EXPECT_EQ(std::vector<uint8_t>(a, a + tablesfilesize), built());
    EXPECT_EQ(std::vector<uint8_t>(b, b + tablesfilesize), built());
}

// The checksums were taken once the values had been compared with a 50-digit
// evaluation; they pin the bytes on every host and compiler.
TEST(TablesFile, sine_and_arctangent_bytes_match_their_checksums)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    EXPECT_EQ(fnv1a(built().data() + sintableoffset, 4096), 0x72571011u);
    EXPECT_EQ(fnv1a(built().data() + radarangoffset, 1280), 0x2fcfeeb7u);
}

TEST(TablesFile, sine_spot_values_and_symmetry)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    EXPECT_EQ(sinat(0), 0);
    EXPECT_EQ(sinat(512), 16384);
    EXPECT_EQ(sinat(1024), 0);
    EXPECT_EQ(sinat(1536), -16384);
    EXPECT_EQ(sinat(256), 11585);  // 16384 / sqrt 2 = 11585.24
    EXPECT_EQ(sinat(1), 50);       // 50.265
    for (int32_t a = 1; a < 2048; a++) {
        EXPECT_EQ(sinat(2048 - a), -sinat(a)) << a;
        if (a < 512) {
            EXPECT_EQ(sinat(1024 - a), sinat(a)) << a;
        }
    }
}

// The sine and arctangent entries are the nearest integers: a long double
// evaluation (only a cross-check, the tool never uses floating point) must
// lie within a half of each.
TEST(TablesFile, sine_and_arctangent_are_nearest_integers)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int32_t a = 0; a < 2048; a++) {
        long double v = 16384.0L * std::sin(2.0L * pi * a / 2048.0L);
        EXPECT_LE(std::fabs(v - sinat(a)), 0.5L + 1e-9L) << a;
    }
    for (int32_t i = 0; i < 640; i++) {
        long double v = 64.0L * std::atan((i - 640) / 160.0L) * 1024.0L / pi;
        EXPECT_LE(std::fabs(v - radat(i)), 0.5L + 1e-9L) << i;
    }
}

// radarang[i] is 64 atan((i - 640) / 160) in angle units: negative, rising
// towards 0. The engine mirrors it into radarang[1279 - i] = -radarang[i], so
// its entry 640 + t holds the angle of (160, t + 1).
TEST(TablesFile, arctangent_spot_values)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    EXPECT_EQ(radat(0), -27658);       // atan(-4): -27657.56
    EXPECT_EQ(radat(480), -16384);     // atan(-1) is exactly -256 angle units
    EXPECT_EQ(radat(639), -130);       // -130.38
    EXPECT_EQ(radat(320) >> 6, -361);  // atan(-2) = -360.9 angle units
    for (int32_t i = 1; i < 640; i++) EXPECT_GT(radat(i), radat(i - 1)) << i;
    // Mirrored, entry 640 is the angle of (160, 1): 130 / 64, so 2.
    EXPECT_EQ((-radat(639)) >> 6, 2);
}

TEST(TablesFile, rounding_refuses_an_interval_holding_a_half)
{
    struct {
        int64_t lo, hi;
        int32_t bits;
        bool ok;
        int32_t want;
    } cases[] = {
        {0x17f, 0x17f, 8, true, 1},     // 1.496
        {0x181, 0x190, 8, true, 2},     // 1.504 .. 1.563
        {0x17f, 0x181, 8, false, 0},    // straddles 1.5
        {0x180, 0x180, 8, true, 2},     // exactly 1.5 rounds up
        {-0x181, -0x17f, 8, false, 0},  // straddles -1.5
        {-0x190, -0x181, 8, true, -2},
        {-0x17f, -0x101, 8, true, -1},                             // -1.496 .. -1.004
        {-1, 1, 46, true, 0},                                      // a hair either side of 0
        {((int64_t)3 << 45) - 1, (int64_t)3 << 45, 46, false, 0},  // up to 1.5 exactly
    };
    for (auto &c : cases) {
        int32_t v = 12345;
        int32_t r = roundrange(c.lo, c.hi, c.bits, &v);
        EXPECT_EQ(r, c.ok ? 0 : -1) << c.lo << " " << c.hi;
        if (c.ok) {
            EXPECT_EQ(v, c.want) << c.lo << " " << c.hi;
        }
    }
}

TEST(TablesFile, brightness_curves)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    auto bri = [](int32_t r, int32_t c) { return (int32_t)built()[(size_t)(britableoffset + 64 * r + c)]; };
    for (int32_t c = 0; c < 64; c++) EXPECT_EQ(bri(0, c), c);
    for (int32_t r = 0; r < 16; r++) {
        EXPECT_EQ(bri(r, 0), 0) << r;
        EXPECT_EQ(bri(r, 63), 63) << r;
        int32_t lifted = 0;
        for (int32_t c = 0; c < 64; c++) {
            EXPECT_LE(bri(r, c), 63);
            if (c) {
                EXPECT_LE(bri(r, c - 1), bri(r, c)) << r << " " << c;
            }
            if (r) {
                EXPECT_LE(bri(r - 1, c), bri(r, c)) << r << " " << c;
            }
            if (r && bri(r, c) > bri(r - 1, c)) lifted++;
        }
        if (r) {
            EXPECT_GT(lifted, 0) << "row " << r << " is no brighter than the one before";
        }
    }
    // Row r is 63 (c / 63)^(10 / (10 + r)).
    uint8_t t[16][64];
    makebritable(t);
    EXPECT_EQ(t[5][31], 39);  // 63 * (31/63)^(2/3) = 39.24
    EXPECT_EQ(t[15][1], 12);  // 63 * (1/63)^0.4 = 11.99
}

TEST(TablesFile, every_printable_character_is_drawn_in_both_fonts)
{
    ASSERT_EQ(built().size(), (size_t)tablesfilesize);
    const uint8_t *text = built().data() + textfontoffset;
    const uint8_t *small = built().data() + smallfontoffset;
    for (int32_t c = 32; c < 127; c++) {
        uint32_t t = 0, s = 0, outside = 0;
        for (int32_t r = 0; r < 8; r++) {
            t |= text[c * 8 + r];
            s |= small[c * 8 + r];
            outside |= small[c * 8 + r] & 0x87u;  // bits the small printer never reads
        }
        if (c == ' ') {
            EXPECT_EQ(t | s, 0u);
        } else {
            EXPECT_NE(t, 0u) << "text font lacks '" << (char)c << "'";
            EXPECT_NE(s, 0u) << "small font lacks '" << (char)c << "'";
        }
        EXPECT_EQ(outside, 0u) << "small '" << (char)c << "' has ink outside bits 6..3";
    }
}

// ---- the command line ------------------------------------------------------

// Runs the tool with its output in tag.out and tag.err (tests may run in
// parallel in the same folder); returns its exit status.
int32_t run(const std::string &tag, const std::string &args, std::string *errtext)
{
    std::string cmd = std::string(QUELBRIN_RUN_PREFIX) + "'" + QUELBRIN_MKTABLES + "' " + args + " 2>" + tag +
                      ".err >" + tag + ".out";
    int status = std::system(cmd.c_str());
    std::vector<uint8_t> e = readfile(tag + ".err");
    *errtext = std::string(e.begin(), e.end());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Mktables, writes_the_same_file_as_the_build)
{
    std::remove("cli.dat");
    std::string err;
    ASSERT_EQ(run("good", "--fonts '" + fontdir() + "' -o cli.dat", &err), 0) << err;
    EXPECT_EQ(readfile("cli.dat"), built());
    EXPECT_EQ(run("good", "--help", &err), 0);
    EXPECT_NE(readfile("good.out").size(), 0u);
}

TEST(Mktables, fails_with_a_message)
{
    std::string err;
    EXPECT_NE(run("bad", "", &err), 0);
    EXPECT_NE(err.find("--fonts"), std::string::npos) << err;
    EXPECT_NE(run("bad", "--fonts . -o", &err), 0);
    EXPECT_NE(run("bad", "--what", &err), 0);
    EXPECT_NE(err.find("--what"), std::string::npos) << err;

    // A missing font, then a malformed one: no file is written.
    std::filesystem::create_directories("badfonts");
    std::remove("badfonts/textfont.txt");
    std::remove("bad.dat");
    EXPECT_NE(run("bad", "--fonts badfonts -o bad.dat", &err), 0);
    EXPECT_NE(err.find("badfonts/textfont.txt"), std::string::npos) << err;
    writetext("badfonts/textfont.txt", "cell 8 8\nchar A\n########\n#......x\n");
    writetext("badfonts/smallfont.txt", "cell 4 8\n");
    EXPECT_NE(run("bad", "--fonts badfonts -o bad.dat", &err), 0);
    EXPECT_NE(err.find("badfonts/textfont.txt:4: "), std::string::npos) << err;
    EXPECT_TRUE(readfile("bad.dat").empty());

    // An output that cannot be created.
    EXPECT_NE(run("bad", "--fonts '" + fontdir() + "' -o no/such/dir/x.dat", &err), 0);
    EXPECT_NE(err.find("no/such/dir/x.dat"), std::string::npos) << err;
}

}  // namespace
