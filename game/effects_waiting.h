// TEMPORARY, until the engine's movement clipping is merged: the two calls
// the level code makes into it, declared as the engine will declare them.
// This file and game/effects_waiting.cpp go away with that merge.
#pragma once
#include <cstdint>

int32_t pushmove(int32_t *x, int32_t *y, int32_t z, int16_t *sectnum, int32_t walldist, int32_t ceildist,
                 int32_t flordist, uint32_t cliptype);
int32_t clipinsidebox(int32_t x, int32_t y, int16_t wallnum, int32_t walldist);
