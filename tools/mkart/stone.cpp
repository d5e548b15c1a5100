// Stone: laid blocks, cobbles, rough rock, polished marble and concrete.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

// Rows of blocks bh high and bw wide, each row shifted by a random amount,
// with mortar joints, chipped edges and a tint per block.
void genblocks(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), mr = a.ramp("mortar_ramp", grey);
    int32_t bw = a.num("bw", 32, 4, 256), bh = a.num("bh", 16, 4, 256), m = a.num("mortar", 2, 1, 4);
    int32_t base = a.num("level", 15, 0, 31), tint = a.num("tint", 3, 0, 10), ml = a.num("mortar_level", 7, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t row = y / bh;
            // Odd rows start half a block along, and each row then moves 0 to 3 eighths further.
            // With bw 32, even rows shift by 0 to 12 and odd rows by 16 to 28, so the upright
            // joints of adjoining rows in the tile never line up.
            int32_t off = (row & 1) * (bw / 2) + (hash8(row, 0, seed) & 3) * (bw / 8);
            int32_t bx = wrapi(x + off, bw), by = y % bh;
            // The wrap gives a block cut by the right edge the same id, and so the same tint, as
            // its other half at the left. With width 64, bw 32 and off 16, x = 63 gives 79 / 32 =
            // 2, which wraps to 0, the id at x = 0. This needs bw to divide the width.
            int32_t id = wrapi((x + off) / bw, c.w / bw);
            // edge ends up as the smallest distance to the block's four sides. The joint takes the
            // first m columns and rows of each cell, where edge is negative; with m 2, bx = 2 and
            // bx = bw - 1 both give 0.
            int32_t edge = bx - m;
            edge = edge < bw - 1 - bx ? edge : bw - 1 - bx;
            edge = edge < by - m ? edge : by - m;
            edge = edge < bh - 1 - by ? edge : bh - 1 - by;
            int32_t n = fractal(x, y, c.w, c.h, 16, 4, seed);
            int32_t chip = fractal(x, y, c.w, c.h, 4, 2, seed + 7);
            // High noise turns parts of a block's outer two pixels into mortar, which makes the
            // chips.
            bool mortar = edge < 0 || (edge < 2 && chip > 190);
            size_t i = s.at(x, y);
            if (mortar) {
                s.rampof[i] = static_cast<uint8_t>(mr);
                s.level[i] = ml * 16 + (n - 128) / 6;
                s.height[i] = n / 8;
            } else {
                // Scales the hash to -tint..tint: with tint 3, a hash of 0 gives -3 and 255 gives
                // 255 * 7 / 256 - 3 = 3.
                int32_t t = (hash8(row, id, seed + 1) * (2 * tint + 1) / 256 - tint);
                s.rampof[i] = static_cast<uint8_t>(r);
                s.level[i] = (base + t) * 16 + (n - 128) * 3 / 8 + (hash8(x, y, seed + 2) & 15) - 8;
                // The rim rises by 90 a pixel for three pixels, a bevel for emboss to light.
                s.height[i] = 300 + (edge < 3 ? edge * 90 : 270) + n;
            }
        }
    emboss(s, a.num("light", 6, 0, 64), true);
    render(s, c, false);
}

// Rounded stones between dark gaps, one per cellular-noise cell.
void gencobble(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), cell = a.num("cell", 16, 4, 64);
    int32_t base = a.num("level", 14, 0, 31), tint = a.num("tint", 4, 0, 10), gap = a.num("gap", 20, 4, 100);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            cellinfo ci = cells(x, y, c.w, c.h, cell, seed);
            int32_t edge = ci.f2 - ci.f1;  // 1/16 pixel from the boundary, doubled
            int32_t n = fractal(x, y, c.w, c.h, 8, 3, seed + 3);
            size_t i = s.at(x, y);
            if (edge < gap) {
                s.level[i] = (base - 9) * 16 + (n - 128) / 4;
                // The gap climbs towards 2 * gap, the height the stone starts from, so only noise
                // adds a step at the rim.
                s.height[i] = edge * 2;
            } else {
                int32_t d = edge - gap;
                // Past 160 the dome stops rising, so large stones have flat tops.
                int32_t dome = d > 160 ? 160 : d;
                // The unsigned remainder cannot be negative: tint 4 gives 0..8, less 4, so -4..4.
                int32_t t = static_cast<int32_t>(ci.id % static_cast<uint32_t>(2 * tint + 1)) - tint;
                s.level[i] = (base + t) * 16 + (n - 128) / 3;
                s.height[i] = 2 * gap + dome * 3 + n / 2;
            }
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, false);
}

// Rough rock: layered noise lit strongly, broken into facets by wandering
// dark cracks.
void genrock(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 13, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t n = fractal(x, y, c.w, c.h, 32, 5, seed);
            int32_t f = fractal(x, y, c.w, c.h, 8, 3, seed + 5);
            int32_t wx = x, wy = y;
            // warp moves wx and wy in place. The two noise layers above keep the straight
            // coordinates, so only facets and cracks wander.
            warp(wx, wy, c.w, c.h, 16, 5, seed + 8);
            cellinfo ci = cells(wx, wy, c.w, c.h, 16, seed + 9);
            size_t i = s.at(x, y);
            // Each facet leans its own way: a tilt from its id.
            int32_t tilt = static_cast<int32_t>(ci.id & 15) - 8;
            s.height[i] = n * 4 + f * 3 + (ci.dx * tilt) / 8;
            // tilt runs from -8 to 7, which makes a facet up to two levels darker or nearly two
            // brighter.
            s.level[i] = base * 16 + (n - 128) * 3 / 4 + (f - 128) / 3 + tilt * 4;
            int32_t edge = ci.f2 - ci.f1;
            // Both cuts are deepest on the boundary, 98 darker (about six levels) and 420 lower,
            // and fade out at edge 14 without a hard step.
            if (edge < 14) {
                s.level[i] -= (14 - edge) * 7;
                s.height[i] -= (14 - edge) * 30;
            }
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, false);
}

// Polished slabs with soft winding veins and thin joints.
void genmarble(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), vr = a.ramp("vein_ramp", grey);
    int32_t base = a.num("level", 24, 0, 31), slab = a.num("slab", 32, 8, 256);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t wx = x, wy = y;
            warp(wx, wy, c.w, c.h, 32, 12, seed + 1);
            int32_t n = fractal(wx, wy, c.w, c.h, 32, 4, seed);
            int32_t cloud = fractal(x, y, c.w, c.h, 16, 3, seed + 2);
            // Veins where the warped noise crosses its middle.
            int32_t v = n - 128;
            v = v < 0 ? -v : v;
            int32_t v2 = fractal(wx, wy, c.w, c.h, 16, 3, seed + 3) - 128;
            v2 = v2 < 0 ? -v2 : v2;
            size_t i = s.at(x, y);
            int32_t sx = x % slab, sy = y % slab;
            int32_t tint = static_cast<int32_t>(hash8(x / slab, y / slab, seed) >> 6);
            s.level[i] = (base - tint) * 16 + (cloud - 128) / 3;
            // A main vein is darkest at its middle, by 144 or nine levels, and only 12 at v = 11.
            // Fine veins are tried only outside it, so the two never add up.
            if (v < 12) {
                s.rampof[i] = static_cast<uint8_t>(vr);
                s.level[i] -= (12 - v) * 12;
            } else if (v2 < 5) {
                s.level[i] -= (5 - v2) * 10;
            }
            // Comes last so that the joints cut through the veins.
            if (sx == 0 || sy == 0) {
                s.rampof[i] = static_cast<uint8_t>(grey);
                s.level[i] = (base - 12) * 16;
            }
        }
    // No heights were set and emboss is left out, so the slabs stay flat and polished.
    render(s, c, true);
}

// Poured concrete: fine grain, damp stains, form-board seams and tie holes.
void genconcrete(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 16, 0, 31), form = a.num("form", 32, 8, 256);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t stain = fractal(x, y, c.w, c.h, 32, 3, seed);
            int32_t grain = hash8(x, y, seed + 1);
            size_t i = s.at(x, y);
            s.level[i] = base * 16 + (stain - 128) * 3 / 8 + (grain - 128) / 10;
            s.height[i] = grain / 3;
            if (y % form == 0) {
                // Lies below the grain, whose heights start at 0, so the seam reads as a groove.
                s.height[i] = -60;
                s.level[i] -= 24;
            }
            // Tie holes sit midway between seams, two per form width. With form 32 they start at x
            // = 8 and 24 and y = 16, and the limit of 2 makes each one 2 by 2 pixels.
            int32_t hx = wrapi(x - form / 4, form / 2), hy = wrapi(y - form / 2, form);
            if ((hx - 0) * (hx - 0) + (hy - 0) * (hy - 0) <= 2 || (hx == 0 && hy == 0)) {
                s.height[i] = -200;
                // Set rather than subtracted, so stain and grain do not show inside a hole.
                s.level[i] = (base - 10) * 16;
            }
        }
    emboss(s, a.num("light", 6, 0, 64), true);
    render(s, c, false);
}

}  // namespace mkart
