// A picture being made: palette indices, column-major like a tile, with the
// drawing helpers every generator shares. Colours are named by ramp and
// level (0 darkest .. 31 lightest) so that pictures follow the palette design.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkart {

using std::size_t;

enum ramp : int32_t { grey = 0, green = 1, blue = 2, brown = 3, red = 4, violet = 5, lava = 6, cyan = 7 };

constexpr uint8_t clear = 255;  // transparent

// Palette index of a ramp level, clamped to the ramp; never the transparent
// colour (the cyan ramp stops one short of it).
uint8_t col(int32_t r, int32_t level);
// Ramp by name ("grey", "green", ...), or -1.
int32_t rampbyname(const char *name);

struct canvas {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> px;  // px[x * h + y]

    canvas() = default;
    canvas(int32_t w_, int32_t h_, uint8_t fill);
    uint8_t get(int32_t x, int32_t y) const { return px[static_cast<size_t>(x * h + y)]; }
    // Wrapping read, for seamless textures.
    uint8_t wget(int32_t x, int32_t y) const;
    // Clipped write.
    void set(int32_t x, int32_t y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(x * h + y)] = c;
    }
    void wset(int32_t x, int32_t y, uint8_t c);
};

void fillrect(canvas &c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t v);  // inclusive
void line(canvas &c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t v);
void disc(canvas &c, int32_t cx, int32_t cy, int32_t r, uint8_t v);
// Filled polygon, even-odd rule, pixel centres.
void polygon(canvas &c, const int32_t *xy, int32_t n, uint8_t v);
// Copies src into dst at (dx, dy), skipping transparent pixels.
void paste(canvas &dst, const canvas &src, int32_t dx, int32_t dy);
// Draws an outline of colour v around every opaque pixel that touches a
// transparent one (outside the shape).
void outline(canvas &c, uint8_t v);

// Integer helpers.
int32_t isqrt(int64_t v);
// Sine of a (1024 per turn), amplitude 256, by Bhaskara's rational formula.
int32_t isin(int32_t a);
int32_t clampi(int32_t v, int32_t lo, int32_t hi);
int32_t wrapi(int32_t v, int32_t n);

}  // namespace mkart
