// Metal: riveted plates (brushed, optionally rusty), floor gratings and
// tread plate.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// Raises a dome of radius r at (cx, cy).
void rivet(surface &s, int32_t cx, int32_t cy, int32_t r, int32_t lift)
{
    for (int32_t y = -r; y <= r; y++)
        for (int32_t x = -r; x <= r; x++) {
            int32_t d = x * x + y * y;
            // With r = 2 the limit is 5, so the 5 x 5 square loses just its corners (d = 8). A
            // lift of 500 adds 500 at the centre, 100 at d = 4 and 0 at d = 5. It adds to the
            // height already there, so the plate must be laid first.
            if (d <= r * r + r / 2) s.ht(cx + x, cy + y) += (r * r + 1 - d) * lift / (r * r + 1);
        }
}

}  // namespace

// Plates pw x ph with grooves between them, rivets along the plate edges,
// brushed streaks and patches of rust that run down below the rivets.
void genplate(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 15, 0, 31);
    int32_t pw = a.num("pw", 32, 8, 256), ph = a.num("ph", 32, 8, 256);
    int32_t step = a.num("rivets", 8, 0, 64), rust = a.num("rust", 0, 0, 256);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            // Cells 32 wide and 1 high make the brushing run sideways. The later octaves halve the
            // width to 16 and 8 while the height stays at 1.
            int32_t brush = fractal2(x, y, c.w, c.h, 32, 1, 3, seed);
            int32_t blot = fractal(x, y, c.w, c.h, 16, 3, seed + 1);
            int32_t px = x % pw, py = y % ph;
            size_t i = s.at(x, y);
            // The hash takes the plate's indices, not the pixel's, so a whole plate shares one
            // tint of -1 to 2 ramp levels.
            int32_t tint = static_cast<int32_t>(hash8(x / pw, y / ph, seed + 2) >> 6) - 1;
            // Levels are kept in sixteenths of a ramp step: base 15 is 240, brushing moves it by
            // up to 42 and blotches by up to 25.
            s.level[i] = (base + tint) * 16 + (brush - 128) / 3 + (blot - 128) / 5;
            s.height[i] = 200;
            // The groove is the first column and row of each plate, five ramp steps darker. When
            // pw and ph divide the tile, the repeated tile also shows one groove at its seam.
            if (px == 0 || py == 0) {
                s.height[i] = 0;
                s.level[i] -= 5 * 16;
            }
        }
    // Zero turns the rivets off, and must not reach the loops below, where k would stop advancing.
    if (step > 0)
        for (int32_t py = 0; py < c.h; py += ph)
            for (int32_t px = 0; px < c.w; px += pw) {
                for (int32_t k = 4; k < pw - 2; k += step) {
                    rivet(s, px + k, py + 3, 2, 500);
                    rivet(s, px + k, py + ph - 4, 2, 500);
                }
                // Starts one step in because the top row already has a rivet near the corner. With
                // 32 x 32 plates and step 8 the rows use k = 4, 12, 20, 28 and the sides 12 and
                // 20.
                for (int32_t k = 4 + step; k < ph - 4; k += step) {
                    rivet(s, px + 3, py + k, 2, 500);
                    rivet(s, px + pw - 4, py + k, 2, 500);
                }
            }
    if (rust > 0)
        for (int32_t x = 0; x < c.w; x++)
            for (int32_t y = 0; y < c.h; y++) {
                int32_t n = fractal(x, y, c.w, c.h, 16, 4, seed + 5);
                // Streaks: the rust field read a little higher up, stretched.
                int32_t streak = fractal2(x, y - 6, c.w, c.h, 2, 16, 2, seed + 6);
                int32_t v = n + (streak - 128) / 2;
                // A larger rust lowers the threshold: 64 colours pixels above 224, 256 those above
                // 128. Ramp and level are replaced but the height is only added to, so rivets
                // still stand out under rust.
                if (v > 256 - rust / 2) {
                    size_t i = s.at(x, y);
                    s.rampof[i] = brown;
                    s.level[i] = (8 + (v - 200) / 12) * 16 + (hash8(x, y, seed) & 31) - 16;
                    s.height[i] += hash8(x, y, seed + 9) / 4;
                }
            }
    // Plates, rivets and rust must all have set their heights before the embossing, and render
    // comes last to put the finished surface into the canvas.
    emboss(s, a.num("light", 12, 0, 64), true);
    render(s, c, false);
}

// A floor grating: bars both ways over a dark pit.
void gengrate(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 16, 0, 31);
    int32_t cell = a.num("cell", 8, 4, 64), bar = a.num("bar", 2, 1, 16);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            // With cell 8 and bar 2, columns and rows 0 and 1 of each cell are metal. A bar as
            // wide as the cell leaves no pit at all.
            bool bx = x % cell < bar, by = y % cell < bar;
            size_t i = s.at(x, y);
            if (bx || by) {
                s.height[i] = bx && by ? 320 : 260;
                s.level[i] = base * 16 + (n - 128) / 4 + (bx && by ? 16 : 0);
            } else {
                // The pit below, dimly lit.
                s.height[i] = 0;
                // The pit ignores the level argument: it stays near ramp level 3, one step lighter
                // on every eighth diagonal.
                s.level[i] = 3 * 16 + (n - 128) / 8 + (((x + y) & 7) == 0 ? 16 : 0);
            }
        }
    emboss(s, a.num("light", 4, 0, 64), true);
    render(s, c, false);
}

// Tread plate: raised diagonal lozenges in alternating directions.
void gendiamond(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 17, 0, 31), cell = a.num("cell", 8, 4, 32);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            int32_t cx = x % cell - cell / 2, cy = y % cell - cell / 2;
            bool flip = ((x / cell) + (y / cell)) & 1;
            // u runs along the lozenge and v across it. Swapping them in every other cell,
            // checkerboard fashion, turns the lozenge by a right angle.
            int32_t u = flip ? cx + cy : cx - cy, v = flip ? cx - cy : cx + cy;
            int32_t au = u < 0 ? -u : u, av = v < 0 ? -v : v;
            bool ridge = au <= cell / 2 - 1 && av <= 1;
            size_t i = s.at(x, y);
            s.level[i] = base * 16 + (n - 128) / 3;
            // The ridge slopes from its middle to its ends: with cell 8, au goes up to 3 and the
            // height falls from 400 to 340.
            s.height[i] = ridge ? 400 - au * 20 : 0;
        }
    emboss(s, a.num("light", 14, 0, 64), true);
    render(s, c, false);
}

}  // namespace mkart
