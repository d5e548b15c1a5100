// Masked walls one can see through: windows, bars and a chain-link fence.
// Transparent pixels (255) are the openings.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// Renders s into c, leaving the pixels where open is set transparent.
void cut(const surface &s, canvas &c, const std::vector<bool> &open)
{
    render(s, c, false);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++)
            if (open[static_cast<size_t>(x * c.h + y)]) c.set(x, y, clear);
}

}  // namespace

// A window: a frame with mullions dividing it into panes; the panes are open.
void genwindow(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", brown), base = a.num("level", 12, 0, 31);
    int32_t cols = a.num("cols", 2, 1, 8), rows = a.num("rows", 2, 1, 8), frame = a.num("frame", 4, 1, 16);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    std::vector<bool> open(static_cast<size_t>(c.w * c.h), false);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal2(x, y, c.w, c.h, 2, 16, 3, seed);
            s.level[i] = base * 16 + (n - 128) / 3;
            int32_t ex = x < c.w - 1 - x ? x : c.w - 1 - x, ey = y < c.h - 1 - y ? y : c.h - 1 - y;
            int32_t ix = x - frame, iy = y - frame, iw = c.w - 2 * frame, ih = c.h - 2 * frame;
            bool inner = ix >= 0 && iy >= 0 && ix < iw && iy < ih;
            bool mullion = false;
            for (int32_t k = 1; k < cols; k++)
                mullion = mullion || (inner && (ix == k * iw / cols || ix == k * iw / cols - 1));
            for (int32_t k = 1; k < rows; k++)
                mullion = mullion || (inner && (iy == k * ih / rows || iy == k * ih / rows - 1));
            s.height[i] = (ex < 2 || ey < 2) ? 300 : 200;
            if (inner && !mullion)
                open[i] = true;
            else if (mullion)
                s.height[i] = 260;
        }
    emboss(s, a.num("light", 6, 0, 64), false);
    cut(s, c, open);
}

// Bars: round vertical bars spaced gap apart on two cross rails.
void genbars(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 12, 0, 31);
    int32_t gap = a.num("gap", 8, 3, 64), thick = a.num("thick", 3, 1, 16);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    std::vector<bool> open(static_cast<size_t>(c.w * c.h), true);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal(x, y, c.w, c.h, 8, 3, seed);
            int32_t bx = x % gap;
            bool bar = bx < thick;
            bool rail = (y % (c.h / 2)) >= c.h / 4 - 2 && (y % (c.h / 2)) < c.h / 4 + 2;
            if (bar || rail) {
                open[i] = false;
                // Round bars: lit on the left, dark on the right.
                int32_t shade = bar && !rail ? (thick / 2 - bx) * 4 : (rail ? 2 - (y % (c.h / 2) - c.h / 4) : 0);
                s.level[i] = (base + shade) * 16 + (n - 128) / 4;
                s.height[i] = rail ? 300 : 200;
                if ((hash8(x, y, seed + 1) & 31) == 0) {  // rust specks
                    s.rampof[i] = brown;
                    s.level[i] = 10 * 16;
                }
            }
        }
    emboss(s, a.num("light", 3, 0, 64), true);
    cut(s, c, open);
}

// A chain-link fence: wires on both diagonals, twisted where they cross.
void genfence(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 16, 0, 31), cell = a.num("cell", 8, 4, 32);
    surface s(c.w, c.h, r);
    std::vector<bool> open(static_cast<size_t>(c.w * c.h), true);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            bool d1 = wrapi(x + y, cell) == 0, d2 = wrapi(x - y, cell) == 0;
            if (d1 || d2) {
                open[i] = false;
                s.level[i] = (base + (d1 && d2 ? 5 : d1 ? 2 : -2)) * 16;
            }
        }
    cut(s, c, open);
}

}  // namespace mkart
