// Bricks in running bond with mortar, a tint per brick and the odd brick of
// a second colour.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

// Works out for each pixel which brick it lies in, fills colour, level and height, and only then
// shades the finished surface.
void genbrick(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", red), r2 = a.ramp("ramp2", brown), mr = a.ramp("mortar_ramp", grey);
    int32_t bw = a.num("bw", 16, 4, 128), bh = a.num("bh", 8, 2, 64), m = a.num("mortar", 1, 1, 4);
    int32_t base = a.num("level", 11, 0, 31), ml = a.num("mortar_level", 17, 0, 31);
    int32_t odd = a.num("odd", 20, 0, 256);  // out of 256 bricks, how many take ramp2
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t row = y / bh;
            int32_t off = (row & 1) * (bw / 2);
            int32_t bx = wrapi(x + off, bw), by = y % bh;
            // Wrapping the number joins a brick cut by the right edge to its other half: with
            // width 64 and bw 16, row 1 gives x = 56..63 number 4, which becomes 0 like x = 0..7.
            int32_t id = wrapi((x + off) / bw, c.w / bw);
            int32_t n = fractal(x, y, c.w, c.h, 8, 3, seed);
            size_t i = s.at(x, y);
            if (bx < m || by < m) {
                s.rampof[i] = static_cast<uint8_t>(mr);
                s.level[i] = ml * 16 + (n - 128) / 4;
                s.height[i] = 0;
            } else {
                // One hash per brick, so its pixels agree: the low three bits give a tint of
                // -3..4, another byte picks the ramp.
                uint32_t hv = hash(row, id, seed + 1);
                int32_t t = static_cast<int32_t>(hv & 7) - 3;
                s.rampof[i] = static_cast<uint8_t>(static_cast<int32_t>((hv >> 8) & 255) < odd ? r2 : r);
                s.level[i] = (base + t) * 16 + (n - 128) / 3 + (hash8(x, y, seed + 2) & 15) - 8;
                // Distance to the nearest brick edge; heights step 200, 260, 320 before noise,
                // which bevels the rim.
                int32_t e = bx - m < by - m ? bx - m : by - m;
                e = e < bw - 1 - bx ? e : bw - 1 - bx;
                e = e < bh - 1 - by ? e : bh - 1 - by;
                s.height[i] = 200 + (e < 2 ? e * 60 : 120) + n / 4;
            }
        }
    emboss(s, a.num("light", 6, 0, 64), true);
    render(s, c, false);
}

}  // namespace mkart
