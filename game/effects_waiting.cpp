// TEMPORARY placeholders for the players' warps and neighbour test, whose
// real versions come with the players' movement. They do the least: no
// warp moves anything, no two sectors are neighbours. This file goes away
// as soon as those land.
#include "game/game.h"

void warp(int32_t *, int32_t *, int32_t *, int16_t *, int16_t *) {}

void warpsprite(int16_t) {}

int32_t testneighborsectors(int16_t, int16_t) { return 0; }
