// Liquids and shiny things: animated water and slime, the lava surface,
// mirrors and glass.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// Sum of travelling waves that repeat over the tile; frame moves them on.
int32_t waves(int32_t x, int32_t y, int32_t w, int32_t h, int32_t frame, uint32_t seed)
{
    static const int32_t kx[4] = {1, 2, -1, 3}, ky[4] = {2, -1, 3, 1}, sp[4] = {64, -96, 48, 80};
    int32_t sum = 0;
    for (int32_t k = 0; k < 4; k++) {
        int32_t ph =
            x * kx[k] * 1024 / w + y * ky[k] * 1024 / h + frame * sp[k] + static_cast<int32_t>(hash8(k, 0, seed) * 4);
        sum += isin(ph) >> (k >> 1);
    }
    return sum;  // about -768..768
}

}  // namespace

// Water: rolling waves bent by noise, bright where they crest.
void genwater(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", blue), frame = a.num("frame", 0, 0, 63), base = a.num("level", 11, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t wx = x, wy = y;
            warp(wx, wy, c.w, c.h, 32, 5, seed + 1);
            int32_t v = waves(wx, wy, c.w, c.h, frame, seed);
            size_t i = s.at(x, y);
            s.height[i] = v;
            s.level[i] = base * 16 + v / 6;
            if (v > 520) s.level[i] += (v - 520) / 2;  // crests catch the light
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, true);
}

// Slime: thick green ooze with bubbles that swell from frame to frame.
void genslime(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", green), frame = a.num("frame", 0, 0, 63), base = a.num("level", 12, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t v = waves(x, y, c.w, c.h, frame / 2, seed) / 3;
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed + 1);
            cellinfo ci = cells(x, y, c.w, c.h, 16, seed + 2);
            int32_t rad = static_cast<int32_t>(ci.id % 5) * 8 + ((frame + static_cast<int32_t>(ci.id >> 8)) % 4) * 10;
            size_t i = s.at(x, y);
            s.height[i] = v * 2 + n * 2;
            s.level[i] = base * 16 + (n - 128) + v / 3;
            if (ci.f1 < rad) {
                int32_t q = rad * rad - ci.f1 * ci.f1;
                s.height[i] += isqrt(q) * 16;
                s.level[i] += 56;
            }
        }
    emboss(s, a.num("light", 8, 0, 64), true);
    render(s, c, true);
}

// Lava: dark crust broken by glowing cracks, in ramp levels lo..hi (the
// game's own lava animation keeps its pixels in colours 194..221).
void genlava(canvas &c, args &a)
{
    int32_t lo = a.num("lo", 2, 0, 31), hi = a.num("hi", 29, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, lava);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t wx = x, wy = y;
            warp(wx, wy, c.w, c.h, 32, 8, seed);
            cellinfo ci = cells(wx, wy, c.w, c.h, 32, seed + 1);
            int32_t n = fractal(x, y, c.w, c.h, 32, 4, seed + 2);
            int32_t edge = ci.f2 - ci.f1;
            int32_t glow = edge < 120 ? (120 - edge) * 2 : 0;
            size_t i = s.at(x, y);
            int32_t lev = (lo + 4) * 16 + (n - 128) / 2 + glow;
            s.level[i] = clampi(lev, lo * 16, hi * 16);
        }
    render(s, c, true);
}

// A mirror: bright silver with soft diagonal reflections.
void genmirror(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 22, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t d = (x * c.h + y * c.w) * 1024 / (c.w * c.h);  // diagonal 0..2048
            int32_t band = isin(d * 3 / 2) / 40 + (isin(d * 5 + 200) > 200 ? 4 : 0);
            int32_t n = fractal(x, y, c.w, c.h, 16, 2, seed);
            size_t i = s.at(x, y);
            s.level[i] = (base + band) * 16 + (n - 128) / 8;
        }
    render(s, c, true);
}

// Glass: a faint tint with streaks of reflected light and a smear or two.
void genglass(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", cyan), base = a.num("level", 18, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t d = x + y;
            int32_t streak = (wrapi(d, c.w) < 3 || wrapi(d - 9, c.w) < 2) ? 6 : 0;
            int32_t n = fractal(x, y, c.w, c.h, 32, 3, seed);
            size_t i = s.at(x, y);
            s.level[i] = (base + streak) * 16 + (n - 128) / 4 + y * 16 / c.h * 2;
        }
    render(s, c, true);
}

}  // namespace mkart
