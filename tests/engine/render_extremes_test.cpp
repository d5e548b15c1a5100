// Views no game should produce: eyes outside their sector, horizons far
// off the window, heights and slopes at the limits of their fields, tiles
// of awkward sizes. Whatever is drawn stays inside the window (and, in the
// sanitizer builds, inside every table).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

// The tests here build a one-room board, set its fields or the engine's globals to extreme values,
// and check only outsidewrites; pixels left unwritten inside the window are not a failure.
class Extremes : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The window starts at column 13 and row 7 rather than at the frame's corner, so a write
        // too far left or too high still lands in the frame, where it can be counted.
        setview(13, 7, 290, 181);
    }

    // Draws 49 views from one eye: seven horizons by seven angles (0, 341 and so on to 2046). The
    // sector passed is 0 wherever the eye is, so sector 0 must exist. A failed ASSERT leaves only
    // this function, and the caller goes on to its next sweep.
    void sweep(const std::string &what, int32_t x, int32_t y, int32_t z)
    {
        // INT32_MIN has no 32-bit negation, and doubling 1 << 30 already overflows.
        const int32_t horizons[] = {100, -100000, 100000, INT32_MIN, INT32_MAX, 1 << 30, -(1 << 30)};
        for (int32_t h : horizons)
            for (int32_t a = 0; a < 2048; a += 341) {
                const counts c = draw(x, y, z, a, h, 0);
                ASSERT_EQ(c.outsidewrites, 0) << what << " angle " << a << " horizon " << h;
            }
    }
};

}  // namespace

TEST_F(Extremes, EyesOutsideTheirSectorsHeightAndHorizons)
{
    bb::clear();
    ASSERT_EQ(room(-1024, -1024, 1024, 1024, -16384, 0), 0);
    // Heights grow downwards: the ceiling is at -16384, the floor at 0, and this eye is midway
    // between them.
    sweep("in the room", 100, 100, -8192);
    sweep("above the ceiling", 100, 100, -100000);
    sweep("below the floor", 100, 100, 100000);
    sweep("at the floor", 100, 100, 0);
    sweep("at the ceiling", 100, 100, -16384);
    // The floor's height less this eye's, 0 - INT32_MIN, is one more than INT32_MAX.
    sweep("far away", 2000000, -3000000, INT32_MIN);
    // A wide window on a tall frame scales horizons past the 32-bit range.
    start(MAXXDIM, MAXYDIM);
    setview(0, 595, MAXXDIM - 1, 604);
    // The counter is 64-bit because a 32-bit one could never exceed INT32_MAX and end the loop.
    // The odd 12345 keeps the 64 horizons from all being multiples of 2^26.
    for (int64_t h = INT32_MIN; h <= INT32_MAX; h += 67108864 + 12345)
        ASSERT_EQ(draw(100, 100, -8192, 300, (int32_t)h, 0).outsidewrites, 0) << "wide, horizon " << h;
}

TEST_F(Extremes, HeightsSlopesAndPanningAtTheirLimits)
{
    struct sectorcase {
        const char *what;
        int32_t cz, fz;
        int16_t cstat, cheinum, fstat, fheinum;
    };
    // In the first case floor minus ceiling is 2^32 - 1, too large for 32 bits. The slopes reach
    // both ends of int16_t, and a slope counts only with bit 2 set in its stat, so the sloped
    // skies use 3, which is 1 | 2.
    const sectorcase cases[] = {
        {"heights at the 32-bit limits", INT32_MIN, INT32_MAX, 0, 0, 0, 0},
        {"steepest slopes", -16384, 0, 2, 32767, 2, -32768},
        {"steep and aligned, swapped, flipped", -16384, 0, 2 | 64 | 4 | 16 | 32, -32768, 2 | 64 | 4 | 8 | 32, 32767},
        {"sky floor and ceiling", -16384, 0, 1, 0, 1, 0},
        {"sloped sky", -16384, 0, 3, 20000, 3, -20000},
        {"masked and translucent floors", -16384, 0, 128, 0, 256 | 384, 0},
    };
    for (const sectorcase &c : cases) {
        bb::clear();
        ASSERT_EQ(room(-1024, -1024, 1024, 1024, c.cz, c.fz), 0);
        sector[0].ceilingstat = c.cstat;
        sector[0].ceilingheinum = c.cheinum;
        sector[0].floorstat = c.fstat;
        sector[0].floorheinum = c.fheinum;
        sector[0].ceilingxpanning = sector[0].floorypanning = 255;
        sector[0].visibility = 239;
        for (int32_t w = 0; w < numwalls; w++) {
            // Walls 0 to 3 get xrepeat 0, 85, 170 and 255, and yrepeat 255, 195, 135 and 75, so
            // wall 0 covers a repeat of zero.
            wall[w].xrepeat = (uint8_t)(w * 85);
            wall[w].yrepeat = (uint8_t)(255 - w * 60);
            wall[w].xpanning = wall[w].ypanning = 255;
            wall[w].cstat = (int16_t)(w & 1 ? 8 | 256 : 4);
        }
        sweep(c.what, -300, 500, -8192);
        // One unit from the wall at x = 1024, where distances to it are smallest.
        sweep(std::string(c.what) + ", an eye at a wall", 1023, 3, -8192);
    }
}

TEST_F(Extremes, SkiesOfEveryShapeAndScale)
{
    bb::clear();
    ASSERT_EQ(room(-1024, -1024, 1024, 1024, -16384, 0), 0);
    sector[0].ceilingstat = 1;
    sector[0].ceilingpicnum = 20;
    maketile(20, 1, 1, 5);
    maketile(21, 4096, 2, 9);
    maketile(22, 3, 300, 11);
    struct skycase {
        int16_t bits;
        int32_t yscale, yoffs;
        uint8_t type;
    };
    // The rows take in a negative bit count, scales of 0 and INT32_MAX, and an offset of
    // INT32_MIN. With three tiles each, that makes 12 sweeps.
    const skycase skies[] = {{0, 65536, 0, 2}, {15, 1, 100000, 0}, {-3, INT32_MAX, INT32_MIN, 1}, {8, 0, 0, 2}};
    for (int16_t k = 0; k < MAXPSKYTILES; k++) pskyoff[k] = (int16_t)(k % 3);
    for (const skycase &s : skies)
        for (int16_t pic = 20; pic <= 22; pic++) {
            pskybits = s.bits;
            parallaxyscale = s.yscale;
            parallaxyoffs = s.yoffs;
            parallaxtype = s.type;
            sector[0].ceilingpicnum = pic;
            sweep("sky of tile " + std::to_string(pic) + " bits " + std::to_string(s.bits), 0, 0, -8192);
        }
}

TEST_F(Extremes, WallAndFloorTilesOfAwkwardSizes)
{
    const int32_t sizes[][2] = {{1, 1}, {1, 64}, {64, 1}, {3, 5}, {100, 100}, {2048, 3}, {5, 1000}};
    for (const auto &wh : sizes) {
        // Tile 30 is remade at the new size before the room using it is drawn, so each pass tests
        // one size, first flat and then sloped.
        maketile(30, wh[0], wh[1], 44);
        bb::clear();
        ASSERT_EQ(room(-1024, -1024, 1024, 1024, -16384, 0, 30, 30, 30), 0);
        sweep("tiles of " + std::to_string(wh[0]) + "x" + std::to_string(wh[1]), 0, 0, -8192);
        sector[0].floorstat = sector[0].ceilingstat = 2;
        sector[0].floorheinum = 500;
        sector[0].ceilingheinum = -700;
        sweep("sloped, tiles of " + std::to_string(wh[0]) + "x" + std::to_string(wh[1]), 0, 0, -8192);
    }
}

TEST_F(Extremes, FarCoordinates)
{
    // A room at the far edge of the coordinate space: its walls are longer
    // than 32-bit squares can hold.
    bb::clear();
    ASSERT_EQ(room(INT32_MAX - 3000000, INT32_MAX - 3000000, INT32_MAX - 10, INT32_MAX - 10, -16384, 0), 0);
    sector[0].floorstat = 2 | 64;
    sector[0].floorheinum = 300;
    // The eye is inside the room, 990 units short of its far y edge; adding 1001 to its y would
    // overflow.
    sweep("far room", INT32_MAX - 1500000, INT32_MAX - 1000, -8192);
}

TEST_F(Extremes, SteepSlopesAcrossAWideView)
{
    // Tilted sideways to the view, a steep slope moves its rows by many
    // shade-table rows from one column to the next: across MAXXDIM columns of
    // a view stretched vertically, further than the table reaches.
    start(MAXXDIM, MAXYDIM);
    setview(0, 0, MAXXDIM - 1, 99);
    yxaspect = 4 * 65536;
    // These values depend on one another and on the window's width, so they follow setview and
    // change together. With yxaspect at 4.0 in 16.16 fixed point, xyaspect is its reciprocal, 2^32
    // / 262144 = 16384, or 0.25.
    xyaspect = divscale32(1, yxaspect);
    xdimenscale = scale(xdimen, yxaspect, 320);
    xdimscale = scale(320, xyaspect, xdimen);
    bb::clear();
    ASSERT_EQ(room(-4096, -4096, 4096, 4096, -16384, 0), 0);
    for (const int16_t s : {(int16_t)32767, (int16_t)-32768}) {
        sector[0].floorstat = 2;
        sector[0].floorheinum = s;
        for (int32_t a = 0; a < 2048; a += 64)
            for (const int32_t h : {100, 0, 200, -300}) {
                int32_t cz, fz;
                getzsofslope(0, 0, 0, &cz, &fz);
                // A steep floor is far from its nominal height at the origin, so the eye is placed
                // from the height getzsofslope finds there, 200 units above it.
                const counts c = draw(0, 0, fz - 200, a, h, 0);
                ASSERT_EQ(c.outsidewrites, 0) << "slope " << s << " angle " << a << " horizon " << h;
            }
    }
}

TEST_F(Extremes, AnEyeOnAPortalAcrossThePlaneHasTheSectorBeyondScanned)
{
    // Two rooms as wide as the coordinate space, joined along y = 0. From
    // an eye on that line the portal is edge-on and not drawn: only the
    // eye's nearness to it has the room beyond scanned, and the portal's
    // squared length is past 64 bits. (Walls that far from the eye are
    // past what the view's 32-bit coordinates hold: what they draw is not
    // checked, only that it stays in the window.)
    bb::clear();
    const int32_t lo = INT32_MIN + 10, hi = INT32_MAX - 10;
    sectortype sf{};
    walltype wf{};
    wf.picnum = 1;
    wf.xrepeat = wf.yrepeat = 8;
    ASSERT_EQ(bb::addsector({{{lo, -1024}, {hi, -1024}, {hi, 0}, {lo, 0}}}, -8192, 0, &sf, &wf), 0);
    ASSERT_EQ(bb::addsector({{{lo, 0}, {hi, 0}, {hi, 1024}, {lo, 1024}}}, -8192, 0, &sf, &wf), 1);
    ASSERT_EQ(bb::link(), 2);
    for (const int32_t ang : {512, 400, 1536}) {
        const counts c = draw(0, 0, -4096, ang, 100, 1024 + 0);
        EXPECT_NE(gotsector[0] & 2, 0) << "looking at angle " << ang;
        EXPECT_EQ(c.outsidewrites, 0) << "looking at angle " << ang;
    }
}
