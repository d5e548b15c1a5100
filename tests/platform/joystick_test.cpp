// The joystick choice: by name from TORVA_SDLJOYSTICK, else the first stick;
// the queries answer neutrally without a stick.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform_fixture.h"

// Hands the null driver a list of stick names, runs _joystick_init and checks which index it
// opened, what it logged and what the queries then answer. The list and TORVA_SDLJOYSTICK are set
// before the init, because the choice is made there. "Pad A" stands at 0 and at 2, so a search by
// name gives another result than simply taking the first stick.
static const char *const sticks[] = {"Pad A", "Stick B", "Pad A"};

TEST(Joystick, WithoutAStickTheQueriesAreNeutral)
{
    const testkit::scratchdir here(testkit::enter);
    initwithlog();
    _joystick_init();
    EXPECT_TRUE(logged("Initializing SDL joystick subsystem..."));
    EXPECT_TRUE(logged(" (export environment variable TORVA_SDLJOYSTICK=none to skip)"));
    EXPECT_TRUE(logged("SDL sees 0 joysticks."));
    EXPECT_EQ(_joystick_update(), 0);
    EXPECT_EQ(_joystick_axis(0), 0);
    EXPECT_EQ(_joystick_button(0), 0);
    // An SDL hat at rest reads 0, so -1 tells a missing stick from a centred hat; axes and buttons
    // have no such distinction.
    EXPECT_EQ(_joystick_hat(0), -1);
    _joystick_deinit();
}

TEST(Joystick, FirstStickUnlessNamed)
{
    const testkit::scratchdir here(testkit::enter);
    null_setjoysticks(sticks, 3);
    initwithlog();
    _joystick_init();
    EXPECT_EQ(null_openjoystick(), 0);
    EXPECT_TRUE(logged("SDL sees 3 joysticks."));
    EXPECT_TRUE(logged("Stick #1: [Stick B]"));
    EXPECT_TRUE(logged("Using Stick #0."));
    EXPECT_TRUE(logged("Set TORVA_SDLJOYSTICK to one of the above names to change."));
    EXPECT_TRUE(logged("Joystick initialized. 8 axes, 16 buttons, 4 hats, 0 balls."));

    // The lowest 16-bit axis value must come back unscaled and unclipped.
    null_setjoyaxis(1, -32768);
    null_setjoybutton(3, true);
    null_setjoyhat(0, 4);
    EXPECT_EQ(_joystick_update(), 1);
    EXPECT_EQ(_joystick_axis(1), -32768);
    EXPECT_EQ(_joystick_button(3), 1);
    // A neighbour that was not pressed stays 0, which shows that the index is honoured.
    EXPECT_EQ(_joystick_button(2), 0);
    EXPECT_EQ(_joystick_hat(0), 4);

    _joystick_deinit();
    EXPECT_EQ(null_openjoystick(), -1);
    EXPECT_TRUE(logged("SDL joystick subsystem deinitialized."));
}

TEST(Joystick, NamedStickIsTheLastWithThatName)
{
    const testkit::scratchdir here(testkit::enter);
    setenv("TORVA_SDLJOYSTICK", "Pad A", 1);
    null_setjoysticks(sticks, 3);
    initwithlog();
    _joystick_init();
    // Both 0 and 2 match "Pad A"; the search does not stop at the first match, so 2 is opened.
    EXPECT_EQ(null_openjoystick(), 2);
    EXPECT_FALSE(logged("Set TORVA_SDLJOYSTICK to one of the above names to change."));

    _joystick_init();  // again: the open stick is closed and found anew
    EXPECT_TRUE(logged("Joystick appears to be already initialized."));
    EXPECT_TRUE(logged("...deinitializing for stick redetection..."));
    EXPECT_EQ(null_openjoystick(), 2);
}

TEST(Joystick, NoneSkipsAndFailureStops)
{
    const testkit::scratchdir here(testkit::enter);
    setenv("TORVA_SDLJOYSTICK", "none", 1);
    null_setjoysticks(sticks, 1);
    initwithlog();
    _joystick_init();
    EXPECT_TRUE(logged("Skipping joystick detection/initialization at user request"));
    EXPECT_EQ(null_openjoystick(), -1);

    // The last argument lets setenv replace "none"; otherwise the init would skip again and never
    // reach the failure arranged below.
    setenv("TORVA_SDLJOYSTICK", "Pad A", 1);
    null_failjoyinit(true);
    _joystick_init();
    EXPECT_TRUE(logged("SDL_Init(SDL_INIT_JOYSTICK) failed: [null driver asked to fail the joystick]."));
    EXPECT_EQ(null_openjoystick(), -1);
}
