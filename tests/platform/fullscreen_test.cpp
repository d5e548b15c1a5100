// The full-screen toggle: in place, the hard way through a new mode (with a
// fall-back to the old flags), or not at all.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"
#include "platform_fixture.h"

#include <cstring>

// Drives _toggle_fullscreen through the null driver and compares what it leaves behind with the
// state before. Each test first settles what the driver will allow, then toggles once and looks at
// sdl_flags, the driver's mode flags, the pixels, frameplace or the log. start sets the toggle
// answers before it initializes and sets 320 x 200; the test that needs no surface leaves it out.
static void start(bool inplace, bool wm)
{
    null_settoggle(inplace, wm);
    initwithlog();
    _setgamemode(1, 320, 200);
}

TEST(FullScreen, WithoutASurfaceNothingHappens)
{
    const testkit::scratchdir here(testkit::enter);
    initwithlog();
    _toggle_fullscreen();
    EXPECT_TRUE(logged("attempting to toggle fullscreen flag..."));
    EXPECT_TRUE(logged("Null surface (?!). Not toggling fullscreen flag."));
}

TEST(FullScreen, NoWindowManagerNoToggle)
{
    const testkit::scratchdir here(testkit::enter);
    start(false, false);
    const uint32_t flags = sdl_flags;
    _toggle_fullscreen();
    EXPECT_EQ(sdl_flags, flags);
    EXPECT_TRUE(logged("No window manager. Not toggling fullscreen flag."));
}

TEST(FullScreen, HardWayKeepsThePictureAndFollowsTheFrame)
{
    const testkit::scratchdir here(testkit::enter);
    start(false, true);
    setvmode(0x13);  // the renderer draws into the surface itself
    // After setvmode(0x13) the mode is 800 x 600, so 800 bytes fill the first row and byte 799,
    // checked below, is its last pixel.
    memset(backend_pixels(), 77, 800);
    const uint32_t flags = sdl_flags;
    const bool grabbed = null_grabbed();
    _toggle_fullscreen();
    EXPECT_TRUE(logged("toggling fullscreen flag The Hard Way..."));
    EXPECT_EQ(sdl_flags, flags ^ VIDEOFLAG_FULLSCREEN);
    EXPECT_EQ(null_modeflags(), sdl_flags);
    EXPECT_EQ(null_surface()[799], 77);
    // A new mode can bring a new surface, so frameplace must equal the current base; a pointer
    // kept from before could be stale.
    EXPECT_EQ(frameplace, _getVideoBase());
    EXPECT_EQ(null_grabbed(), grabbed);
    EXPECT_FALSE(null_cursorshown());
}

TEST(FullScreen, HardWayFallsBackToTheOldFlags)
{
    const testkit::scratchdir here(testkit::enter);
    start(false, true);
    const intptr_t frame = frameplace;  // the frame block, not the surface
    const uint32_t flags = sdl_flags;
    backend_pixels()[5] = 33;
    // Only the first mode set fails: the one with flipped flags. The second, with the old flags,
    // succeeds.
    null_failsetmode(1);
    _toggle_fullscreen();
    EXPECT_EQ(sdl_flags, flags);
    EXPECT_EQ(null_modeflags(), flags);
    ASSERT_TRUE(null_hassurface());
    EXPECT_EQ(null_surface()[5], 33) << "the picture survives the failed attempt";
    EXPECT_EQ(frameplace, frame);
}

TEST(FullScreenDeath, NoModeAtAllExitsWith13)
{
    const testkit::scratchdir here(testkit::enter);
    start(false, true);
    // Two failures use up both the new flags and the fall-back.
    null_failsetmode(2);
    EXPECT_EXIT(_toggle_fullscreen(), testing::ExitedWithCode(13), "TORVASDL: Failed to set 320x200 video mode!");
}
