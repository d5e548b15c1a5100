// palette.dat as built: its layout, the shade rows and translucency table,
// the colours the game gives fixed meanings, and the ramp source parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/artlib/artlib.h"
#include "tools/mkpalette/ramps.h"

namespace {

// The weights add up to 100, so a grey of level v scores 100 * v, and components of 0..63 give
// 0..6300. Limits in the tests below are therefore written as 100 * level.
int32_t bright(const artlib::palette &p, int32_t i)
{
    return 30 * p.rgb[i * 3] + 59 * p.rgb[i * 3 + 1] + 11 * p.rgb[i * 3 + 2];
}

// Squared distance between two entries, 0 only when all three components agree. No root is taken,
// so limits are squares too: 8 steps apart in one component gives 64.
int32_t dist(const artlib::palette &p, int32_t i, int32_t j)
{
    int32_t s = 0;
    for (int32_t k = 0; k < 3; k++) {
        int32_t d = p.rgb[i * 3 + k] - p.rgb[j * 3 + k];
        s += d * d;
    }
    return s;
}

class PaletteDat : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string err;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test indexes
        // a palette that failed to load or parse.
        ASSERT_TRUE(artlib::loadfile(std::string(QUELBRIN_DATA_DIR) + "/palette.dat", bytes, err)) << err;
        ASSERT_TRUE(artlib::readpalette(bytes, pal, err)) << err;
    }
    std::vector<uint8_t> bytes;
    artlib::palette pal;
};

TEST_F(PaletteDat, layoutandrowcount)
{
    EXPECT_GE(pal.numpalookups, 32);
    // 256 colours of 3 bytes, 2 more bytes, 256 bytes per shade row and a 256 by 256 table. With
    // 32 rows that is 768 + 2 + 8192 + 65536 = 74498 bytes, with nothing left over at the end.
    EXPECT_EQ(bytes.size(), 768u + 2u + static_cast<size_t>(pal.numpalookups) * 256u + 65536u);
    for (int32_t i = 0; i < 768; i++) EXPECT_LE(pal.rgb[i], 63);
}

TEST_F(PaletteDat, shaderowsstartascoloursanddarken)
{
    // Stops at 254: row 0 cannot map 255 to itself, because 255 is banned as a result anywhere in
    // the tables.
    for (int32_t k = 0; k < 255; k++) EXPECT_EQ(pal.shades[static_cast<size_t>(k)], k) << "row 0 colour " << k;
    // Each row is held against the one before it, hence the start at 1. Equal brightness is
    // allowed, since a colour that has reached black cannot get darker.
    for (int32_t s = 1; s < pal.numpalookups; s++)
        for (int32_t k = 0; k < 256; k++)
            EXPECT_LE(bright(pal, pal.shades[static_cast<size_t>(s * 256 + k)]),
                      bright(pal, pal.shades[static_cast<size_t>((s - 1) * 256 + k)]))
                << "row " << s << " colour " << k;
    // The last row is close to black for every colour.
    for (int32_t k = 0; k < 256; k++)
        EXPECT_LT(bright(pal, pal.shades[static_cast<size_t>((pal.numpalookups - 1) * 256 + k)]), 100 * 8);
}

// Renderer tests fill a frame with 255 to find undrawn pixels: nothing the
// tables produce may be 255.
TEST_F(PaletteDat, nothingmapsto255)
{
    // ASSERT stops at the first bad entry, so a broken table does not print thousands of failures.
    for (size_t i = 0; i < pal.shades.size(); i++) ASSERT_NE(pal.shades[i], 255) << "shade entry " << i;
    for (size_t i = 0; i < pal.transluc.size(); i++) ASSERT_NE(pal.transluc[i], 255) << "translucency entry " << i;
}

TEST_F(PaletteDat, translucencyblendsbothways)
{
    // A colour blended with itself must stay as it is. 255 is left out here for the same reason as
    // in shade row 0.
    for (int32_t i = 0; i < 255; i++) EXPECT_EQ(pal.transluc[static_cast<size_t>(i * 256 + i)], i);
    // With j below i each pair is compared once, and the diagonal needs no check. Colour 255 takes
    // part as an input, though not as a result.
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = 0; j < i; j++)
            ASSERT_EQ(pal.transluc[static_cast<size_t>(i * 256 + j)], pal.transluc[static_cast<size_t>(j * 256 + i)]);
    // Black over white comes out a middle grey.
    int32_t mid = pal.transluc[0 * 256 + 31];
    // In grey levels the result must lie between 24 and 40; an even mix of 0 and 63 would be about
    // 31.
    EXPECT_GT(bright(pal, mid), 100 * 24);
    EXPECT_LT(bright(pal, mid), 100 * 40);
}

TEST_F(PaletteDat, rampsrundarktolightwithdistinctcolours)
{
    // Eight ramps of 32 cover all 256 entries. k starts at 1 so that the dark start of a ramp is
    // not compared with the light end of the ramp before.
    for (int32_t r = 0; r < 8; r++)
        for (int32_t k = 1; k < 32; k++)
            EXPECT_GT(bright(pal, r * 32 + k), bright(pal, r * 32 + k - 1)) << "ramp " << r << " position " << k;
    // Every pair in the whole palette is compared, across ramps as well, so no two indexes may
    // share a colour.
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = 0; j < i; j++) ASSERT_GT(dist(pal, i, j), 0) << "colours " << j << " and " << i;
}

// Players 1..7 see the player range 192..223 remapped to the ramps at
// 128, 32, 224, 64, 96, 160, 192: all eight must be told apart.
TEST_F(PaletteDat, playercoloursaredistinct)
{
    // First index of each ramp; adding a position 0..31 gives a palette index.
    const int32_t starts[7] = {192, 128, 32, 224, 64, 96, 160};
    for (int32_t a = 0; a < 7; a++)
        for (int32_t b = 0; b < a; b++)
            for (int32_t k : {12, 20}) {
                // The same position is compared in both ramps, once in the darker part and once in
                // the lighter. The limit is a squared distance: 8 steps in one component (64)
                // pass, 7 steps (49) do not.
                EXPECT_GT(dist(pal, starts[a] + k, starts[b] + k), 60)
                    << "ramps at " << starts[b] << " and " << starts[a] << ", position " << k;
            }
}

TEST_F(PaletteDat, fixedcoloursfittheiruse)
{
    EXPECT_EQ(bright(pal, 0), 0);          // background of diagnostic text
    EXPECT_GT(bright(pal, 31), 100 * 60);  // own sprite, diagnostic text: white
    EXPECT_GT(bright(pal, 24), 100 * 44);  // one-sided walls on the map
    EXPECT_GT(bright(pal, 12), 100 * 16);  // textured-map lines: visible grey
    EXPECT_LT(bright(pal, 12), bright(pal, 24));
    // Highlights readable over a dark view: messages, typed text, map sprites.
    for (int32_t c : {56, 151, 152, 183, 248}) EXPECT_GT(bright(pal, c), 100 * 24) << "colour " << c;
    // 151/152 and 56/248 are not greys.
    for (int32_t c : {56, 151, 152, 183, 248}) {
        const uint8_t *p = pal.rgb + c * 3;
        // hi and lo are the largest and smallest of the three components. A grey has them equal,
        // so the spread measures how strongly coloured the entry is; 16 is the least that passes.
        int32_t hi = p[0] > p[1] ? (p[0] > p[2] ? p[0] : p[2]) : (p[1] > p[2] ? p[1] : p[2]);
        int32_t lo = p[0] < p[1] ? (p[0] < p[2] ? p[0] : p[2]) : (p[1] < p[2] ? p[1] : p[2]);
        EXPECT_GT(hi - lo, 15) << "colour " << c;
    }
}

// The prefix is joined to the program path without a space, so a prefix that is a separate word
// has to end in one. The arguments reach the shell unquoted, which lets the tests below pass
// redirections in them.
std::string run(const std::string &args) { return std::string(QUELBRIN_RUN_PREFIX) + QUELBRIN_MKPALETTE + " " + args; }

TEST(Mkpalette, tworunsgiveidenticalbytes)
{
    std::string src = std::string(std::getenv("QUELBRIN_SOURCE_DIR")) + "/data/palette/ramps.txt";
    // Two different output names, so that the second run cannot replace the result of the first
    // before they are compared.
    ASSERT_EQ(std::system(run(src + " pal_a.dat").c_str()), 0);
    ASSERT_EQ(std::system(run(src + " pal_b.dat").c_str()), 0);
    std::vector<uint8_t> a, b, palettedat;
    std::string err;
    ASSERT_TRUE(artlib::loadfile("pal_a.dat", a, err)) << err;
    ASSERT_TRUE(artlib::loadfile("pal_b.dat", b, err)) << err;
    ASSERT_TRUE(artlib::loadfile(std::string(QUELBRIN_DATA_DIR) + "/palette.dat", palettedat, err)) << err;
    EXPECT_EQ(a, b);
    // Ties palette.dat to ramps.txt: a change to the ramps or to the program's output fails here
    // until palette.dat is built again.
    EXPECT_EQ(a, palettedat);
    std::remove("pal_a.dat");
    std::remove("pal_b.dat");
}

TEST(Mkpalette, failsonbadinputwithstatus)
{
    // Only zero or not zero is checked, because std::system returns a wait status and not the
    // plain exit code.
    EXPECT_NE(std::system(run("no_such_ramps.txt out.dat 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system(run("2>/dev/null").c_str()), 0);
    EXPECT_EQ(std::system(run("--help >/dev/null").c_str()), 0);
}

// Ramps that parse, two keys each, leaving out ramp `except`.
std::string ramps(int32_t except)
{
    std::string s;
    // Three lines per ramp. The largest end value is 7 * 8 = 56, so every component stays within
    // 0..63.
    for (int32_t r = 0; r < 8; r++)
        if (r != except)
            s += "ramp " + std::to_string(r) + " r" + std::to_string(r) + "\n0 0 0 " + std::to_string(r) + "\n31 63 " +
                 std::to_string(r * 8) + " 63\n";
    return s;
}

TEST(Ramps, interpolatesbetweenkeys)
{
    mkpal::design d;
    std::string err;
    ASSERT_TRUE(
        mkpal::parseramps("shades 8\nramp 0 a\n0 0 0 0\n10 20 40 60\n31 20 40 60\n" + ramps(0), "r.txt", d, err))
        << err;
    EXPECT_EQ(d.shades, 8);
    // Position 5 lies halfway between the keys at 0 and 10, so 20, 40, 60 are halved to 10, 20,
    // 30. Ramp 0 starts at index 0, so positions here are palette indexes.
    EXPECT_EQ(d.rgb[5 * 3 + 0], 10);
    EXPECT_EQ(d.rgb[5 * 3 + 1], 20);
    EXPECT_EQ(d.rgb[5 * 3 + 2], 30);
    EXPECT_EQ(d.rgb[31 * 3 + 2], 60);
}

TEST(Ramps, rejectsmalformedsourceswithfileandline)
{
    struct bad {
        std::string text, where;
    };
    const bad cases[] = {
        {"ramp 0 a\n0 0 0 0\n31 1 1 1\n", ":3: no 'shades' line"},
        {"shades 0\n", ":1: expected: shades"},
        {"shades 32\n0 1 2 3\n", ":2: colour key before"},
        {"shades 32\nramp 9 x\n", ":2: expected: ramp NUMBER"},
        {"shades 32\nramp 0 a\n1 0 0 0\n", ":3: the first key"},
        {"shades 32\nramp 0 a\n0 0 0 0\n0 1 1 1\n", ":4: key positions must increase"},
        {"shades 32\nramp 0 a\n0 0 0 64\n", ":3: expected: POSITION"},
        {"shades 32\nramp 0 a\n0 0 0\n", ":3: expected: POSITION"},
        {"shades 32\n" + ramps(-1) + "ramp 3 again\n", ":26: ramp 3 is already defined on line 11"},
        {"shades 32\nramp 0 a\n0 0 0 0\n30 1 1 1\n", ":2: ramp 0 must end"},
        {"shades 32\nramp 0 a\n0 0 0 0\n31 1 1 1\n", "ramp 1 is not defined"},
    };
    for (const bad &b : cases) {
        mkpal::design d;
        std::string err;
        EXPECT_FALSE(mkpal::parseramps(b.text, "r.txt", d, err)) << b.text;
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(err.rfind("r.txt:", 0), 0u) << err;
        EXPECT_NE(err.find(b.where), std::string::npos) << err << " / wanted " << b.where;
    }
}

}  // namespace
