/*
 * Turns per-pixel heights and levels into palette indices. Generators fill height, level and
 * rampof first; emboss then adds the light to level, and render reads only level and rampof.
 * Emboss therefore has to run before render.
 */
#include "tools/mkart/surface.h"

namespace mkart {

surface::surface(int32_t w_, int32_t h_, int32_t r)
    : w(w_),
      h(h_),
      height(static_cast<size_t>(w_ * h_), 0),
      level(static_cast<size_t>(w_ * h_), 0),
      rampof(static_cast<size_t>(w_ * h_), static_cast<uint8_t>(r))
{
}

void emboss(surface &s, int32_t gain, bool wrap)
{
    // The light is gathered apart from the levels and added in one pass at the end. A height step
    // of 200 at gain 5 adds 200 * 5 / 64 = 15 sixteenths.
    std::vector<int32_t> add(s.height.size(), 0);
    for (int32_t x = 0; x < s.w; x++)
        for (int32_t y = 0; y < s.h; y++) {
            int32_t ax = x - 1, ay = y - 1, bx = x + 1, by = y + 1;
            if (!wrap) {
                ax = clampi(ax, 0, s.w - 1);
                ay = clampi(ay, 0, s.h - 1);
                bx = clampi(bx, 0, s.w - 1);
                by = clampi(by, 0, s.h - 1);
            }
            add[s.at(x, y)] = (s.height[s.at(ax, ay)] - s.height[s.at(bx, by)]) * gain / 64;
        }
    for (size_t i = 0; i < add.size(); i++) s.level[i] += add[i];
}

void render(const surface &s, canvas &c, bool dither)
{
    static const int32_t bayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    c = canvas(s.w, s.h, 0);
    for (int32_t x = 0; x < s.w; x++)
        for (int32_t y = 0; y < s.h; y++) {
            size_t i = s.at(x, y);
            int32_t add = dither ? bayer[(y & 3) * 4 + (x & 3)] : 8;
            // Without dither the 8 rounds to the nearest step: 200 becomes 208 >> 4 = 13.
            c.set(x, y, col(s.rampof[i], (s.level[i] + add) >> 4));
        }
}

}  // namespace mkart
