// Sprites modelled from lit ellipsoids: each pixel keeps the nearest
// surface, shaded by its normal against a light from the upper left and in
// front. Coordinates are pixels, z grows towards the viewer.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkart/canvas.h"

namespace mkart {

struct sculpt {
    int32_t w, h;
    std::vector<int32_t> depth;  // 1/256 pixel, INT32_MIN where empty
    std::vector<uint8_t> px;

    sculpt(int32_t w_, int32_t h_);
    // An ellipsoid centred at (cx, cy, cz) with radii rx, ry, rz; its colour
    // is ramp r around level, contrast levels either side with the light.
    void ball(int32_t cx, int32_t cy, int32_t cz, int32_t rx, int32_t ry, int32_t rz, int32_t r, int32_t level,
              int32_t contrast);
    // A limb: balls along the segment, the radius going from r0 to r1.
    void limb(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1, int32_t r0, int32_t r1, int32_t r,
              int32_t level, int32_t contrast);
    // Paints colour v on pixels already covered, inside the ellipse (flat
    // details: eyes, mouths, markings), keeping the depth.
    void paint(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t v);
    // The result, transparent where empty, with a dark outline if outline
    // is not the transparent colour.
    canvas result(uint8_t outlinecolour) const;
};

}  // namespace mkart
