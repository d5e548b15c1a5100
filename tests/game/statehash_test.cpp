// The game-state hash sees what the ticks change and nothing else.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "game/save/statehash.h"

namespace {

// The changes pile up on the same globals, so the hash is taken afresh before each one and only
// that change's own effect is compared.
TEST(StateHash, FollowsTheSimulatedStateOnly)
{
    initspritelists();
    // These limits decide the wall cases: wall[2] is the last of three that count, while wall[50]
    // lies past them.
    numsectors = 1;
    numwalls = 3;
    const uint32_t h0 = gamestatehash();
    EXPECT_EQ(gamestatehash(), h0);

    struct change {
        const char *what;
        void (*apply)();
        bool seen;
    };
    const change cases[] = {
        {"a wall point", [] { wall[2].x += 1; }, true},
        {"a player's health", [] { health[5] -= 1; }, true},
        {"the random seed", [] { randomseed ^= 1; }, true},
        {"an animation's goal",
         [] {
             // The count goes up together with the entry, so that the entry is within the list
             // being hashed.
             animatecnt = 1;
             animateptr[0] = &sector[0].floorz;
             animategoal[0] = 7;
         },
         true},
        {"a sprite slot not in use", [] { sprite[100].x += 1; }, false},
        {"a wall past the board's walls", [] { wall[50].x += 1; }, false},
        {"the interpolation backups", [] { bakipos[3] += 1; }, false},
    };
    for (const change &c : cases) {
        const uint32_t before = gamestatehash();
        c.apply();
        EXPECT_EQ(gamestatehash() != before, c.seen) << c.what;
    }
}

// Both heights belong to sector 1, so the hash must tell the field as well as the sector, and
// going back must restore it.
TEST(StateHash, AnAnimationIsKnownByWhatItMovesNotByItsAddress)
{
    initspritelists();
    numsectors = 2;
    animatecnt = 1;
    animategoal[0] = 0;
    animateptr[0] = &sector[1].ceilingz;
    const uint32_t a = gamestatehash();
    animateptr[0] = &sector[1].floorz;
    EXPECT_NE(gamestatehash(), a);
    animateptr[0] = &sector[1].ceilingz;
    EXPECT_EQ(gamestatehash(), a);
}

}  // namespace
