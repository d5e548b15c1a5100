// The clock: totalclock moves one per timer period while the timer runs, and
// only when the caller advances the null clock.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform_fixture.h"

TEST(Clock, AdvancesOnlyWhileTheTimerRuns)
{
    _platform_init(0, nullptr, "t", "t");
    totalclock = 0;
    null_advanceclock(5);
    EXPECT_EQ(totalclock.load(), 0);
    const uint32_t t0 = getticks();
    EXPECT_EQ(t0, 50u);

    inittimer();
    EXPECT_TRUE(null_timerrunning());
    null_advanceclock(7);
    EXPECT_EQ(totalclock.load(), 7);
    EXPECT_EQ(getticks(), t0 + 70);

    inittimer();  // a second start does not double the rate
    null_advanceclock(1);
    EXPECT_EQ(totalclock.load(), 8);

    totalclock = 0;  // the game resets it at level start
    null_advanceclock(2);
    EXPECT_EQ(totalclock.load(), 2);

    uninittimer();
    EXPECT_FALSE(null_timerrunning());
    null_advanceclock(3);
    EXPECT_EQ(totalclock.load(), 2);
    uninittimer();  // without a timer: nothing
}

TEST(ClockDeath, TimerFailureExitsWith2)
{
    _platform_init(0, nullptr, "t", "t");
    null_failtimer(true);
    EXPECT_EXIT(inittimer(), testing::ExitedWithCode(2),
                "TORVASDL: -ERROR- Problem initializing primary timer!\nTORVASDL:  Reason: \\[null "
                "driver asked to fail the timer\\]");
}
