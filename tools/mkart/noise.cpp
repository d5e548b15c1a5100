/*
 * Computes repeatable noise from coordinates and a seed in integer arithmetic, with no stored
 * state, so equal arguments give equal values. Lattice values come from hash: vnoise blends four
 * of them, fractal2 sums vnoise at shrinking cell sizes, and warp shifts coordinates by that sum.
 * The cellular noise places its points from the same hash. Lattice indices are wrapped before
 * hashing, which is what makes opposite edges meet.
 */
#include "tools/mkart/noise.h"

#include "tools/mkart/canvas.h"

namespace mkart {

uint32_t hash(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned arithmetic lets the products wrap by definition. The rotation between mixing in x
    // and y keeps swapped coordinates from cancelling out. Changing any constant changes every
    // texture drawn from this noise.
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

int32_t hash8(int32_t x, int32_t y, uint32_t seed) { return static_cast<int32_t>(hash(x, y, seed) >> 24); }

namespace {

// Smoothstep on 0..255 -> 0..256.
int32_t smooth(int32_t t) { return (t * t * (768 - 2 * t)) >> 16; }

}  // namespace

int32_t vnoise(int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t px, int32_t py, uint32_t seed)
{
    // Wrapping comes first because callers pass coordinates outside the tile, such as y - 6 in
    // genplate, and / and % below need values from 0 up.
    x = wrapi(x, cw * px);
    y = wrapi(y, ch * py);
    int32_t ix = x / cw, iy = y / ch;
    int32_t fx = smooth((x % cw) * 256 / cw), fy = smooth((y % ch) * 256 / ch);
    // The last cell blends towards cell 0, closing the seam. With px = 1 both corners are the
    // same, so the noise is flat along x.
    int32_t ix1 = (ix + 1) % px, iy1 = (iy + 1) % py;
    int32_t a = hash8(ix, iy, seed), b = hash8(ix1, iy, seed);
    int32_t c = hash8(ix, iy1, seed), d = hash8(ix1, iy1, seed);
    // Both blends carry a factor of 256, removed together by the final shift. Corners 100 and 200
    // at fx = 128 give 38400, which is 150 * 256.
    int32_t top = a * 256 + (b - a) * fx, bot = c * 256 + (d - c) * fx;
    return (top * 256 + (bot - top) * fy) >> 16;
}

int32_t fractal2(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy, int32_t octaves, uint32_t seed)
{
    int32_t sum = 0, wsum = 0, amp = 256;
    for (int32_t o = 0; o < octaves; o++) {
        int32_t ccx = cx > 1 ? cx : 1, ccy = cy > 1 ? cy : 1;
        sum += vnoise(x, y, ccx, ccy, w / ccx > 0 ? w / ccx : 1, h / ccy > 0 ? h / ccy : 1,
                      seed + 977u * static_cast<uint32_t>(o)) *
               amp;
        wsum += amp;
        amp >>= 1;
        cx >>= 1;
        cy >>= 1;
        // Stops once both sizes have run out; a 32 x 1 start goes on, with the short side held at
        // 1.
        if (cx < 1 && cy < 1) break;
    }
    // Dividing by the weights actually used keeps the result in 0..255 after an early stop too.
    // octaves must be at least 1, or wsum is 0.
    return sum / wsum;
}

int32_t fractal(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cell, int32_t octaves, uint32_t seed)
{
    return fractal2(x, y, w, h, cell, cell, octaves, seed);
}

cellinfo cells(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cell, uint32_t seed)
{
    int32_t nx = w / cell, ny = h / cell;
    x = wrapi(x, w);
    y = wrapi(y, h);
    int32_t gx = x / cell, gy = y / cell;
    cellinfo r{1 << 30, 1 << 30, 0, 0, 0};
    for (int32_t j = -2; j <= 2; j++)
        for (int32_t i = -2; i <= 2; i++) {
            int32_t cx = gx + i, cy = gy + j;
            // The hash uses the wrapped cell but the position below uses the unwrapped one, so a
            // point across the edge repeats the one on the far side at its true distance. cell
            // must not exceed w or h, or nx or ny becomes 0.
            int32_t wx = wrapi(cx, nx), wy = wrapi(cy, ny);
            uint32_t hv = hash(wx, wy, seed);
            // Point inside its cell, 1/16 pixel units.
            int32_t ptx = cx * cell * 16 + static_cast<int32_t>((hv & 255) * static_cast<uint32_t>(cell) * 16 / 256);
            int32_t pty =
                cy * cell * 16 + static_cast<int32_t>(((hv >> 8) & 255) * static_cast<uint32_t>(cell) * 16 / 256);
            int32_t dx = x * 16 + 8 - ptx, dy = y * 16 + 8 - pty;
            int32_t d = isqrt(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy);
            if (d < r.f1) {
                // The old nearest distance must move to f2 before f1 is overwritten.
                r.f2 = r.f1;
                r.f1 = d;
                r.id = hash(wx, wy, seed ^ 0xA5A5u);
                r.dx = dx;
                r.dy = dy;
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}

}  // namespace mkart

namespace mkart {

void warp(int32_t &x, int32_t &y, int32_t w, int32_t h, int32_t cell, int32_t amount, uint32_t seed)
{
    // Both offsets are read before x or y moves, so they belong to the same point. With amount 4
    // the shift runs from -4 to 3.
    int32_t nx = fractal(x, y, w, h, cell, 2, seed) - 128, ny = fractal(x, y, w, h, cell, 2, seed + 1) - 128;
    x += nx * amount / 128;
    y += ny * amount / 128;
}

}  // namespace mkart
