// Engine start-up and shut-down, the mode switch, the view window and the
// end of a frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tests/engine/assetfixture.h"

using namespace fixture;

namespace {

// TEST_F takes the suite name from the fixture class, so these two empty subclasses split the
// tests into two suites over the same folder handling.
class Startup : public tempfolder {};
class Frame : public tempfolder {};

// "tables.dat" with every sine value v, so that a reread shows.
void writetables(int16_t v)
{
    // The layout adds up to the 8448 bytes that loadtables wants: 2048 sines and 640 arctangents
    // of two bytes each, 4096 + 1280, then 3072 single bytes for the fonts and brightness table.
    bytes b;
    for (int32_t i = 0; i < 2048; i++) put16(b, v);
    for (int32_t i = 0; i < 640; i++) put16(b, i);
    b.insert(b.end(), 3072, 1);
    writefile("tables.dat", b);
}

// ASSERT macros return from the function they stand in, so this helper has to stay void.
void startvideo(int32_t x, int32_t y)
{
    ASSERT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
    ASSERT_EQ(setgamemode(1, x, y), 0);
    ASSERT_EQ(xdim, x);
    ASSERT_EQ(ydim, y);
}

}  // namespace

TEST_F(Startup, InitengineResetsEveryDefault)
{
    // The state is dirtied first. Otherwise a default that initengine forgot to write could pass
    // because the variable held the right value already.
    memset(tilesizx, 1, sizeof(tilesizx));
    memset(tilesizy, 1, sizeof(tilesizy));
    memset(waloff, 0, sizeof(waloff));
    memset(show2dsector, 0xff, sizeof(show2dsector));
    memset(show2dsprite, 0xff, sizeof(show2dsprite));
    memset(show2dwall, 0xff, sizeof(show2dwall));
    memset(voxoff, 0x5a, sizeof(voxoff));
    // 9 is none of the defaults checked below, which are -1, 65536, 0, 512 and 2.
    xyaspect = parallaxyscale = parallaxyoffs = visibility = parallaxvisibility = 9;
    parallaxtype = showinvisibility = automapping = 9;
    pskyoff[0] = pskybits = 9;
    validmodecnt = 9;
    totalclock.store(12345);

    initengine();

    EXPECT_EQ(initengine_called, 1);
    for (int32_t t = 0; t < MAXTILES; t++) {
        ASSERT_EQ(tilesizx[t], 0) << t;
        ASSERT_EQ(tilesizy[t], 0) << t;
    }
    EXPECT_EQ(tablesloaded, 1);
    EXPECT_EQ(xyaspect, -1);
    EXPECT_EQ(parallaxtype, 2);
    EXPECT_EQ(parallaxyscale, 65536);
    EXPECT_EQ(pskyoff[0], 0);
    EXPECT_EQ(pskybits, 0);
    EXPECT_EQ(parallaxyoffs, 0);
    EXPECT_EQ(showinvisibility, 0);
    // Index 0 is left out because it would divide by zero. The division truncates: 16777215 / 1023
    // gives 16400 with 15 left over.
    for (int32_t i = 1; i < 1024; i++) ASSERT_EQ(lowrecip[i], 16777215 / i) << i;
    EXPECT_EQ(lowrecip[1], 16777215);
    EXPECT_EQ(lowrecip[1023], 16400);
    for (int32_t i = 0; i < MAXVOXELS; i++)
        for (int32_t j = 0; j < MAXVOXMIPS; j++) {
            ASSERT_EQ(voxoff[i][j], 0);
            ASSERT_EQ(voxlock[i][j], 200);
        }
    EXPECT_EQ(paletteloaded, 0) << "no palette.dat here";
    for (int32_t i = 0; i < MAXPALOOKUPS; i++) EXPECT_EQ(palookup[i], nullptr);
    for (uint8_t b : show2dsector) ASSERT_EQ(b, 0);
    for (uint8_t b : show2dsprite) ASSERT_EQ(b, 0);
    for (uint8_t b : show2dwall) ASSERT_EQ(b, 0);
    EXPECT_EQ(automapping, 0);
    EXPECT_EQ(validmodecnt, 0);
    EXPECT_EQ(totalclock.load(), 0);
    EXPECT_EQ(visibility, 512);
    EXPECT_EQ(parallaxvisibility, 512);
}

TEST_F(Startup, ASecondStartKeepsTheTablesAndRereadsThePalette)
{
    writetables(1234);
    palettefile first;
    writefile("palette.dat", first.build());
    initengine();
    ASSERT_EQ(sintable[0], 1234);
    ASSERT_EQ(paletteloaded, 1);
    // Slot 5 is filled by hand, so that the second start has a shade table of the caller's to
    // forget.
    makepalookup(5, nullptr, 0, 0, 0, 1);
    ASSERT_NE(palookup[5], nullptr);

    writetables(999);
    palettefile second;
    second.numpalookups = 2;
    // No whole number equals 63 minus itself, so every colour byte differs from the first palette
    // and a stale one cannot go unnoticed.
    for (int32_t i = 0; i < 768; i++) second.rgb[i] = (uint8_t)(63 - first.rgb[i]);
    writefile("palette.dat", second.build());
    initengine();

    // A reread would give 999 here.
    EXPECT_EQ(sintable[0], 1234) << "tables.dat is read once per process";
    EXPECT_EQ(paletteloaded, 1);
    EXPECT_EQ(numpalookups, 2);
    EXPECT_EQ(memcmp(palette, second.rgb, 768), 0);
    EXPECT_EQ(palookup[5], nullptr) << "shade tables made before are forgotten";
    ASSERT_NE(palookup[0], nullptr);
    EXPECT_EQ(globalpalwritten, palookup[0]);
    // The colour grid follows the new palette.
    for (int32_t i = 0; i < 256; i++)
        ASSERT_EQ(getclosestcol(second.rgb[i * 3], second.rgb[i * 3 + 1], second.rgb[i * 3 + 2]), i);
}

TEST_F(Startup, ARefusedPaletteOrTablesFileSaysWhatIsWrongWithIt)
{
    const bytes whole = palettefile().build();
    // The two bytes after the 768 colour bytes hold the number of shade rows. The "cut in the row
    // count" case below keeps just the first of them.
    bytes norows = whole;
    norows[768] = norows[769] = 0;
    struct {
        const char *what;
        bool present;
        bytes file;
        const char *why;  // null: taken
    } palettes[] = {
        {"missing", false, {}, "palette.dat: not found"},
        {"empty", true, {}, "palette.dat: too short for a palette"},
        {"cut in the row count", true, bytes(whole.begin(), whole.begin() + 769),
         "palette.dat: too short for a palette"},
        {"no shade rows", true, norows, "palette.dat: 0 shade rows, at least 1 wanted"},
        {"one byte short", true, bytes(whole.begin(), whole.end() - 1), "palette.dat: too short for its 4 shade rows"},
        {"whole", true, whole, nullptr},
    };
    for (const auto &c : palettes) {
        SCOPED_TRACE(c.what);
        std::remove("palette.dat");
        // A present but empty entry means a file of length zero, which has to be told apart from a
        // missing one by its message.
        if (c.present && c.file.empty())
            std::fclose(std::fopen("palette.dat", "wb"));
        else if (c.present)
            writefile("palette.dat", c.file);
        // Cleared for each case, so that a 1 afterwards comes from this load and a refused file is
        // seen to leave 0.
        paletteloaded = 0;
        loadpalette();
        EXPECT_EQ(paletteloaded, c.why == nullptr ? 1 : 0);
        if (c.why == nullptr)
            EXPECT_EQ(paletteerror(), nullptr);
        else
            EXPECT_STREQ(paletteerror(), c.why);
    }

    // "tables.dat" is read once per process; each case reads it afresh.
    struct {
        const char *what;
        int32_t length;  // -1: no file
        const char *why;
    } tables[] = {
        {"missing", -1, "tables.dat: not found"},
        {"cut short", 8000, "tables.dat: too short: 8448 bytes wanted, 8000 there"},
        {"whole", 8448, nullptr},
    };
    for (const auto &c : tables) {
        SCOPED_TRACE(c.what);
        std::remove("tables.dat");
        // The filler value is irrelevant, as only the length decides. 8000 bytes end inside the
        // last table.
        if (c.length >= 0) writefile("tables.dat", bytes((size_t)c.length, 1));
        // While this flag is set loadtables does nothing, and the case would see the message of
        // the one before.
        tablesloaded = 0;
        loadtables();
        if (c.why == nullptr)
            EXPECT_EQ(tableserror(), nullptr);
        else
            EXPECT_STREQ(tableserror(), c.why);
    }
}

TEST_F(Startup, UninitengineReleasesAndTheEngineStartsAgain)
{
    writefile("palette.dat", palettefile().build());
    artfile a;
    a.tiles = {{4, 4, 0}, {2, 8, 0}};
    writefile(artname(0), a.build());

    // The second round shows that the first shut-down left nothing behind that stops a new start.
    for (int32_t round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        initengine();
        ASSERT_EQ(paletteloaded, 1);
        ASSERT_EQ(loadpics("tiles000.art"), 0);
        loadtile(0);
        ASSERT_NE(waloff[0], 0);
        // A permanent tile sits beside the loaded one, so that shut-down has both kinds of cache
        // block to forget.
        ASSERT_NE(allocatepermanenttile(50, 4, 4), 0);
        // Pixels are stored column by column: x 1, y 1 of a tile 4 high is byte 1 * 4 + 1 = 5.
        EXPECT_EQ(((uint8_t *)waloff[0])[5], tilepixel(0, 1, 1));
        ASSERT_NE(artfil, -1);

        uninitengine();
        EXPECT_EQ(transluc, nullptr);
        EXPECT_EQ(pic, nullptr);
        EXPECT_EQ(artfil, -1);
        EXPECT_EQ(waloff[0], 0) << "no pointer into the released cache is left";
        EXPECT_EQ(waloff[50], 0);
        EXPECT_NE(palookup[0], nullptr) << "shade tables are not released";
    }
    // Shutting down twice in a row must work with everything already released.
    uninitengine();
}

TEST(Mmxoverlay, TheOptionIsFixedOnceTheEngineStarted)
{
    // This needs a process in which initengine has not run yet, since a started engine ignores
    // setmmxoverlay.
    EXPECT_EQ(getmmxoverlay(), 1);
    setmmxoverlay(0);
    EXPECT_EQ(getmmxoverlay(), 0);
    setmmxoverlay(7);
    EXPECT_EQ(getmmxoverlay(), 1);
    setmmxoverlay(0);
    initengine();
    setmmxoverlay(1);
    EXPECT_EQ(getmmxoverlay(), 0);
}

TEST(Setview, TheFullScreenOfA320x200ModeIsSquareAndOpen)
{
    startvideo(320, 200);
    setview(0, 0, 319, 199);
    EXPECT_EQ(xdimen, 320);
    EXPECT_EQ(ydimen, 200);
    EXPECT_EQ(halfxdimen, 160);
    EXPECT_EQ(xdimenrecip, (int32_t)(((int64_t)1 << 32) / 320));
    // Aspect and range are 16.16 fixed point, so 65536 stands for 1.0.
    EXPECT_EQ(yxaspect, 65536);
    EXPECT_EQ(xyaspect, 65536);
    EXPECT_EQ(viewingrange, 65536);
    EXPECT_EQ(viewingrangerecip, 65536);
    EXPECT_EQ(xdimenscale, 65536);
    EXPECT_EQ(xdimscale, 65536);
    EXPECT_EQ(viewoffset, 0);
    // The window's corners are inclusive but wx2 and wy2 lie one past them, with 12 fraction bits:
    // (319 + 1) << 12.
    EXPECT_EQ(wx2, 320 << 12);
    EXPECT_EQ(wy2, 200 << 12);
    for (int32_t x = 0; x < 320; x++) {
        ASSERT_EQ(startumost[x], 0) << x;
        ASSERT_EQ(startdmost[x], 200) << x;
    }
}

TEST(Setview, AWindowClosesTheColumnsOutsideIt)
{
    startvideo(640, 480);
    setview(10, 20, 109, 119);
    EXPECT_EQ(windowx1, 10);
    EXPECT_EQ(windowy1, 20);
    EXPECT_EQ(windowx2, 109);
    EXPECT_EQ(windowy2, 119);
    EXPECT_EQ(wx1, 10 << 12);
    EXPECT_EQ(wy1, 20 << 12);
    EXPECT_EQ(wx2, 110 << 12);
    EXPECT_EQ(wy2, 120 << 12);
    // Offset of the window's top-left pixel in a frame of 640 bytes a row, here 12810.
    EXPECT_EQ(viewoffset, 20 * 640 + 10);
    // 480 rows on 640 columns: taller pixels than 320 x 200.
    EXPECT_EQ(yxaspect, (int32_t)((int64_t)480 * 320 * 65536 / (640 * 200)));
    // The window is 100 columns wide and yxaspect is 78643, so this is 7864300 / 320, cut to
    // 24575.
    EXPECT_EQ(xdimenscale, (int32_t)((int64_t)100 * yxaspect / 320));
    for (int32_t x = 0; x < 640; x++) {
        const bool in = x >= 10 && x <= 109;
        // Outside the window the top, 1, lies below the bottom, 0, which leaves the column no rows
        // to draw. Inside, the bottom is exclusive: rows 20 to 119.
        ASSERT_EQ(startumost[x], in ? 20 : 1) << x;
        ASSERT_EQ(startdmost[x], in ? 120 : 0) << x;
    }

    // Empty windows and windows past the column tables are refused.
    const int32_t refused[][4] = {{5, 5, 4, 10},   {5, 5, 10, 4},       {-1, 0, 10, 10},
                                  {0, -1, 10, 10}, {0, 0, MAXXDIM, 10}, {0, 0, 10, MAXYDIM}};
    // Corners are inclusive, so MAXXDIM as right edge is already one column too many. A refused
    // call must leave the previous window in force.
    for (const auto &r : refused) {
        setview(r[0], r[1], r[2], r[3]);
        EXPECT_EQ(windowx1, 10);
        EXPECT_EQ(windowx2, 109);
        EXPECT_EQ(xdimen, 100);
    }
}

TEST(Setview, StereoWidensTheView)
{
    startvideo(320, 200);
    // Both stereo settings come before setview, which works them into the view's width.
    stereomode = 1;
    stereopixelwidth = 4;
    setview(0, 0, 319, 199);
    // The width grows by the stereo width on both sides: 320 + 2 * 4.
    EXPECT_EQ(xdimen, 328);
    EXPECT_EQ(halfxdimen, 164);
    EXPECT_EQ(viewingrange, (int32_t)(((int64_t)328 << 16) / 320));
    // The reciprocal is taken from the already truncated range, 67174, and not from the exact
    // ratio 328 / 320.
    EXPECT_EQ(viewingrangerecip, (int32_t)(((int64_t)1 << 32) / viewingrange));
    EXPECT_EQ(xdimenscale, (int32_t)((int64_t)328 * 65536 / 320));
    EXPECT_EQ(ostereopixelwidth, 4);
}

TEST_F(Frame, NextpagePresentsCountsAndAgesTheCacheEvery8Ticks)
{
    startvideo(320, 200);
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    // One block over the whole cache: every ageing step visits it.
    static intptr_t handle;
    // The cache keeps the addresses of handle and lock, so both are static and outlive the test
    // body.
    static uint8_t lock = 100;
    allocache(&handle, cachesize, &lock);
    ASSERT_EQ(cacnum, 1);

    const int32_t presented = null_presentcount();
    // Ageing is due when 8 ticks have passed since the last one, or when the clock has gone
    // backwards. After 24, clock 10 ages at once and becomes the new base, so 17 is too early and
    // 18 is due. The jump to 1000 ages once, not once per 8 ticks missed.
    const struct {
        int32_t clock;
        bool ages;
    } steps[] = {{0, false}, {7, false},  {8, true},  {15, false},  {16, true},   {24, true},
                 {10, true}, {17, false}, {18, true}, {1000, true}, {1000, false}};
    int32_t frames = numframes, want = lock;
    for (const auto &s : steps) {
        // Cleared each time, to see nextpage set it again.
        beforedrawrooms = 0;
        totalclock.store(s.clock);
        nextpage();
        if (s.ages) want--;
        EXPECT_EQ(lock, want) << "clock " << s.clock;
        EXPECT_EQ(beforedrawrooms, 1);
        EXPECT_EQ(numframes, ++frames);
    }
    // Every call presents a frame, whether or not the cache aged.
    EXPECT_EQ(null_presentcount() - presented, (int32_t)(sizeof(steps) / sizeof(steps[0])));
}

TEST_F(Frame, ClearallviewsClearsTheWholeFrameIn3DModeOnly)
{
    startvideo(320, 200);
    uint8_t *frame = (uint8_t *)frameplace;
    memset(frame, 7, 320 * 200);
    qsetmode = 0;
    clearallviews(5);
    EXPECT_EQ(frame[0], 7);
    qsetmode = 200;
    // The frame ends up 0 although the colour passed is 5.
    clearallviews(5);
    for (int32_t i = 0; i < 320 * 200; i++) ASSERT_EQ(frame[i], 0) << i;

    permhead = 3;
    permtail = 9;
    flushperms();
    EXPECT_EQ(permhead, 0);
    EXPECT_EQ(permtail, 0);
}
