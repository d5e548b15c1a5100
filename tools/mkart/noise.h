// Seeded integer noise. Every function wraps with the given period, so that
// a texture whose size is a multiple of the period tiles without seams.
#pragma once
#include <cstdint>

namespace mkart {

uint32_t hash(int32_t x, int32_t y, uint32_t seed);
// 0..255 at lattice point (x, y).
int32_t hash8(int32_t x, int32_t y, uint32_t seed);

// Value noise, 0..255: lattice cells of cw x ch pixels, lattice repeating
// every px x py cells (so the noise repeats every cw*px x ch*py pixels).
int32_t vnoise(int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t px, int32_t py, uint32_t seed);

// Layered value noise over a w x h tile, 0..255: octaves starting at cells
// of cell x cell pixels (halving each octave, down to 1), each half the
// weight of the one before. cell must divide w and h.
int32_t fractal(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cell, int32_t octaves, uint32_t seed);
// The same with cells stretched: cx x cy at the first octave.
int32_t fractal2(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy, int32_t octaves, uint32_t seed);

// Cellular noise: jittered points, one per cell of cell x cell pixels,
// repeating over the w x h tile. f1 and f2 are the distances (in 1/16
// pixel) to the nearest and second nearest point; id identifies the nearest.
struct cellinfo {
    int32_t f1, f2;
    uint32_t id;
    int32_t dx, dy;  // offset from the nearest point, in 1/16 pixel
};
cellinfo cells(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cell, uint32_t seed);

// Moves (x, y) by up to about amount pixels along smooth noise of the given
// cell size: sampling another pattern through it bends straight lines.
void warp(int32_t &x, int32_t &y, int32_t w, int32_t h, int32_t cell, int32_t amount, uint32_t seed);

}  // namespace mkart
