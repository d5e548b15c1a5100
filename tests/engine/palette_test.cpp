// The colour model: "palette.dat", shade tables made on request, the nearest
// colour search and the brightness curve sent to the display.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/internal.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tests/engine/assetfixture.h"

using namespace fixture;

namespace {

class Palette : public tempfolder {
protected:
    // Loads a palette written from pf; the test decides what it expects.
    static void load(const palettefile &pf)
    {
        writefile("palette.dat", pf.build());
        initengine();
    }
};

int32_t distance(int32_t i, int32_t r, int32_t g, int32_t b)
{
    const int32_t dr = palette[i * 3] - r, dg = palette[i * 3 + 1] - g, db = palette[i * 3 + 2] - b;
    return 30 * dr * dr + 59 * dg * dg + 11 * db * db;
}

std::vector<uint8_t> table(int32_t palnum)
{
    return std::vector<uint8_t>(palookup[palnum], palookup[palnum] + numpalookups * 256);
}

}  // namespace

TEST_F(Palette, LoadsEveryTableWhereTheFilePutsIt)
{
    palettefile pf;
    pf.numpalookups = 3;
    // Trailing bytes after the translucency table belong to no table.
    bytes b = pf.build();
    b.insert(b.end(), 50, 0xee);
    writefile("palette.dat", b);
    initengine();

    ASSERT_EQ(paletteloaded, 1);
    EXPECT_EQ(numpalookups, 3);
    EXPECT_EQ(memcmp(palette, pf.rgb, 768), 0);
    ASSERT_NE(palookup[0], nullptr);
    for (int32_t s = 0; s < 3; s++)
        for (int32_t k = 0; k < 256; k++) ASSERT_EQ(palookup[0][s * 256 + k], shadebyte(s, k)) << s << " " << k;
    ASSERT_NE(transluc, nullptr);
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = 0; j < 256; j++) ASSERT_EQ(transluc[i * 256 + j], translucbyte(i, j)) << i << " " << j;
    EXPECT_EQ(globalpal, 0);
    EXPECT_EQ(globalpalwritten, palookup[0]);
    for (int32_t i = 1; i < MAXPALOOKUPS; i++) EXPECT_EQ(palookup[i], nullptr) << i;
}

TEST_F(Palette, MissingOrMalformedFilesAreRefused)
{
    const palettefile pf;
    const int32_t whole = 770 + pf.numpalookups * 256 + 65536;
    struct variant {
        const char *what;
        int32_t numpalookups;  // 0x10000 and above: the file is not written
        int32_t length;
    };
    const variant variants[] = {
        {"no file", 0x10000, 0},
        {"no shade rows", 0, 770 + 65536},
        {"a negative row count", -1, 770 + 65536},
        {"the most negative row count", -32768, whole},
        {"one byte short", pf.numpalookups, whole - 1},
        {"no translucency table", pf.numpalookups, 770 + pf.numpalookups * 256},
        {"cut before the row count", pf.numpalookups, 769},
        {"empty", pf.numpalookups, 0},
    };
    for (const variant &v : variants) {
        SCOPED_TRACE(v.what);
        std::remove("palette.dat");
        if (v.numpalookups < 0x10000) {
            palettefile bad;
            bad.numpalookups = v.numpalookups > 0 ? v.numpalookups : 1;
            bytes b = bad.build();
            b[768] = (uint8_t)v.numpalookups;
            b[769] = (uint8_t)(v.numpalookups >> 8);
            b.resize((size_t)v.length);
            writefile("palette.dat", b);
        }
        memset(palette, 0x2a, sizeof(palette));
        numpalookups = 7;
        initengine();
        EXPECT_EQ(paletteloaded, 0);
        EXPECT_EQ(palookup[0], nullptr);
        EXPECT_EQ(numpalookups, 7) << "the old row count stays";
        EXPECT_EQ(palette[0], 0x2a) << "the old palette stays";
        EXPECT_EQ(palette[767], 0x2a);

        // Without a palette no shade table can be made.
        uint8_t identity[256];
        for (int32_t i = 0; i < 256; i++) identity[i] = (uint8_t)i;
        makepalookup(1, identity, 0, 0, 0, 1);
        makepalookup(2, identity, 10, 20, 30, 1);
        EXPECT_EQ(palookup[1], nullptr);
        EXPECT_EQ(palookup[2], nullptr);
    }
}

TEST_F(Palette, GetclosestcolFindsEveryExactColour)
{
    load(palettefile());
    for (int32_t i = 0; i < 256; i++) ASSERT_EQ(getclosestcol(palred(i), palgreen(i), palblue(i)), i) << i;
}

TEST_F(Palette, GetclosestcolIsAsNearAsAFullSearch)
{
    load(palettefile());
    // Every triple of levels: the colour found is at the least weighted
    // distance any palette colour has.
    for (int32_t r = 0; r < 64; r++)
        for (int32_t g = 0; g < 64; g++)
            for (int32_t b = 0; b < 64; b++) {
                int32_t best = 0x7fffffff;
                for (int32_t i = 0; i < 256; i++) best = std::min(best, distance(i, r, g, b));
                const int32_t c = getclosestcol(r, g, b);
                ASSERT_GE(c, 0);
                ASSERT_LE(c, 255);
                ASSERT_EQ(distance(c, r, g, b), best) << r << " " << g << " " << b << " gave " << c;
            }
}

TEST_F(Palette, GetclosestcolTieRules)
{
    palettefile pf;
    // Three copies of one colour: the lowest index answers. Colour 255 is a
    // colour like any other and is found when it matches.
    for (int32_t i : {40, 10, 200}) {
        pf.rgb[i * 3] = 33;
        pf.rgb[i * 3 + 1] = 34;
        pf.rgb[i * 3 + 2] = 35;
    }
    pf.rgb[255 * 3] = 1;
    pf.rgb[255 * 3 + 1] = 62;
    pf.rgb[255 * 3 + 2] = 1;
    load(pf);
    EXPECT_EQ(getclosestcol(33, 34, 35), 10);
    EXPECT_EQ(getclosestcol(1, 62, 1), 255);

    // Levels outside 0..63 count as the nearest end of the range.
    EXPECT_EQ(getclosestcol(-5, 70, 200), getclosestcol(0, 63, 63));
    EXPECT_EQ(getclosestcol(0x7fffffff, -0x7fffffff - 1, 64), getclosestcol(63, 0, 63));
}

TEST_F(Palette, GetclosestcolFallsBackToAFullScanHighestIndexFirst)
{
    // One colour everywhere, far from black: black has no candidate in the
    // cells around it, and on the full scan all distances tie.
    palettefile pf;
    for (int32_t i = 0; i < 768; i++) pf.rgb[i] = 63;
    load(pf);
    EXPECT_EQ(getclosestcol(0, 0, 0), 255);
    EXPECT_EQ(getclosestcol(63, 63, 63), 0) << "in the colour's own cell the chain starts lowest";
}

TEST_F(Palette, MakepalookupRemapsPaletteZerosRows)
{
    load(palettefile());
    uint8_t identity[256], reverse[256];
    for (int32_t i = 0; i < 256; i++) {
        identity[i] = (uint8_t)i;
        reverse[i] = (uint8_t)(255 - i);
    }
    const std::vector<uint8_t> zero = table(0);

    makepalookup(5, identity, 0, 0, 0, 1);
    ASSERT_NE(palookup[5], nullptr);
    EXPECT_EQ(table(5), zero);

    makepalookup(255, reverse, 0, 0, 0, 1);
    for (int32_t s = 0; s < numpalookups; s++)
        for (int32_t i = 0; i < 256; i++) ASSERT_EQ(palookup[255][s * 256 + i], zero[s * 256 + 255 - i]);

    // A null map is the identity.
    makepalookup(6, nullptr, 0, 0, 0, 1);
    EXPECT_EQ(table(6), zero);

    // Palette 0 remapped onto itself reads only its old rows.
    makepalookup(0, reverse, 0, 0, 0, 1);
    for (int32_t s = 0; s < numpalookups; s++)
        for (int32_t i = 0; i < 256; i++) ASSERT_EQ(palookup[0][s * 256 + i], zero[s * 256 + 255 - i]);
}

TEST_F(Palette, MakepalookupTintsTowardsTheColour)
{
    palettefile pf;
    pf.numpalookups = 32;
    load(pf);
    uint8_t reverse[256];
    for (int32_t i = 0; i < 256; i++) reverse[i] = (uint8_t)(255 - i);
    // The tint colour is in the palette (index 77).
    const int32_t tr = palred(77), tg = palgreen(77), tb = palblue(77);
    makepalookup(9, reverse, (int8_t)tr, (int8_t)tg, (int8_t)tb, 1);
    ASSERT_NE(palookup[9], nullptr);

    for (int32_t j = 0; j < 256; j++) {
        EXPECT_EQ(palookup[9][j], 255 - j) << "row 0 shows the remapped colour itself";
        // The last row lies 31/32 of the way to the tint colour: within two
        // levels of it on each axis, so no colour is further than that.
        const int32_t c = palookup[9][31 * 256 + j];
        EXPECT_LE(distance(c, tr, tg, tb), 2 * 2 * 100) << j;
    }
}

TEST_F(Palette, MakepalookupOnlyReservesForStat0OrAColourOutOfRange)
{
    load(palettefile());
    uint8_t identity[256];
    for (int32_t i = 0; i < 256; i++) identity[i] = (uint8_t)i;

    makepalookup(3, identity, 5, 5, 5, 0);
    ASSERT_NE(palookup[3], nullptr);

    makepalookup(4, identity, 0, 0, 0, 1);
    const std::vector<uint8_t> filled = table(4);
    for (int8_t bad : {(int8_t)64, (int8_t)-1, (int8_t)127, (int8_t)-128}) {
        makepalookup(4, identity, bad, 0, 0, 1);
        makepalookup(4, identity, 0, 0, bad, 1);
        EXPECT_EQ(table(4), filled) << (int32_t)bad;
    }
    makepalookup(8, identity, 64, 0, 0, 1);
    EXPECT_NE(palookup[8], nullptr) << "reserved but not filled";
    makepalookup(4, identity, 20, 30, 40, 0);
    EXPECT_EQ(table(4), filled) << "stat 0 keeps an existing table";

    // Palette numbers outside the table are ignored.
    makepalookup(256, identity, 0, 0, 0, 1);
    makepalookup(-1, identity, 0, 0, 0, 1);
}

TEST_F(Palette, SetbrightnessSendsTheCurveOfThePalette)
{
    ASSERT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
    ASSERT_EQ(setgamemode(1, 320, 200), 0);
    for (int32_t b = 0; b < 16; b++)
        for (int32_t c = 0; c < 64; c++) britable[b][c] = (uint8_t)((c * (b + 3) + b) % 64);
    uint8_t pal[768];
    for (int32_t i = 0; i < 768; i++) pal[i] = (uint8_t)((i * 11) % 64);
    pal[5] = 200;  // a level past 63 counts as 63

    const struct {
        int32_t given, applied;
    } cases[] = {{0, 0}, {3, 3}, {15, 15}, {16, 15}, {200, 15}, {255, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        setbrightness((uint8_t)c.given, pal);
        EXPECT_EQ(curbrightness, c.applied);
        const uint8_t(*shown)[4] = null_colors();
        for (int32_t i = 0; i < 256; i++)
            for (int32_t k = 0; k < 3; k++) {
                const int32_t lv = std::min<int32_t>(pal[i * 3 + k], 63);
                ASSERT_EQ(shown[i][k], britable[c.applied][lv] * 255 / 63) << i << " " << k;
            }
    }
}

TEST(Getpalookup, ClampsToTheShadeRows)
{
    numpalookups = 32;
    const struct {
        int32_t vis, shade, row;
    } cases[] = {
        {0, 0, 0},
        {256, 0, 1},
        {255, 0, 0},
        {-256, 3, 2},
        {-1, 0, 0},
        {0, 40, 31},
        {0, -5, 0},
        {8192, 0, 31},
        {0x7fffffff, 0x7fffffff, 31},
        {(int32_t)0x80000000, (int32_t)0x80000000, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(getpalookup(c.vis, c.shade), c.row) << c.vis << " " << c.shade;
}
