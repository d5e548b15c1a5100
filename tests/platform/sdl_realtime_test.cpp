// The clock on SDL's timer thread, in real time: it moves, and never faster
// than one step per 10 ms.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl_driver.h"

void keyhandler() {}
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() {}

TEST(SdlClock, HundredStepsASecondAtMost)
{
    setenv("TORVA_WINDOWED", "", 1);
    _platform_init(0, nullptr, "t", "t");
    totalclock = 0;
    const uint32_t t0 = getticks();
    inittimer();
    while (getticks() - t0 < 300) _idle();
    uninittimer();
    const uint32_t elapsed = getticks() - t0;
    const int32_t ticks = totalclock.load();
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, (int32_t)(elapsed / 10) + 2) << elapsed << " ms";
    const int32_t after = totalclock.load();
    SDL_Delay(30);
    EXPECT_EQ(totalclock.load(), after) << "the timer is gone";
}
