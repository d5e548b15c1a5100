// The scripted player walks the default board for thousands of ticks: on
// every tick he stands in a sector whose floor and ceiling enclose his eye,
// and his move from the previous tick crosses no solid wall.
#include "tests/game/scriptedgame.h"

namespace {

// Does segment a-b cross segment c-d (touching counts)?
bool crosses(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx, int64_t dy)
{
    auto side = [](int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
        const int64_t v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return (v > 0) - (v < 0);
    };
    const int64_t s1 = side(ax, ay, bx, by, cx, cy), s2 = side(ax, ay, bx, by, dx, dy);
    const int64_t s3 = side(cx, cy, dx, dy, ax, ay), s4 = side(cx, cy, dx, dy, bx, by);
    return s1 * s2 <= 0 && s3 * s4 <= 0 && !(s1 == 0 && s2 == 0);
}

using DefaultWalk = ScriptedGame;

TEST_F(DefaultWalk, TheScriptedPlayerStaysInsideTheWorld)
{
    int32_t moved = 0;
    for (int32_t t = 0; t < 6000; t++) {
        const int32_t ox = posx[0], oy = posy[0];
        const int16_t os = cursectnum[0];
        const int32_t olddeaths = deaths[0], oldhealth = health[0];
        tick();
        SCOPED_TRACE(t);
        const int16_t s = cursectnum[0];
        ASSERT_GE(s, 0);
        ASSERT_LT(s, numsectors);
        ASSERT_EQ(inside(posx[0], posy[0], s), 1) << posx[0] << "," << posy[0];
        int32_t cz, fz;
        getzsofslope(s, posx[0], posy[0], &cz, &fz);
        ASSERT_LE(cz, posz[0]);
        ASSERT_LE(posz[0], fz);
        // A warp pad moves him on purpose, and so does coming back after
        // dying (somewhere else); everything else is a walk.
        if (sector[os].lotag == 10 || sector[s].lotag == 10) continue;
        if (deaths[0] != olddeaths || (oldhealth <= 0 && health[0] > 0)) continue;
        if (ox != posx[0] || oy != posy[0]) moved++;
        for (int32_t w = 0; w < numwalls; w++) {
            if (wall[w].nextsector >= 0 && (wall[w].cstat & 1) == 0) continue;
            const walltype &a = wall[w], &b = wall[a.point2];
            ASSERT_FALSE(crosses(ox, oy, posx[0], posy[0], a.x, a.y, b.x, b.y))
                << "wall " << w << " from " << ox << "," << oy << " to " << posx[0] << "," << posy[0];
        }
    }
    EXPECT_GT(moved, 3000);  // he walked, not stood against a wall
}

}  // namespace
