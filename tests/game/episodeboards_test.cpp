// The boards that follow the default one, each prepared as the game starts
// it: sound structure, every tagged sector and the exit within walking
// reach of the start, switches and doors that work on the board's own
// geometry, and a scripted player who plays a few thousand ticks on it and
// never leaves the world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "net/mmulti.h"
#include "tests/game/boardreach.h"
#include "tests/testkit.h"

namespace {

using boardreach::heightdoor;
using boardreach::walkable;

int16_t sectorof(int32_t w)
{
    for (int16_t s = 0; s < numsectors; s++)
        if (w >= sector[s].wallptr && w < sector[s].wallptr + sector[s].wallnum) return s;
    return -1;
}

class EpisodeBoard : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        static const int32_t art = loadpics("tiles000.art");
        ASSERT_EQ(art, 0);
        const std::vector<uint8_t> board = testkit::readfile(GetParam());
        ASSERT_FALSE(board.empty()) << GetParam();
        // Saves and anything else the game writes land in a folder of our own.
        scratch.enter();
        testkit::writefile(GetParam(), board);
        connecthead = myconnectindex = 0;
        connectpoint2[0] = -1;
        numplayers = 1;
        snprintf(boardfilename, sizeof boardfilename, "%s", GetParam());
        prepareboard(boardfilename);
        ASSERT_GT(numsectors, 0);
        reach = walkable();
    }

    void tick()
    {
        lockclock += 3;
        doanimations();
        tagcode();
    }
    bool settle()
    {
        for (int32_t t = 0; t < 2000 && animatecnt > 0; t++) tick();
        return animatecnt == 0;
    }

    testkit::scratchdir scratch;
    std::vector<bool> reach;
};

TEST_P(EpisodeBoard, PortalsMatchLoopsCloseAndTheStartStandsInItsSector)
{
    for (int16_t s = 0; s < numsectors; s++) {
        const int32_t first = sector[s].wallptr, end = first + sector[s].wallnum;
        ASSERT_GE(sector[s].wallnum, 3) << "sector " << s;
        std::vector<bool> onloop(numwalls, false);
        for (int32_t w = first; w < end; w++) {
            const walltype &a = wall[w];
            ASSERT_GE(a.point2, first) << "wall " << w;
            ASSERT_LT(a.point2, end) << "wall " << w;
            // Each loop, followed from any of its walls, comes back to it
            // within the sector.
            if (!onloop[w]) {
                int32_t v = w, steps = 0;
                do {
                    onloop[v] = true;
                    v = wall[v].point2;
                } while (v != w && ++steps <= sector[s].wallnum);
                EXPECT_EQ(v, w) << "loop of wall " << w << " does not close";
            }
            if (a.nextwall < 0) {
                EXPECT_EQ(a.nextsector, -1) << "wall " << w;
                continue;
            }
            const walltype &b = wall[a.nextwall];
            EXPECT_EQ(b.nextwall, w) << "wall " << w;
            EXPECT_EQ(b.nextsector, s) << "wall " << w;
            EXPECT_EQ(sectorof(a.nextwall), a.nextsector) << "wall " << w;
            // The two sides run along the same edge in opposite directions.
            EXPECT_EQ(b.x, wall[a.point2].x) << "wall " << w;
            EXPECT_EQ(b.y, wall[a.point2].y) << "wall " << w;
            EXPECT_EQ(wall[b.point2].x, a.x) << "wall " << w;
            EXPECT_EQ(wall[b.point2].y, a.y) << "wall " << w;
        }
    }
    const int16_t s = cursectnum[0];
    ASSERT_GE(s, 0);
    ASSERT_LT(s, numsectors);
    EXPECT_EQ(inside(posx[0], posy[0], s), 1);
    EXPECT_GT(posz[0], sector[s].ceilingz);
    EXPECT_LT(posz[0], sector[s].floorz);
    EXPECT_EQ(sector[s].lotag, 0) << "the start is no effect sector";
}

TEST_P(EpisodeBoard, EveryTaggedSectorTheExitAndTheSecretsAreWithinReach)
{
    int32_t secrets = 0;
    for (int16_t s = 0; s < numsectors; s++) {
        if (sector[s].lotag != 0 || sector[s].hitag != 0 || sector[s].floorpicnum == 166) {
            EXPECT_TRUE(reach[s]) << "sector " << s << " (lotag " << sector[s].lotag << ") out of reach";
        }
        secrets += sector[s].lotag == SECTOR_SECRET;
    }
    EXPECT_GE(secrets, 2);
    EXPECT_LE(secrets, 4);
    for (int32_t i = 0; i < mirrorcnt; i++) EXPECT_FALSE(reach[mirrorsector[i]]) << "mirror " << i;

    // One exit, a wall switch or a sprite switch, in a sector within reach.
    int32_t exits = 0, reachable = 0;
    for (int32_t w = 0; w < numwalls; w++)
        if (wall[w].lotag == WALL_EXIT) {
            exits++;
            reachable += reach[sectorof(w)];
            // Drawn as a switch across an opening, as the lotag 2 ones are.
            EXPECT_TRUE((wall[w].cstat & 16) && wall[w].nextsector >= 0 && wall[w].overpicnum > 0) << "wall " << w;
        }
    for (int32_t i = 0; i < MAXSPRITES; i++)
        if (sprite[i].statnum < MAXSTATUS && sprite[i].lotag == SPRITE_EXIT) {
            exits++;
            reachable += reach[sprite[i].sectnum];
        }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(reachable, 1);

    // Every warp has a partner, and the fight has something to fight.
    for (int32_t i = 0; i < warpsectorcnt; i++) {
        int32_t partners = 0;
        for (int32_t k = 0; k < warpsectorcnt; k++)
            partners += k != i && sector[warpsectorlist[k]].hitag == sector[warpsectorlist[i]].hitag;
        EXPECT_GE(partners, 1) << "warp sector " << warpsectorlist[i];
    }
    int32_t monsters = 0;
    for (int32_t i = 0; i < MAXSPRITES; i++)
        monsters += sprite[i].statnum < MAXSTATUS && sprite[i].picnum == 110 && reach[sprite[i].sectnum];
    EXPECT_GE(monsters, 5);
}

// The point `dist` in front of wall w (on its sector's side), and the angle
// that faces the wall from there.
void infront(int32_t w, int32_t dist, int32_t *x, int32_t *y, int16_t *facing)
{
    const walltype &a = wall[w], &b = wall[a.point2];
    const int32_t in = (getangle(b.x - a.x, b.y - a.y) + 512) & 2047;
    *x = (a.x + b.x) / 2 + mulscale14(sintable[(in + 512) & 2047], dist);
    *y = (a.y + b.y) / 2 + mulscale14(sintable[in], dist);
    *facing = (int16_t)((in + 1024) & 2047);
}

TEST_P(EpisodeBoard, SwitchesAnswerAPlayerStandingBeforeThem)
{
    int32_t tried = 0;
    auto use = [&](int32_t x, int32_t y, int16_t start, int16_t facing, int16_t *w, int16_t *spr) {
        int16_t sect = start, ns;
        int32_t d;
        updatesector(x, y, &sect);
        ASSERT_GE(sect, 0);
        neartag(x, y, getflorzofslope(sect, x, y) - 8192, sect, facing, &ns, w, spr, &d, 1024, 3);
        tried++;
    };
    for (int32_t w = 0; w < numwalls; w++) {
        if (wall[w].lotag != 2 && wall[w].lotag != 7 && wall[w].lotag != WALL_EXIT) continue;
        int32_t x, y;
        int16_t facing, found = -1, spr = -1;
        infront(w, 320, &x, &y, &facing);
        use(x, y, sectorof(w), facing, &found, &spr);
        EXPECT_EQ(found, w) << "wall " << w << " lotag " << wall[w].lotag;
    }
    for (int16_t j = 0; j < MAXSPRITES; j++) {
        const spritetype &s = sprite[j];
        if (s.statnum >= MAXSTATUS || (s.lotag != 4 && s.lotag != SPRITE_EXIT)) continue;
        const int32_t x = s.x + mulscale14(sintable[(s.ang + 512) & 2047], 320);
        const int32_t y = s.y + mulscale14(sintable[s.ang & 2047], 320);
        int16_t found = -1, w = -1;
        use(x, y, s.sectnum, (int16_t)((s.ang + 1024) & 2047), &w, &found);
        EXPECT_EQ(found, j) << "sprite switch " << j;
    }
    EXPECT_GE(tried, 2);
}

TEST_P(EpisodeBoard, DoorsOpenWideEnoughAndCloseAgain)
{
    int32_t doors = 0;
    for (int16_t s = 0; s < numsectors; s++) {
        if (!heightdoor(s)) continue;
        doors++;
        auto use = [&] {
            if (sector[s].hitag == 0)
                operatesector(s);
            else
                activatehitag(sector[s].hitag);
        };
        use();
        ASSERT_TRUE(settle()) << "door " << s;
        EXPECT_GE(sector[s].floorz - sector[s].ceilingz, 8192 + 2048) << "door " << s << " lotag " << sector[s].lotag;
        use();
        ASSERT_TRUE(settle()) << "door " << s;
        EXPECT_EQ(sector[s].floorz, sector[s].ceilingz) << "door " << s;
    }
    EXPECT_GE(doors, 2);
    // Sliding doors, drawn open, meet at their sector's centre when used.
    for (int16_t s = 0; s < numsectors; s++) {
        if (sector[s].lotag != 9 && sector[s].lotag != 16) continue;
        const int32_t start = sector[s].wallptr, n = sector[s].wallnum;
        int64_t sx = 0, sy = 0;
        for (int32_t w = start; w < start + n; w++) {
            sx += wall[w].x;
            sy += wall[w].y;
        }
        const int32_t cx = (int32_t)(sx / n), cy = (int32_t)(sy / n);
        operatesector(s);
        ASSERT_TRUE(settle()) << "sliding door " << s;
        int32_t atcentre = 0;
        for (int32_t w = start; w < start + n; w++) {
            const walltype &a = wall[w], &b = wall[a.point2];
            if (sector[s].lotag == 9)
                atcentre += a.x == cx && a.y == cy;
            else
                atcentre += a.lotag == 6 && (a.x + b.x) >> 1 == cx && (a.y + b.y) >> 1 == cy;
        }
        EXPECT_EQ(atcentre, 2) << "sliding door " << s;
    }
    // Swinging doors: every hinge wall made a door, and each swings open to
    // its open angle and shut again.
    int32_t hinges = 0;
    for (int16_t s = 0; s < numsectors; s++)
        for (int32_t w = sector[s].wallptr; sector[s].lotag == 13 && w < sector[s].wallptr + sector[s].wallnum; w++)
            hinges += wall[w].lotag == 4;
    EXPECT_GE(hinges, 1);
    EXPECT_EQ(swingcnt, hinges);
    auto swingall = [&] {
        for (int32_t i = 0; i < swingcnt; i++)
            if (i == 0 || swingsector[i] != swingsector[i - 1]) operatesector(swingsector[i]);
        for (int32_t t = 0; t < 400; t++) {
            bool moving = false;
            for (int32_t i = 0; i < swingcnt; i++) moving |= swinganginc[i] != 0;
            if (!moving) return true;
            tick();
        }
        return false;
    };
    ASSERT_TRUE(swingall());
    for (int32_t i = 0; i < swingcnt; i++) EXPECT_EQ(swingang[i], swingangopen[i]) << "swing door " << i;
    ASSERT_TRUE(swingall());
    for (int32_t i = 0; i < swingcnt; i++) EXPECT_EQ(swingang[i], swingangclosed[i]) << "swing door " << i;
}

TEST_P(EpisodeBoard, EveryTrainCallsAtEveryStop)
{
    for (int32_t k = 0; k < subwaytrackcnt; k++) EXPECT_GE(subwaystopcnt[k], 2) << "track " << k;
    std::vector<std::vector<bool>> called(subwaytrackcnt, std::vector<bool>(MAXSUBWAYSTOPS, false));
    for (int32_t t = 0; t < 12000; t++) {
        tick();
        for (int32_t k = 0; k < subwaytrackcnt; k++) {
            const int32_t g = subwaygoalstop[k];
            if (klabs(subwayvel[k]) <= 2 && klabs(subwaystop[k][g] - subwayx[k]) < 64) called[k][g] = true;
            ASSERT_GE(subwayx[k], subwaytrackx1[k]) << "tick " << t;
            ASSERT_LE(subwayx[k], subwaytrackx2[k]) << "tick " << t;
        }
    }
    for (int32_t k = 0; k < subwaytrackcnt; k++)
        for (int32_t i = 0; i < subwaystopcnt[k]; i++) EXPECT_TRUE(called[k][i]) << "track " << k << " stop " << i;
}

// Is (x, y) within the bounds of a moving sector that is a hole of s?
bool sweptover(int16_t s, int32_t x, int32_t y)
{
    std::vector<int16_t> moving;
    for (int32_t i = 0; i < dragsectorcnt; i++) moving.push_back(dragsectorlist[i]);
    for (int32_t k = 0; k < subwaytrackcnt; k++)
        for (int32_t j = 1; j < subwaynumsectors[k]; j++) moving.push_back(subwaytracksector[k][j]);
    for (const int16_t m : moving) {
        bool beside = false;
        int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
        for (int32_t w = sector[m].wallptr; w < sector[m].wallptr + sector[m].wallnum; w++) {
            beside |= wall[w].nextsector == s;
            x1 = std::min(x1, wall[w].x);
            x2 = std::max(x2, wall[w].x);
            y1 = std::min(y1, wall[w].y);
            y2 = std::max(y2, wall[w].y);
        }
        if (beside && x >= x1 && x <= x2 && y >= y1 && y <= y2) return true;
    }
    return false;
}

// A scripted player: stretches of walking, turning, running, jumping,
// crouching, using and firing, drawn from a fixed seed. On every tick he
// stands in a sector whose floor and ceiling enclose his eye.
TEST_P(EpisodeBoard, AScriptedPlayerPlaysOnInsideTheWorld)
{
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) initplayersprite(p);
    nummoves = 0;
    uint32_t seed = 1234;
    auto next = [&](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % (uint32_t)n);
    };
    input in{};
    int32_t left = 0, moved = 0;
    for (int32_t t = 0; t < 4000; t++) {
        if (left-- <= 0) {
            left = 8 + next(60);
            in.fvel = (int8_t)(next(4) ? 100 : -next(100));
            in.svel = (int8_t)(next(3) ? 0 : next(200) - 100);
            in.avel = (int8_t)(next(2) ? 0 : next(120) - 60);
            in.bits = (uint16_t)((next(2) ? 256 : 0) | (next(6) ? 0 : 1) | (next(8) ? 0 : 1024) | (next(4) ? 0 : 2048) |
                                 (next(5) << 13));
        }
        const int32_t ox = posx[0], oy = posy[0];
        ffsync[myconnectindex] = in;
        movethings();
        domovethings();
        SCOPED_TRACE(t);
        const int16_t s = cursectnum[0];
        ASSERT_GE(s, 0);
        ASSERT_LT(s, numsectors);
        // A moving sector (a train, a drifting raft) carries its walls over
        // a player who stands beside it in the sector around it: until he
        // moves on, he is inside or on the edge of the moving sector, still
        // counted in the one around it.
        if (!sweptover(s, posx[0], posy[0])) {
            ASSERT_EQ(inside(posx[0], posy[0], s), 1) << posx[0] << "," << posy[0] << " in sector " << s;
        }
        int32_t cz, fz;
        getzsofslope(s, posx[0], posy[0], &cz, &fz);
        ASSERT_LE(cz, posz[0]);
        ASSERT_LE(posz[0], fz);
        moved += ox != posx[0] || oy != posy[0];
    }
    EXPECT_GT(moved, 1000);  // he walked, not stood against a wall
}

INSTANTIATE_TEST_SUITE_P(Boards, EpisodeBoard, ::testing::Values("works.map", "keep.map", "mine.map"),
                         [](const ::testing::TestParamInfo<const char *> &i) {
                             std::string n = i.param;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
