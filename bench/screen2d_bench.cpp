// Throughput of screen sprites over a 640 x 480 frame: one sprite zoomed to
// cover the whole frame, upright (the four-column path), masked, translucent
// and rotated (the sprite-column paths). Each iteration times the sprite and,
// beside it in the same iteration, a plain textured-column fill of the same
// number of pixels; the counters give nanoseconds per pixel of both and their
// ratio.
#include "bench/measure.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

namespace {

constexpr int32_t W = 640, H = 480, PIXELS = W * H;
constexpr int32_t TILE = 1000, TS = 64;

struct scene {
    std::vector<uint8_t> frame, cache, shades, trans;
    const uint8_t *tile = nullptr;
    scene() : frame(PIXELS), cache(1 << 20), shades(32 * 256), trans(65536)
    {
        // The sine table the angles need, made here so that the benchmark
        // runs from any folder.
        for (int32_t i = 0; i < 2048; i++)
            sintable[i] = (int16_t)std::lround(16384.0 * std::sin(i * 3.14159265358979323846 / 1024.0));
        initcache(((intptr_t)cache.data() + 15) & ~(intptr_t)15, (1 << 20) - 16);
        uint8_t *t = (uint8_t *)allocatepermanenttile(TILE, TS, TS);
        uint32_t s = 12345;
        for (int32_t i = 0; i < TS * TS; i++) {
            s = s * 1103515245u + 12345u;
            t[i] = (uint8_t)(s >> 24);
            if ((s >> 8 & 7) == 0) t[i] = 255;  // one texel in eight see-through
        }
        tile = t;
        for (int32_t r = 0; r < 32; r++)
            for (int32_t c = 0; c < 256; c++) shades[r * 256 + c] = (uint8_t)(c * (32 - r) / 32);
        for (int32_t i = 0; i < 256; i++)
            for (int32_t j = 0; j < 256; j++) trans[i * 256 + j] = (uint8_t)((i + j) >> 1);
        palookup[0] = shades.data();
        numpalookups = 32;
        transluc = trans.data();
        frameplace = (intptr_t)frame.data();
        bytesperline = W;
        xdim = W;
        ydim = H;
        for (int32_t y = 0; y <= H; y++) ylookup[y] = y * W;
        setview(0, 0, W - 1, H - 1);
    }
};

scene &thescene()
{
    static scene s;
    return s;
}

// The same pixels as a sprite covering the frame: a texel column per screen
// column, stepped down the rows.
__attribute__((noinline)) void baseline(scene &s)
{
    const uint8_t *pal = s.shades.data();
    for (int32_t x = 0; x < W; x++) {
        const uint8_t *tex = s.tile + ((x >> 3) & (TS - 1)) * TS;
        uint8_t *p = s.frame.data() + x;
        uint32_t v = 0;
        for (int32_t y = 0; y < H; y++) {
            p[(intptr_t)y * W] = pal[tex[v >> 26]];
            v += 1u << 23;
        }
    }
}

template <typename F>
void measure(benchmark::State &state, F draw)
{
    scene &s = thescene();
    measurepair(
        state, PIXELS, [&] { baseline(s); }, draw);
}

// Zoomed about the frame's centre so that every pixel is covered.
void sprite(int16_t a, int32_t z, uint8_t dastat)
{
    rotatesprite(W << 15, H << 15, z, a, TILE, 0, 0, dastat, 0, 0, W - 1, H - 1);
}

void upright(benchmark::State &st)
{
    measure(st, [] { sprite(0, 11 << 16, 64); });
}
void uprightmasked(benchmark::State &st)
{
    measure(st, [] { sprite(0, 11 << 16, 0); });
}
void translucent(benchmark::State &st)
{
    measure(st, [] { sprite(0, 11 << 16, 1 | 64); });
}
void rotated(benchmark::State &st)
{
    measure(st, [] { sprite(200, 16 << 16, 64); });
}
void rotatedmasked(benchmark::State &st)
{
    measure(st, [] { sprite(200, 16 << 16, 0); });
}

}  // namespace

BENCHMARK(upright)->UseManualTime();
BENCHMARK(uprightmasked)->UseManualTime();
BENCHMARK(translucent)->UseManualTime();
BENCHMARK(rotated)->UseManualTime();
BENCHMARK(rotatedmasked)->UseManualTime();
BENCHMARK_MAIN();
