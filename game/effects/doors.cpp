// Using a sector: doors and elevators whose ceiling or floor moves (or
// both), and tag groups that use every sector and fire every cannon that
// carries a hitag.
#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/game.h"

// The resting place of a moving plane that is not its closed position: the
// neighbour's height it opens to. Without a neighbour in that direction the
// plane stays where it is.
static int32_t ceilinggoal(int16_t s)
{
    int32_t n = nextsectorneighborz(s, sector[s].floorz, -1, -1);
    return n >= 0 ? sector[n].ceilingz : sector[s].ceilingz;
}

static int32_t floorgoal(int16_t s)
{
    int32_t n = nextsectorneighborz(s, sector[s].ceilingz, 1, 1);
    return n >= 0 ? sector[n].floorz : sector[s].floorz;
}

// One moving plane: reverses an animation already under way (from speed 0,
// so it turns back smoothly), or starts one toward the other end.
static void moveplane(int16_t s, int32_t *plane, int32_t closed, int32_t opengoal, int32_t other)
{
    int32_t i = getanimationgoal(plane);
    if (i >= 0) {
        animategoal[i] = animategoal[i] == closed ? opengoal : closed;
        animatevel[i] = 0;
        return;
    }
    int32_t goal = *plane == other ? opengoal : closed;
    if (setanimation(plane, goal, 6, 6) >= 0)
        wsayfollow("door_open.wav", 4096, 256, &wall[sector[s].wallptr].x, &wall[sector[s].wallptr].y, 0);
}

void operateplanedoor(int16_t dasector)
{
    sectortype &sec = sector[dasector];
    const int16_t tag = sec.lotag;
    const int32_t middle = (int32_t)(((int64_t)sec.ceilingz + sec.floorz) >> 1);
    // Both goals are taken before either plane moves.
    const int32_t cgoal = ceilinggoal(dasector), fgoal = floorgoal(dasector);
    if (tag == 6 || tag == 8) moveplane(dasector, &sec.ceilingz, tag == 6 ? sec.floorz : middle, cgoal, sec.floorz);
    if (tag == 7 || tag == 8) moveplane(dasector, &sec.floorz, tag == 7 ? sec.ceilingz : middle, fgoal, sec.ceilingz);
}

void operatesector(int16_t dasector)
{
    if (dasector < 0 || dasector >= numsectors) return;
    switch (sector[dasector].lotag) {
    case 6:
    case 7:
    case 8: operateplanedoor(dasector); break;
    case 9: operateslidingdoor(dasector); break;
    case 13: operateswingdoor(dasector); break;
    case 16: operateslidingdoor4(dasector); break;
    default: break;
    }
}

void activatehitag(int16_t dahitag)
{
    for (int16_t i = 0; i < numsectors; i++)
        if (sector[i].hitag == dahitag) operatesector(i);

    for (int16_t i = headspritestat[STAT_PLACED]; i >= 0;) {
        // A shot may add sprites; the next one is taken first.
        int16_t next = nextspritestat[i];
        const spritetype &spr = sprite[i];
        if (spr.hitag == dahitag && spr.lotag == 2) shootgun(i, spr.x, spr.y, spr.z, spr.ang, 100, spr.sectnum, 2);
        i = next;
    }
}
