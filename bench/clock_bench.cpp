// The game clock in real time, on SDL's timer thread: how many clock steps
// and how many game ticks one second of wall time gives. The baseline is the
// wall clock itself (100 steps and 50 ticks a second are the nominal rates),
// so the counters read as measured rate and ratio to nominal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "game/game.h"
#include "net/mmulti.h"
#include "platform/sdl_driver.h"

static void clockrate(benchmark::State &state)
{
    static bool started = false;
    if (!started) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("TORVA_WINDOWED", "", 1);
        _platform_init(0, nullptr, "Quelbrin clock", "clock");
        initmultiplayers(0, 0, 0);
        started = true;
    }
    ready2send = 1;
    inittimer();

    int64_t steps = 0, ticks = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int32_t c0 = totalclock.load();
        int32_t lastend = movefifoend[myconnectindex];
        while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1)) {
            faketimerhandler();
            // Every sample the tick takes goes into the fifo; count and
            // consume it so the fifo never fills.
            if (movefifoend[myconnectindex] != lastend) {
                ticks++;
                lastend = movefifoend[myconnectindex];
                movefifoplc = lastend;
            }
            _idle();
        }
        steps += totalclock.load() - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    uninittimer();

    state.counters["clock_per_s"] = steps / seconds;
    state.counters["clock_ratio_to_100"] = steps / seconds / 100.0;
    state.counters["ticks_per_s"] = ticks / seconds;
    state.counters["ticks_ratio_to_50"] = ticks / seconds / 50.0;
}
BENCHMARK(clockrate)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
