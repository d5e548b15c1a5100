// The clock on SDL's timer thread, in real time: about 100 steps a second.
// The bounds are wide on purpose, so that a loaded machine cannot fail it;
// the exact rate is measured by the clock benchmark.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl_driver.h"

void keyhandler() {}
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() {}

TEST(SdlClock, RunsAtAboutHundredStepsASecond)
{
    setenv("TORVA_WINDOWED", "", 1);
    _platform_init(0, nullptr, "t", "t");
    totalclock = 0;
    const uint32_t t0 = getticks();
    inittimer();
    while (getticks() - t0 < 1000) _idle();
    uninittimer();
    const uint32_t elapsed = getticks() - t0;
    const int32_t ticks = totalclock.load();
    EXPECT_GE(ticks, 50) << elapsed << " ms";
    EXPECT_LE(ticks, 150) << elapsed << " ms";
    const int32_t after = totalclock.load();
    SDL_Delay(30);
    EXPECT_EQ(totalclock.load(), after) << "the timer is gone";
}
