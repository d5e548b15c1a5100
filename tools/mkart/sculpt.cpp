/*
 * Builds a sprite from lit ellipsoids, using a colour buffer and a depth buffer that are both
 * stored column by column at x * h + y. limb is a chain of ball calls, and ball tests and writes
 * the depth, so where solid shapes overlap the nearer one wins. paint only recolours covered
 * pixels, so it has to follow the shapes it marks. result hands out a copy and leaves the
 * sculpture as it was.
 */
#include "tools/mkart/sculpt.h"

#include <climits>

namespace mkart {

sculpt::sculpt(int32_t w_, int32_t h_)
    : w(w_), h(h_), depth(static_cast<size_t>(w_ * h_), INT32_MIN), px(static_cast<size_t>(w_ * h_), clear)
{
}

void sculpt::ball(int32_t cx, int32_t cy, int32_t cz, int32_t rx, int32_t ry, int32_t rz, int32_t r, int32_t level,
                  int32_t contrast)
{
    if (rx < 1 || ry < 1) return;
    for (int32_t y = cy - ry - 1; y <= cy + ry + 1; y++)
        for (int32_t x = cx - rx - 1; x <= cx + rx + 1; x++) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            // Doubled coordinates: pixel centres at odd values.
            int32_t dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy;
            // Normals are in 1/256. With cx 10 and rx 1, columns 9 and 10 give -128 and 128, so
            // the centre lies on the corner between pixels.
            int32_t nx = dx * 256 / (2 * rx), ny = dy * 256 / (2 * ry);
            int32_t q = 65536 - nx * nx - ny * ny;
            if (q < 0) continue;
            int32_t nz = isqrt(q);
            int32_t d = cz * 256 + rz * nz;
            size_t i = static_cast<size_t>(x * h + y);
            // At equal depth the earlier surface stays.
            if (d <= depth[i]) continue;
            depth[i] = d;
            // Light direction (-1, -1, 2) / sqrt 6.
            int32_t light = (-nx - ny + 2 * nz) * 256 / 627;  // -256..256
            // Counted in sixteenths of a level: light 256 with contrast 4 adds 64, four full
            // levels.
            int32_t lev = level * 16 + light * contrast / 16;
            if (light > 230) lev += (light - 230) * 3;  // a highlight
            px[i] = col(r, (lev + 8) >> 4);
        }
}

void sculpt::limb(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1, int32_t r0, int32_t r1,
                  int32_t r, int32_t level, int32_t contrast)
{
    int32_t dx = x1 - x0, dy = y1 - y0;
    int32_t len = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    // Two balls per pixel of length keep the chain closed; the minimum of 1 avoids dividing by
    // zero when both ends share x and y.
    int32_t steps = len > 0 ? len * 2 : 1;
    for (int32_t k = 0; k <= steps; k++) {
        int32_t rad = r0 + (r1 - r0) * k / steps;
        ball(x0 + dx * k / steps, y0 + dy * k / steps, z0 + (z1 - z0) * k / steps, rad, rad, rad, r, level, contrast);
    }
}

void sculpt::paint(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t v)
{
    for (int32_t y = cy - ry; y <= cy + ry; y++)
        for (int32_t x = cx - rx; x <= cx + rx; x++) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            int32_t dx = x - cx, dy = y - cy;
            // The + 1 terms let radius 0 still paint one pixel.
            if (dx * dx * (ry * ry + 1) + dy * dy * (rx * rx + 1) > (rx * rx + 1) * (ry * ry + 1)) continue;
            size_t i = static_cast<size_t>(x * h + y);
            if (px[i] != clear) px[i] = v;
        }
}

canvas sculpt::result(uint8_t outlinecolour) const
{
    canvas c(w, h, clear);
    c.px = px;
    if (outlinecolour != clear) outline(c, outlinecolour);
    return c;
}

}  // namespace mkart
