// The moving architecture over ticks: the animation list, every door and
// elevator kind opening to its goals and closing back, swinging doors
// turning back, subways stopping and pausing, sliding sectors staying in
// range, revolving sectors, trigger sectors, glowing and panning surfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "tests/game/tagboard.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using namespace tagboard;

// A sector written straight into the tables, its walls in the given order:
// door shapes whose halves touch are no simple polygon for the builder.
int32_t rawsector(const bb::loop &pts, int16_t lotag, const std::vector<int32_t> &walltags = {})
{
    const int32_t s = numsectors, w0 = numwalls, n = (int32_t)pts.size();
    sector[s] = sectortype{};
    sector[s].wallptr = (int16_t)w0;
    sector[s].wallnum = (int16_t)n;
    sector[s].ceilingz = -8192;
    sector[s].lotag = lotag;
    for (int32_t k = 0; k < n; k++) {
        walltype &w = wall[w0 + k];
        w = walltype{};
        w.x = pts[k].x;
        w.y = pts[k].y;
        w.point2 = (int16_t)(w0 + (k + 1) % n);
        w.nextwall = w.nextsector = -1;
        if (k < (int32_t)walltags.size()) w.lotag = (int16_t)walltags[k];
    }
    numsectors++;
    numwalls = (int16_t)(numwalls + n);
    return s;
}

class Effects : public ::testing::Test {
public:
    void SetUp() override
    {
        loaddatatables();
        if (HasFatalFailure()) return;
        bb::clear();
        animatecnt = numinterpolations = startofdynamicinterpolations = 0;
        lockclock = 0;
        connecthead = myconnectindex = 0;
        connectpoint2[0] = -1;
        for (int32_t p = 0; p < MAXPLAYERS; p++) {
            cursectnum[p] = ocursectnum[p] = -1;
            playersprite[p] = -1;
        }
        floormirrorcnt = warpsectorcnt = xpanningsectorcnt = floorpanningcnt = 0;
        dragsectorcnt = swingcnt = revolvecnt = subwaytrackcnt = 0;
        mirrorcnt = ypanningwallcnt = turnspritecnt = 0;
    }

    // The level's effect lists, as level start builds them.
    void scan()
    {
        scansectortags();
        preparemirrors();
        preparesprites();
        startofdynamicinterpolations = numinterpolations;
    }

    void tick()
    {
        lockclock += 3;
        doanimations();
        tagcode();
    }

    // Ticks until every animation has reached its goal; false if that takes
    // longer than any door should.
    bool settle()
    {
        for (int32_t t = 0; t < 2000; t++) {
            if (animatecnt == 0) return true;
            tick();
        }
        return false;
    }

    // Two rooms with a door sector (heights c, f) between them.
    int16_t doorway(int16_t lotag, int32_t c, int32_t f, int16_t hitag = 0, int32_t y = 0)
    {
        const sectortype t = tagged(lotag, hitag);
        EXPECT_GE(bb::addsector({rect(0, y, 1024, y + 1024)}, -8192, 0), 0);
        const int32_t d = bb::addsector({rect(1024, y, 1280, y + 1024)}, c, f, &t);
        EXPECT_GE(bb::addsector({rect(1280, y, 2304, y + 1024)}, -8192, 0), 0);
        EXPECT_GT(bb::link(), 0);
        return (int16_t)d;
    }
};

// ---- the animation list ----------------------------------------------------------

TEST_F(Effects, AnAnimationSpeedsUpAndStopsExactlyAtItsGoal)
{
    int32_t up = 0, down = 0;
    ASSERT_EQ(setanimation(&up, 1000, 6, 6), 0);
    ASSERT_EQ(setanimation(&down, -50, 6, 0), 1);
    EXPECT_TRUE(interpolated(&up) && interpolated(&down));
    std::vector<int32_t> ups, downs;
    for (int32_t t = 0; t < 12; t++) {
        doanimations();
        ups.push_back(up);
        downs.push_back(down);
    }
    // 18, 36, 54, ... a tick until the goal.
    EXPECT_EQ(ups, (std::vector<int32_t>{18, 54, 108, 180, 270, 378, 504, 648, 810, 990, 1000, 1000}));
    EXPECT_EQ(downs, (std::vector<int32_t>{-18, -36, -50, -50, -50, -50, -50, -50, -50, -50, -50, -50}));
    EXPECT_EQ(animatecnt, 0);
    EXPECT_FALSE(interpolated(&up) || interpolated(&down));
}

TEST_F(Effects, TheListTakesOverMovingCoordinatesAndRefusesWhenFull)
{
    static int32_t v[MAXANIMATES + 1];
    for (int32_t i = 0; i < 3; i++) ASSERT_EQ(setanimation(&v[i], 3000, 1, 0), i);
    // The same coordinate again replaces its entry.
    EXPECT_EQ(setanimation(&v[1], -300, 2, 0), 1);
    EXPECT_EQ(animatecnt, 3);
    EXPECT_EQ(getanimationgoal(&v[1]), 1);
    EXPECT_EQ(animategoal[1], -300);
    EXPECT_EQ(getanimationgoal(&v[3]), -1);

    // v[1] arrives first (6 a tick for 50 ticks): the last entry takes its slot and goes on.
    for (int32_t t = 0; t < 50; t++) doanimations();
    EXPECT_EQ(v[1], -300);
    EXPECT_EQ(animatecnt, 2);
    EXPECT_EQ(getanimationgoal(&v[2]), 1);
    for (int32_t t = 0; t < 1000; t++) doanimations();
    EXPECT_EQ(v[0], 3000);
    EXPECT_EQ(v[2], 3000);
    EXPECT_EQ(animatecnt, 0);

    for (int32_t i = 0; i < MAXANIMATES; i++) ASSERT_EQ(setanimation(&v[i], 5, 1, 0), i);
    EXPECT_EQ(setanimation(&v[MAXANIMATES], 5, 1, 0), -1);
    EXPECT_EQ(animatecnt, MAXANIMATES);
}

// ---- doors and elevators ------------------------------------------------------------

// The door sector's heights and points, as one list to compare.
std::vector<int32_t> doorstate(int16_t s)
{
    std::vector<int32_t> v = {sector[s].ceilingz, sector[s].floorz};
    for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++) {
        v.push_back(wall[w].x);
        v.push_back(wall[w].y);
    }
    return v;
}

TEST_F(Effects, EveryDoorKindOpensToItsGoalsAndClosesBack)
{
    struct kind {
        const char *name;
        std::function<int16_t(Effects &)> build;
        // From the closed state to the open one: heights (index 0, 1) and
        // points (x of wall k at 2 + 2k, y at 3 + 2k).
        std::function<void(std::vector<int32_t> &)> open;
    };
    const kind kinds[] = {
        {"ceiling door", [](Effects &e) { return e.doorway(6, 0, 0); }, [](auto &v) { v[0] = -8192; }},
        {"floor door", [](Effects &e) { return e.doorway(7, -8192, -8192); }, [](auto &v) { v[1] = 0; }},
        {"split door", [](Effects &e) { return e.doorway(8, -4096, -4096); },
         [](auto &v) {
             v[0] = -8192;
             v[1] = 0;
         }},
        // Three-point halves: tips R and L meet at the centre (512, 128); each
        // half slides the length of the wall beyond it.
        {"sliding door, three points",
         [](Effects &) {
             return (int16_t)rawsector({{0, 0}, {1024, 0}, {512, 128}, {1024, 256}, {0, 256}, {512, 128}}, 9);
         },
         [](auto &v) {
             for (int32_t k : {1, 2, 3}) v[2 + 2 * k] -= 1024;
             for (int32_t k : {4, 5, 0}) v[2 + 2 * k] += 1024;
         }},
        // Four-point halves: leading edges (lotag 6) along y = 0, the halves
        // going up and down by their depth.
        {"sliding door, four points",
         [](Effects &) {
             return (int16_t)rawsector(
                 {{0, -512}, {0, 0}, {1024, 0}, {1024, -512}, {1024, 512}, {1024, 0}, {0, 0}, {0, 512}}, 16,
                 {0, 6, 0, 0, 0, 6, 0, 0});
         },
         [](auto &v) {
             for (int32_t k : {0, 1, 2, 3}) v[3 + 2 * k] -= 512;
             for (int32_t k : {4, 5, 6, 7}) v[3 + 2 * k] += 512;
         }},
    };
    for (const kind &k : kinds) {
        SetUp();
        const int16_t d = k.build(*this);
        const std::vector<int32_t> closed = doorstate(d);
        std::vector<int32_t> open = closed;
        k.open(open);

        operatesector(d);
        EXPECT_GT(animatecnt, 0) << k.name;
        ASSERT_TRUE(settle()) << k.name;
        EXPECT_EQ(doorstate(d), open) << k.name;
        operatesector(d);
        ASSERT_TRUE(settle()) << k.name;
        EXPECT_EQ(doorstate(d), closed) << k.name;
        EXPECT_EQ(numinterpolations, 0) << k.name << ": nothing left interpolating";
    }
}

TEST_F(Effects, ACeilingDoorUsedWhileOpeningTurnsBackFromRest)
{
    const int16_t d = doorway(6, 0, 0);
    operatesector(d);
    for (int32_t t = 0; t < 3; t++) tick();
    EXPECT_EQ(sector[d].ceilingz, -108);
    operatesector(d);
    std::vector<int32_t> c;
    for (int32_t t = 0; t < 5; t++) {
        tick();
        c.push_back(sector[d].ceilingz);
    }
    EXPECT_EQ(c, (std::vector<int32_t>{-108, -90, -54, 0, 0}));
    EXPECT_EQ(animatecnt, 0);

    // A full list refuses the door: nothing moves.
    animatecnt = MAXANIMATES;
    operatesector(d);
    animatecnt = 0;
    tick();
    EXPECT_EQ(sector[d].ceilingz, 0);
}

TEST_F(Effects, ASlidingDoorWithOneMarkedWallMovesOneHalf)
{
    const int16_t d = rawsector({{0, -512}, {0, 0}, {1024, 0}, {1024, -512}, {1024, 512}, {1024, 0}, {0, 0}, {0, 512}},
                                16, {0, 6, 0, 0, 0, 0, 0, 0});
    std::vector<int32_t> open = doorstate(d);
    for (int32_t k : {0, 1, 2, 3}) open[3 + 2 * k] -= 512;
    operatesector(d);
    ASSERT_TRUE(settle());
    EXPECT_EQ(doorstate(d), open);

    // Nothing marked: nothing moves.
    const int16_t e = rawsector({{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}, 16);
    const std::vector<int32_t> before = doorstate(e);
    operatesector(e);
    EXPECT_EQ(animatecnt, 0);
    EXPECT_EQ(doorstate(e), before);
}

// ---- swinging doors ------------------------------------------------------------------

TEST_F(Effects, SwingingDoorsOpenTurnBackWhenUsedAndClose)
{
    struct shape {
        const char *name;
        std::function<void()> build;
        int16_t openang, step;  // step: the angle one tick adds while opening
    };
    const shape shapes[] = {
        {"notch",
         [] {
             const sectortype t = tagged(13);
             ASSERT_EQ(bb::addsector(
                           {{{0, 0}, {1024, 0}, {1024, 64}, {2048, 64}, {2048, 0}, {3072, 0}, {3072, 2048}, {0, 2048}}},
                           -8192, 0, &t),
                       0);
             wall[bb::wallat(0, 0, 2)].lotag = 4;
         },
         512, 12},
        {"free-standing",
         [] {
             const sectortype t = tagged(13);
             ASSERT_EQ(bb::addsector({square(0, 0, 4096), rect(1024, 1000, 2048, 1064)}, -8192, 0, &t), 0);
             wall[bb::wallat(0, 1, 0)].lotag = 4;
         },
         1536, -12},
    };
    for (const shape &sh : shapes) {
        SetUp();
        sh.build();
        scan();
        ASSERT_EQ(swingcnt, 1) << sh.name;
        auto restingat = [&](int16_t a) {
            for (int32_t k = 1; k <= 3; k++) {
                int32_t x, y;
                rotatepoint(swingx[0][0], swingy[0][0], swingx[0][k], swingy[0][k], a, &x, &y);
                if (wall[swingwall[0][k]].x != x || wall[swingwall[0][k]].y != y) return false;
            }
            return true;
        };

        operatesector(0);
        EXPECT_EQ(swinganginc[0], swingangopendir[0]) << sh.name;
        EXPECT_TRUE(interpolated(&wall[swingwall[0][2]].y)) << sh.name;
        for (int32_t t = 1; t <= 10; t++) tick();
        EXPECT_EQ(swingang[0], (10 * sh.step) & 2047) << sh.name;
        EXPECT_TRUE(restingat(swingang[0])) << sh.name;

        // Used while opening: it turns back and comes to rest closed.
        operatesector(0);
        for (int32_t t = 0; t < 9; t++) tick();
        EXPECT_EQ(swingang[0], sh.step & 2047) << sh.name;
        tick();
        EXPECT_EQ(swingang[0], 0) << sh.name;
        EXPECT_EQ(swinganginc[0], 0) << sh.name;
        EXPECT_TRUE(restingat(0)) << sh.name;
        EXPECT_EQ(numinterpolations, 0) << sh.name;

        // Opened all the way it stops exactly at the open angle.
        operatesector(0);
        for (int32_t t = 0; t < 60; t++) tick();
        EXPECT_EQ(swingang[0], sh.openang) << sh.name;
        EXPECT_EQ(swinganginc[0], 0) << sh.name;
        EXPECT_TRUE(restingat(sh.openang)) << sh.name;
        // And used again, it closes.
        operatesector(0);
        for (int32_t t = 0; t < 60; t++) tick();
        EXPECT_EQ(swingang[0], 0) << sh.name;
        EXPECT_TRUE(restingat(0)) << sh.name;
    }
}

TEST_F(Effects, ASwingingDoorTurnsBackRatherThanPassThroughAPlayer)
{
    // A free-standing door, hinged at (1024, 1000), swings up toward a
    // player standing 300 units above it.
    const sectortype t = tagged(13);
    ASSERT_EQ(bb::addsector({square(0, 0, 4096), rect(1024, 1000, 2048, 1064)}, -8192, 0, &t), 0);
    wall[bb::wallat(0, 1, 0)].lotag = 4;
    scan();
    cursectnum[0] = 0;
    posx[0] = 1700;
    posy[0] = 700;
    auto touches = [] {
        for (int32_t k = 0; k < 4; k++)
            if (clipinsidebox(posx[0], posy[0], swingwall[0][k], 128) != 0) return true;
        return false;
    };
    ASSERT_FALSE(touches());

    operatesector(0);
    int32_t widest = 0;
    for (int32_t t = 0; t < 100; t++) {
        tick();
        ASSERT_FALSE(touches()) << "tick " << t << ", angle " << swingang[0];
        widest = std::max(widest, (2048 - swingang[0]) & 2047);
    }
    EXPECT_GT(widest, 24) << "it did swing";
    EXPECT_LT(widest, 512) << "it never got past the player";
    EXPECT_EQ(swingang[0], 0) << "it went back and closed";
    EXPECT_EQ(swinganginc[0], 0);
}

// ---- subways ----------------------------------------------------------------------------

TEST_F(Effects, ASubwayRunsToItsStopPausesAndGoesOn)
{
    // Track (hitag 9) with stops at 1024, 8192 and 15360; the train starts
    // at 6000, nearest to the stop ahead. A ceiling door elsewhere carries
    // the same hitag: the pause uses it twice.
    const sectortype track = tagged(15, 9);
    ASSERT_EQ(bb::addsector({{{0, 0}, {1024, 0}, {8192, 0}, {15360, 0}, {16384, 0}, {16384, 1024}, {0, 1024}},
                             square(6000, 256, 512)},
                            -8192, 0, &track),
              0);
    ASSERT_EQ(bb::addsector({square(6000, 256, 512)}, -8192, -256), 1);
    for (int32_t p : {1, 2, 3}) wall[bb::wallat(0, 0, p)].lotag = 5;
    wall[bb::wallat(0, 1, 0)].lotag = 5;
    const int16_t door = doorway(6, 0, 0, 9, 4096);
    const int32_t cargo = bb::addsprite(6100, 400, 0, 1, 0);
    scan();
    ASSERT_EQ(subwaytrackcnt, 1);
    ASSERT_EQ(subwaygoalstop[0], 1);
    // A player standing in the train rides along.
    cursectnum[0] = ocursectnum[0] = 1;
    posx[0] = myx = 6200;
    posy[0] = 500;

    int32_t ticks = 0, lastx = subwayx[0];
    while (subwayvel[0] > 2 && ticks < 2000) {
        tick();
        ticks++;
        ASSERT_GE(subwayx[0], lastx);
        ASSERT_LE(subwayvel[0], 256);
        lastx = subwayx[0];
    }
    ASSERT_LT(ticks, 2000);
    EXPECT_LE(subwayx[0], 8192);
    EXPECT_GT(subwayx[0], 8192 - 32) << "braked to a stop just short of the mark";
    const int32_t moved = subwayx[0] - 6000;
    EXPECT_EQ(posx[0], 6200 + moved);
    EXPECT_EQ(myx, 6200 + moved);
    EXPECT_EQ(sprite[cargo].x, 6100 + moved);
    EXPECT_EQ(wall[sector[1].wallptr].x, 6000 + moved);
    EXPECT_EQ(wall[bb::wallat(0, 1, 0)].x, 6000 + moved);
    EXPECT_EQ(wall[bb::wallat(0, 0, 2)].x, 8192) << "the track's own walls stay";

    // The first tick of the pause opened the station door.
    EXPECT_EQ(subwaypausetime[0], 717);
    ASSERT_GE(getanimationgoal(&sector[door].ceilingz), 0);
    for (int32_t t = 2; t <= 200; t++) tick();
    EXPECT_EQ(getanimationgoal(&sector[door].ceilingz), -1) << "open and at rest";
    EXPECT_EQ(sector[door].ceilingz, -8192);
    tick();  // the 201st: the door closes again
    const int32_t a = getanimationgoal(&sector[door].ceilingz);
    ASSERT_GE(a, 0);
    EXPECT_EQ(animategoal[a], 0);
    for (int32_t t = 202; t <= 240; t++) tick();
    EXPECT_EQ(subwaygoalstop[0], 1);
    tick();  // the 241st ends the pause
    EXPECT_EQ(subwaygoalstop[0], 2);
    EXPECT_EQ(subwaypausetime[0], 720);
    EXPECT_EQ(subwayx[0], 6000 + moved) << "still through the pause";
    for (int32_t t = 0; t < 10; t++) tick();
    EXPECT_GT(subwayx[0], 6000 + moved);

    // At the end of the line the train turns round toward the middle stop.
    for (ticks = 0; subwaygoalstop[0] == 2 && ticks < 5000; ticks++) tick();
    EXPECT_EQ(subwaygoalstop[0], 1);
    EXPECT_EQ(subwayvel[0], -1);
    const int32_t end = subwayx[0];
    EXPECT_GT(end, 15360 - 2048);
    for (int32_t t = 0; t < 50; t++) tick();
    EXPECT_LT(subwayx[0], end);
}

TEST_F(Effects, ALineOfOneStopOrNoneStaysOnTheTrack)
{
    // One stop: the train runs to it and pauses there again and again, its
    // goal never leaving the one stop. No stop: it never moves.
    const sectortype track = tagged(15, 0);
    ASSERT_EQ(bb::addsector({{{0, 0}, {4096, 0}, {8192, 0}, {8192, 1024}, {0, 1024}}, square(1000, 256, 512)}, -8192, 0,
                            &track),
              0);
    ASSERT_EQ(bb::addsector({square(1000, 256, 512)}, -8192, -256), 1);
    ASSERT_EQ(
        bb::addsector({{{0, 2048}, {8192, 2048}, {8192, 3072}, {0, 3072}}, square(1000, 2304, 512)}, -8192, 0, &track),
        2);
    ASSERT_EQ(bb::addsector({square(1000, 2304, 512)}, -8192, -256), 3);
    wall[bb::wallat(0, 0, 1)].lotag = 5;
    wall[bb::wallat(0, 1, 0)].lotag = 5;
    wall[bb::wallat(2, 1, 0)].lotag = 5;
    scan();
    ASSERT_EQ(subwaytrackcnt, 2);
    ASSERT_EQ(subwaystopcnt[0], 1);
    ASSERT_EQ(subwaystopcnt[1], 0);
    const int32_t still = wall[sector[3].wallptr].x;
    for (int32_t t = 0; t < 2000; t++) {
        tick();
        ASSERT_EQ(subwaygoalstop[0], 0);
        ASSERT_LE(subwayx[0], 4096);
    }
    EXPECT_GT(subwayx[0], 4096 - 32);
    EXPECT_EQ(wall[sector[3].wallptr].x, still);
}

// ---- sliding, revolving ----------------------------------------------------------------

TEST_F(Effects, ADragSectorStaysInRangeAndCarriesWhoStandsOnIt)
{
    const sectortype drag = tagged(12);
    ASSERT_EQ(bb::addsector({square(0, 0, 4096), square(1024, 512, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({square(1024, 512, 1024)}, -8192, -512, &drag), 1);
    ASSERT_GT(bb::link(), 0);
    wall[bb::wallat(1, 0, 2)].lotag = 3;
    scan();
    ASSERT_EQ(dragsectorcnt, 1);
    cursectnum[0] = 1;
    posx[0] = myx = 1500;
    posy[0] = myy = 1000;

    const walltype &w0 = wall[sector[1].wallptr];
    int32_t minx = INT32_MAX, maxx = INT32_MIN, miny = INT32_MAX, maxy = INT32_MIN;
    for (int32_t t = 0; t < 1000; t++) {
        tick();
        ASSERT_GE(w0.x, dragx1[0]);
        ASSERT_LE(w0.x, dragx2[0]);
        ASSERT_GE(w0.y, dragy1[0]);
        ASSERT_LE(w0.y, dragy2[0]);
        minx = std::min(minx, w0.x);
        maxx = std::max(maxx, w0.x);
        miny = std::min(miny, w0.y);
        maxy = std::max(maxy, w0.y);
        ASSERT_EQ(sector[1].floorz, -512 + (sintable[(lockclock * 16) & 2047] >> 3));
        ASSERT_EQ(posx[0] - w0.x, 1500 - 1024);
        ASSERT_EQ(myy - w0.y, 1000 - 512);
        // The room's side of the shared corner moves along.
        const walltype &other = wall[wall[wall[sector[1].wallptr].nextwall].point2];
        ASSERT_EQ(other.x, w0.x);
        ASSERT_EQ(other.y, w0.y);
    }
    // It went from one end of its range to the other.
    EXPECT_EQ(minx, dragx1[0]);
    EXPECT_EQ(maxx, dragx2[0]);
    EXPECT_EQ(miny, dragy1[0]);
    EXPECT_EQ(maxy, dragy2[0]);
}

TEST_F(Effects, ARevolvingSectorTurnsItsPointsAndTheirPortals)
{
    const bb::loop rev = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    const sectortype tag = tagged(14);
    ASSERT_EQ(bb::addsector({square(-4096, -4096, 8192), rev}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({rev}, -8192, 0, &tag), 1);
    ASSERT_GT(bb::link(), 0);
    scan();
    ASSERT_EQ(revolvecnt, 1);
    tick();
    EXPECT_EQ(revolveang[0], 2036);
    for (int32_t k = 0; k < 4; k++) {
        const walltype &w = wall[sector[1].wallptr + k];
        int32_t x, y;
        rotatepoint(0, 0, rev[k].x, rev[k].y, 2036, &x, &y);
        EXPECT_EQ(w.x, x);
        EXPECT_EQ(w.y, y);
        const walltype &other = wall[wall[w.nextwall].point2];
        EXPECT_EQ(other.x, x);
        EXPECT_EQ(other.y, y);
    }
    // 512 ticks of 12 make three whole turns: back at rest.
    for (int32_t t = 1; t < 512; t++) tick();
    for (int32_t k = 0; k < 4; k++) {
        EXPECT_EQ(wall[sector[1].wallptr + k].x, rev[k].x);
        EXPECT_EQ(wall[sector[1].wallptr + k].y, rev[k].y);
    }
}

// ---- triggers -----------------------------------------------------------------------------

TEST_F(Effects, TriggerSectorsWorkOnceOrOnEveryEntry)
{
    const int16_t d7 = doorway(6, 0, 0, 7, 0), d8 = doorway(6, 0, 0, 8, 2048);
    const sectortype once = tagged(1, 7), every = tagged(2, 8);
    const int16_t t1 = (int16_t)bb::addsector({square(8192, 0, 1024)}, -8192, 0, &once);
    const int16_t t2 = (int16_t)bb::addsector({square(8192, 2048, 1024)}, -8192, 0, &every);
    ASSERT_GE(t2, 0);
    auto goal = [](int16_t s) {
        const int32_t a = getanimationgoal(&sector[s].ceilingz);
        return a < 0 ? 1 : animategoal[a];  // 1: not moving
    };
    auto enter = [&](int16_t s) {
        ocursectnum[0] = 0;
        cursectnum[0] = s;
        tagcode();
        ocursectnum[0] = s;
    };

    enter(t1);
    EXPECT_EQ(goal(d7), -8192);
    EXPECT_EQ(sector[t1].lotag, 0);
    EXPECT_EQ(sector[t1].hitag, 0);
    ASSERT_TRUE(settle());
    enter(t1);
    EXPECT_EQ(goal(d7), 1) << "spent";

    enter(t2);
    EXPECT_EQ(goal(d8), -8192);
    tagcode();  // still inside: nothing new
    EXPECT_EQ(goal(d8), -8192);
    EXPECT_NE(animatevel[getanimationgoal(&sector[d8].ceilingz)], 0) << "not restarted";
    ASSERT_TRUE(settle());
    enter(t2);
    EXPECT_EQ(goal(d8), 0) << "every entry uses the group";
    EXPECT_EQ(sector[t2].lotag, 2);
}

TEST_F(Effects, AWarpSectorSendsWhoEntersToItsPartner)
{
    // Warp sectors 1 and 3 (hitag 1), each beside a room; the partner's way
    // out is its west side.
    const sectortype w = tagged(10, 1);
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({rect(1024, 0, 2048, 1024)}, -8192, 0, &w), 1);
    ASSERT_EQ(bb::addsector({rect(4096, 0, 5120, 1024)}, -8192, 0), 2);
    ASSERT_EQ(bb::addsector({rect(5120, 0, 6144, 1024)}, -8192, -256, &w), 3);
    ASSERT_GT(bb::link(), 0);
    scan();
    ASSERT_EQ(warpsectorcnt, 2);
    posx[0] = 1500;
    posy[0] = 500;
    posz[0] = -8192;
    cursectnum[0] = 1;
    initplayersprite(0);
    const int16_t spr = playersprite[0];
    ASSERT_GE(spr, 0);

    ocursectnum[0] = 0;  // just walked in
    tagcode();
    EXPECT_EQ(cursectnum[0], 3);
    EXPECT_EQ(posx[0], (5120 + 6144 + 6144 + 5120) / 4);
    EXPECT_EQ(posy[0], 512);
    EXPECT_EQ(posz[0], -256 - 8192);
    EXPECT_EQ(ang[0], 1024) << "facing the way out";
    EXPECT_EQ(sprite[spr].sectnum, 3);
    EXPECT_EQ(sprite[spr].z, -256) << "the sprite stands on the floor";

    // Standing in the partner does not send him back.
    ocursectnum[0] = 3;
    tagcode();
    EXPECT_EQ(cursectnum[0], 3);
    EXPECT_EQ(posx[0], 5632);
}

// ---- surfaces and turning sprites -----------------------------------------------------------

TEST_F(Effects, GlowPanningAndTurningFollowTheClock)
{
    const sectortype warp = tagged(10, 1), xpan = tagged(11), slime = tagged(4);
    ASSERT_EQ(bb::addsector({square(0, 0, 1024)}, -8192, 0, &warp), 0);
    ASSERT_EQ(bb::addsector({square(2048, 0, 1024)}, -8192, 0, &xpan), 1);
    ASSERT_EQ(bb::addsector({square(4096, 0, 1024)}, -8192, 0, &slime), 2);
    wall[bb::wallat(2, 0, 1)].lotag = 1;
    spritetype f{};
    f.lotag = 3;
    f.ang = 2040;
    const int32_t turner = bb::addsprite(4500, 500, 0, 2, 0, &f);
    scan();

    struct row {
        int32_t clock;
        int8_t shade;
        uint8_t xpan, ypan;
    };
    // Shades pulse 0..15..0 over 128 units of the clock.
    const row rows[] = {{0, 0, 0, 255},    {4, 1, 1, 251},    {60, 15, 15, 195}, {64, 15, 16, 191},
                        {68, 14, 17, 187}, {124, 0, 31, 131}, {128, 0, 32, 127}, {1030, 1, 1, 249}};
    int16_t a = 2040;
    for (const row &r : rows) {
        lockclock = r.clock;
        tagcode();
        a = (int16_t)((a + 12) & 2047);
        EXPECT_EQ(sector[0].ceilingshade, r.shade) << r.clock;
        EXPECT_EQ(sector[0].floorshade, r.shade) << r.clock;
        for (int32_t w = 0; w < 4; w++) EXPECT_EQ(wall[w].shade, r.shade) << r.clock;
        for (int32_t w = 4; w < 8; w++) EXPECT_EQ(wall[w].xpanning, r.xpan) << r.clock;
        EXPECT_EQ(wall[bb::wallat(2, 0, 1)].ypanning, r.ypan) << r.clock;
        EXPECT_EQ(sector[2].floorxpanning, r.xpan) << r.clock;
        EXPECT_EQ(sector[2].floorypanning, r.xpan) << r.clock;
        EXPECT_EQ(sprite[turner].ang, a) << r.clock;
    }
    EXPECT_EQ(wall[4].ypanning, 0) << "only the tagged wall pans in y";
    EXPECT_EQ(sector[1].ceilingshade, 0);
}

}  // namespace
