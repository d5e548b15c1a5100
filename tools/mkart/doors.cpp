// Doors: a wooden door with iron bands, a riveted metal door and a sliding
// tech door.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// Paints plank grain first, then seams, then iron bands, then the handle; each later layer
// overwrites level and height, so the bands must follow the seams to run unbroken across them.
// Levels are kept in sixteenths of a ramp level, hence the factors of 16.
void wooddoor(surface &s, uint32_t seed, int32_t base)
{
    // Four planks, 16 pixels each at width 64. The width must be at least 4, because x is divided
    // by pw below, and a width that is no multiple of 4 leaves a narrow fifth plank.
    int32_t pw = s.w / 4;
    for (int32_t x = 0; x < s.w; x++)
        for (int32_t y = 0; y < s.h; y++) {
            size_t i = s.at(x, y);
            int32_t id = x / pw, u = x % pw;
            int32_t wob = fractal2(x, y, s.w, s.h, 2, 32, 3, seed) - 128;
            // Two full sine turns cross each plank. The noise bends them into grain, and id * 300
            // shifts the phase so that neighbouring planks do not match.
            int32_t ring = isin(u * 1024 * 2 / pw + wob * 6 + id * 300);
            s.rampof[i] = brown;
            // The hash depends on the plank alone, giving it one offset of -2..2 levels. Only sine
            // values above 140 darken the wood, which keeps the grain lines narrow: at the peak of
            // 256 the loss is 116 / 2 = 58, under four levels.
            s.level[i] =
                (base + static_cast<int32_t>(hash8(id, 0, seed) % 5) - 2) * 16 - (ring > 140 ? ring - 140 : 0) / 2;
            s.height[i] = 200;
            if (u == 0) {
                s.level[i] = (base - 8) * 16;
                s.height[i] = 0;
            }
            // Two iron bands with rivets.
            int32_t b1 = s.h / 5, b2 = s.h - s.h / 5 - 6;
            // At height 64 the bands fill rows 12..17 and 46..51, leaving 12 rows above the upper
            // one and below the lower.
            bool band = (y >= b1 && y < b1 + 6) || (y >= b2 && y < b2 + 6);
            if (band) {
                int32_t by = y >= b2 ? y - b2 : y - b1;
                s.rampof[i] = grey;
                s.level[i] = (7 + (by == 0 ? 3 : 0)) * 16 + (hash8(x, y, seed + 1) & 15);
                s.height[i] = 320;
                // Rivets are 2 by 2 pixels, one every 8 columns, in the middle rows of the 6-row
                // band.
                if (by >= 2 && by <= 3 && x % 8 >= 3 && x % 8 <= 4) {
                    s.level[i] = 14 * 16;
                    s.height[i] = 380;
                }
            }
        }
    // A ring handle.
    int32_t hx = s.w * 3 / 4, hy = s.h / 2;
    for (int32_t y = -5; y <= 5; y++)
        for (int32_t x = -5; x <= 5; x++) {
            int32_t d = x * x + y * y;
            // Squared distances 12..25 keep a ring about 3.5 to 5 pixels in radius; the wood
            // inside it stays as painted.
            if (d >= 12 && d <= 25) {
                size_t i = s.at(hx + x, hy + y);
                s.rampof[i] = grey;
                s.level[i] = 12 * 16;
                s.height[i] = 420;
            }
        }
}

void metaldoor(surface &s, uint32_t seed, int32_t r, int32_t base)
{
    for (int32_t x = 0; x < s.w; x++)
        for (int32_t y = 0; y < s.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal2(x, y, s.w, s.h, 2, 32, 3, seed);
            s.rampof[i] = static_cast<uint8_t>(r);
            s.level[i] = base * 16 + (n - 128) / 4;
            s.height[i] = 300;
            // Distances to the nearest side and to the nearest of top and bottom, 0 on the
            // outermost pixels, so one test covers all four edges.
            int32_t ex = x < s.w - 1 - x ? x : s.w - 1 - x, ey = y < s.h - 1 - y ? y : s.h - 1 - y;
            if (ex < 4 || ey < 4) {  // frame
                s.height[i] = 360;
                s.level[i] += 2 * 16;
                if ((ex == 2 || ey == 2) && ((x + y) % 6 == 0)) {
                    s.height[i] = 420;
                    s.level[i] = (base + 6) * 16;
                }
            }
            // Two recessed panels.
            int32_t px0 = 9, px1 = s.w - 10;
            bool p1 = x >= px0 && x <= px1 && y >= 10 && y <= s.h / 2 - 6;
            // The lower panel ends five rows above the hazard stripes. At height 128 the panels
            // take rows 10..58 and 66..104, with a 7-row bar between them.
            bool p2 = x >= px0 && x <= px1 && y >= s.h / 2 + 2 && y <= s.h - 24;
            if (p1 || p2) {
                s.height[i] = 60;
                s.level[i] -= 16;
            }
            // Hazard stripes across the foot.
            if (y >= s.h - 18 && y <= s.h - 7 && ex >= 4) {
                // Stripes are 5 pixels wide along x and slant because x + y is constant on a
                // diagonal.
                bool band = ((x + y) / 5) & 1;
                s.rampof[i] = static_cast<uint8_t>(band ? lava : grey);
                s.level[i] = (band ? 21 : 4) * 16 + (n - 128) / 6;
                s.height[i] = 330;
            }
        }
}

void techdoor(surface &s, uint32_t seed, int32_t r, int32_t accent, int32_t base)
{
    int32_t mid = s.w / 2;
    for (int32_t x = 0; x < s.w; x++)
        for (int32_t y = 0; y < s.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal(x, y, s.w, s.h, 16, 3, seed);
            s.rampof[i] = static_cast<uint8_t>(r);
            s.level[i] = base * 16 + (n - 128) / 5;
            s.height[i] = 300;
            // Both halves count outwards from 0, so they mirror each other: at width 64, columns
            // 31 and 32 both give 0 and the seam is two pixels wide.
            int32_t dx = x < mid ? mid - 1 - x : x - mid;  // distance from the seam
            if (dx == 0) {
                s.height[i] = 0;
                s.level[i] = 2 * 16;
            }
            // Chevrons pointing at the seam.
            int32_t cy = wrapi(y - dx, 16);
            if (dx >= 5 && dx < s.w / 2 - 4 && cy < 3 && y > 16 && y < s.h - 16) {
                s.height[i] = 520;
                s.level[i] += 3 * 16;
            }
            // Light strips beside the seam.
            if (dx >= 2 && dx <= 3 && y > 8 && y < s.h - 8) {
                s.rampof[i] = static_cast<uint8_t>(accent);
                s.level[i] = (dx == 2 ? 28 : 22) * 16;
                s.height[i] = 320;
            }
            int32_t ex = x < s.w - 1 - x ? x : s.w - 1 - x, ey = y < s.h - 1 - y ? y : s.h - 1 - y;
            // The frame comes last to close the seam at top and bottom. It leaves rampof alone,
            // which works because the light strips stop short of it.
            if (ex < 3 || ey < 3) {
                s.height[i] = 420;
                s.level[i] = (base - 3) * 16;
            }
        }
}

}  // namespace

void gendoor(canvas &c, args &a)
{
    std::string style = a.str("style", "wood");
    int32_t r = a.ramp("ramp", grey), accent = a.ramp("accent", cyan);
    int32_t base = a.num("level", 14, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    if (style == "wood")
        wooddoor(s, seed, base);
    else if (style == "metal")
        metaldoor(s, seed, r, base);
    else if (style == "tech")
        techdoor(s, seed, r, accent, base);
    else
        a.fail("style must be wood, metal or tech");
    // Emboss works on the surface and render fills the canvas from it, so the relief has to be
    // applied first.
    emboss(s, a.num("light", 12, 0, 64), false);
    render(s, c, false);
}

}  // namespace mkart
