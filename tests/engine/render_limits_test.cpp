// Boards built to overrun the per-frame tables: more bunch-walls, waiting
// sectors, visible sprites and occlusion columns than the tables hold. The
// frame stops adding at each limit, never writes past a table (the
// sanitizer builds check that) and never outside the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

class Limits : public ViewTest {};

}  // namespace

TEST_F(Limits, ManySectorsInViewFillTheBunchWallsSectorStackAndSpriteList)
{
    // A strip y 0..100 whose north edge is 700 portals of 10 units, each
    // into a deep slot whose long sides are four walls each. The eye stands
    // 3 units from that edge, so every one of the 700 portals is close
    // enough to have its slot waiting on the sector stack at once; the
    // slots' sides are more walls than the bunch-walls can hold, and their
    // sprites more than the visible-sprite list.
    constexpr int32_t slots = 700, width = 10, depth = 10000;
    bb::clear();
    bb::loop strip;
    for (int32_t i = 0; i <= slots; i++) strip.push_back({i * width, 0});
    strip.push_back({slots * width, 100});
    strip.push_back({0, 100});
    ASSERT_EQ(bb::addsector({strip}, -16384, 0), 0);
    for (int32_t i = 0; i < slots; i++) {
        const int32_t x = i * width;
        bb::loop slot = {{x, -depth}};
        for (int32_t k = 0; k <= 4; k++) slot.push_back({x + width, -depth + k * depth / 4});
        for (int32_t k = 0; k < 4; k++) slot.push_back({x, -k * depth / 4});
        ASSERT_EQ(bb::addsector({slot}, -16384, 0), i + 1) << bb::error();
        for (int32_t s = 0; s < 2; s++) ASSERT_GE(bb::addsprite(x + 5, -1000 - s * 3000, -4096, i + 1, 0), 0);
    }
    ASSERT_GT(bb::link(), 0);

    const counts c = draw(slots * width / 2, 3, -8192, 1536, 100, 0);
    EXPECT_EQ(c.outsidewrites, 0);
    EXPECT_EQ(numscans, MAXWALLSB - 1) << "the bunch-walls fill up, leaving the masked pass its slot";
    EXPECT_EQ(spritesortcnt, MAXSPRITESONSCREEN);
    EXPECT_LE(smostwallcnt, MAXWALLSB);
    EXPECT_LT(smostcnt, MAXYSAVES);
    EXPECT_LE(maskwallcnt, MAXWALLSB);
    for (int32_t i = 0; i < numscans; i++) ASSERT_LE(p2[i], numscans - 1) << i;
}

TEST_F(Limits, TheOcclusionPoolFillsAndTheViewIsStillDrawnWhole)
{
    // Thirty nested rooms ahead of the eye, each wider than the view and
    // each taller than the one before: every portal records a full-width
    // upper and lower limit, 60 records of MAXXDIM columns, more than the pool.
    start(MAXXDIM, 400);
    constexpr int32_t rooms = 30;
    bb::clear();
    ASSERT_EQ(bb::addsector({{{-256, -128}, {64, -128}, {64, 128}, {-256, 128}}}, -16384, 0), 0);
    for (int32_t i = 0; i < rooms; i++) {
        const int32_t d0 = 64 + i * 128, d1 = d0 + 128;
        const int32_t grow = 512 * (i + 1);
        ASSERT_EQ(bb::addsector({{{d0, -2 * d0}, {d1, -2 * d1}, {d1, 2 * d1}, {d0, 2 * d0}}}, -16384 - grow, grow),
                  i + 1)
            << bb::error();
    }
    ASSERT_EQ(bb::link(), 2 * rooms);

    const counts c = draw(0, 0, -8192, 0, 100, 0);
    EXPECT_EQ(c.unwritten, 0) << "first at " << c.firstx << "," << c.firsty;
    EXPECT_EQ(c.outsidewrites, 0);
    EXPECT_LT(smostcnt, MAXYSAVES);
    EXPECT_GE(smostcnt, MAXYSAVES - 2 * xdimen) << "the pool is full: the next record did not fit";
    int32_t limits = 0;
    for (int32_t i = 0; i < smostwallcnt; i++) {
        if (smostwalltype[i] == 0) continue;
        limits++;
        ASSERT_LE(smoststart[i] + xb2[smostwall[i]] - xb1[smostwall[i]] + 1, smostcnt) << i;
    }
    EXPECT_LT(limits, 2 * rooms);
    EXPECT_GT(limits, 2 * rooms / 2);
}

TEST_F(Limits, TheSectorStackStopsTakingSectorsWhenFull)
{
    // A strip whose north edge is 600 pieces of 10 units, every other one a
    // portal into a slot of its own; the eye 3 units from that edge is
    // close to all 300 portals at once. Scanning the strip alone pushes
    // its slots until the 256-deep stack is full, and no more: each slot's
    // only way on is back into the strip.
    constexpr int32_t pieces = 600, width = 10;
    bb::clear();
    bb::loop strip;
    for (int32_t i = 0; i <= pieces; i++) strip.push_back({i * width, 0});
    strip.push_back({pieces * width, 100});
    strip.push_back({0, 100});
    ASSERT_EQ(bb::addsector({strip}, -16384, 0), 0);
    for (int32_t i = 0; i < pieces; i += 2) {
        const int32_t x = i * width;
        ASSERT_GT(bb::addsector({{{x, 0}, {x, -1000}, {x + width, -1000}, {x + width, 0}}}, -16384, 0), 0)
            << bb::error();
    }
    ASSERT_EQ(bb::link(), pieces);

    draw(pieces * width / 2, 3, -8192, 1536, 100, 0);  // sets up the eye
    memset(gotsector, 0, sizeof(gotsector));
    numscans = numbunches = 0;
    spritesortcnt = 0;
    scansector(0);
    int32_t reached = 0;
    for (int32_t s = 0; s < numsectors; s++) reached += (gotsector[s >> 3] >> (s & 7)) & 1;
    EXPECT_EQ(reached, 1 + MAXSECTORBORDER);
}

TEST_F(Limits, TheOcclusionRecordsStopWhenTheirTableIsFull)
{
    // 300 rooms in a row ahead of the eye, each taller than the one before
    // and joined to the next by eight portals side by side, the middle four
    // of them in view: every one of those leaves an upper and a lower
    // record, 2400 in all, more than the table of 2048. A window 4 columns
    // wide keeps the pool far from its limit.
    constexpr int32_t rooms = 300, pieces = 8;
    bb::clear();
    const auto edge = [](int32_t d, bool down) {
        bb::loop e;
        for (int32_t k = 0; k <= pieces; k++) {
            const int32_t y = -2 * d + k * 4 * d / pieces;
            e.push_back({d, down ? y : -y});
        }
        return e;
    };
    bb::loop first = {{-256, -128}};
    const bb::loop firstedge = edge(64, true);
    first.insert(first.end(), firstedge.begin(), firstedge.end());
    first.push_back({-256, 128});
    ASSERT_EQ(bb::addsector({first}, -16384, 0), 0);
    for (int32_t i = 0; i < rooms; i++) {
        const int32_t d0 = 64 + i * 32, d1 = d0 + 32, grow = 256 * (i + 1);
        bb::loop l = edge(d0, true);           // near edge, north to south
        const bb::loop far = edge(d1, false);  // far edge, south to north
        l.insert(l.end(), far.begin(), far.end());
        ASSERT_EQ(bb::addsector({l}, -16384 - grow, grow), i + 1) << bb::error();
    }
    ASSERT_EQ(bb::link(), 2 * pieces * rooms);

    setview(158, 0, 161, 199);
    const counts c = draw(0, 0, -8192, 0, 100, 0);
    EXPECT_EQ(c.unwritten, 0) << "first at " << c.firstx << "," << c.firsty;
    EXPECT_EQ(c.outsidewrites, 0);
    EXPECT_EQ(smostwallcnt, MAXWALLSB);
    EXPECT_LT(smostcnt, MAXYSAVES / 4);
}
