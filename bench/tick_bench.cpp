// The cost of a game tick when the sprite table is full of actors: every
// slot but the player's taken by monsters and box creatures, spread over
// four rooms or packed into one. Each iteration builds the world afresh and
// runs TICKS ticks of the actors twice, once as the game does (the clip
// passes find a crowded sector's sprites through the grid) and once with
// the grid switched off (every clip pass walks its sectors' whole sprite
// lists), alternating which goes first. Both runs must end in the same
// game; the figures are the tick's share of the game's 20 ms tick for
// each, and their ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "engine/engine.h"
#include "game/save/statehash.h"
#include "tests/game/crowdworld.h"

namespace {

constexpr double TICKSECONDS = 0.020;  // two 10 ms timer units
// Creatures act once every 16 ticks, so 16 ticks give each its turn.
constexpr int32_t TICKS = 16;

bool loaded()
{
    static const bool ok = chdir(QUELBRIN_DATA_DIR) == 0 && (loadtables(), loadpics("tiles000.art") == 0);
    return ok;
}

// Seconds per tick of TICKS ticks from a fresh world; the game's hash after.
// The sound calls of this build report each sound on the error stream; it
// is pointed away meanwhile, or a run would print thousands of lines.
double run(bool oneroom, int32_t mode, uint32_t *hash)
{
    crowdworld::build(oneroom);
    clipindexmode = mode;
    fflush(stderr);
    const int32_t kept = dup(2), quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t t = 0; t < TICKS; t++) crowdworld::tick();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (kept >= 0) dup2(kept, 2);
    if (kept >= 0) close(kept);
    if (quiet >= 0) close(quiet);
    *hash = gamestatehash();
    clipindexmode = CLIPINDEX_ON;
    return s / TICKS;
}

void crowdedtick(benchmark::State &state, bool oneroom)
{
    if (!loaded()) {
        state.SkipWithError("cannot load the tables and the art from " QUELBRIN_DATA_DIR);
        return;
    }
    double grid = 0, lists = 0;
    bool gridfirst = true;
    for (auto _ : state) {
        uint32_t hg = 0, hl = 0;
        double g = 0, l = 0;
        if (gridfirst) {
            g = run(oneroom, CLIPINDEX_ON, &hg);
            l = run(oneroom, CLIPINDEX_OFF, &hl);
        } else {
            l = run(oneroom, CLIPINDEX_OFF, &hl);
            g = run(oneroom, CLIPINDEX_ON, &hg);
        }
        gridfirst = !gridfirst;
        if (hg != hl) {
            state.SkipWithError("the grid and the list walk played different games");
            return;
        }
        grid += g;
        lists += l;
        state.SetIterationTime(g * TICKS);
    }
    const double n = (double)state.iterations();
    state.counters["ms_per_tick"] = grid / n * 1e3;
    state.counters["of_20ms_tick"] = grid / n / TICKSECONDS;
    state.counters["listwalk_ms_per_tick"] = lists / n * 1e3;
    state.counters["listwalk_of_20ms_tick"] = lists / n / TICKSECONDS;
    state.counters["ratio"] = grid / lists;
}

void BM_CrowdedTickFourRooms(benchmark::State &state) { crowdedtick(state, false); }
void BM_CrowdedTickOneRoom(benchmark::State &state) { crowdedtick(state, true); }

}  // namespace

BENCHMARK(BM_CrowdedTickFourRooms)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CrowdedTickOneRoom)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
