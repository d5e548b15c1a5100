// The mouse: set-up, motion with and without the grab, joystick balls,
// button bits with the middle/right exchange and wheel clicks that are
// reported once.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform_fixture.h"

// Feeds motion, joystick-ball and button events to the null driver, lets _handle_events turn them
// into the shared mouse state, and checks that state directly or through the read calls. modeup
// provides the surface that initmouse needs, so it comes first, and it sets the no-grab variable
// ahead of _platform_init. Events count only after _handle_events has run, and reading changes the
// state: motion is cleared and wheel bits are dropped.
static void modeup(bool grab = true)
{
    if (!grab) setenv("TORVA_NOMOUSEGRAB", "", 1);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
}

TEST(Mouse, NothingBeforeSetUp)
{
    _platform_init(0, nullptr, "t", "t");
    EXPECT_EQ(setupmouse(), 0) << "no surface yet";
    EXPECT_EQ(initmouse(), 0);
    null_injectbutton(1, true);
    _handle_events();
    // The nines make sure that getmousevalues really writes zeros when there is no mouse, instead
    // of leaving its outputs alone.
    int16_t x = 9, y = 9, b = 9;
    getmousevalues(&x, &y, &b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(b, 0);
}

TEST(Mouse, SetUpCentresHidesAndGrabs)
{
    modeup();
    EXPECT_EQ(initmouse(), 1);
    EXPECT_EQ(moustat, 1);
    // The centre of the 320x200 surface is 160,100; later tests measure their motion from this
    // point.
    EXPECT_EQ(mouse_x, 160);
    EXPECT_EQ(mouse_y, 100);
    EXPECT_TRUE(null_grabbed());
    EXPECT_FALSE(null_cursorshown());
}

TEST(Mouse, NoGrabWhenAskedNot)
{
    modeup(false);
    initmouse();
    EXPECT_FALSE(null_grabbed());
}

TEST(Mouse, GrabbedMotionAccumulatesAndIsReadFourTimes)
{
    modeup();
    initmouse();
    // With the grab only the last two arguments, the relative motion, count. The sums are 3 + 1 =
    // 4 and -2 + 0 = -2, and the read returns them times four, as 16 and -8.
    null_injectmotion(0, 0, 3, -2);
    null_injectmotion(0, 0, 1, 0);
    _handle_events();
    EXPECT_EQ(mouse_relative_x, 4);
    EXPECT_EQ(mouse_relative_y, -2);
    int16_t x, y, b;
    getmousevalues(&x, &y, &b);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, -8);
    getmousevalues(&x, &y, &b);
    EXPECT_EQ(x, 0) << "read clears the accumulators";
    EXPECT_EQ(y, 0);
    readmousexy(nullptr, nullptr);  // either output may be absent
}

TEST(Mouse, UngrabbedMotionFollowsThePointer)
{
    modeup(false);
    initmouse();
    // Without the grab the motion is the distance from the last known position: 170 - 160 = 10 and
    // 90 - 100 = -10.
    null_injectmotion(170, 90, 99, 99);  // relative motion is not used
    _handle_events();
    EXPECT_EQ(mouse_relative_x, 10);
    EXPECT_EQ(mouse_relative_y, -10);
    EXPECT_EQ(mouse_x, 170);
    EXPECT_EQ(mouse_y, 90);
}

TEST(Mouse, PositionStaysOnTheSurface)
{
    modeup();
    initmouse();
    null_injectmotion(0, 0, 1000, -1000);
    _handle_events();
    // The upper limit is the surface width itself, 320, not the last column 319.
    EXPECT_EQ(mouse_x, 320);
    EXPECT_EQ(mouse_y, 0);
}

TEST(Mouse, HugeMotionSaturatesAndReadsAtTheLimit)
{
    modeup();
    initmouse();
    // A plain sum would overflow on the second event, so the accumulators must stick at the 32-bit
    // limits. The read then has to clamp again, because four times such a value does not fit the
    // 16-bit outputs.
    for (int32_t i = 0; i < 4; i++) null_injectmotion(0, 0, INT32_MAX, INT32_MIN);
    _handle_events();
    EXPECT_EQ(mouse_relative_x, INT32_MAX);
    EXPECT_EQ(mouse_relative_y, INT32_MIN);
    int16_t x, y;
    readmousexy(&x, &y);
    EXPECT_EQ(x, INT16_MAX);
    EXPECT_EQ(y, INT16_MIN);
}

TEST(Mouse, JoystickBallReplacesTheMotion)
{
    modeup();
    initmouse();
    // This motion is queued first and must leave no trace: 250 / 100 gives 2 and -199 / 100 gives
    // -1, without the 50s.
    null_injectmotion(0, 0, 50, 50);
    null_injectjoyball(250, -199);
    _handle_events();
    EXPECT_EQ(mouse_relative_x, 2);
    EXPECT_EQ(mouse_relative_y, -1) << "divided by 100, truncated toward zero";
}

TEST(Mouse, ButtonBits)
{
    modeup();
    initmouse();
    // In general button n sets bit n - 1, so 6 gives 1 << 5 = 32. Buttons 2 and 3 are exchanged: 3
    // gives 2 and 2 gives 4.
    struct {
        uint8_t button;
        uint16_t bit;
    } cases[] = {
        {1, 1}, {3, 2}, {2, 4}, {6, 32}, {15, 1 << 14},
    };
    for (const auto &c : cases) {
        null_injectbutton(c.button, true);
        _handle_events();
        EXPECT_EQ(mouse_buttons, c.bit) << (int)c.button;
        null_injectbutton(c.button, false);
        _handle_events();
        EXPECT_EQ(mouse_buttons, 0) << (int)c.button;
    }
    null_injectbutton(16, true);
    null_injectbutton(0, true);
    _handle_events();
    EXPECT_EQ(mouse_buttons, 0) << "buttons 16 and above are ignored";
}

TEST(Mouse, WheelClickIsReportedOnce)
{
    modeup();
    initmouse();
    // Both wheel clicks are pressed and released before anything reads them. The bit for button 4,
    // value 8, must outlive the release until one read has reported it, and two clicks still make
    // one report.
    for (int32_t i = 0; i < 2; i++) {
        null_injectbutton(4, true);
        null_injectbutton(4, false);
    }
    null_injectbutton(1, true);
    _handle_events();
    int16_t x, y, b;
    getmousevalues(&x, &y, &b);
    EXPECT_EQ(b, 8 | 1);
    getmousevalues(&x, &y, &b);
    EXPECT_EQ(b, 1) << "the wheel bit is gone, the held button stays";
    null_injectbutton(5, true);
    _handle_events();
    // The null read uses up the bit of button 5, value 16, so the next read shows only the held
    // button 1.
    readmousebstatus(nullptr);  // reporting to nobody still counts
    readmousebstatus(&b);
    EXPECT_EQ(b, 1);
}
