// The default board, prepared as the game starts it: every effect list is
// filled and none overflows, every kind of tag and picture the game reads is
// on it somewhere a player can walk to from the start, and its doors, swing
// doors and train work on its own geometry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "net/mmulti.h"
#include "tests/game/boardreach.h"

namespace {

bool bit(const uint8_t *bits, int32_t i) { return (bits[i >> 3] >> (i & 7)) & 1; }

using boardreach::heightdoor;
using boardreach::walkable;

class Cinderholt : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        ASSERT_EQ(loadpics("tiles000.art"), 0);
    }
    void SetUp() override
    {
        connecthead = myconnectindex = 0;
        connectpoint2[0] = -1;
        numplayers = 1;
        snprintf(boardfilename, sizeof(boardfilename), "%s", "cinderholt.map");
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
    // Ticks until every animation has reached its goal; false if that takes
    // longer than any door should.
    bool settle()
    {
        for (int32_t t = 0; t < 2000 && animatecnt > 0; t++) tick();
        return animatecnt == 0;
    }

    int32_t countsectors(const std::function<bool(const sectortype &)> &f)
    {
        int32_t n = 0;
        for (int16_t s = 0; s < numsectors; s++) n += f(sector[s]);
        return n;
    }

    std::vector<bool> reach;
};

TEST_F(Cinderholt, TheStartStandsInsideItsSector)
{
    const int16_t s = cursectnum[0];
    ASSERT_GE(s, 0);
    ASSERT_LT(s, numsectors);
    EXPECT_EQ(inside(posx[0], posy[0], s), 1);
    EXPECT_GT(posz[0], sector[s].ceilingz);
    EXPECT_LT(posz[0], sector[s].floorz);
    EXPECT_EQ(sector[s].lotag, 0) << "the start is no effect sector";
}

TEST_F(Cinderholt, EveryEffectListIsFilledAndHoldsEveryTaggedItem)
{
    // Each list holds every item the board tags for it: a list that had
    // reached its capacity would hold fewer.
    auto lot = [&](int16_t tag) { return countsectors([&](const sectortype &s) { return s.lotag == tag; }); };
    struct list {
        const char *name;
        int32_t cnt, tagged;
    };
    int32_t ypanwalls = 0, swingwalls = 0, turners = 0;
    for (int32_t w = 0; w < numwalls; w++) ypanwalls += wall[w].lotag == 1;
    for (int16_t s = 0; s < numsectors; s++)
        if (sector[s].lotag == 13)
            for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++)
                swingwalls += wall[w].lotag == 4;
    for (int32_t i = 0; i < MAXSPRITES; i++) turners += sprite[i].lotag == 3;
    const list lists[] = {
        {"slime floors", floorpanningcnt, lot(4)},
        {"warps", warpsectorcnt, lot(10)},
        {"x-panning sectors", xpanningsectorcnt, lot(11)},
        {"drag sectors", dragsectorcnt, lot(12)},
        {"swing doors", swingcnt, swingwalls},
        {"revolving sectors", revolvecnt, lot(14)},
        {"subway tracks", subwaytrackcnt, lot(15)},
        {"floor mirrors", floormirrorcnt, countsectors([](const sectortype &s) { return s.floorpicnum == 166; })},
        {"y-panning walls", ypanningwallcnt, ypanwalls},
        {"turning sprites", turnspritecnt, turners},
    };
    for (const list &l : lists) {
        EXPECT_GE(l.cnt, 1) << l.name;
        EXPECT_EQ(l.cnt, l.tagged) << l.name;
    }
    // Every warp has a partner of its hitag to send the player to.
    for (int32_t i = 0; i < warpsectorcnt; i++) {
        int32_t partners = 0;
        for (int32_t k = 0; k < warpsectorcnt; k++)
            partners += k != i && sector[warpsectorlist[k]].hitag == sector[warpsectorlist[i]].hitag;
        EXPECT_GE(partners, 1) << "warp sector " << warpsectorlist[i];
    }
    // Mirrors: at least two, and every wall the board marks as one got a
    // mirror picture (a wall left with the marker had found the list full).
    EXPECT_GE(mirrorcnt, 2);
    for (int32_t w = 0; w < numwalls; w++) {
        EXPECT_FALSE((wall[w].cstat & 32) && wall[w].nextsector >= 0 && wall[w].overpicnum == 165) << "wall " << w;
    }
    // Both shapes of swinging door.
    bool notch = false, freestanding = false;
    for (int32_t i = 0; i < swingcnt; i++) {
        notch |= swingangopen[i] == 512;
        freestanding |= swingangopen[i] == 1536;
    }
    EXPECT_TRUE(notch);
    EXPECT_TRUE(freestanding);
    // The drag sector has a direction; the subway has a train and several
    // stops, and the train starts at one of them.
    EXPECT_TRUE(dragxdir[0] != 0 || dragydir[0] != 0);
    EXPECT_GE(subwaynumsectors[0], 2);
    EXPECT_GE(subwaystopcnt[0], 3);
    EXPECT_EQ(subwaystop[0][subwaygoalstop[0]], subwayx[0]);
    // The level's moving coordinates all found a place in the interpolation list.
    EXPECT_LT(numinterpolations, MAXINTERPOLATIONS);
}

TEST_F(Cinderholt, EveryTaggedSectorIsOnTheMapAndWithinWalkingReach)
{
    for (int16_t s = 0; s < numsectors; s++) {
        EXPECT_TRUE(bit(show2dsector, s)) << "sector " << s << " is not on the map";
        if (sector[s].lotag != 0 || sector[s].hitag != 0 || sector[s].floorpicnum == 166) {
            EXPECT_TRUE(reach[s]) << "tagged sector " << s << " (lotag " << sector[s].lotag << ") out of reach";
        }
    }
    // A mirror's room is behind a solid wall.
    for (int32_t i = 0; i < mirrorcnt; i++) EXPECT_FALSE(reach[mirrorsector[i]]) << "mirror " << i;
}

TEST_F(Cinderholt, EveryKindOfTagAndPictureIsWithinReach)
{
    // Sector kinds.
    struct sectorkind {
        const char *name;
        std::function<bool(const sectortype &)> is;
    };
    auto lot = [](int16_t t) { return [t](const sectortype &s) { return s.lotag == t; }; };
    const sectorkind sectorkinds[] = {
        {"one-shot trigger", lot(1)},
        {"trigger on entering", lot(2)},
        {"slime", lot(4)},
        {"ceiling door", lot(6)},
        {"floor door", lot(7)},
        {"split door", lot(8)},
        {"sliding door of three-point halves", lot(9)},
        {"warp", lot(10)},
        {"x-panning walls", lot(11)},
        {"drag sector", lot(12)},
        {"swinging doors", lot(13)},
        {"revolving sector", lot(14)},
        {"subway track", lot(15)},
        {"sliding door of four-point halves", lot(16)},
        {"floor mirror", [](const sectortype &s) { return s.floorpicnum == 166; }},
        {"lava", [](const sectortype &s) { return s.floorpicnum == 34; }},
        {"day sky", [](const sectortype &s) { return (s.ceilingstat & 1) && s.ceilingpicnum == 89; }},
        {"night sky", [](const sectortype &s) { return (s.ceilingstat & 1) && s.ceilingpicnum == 93; }},
    };
    for (const sectorkind &k : sectorkinds) {
        bool found = false;
        for (int16_t s = 0; s < numsectors; s++) found |= reach[s] && k.is(sector[s]);
        EXPECT_TRUE(found) << k.name;
    }

    // Wall kinds, found among the walls of sectors within reach.
    struct wallkind {
        const char *name;
        std::function<bool(const walltype &, const sectortype &)> is;
    };
    // A wall switch shows its picture as a masked wall in a portal, since the
    // use toggles the over picture.
    auto wallswitch = [](int16_t pic) {
        return [pic](const walltype &w, const sectortype &) {
            return w.lotag == 2 && w.overpicnum == pic && (w.cstat & 16) && w.nextsector >= 0;
        };
    };
    const wallkind wallkinds[] = {
        {"y-panning wall", [](const walltype &w, const sectortype &) { return w.lotag == 1; }},
        {"wall switch 15", wallswitch(15)},
        {"wall switch 66", wallswitch(66)},
        {"wall switch 146", wallswitch(146)},
        {"drag direction mark", [](const walltype &w, const sectortype &s) { return w.lotag == 3 && s.lotag == 12; }},
        {"swing door hinge", [](const walltype &w, const sectortype &s) { return w.lotag == 4 && s.lotag == 13; }},
        {"subway mark", [](const walltype &w, const sectortype &s) { return w.lotag == 5 && s.lotag == 15; }},
        {"sliding door face", [](const walltype &w, const sectortype &s) { return w.lotag == 6 && s.lotag == 16; }},
        {"water fountain",
         [](const walltype &w, const sectortype &) { return w.lotag == 7 && (w.picnum == 90 || w.overpicnum == 90); }},
        {"bouncing wall", [](const walltype &w, const sectortype &) { return w.lotag == 8; }},
        {"glass", [](const walltype &w, const sectortype &) { return w.picnum == 48; }},
        {"mirror",
         [](const walltype &w, const sectortype &) {
             return (w.cstat & 32) && w.nextsector >= 0 && w.overpicnum >= 4000 && w.overpicnum < 4000 + MAXMIRRORS;
         }},
    };
    for (const wallkind &k : wallkinds) {
        bool found = false;
        for (int16_t s = 0; s < numsectors; s++)
            for (int32_t w = sector[s].wallptr; reach[s] && w < sector[s].wallptr + sector[s].wallnum; w++)
                found |= k.is(wall[w], sector[s]);
        EXPECT_TRUE(found) << k.name;
    }

    // Sprite kinds, in sectors within reach.
    struct spritekind {
        const char *name;
        std::function<bool(const spritetype &)> is;
    };
    auto pic = [](int16_t p) { return [p](const spritetype &s) { return s.picnum == p; }; };
    auto spriteswitch = [](int16_t p) { return [p](const spritetype &s) { return s.lotag == 4 && s.picnum == p; }; };
    const spritekind spritekinds[] = {
        {"turning sprite", [](const spritetype &s) { return s.lotag == 3; }},
        {"sprite switch 15", spriteswitch(15)},
        {"sprite switch 66", spriteswitch(66)},
        {"sprite switch 146", spriteswitch(146)},
        {"cannon", [](const spritetype &s) { return s.lotag == 2 && s.statnum == 0; }},
        {"projectile sink", [](const spritetype &s) { return s.lotag == 5; }},
        {"idle or active monster",
         [](const spritetype &s) { return s.picnum == 110 && (s.statnum == 1 || s.statnum == 2) && s.lotag > 0; }},
        {"box", [](const spritetype &s) { return s.picnum == 114 && s.statnum == 0; }},
        {"box creature", [](const spritetype &s) { return s.picnum == 115 && s.statnum == 10 && s.yrepeat >= 38; }},
        {"reflector", pic(162)},
        {"small health", pic(76)},
        {"large health", pic(77)},
        {"medium health", pic(79)},
        {"dead monster", [](const spritetype &s) { return s.picnum == 78 && s.statnum == 12; }},
        {"bombs", pic(101)},
        {"missiles", pic(171)},
        {"grabbers", pic(168)},
        {"flight", pic(148)},
        {"hidden pickup", [](const spritetype &s) { return s.statnum == 11 && (s.cstat & 32768) && s.extra > 0; }},
    };
    for (const spritekind &k : spritekinds) {
        bool found = false;
        for (int16_t s = 0; s < numsectors; s++)
            for (int16_t j = headspritesect[s]; reach[s] && j >= 0; j = nextspritesect[j]) found |= k.is(sprite[j]);
        EXPECT_TRUE(found) << k.name;
    }

    // Places to climb, to crouch through and to fall from: a step up of 256
    // to 2048 and a drop of at least 4096 between sectors within reach, and
    // a passage joining two of them whose ceiling stops a standing player
    // but not a crouching one.
    bool step = false, crouch = false, drop = false;
    for (int16_t a = 0; a < numsectors; a++) {
        if (!reach[a] || heightdoor(a)) continue;  // closed doors are not climbed
        std::vector<int16_t> ways;
        for (int32_t w = sector[a].wallptr; w < sector[a].wallptr + sector[a].wallnum; w++) {
            const int16_t b = wall[w].nextsector;
            if (b < 0 || !reach[b] || (wall[w].cstat & 1) || heightdoor(b)) continue;
            const int32_t rise = sector[a].floorz - sector[b].floorz;
            step |= rise > 256 && rise <= 2048;
            drop |= rise <= -4096;
            if (std::find(ways.begin(), ways.end(), b) == ways.end()) ways.push_back(b);
        }
        const int32_t floor = sector[a].floorz, ceil = sector[a].ceilingz;
        crouch |= ways.size() >= 2 && !(sector[a].ceilingstat & 1) && floor - 8192 <= ceil + 1023 &&
                  floor - 5120 > ceil + 1023;
    }
    EXPECT_TRUE(step);
    EXPECT_TRUE(crouch);
    EXPECT_TRUE(drop);

    // Every picture the board shows is in the art (the mirror pictures are
    // emptied on purpose: the mirror code paints them).
    auto shown = [](int16_t p) {
        return p == 165 || p == 166 || (p >= 4000 && p < 4000 + MAXMIRRORS) || (tilesizx[p] > 0 && tilesizy[p] > 0);
    };
    for (int16_t s = 0; s < numsectors; s++) {
        EXPECT_TRUE(shown(sector[s].ceilingpicnum)) << "sector " << s;
        EXPECT_TRUE(shown(sector[s].floorpicnum)) << "sector " << s;
    }
    for (int32_t w = 0; w < numwalls; w++) {
        EXPECT_TRUE(shown(wall[w].picnum)) << "wall " << w;
        if (wall[w].cstat & 48) {
            EXPECT_TRUE(shown(wall[w].overpicnum)) << "wall " << w;
        }
    }
    for (int32_t i = 0; i < MAXSPRITES; i++)
        if (sprite[i].statnum < MAXSTATUS) {
            EXPECT_TRUE(shown(sprite[i].picnum)) << "sprite " << i;
        }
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

int16_t sectorof(int32_t wallnum)
{
    for (int16_t s = 0; s < numsectors; s++)
        if (wallnum >= sector[s].wallptr && wallnum < sector[s].wallptr + sector[s].wallnum) return s;
    return -1;
}

TEST_F(Cinderholt, TheExitIsWithinWalkingReach) { EXPECT_GE(boardreach::exitsinreach(reach), 1); }

TEST_F(Cinderholt, SwitchesAndFountainsAnswerAPlayerStandingBeforeThem)
{
    // A standing player a few steps away, facing the thing, finds it with
    // the use key's search.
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
    EXPECT_GE(tried, 8);
}

TEST_F(Cinderholt, ACrouchingPlayerGetsUnderTheLowPassagesAStandingOneDoesNot)
{
    // The engine's own clipping, from each side of every low passage.
    int32_t portals = 0;
    for (int16_t c = 0; c < numsectors; c++) {
        const int32_t floor = sector[c].floorz, ceil = sector[c].ceilingz;
        if (!reach[c] || heightdoor(c) || (sector[c].ceilingstat & 1)) continue;
        if (!(floor - 8192 <= ceil + 1023 && floor - 5120 > ceil + 1023)) continue;
        // A passage, not a niche: it joins two sectors.
        std::vector<int16_t> ways;
        for (int32_t w = sector[c].wallptr; w < sector[c].wallptr + sector[c].wallnum; w++) {
            const int16_t b = wall[w].nextsector;
            if (b >= 0 && reach[b] && std::find(ways.begin(), ways.end(), b) == ways.end()) ways.push_back(b);
        }
        if (ways.size() < 2) continue;
        for (int32_t w = sector[c].wallptr; w < sector[c].wallptr + sector[c].wallnum; w++) {
            const int16_t b = wall[w].nextsector;
            if (b < 0 || !reach[b] || heightdoor(b)) continue;
            // From 384 before the portal, on the neighbour's side, walk 512
            // toward it: 128 into the low passage.
            int32_t x0, y0;
            int16_t facing;
            infront(w, -384, &x0, &y0, &facing);
            const int16_t in = (int16_t)((facing + 1024) & 2047);
            for (const int32_t eye : {8192, 5120}) {
                int32_t x = x0, y = y0;
                int16_t sect = b;
                clipmove(&x, &y, sector[b].floorz - eye, &sect, mulscale14(sintable[(in + 512) & 2047], 512) << 14,
                         mulscale14(sintable[in], 512) << 14, 128, 1024, 1024, CLIPMASK_WALK);
                if (eye == 8192) {
                    EXPECT_EQ(sect, b) << "standing, into sector " << c << " from " << b;
                } else {
                    EXPECT_EQ(sect, c) << "crouching, into sector " << c << " from " << b;
                }
            }
            portals++;
        }
    }
    EXPECT_GE(portals, 2);
}

TEST_F(Cinderholt, DoorsOpenAndCloseOnTheirOwnGeometry)
{
    // Doors that move heights: opened (by their switch when they have a
    // hitag) they leave room for a standing player; used again they close.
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
    EXPECT_GE(doors, 3);

    // Sliding doors, drawn open: used, their halves meet at the sector's
    // centre; used again, every point is back where the board put it.
    for (int16_t s = 0; s < numsectors; s++) {
        if (sector[s].lotag != 9 && sector[s].lotag != 16) continue;
        const int32_t start = sector[s].wallptr, n = sector[s].wallnum;
        std::vector<int32_t> x0, y0;
        int64_t sx = 0, sy = 0;
        for (int32_t w = start; w < start + n; w++) {
            x0.push_back(wall[w].x);
            y0.push_back(wall[w].y);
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
        EXPECT_EQ(atcentre, 2) << "sliding door " << s << " lotag " << sector[s].lotag;
        operatesector(s);
        ASSERT_TRUE(settle()) << "sliding door " << s;
        for (int32_t w = start; w < start + n; w++) {
            EXPECT_EQ(wall[w].x, x0[w - start]) << "sliding door " << s << " wall " << w;
            EXPECT_EQ(wall[w].y, y0[w - start]) << "sliding door " << s << " wall " << w;
        }
    }

    // Swinging doors: each swings open to its open angle and back shut.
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
    for (int32_t i = 0; i < swingcnt; i++) {
        EXPECT_EQ(swingang[i], swingangclosed[i]) << "swing door " << i;
        for (int32_t k = 1; k < 4; k++) {
            EXPECT_EQ(wall[swingwall[i][k]].x, swingx[i][k]) << "swing door " << i;
            EXPECT_EQ(wall[swingwall[i][k]].y, swingy[i][k]) << "swing door " << i;
        }
    }
}

TEST_F(Cinderholt, TheTrainCallsAtEveryStop)
{
    ASSERT_GE(subwaytrackcnt, 1);
    std::vector<bool> called(MAXSUBWAYSTOPS, false);
    for (int32_t t = 0; t < 12000; t++) {
        tick();
        const int32_t g = subwaygoalstop[0];
        if (klabs(subwayvel[0]) <= 2 && klabs(subwaystop[0][g] - subwayx[0]) < 64) called[g] = true;
        // The train stays on its track.
        ASSERT_GE(subwayx[0], subwaytrackx1[0]) << "tick " << t;
        ASSERT_LE(subwayx[0], subwaytrackx2[0]) << "tick " << t;
    }
    for (int32_t i = 0; i < subwaystopcnt[0]; i++)
        EXPECT_TRUE(called[i]) << "stop " << i << " at x " << subwaystop[0][i];
}

}  // namespace
