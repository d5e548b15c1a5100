// Geometry queries and edits over worlds made with the board builder, and
// the builder itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

#include "engine/internal.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using bb::loop;
using bb::rect;

loop reversed(loop l)
{
    std::reverse(l.begin(), l.end());
    return l;
}

class Geometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadtables();
        bb::clear();
    }
};

// A wall is a point and the point of its point2.
struct edge {
    int32_t x1, y1, x2, y2;
    auto operator<=>(const edge &) const = default;
};

edge edgeof(int32_t w) { return {wall[w].x, wall[w].y, wall[wall[w].point2].x, wall[wall[w].point2].y}; }

// ---- board builder ---------------------------------------------------------

TEST_F(Geometry, BuilderOrientsLoopsWithTheInsideToTheRight)
{
    // Every combination of given directions for the outer loop and a hole.
    for (bool outercw : {true, false}) {
        for (bool holecw : {true, false}) {
            SCOPED_TRACE(testing::Message() << "outer cw " << outercw << ", hole cw " << holecw);
            bb::clear();
            loop outer = rect(0, 0, 1000, 1000), hole = rect(400, 400, 600, 600);
            const loop given[2] = {outercw ? outer : reversed(outer), holecw ? hole : reversed(hole)};
            int32_t s = bb::addsector({given[0], given[1]}, -1000, 1000);
            ASSERT_EQ(s, 0) << bb::error();
            ASSERT_EQ(sector[0].wallptr, 0);
            ASSERT_EQ(sector[0].wallnum, 8);
            EXPECT_EQ(numwalls, 8);
            // Loops are consecutive runs closed by a point2 leading back.
            for (int32_t w = 0; w < 8; w++) EXPECT_EQ(wall[w].point2, (w % 4 == 3) ? w - 3 : w + 1);
            // The first point of each loop stays the start of its first wall.
            EXPECT_EQ(wall[0].x, given[0][0].x);
            EXPECT_EQ(wall[0].y, given[0][0].y);
            EXPECT_EQ(wall[4].x, given[1][0].x);
            EXPECT_EQ(wall[4].y, given[1][0].y);
            // Just right of every wall's middle lies the sector; just left, not.
            for (int32_t w = 0; w < 8; w++) {
                edge e = edgeof(w);
                int32_t mx = (e.x1 + e.x2) / 2, my = (e.y1 + e.y2) / 2;
                int32_t nx = -ksgn(e.y2 - e.y1), ny = ksgn(e.x2 - e.x1);  // right, y down
                EXPECT_EQ(inside(mx + 5 * nx, my + 5 * ny, 0), 1) << "wall " << w;
                EXPECT_EQ(inside(mx - 5 * nx, my - 5 * ny, 0), 0) << "wall " << w;
                EXPECT_EQ(wall[w].nextwall, -1);
                EXPECT_EQ(wall[w].xrepeat, 8);
                EXPECT_EQ(wall[w].yrepeat, 8);
            }
            // wallat finds the wall that starts at each given point.
            for (int32_t k = 0; k < 2; k++) {
                for (int32_t p = 0; p < 4; p++) {
                    int32_t w = bb::wallat(0, k, p);
                    ASSERT_GE(w, 4 * k);
                    ASSERT_LT(w, 4 * k + 4);
                    EXPECT_EQ(wall[w].x, given[k][p].x);
                    EXPECT_EQ(wall[w].y, given[k][p].y);
                }
            }
            EXPECT_EQ(bb::wallat(0, 2, 0), -1);
            EXPECT_EQ(bb::wallat(0, 0, 4), -1);
            EXPECT_EQ(bb::wallat(1, 0, 0), -1);
        }
    }
}

TEST_F(Geometry, BuilderCopiesFieldTemplates)
{
    sectortype sf{};
    sf.wallptr = 99;  // overridden
    sf.floorpicnum = 7;
    sf.lotag = 12;
    walltype wf{};
    wf.picnum = 3;
    wf.xrepeat = 16;
    wf.nextwall = 5;  // overridden
    ASSERT_EQ(bb::addsector({rect(0, 0, 10, 10)}, 1, 2), 0);
    ASSERT_EQ(bb::addsector({rect(20, 0, 30, 10)}, -5, 5, &sf, &wf), 1);
    EXPECT_EQ(sector[1].wallptr, 4);
    EXPECT_EQ(sector[1].wallnum, 4);
    EXPECT_EQ(sector[1].ceilingz, -5);
    EXPECT_EQ(sector[1].floorz, 5);
    EXPECT_EQ(sector[1].floorpicnum, 7);
    EXPECT_EQ(sector[1].lotag, 12);
    for (int32_t w = 4; w < 8; w++) {
        EXPECT_EQ(wall[w].picnum, 3);
        EXPECT_EQ(wall[w].xrepeat, 16);
        EXPECT_EQ(wall[w].nextwall, -1);
        EXPECT_EQ(wall[w].nextsector, -1);
    }
}

TEST_F(Geometry, BuilderRejectsBadSectorsAndLeavesTheTablesAlone)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 10, 10)}, 0, 0), 0);
    std::vector<uint8_t> before((uint8_t *)wall, (uint8_t *)wall + sizeof(wall));
    struct {
        const char *what;
        std::vector<loop> loops;
    } cases[] = {
        {"no loop", {}},
        {"two points", {{{0, 0}, {10, 0}}}},
        {"hole of two points", {rect(0, 0, 10, 10), {{1, 1}, {2, 2}}}},
        {"no area", {{{0, 0}, {5, 5}, {10, 10}}}},
        {"too many walls", {loop(MAXWALLS - 4 + 1, bb::point{0, 0})}},
    };
    // The last case needs an area to reach the wall-count check honestly.
    cases[4].loops[0][1] = {10, 0};
    cases[4].loops[0][2] = {10, 10};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bb::addsector(c.loops, 0, 0), -1);
        EXPECT_STRNE(bb::error(), "");
        EXPECT_EQ(numsectors, 1);
        EXPECT_EQ(numwalls, 4);
        EXPECT_EQ(memcmp(before.data(), wall, sizeof(wall)), 0);
    }
    // Exactly filling the wall table is fine.
    loop full(MAXWALLS - 4, bb::point{0, 0});
    full[1] = {10, 0};
    full[2] = {10, 10};
    EXPECT_EQ(bb::addsector({full}, 0, 0), 1) << bb::error();
    EXPECT_EQ(numwalls, MAXWALLS);
}

TEST_F(Geometry, BuilderRejectsTheSectorAfterTheLast)
{
    for (int32_t i = 0; i < MAXSECTORS; i++) ASSERT_EQ(bb::addsector({rect(i * 10, 0, i * 10 + 10, 10)}, 0, 0), i);
    EXPECT_EQ(bb::addsector({rect(0, 20, 10, 30)}, 0, 0), -1);
    EXPECT_EQ(numsectors, MAXSECTORS);
    EXPECT_EQ(numwalls, 4 * MAXSECTORS);
}

TEST_F(Geometry, BuilderLinksSharedEdgesBothWays)
{
    // Two rooms side by side and a pillar sector standing in a hole of the first.
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100), rect(40, 40, 60, 60)}, 0, 100), 0);
    ASSERT_EQ(bb::addsector({reversed(rect(100, 0, 200, 100))}, 0, 100), 1);
    ASSERT_EQ(bb::addsector({rect(40, 40, 60, 60)}, 20, 80), 2);
    EXPECT_EQ(bb::link(), 2 + 8);
    int32_t portals = 0;
    for (int32_t w = 0; w < numwalls; w++) {
        int32_t nw = wall[w].nextwall;
        if (nw < 0) {
            EXPECT_EQ(wall[w].nextsector, -1);
            continue;
        }
        portals++;
        EXPECT_EQ(wall[nw].nextwall, w);
        EXPECT_EQ(sectorofwall((int16_t)nw), wall[w].nextsector);
        edge a = edgeof(w), b = edgeof(nw);
        EXPECT_EQ(a, (edge{b.x2, b.y2, b.x1, b.y1}));
    }
    EXPECT_EQ(portals, 10);

    // A third wall along an already shared edge makes the edge ambiguous:
    // the north wall of 3 runs opposite to the south walls of 1 and of 4.
    std::vector<walltype> before(wall, wall + numwalls);
    ASSERT_EQ(bb::addsector({rect(100, 100, 200, 150)}, 0, 0), 3);
    ASSERT_EQ(bb::addsector({{{100, 100}, {200, 100}, {150, 50}}}, 0, 0), 4);
    EXPECT_EQ(bb::link(), -1);
    EXPECT_STRNE(bb::error(), "");
    EXPECT_EQ(memcmp(before.data(), wall, before.size() * sizeof(walltype)), 0);
    for (int32_t w = (int32_t)before.size(); w < numwalls; w++) EXPECT_EQ(wall[w].nextwall, -1);
}

TEST_F(Geometry, BuilderAddsSpritesWithDefaults)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 100), 0);
    EXPECT_EQ(bb::addsprite(10, 20, 30, 0, 5), 0);
    EXPECT_EQ(sprite[0].x, 10);
    EXPECT_EQ(sprite[0].y, 20);
    EXPECT_EQ(sprite[0].z, 30);
    EXPECT_EQ(sprite[0].sectnum, 0);
    EXPECT_EQ(sprite[0].statnum, 5);
    EXPECT_EQ(sprite[0].xrepeat, 8);
    EXPECT_EQ(sprite[0].yrepeat, 8);
    EXPECT_EQ(sprite[0].owner, -1);
    EXPECT_EQ(headspritesect[0], 0);
    EXPECT_EQ(headspritestat[5], 0);
    spritetype f{};
    f.picnum = 42;
    f.sectnum = 900;  // overridden
    EXPECT_EQ(bb::addsprite(1, 2, 3, 0, 0, &f), 1);
    EXPECT_EQ(sprite[1].picnum, 42);
    EXPECT_EQ(sprite[1].sectnum, 0);

    EXPECT_EQ(bb::addsprite(0, 0, 0, 1, 0), -1);  // no sector 1
    EXPECT_EQ(bb::addsprite(0, 0, 0, -1, 0), -1);
    EXPECT_EQ(bb::addsprite(0, 0, 0, 0, MAXSTATUS), -1);
    EXPECT_EQ(bb::addsprite(0, 0, 0, 0, -1), -1);
    for (int32_t i = 2; i < MAXSPRITES; i++) ASSERT_EQ(bb::addsprite(0, 0, 0, 0, 0), i);
    EXPECT_EQ(bb::addsprite(0, 0, 0, 0, 0), -1);
}

// ---- inside and updatesector ----------------------------------------------

TEST_F(Geometry, InsideTreatsHolesAsOutside)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1000, 1000), rect(400, 400, 600, 600)}, 0, 0), 0);
    struct {
        int32_t x, y, sectnum, expected;
    } cases[] = {
        {500, 500, 0, 0},                          // in the hole
        {200, 200, 0, 1},                          // in the ring
        {700, 500, 0, 1},                          // in the ring, right of the hole
        {1500, 500, 0, 0},                         // outside, level with the hole
        {-10, 500, 0, 0},                          // outside on the left
        {500, -1, 0, 0},                           // just above
        {500, 1001, 0, 0},                         // just below
        {200, 200, -1, -1},    {200, 200, 1, -1},  // not below numsectors
        {200, 200, 32767, -1},
    };
    for (auto &c : cases)
        EXPECT_EQ(inside(c.x, c.y, (int16_t)c.sectnum), c.expected) << c.x << "," << c.y << " in " << c.sectnum;
}

TEST_F(Geometry, InsideIsExactWhereTheProductsWrap)
{
    // A diamond whose edge tests multiply coordinates of about 50000: the
    // products leave 32 bits, their difference near an edge does not.
    ASSERT_EQ(bb::addsector({{{0, -100000}, {100000, 0}, {0, 100000}, {-100000, 0}}}, 0, 0), 0);
    struct {
        int32_t x, y, expected;
    } cases[] = {
        {49990, 49990, 1},  {50010, 50010, 0},  {-49990, 49990, 1},  {-50010, 50010, 0},
        {49990, -49990, 1}, {50010, -50010, 0}, {-49990, -49990, 1}, {-50010, -50010, 0},
        {0, 0, 1},          {99990, 5, 1},      {99990, 20, 0},      {-200000, 1, 0},
    };
    for (auto &c : cases) EXPECT_EQ(inside(c.x, c.y, 0), c.expected) << c.x << "," << c.y;
}

TEST_F(Geometry, UpdatesectorPrefersTheGivenSectorAndItsNeighbours)
{
    // 0 and 1 share an edge (a portal); 2 overlaps 1 without sharing an
    // edge, so only the order of the search tells 1 and 2 apart.
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    ASSERT_EQ(bb::addsector({rect(100, 0, 200, 100)}, 0, 0), 1);
    ASSERT_EQ(bb::addsector({rect(150, 10, 250, 90)}, 0, 0), 2);
    ASSERT_EQ(bb::link(), 2);
    struct {
        int32_t x, y, start, expected;
    } cases[] = {
        {160, 50, 0, 1},                    // stale: the neighbour is found before sector 2
        {160, 50, 1, 1},                    // still inside
        {160, 50, 2, 2},                    // still inside the other one
        {160, 50, -1, 2},                   // full search: highest first
        {160, 50, 5, 2},                    // beyond numsectors: full search
        {120, 50, -1, 1},  {50, 50, 2, 0},  // neither 2 nor a neighbour: full search
        {500, 500, 0, -1}, {500, 500, -1, -1},
    };
    for (auto &c : cases) {
        int16_t s = (int16_t)c.start;
        updatesector(c.x, c.y, &s);
        EXPECT_EQ(s, c.expected) << c.x << "," << c.y << " from " << c.start;
    }
}

// ---- slopes ----------------------------------------------------------------

TEST_F(Geometry, SlopedHeightsFollowTheDistanceFromTheFirstWall)
{
    // First wall (0,0)->(1024,0): the inside is y > 0, distance = y.
    sectortype f{};
    f.ceilingstat = 2;
    f.floorstat = 2;
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 8192, &f), 0);
    struct {
        int16_t heinum;
        int32_t x, y, dz;  // expected height change: heinum * distance / 256
    } cases[] = {
        {4096, 300, 0, 0},    {4096, 300, 256, 4096},  {4096, 0, 1024, 16384}, {-4096, 500, 512, -8192},
        {512, 700, 256, 512}, {4096, 300, -64, -1024}, {0, 300, 900, 0},       {-32768, 1, 8, -1024},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "heinum " << c.heinum << " at " << c.x << "," << c.y);
        sector[0].ceilingheinum = c.heinum;
        sector[0].floorheinum = (int16_t)(c.heinum / 2);
        EXPECT_EQ(getceilzofslope(0, c.x, c.y), -8192 + c.dz);
        EXPECT_EQ(getflorzofslope(0, c.x, c.y), 8192 + c.dz / 2);
        int32_t cz, fz;
        getzsofslope(0, c.x, c.y, &cz, &fz);
        EXPECT_EQ(cz, getceilzofslope(0, c.x, c.y));
        EXPECT_EQ(fz, getflorzofslope(0, c.x, c.y));
    }

    // Only one surface sloped: the other keeps its stored height.
    sector[0].ceilingheinum = 4096;
    sector[0].floorheinum = 4096;
    sector[0].floorstat = 0;
    int32_t cz, fz;
    getzsofslope(0, 10, 256, &cz, &fz);
    EXPECT_EQ(cz, -8192 + 4096);
    EXPECT_EQ(fz, 8192);
    EXPECT_EQ(getflorzofslope(0, 10, 256), 8192);
    sector[0].ceilingstat = 0;
    sector[0].floorstat = 2;
    getzsofslope(0, 10, 256, &cz, &fz);
    EXPECT_EQ(cz, -8192);
    EXPECT_EQ(fz, 8192 + 4096);
}

TEST_F(Geometry, SlopeAlongADiagonalFirstWall)
{
    // First wall (0,0)->(300,400), length 500; the point (400,-300) lies
    // 500 units from its line, on the inside.
    sectortype f{};
    f.ceilingstat = 2;
    f.ceilingheinum = 256;
    ASSERT_EQ(bb::addsector({{{0, 0}, {300, 400}, {-100, 800}, {-400, 400}}}, 0, 0, &f), 0);
    EXPECT_EQ(inside(-50, 400, 0), 1);
    EXPECT_NEAR(getceilzofslope(0, -400, 300), 500, 2);
    EXPECT_NEAR(getceilzofslope(0, 400, -300), -500, 2);
    EXPECT_EQ(getceilzofslope(0, 150, 200), 0);  // on the line
}

TEST_F(Geometry, ZeroLengthFirstWallIsFlat)
{
    sectortype f{};
    f.ceilingstat = 2;
    f.floorstat = 2;
    f.ceilingheinum = 4096;
    f.floorheinum = -4096;
    ASSERT_EQ(bb::addsector({{{0, 0}, {0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -100, 100, &f), 0);
    ASSERT_EQ(edgeof(0), (edge{0, 0, 0, 0}));
    int32_t cz, fz;
    for (auto [x, y] : {std::pair{500, 500}, {0, 1024}, {-300, 7}}) {
        EXPECT_EQ(getceilzofslope(0, x, y), -100);
        EXPECT_EQ(getflorzofslope(0, x, y), 100);
        getzsofslope(0, x, y, &cz, &fz);
        EXPECT_EQ(cz, -100);
        EXPECT_EQ(fz, 100);
    }
}

TEST_F(Geometry, SlopeQueriesOnAnInvalidSectorReadNothing)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 10, 10)}, -5, 5), 0);
    int32_t cz = 1, fz = 1;
    for (int16_t s : {(int16_t)-1, (int16_t)1, (int16_t)MAXSECTORS}) {
        EXPECT_EQ(getceilzofslope(s, 1, 1), 0);
        EXPECT_EQ(getflorzofslope(s, 1, 1), 0);
        getzsofslope(s, 1, 1, &cz, &fz);
        EXPECT_EQ(cz, 0);
        EXPECT_EQ(fz, 0);
        alignceilslope(s, 1, 1, 1);
        alignflorslope(s, 1, 1, 1);
    }
}

TEST_F(Geometry, AlignSlopePassesThroughThePointAndKeepsTheFirstWallHeight)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 8192), 0);
    struct {
        bool floor;
        int32_t x, y, z;
    } cases[] = {
        {false, 512, 512, -8192 - 4096}, {false, 100, 1000, -2000}, {true, 900, 300, 8192 + 1000}, {true, 10, 1024, 0},
        {false, 512, -512, -9000},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.floor ? "floor" : "ceiling") << " through " << c.x << "," << c.y << ","
                                        << c.z);
        sector[0].ceilingstat = sector[0].floorstat = 0;
        sector[0].ceilingheinum = sector[0].floorheinum = 0;
        if (c.floor)
            alignflorslope(0, c.x, c.y, c.z);
        else
            alignceilslope(0, c.x, c.y, c.z);
        int32_t stat = c.floor ? sector[0].floorstat : sector[0].ceilingstat;
        EXPECT_EQ(stat & 2, 2);
        auto z = [&](int32_t x, int32_t y) { return c.floor ? getflorzofslope(0, x, y) : getceilzofslope(0, x, y); };
        EXPECT_NEAR(z(c.x, c.y), c.z, 16);
        EXPECT_EQ(z(0, 0), c.floor ? 8192 : -8192);
        EXPECT_EQ(z(777, 0), c.floor ? 8192 : -8192);
    }

    // Through a point on the first wall's line (even beyond the wall): nothing changes.
    sector[0].ceilingstat = 2 | 1;
    sector[0].ceilingheinum = 1234;
    sector[0].floorstat = 0;
    sector[0].floorheinum = 55;
    sectortype before = sector[0];
    alignceilslope(0, 500, 0, 12345);
    alignflorslope(0, -3000, 0, 12345);
    EXPECT_EQ(memcmp(&before, &sector[0], sizeof(sectortype)), 0);

    // Through a point at the stored height: the slope vanishes and the bit clears.
    alignceilslope(0, 500, 500, -8192);
    EXPECT_EQ(sector[0].ceilingheinum, 0);
    EXPECT_EQ(sector[0].ceilingstat, 1);
}

// ---- wall loops ------------------------------------------------------------

TEST_F(Geometry, LastwallAndLoopnumofsector)
{
    // Sector 0: outer loop walls 0-3, holes at walls 4-7 and 8-10; sector 1 after.
    ASSERT_EQ(
        bb::addsector({rect(0, 0, 1000, 1000), rect(100, 100, 200, 200), {{500, 500}, {600, 500}, {550, 600}}}, 0, 0),
        0);
    ASSERT_EQ(bb::addsector({rect(2000, 0, 3000, 1000)}, 0, 0), 1);
    const int32_t prev[] = {3, 0, 1, 2, 7, 4, 5, 6, 10, 8, 9, 14, 11, 12, 13};
    const int32_t loopnum[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (int32_t w = 0; w < 15; w++) {
        EXPECT_EQ(lastwall((int16_t)w), prev[w]) << w;
        EXPECT_EQ(loopnumofsector(0, (int16_t)w), w < 11 ? loopnum[w] : -1) << w;
        EXPECT_EQ(loopnumofsector(1, (int16_t)w), w < 11 ? -1 : 0) << w;
    }
    EXPECT_EQ(loopnumofsector(-1, 0), -1);
    EXPECT_EQ(loopnumofsector(2, 0), -1);
    EXPECT_EQ(lastwall(-1), -1);
    EXPECT_EQ(lastwall((int16_t)numwalls), numwalls);

    // A chain that never comes back to the wall ends the search (bounded).
    wall[8].point2 = 9;
    wall[9].point2 = 10;
    wall[10].point2 = 9;
    EXPECT_EQ(lastwall(8), 8);
}

TEST_F(Geometry, SectorofwallFindsTheOwnerOfEveryWall)
{
    // Seven rooms in a row (portals between them) and one with a hole: the
    // bisection has to walk both ways.
    for (int32_t i = 0; i < 7; i++) {
        std::vector<loop> loops = {rect(i * 100, 0, i * 100 + 100, 100)};
        if (i == 3) loops.push_back(rect(340, 40, 360, 60));
        ASSERT_EQ(bb::addsector(loops, 0, 0), i);
    }
    ASSERT_EQ(bb::link(), 12);
    for (int32_t s = 0; s < numsectors; s++)
        for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++)
            EXPECT_EQ(sectorofwall((int16_t)w), s) << "wall " << w << (wall[w].nextwall >= 0 ? " (portal)" : "");
    EXPECT_EQ(sectorofwall(-1), -1);
    EXPECT_EQ(sectorofwall((int16_t)numwalls), -1);
    EXPECT_EQ(sectorofwall(MAXWALLS - 1), -1);

    // A portal wall is answered from the other side: its nextwall's nextsector.
    int32_t w = sector[2].wallptr + 1;  // east wall of room 2
    ASSERT_GE(wall[w].nextwall, 0);
    wall[wall[w].nextwall].nextsector = 6;
    EXPECT_EQ(sectorofwall((int16_t)w), 6);
}

TEST_F(Geometry, SectorofwallOnOneSectorAndOnWallsOfNoSector)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    for (int16_t w = 0; w < 4; w++) EXPECT_EQ(sectorofwall(w), 0);
    numwalls = 6;  // two walls after the sector that belong to none
    wall[4].nextwall = wall[5].nextwall = -1;
    EXPECT_EQ(sectorofwall(4), -1);
    EXPECT_EQ(sectorofwall(5), -1);
}

// Sector 0: outer loop of 4 walls and two holes; the second loop is the
// edge of pillar sector 1, the third of pillar sector 2; sector 3 borders
// the outer loop. Every wall's lotag is its original index.
void buildsetfirstwallboard()
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1000, 1000), rect(100, 100, 300, 300), {{500, 500}, {700, 500}, {600, 700}}}, 0,
                            1000),
              0);
    ASSERT_EQ(bb::addsector({rect(100, 100, 300, 300)}, 100, 900), 1);
    ASSERT_EQ(bb::addsector({{{500, 500}, {700, 500}, {600, 700}}}, 100, 900), 2);
    ASSERT_EQ(bb::addsector({rect(1000, 0, 2000, 1000)}, 0, 1000), 3);
    ASSERT_EQ(bb::link(), 16);
    for (int32_t w = 0; w < numwalls; w++) wall[w].lotag = (int16_t)w;
}

// The sector's walls as a set of edges with what hangs on them.
std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> edgesof(int32_t s)
{
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> r;
    for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++) {
        edge e = edgeof(w);
        r.insert({e.x1, e.y1, e.x2, e.y2, wall[w].nextsector, wall[w].lotag});
    }
    return r;
}

void expectsoundloops(int32_t s)
{
    int32_t start = sector[s].wallptr, end = start + sector[s].wallnum;
    int32_t loopstart = start;
    for (int32_t w = start; w < end; w++) {
        int32_t p = wall[w].point2;
        if (p == w + 1) continue;
        EXPECT_EQ(p, loopstart) << "wall " << w << " closes its loop";
        loopstart = w + 1;
    }
    EXPECT_EQ(loopstart, end);
    for (int32_t w = 0; w < numwalls; w++) {
        int32_t nw = wall[w].nextwall;
        if (nw < 0) continue;
        EXPECT_EQ(wall[nw].nextwall, w) << "back link of wall " << w;
        edge a = edgeof(w), b = edgeof(nw);
        EXPECT_EQ(a, (edge{b.x2, b.y2, b.x1, b.y1})) << "wall " << w;
    }
}

TEST_F(Geometry, SetfirstwallRotatesLoopsAndKeepsTheGeometry)
{
    for (int32_t target : {0, 2, 3, 4, 6, 7, 8, 10}) {
        SCOPED_TRACE(testing::Message() << "new first wall " << target);
        bb::clear();
        buildsetfirstwallboard();
        auto edges = edgesof(0);
        edge first = edgeof(target);
        int32_t wallsbefore = numwalls;
        std::vector<walltype> others(wall + sector[0].wallnum, wall + numwalls);
        setfirstwall(0, (int16_t)target);
        EXPECT_EQ(numwalls, wallsbefore);
        EXPECT_EQ(sector[0].wallptr, 0);
        EXPECT_EQ(sector[0].wallnum, 11);
        EXPECT_EQ(edgeof(0), first);
        EXPECT_EQ(wall[0].lotag, target);
        EXPECT_EQ(edgesof(0), edges);
        expectsoundloops(0);
        for (int32_t s = 1; s < 4; s++) expectsoundloops(s);
        // Other sectors' walls changed only in their nextwall.
        for (int32_t w = sector[0].wallnum; w < numwalls; w++) {
            walltype a = others[w - sector[0].wallnum], b = wall[w];
            a.nextwall = b.nextwall = 0;
            EXPECT_EQ(memcmp(&a, &b, sizeof(walltype)), 0) << "wall " << w;
        }
    }
}

TEST_F(Geometry, SetfirstwallRefusesWithoutScratchSpaceOrABadTarget)
{
    // A filler sector brings numwalls to 8192 - 11 + extra: with extra 0
    // the 11 scratch copies just fit, with 1 they do not.
    for (int32_t extra : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "extra " << extra);
        bb::clear();
        buildsetfirstwallboard();
        int32_t n = MAXWALLS - 11 - numwalls + extra;
        loop filler;
        for (int32_t i = 0; i < n - 1; i++) filler.push_back({5000 + i, 0});
        filler.push_back({5000, 1000});
        ASSERT_EQ(bb::addsector({filler}, 0, 0), 4) << bb::error();
        ASSERT_EQ(numwalls + 11, MAXWALLS + extra);
        std::vector<uint8_t> before((uint8_t *)wall, (uint8_t *)wall + sizeof(wall));
        setfirstwall(0, 5);
        bool changed = memcmp(before.data(), wall, sizeof(wall)) != 0;
        EXPECT_EQ(changed, extra == 0);
        if (extra == 0) {
            EXPECT_EQ(wall[0].lotag, 5);
        }
    }

    bb::clear();
    buildsetfirstwallboard();
    std::vector<uint8_t> before((uint8_t *)wall, (uint8_t *)wall + sizeof(wall));
    setfirstwall(0, 11);  // a wall of sector 1
    setfirstwall(0, -1);
    setfirstwall(1, 3);
    setfirstwall(-1, 3);
    setfirstwall(4, 3);  // beyond numsectors
    EXPECT_EQ(memcmp(before.data(), wall, sizeof(wall)), 0);
}

// ---- neighbours ------------------------------------------------------------

TEST_F(Geometry, NextsectorneighborzPicksTheNearestInEachDirection)
{
    // Centre 0 with neighbours north (1), east (2), south (3), west (4),
    // met by its walls in that order.
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    ASSERT_EQ(bb::addsector({rect(0, -100, 100, 0)}, -300, 100), 1);
    ASSERT_EQ(bb::addsector({rect(100, 0, 200, 100)}, -200, 300), 2);
    ASSERT_EQ(bb::addsector({rect(0, 100, 100, 200)}, -200, 300), 3);
    ASSERT_EQ(bb::addsector({rect(-100, 0, 0, 100)}, -500, -100), 4);
    ASSERT_EQ(bb::link(), 8);
    ASSERT_EQ(wall[0].nextsector, 1);
    ASSERT_EQ(wall[1].nextsector, 2);
    struct {
        int32_t thez, topbottom, direction, expected;
    } cases[] = {
        {0, 1, 1, 1},                         // floors below 0: 100 is nearest
        {100, 1, 1, 2},                       // 300 twice: the earlier wall wins
        {300, 1, 1, -1},                      // nothing lower
        {0, 1, -1, 4},                        // floors above 0: -100
        {-100, 1, 0, -1},                     // nothing higher (any direction but 1 is upwards)
        {99, 1, 1, 1},     {-1000, 0, 1, 4},  // ceilings below -1000: -500
        {-300, 0, 1, 2},                      // -200 twice: the earlier wall wins
        {-200, 0, 1, -1},  {-200, 0, -1, 1},  // ceilings above -200: -300
        {-500, 0, -1, -1}, {-1000, 2, 1, 4},  // topbottom other than 1 means ceilings
    };
    for (auto &c : cases)
        EXPECT_EQ(nextsectorneighborz(0, c.thez, (int16_t)c.topbottom, (int16_t)c.direction), c.expected)
            << "z " << c.thez << " topbottom " << c.topbottom << " direction " << c.direction;
    EXPECT_EQ(nextsectorneighborz(1, 0, 1, 1), -1);  // its only neighbour's floor is 0: not below
    EXPECT_EQ(nextsectorneighborz(-1, 0, 1, 1), -1);
    EXPECT_EQ(nextsectorneighborz(5, 0, 1, 1), -1);
}

// ---- intersections ---------------------------------------------------------

TEST_F(Geometry, LintersectEndPointRules)
{
    struct {
        const char *what;
        int32_t x1, y1, x2, y2, x3, y3, x4, y4;
        int32_t hit, ix, iy;
    } cases[] = {
        {"crossing", 0, 0, 10, 10, 0, 10, 10, 0, 1, 5, 5},
        {"crossing, second reversed", 0, 0, 10, 10, 10, 0, 0, 10, 1, 5, 5},
        {"touching at the first's end", 0, 0, 10, 0, 10, -5, 10, 5, 0, 0, 0},
        {"touching at the first's end, second reversed", 0, 0, 10, 0, 10, 5, 10, -5, 0, 0, 0},
        {"touching at the first's start", 10, 0, 20, 0, 10, -5, 10, 5, 1, 10, 0},
        {"second starts on the first", 0, 0, 10, 0, 5, 0, 5, 5, 1, 5, 0},
        {"second ends on the first", 0, 0, 10, 0, 5, -5, 5, 0, 0, 0, 0},
        {"second ends on the first, reversed", 0, 0, 10, 0, 5, 5, 5, 0, 0, 0, 0},
        {"parallel", 0, 0, 10, 0, 0, 5, 10, 5, 0, 0, 0},
        {"collinear overlapping", 0, 0, 10, 0, 5, 0, 15, 0, 0, 0, 0},
        {"beyond the first's end", 0, 0, 10, 0, 20, -5, 20, 5, 0, 0, 0},
        {"behind the first's start", 0, 0, 10, 0, -1, -5, -1, 5, 0, 0, 0},
        {"beside the second", 0, 0, 10, 0, 5, 1, 5, 5, 0, 0, 0},
    };
    for (auto &c : cases) {
        int32_t ix = -7, iy = -7, iz = -7;
        int32_t hit = lintersect(c.x1, c.y1, 0, c.x2, c.y2, 1000, c.x3, c.y3, c.x4, c.y4, &ix, &iy, &iz);
        EXPECT_EQ(hit, c.hit) << c.what;
        if (hit && c.hit) {
            EXPECT_EQ(ix, c.ix) << c.what;
            EXPECT_EQ(iy, c.iy) << c.what;
        }
    }
    // z runs along the first segment.
    int32_t ix, iy, iz;
    ASSERT_EQ(lintersect(0, 0, 100, 40, 0, 500, 10, -5, 10, 5, &ix, &iy, &iz), 1);
    EXPECT_EQ(iz, 200);
}

TEST_F(Geometry, RintersectHasNoFarEnd)
{
    struct {
        const char *what;
        int32_t vx, vy, x3, y3, x4, y4;
        int32_t hit, ix, iy, iz;
    } cases[] = {
        {"beyond one vector length", 1, 0, 20, -5, 20, 5, 1, 20, 0, 60},
        {"within", 64, 0, 20, -5, 20, 5, 1, 20, 0, 60},
        {"second reversed", 1, 0, 20, 5, 20, -5, 1, 20, 0, 60},
        {"behind the start", 1, 0, -20, -5, -20, 5, 0, 0, 0, 0},
        {"past the second's end", 1, 0, 20, -5, 20, 0, 0, 0, 0, 0},
        {"at the second's start", 1, 0, 20, 0, 20, 5, 1, 20, 0, 60},
        {"parallel", 1, 0, 0, 5, 10, 5, 0, 0, 0, 0},
        {"diagonal", 1, 1, 30, 0, 30, 100, 1, 30, 30, 90},
    };
    for (auto &c : cases) {
        int32_t ix = -7, iy = -7, iz = -7;
        // vz is 3 per unit of the vector, so iz = 3 * distance in vectors.
        int32_t vz = 3 * c.vx;
        int32_t hit = rintersect(0, 0, 0, c.vx, c.vy, vz, c.x3, c.y3, c.x4, c.y4, &ix, &iy, &iz);
        EXPECT_EQ(hit, c.hit) << c.what;
        if (hit && c.hit) {
            EXPECT_EQ(ix, c.ix) << c.what;
            EXPECT_EQ(iy, c.iy) << c.what;
            EXPECT_EQ(iz, c.iz) << c.what;
        }
    }
}

// ---- rotation --------------------------------------------------------------

TEST_F(Geometry, RotatepointQuarterTurns)
{
    for (int32_t i = 0; i < 2048; i++)
        sintable[i] = (int16_t)std::lround(16384.0 * std::sin(i * std::numbers::pi / 1024.0));
    struct {
        int32_t px, py, x, y;
        int16_t ang;
        int32_t ex, ey;
    } cases[] = {
        {0, 0, 1, 0, 512, 0, 1},
        {0, 0, 1, 0, 1024, -1, 0},
        {0, 0, 1, 0, 0, 1, 0},
        {100, 100, 200, 100, 512, 100, 200},
        {100, 100, 200, 100, -512, 100, 0},
        {100, 100, 200, 100, 2048 + 512, 100, 200},
        {-5, 7, -5, 17, 1536, 5, 7},
    };
    for (auto &c : cases) {
        int32_t x2, y2;
        rotatepoint(c.px, c.py, c.x, c.y, c.ang, &x2, &y2);
        EXPECT_EQ(x2, c.ex) << c.x << "," << c.y << " by " << c.ang;
        EXPECT_EQ(y2, c.ey) << c.x << "," << c.y << " by " << c.ang;
    }
}

// ---- dragpoint -------------------------------------------------------------

// Four rooms around (100,100); only the centre is surrounded by portals.
void buildgrid()
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    ASSERT_EQ(bb::addsector({rect(100, 0, 200, 100)}, 0, 0), 1);
    ASSERT_EQ(bb::addsector({rect(0, 100, 100, 200)}, 0, 0), 2);
    ASSERT_EQ(bb::addsector({rect(100, 100, 200, 200)}, 0, 0), 3);
    ASSERT_EQ(bb::link(), 8);
}

TEST_F(Geometry, DragpointMovesEveryWallSharingTheVertex)
{
    // The centre, a vertex on the board's edge shared by two rooms (the walk
    // meets a solid wall), and a corner of one room only.
    for (bb::point v : {bb::point{100, 100}, bb::point{100, 0}, bb::point{0, 100}, bb::point{200, 200}}) {
        bb::clear();
        buildgrid();
        std::vector<int32_t> sharing;
        for (int32_t w = 0; w < numwalls; w++)
            if (wall[w].x == v.x && wall[w].y == v.y) sharing.push_back(w);
        for (int32_t from : sharing) {
            SCOPED_TRACE(testing::Message() << "vertex " << v.x << "," << v.y << " from wall " << from);
            std::vector<walltype> before(wall, wall + numwalls);
            dragpoint((int16_t)from, 123, 77);
            for (int32_t w = 0; w < numwalls; w++) {
                bool moved = std::find(sharing.begin(), sharing.end(), w) != sharing.end();
                EXPECT_EQ(wall[w].x, moved ? 123 : before[w].x) << "wall " << w;
                EXPECT_EQ(wall[w].y, moved ? 77 : before[w].y) << "wall " << w;
                walltype a = before[w], b = wall[w];
                a.x = b.x = a.y = b.y = 0;
                EXPECT_EQ(memcmp(&a, &b, sizeof(walltype)), 0) << "wall " << w;
            }
            for (int32_t w : sharing) wall[w].x = v.x, wall[w].y = v.y;  // put it back
        }
    }
}

TEST_F(Geometry, DragpointEndsOnACorruptChain)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    // 0 -> across to 1 -> its point2 2 -> across to 1 -> 2 ... never back at 0.
    wall[0].nextwall = 1;
    wall[2].nextwall = 1;
    dragpoint(0, 5, 6);
    EXPECT_EQ(wall[0].x, 5);
    EXPECT_EQ(wall[2].x, 5);
    EXPECT_EQ(wall[2].y, 6);
    dragpoint(-1, 9, 9);
    dragpoint(4, 9, 9);
    EXPECT_NE(wall[4].x, 9);
}

}  // namespace
