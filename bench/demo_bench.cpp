// The timedemo of the shipped demo (a walk through the default board) at
// three frame sizes, as the program plays it over the headless platform:
// each iteration runs the demo's next tick and draws and shows the frame
// (the whole screen: the view, the status bar, the presentation), and
// beside it, alternating which goes first, the plain textured-column fill
// of the render benchmark over the same frame's pixels. The fixed
// iteration count is the demo's length, so every run plays the whole walk
// once. Reported: frames per second, nanoseconds per pixel of both, and
// their ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/demofile.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

// The sizes and their rows in the game's resolution table.
struct size2 {
    int32_t w, h, row;
};
constexpr size2 SIZES[] = {{320, 200, 0}, {640, 480, 8}, {1600, 1200, 12}};

constexpr char DEMO[] = "cinderholt.dmo";
int32_t demoticks;

// The baseline, as the render benchmark has it: one textured column per
// frame column, a 64-texel tile stepped through at a rate that differs a
// little from column to column, each texel through a shade row, stored
// down the frame.
struct basetex {
    std::vector<uint8_t> tile;
    basetex() : tile(64 * 64)
    {
        uint32_t s = 12345;
        for (uint8_t &t : tile) {
            s = s * 1103515245u + 12345u;
            t = (uint8_t)(s >> 24);
        }
    }
};

__attribute__((noinline)) void baseline(const basetex &b)
{
    uint8_t *const f = (uint8_t *)frameplace;
    const int32_t w = xdim, h = ydim, bpl = bytesperline;
    for (int32_t x = 0; x < w; x++) {
        const uint8_t *tex = b.tile.data() + (x & 63) * 64;
        const uint8_t *pal = (const uint8_t *)palookup[0] + ((x >> 4) & 31) * 256;
        uint8_t *p = f + x;
        uint32_t v = (uint32_t)x << 20, inc = (1u << 25) + (uint32_t)x * 977u;
        for (int32_t y = 0; y < h; y++) {
            p[(intptr_t)y * bpl] = pal[tex[v >> 26]];
            v += inc;
        }
    }
}

void timedemoframes(benchmark::State &state, int32_t si)
{
    using clock = std::chrono::steady_clock;
    const size2 sz = SIZES[si];
    option[OPT_RESOLUTION] = (uint8_t)sz.row;
    playbackrestart();  // the level anew, in this frame size
    if (xdim != sz.w || ydim != sz.h) {
        state.SkipWithError("cannot set the frame size");
        return;
    }
    static const basetex b;
    double base = 0, draw = 0;
    bool basefirst = true;
    for (auto _ : state) {
        if (playcnt >= reccnt) {
            state.PauseTiming();
            playbackrestart();
            state.ResumeTiming();
        }
        double tb = 0, td = 0;
        for (int32_t k = 0; k < 2; k++) {
            const bool isbase = (k == 0) == basefirst;
            const clock::time_point t0 = clock::now();
            if (isbase) {
                baseline(b);
            } else {
                playbackrow();
                drawscreen(screenpeek, 65536);
            }
            benchmark::ClobberMemory();
            (isbase ? tb : td) = std::chrono::duration<double>(clock::now() - t0).count();
        }
        basefirst = !basefirst;
        base += tb;
        draw += td;
        state.SetIterationTime(td);
    }
    const double px = (double)state.iterations() * sz.w * sz.h;
    state.counters["fps"] = (double)state.iterations() / draw;
    state.counters["ns_per_px"] = draw / px * 1e9;
    state.counters["baseline_ns_per_px"] = base / px * 1e9;
    state.counters["ratio"] = draw / base;
}

}  // namespace

int main(int argc, char **argv)
{
    if (chdir(QUELBRIN_DATA_DIR) != 0) {
        fprintf(stderr, "demo_bench: cannot enter %s\n", QUELBRIN_DATA_DIR);
        return 1;
    }
    // The program's own start with -timedemo: the demo read and checked
    // against the data, its board named; then the level is started here
    // at each size in turn.
    static char arg0[] = "demo_bench", opt[] = "-timedemo", file[] = "cinderholt.dmo";
    char *args[] = {arg0, opt, file, nullptr};
    startup(3, args);
    demoheader h{};
    if (const char *why = readdemo(DEMO, h)) {
        fprintf(stderr, "demo_bench: %s\n", why);
        return 1;
    }
    demoticks = h.ticks;
    ready2send = 0;
    recstat = 0;
    playplayers = h.players;
    for (int32_t si = 0; si < (int32_t)(sizeof SIZES / sizeof SIZES[0]); si++) {
        const std::string name = "timedemo/" + std::to_string(SIZES[si].w) + "x" + std::to_string(SIZES[si].h);
        benchmark::RegisterBenchmark(name.c_str(), timedemoframes, si)
            ->UseManualTime()
            ->Iterations(demoticks)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shutdowngame(1, 10);
    return 0;
}
