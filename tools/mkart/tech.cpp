// Machinery: tech panels laid out by splitting the tile, computer consoles
// with blinking lights, ceiling tiles and light panels.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// What the panels of one tile share: r is their ramp, accent the ramp of lit lamps, and base the
// level in whole ramp steps, multiplied by 16 where it is stored. The functions add different
// offsets to seed so that layout, noise and lamps draw separate hashes.
struct techstyle {
    int32_t r, accent, base;
    uint32_t seed;
};

// One leaf of the layout: a panel with an inset edge and some detail.
void panel(surface &s, const techstyle &st, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // The hash takes only the corners and the seed, so each pixel of a panel sees the same kind
    // and tint, and the same seed gives the same tile again.
    uint32_t hv = hash(x0 * 7 + y0, x1 * 13 + y1, st.seed);
    // Kinds 0, 6 and 7 have no case below and stay plain, so three values in eight leave a bare
    // panel.
    int32_t kind = static_cast<int32_t>(hv % 8);
    int32_t tint = static_cast<int32_t>((hv >> 8) % 5) - 2;
    int32_t w = x1 - x0, h = y1 - y0;
    for (int32_t x = x0; x < x1; x++)
        for (int32_t y = y0; y < y1; y++) {
            size_t i = s.at(x, y);
            int32_t lx = x - x0, ly = y - y0;
            int32_t n = fractal(x, y, s.w, s.h, 16, 3, st.seed + 3);
            s.rampof[i] = static_cast<uint8_t>(st.r);
            s.level[i] = (st.base + tint) * 16 + (n - 128) / 5;
            s.height[i] = 240;
            // Only the left and top sides get a groove. The right and bottom sides are closed by
            // the groove of the next panel, or by the one at the opposite tile edge when the
            // texture repeats.
            if (lx == 0 || ly == 0) {  // groove between panels
                s.height[i] = 0;
                s.level[i] = (st.base - 8) * 16;
                continue;
            }
            if (lx == 1 || ly == 1 || lx == w - 1 || ly == h - 1) s.height[i] = 200;
            // Detail keeps three pixels clear of the panel bounds. A panel 16 wide has iw = 10,
            // with ix from 0 to 9 at lx 3 to 12; a panel 6 wide or less has no inner pixels.
            int32_t ix = lx - 3, iy = ly - 3, iw = w - 6, ih = h - 6;
            bool inner = ix >= 0 && iy >= 0 && ix < iw && iy < ih;
            switch (kind) {
            case 1:  // vents
                if (inner && iy % 3 == 1) {
                    s.height[i] = 120;
                    s.level[i] = 2 * 16;
                }
                break;
            case 2:  // a row of lamps
                if (inner && iw >= 4 && ih >= 3 && iy >= ih / 2 - 1 && iy <= ih / 2 && ix % 4 < 2) {
                    // ix / 4 gives both columns of a lamp one hash, so the lamp is lit or dark as
                    // a whole.
                    bool on = (hash(x0 + ix / 4, y0, st.seed + 11) & 3) != 0;
                    s.rampof[i] = static_cast<uint8_t>(on ? st.accent : grey);
                    s.level[i] = on ? (ix % 4 == 0 && iy == ih / 2 - 1 ? 30 : 24) * 16 : 6 * 16;
                    s.height[i] = 260;
                }
                break;
            case 3:  // hazard stripes
                if (inner && w >= 12 && h >= 8) {
                    // Pixels with equal ix + iy share a band, which makes the stripes diagonal,
                    // each four pixels wide along a row.
                    bool band = ((ix + iy) / 4) & 1;
                    s.rampof[i] = static_cast<uint8_t>(band ? lava : grey);
                    s.level[i] = band ? 22 * 16 : 4 * 16;
                }
                break;
            case 4:  // a pipe along the longer side
                if (inner) {
                    int32_t across = w >= h ? iy : ix, span = w >= h ? ih : iw;
                    // d is twice the distance from the pipe's centre line, which keeps half pixels
                    // exact for an even span. With span 10, across 0 gives d = -9 and q = 100 - 81
                    // = 19, while across 4 and 5 give d = -1 and 1 and q = 99, so the profile is
                    // round and symmetric.
                    int32_t d = 2 * across - span + 1;
                    int32_t q = span * span - d * d;
                    s.height[i] = 240 + (q > 0 ? isqrt(q) * 30 : 0);
                    s.level[i] += 32;
                }
                break;
            case 5:  // recessed inner panel
                if (inner) s.height[i] = 160;
                break;
            default: break;
            }
            // Screws in the corners of larger panels.
            if (w >= 10 && h >= 10 && (lx == 3 || lx == w - 3) && (ly == 3 || ly == h - 3)) {
                // This comes after the switch so that screws cover the detail of any kind. Offsets
                // 3 and w - 3 lie equally far from this panel's groove at 0 and the next one's at
                // w.
                s.height[i] = 300;
                s.level[i] = (st.base + 4) * 16;
            }
        }
}

// Cuts the rectangle in two until a piece becomes a panel. The halves share the cut line as an
// exclusive end and an inclusive start, so the panels cover the tile without gaps or overlap.
// Depth drops by one per level, which bounds the recursion and allows at most 2^depth panels.
void split(surface &s, const techstyle &st, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t depth)
{
    int32_t w = x1 - x0, h = y1 - y0;
    uint32_t hv = hash(x0 + 97 * y0, w + 31 * h, st.seed + 1);
    // The longer side is cut, which keeps pieces from becoming slivers; a square takes its
    // direction from the hash.
    bool vertical = w > h ? true : h > w ? false : (hv & 1) != 0;
    int32_t len = vertical ? w : h;
    // Below depth 3 a piece stops early for one hash value in four, which mixes large panels with
    // small ones. At depth 3 and above only a side shorter than 16 stops it.
    if (depth == 0 || len < 16 || (depth < 3 && (hv >> 4) % 4 == 0)) {
        panel(s, st, x0, y0, x1, y1);
        return;
    }
    // Cut on a multiple of 4 between a quarter and three quarters.
    int32_t steps = len / 4;
    // A len of 64 has 16 steps, so cut is 4 * (4 + 0..7), from 16 to 44. A len of 16 has 4 steps
    // and gives 4 or 8.
    int32_t cut =
        4 * (steps / 4 + static_cast<int32_t>((hv >> 8) % static_cast<uint32_t>(steps / 2 > 0 ? steps / 2 : 1)));
    if (cut <= 0 || cut >= len) cut = len / 2;
    if (vertical) {
        split(s, st, x0, y0, x0 + cut, y1, depth - 1);
        split(s, st, x0 + cut, y0, x1, y1, depth - 1);
    } else {
        split(s, st, x0, y0, x1, y0 + cut, depth - 1);
        split(s, st, x0, y0 + cut, x1, y1, depth - 1);
    }
}

}  // namespace

void gentech(canvas &c, args &a)
{
    techstyle st{a.ramp("ramp", blue), a.ramp("accent", cyan), a.num("level", 13, 0, 31), a.seed()};
    int32_t depth = a.num("depth", 4, 1, 8);
    surface s(c.w, c.h, st.r);
    split(s, st, 0, 0, c.w, c.h, depth);
    // Wrapping lets the grooves at x = 0 and y = 0 shade the last column and row too, as they meet
    // when the tile repeats.
    emboss(s, a.num("light", 10, 0, 64), true);
    render(s, c, false);
}

// A console: a screen of text lines above rows of buttons and lamps. Frame
// numbers change which lamps are lit and scroll the screen.
void gencomputer(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), scr = a.ramp("screen", green), frame = a.num("frame", 0, 0, 63);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    int32_t sx0 = 6, sy0 = 5, sx1 = c.w - 7, sy1 = c.h / 2;
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            s.level[i] = 12 * 16 + (n - 128) / 5;
            s.height[i] = 200;
            if (x == 0 || y == 0) {
                s.height[i] = 0;
                s.level[i] = 3 * 16;
            }
            bool inscreen = x >= sx0 && x <= sx1 && y >= sy0 && y <= sy1;
            if (x >= sx0 - 2 && x <= sx1 + 2 && y >= sy0 - 2 && y <= sy1 + 2 && !inscreen) s.height[i] = 120;  // bezel
            if (inscreen) {
                s.rampof[i] = static_cast<uint8_t>(scr);
                s.height[i] = 100;
                // Each text row takes three pixel lines and inks the middle one. The top screen
                // line gives -1, which divides to row 0 with remainder -1, so it stays blank.
                int32_t row = (y - sy0 - 1) / 3, lx = x - sx0 - 2;
                // Text line lengths scroll by one line per frame.
                int32_t len =
                    static_cast<int32_t>(hash(row + frame, 0, seed + 3) % static_cast<uint32_t>(sx1 - sx0 - 4));
                // Length and gaps both hash row + frame, so a row shows in the next frame what the
                // row below it shows now, and the text moves up. lx / 3 blanks three columns
                // together, like a missing character.
                bool ink =
                    (y - sy0 - 1) % 3 == 1 && lx >= 0 && lx < len && (hash(lx / 3, row + frame, seed + 4) & 7) != 0;
                s.level[i] = ink ? 24 * 16 : 3 * 16 + ((y & 1) ? 0 : 8);
            }
        }
    // Lamps and buttons below the screen.
    for (int32_t row = 0; row < 3; row++)
        for (int32_t k = 0; k < 6; k++) {
            // On a 64 x 64 canvas the cells cover x 7 to 56 and y 41 to 60.
            int32_t bx = 7 + k * 9, by = c.h / 2 + 9 + row * 8;
            uint32_t hv = hash(k, row, seed + 5);
            bool lamp = (hv & 3) != 0;
            // Only this hash takes the frame, so lamps blink while their places and colours stay
            // fixed. k is below 6, so k + 7 * row differs for each cell.
            bool on = lamp && (hash(k + 7 * row, frame, seed + 6) & 1);
            // The shift leaves 24 bits, so the cast cannot turn negative and the remainder is 0, 1
            // or 2.
            int32_t lr = static_cast<int32_t>(hv >> 8) % 3 == 0   ? red
                         : static_cast<int32_t>(hv >> 8) % 3 == 1 ? cyan
                                                                  : green;
            for (int32_t x = 0; x < 5; x++)
                for (int32_t y = 0; y < 4; y++) {
                    size_t i = s.at(bx + x, by + y);
                    s.height[i] = 300;
                    if (lamp) {
                        s.rampof[i] = static_cast<uint8_t>(lr);
                        s.level[i] = (on ? (x == 1 && y == 1 ? 31 : 25) : 7) * 16;
                    } else {
                        s.level[i] = 18 * 16;
                    }
                }
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, false);
}

// Ceiling tiles in a metal grid, with pinholes.
void genceiling(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 22, 0, 31), cell = a.num("cell", 32, 8, 256);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t lx = x % cell, ly = y % cell;
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            // Dividing by cell gives a whole ceiling tile one tint.
            int32_t tint = static_cast<int32_t>(hash8(x / cell, y / cell, seed) >> 6) - 1;
            s.level[i] = (base + tint) * 16 + (n - 128) / 5;
            s.height[i] = 100;
            // The bars take the first two pixels of each cell, at 0, 1, 32 and 33 for cell 32.
            // Pinholes are tried only off the bars, and they darken the level without changing the
            // height.
            if (lx < 2 || ly < 2) {
                s.height[i] = 200;
                s.level[i] = (base - 6) * 16;
            } else if (hash8(x, y, seed + 1) < 14) {
                s.level[i] -= 5 * 16;
            }
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, false);
}

// A light panel: a metal frame round a glowing diffuser grid.
void genlight(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), glow = a.ramp("glow", grey);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    int32_t bw = c.w / 8;
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal(x, y, c.w, c.h, 16, 2, seed);
            int32_t ex = x < c.w - 1 - x ? x : c.w - 1 - x, ey = y < c.h - 1 - y ? y : c.h - 1 - y;
            int32_t e = ex < ey ? ex : ey;
            if (e < bw) {
                s.level[i] = 14 * 16 + (n - 128) / 5;
                // The innermost ring of the frame sits at 150, between 300 and the diffuser's 100,
                // which bevels the step down.
                s.height[i] = 300 - (e == bw - 1 ? 150 : 0);
            } else {
                s.rampof[i] = static_cast<uint8_t>(glow);
                // Brightest in the middle, a faint diffuser grid.
                int32_t d = e - bw;
                // The glow climbs from 26 at the frame to 30 from d = 8 inwards. Grid lines lose
                // 40 sixteenths, two and a half steps: d = 5 gives 28 * 16 = 448, or 408 on a
                // line.
                s.level[i] = (26 + (d > 8 ? 4 : d / 2)) * 16 + (((x - bw) % 6 == 0 || (y - bw) % 6 == 0) ? -40 : 0);
                s.height[i] = 100;
            }
        }
    emboss(s, a.num("light", 4, 0, 64), false);
    render(s, c, false);
}

}  // namespace mkart
