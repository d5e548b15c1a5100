// Times a drawing beside its baseline in the same benchmark iterations and
// reports both per pixel with their ratio: on a shared, noisy machine only a
// baseline measured in the same run gives a number worth comparing.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

struct pairtimes {
    double base = 0, draw = 0;  // seconds over all iterations
};

// pixels: how many pixels one call of either function covers. The two run
// alternately first, so the frame's warmth in the caches favours neither.
template <typename B, typename D>
pairtimes measurepair(benchmark::State &state, double pixels, B base, D draw)
{
    using clock = std::chrono::steady_clock;
    pairtimes t;
    bool basefirst = true;
    for (auto _ : state) {
        double b = 0, d = 0;
        for (int32_t k = 0; k < 2; k++) {
            const bool isbase = (k == 0) == basefirst;
            const auto t0 = clock::now();
            if (isbase)
                base();
            else
                draw();
            benchmark::ClobberMemory();
            (isbase ? b : d) = std::chrono::duration<double>(clock::now() - t0).count();
        }
        basefirst = !basefirst;
        t.base += b;
        t.draw += d;
        state.SetIterationTime(d);
    }
    const double n = (double)state.iterations() * pixels;
    state.counters["ns_per_px"] = t.draw / n * 1e9;
    state.counters["baseline_ns_per_px"] = t.base / n * 1e9;
    state.counters["ratio"] = t.draw / t.base;
    state.SetItemsProcessed((int64_t)n);
    return t;
}
