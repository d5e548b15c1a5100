// The steps of a player's movement that the real tick and the local
// prediction share, on a body given by its parts: one piece of code, so the
// prediction cannot drift from what the tick will do.
#pragma once
#include <cstdint>

#include "engine/worldflags.h"
#include "game/game.h"

// The player's clipping box and what blocks him.
constexpr int32_t WALLDIST = 128, CEILDIST = 1024, FLORDIST = 1024;
constexpr uint32_t CLIPMASK = CLIPMASK_WALK;

// Walks by the input's forward and sideways speeds facing ang, with wall
// clipping (running doubles the step, flying doubles it again). False, and
// nothing moved, without either speed.
bool walkbody(const input &in, int32_t ang, bool running, bool flying, int32_t *x, int32_t *y, int32_t z,
              int16_t *sect);

// The height the eye is heading for from globloz and globhiz: standing, in
// slime, under a low ceiling. In slime near the floor the current pushes the
// body; *pushed tells whether it did.
int32_t heightgoal(int32_t *x, int32_t *y, int32_t z, int16_t *sect, bool *pushed);

// The up and down keys (while alive), then the vertical motion towards the
// goal, kept 1024 inside globhiz and globloz.
void verticalbody(int32_t goal, int32_t bits, bool running, bool flying, bool alive, int32_t *z, int32_t *zvel);

// The view's tilt after one input: the look keys step it by 4 (within
// 0..200 as they always have), the centre bit sets it level, and mouse look
// adds its amount, kept within 0..200.
int32_t tilted(int32_t horiz, const input &in);
