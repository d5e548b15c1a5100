// tiles000.art as built against its manifest, the pictures the game relies
// on (font, status bar, sizes, colour ranges), the art file reader and
// writer, the manifest parser, and the generator's command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/artlib/artlib.h"
#include "tools/artlib/manifest.h"
#include "tools/glyphs/glyphs.h"
#include "tests/testkit.h"

namespace {

// Checks art data from three sides: the built tile file against its manifest and the pixels the
// game relies on, the generator run as a separate program, and the parsers and writers called in
// memory. The fixture loads both real files anew for each of its tests; the source folder comes
// from QUELBRIN_SOURCE_DIR, which must be set in the environment. The generator tests write
// scratch files into the current folder and remove them at the end. Pixels lie column by column,
// so (x, y) sits at x times the height plus y.
std::string source() { return std::getenv("QUELBRIN_SOURCE_DIR"); }

class TilesArt : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string err;
        std::vector<uint8_t> data;
        ASSERT_TRUE(artlib::loadfile(std::string(QUELBRIN_DATA_DIR) + "/tiles000.art", data, err)) << err;
        ASSERT_TRUE(artlib::readart(data, art, err)) << err;
        std::string path = source() + "/data/art/tiles.txt";
        ASSERT_TRUE(artlib::loadfile(path, data, err)) << err;
        ASSERT_TRUE(artlib::parsemanifest(std::string(data.begin(), data.end()), path, man, err)) << err;
    }
    const artlib::tile &tile(int32_t t)
    {
        // A number the file lacks yields this shared empty tile, so a missing picture shows up as
        // a failed size check instead of a null pointer.
        static const artlib::tile none;
        const artlib::tile *p = artlib::findtile(art, t);
        return p ? *p : none;
    }
    uint8_t px(int32_t t, int32_t x, int32_t y)
    {
        const artlib::tile &tl = tile(t);
        // In tile 73, 128 high, (64, 0) is index 64 * 128 + 0 = 8192. Nothing checks the range, so
        // the tile must exist and x and y must lie inside it.
        return tl.pixels[static_cast<size_t>(x * tl.sizy + y)];
    }
    artlib::artfile art;
    artlib::manifest man;
};

TEST_F(TilesArt, holdseverymanifesttileasdescribed)
{
    // With the first tile at 0, a tile's number is also its index in art.tiles, which listed and
    // the last loop count on.
    ASSERT_EQ(art.first, 0);
    std::vector<bool> listed(art.tiles.size(), false);
    for (const artlib::manifestentry &e : man.entries) {
        const artlib::tile &t = tile(e.tile);
        EXPECT_EQ(t.sizx, e.sizx) << e.name;
        EXPECT_EQ(t.sizy, e.sizy) << e.name;
        EXPECT_EQ(t.picanm, e.picanm) << e.name;
        bool clear = false;
        for (uint8_t v : t.pixels) clear = clear || v == artlib::transparent;
        if (!e.masked) {
            EXPECT_FALSE(clear) << e.name << " has transparent pixels but is not a masked tile";
        }
        // A manifest tile past the end of the file has already failed the size checks through the
        // empty tile; the condition only keeps the write inside listed.
        if (e.tile < static_cast<int32_t>(listed.size())) listed[static_cast<size_t>(e.tile)] = true;
    }
    for (size_t t = 0; t < art.tiles.size(); t++)
        if (!listed[t]) {
            EXPECT_EQ(art.tiles[t].sizx * art.tiles[t].sizy, 0) << "tile " << t << " is not in the manifest";
        }
}

// Sizes the game's code depends on.
TEST_F(TilesArt, gametilesharetheirfixedsizes)
{
    struct want {
        int32_t tile, w, h;
    };
    const want fixed[] = {
        {73, 128, 128},                              // 16 x 16 cells of 8 x 8
        {87, 320, 32},  {160, 8, 32}, {161, 4, 32},  // status bar and fillers
        {34, 128, 128},                              // the lava surface the game repaints
        {48, 64, 64},                                // glass: copied 64 x 64 into the broken glass
    };
    for (const want &w : fixed) {
        EXPECT_EQ(tile(w.tile).sizx, w.w) << "tile " << w.tile;
        EXPECT_EQ(tile(w.tile).sizy, w.h) << "tile " << w.tile;
    }
    // Every picture the game names exists.
    for (int32_t t :
         {0,   15,  37,  49,  66,  69,  74,  75,  76,  77,  78,  79,  83,  89,  90,  91,  93,  98,  100, 101, 102,
          105, 106, 107, 108, 109, 110, 113, 114, 115, 120, 146, 147, 148, 162, 165, 166, 167, 168, 169, 171})
        EXPECT_GT(tile(t).sizx * tile(t).sizy, 0) << "tile " << t;
    // Skies: power-of-two widths, and 2 (tile 89) or 8 (tile 93) panels fit
    // one turn of 2048 angle units at no less than a unit per column.
    EXPECT_EQ(tile(89).sizx & (tile(89).sizx - 1), 0);
    // w & (w - 1) clears the lowest set bit, so a power of two gives 0: 256 & 255 is 0, 192 & 191
    // is 128. Width 0 would pass as well, but the loop above has already required both skies to
    // have pixels.
    EXPECT_EQ(tile(93).sizx & (tile(93).sizx - 1), 0);
    EXPECT_LE(tile(89).sizx * 2, 2048);
    EXPECT_LE(tile(93).sizx * 8, 2048);
}

TEST_F(TilesArt, fontdrawstheglyphsoftextfont)
{
    uint8_t font[glyphfontsize];
    char err[256];
    ASSERT_EQ(readglyphs((source() + "/data/fonts/textfont.txt").c_str(), textfontlayout, font, err, sizeof err), 0)
        << err;
    // Pixel (64, 0) is the top left corner of cell 8, since 64 / 8 = 8 in the first row. That is
    // the background cell, so one pixel stands for its colour.
    const uint8_t back = px(73, 64, 0);
    for (int32_t k = 0; k < 128; k++)
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++) {
                // Sixteen glyphs a row: glyph 65 is in column 1, row 4, so its cell starts at (8,
                // 32). The 128 glyphs fill the upper 64 rows of the tile, and the rows below are
                // not looked at.
                uint8_t v = px(73, (k % 16) * 8 + x, (k / 16) * 8 + y);
                if (k == 8)
                    ASSERT_EQ(v, back) << "the background cell must be one solid colour";
                else if (glyphpixel(font, textfontlayout, k, x, y))
                    ASSERT_NE(v, artlib::transparent) << "glyph " << k << " at " << x << "," << y;
                else
                    ASSERT_EQ(v, artlib::transparent) << "glyph " << k << " at " << x << "," << y;
            }
    EXPECT_NE(back, artlib::transparent);
}

// Every status text cell is drawn on the font's background cell first; on a
// 320-wide screen those cells lie on the bar's display fields, and wider
// screens put some of them on the fillers: both must show that colour there.
TEST_F(TilesArt, statustextcellsmatchthebar)
{
    const uint8_t back = px(73, 64, 0);
    struct field {
        int32_t x, row, chars;
    };
    // Cell rows relative to the bar's top (ydim - 32): B/M/G at 4, 12, 20
    // from x 8, five characters; health and deaths centred at rows 8 and 16;
    // flight time at x 264, row 12, six characters.
    const field cells[] = {{8, 4, 5}, {8, 12, 5}, {8, 20, 5}, {120, 8, 10}, {116, 16, 11}, {264, 12, 6}};
    // A field of n characters is 8n pixels wide and 8 high: {120, 8, 10} covers x 120 to 199 and
    // rows 8 to 15, centred because (320 - 80) / 2 = 120.
    for (const field &f : cells)
        for (int32_t x = f.x; x < f.x + 8 * f.chars; x++)
            for (int32_t y = f.row; y < f.row + 8; y++)
                ASSERT_EQ(px(87, x, y), back) << "status bar at " << x << "," << y;
    // Rows 4 to 27 run from the top of the highest text row to the bottom of the lowest, 20 + 8 =
    // 28 being the first row past it, so a filler matches whichever row of text lands on it.
    for (int32_t t : {160, 161})
        for (int32_t x = 0; x < tile(t).sizx; x++)
            for (int32_t y = 4; y < 28; y++) ASSERT_EQ(px(t, x, y), back) << "filler " << t << " at " << x << "," << y;
}

int32_t countin(const artlib::tile &t, int32_t lo, int32_t hi)
{
    int32_t n = 0;
    for (uint8_t v : t.pixels) n += v >= lo && v <= hi;
    return n;
}

TEST_F(TilesArt, colourrangesthegameremaps)
{
    // The lava surface keeps to the lava colours the game animates.
    EXPECT_EQ(countin(tile(34), 194, 221), 128 * 128);
    // Players wear the player range (192..223) that each player's palette
    // remaps: a good part of the picture, alive and dead.
    for (int32_t t : {120, 113}) {
        // Value 255 is transparent, so taking it away leaves the visible pixels. More than a third
        // of them must be in the range; the strict comparison also fails for a missing tile, where
        // both sides are 0.
        int32_t opaque = static_cast<int32_t>(tile(t).pixels.size()) - countin(tile(t), 255, 255);
        EXPECT_GT(countin(tile(t), 192, 223) * 3, opaque) << "tile " << t;
    }
}

// The pieces are joined without quotes, so redirections in args reach the shell and a path with
// spaces would be split. A run prefix has to bring its own trailing space.
std::string run(const std::string &args) { return std::string(QUELBRIN_RUN_PREFIX) + QUELBRIN_MKART + " " + args; }

TEST(Mkart, tworunsgiveidenticalbytes)
{
    std::string args = "--font " + source() + "/data/fonts/textfont.txt " + source() + "/data/art/tiles.txt ";
    ASSERT_EQ(std::system(run(args + "art_a.art").c_str()), 0);
    ASSERT_EQ(std::system(run(args + "art_b.art").c_str()), 0);
    std::vector<uint8_t> a = testkit::readfile("art_a.art");
    EXPECT_EQ(a, testkit::readfile("art_b.art"));
    // Beyond repeatability, this ties the built data file to the manifest and font in the source
    // folder: an edit there that alters a pixel fails here until the file is built again.
    EXPECT_EQ(a, testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/tiles000.art"));
    std::remove("art_a.art");
    std::remove("art_b.art");
}

// A manifest that the generator itself must refuse, with the line.
TEST(Mkart, reportsgeneratorproblemswiththeline)
{
    struct bad {
        const char *line, *message;
    };
    const bad cases[] = {
        {"5 a 16x16 nosuchthing", "no generator called 'nosuchthing'"},
        {"5 a 16x16 brick wrap colour=7", "has no parameter 'colour'"},
        {"5 a 16x16 brick wrap ramp=pink", "is not a ramp"},
        {"5 a 16x16 brick wrap bw=99999", "is not a number"},
        {"5 a 16x16 bars", "transparent pixels in a tile not marked 'mask'"},
        {"5 a 8x8 pixels mask src=none.txt", "none.txt"},
    };
    std::string font = source() + "/data/fonts/textfont.txt";
    for (const bad &b : cases) {
        // A comment and a good tile come first, so the bad line is number 3 and the generator has
        // to get past a valid entry before it.
        testkit::writetext("bad_manifest.txt", std::string("# a comment\n0 ok 16x16 brick wrap\n") + b.line + "\n");
        std::string cmd = run("--font " + font + " bad_manifest.txt bad.art 2> bad_err.txt");
        EXPECT_NE(std::system(cmd.c_str()), 0) << b.line;
        std::vector<uint8_t> e = testkit::readfile("bad_err.txt");
        std::string msg(e.begin(), e.end());
        EXPECT_NE(msg.find("bad_manifest.txt:3:"), std::string::npos) << msg;
        EXPECT_NE(msg.find(b.message), std::string::npos) << msg;
    }
    std::remove("bad_manifest.txt");
    std::remove("bad_err.txt");
    std::remove("bad.art");
    EXPECT_EQ(std::system(run("--help >/dev/null").c_str()), 0);
    EXPECT_NE(std::system(run("2>/dev/null").c_str()), 0);
}

TEST(ArtManifest, rejectsmalformedlineswithfileandline)
{
    struct bad {
        const char *text, *where;
    };
    // Several numbers sit just past a limit: tiles end at 9215, a frame count has the six bits
    // below 64, and an offset is a signed byte. Frames are looked up by tile number: forward:2 on
    // tile 1 needs tiles 2 and 3, backward:1 on tile 0 needs -1. A frame of another size is
    // reported at the frame's own line, not at the animated tile's. Blank lines and comments count
    // as lines.
    const bad cases[] = {
        {"0 a 8x8\n", "m.txt:1: expected: tile name"},
        {"9216 a 8x8 g\n", "m.txt:1: tile number '9216'"},
        {"x a 8x8 g\n", "m.txt:1: tile number 'x'"},
        {"1 a 8x8 g\n\n1 b 8x8 g\n", "m.txt:3: tile 1 is already listed on line 1"},
        {"1 a 8x8 g\n2 a 8x8 g\n", "m.txt:2: name 'a' is already used on line 1"},
        {"1 Big 8x8 g\n", "m.txt:1: name 'Big'"},
        {"1 a 8by8 g\n", "m.txt:1: size '8by8'"},
        {"1 a 0x8 g\n", "m.txt:1: size '0x8'"},
        {"1 a 48x64 g wrap\n", "m.txt:1: a wrapping tile needs power-of-two sides"},
        {"1 a 8x8 g colour\n", "m.txt:1: parameter 'colour' is not key=value"},
        {"1 a 8x8 g k=1 k=2\n", "m.txt:1: parameter 'k' is given twice"},
        {"1 a 8x8 g anim=spin:1:1\n2 b 8x8 g\n", "m.txt:1: anim 'spin:1:1'"},
        {"1 a 8x8 g anim=forward:64:1\n", "m.txt:1: anim"},
        {"1 a 8x8 g anim=forward:2:1\n2 b 8x8 g\n", "m.txt:1: animation frame tile 3 is not listed"},
        {"# frames\n1 a 8x8 g anim=oscil:1:1\n2 b 8x4 g\n", "m.txt:3: animation frame of tile 1 must be 8x8"},
        {"0 a 8x8 g anim=backward:1:1\n", "m.txt:1: animation frame tile -1 is not listed"},
        {"1 a 8x8 g offset=200,0\n", "m.txt:1: offset '200,0'"},
    };
    for (const bad &b : cases) {
        artlib::manifest m;
        std::string err;
        EXPECT_FALSE(artlib::parsemanifest(b.text, "m.txt", m, err)) << b.text;
        EXPECT_NE(err.find(b.where), std::string::npos) << err << " / wanted " << b.where;
    }
}

TEST(ArtManifest, readsentries)
{
    artlib::manifest m;
    std::string err;
    ASSERT_TRUE(
        artlib::parsemanifest("# x\n\n7 door 64x128 door style=wood wrap  # trailing\n"
                              "5 s 16x8 pixels mask src=a.txt anim=backward:1:3 offset=-3,16\n"
                              "4 s2 16x8 pixels\n",
                              "m.txt", m, err))
        << err;
    // Entries are not sorted: tile 7 is entry 0 though it has the highest number. Tile 4 is in the
    // text because backward:1 on tile 5 needs a frame at 5 - 1 with the same 16x8 size.
    ASSERT_EQ(m.entries.size(), 3u);
    const artlib::manifestentry &d = m.entries[0];
    EXPECT_EQ(d.tile, 7);
    EXPECT_EQ(d.line, 3);
    EXPECT_EQ(d.sizx, 64);
    EXPECT_EQ(d.sizy, 128);
    EXPECT_TRUE(d.wrap);
    EXPECT_FALSE(d.masked);
    ASSERT_EQ(d.params.size(), 1u);
    EXPECT_EQ(d.params[0].second, "wood");
    const artlib::manifestentry &s = *artlib::findentry(m, 5);
    EXPECT_TRUE(s.masked);
    EXPECT_EQ(artlib::picanmtype(s.picanm), artlib::animbackward);
    EXPECT_EQ(artlib::picanmframes(s.picanm), 1);
    EXPECT_EQ(artlib::picanmspeed(s.picanm), 3);
    EXPECT_EQ(artlib::picanmxoff(s.picanm), -3);
    EXPECT_EQ(artlib::picanmyoff(s.picanm), 16);
}

// A small art file built in code: written, read back, and its damaged
// forms refused.
artlib::artfile smallart()
{
    artlib::artfile a;
    a.first = 10;
    // Tile 11 in the middle stays empty, which tests a gap: it takes directory entries but no
    // pixel bytes.
    a.tiles.resize(3);
    a.tiles[0].sizx = 2;
    a.tiles[0].sizy = 3;
    a.tiles[0].pixels = {1, 2, 3, 4, 5, 6};
    a.tiles[0].picanm = artlib::makepicanm(3, artlib::animoscil, -1, 2, 5);
    a.tiles[2].sizx = 1;
    a.tiles[2].sizy = 1;
    a.tiles[2].pixels = {255};
    return a;
}

TEST(ArtFile, writesthelayoutandreadsitback)
{
    std::vector<uint8_t> bytes = artlib::writeart(smallart());
    // Header, 3 widths, 3 heights, 3 picanm words, 7 pixels.
    ASSERT_EQ(bytes.size(), 16u + 6u + 6u + 12u + 7u);
    // Four little-endian 32-bit words: version 1, tile count 3, first tile 10 and last tile 12.
    const uint8_t head[16] = {1, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 12, 0, 0, 0};
    EXPECT_TRUE(std::equal(head, head + 16, bytes.begin()));
    EXPECT_EQ(bytes[16], 2);  // width of tile 10, little-endian
    EXPECT_EQ(bytes[22], 3);  // its height
    // picanm of tile 10: 3 frames, oscillating, x -1, y 2, speed 5.
    EXPECT_EQ(bytes[28], 3 | 64);
    EXPECT_EQ(bytes[29], 0xFF);
    EXPECT_EQ(bytes[30], 2);
    EXPECT_EQ(bytes[31], 5);
    EXPECT_EQ(bytes[40], 1);  // the first pixel follows the directory
    artlib::artfile back;
    std::string err;
    ASSERT_TRUE(artlib::readart(bytes, back, err)) << err;
    EXPECT_EQ(back.first, 10);
    ASSERT_EQ(back.tiles.size(), 3u);
    EXPECT_EQ(back.tiles[0].pixels, smallart().tiles[0].pixels);
    EXPECT_EQ(back.tiles[0].picanm, smallart().tiles[0].picanm);
    EXPECT_EQ(back.tiles[2].pixels[0], 255);
    EXPECT_EQ(artlib::findtile(back, 9), nullptr);
    EXPECT_EQ(artlib::findtile(back, 13), nullptr);
    EXPECT_EQ(artlib::findtile(back, 12)->sizx, 1);
}

TEST(ArtFile, refusesdamagedfiles)
{
    const std::vector<uint8_t> good = artlib::writeart(smallart());
    // The byte at index at is set first and the file then cut to keep bytes; keep 0 leaves the
    // full length. Cases that only cut write 1 at 0, the version byte already there. Byte 17 is
    // the high half of a width, so 0x80 makes it 0x8002, negative in 16 bits. Length 30 ends
    // inside the directory, which runs from 16 to 40.
    struct damage {
        const char *what;
        size_t at;
        uint8_t value;
        size_t keep;
    };
    const damage cases[] = {
        {"version", 0, 2, 0},
        {"range end before start", 12, 9, 0},
        {"range past 9215", 13, 0x24, 0},  // localtileend 0x240C = 9228
        {"negative width", 17, 0x80, 0},
        {"short pixels", 0, 1, good.size() - 1},
        {"short directory", 0, 1, 30},
        {"short header", 0, 1, 12},
    };
    for (const damage &d : cases) {
        std::vector<uint8_t> bad = good;
        bad[d.at] = d.value;
        if (d.keep) bad.resize(d.keep);
        artlib::artfile out;
        std::string err;
        EXPECT_FALSE(artlib::readart(bad, out, err)) << d.what;
        EXPECT_FALSE(err.empty()) << d.what;
    }
}

TEST(PaletteFile, roundtripandrefusals)
{
    artlib::palette p;
    // Levels are 6-bit, so the pattern wraps at 64 and stays within 0..63.
    for (int32_t i = 0; i < 768; i++) p.rgb[i] = static_cast<uint8_t>(i % 64);
    p.numpalookups = 2;
    p.shades.assign(512, 7);
    p.transluc.assign(65536, 9);
    std::vector<uint8_t> bytes = artlib::writepalette(p);
    // 768 colour bytes, a 16-bit row count, 256 bytes for each of the 2 shade rows and a 256 x 256
    // translucency table.
    ASSERT_EQ(bytes.size(), 768u + 2u + 512u + 65536u);
    EXPECT_EQ(bytes[768], 2);
    EXPECT_EQ(bytes[769], 0);
    artlib::palette back;
    std::string err;
    ASSERT_TRUE(artlib::readpalette(bytes, back, err)) << err;
    EXPECT_EQ(back.numpalookups, 2);
    EXPECT_EQ(back.shades, p.shades);
    EXPECT_EQ(back.transluc, p.transluc);
    std::vector<uint8_t> bad = bytes;
    bad[5] = 64;  // a level above 63
    EXPECT_FALSE(artlib::readpalette(bad, back, err));
    bad = bytes;
    bad.pop_back();
    EXPECT_FALSE(artlib::readpalette(bad, back, err));
    bad = bytes;
    bad[768] = 0;  // no shade rows
    EXPECT_FALSE(artlib::readpalette(bad, back, err));
}

}  // namespace
