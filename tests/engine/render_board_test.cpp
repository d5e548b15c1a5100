// The default board: from its start and from a sweep of eye positions over
// every sector, at several angles and horizons, every pixel of the window
// is drawn and nothing outside it. The same holds for the stress board's
// views where a floor seen from behind once left a row unwritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"

using namespace view;

namespace {

class DefaultBoard : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        char name[] = "cinderholt.map";
        ASSERT_EQ(loadboard(name, &sx, &sy, &sz, &sang, &ssect), 0);
    }

    // The eye's sector when (x, y) lies inside a sector by at least margin
    // units in the eight directions around it, else -1.
    static int32_t wellinside(int32_t x, int32_t y, int32_t margin)
    {
        int16_t s = -1;
        updatesector(x, y, &s);
        if (s < 0) return -1;
        for (int32_t dx = -1; dx <= 1; dx++)
            for (int32_t dy = -1; dy <= 1; dy++)
                if (inside(x + dx * margin, y + dy * margin, s) != 1) return -1;
        return s;
    }

    void expectwhole(int32_t x, int32_t y, int32_t z, int32_t a, int32_t h, int32_t s)
    {
        const counts c = draw(x, y, z, a, h, s);
        EXPECT_EQ(c.unwritten, 0) << "eye " << x << "," << y << "," << z << " angle " << a << " horizon " << h
                                  << " sector " << s << ": first at " << c.firstx << "," << c.firsty;
        EXPECT_EQ(c.outsidewrites, 0);
    }

    int32_t sx = 0, sy = 0, sz = 0;
    int16_t sang = 0, ssect = 0;
};

}  // namespace

TEST_F(DefaultBoard, TheStartViewIsDrawnWhole)
{
    expectwhole(sx, sy, sz, sang, 100, ssect);
    setview(32, 20, 287, 179);
    expectwhole(sx, sy, sz, sang, 100, ssect);
}

TEST_F(DefaultBoard, ASweepOverEverySectorIsDrawnWhole)
{
    int32_t minx = wall[0].x, maxx = minx, miny = wall[0].y, maxy = miny;
    for (int32_t w = 0; w < numwalls; w++) {
        minx = wall[w].x < minx ? wall[w].x : minx;
        maxx = wall[w].x > maxx ? wall[w].x : maxx;
        miny = wall[w].y < miny ? wall[w].y : miny;
        maxy = wall[w].y > maxy ? wall[w].y : maxy;
    }
    const int32_t angles[] = {0, 333, 777, 1024, 1536, 1900};
    const int32_t horizons[] = {100, 0, 240};
    int32_t views = 0;
    bool seen[MAXSECTORS] = {};
    for (int32_t y = miny + 37; y < maxy; y += 192)
        for (int32_t x = minx + 53; x < maxx; x += 192) {
            const int32_t s = wellinside(x, y, 24);
            if (s < 0) continue;
            int32_t cz, fz;
            getzsofslope((int16_t)s, x, y, &cz, &fz);
            if (fz - cz < 2048) continue;  // a shut door or a crawl space
            seen[s] = true;
            const int32_t i = (x / 192 + y / 192) & 3;
            const int32_t z = cz + 512 + (fz - cz - 1024) * (i + 1) / 5;
            for (int32_t k = 0; k < 2; k++)
                expectwhole(x, y, z, angles[(i + 3 * k) % 6], horizons[(i + k) % 3], s), views++;
        }
    int32_t sectors = 0;
    for (int32_t s = 0; s < numsectors; s++) sectors += seen[s];
    EXPECT_GT(views, 200);
    EXPECT_GT(sectors, numsectors / 2) << "the sweep should stand in most sectors";
}

TEST_F(DefaultBoard, TheStartViewIsDrawnWholeInEveryFrameSize)
{
    const int32_t sizes[][2] = {{1, 1}, {2, 3}, {320, 200}, {641, 479}, {1600, 1200}};
    for (const auto &wh : sizes) {
        start(wh[0], wh[1]);
        for (int32_t a = 0; a < 2048; a += 512) expectwhole(sx, sy, sz, sang + a, 100, ssect);
    }
}

// The stress hall's platforms have floors sloped each its own way: from an
// eye beneath a platform's floor plane (though above the floor inside the
// platform) that floor faces away and is not drawn, and the rounding of its
// lines along the platform's near and far walls left one row of a column
// between them, which its line then closed unwritten. These are the views
// where the random sweep found it.
TEST_F(DefaultBoard, ARowBetweenTheLinesOfAFloorSeenFromBehindIsStillDrawn)
{
    struct sliver {
        int32_t w, h, x1, y1, x2, y2, x, y, z, ang, horiz, sect;
    };
    const sliver views[] = {
        {320, 200, 149, 69, 257, 161, 833, -2148, -45866, 751, 68, 105},
        {320, 200, 0, 0, 319, 199, 3373, 5263, -9746, 844, 65, 187},
        {320, 200, 0, 0, 319, 199, -1812, -548, -19156, 1818, 175, 119},
        {320, 200, 0, 0, 319, 199, 4705, 3523, -4330, 1625, 52, 172},
        {320, 200, 105, 12, 184, 138, -9083, -5061, -28912, 426, 119, 66},
        {320, 200, 122, 142, 209, 199, -1896, 10452, -47327, 1656, 125, 247},
        {640, 480, 0, 0, 639, 479, -9261, 9305, -25700, 65, 69, 226},
        {1024, 768, 0, 0, 1023, 767, 5048, -2125, -32847, 695, 167, 108},
    };
    for (const sliver &v : views) {
        start(v.w, v.h);
        char name[] = "stress.map";
        ASSERT_EQ(loadboard(name, &sx, &sy, &sz, &sang, &ssect), 0);
        setview(v.x1, v.y1, v.x2, v.y2);
        expectwhole(v.x, v.y, v.z, v.ang, v.horiz, v.sect);
    }
}
