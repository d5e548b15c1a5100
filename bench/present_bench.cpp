// Showing a frame: the converters that take the 8-bit frame to the
// display's pixels, beside a plain copy of the same pixels in the same
// iterations. Each benchmark gives the ratio to that copy:
//   Present8   an 8-bit display: the frame copied as it is; baseline a
//              memcpy of the frame
//   Present32  a 32-bit display through the palette table; baseline a
//              memcpy of the frame (the bytes read), and in Present32Out a
//              memcpy of the 32-bit picture (the bytes written)
//   Scaled     320x200 shown 3x (960x600), 4x at 4:3 (1280x960) and 6x
//              (1920x1200) on a 32-bit display with black borders; the
//              baseline copies the 32-bit picture of the same size
#include "bench/measure.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

namespace {

struct size2 {
    int32_t w, h;
};
constexpr size2 SIZES[] = {{320, 200}, {640, 480}, {1600, 1200}, {1920, 1080}, {3840, 2160}};

struct scene {
    std::vector<uint8_t> frame, display, copy;
    uint32_t t32[256];
    uint16_t t16[256];
    presentlayout l;
    presenttarget t;
    scene(int32_t w, int32_t h, int32_t factor, bool tall, int32_t bytes, int32_t dispw, int32_t disph)
    {
        l = fitframe(w, h, factor, tall, false, 0, 0);
        if (dispw > 0) {
            l.dispw = dispw, l.disph = disph;
            l.x = (dispw - l.w) / 2, l.y = (disph - l.h) / 2;
        }
        frame.resize((size_t)w * h);
        uint32_t seed = 12345;
        for (auto &p : frame) p = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 24);
        for (int32_t i = 0; i < 256; i++) t32[i] = 0xff000000u | (uint32_t)i * 0x10101u, t16[i] = (uint16_t)i;
        display.resize((size_t)l.dispw * l.disph * bytes);
        copy.resize(display.size());
        t = {display.data(), l.dispw * bytes, bytes, t16, t32};
    }
    void present(int32_t w, int32_t h, bool borders)
    {
        presentframe(t, l, frame.data(), w, h, 0, 0, w, h, borders);
        benchmark::DoNotOptimize(display.data());
    }
};

void copybytes(std::vector<uint8_t> &dst, const std::vector<uint8_t> &src, size_t n)
{
    memcpy(dst.data(), src.data(), n);
    benchmark::DoNotOptimize(dst.data());
}

void Present8(benchmark::State &state)
{
    const size2 s = SIZES[state.range(0)];
    scene sc(s.w, s.h, 1, false, 1, 0, 0);
    std::vector<uint8_t> plain(sc.frame.size());
    measurepair(
        state, (double)s.w * s.h, [&] { copybytes(plain, sc.frame, sc.frame.size()); },
        [&] { sc.present(s.w, s.h, false); });
    state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

void Present32(benchmark::State &state)
{
    const size2 s = SIZES[state.range(0)];
    scene sc(s.w, s.h, 1, false, 4, 0, 0);
    std::vector<uint8_t> plain(sc.frame.size());
    measurepair(
        state, (double)s.w * s.h, [&] { copybytes(plain, sc.frame, sc.frame.size()); },
        [&] { sc.present(s.w, s.h, false); });
    state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

void Present32Out(benchmark::State &state)
{
    const size2 s = SIZES[state.range(0)];
    scene sc(s.w, s.h, 1, false, 4, 0, 0);
    std::vector<uint8_t> src(sc.display.size(), 7);
    measurepair(
        state, (double)s.w * s.h, [&] { copybytes(sc.copy, src, src.size()); }, [&] { sc.present(s.w, s.h, false); });
    state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

void Scaled(benchmark::State &state)
{
    const struct {
        int32_t factor;
        bool tall;
        int32_t dispw, disph;
        const char *label;
    } cases[] = {
        {3, false, 0, 0, "320x200 x3 in 960x600"},
        {4, true, 0, 0, "320x200 x4 at 4:3 in 1280x960"},
        {5, false, 1920, 1080, "320x200 x5 in 1920x1080 with borders"},
    };
    const auto &c = cases[state.range(0)];
    scene sc(320, 200, c.factor, c.tall, 4, c.dispw, c.disph);
    std::vector<uint8_t> src(sc.display.size(), 7);
    const bool borders = c.dispw > 0;
    measurepair(
        state, (double)sc.l.w * sc.l.h, [&] { copybytes(sc.copy, src, src.size()); },
        [&] { sc.present(320, 200, borders); });
    state.SetLabel(c.label);
}

}  // namespace

BENCHMARK(Present8)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Present32)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Present32Out)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Scaled)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
