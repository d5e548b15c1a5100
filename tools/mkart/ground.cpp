// Ground: grass, dirt, sand and tiled floors.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

// Grass: a mottled green base under many short blades, with bare patches.
void gengrass(canvas &c, args &a)
{
    // Even bare = 0 leaves some earth, because the threshold below is bare / 2 + 40: the default
    // 40 gives 60, and 256 gives 168.
    int32_t r = a.ramp("ramp", green), base = a.num("level", 11, 0, 31), bare = a.num("bare", 40, 0, 256);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t n = fractal(x, y, c.w, c.h, 16, 4, seed);
            size_t i = s.at(x, y);
            s.level[i] = base * 16 + (n - 128) / 2;
            s.height[i] = n;
            // A second noise field with its own seed places the bare patches, so they do not
            // simply follow the light and dark mottling.
            int32_t p = fractal(x, y, c.w, c.h, 16, 3, seed + 1);
            if (p < bare / 2 + 40) {
                s.rampof[i] = brown;
                s.level[i] = (9 + (p & 3)) * 16 + (n - 128) / 3;
            }
        }
    // Blades: short strokes leaning a little, lighter at the tip.
    int32_t blades = c.w * c.h / 3;
    // One stroke per three pixels, 1365 on a 64 by 64 tile. All traits of a blade come from
    // different shifts of one hash, so the same seed grows the same grass.
    for (int32_t k = 0; k < blades; k++) {
        uint32_t hv = hash(k, 0, seed + 2);
        int32_t x = static_cast<int32_t>(hv % static_cast<uint32_t>(c.w)),
                y = static_cast<int32_t>((hv >> 10) % static_cast<uint32_t>(c.h));
        int32_t len = 2 + static_cast<int32_t>((hv >> 20) & 3), lean = static_cast<int32_t>((hv >> 24) % 3) - 1;
        int32_t lvl = base - 2 + static_cast<int32_t>((hv >> 26) & 7);
        for (int32_t j = 0; j < len; j++) {
            // Halving the lean moves the blade one column every two pixels: offsets 0, 0, 1, 1, 2
            // for the longest. Near the top y - j goes negative, so this relies on s.at accepting
            // coordinates beyond the edge.
            size_t i = s.at(x + (lean * j) / 2, y - j);
            // The ramp is set again because blades also grow over the brown patches.
            s.rampof[i] = static_cast<uint8_t>(r);
            s.level[i] = (lvl + j * 2) * 16;
            s.height[i] = 200 + j * 40;
        }
    }
    emboss(s, a.num("light", 3, 0, 64), true);
    render(s, c, false);
}

// Dirt: lumpy earth with pebbles.
void gendirt(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", brown), base = a.num("level", 9, 0, 31), stones = a.num("stones", 24, 0, 256);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t n = fractal(x, y, c.w, c.h, 32, 5, seed);
            int32_t f = hash8(x, y, seed + 1);
            size_t i = s.at(x, y);
            s.level[i] = base * 16 + (n - 128) / 2 + (f - 128) / 8;
            s.height[i] = n * 2 + f / 4;
        }
    for (int32_t k = 0; k < stones; k++) {
        uint32_t hv = hash(k, 1, seed + 3);
        int32_t cx = static_cast<int32_t>(hv % static_cast<uint32_t>(c.w)),
                cy = static_cast<int32_t>((hv >> 10) % static_cast<uint32_t>(c.h));
        int32_t rad = 1 + static_cast<int32_t>((hv >> 20) % 3);
        int32_t sr = (hv >> 24) & 1 ? grey : r, sl = 10 + static_cast<int32_t>((hv >> 25) & 7);
        for (int32_t y = -rad; y <= rad; y++)
            for (int32_t x = -rad; x <= rad; x++) {
                int32_t d = x * x + y * y;
                // The extra rad / 2 rounds the pebble: radius 1 gives a plus of five pixels, and
                // radius 2 a 5 by 5 square without its corners.
                if (d > rad * rad + rad / 2) continue;
                size_t i = s.at(cx + x, cy + y);
                s.rampof[i] = static_cast<uint8_t>(sr);
                s.level[i] = sl * 16 - d * 4;
                // Added to the ground, not set, so lumps below still show and overlapping pebbles
                // pile up. For radius 2 the dome adds 300 at the centre and falls to 0 at d = 5.
                s.height[i] += (rad * rad + 1 - d) * 60;
            }
    }
    emboss(s, a.num("light", 4, 0, 64), true);
    render(s, c, false);
}

// Sand: fine grain over wind ripples.
void gensand(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", brown), base = a.num("level", 20, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t wx = x, wy = y;
            // Bends wx and wy in place, so the ripples meander while the grain below still uses
            // the straight x and y.
            warp(wx, wy, c.w, c.h, 32, 6, seed);
            // Six turns down the height and one across the width; whole turns make the ripples
            // meet at opposite edges.
            int32_t rip = isin(wy * 1024 * 6 / c.h + wx * 1024 / c.w);
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed + 2);
            size_t i = s.at(x, y);
            s.height[i] = rip * 2;
            // Only grain goes into the level. The ripples live in the height, so they depend on
            // the emboss pass to be seen.
            s.level[i] = base * 16 + (n - 128) / 3 + (hash8(x, y, seed + 1) - 128) / 6;
        }
    emboss(s, a.num("light", 3, 0, 64), true);
    render(s, c, false);
}

// Square floor tiles in two alternating colours with grout and the odd crack.
void genfloortiles(canvas &c, args &a)
{
    int32_t r1 = a.ramp("ramp", grey), r2 = a.ramp("ramp2", grey);
    // Both ramps default to grey, so the levels 24 and 8 alone tell the tiles apart. The least
    // cell of 4 still leaves a 2 by 2 face inside grout and bevel.
    int32_t l1 = a.num("level", 24, 0, 31), l2 = a.num("level2", 8, 0, 31), cell = a.num("cell", 16, 4, 128);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r1);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t tx = x / cell, ty = y / cell, lx = x % cell, ly = y % cell;
            bool second = (tx + ty) & 1;
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            size_t i = s.at(x, y);
            s.rampof[i] = static_cast<uint8_t>(second ? r2 : r1);
            s.level[i] = (second ? l2 : l1) * 16 + (n - 128) / 5;
            s.height[i] = 200;
            // Grout takes just the first row and column of a cell; the neighbouring cell supplies
            // the line on the other two sides. The next row and column, at 150, form a bevel up to
            // the face at 200.
            if (lx == 0 || ly == 0) {
                s.rampof[i] = grey;
                s.level[i] = 12 * 16;
                s.height[i] = 0;
            } else if (lx == 1 || ly == 1) {
                s.height[i] = 150;
            }
            // A crack across one tile in eight.
            uint32_t hv = hash(tx, ty, seed + 1);
            // The hash is taken per tile, so all its pixels agree on whether there is a crack and
            // where it lies.
            if ((hv & 7) == 0) {
                int32_t cx = lx, cy = ly;
                warp(cx, cy, c.w, c.h, 8, 3, seed + 2);
                // The crack is a diagonal of the warped local coordinates, shifted by -2..2
                // pixels. The lx and ly tests keep it off grout and bevel.
                if (cx - cy == static_cast<int32_t>((hv >> 4) % 5) - 2 && lx > 1 && ly > 1) s.level[i] -= 6 * 16;
            }
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, false);
}

}  // namespace mkart
