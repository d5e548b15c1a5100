// Floors, ceilings and sky: a sloped floor is drawn where its slope puts
// it, the sky shows its panels by view angle, and tile numbers outside the
// tile table are drawn as tile 0 on every kind of surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

constexpr uint8_t walltexel = 40, floortexel = 170, ceiltexel = 100;

class Surfaces : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        noshading();
        maketile(1, 64, 64, walltexel);
        maketile(2, 64, 64, floortexel);
        maketile(3, 64, 64, ceiltexel);
        ASSERT_NE(colour(walltexel), colour(floortexel));
        ASSERT_NE(colour(walltexel), colour(ceiltexel));
        bb::clear();
    }

    // A ramp room as in the level "slope": the first wall is the west one,
    // and a slope of -1024 lifts the floor 4 z units per unit eastwards.
    void ramp(int16_t floorstat, int16_t floorheinum, int16_t ceilingstat, int16_t ceilingheinum)
    {
        sectortype sf{};
        sf.floorpicnum = 2;
        sf.ceilingpicnum = 3;
        sf.floorstat = floorstat;
        sf.floorheinum = floorheinum;
        sf.ceilingstat = ceilingstat;
        sf.ceilingheinum = ceilingheinum;
        walltype wf{};
        wf.picnum = 1;
        wf.xrepeat = wf.yrepeat = 8;
        ASSERT_EQ(bb::addsector({{{0, 1024}, {0, -1024}, {2048, -1024}, {2048, 1024}}}, -24576, 0, &sf, &wf), 0);
    }
};

}  // namespace

TEST_F(Surfaces, ASlopedFloorRisesToTheEyeAtTheFarWall)
{
    // Flat, the floor meets the far wall well below the horizon (row 100).
    ramp(0, 0, 0, 0);
    draw(256, 0, -8192, 0, 100, 0);
    EXPECT_EQ(at(160, 103), colour(walltexel));
    EXPECT_EQ(at(160, 199), colour(floortexel));

    // Sloped, it reaches the eye's height (-8192) just at the far wall: the
    // floor runs up to the horizon.
    bb::clear();
    ramp(2, -1024, 0, 0);
    draw(256, 0, -8192, 0, 100, 0);
    EXPECT_EQ(at(160, 97), colour(walltexel));
    EXPECT_EQ(at(160, 103), colour(floortexel));
    EXPECT_EQ(at(160, 199), colour(floortexel));
}

TEST_F(Surfaces, SlopedRoomsAreDrawnWhole)
{
    struct slopecase {
        int16_t fstat, fheinum, cstat, cheinum;
    };
    const slopecase cases[] = {
        {2, -1024, 0, 0},     // floor rising away from the first wall
        {2, 900, 2, -700},    // both sloped, the floor falling
        {2, -300, 2, 2000},   // a steep ceiling
        {66, -1024, 2, 512},  // floor texture aligned to the first wall
    };
    const int32_t angles[] = {0, 256, 700, 1024, 1300, 1800};
    const int32_t horizons[] = {100, -100, 300};
    for (const slopecase &c : cases) {
        bb::clear();
        ramp(c.fstat, c.fheinum, c.cstat, c.cheinum);
        for (int32_t a : angles)
            for (int32_t h : horizons) {
                int32_t cz, fz;
                getzsofslope(0, 1000, 100, &cz, &fz);
                const counts r = draw(1000, 100, (cz + fz) / 2, a, h, 0);
                EXPECT_EQ(r.unwritten, 0) << "slopes " << c.fheinum << "," << c.cheinum << " angle " << a << " horizon "
                                          << h << ": first at " << r.firstx << "," << r.firsty;
                EXPECT_EQ(r.outsidewrites, 0);
            }
    }
}

TEST_F(Surfaces, TheSkyShowsItsPanelsByViewAngle)
{
    maketile(20, 256, 128, 60);
    maketile(21, 256, 128, 90);
    ASSERT_NE(colour(60), colour(90));
    sectortype sf{};
    sf.ceilingstat = 1;
    sf.ceilingpicnum = 20;
    sf.floorpicnum = 2;
    ASSERT_EQ(bb::addsector({{{-1024, -1024}, {1024, -1024}, {1024, 1024}, {-1024, 1024}}}, -16384, 0, &sf), 0);

    // One panel of 256 texels spans the whole turn.
    EXPECT_EQ(draw(0, 0, -8192, 512, 100, 0).unwritten, 0);
    EXPECT_EQ(at(160, 2), colour(60));
    EXPECT_EQ(draw(0, 0, -8192, 1536, 100, 0).unwritten, 0);
    EXPECT_EQ(at(160, 2), colour(60));

    // Two panels of half a turn each: looking south shows the first, north
    // the second, and west the first on the left and the second on the right.
    pskybits = 1;
    pskyoff[0] = 0;
    pskyoff[1] = 1;
    EXPECT_EQ(draw(0, 0, -8192, 512, 100, 0).unwritten, 0);
    EXPECT_EQ(at(160, 2), colour(60));
    EXPECT_EQ(draw(0, 0, -8192, 1536, 100, 0).unwritten, 0);
    EXPECT_EQ(at(160, 2), colour(90));
    const counts west = draw(0, 0, -8192, 1024, 100, 0);
    EXPECT_EQ(west.unwritten, 0);
    EXPECT_EQ(west.outsidewrites, 0);
    EXPECT_EQ(at(20, 2), colour(60));
    EXPECT_EQ(at(300, 2), colour(90));

    // A sky floor too, looking down (north: the second panel).
    sector[0].floorstat = 1;
    sector[0].floorpicnum = 20;
    EXPECT_EQ(draw(0, 0, -8192, 1536, -200, 0).unwritten, 0);
    EXPECT_EQ(at(160, 198), colour(90));
}

TEST_F(Surfaces, TileNumbersOutsideTheTableAreDrawnAsTileZero)
{
    maketile(0, 64, 64, 77);
    maketile(MAXTILES - 1, 64, 64, 33);
    // The last tile animates forward through 5 frames, one per clock tick:
    // from the first frame on, it names tiles past the table.
    picanm[MAXTILES - 1] = 5 | (2 << 6);
    ASSERT_NE(colour(77), colour(33));

    struct surfacecase {
        const char *what;
        int32_t x, y;  // a pixel that shows the surface
    };
    const surfacecase surfaces[] = {
        {"wall", 160, 100},
        {"flat floor", 160, 195},
        {"sloped floor", 160, 195},
        {"sky ceiling", 160, 3},
    };
    const int16_t picnums[] = {MAXTILES, 32767, -1, -32768, MAXTILES - 1};
    for (const surfacecase &s : surfaces)
        for (const int16_t p : picnums) {
            bb::clear();
            ASSERT_EQ(room(-1024, -1024, 1024, 1024, -16384, 0, 1, 2, 3), 0);
            const std::string what = std::string(s.what) + " of tile " + std::to_string(p);
            if (s.what[0] == 'w') {
                for (int32_t w = 0; w < numwalls; w++) wall[w].picnum = p;
            } else if (s.what[0] == 'f') {
                sector[0].floorpicnum = p;
            } else if (s.what[0] == 's' && s.what[1] == 'l') {
                sector[0].floorpicnum = p;
                sector[0].floorstat = 2;
                sector[0].floorheinum = 256;
            } else {
                sector[0].ceilingpicnum = p;
                sector[0].ceilingstat = 1;
            }
            // Clock 0 shows the animated tile's own first frame, clock 3 the
            // fourth, which lies past the table.
            totalclock.store(0);
            EXPECT_EQ(draw(0, 0, -8192, 0, 100, 0).unwritten, 0) << what;
            EXPECT_EQ(at(s.x, s.y), colour(p == MAXTILES - 1 ? 33 : 77)) << what;
            totalclock.store(3);
            EXPECT_EQ(draw(0, 0, -8192, 0, 100, 0).unwritten, 0) << what;
            EXPECT_EQ(at(s.x, s.y), colour(77)) << what << " at clock 3";
        }
}

// An eye exactly at the height of its sector's floor (or ceiling) there: a
// flat surface is still drawn (its height above the eye is 0, not facing
// away), a sloped one faces away and is skipped. The rows below (above)
// the plane's line then belong to nothing; the walls are carried down
// (up) over them rather than leaving them unwritten.
TEST_F(Surfaces, AnEyeExactlyAtTheSurfacesHeightDrawsItFlatAndSkipsItSloped)
{
    struct eyecase {
        const char *what;
        int16_t fstat, fheinum, cstat, cheinum;
        bool floor;  // the eye stands on the floor, else under the ceiling
        bool drawn;  // the surface's colour shows
    };
    const eyecase cases[] = {
        {"flat floor", 0, 0, 0, 0, true, true},
        {"sloped floor", 2, -1024, 0, 0, true, false},
        {"flat ceiling", 0, 0, 0, 0, false, true},
        {"sloped ceiling", 0, 0, 2, 700, false, false},
    };
    for (const eyecase &c : cases)
        for (const int32_t ang : {0, 600, 1024}) {
            bb::clear();
            ramp(c.fstat, c.fheinum, c.cstat, c.cheinum);
            int32_t cz, fz;
            getzsofslope(0, 1000, 100, &cz, &fz);
            const counts r = draw(1000, 100, c.floor ? fz : cz, ang, 100, 0);
            EXPECT_EQ(r.unwritten, 0) << c.what << " angle " << ang << ": first at " << r.firstx << "," << r.firsty;
            EXPECT_EQ(r.outsidewrites, 0) << c.what;
            const uint8_t surface = colour(c.floor ? floortexel : ceiltexel);
            int32_t shown = 0;
            for (int32_t y = 0; y < ydim; y++)
                for (int32_t x = 0; x < xdim; x++) shown += at(x, y) == surface;
            if (c.drawn)
                EXPECT_GT(shown, 320 * 50) << c.what << " angle " << ang;
            else
                EXPECT_EQ(shown, 0) << c.what << " angle " << ang;
        }
}

// Over a frame already holding colour d, a floor of texel colour s: opaque
// and masked floors write s, a masked or translucent one leaves texel 255
// alone, and the two translucent kinds read the table in their own orders.
// The default table blends symmetrically, so a lopsided one of our own
// tells the orders apart.
TEST_F(Surfaces, MaskedAndTranslucentFloorsInBothTableOrders)
{
    maketile(4, 64, 64, 255);
    std::vector<uint8_t> table(65536);
    for (int32_t i = 0; i < 65536; i++) table[i] = (uint8_t)((i >> 8) * 3 + (i & 255) * 7);
    fixtransluscence(table.data());
    const uint8_t d = 50, s = colour(floortexel);
    const uint8_t normal = table[d * 256 + s], reversed = table[s * 256 + d];
    ASSERT_NE(normal, reversed);
    ASSERT_NE(normal, s);
    ASSERT_NE(reversed, s);
    struct floorcase {
        int16_t stat, picnum;
        uint8_t expect;
    };
    const floorcase cases[] = {
        {0, 2, s}, {128, 2, s}, {128, 4, d}, {256, 2, normal}, {384, 2, reversed}, {256, 4, d}, {384, 4, d},
    };
    for (const floorcase &c : cases) {
        bb::clear();
        ramp(0, 0, 0, 0);
        sector[0].floorstat = c.stat;
        sector[0].floorpicnum = c.picnum;
        fill(d);
        drawrooms(1024, 0, -8192, 0, 100, 0);
        for (const int32_t x : {10, 160, 300})
            EXPECT_EQ(at(x, 190), c.expect) << "floor stat " << c.stat << " tile " << c.picnum << " column " << x;
    }
    fixtransluscence(transluc);
}
