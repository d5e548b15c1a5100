// The screen over the null platform with the build's own art: the status
// bar's texts read back from the frame through the font tile, the frame's
// view window and status bar, the smoothing of the camera, the view-size
// and brightness keys, and the colours of the line map.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "game/game.h"
#include "game/screen/hud.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

// The character whose 8 x 8 cell of the font tile, laid over glyph 8 as
// the status bar draws it, matches the frame at (x, y); '?' for none.
char readcell(int32_t x, int32_t y)
{
    loadtile(73);
    const uint8_t *t = (const uint8_t *)waloff[73];
    const int32_t ys = tilesizy[73];
    const uint8_t *shade0 = palookup[0];
    auto match = [&](int32_t k) {
        for (int32_t c = 0; c < 8; c++)
            for (int32_t r = 0; r < 8; r++) {
                uint8_t v = t[(8 * (k & 15) + c) * ys + 8 * (k >> 4) + r];
                if (v == 255) v = t[(64 + c) * ys + r];
                if (getpixel(x + c, y + r) != shade0[v]) return false;
            }
        return true;
    };
    for (int32_t k = 32; k < 127; k++)
        if (match(k)) return (char)k;
    return '?';
}

std::string readtext(int32_t x, int32_t y, int32_t n)
{
    std::string s;
    for (int32_t i = 0; i < n; i++) s += readcell(x + 8 * i, y);
    return s;
}

// A centred field of the bar, as long as the expected text.
std::string centredtext(const std::string &expect, int32_t y)
{
    int32_t n = (int32_t)expect.size();
    return readtext(xdim / 2 - 4 * n, y, n);
}

class Screen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        ASSERT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
        initengine();
        ASSERT_EQ(loadpics("tiles000.art"), 0);
    }
    void SetUp() override
    {
        option[0] = 1;
        option[4] = 0;
        option[6] = 0;  // 320 x 200
        screenpeek = myconnectindex = 0;
        ready2send = 0;
        typemode = 0;
        lockclock = 1000;  // past the title picture
        cameradist = -1;
        screentilt = 0;
        detailmode = 0;
        getmessageleng = 0;
        numinterpolations = startofdynamicinterpolations = 0;
        bb::clear();
        ASSERT_EQ(bb::addsector({{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}}}, -16384, 0), 0);
        ASSERT_EQ(bb::addsector({{{4096, 0}, {8192, 0}, {8192, 4096}, {4096, 4096}}}, -16384, 0), 1);
        ASSERT_EQ(bb::link(), 2);
        for (int32_t i = 0; i < MAXPLAYERS; i++) {
            posx[i] = oposx[i] = 1024;
            posy[i] = oposy[i] = 2048;
            posz[i] = oposz[i] = -8192;
            ang[i] = oang[i] = 0;
            horiz[i] = ohoriz[i] = 100;
            zoom[i] = ozoom[i] = 768;
            cursectnum[i] = 0;
            health[i] = 100;
            deaths[i] = 0;
            numbombs[i] = nummissiles[i] = numgrabbers[i] = 0;
            flytime[i] = 0;
            dimensionmode[i] = 3;
            playersprite[i] = -1;
        }
        setup3dscreen();
        ASSERT_EQ(xdim, 320);
        ASSERT_EQ(ydim, 200);
    }
    static void fill(uint8_t col)
    {
        for (int32_t y = 0; y < ydim; y++) memset((uint8_t *)frameplace + ylookup[y], col, (size_t)xdim);
    }
};

TEST_F(Screen, StatusBarTexts)
{
    deaths[0] = 7;
    numbombs[0] = 3;
    nummissiles[0] = 12;
    numgrabbers[0] = 999;
    drawstatusbar(0);
    EXPECT_EQ(centredtext("Health:100", ydim - 24), "Health:100");
    EXPECT_EQ(centredtext("Deaths:7", ydim - 16), "Deaths:7");
    EXPECT_EQ(readtext(8, ydim - 28, 5), "B:  3");
    EXPECT_EQ(readtext(8, ydim - 20, 5), "M: 12");
    EXPECT_EQ(readtext(8, ydim - 12, 5), "G:999");
    EXPECT_EQ(readtext(xdim - 56, ydim - 20, 6), "FT:  0");

    // Flight time in units of 120 lockclock, rounded up; 1000 or more is BIG.
    struct {
        int32_t left;
        const char *text;
    } fly[] = {{1, "FT:  1"},         {120, "FT:  1"},           {121, "FT:  2"},
               {999 * 120, "FT:999"}, {999 * 120 + 1, "FT:BIG"}, {-500, "FT:  0"}};
    for (auto &f : fly) {
        flytime[0] = lockclock + f.left;
        drawstatusbar(0);
        EXPECT_EQ(readtext(xdim - 56, ydim - 20, 6), f.text) << f.left;
    }
    // The tick's refresh redraws only a changed value.
    flytime[0] = lockclock + 5 * 120;
    drawstatusflytime(0);
    EXPECT_EQ(readtext(xdim - 56, ydim - 20, 6), "FT:  5");
    printext(xdim - 56, ydim - 20, "FT:xyz", 73, 0);
    drawstatusflytime(0);
    EXPECT_EQ(readtext(xdim - 56, ydim - 20, 6), "FT:xyz");
    flytime[0] = lockclock + 100000000;
    drawstatusflytime(0);
    EXPECT_EQ(readtext(xdim - 56, ydim - 20, 6), "FT:BIG");

    // The change functions keep their limits and redraw their field.
    EXPECT_EQ(changehealth(0, 2000), 0);
    EXPECT_EQ(centredtext("Health:999", ydim - 24), "Health:999");
    changenumbombs(0, -10);
    EXPECT_EQ(numbombs[0], 0);
    EXPECT_EQ(readtext(8, ydim - 28, 5), "B:  0");
    changenummissiles(0, 5000);
    EXPECT_EQ(readtext(8, ydim - 20, 5), "M:999");
    EXPECT_EQ(changehealth(0, -1500), 1);
    EXPECT_EQ(health[0], -1);
    EXPECT_EQ(centredtext("YOU STINK!", ydim - 24), "YOU STINK!");
    EXPECT_EQ(changehealth(0, 50), 1) << "the dead gain nothing";
    EXPECT_EQ(health[0], -1);
}

// The selected weapon and its count on the bar's right, redrawn when the
// weapon or the count changes.
TEST_F(Screen, TheWeaponBoxShowsTheSelectedWeaponAndItsAmmunition)
{
    _sync[0].bits = (uint16_t)(2 << GUNSHIFT);  // bombs
    numbombs[0] = 32;
    drawstatusbar(0);
    EXPECT_EQ(readtext(xdim - 56, ydim - 28, 7), "BOMBS  ");
    EXPECT_EQ(readtext(xdim - 56, ydim - 12, 7), "     32");
    changenumbombs(0, -1);
    drawscreen(0, 65536);
    EXPECT_EQ(readtext(xdim - 56, ydim - 12, 7), "     31");
    _sync[0].bits = 0;  // the chain gun never runs out
    drawscreen(0, 65536);
    EXPECT_EQ(readtext(xdim - 56, ydim - 28, 7), "MGUN   ");
    EXPECT_EQ(readtext(xdim - 56, ydim - 12, 7), "    ---");
}

// The crosshair marks the view window's centre while the option is on.
TEST_F(Screen, TheCrosshairMarksTheCentreOfTheView)
{
    screensize = 200;
    setviewrect(screensize);
    const int32_t cx = (windowx1 + windowx2 + 1) >> 1, cy = (windowy1 + windowy2 + 1) >> 1;
    auto cross = [&] {
        fill(254);
        drawscreen(0, 65536);
        return std::vector<uint8_t>{getpixel(cx - 2, cy), getpixel(cx + 2, cy), getpixel(cx, cy - 2),
                                    getpixel(cx, cy + 2)};
    };
    showcrosshair = 0;
    const std::vector<uint8_t> without = cross();
    showcrosshair = 1;
    const std::vector<uint8_t> with = cross();
    for (size_t i = 0; i < with.size(); i++) {
        EXPECT_NE(with[i], without[i]) << i;
        EXPECT_EQ(with[i], with[0]) << i;  // one colour
    }
}

TEST_F(Screen, NoBarFieldsOverAFullScreenViewOrForAnotherPlayer)
{
    fill(3);
    screensize = (int16_t)(xdim + 1);
    drawstatusbar(0);
    changehealth(0, -5);
    screensize = (int16_t)xdim;
    screenpeek = 1;
    drawstatusbar(0);
    changenumbombs(0, 1);
    for (int32_t y = 0; y < ydim; y++)
        for (int32_t x = 0; x < xdim; x++) ASSERT_EQ(getpixel(x, y), 3) << x << "," << y;
}

TEST_F(Screen, AFrameFillsItsViewWindowAndKeepsTheStatusBar)
{
    // A shrunk view: everything outside the window and above the bar is
    // left alone, everything inside it is drawn, the bar still shows.
    screensize = 240;
    setviewrect(screensize);
    int32_t x1 = windowx1, y1 = windowy1, x2 = windowx2, y2 = windowy2;
    ASSERT_EQ(x2 - x1 + 1, 240);
    fill(254);
    drawstatusbarframe();
    drawstatusbar(0);
    drawscreen(0, 65536);
    EXPECT_EQ(windowx1, x1);
    EXPECT_EQ(windowy2, y2);
    int32_t untouchedinside = 0;
    for (int32_t y = 0; y < ydim - 32; y++)
        for (int32_t x = 0; x < xdim; x++) {
            bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            if (!in)
                ASSERT_EQ(getpixel(x, y), 254) << x << "," << y;
            else if (getpixel(x, y) == 254)
                untouchedinside++;
        }
    EXPECT_EQ(untouchedinside, 0);
    EXPECT_EQ(centredtext("Health:100", ydim - 24), "Health:100");
    int32_t colours[256] = {};
    for (int32_t y = ydim - 32; y < ydim; y++)
        for (int32_t x = 0; x < xdim; x++) colours[getpixel(x, y)]++;
    EXPECT_EQ(colours[254], 0) << "the bar and its fillers cover the bottom rows";
    EXPECT_GT(null_presentcount(), 0);
}

TEST_F(Screen, TheCameraIsSmoothedBetweenTicksAndTheWorldPutBack)
{
    oposx[0] = 1000;
    posx[0] = 3000;
    oang[0] = 2000;
    ang[0] = 40;  // the shorter way is 88 forwards, over 0
    int32_t moving = 500;
    numinterpolations = 0;
    setinterpolation(&moving);
    moving = 700;
    struct {
        int32_t ratio, x, a;
    } cases[] = {{-100, 1000, 2000}, {0, 1000, 2000}, {32768, 2000, 2044}, {65536, 3000, 40}, {1 << 20, 3000, 40}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.ratio);
        drawscreen(0, c.ratio);
        EXPECT_EQ(globalposx, c.x);
        EXPECT_EQ(globalang, c.a);
        EXPECT_EQ(moving, 700);
    }
    EXPECT_EQ(smoothratio, 65536);
}

TEST_F(Screen, ViewSizeKeysShrinkToSixtyFourAndGrowToFullScreen)
{
    screensize = (int16_t)(xdim + 1);
    setviewrect(screensize);
    std::string sizes;
    auto press = [&](uint16_t bit, int32_t times) {
        for (int32_t i = 0; i < times; i++) {
            loc.bits = bit;
            screensizekeys();
            screensizekeys();  // held: acts once
            loc.bits = 0;
            screensizekeys();
            sizes += std::to_string(screensize) + " ";
        }
    };
    press(32, 1);
    EXPECT_EQ(screensize, xdim) << "from full screen to the full width over the bar";
    EXPECT_EQ(centredtext("Health:100", ydim - 24), "Health:100");
    press(32, 20);
    press(16, 20);
    EXPECT_EQ(sizes,
              "320 280 245 215 189 166 146 128 112 98 86 76 67 59 59 59 59 59 59 59 59 "
              "66 74 83 93 104 117 131 147 165 185 208 234 263 295 320 321 321 321 321 321 ");
    EXPECT_EQ(windowx2 - windowx1 + 1, xdim);
    EXPECT_EQ(windowy2 - windowy1 + 1, ydim);
}

TEST_F(Screen, BrightnessCyclesThroughNineSteps)
{
    brightness = 0;
    std::string seen;
    for (int32_t i = 0; i < 10; i++) {
        keystatus[0x57] = 1;
        displaykeys();
        EXPECT_EQ(keystatus[0x57], 0);
        seen += std::to_string(brightness);
    }
    EXPECT_EQ(seen, "1234567801");
    brightness = 0;
    keystatus[0x57] = 1;
    displaykeys();
    brightness = 0;
    setbrightness(0, palette);
}

TEST_F(Screen, LineMapColours)
{
    // Two rooms of equal heights: their shared wall is a line only while
    // one side blocks; the own sprite is an arrow in colour 31.
    memset(show2dwall, 0xff, sizeof show2dwall);
    memset(show2dsprite, 0xff, sizeof show2dsprite);
    memset(gotsector, 0, sizeof gotsector);  // no textured map drawn: no sprite pictures
    spritetype f{};
    f.xrepeat = f.yrepeat = 64;
    f.picnum = 120;
    f.cstat = 1;
    int32_t own = bb::addsprite(1024, 2048, 0, 0, 8, &f);
    int32_t other = bb::addsprite(2048, 1024, 0, 0, 8, &f);
    ASSERT_GE(other, 0);
    playersprite[0] = (int16_t)own;
    dimensionmode[0] = 1;
    int32_t shared = bb::wallat(0, 0, 1);
    ASSERT_GE(wall[shared].nextwall, 0);
    auto count = [&]() {
        fill(0);
        drawoverheadmap(4096, 2048, 256, 1536);
        int32_t n[256] = {};
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) n[getpixel(x, y)]++;
        return std::vector<int32_t>(n, n + 256);
    };
    auto n = count();
    EXPECT_EQ(n[152], 0);
    EXPECT_GT(n[24], 0) << "one-sided walls";
    EXPECT_GT(n[31], 0) << "own sprite";
    EXPECT_GT(n[248], 0) << "another blocking sprite";
    wall[shared].cstat = 16;
    n = count();
    EXPECT_GT(n[152], 0);
    // The textured map draws it only between floors of one picture and shade.
    dimensionmode[0] = 2;
    EXPECT_GT(count()[12], 0);
    sector[1].floorshade = 4;
    EXPECT_EQ(count()[12], 0);
}

TEST_F(Screen, EveryViewModeDrawsOnlyInsideItsWindow)
{
    struct {
        const char *name;
        int32_t tilt, detail, chase, map;
    } cases[] = {
        {"half resolution", 0, 1, -1, 3}, {"on its side", 512, 0, -1, 3},   {"tilted", 100, 1, -1, 3},
        {"upside down", 1024, 0, -1, 3},  {"chase camera", 0, 0, 65536, 3}, {"line map", 0, 0, -1, 1},
        {"textured map", 0, 0, -1, 2},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        screentilt = c.tilt;
        detailmode = (uint8_t)c.detail;
        cameradist = c.chase;
        // The chase camera looks from 1024 behind: the wall behind the
        // player, 512 away, pulls it in.
        posx[0] = oposx[0] = c.chase >= 0 ? 512 : 1024;
        dimensionmode[0] = (uint8_t)c.map;
        screensize = 200;
        setviewrect(screensize);
        int32_t x1 = windowx1, y1 = windowy1, x2 = windowx2, y2 = windowy2;
        fill(254);
        drawscreen(0, 65536);
        int32_t drawn = 0;
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) {
                if (x >= x1 && x <= x2 && y >= y1 && y <= y2)
                    drawn += getpixel(x, y) != 254;
                else
                    ASSERT_EQ(getpixel(x, y), 254) << x << "," << y;
            }
        EXPECT_GT(drawn, (x2 - x1 + 1) * (y2 - y1 + 1) / 2);
        EXPECT_EQ(setviewcnt, 0) << "back on the screen";
        if (c.chase >= 0) {
            // Pulled in front of the wall behind the player.
            EXPECT_GE(cameradist, 0);
            EXPECT_LT(cameradist, 65536);
        }
    }
    screentilt = 0;
    detailmode = 0;
    cameradist = -1;
}

TEST_F(Screen, SplitViewsTileTheScreenInConnectionOrder)
{
    for (int32_t n : {2, 5}) {
        SCOPED_TRACE(n);
        numplayers = (int16_t)n;
        for (int32_t i = 0; i < n; i++) connectpoint2[i] = (int16_t)(i + 1 < n ? i + 1 : -1);
        // Every player in his own spot, looking at a wall of his own room
        // or of the other; the split windows must all be drawn.
        for (int32_t i = 0; i < n; i++) posx[i] = oposx[i] = 512 + 1024 * i;
        fill(254);
        drawscreen(0, 65536);
        int32_t untouched = 0;
        // Two players: the top half of a 2 x 2 grid; five: the first row and
        // a cell of a 4 x 4 grid.
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) {
                bool mine = n == 2 ? y < ydim / 2 : (y < ydim / 4 || (y < ydim / 2 && x < xdim / 4));
                if (mine) untouched += getpixel(x, y) == 254;
            }
        EXPECT_EQ(untouched, 0);
    }
    numplayers = 1;
    connectpoint2[0] = -1;
    setviewrect(screensize);
}

TEST_F(Screen, OnItsSideOnlyTheCentralBandIsRendered)
{
    screentilt = 512;
    drawscreen(0, 65536);  // makes the view tile
    ASSERT_NE(waloff[9214], 0);
    uint8_t *t = (uint8_t *)waloff[9214];
    memset(t, 254, 320 * 320);
    drawscreen(0, 65536);
    // The view is 320 columns wide, stored transposed: view column x is
    // the tile's row x in every one of its 320 columns.
    int32_t outside = 0, inside = 0;
    for (int32_t c = 0; c < 320; c++)
        for (int32_t x = 0; x < 320; x++) {
            bool band = x >= 60 && x < 260;
            uint8_t v = t[c * 320 + x];
            if (!band) outside += v != 254;
            if (band) inside += v != 254;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 200 * 320);
    screentilt = 0;
}

TEST(SpriteSmoothing, EachRateSweepsOnceFromTheOldPositionToTheNew)
{
    // Over the statrate + 1 ticks between two refreshes of a sprite's old
    // position the factor runs from 0 to 65536 without a jump.
    for (int32_t stat : {1, 6, 7, 10}) {
        int32_t k = statrate[stat];
        for (int32_t spr : {0, 5, 4095}) {
            SCOPED_TRACE(stat * 10000 + spr);
            for (int32_t n = 100; n < 100 + 2 * (k + 1); n++) {
                nummoves = n;
                smoothratio = 65536;
                int32_t end = spritesmoothfactor(spr, stat);
                nummoves = n + 1;
                smoothratio = 0;
                int32_t next = spritesmoothfactor(spr, stat);
                if (((n + 1 - spr) & k) == 0) {
                    EXPECT_EQ(end, 65536);
                    EXPECT_EQ(next, 0);
                } else {
                    EXPECT_EQ(end, next);
                }
            }
        }
    }
    EXPECT_EQ(spritesmoothfactor(0, 0), -1);
    EXPECT_EQ(spritesmoothfactor(0, 11), -1);
    EXPECT_EQ(spritesmoothfactor(0, 500), -1);
}

TEST_F(Screen, TypedTextAndMessagesShowOverTheView)
{
    auto count = [](uint8_t col, int32_t y0, int32_t y1, int32_t x1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; y++)
            for (int32_t x = 0; x < x1; x++) n += getpixel(x, y) == col;
        return n;
    };
    drawscreen(0, 65536);
    int32_t typed0 = count(183, 0, 8, 48), message0 = count(151, ydim - 48, ydim - 32, 96);

    typemode = 1;
    memcpy(typemessage, "hello", 5);
    typemessageleng = 5;
    // Two rows: 50 characters, the last row at ydim - 40.
    memset(getmessage, 'x', 50);
    getmessageleng = 50;
    getmessagetimeoff = totalclock.load() + 1000;
    drawscreen(0, 65536);
    EXPECT_GT(count(183, 0, 8, 48), typed0 + 20) << "\"hello_\" at the top left";
    EXPECT_GT(count(151, ydim - 48, ydim - 40, 320), message0 + 40) << "the first row";
    EXPECT_GT(count(151, ydim - 40, ydim - 32, 80), 20) << "the last row";
    typemode = 0;

    getmessagetimeoff = totalclock.load() - 1;
    drawscreen(0, 65536);
    EXPECT_EQ(getmessageleng, 0) << "gone after its time";
}

}  // namespace
