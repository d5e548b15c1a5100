// TEMPORARY placeholders for calls whose real versions are being written
// elsewhere (the engine's movement clipping, the players' warps and
// neighbour test). They do the least: nothing is pushed, no wall touches a
// body, no sector has a neighbour, no warp moves anything. This file goes
// away as soon as those land.
#include "game/effects_waiting.h"
#include "game/game.h"

int32_t pushmove(int32_t *, int32_t *, int32_t, int16_t *sectnum, int32_t, int32_t, int32_t, uint32_t)
{
    return *sectnum < 0 ? -1 : 0;
}

int32_t clipinsidebox(int32_t, int32_t, int16_t, int32_t) { return 0; }

void warp(int32_t *, int32_t *, int32_t *, int16_t *, int16_t *) {}

void warpsprite(int16_t) {}

int32_t testneighborsectors(int16_t, int16_t) { return 0; }
