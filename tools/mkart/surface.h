// A texture before it becomes palette indices: a height field that lights it
// and, per pixel, a ramp and a level in sixteenths of a ramp step.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkart/canvas.h"

namespace mkart {

struct surface {
    int32_t w, h;
    std::vector<int32_t> height, level;
    std::vector<uint8_t> rampof;

    surface(int32_t w_, int32_t h_, int32_t r);
    size_t at(int32_t x, int32_t y) const { return static_cast<size_t>(wrapi(x, w) * h + wrapi(y, h)); }
    int32_t &ht(int32_t x, int32_t y) { return height[at(x, y)]; }
    int32_t &lv(int32_t x, int32_t y) { return level[at(x, y)]; }
    void set(int32_t x, int32_t y, int32_t r, int32_t lev)
    {
        rampof[at(x, y)] = static_cast<uint8_t>(r);
        level[at(x, y)] = lev * 16;
    }
};

// Light from the top left: each level gains (height up-left - height
// down-right) * gain / 64 sixteenths. With wrap the neighbours of the edges
// are taken from the opposite side.
void emboss(surface &s, int32_t gain, bool wrap);
// To palette indices; dither spreads the sixteenths over a 4 x 4 pattern.
void render(const surface &s, canvas &c, bool dither);

}  // namespace mkart
