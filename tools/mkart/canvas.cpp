/*
 * Drawing primitives and integer maths for palette-index pictures. Pixels are stored column by
 * column, so a pixel's index is x * h + y. Shapes write a single colour index, while paste and
 * outline treat the clear index as transparent. The maths uses no floating point, and wrapi
 * supports both the wrapping pixel access and the periodic sine.
 */
#include "tools/mkart/canvas.h"

#include <cstring>

namespace mkart {

uint8_t col(int32_t r, int32_t level)
{
    // Each ramp spans 32 indices; cyan stops a step early, so as ramp 7 it ends at 254, not 255.
    int32_t top = r == cyan ? 30 : 31;
    return static_cast<uint8_t>(r * 32 + clampi(level, 0, top));
}

int32_t rampbyname(const char *name)
{
    // The position in this list is the ramp number, so the order must match the ramp constants.
    static const char *names[8] = {"grey", "green", "blue", "brown", "red", "violet", "lava", "cyan"};
    for (int32_t i = 0; i < 8; i++)
        if (!std::strcmp(name, names[i])) return i;
    return -1;
}

canvas::canvas(int32_t w_, int32_t h_, uint8_t fill) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), fill) {}

uint8_t canvas::wget(int32_t x, int32_t y) const { return get(wrapi(x, w), wrapi(y, h)); }

void canvas::wset(int32_t x, int32_t y, uint8_t c) { px[static_cast<size_t>(wrapi(x, w) * h + wrapi(y, h))] = c; }

void fillrect(canvas &c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t v)
{
    for (int32_t x = x0; x <= x1; x++)
        for (int32_t y = y0; y <= y1; y++) c.set(x, y, v);
}

void line(canvas &c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t v)
{
    // dy is kept negative so that one error term e serves both axes. From (0, 0) to (3, 1) this
    // plots (0, 0), (1, 0), (2, 1), (3, 1); both ends are included.
    int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y0 - y1 : y1 - y0;
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, e = dx + dy;
    for (;;) {
        c.set(x0, y0, v);
        if (x0 == x1 && y0 == y1) break;
        int32_t e2 = 2 * e;
        if (e2 >= dy) {
            e += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            e += dx;
            y0 += sy;
        }
    }
}

void disc(canvas &c, int32_t cx, int32_t cy, int32_t r, uint8_t v)
{
    // The extra r approximates a radius of r + 1/2, so r = 1 fills a 3 x 3 block.
    for (int32_t y = -r; y <= r; y++)
        for (int32_t x = -r; x <= r; x++)
            if (x * x + y * y <= r * r + r) c.set(cx + x, cy + y, v);
}

void polygon(canvas &c, const int32_t *xy, int32_t n, uint8_t v)
{
    for (int32_t y = 0; y < c.h; y++) {
        // Pixel centre at y + 1/2: work in doubled coordinates.
        int32_t yc = 2 * y + 1;
        int32_t xs[64], cnt = 0;
        for (int32_t i = 0; i < n && cnt < 64; i++) {
            int32_t ax = 2 * xy[2 * i], ay = 2 * xy[2 * i + 1];
            int32_t bx = 2 * xy[2 * ((i + 1) % n)], by = 2 * xy[2 * ((i + 1) % n) + 1];
            // yc is odd and doubled corners are even, so no corner lies on the scanline;
            // horizontal edges are skipped here, which keeps the divisor below nonzero.
            if ((ay <= yc) == (by <= yc)) continue;
            // x of the edge at yc, doubled.
            xs[cnt++] = ax + (bx - ax) * (yc - ay) / (by - ay);
        }
        for (int32_t i = 1; i < cnt; i++)
            for (int32_t j = i; j > 0 && xs[j - 1] > xs[j]; j--) {
                int32_t t = xs[j];
                xs[j] = xs[j - 1];
                xs[j - 1] = t;
            }
        // Sorted crossings pair up as inside spans, so doubly covered areas stay empty. Edges at x
        // = 1 and 4 fill pixels 1..3.
        for (int32_t i = 0; i + 1 < cnt; i += 2)
            for (int32_t x = 0; x < c.w; x++)
                if (2 * x + 1 >= xs[i] && 2 * x + 1 < xs[i + 1]) c.set(x, y, v);
    }
}

void paste(canvas &dst, const canvas &src, int32_t dx, int32_t dy)
{
    for (int32_t x = 0; x < src.w; x++)
        for (int32_t y = 0; y < src.h; y++)
            if (src.get(x, y) != clear) dst.set(dx + x, dy + y, src.get(x, y));
}

void outline(canvas &c, uint8_t v)
{
    // Neighbours are read from c and written to o; otherwise fresh outline pixels would count as
    // solid and spread.
    canvas o = c;
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            if (c.get(x, y) != clear) continue;
            bool near = false;
            for (int32_t k = 0; k < 4 && !near; k++) {
                int32_t nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                near = nx >= 0 && ny >= 0 && nx < c.w && ny < c.h && c.get(nx, ny) != clear;
            }
            if (near) o.set(x, y, v);
        }
    c = o;
}

// Square root rounded down, one binary digit at a time: 10 gives 3. The result fits int32_t for v
// below 2^62.
int32_t isqrt(int64_t v)
{
    if (v <= 0) return 0;
    int64_t r = 0, bit = int64_t(1) << 62;
    while (bit > v) bit >>= 2;
    while (bit) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int32_t>(r);
}

// Sine with 1024 steps to a turn, scaled to -256..256, by a rational approximation: 128 gives 180,
// 256 gives 256.
int32_t isin(int32_t a)
{
    a = wrapi(a, 1024);
    int32_t s = a < 512 ? 1 : -1;
    int32_t t = a & 511;
    int32_t p = t * (512 - t);  // 0..65536
    return s * (4 * 256 * p / (327680 - p));
}

int32_t clampi(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t wrapi(int32_t v, int32_t n)
{
    // The remainder takes the sign of v, so -1 with n = 8 is lifted to 7; n must be positive.
    int32_t r = v % n;
    return r < 0 ? r + n : r;
}

}  // namespace mkart
