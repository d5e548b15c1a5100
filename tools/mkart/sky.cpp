// Parallax skies. They repeat around the turn, so every feature wraps at
// the tile's width; the horizon sits at the tile's middle row. They repeat
// upwards too: looking up past the top row shows the bottom rows, so the
// rows from a quarter of the land's height below the horizon on (where the
// ground hides them) are the top row's sky again, and the land stands on
// the horizon.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// The land's heights are measured on this many rows, whatever the tile's
// height: a taller tile shows more sky, not taller hills.
constexpr int32_t LANDROWS = 128;

// Height of a ridge line at column x, between top and bottom rows.
int32_t ridge(int32_t x, int32_t w, int32_t h, int32_t cell, int32_t top, int32_t bottom, uint32_t seed)
{
    int32_t n = fractal(x, 0, w, h, cell, 5, seed);
    return bottom - (bottom - top) * n / 255;
}

}  // namespace

// Day: blue deepening upwards, drifting clouds, and two ranges of
// mountains, the far one hazy with snow on its peaks.
void genskyday(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    int32_t cover = a.num("clouds", 120, 0, 256);
    surface s(c.w, c.h, blue);
    int32_t mid = c.h / 2, wrapband = mid + LANDROWS / 4;
    for (int32_t x = 0; x < c.w; x++) {
        // Both ranges rise from the horizon, the far one the higher.
        int32_t far = ridge(x, c.w, c.h, 64, mid - LANDROWS / 4, mid - LANDROWS / 12, seed);
        int32_t nearr = ridge(x, c.w, c.h, 32, mid - LANDROWS / 10, mid - 2, seed + 7);
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            // Sky gradient: level 9 at the top to 25 at the horizon.
            int32_t t = y < mid ? y : mid;
            s.level[i] = 9 * 16 + t * 16 * 16 / mid;
            if (y >= wrapband) {
                s.level[i] = 9 * 16;
                continue;
            }
            // The clouds thin out towards the top row, which meets the
            // wrapped band's plain sky.
            int32_t n = fractal2(x, y, c.w, c.h, 64, 16, 5, seed + 1);
            int32_t thin = y < c.h / 8 ? (c.h / 8 - y) * 256 / (c.h / 8) : 0;
            int32_t cloud = n - (256 - cover) - thin;
            if (cloud > 0 && y < mid - LANDROWS / 4) {  // above the land
                // Lit from above: the cloud's upper side brighter.
                int32_t up = fractal2(x, y - 3, c.w, c.h, 64, 16, 5, seed + 1) - (256 - cover);
                int32_t lev = 20 * 16 + cloud * 6 + (up > cloud ? 0 : 32);
                if (cloud > 10) {
                    s.rampof[i] = grey;
                    s.level[i] = clampi(lev, 0, 31 * 16);
                } else {
                    s.level[i] += cloud * 16 / 2;
                }
            }
            if (y >= far) {
                int32_t dy = y - far;
                int32_t rn = fractal(x, y, c.w, c.h, 16, 3, seed + 3);
                s.rampof[i] = blue;
                s.level[i] = (17 - dy / 6) * 16 + (rn - 128) / 4;
                if (dy < 3 + (rn >> 6) && far < mid - LANDROWS / 6) {  // snow
                    s.rampof[i] = grey;
                    s.level[i] = (28 - dy) * 16;
                }
            }
            if (y >= nearr) {
                int32_t dy = y - nearr;
                int32_t rn = fractal(x, y, c.w, c.h, 8, 3, seed + 4);
                s.rampof[i] = green;
                s.level[i] = clampi(9 - dy / 5, 2, 31) * 16 + (rn - 128) / 3;
            }
        }
    }
    render(s, c, true);
}

// Night: a violet-black sky full of stars over a city skyline with lit
// windows.
void genskynight(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    surface s(c.w, c.h, violet);
    int32_t mid = c.h / 2, wrapband = mid + LANDROWS / 4;
    // Building outlines: runs of columns of one height.
    std::vector<int32_t> top(static_cast<size_t>(c.w)), bid(static_cast<size_t>(c.w));
    int32_t x = 0, id = 0;
    while (x < c.w) {
        uint32_t hv = hash(id, 0, seed);
        int32_t bw = 6 + static_cast<int32_t>(hv % 14);
        // Every building rises above the horizon.
        int32_t bh = mid - LANDROWS / 4 + static_cast<int32_t>((hv >> 8) % static_cast<uint32_t>(LANDROWS / 4 - 3));
        for (int32_t k = 0; k < bw && x < c.w; k++, x++) {
            top[static_cast<size_t>(x)] = bh;
            bid[static_cast<size_t>(x)] = id;
        }
        id++;
    }
    for (x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t t = y < mid ? y : mid;
            s.rampof[i] = blue;
            s.level[i] = 1 * 16 + t * 9 * 16 / mid;
            uint32_t hv = hash(x, y, seed + 1);
            if (y >= wrapband) s.level[i] = 1 * 16;
            if ((hv & 511) < 3 && (y < mid || y >= wrapband)) {  // stars
                s.rampof[i] = grey;
                s.level[i] = (18 + static_cast<int32_t>((hv >> 9) & 13)) * 16;
            }
            int32_t b = bid[static_cast<size_t>(x)];
            int32_t ty = top[static_cast<size_t>(x)];
            if (y >= ty && y < wrapband) {
                s.rampof[i] = violet;
                s.level[i] = 1 * 16;
                // Windows in a grid per building; some floors dark.
                bool window = ((x + b) % 3 == 1) && ((y - ty) % 4 == 2) && y < c.h - 4;
                bool floorlit = (hash(b, (y - ty) / 4, seed + 5) & 3) != 0;
                if (window && floorlit && (hash(x, y, seed + 2 + static_cast<uint32_t>(b)) & 7) < 3) {
                    s.rampof[i] = lava;
                    s.level[i] = (22 + static_cast<int32_t>(hash8(x, y, seed) & 7)) * 16;
                }
            }
        }
    render(s, c, true);
}

}  // namespace mkart
