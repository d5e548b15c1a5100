// Mode setting over the null display: the frame-buffer globals, the frame
// memory block, presenting, and the fatal paths with their statuses.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"
#include "platform_fixture.h"

#include <cstring>

// Sets video modes on the null display and checks the globals, the frame block and the presented
// pixels, then the start-up choices and the fatal exits. A test that sets up a display starts the
// platform first, sets a mode, writes through frameplace and ylookup, and lets _nextpage copy the
// frame to the surface, which the null_ functions expose. Environment variables and requested
// failures are put in place before the call they are meant to affect. Calls expected to exit run
// inside EXPECT_EXIT, in a child process.
TEST(VideoMode, GameModeSetsTheFrameBufferGlobals)
{
    const testkit::scratchdir here(testkit::enter);
    initwithlog();
    ASSERT_EQ(_setgamemode(1, 640, 480), 0);
    EXPECT_EQ(xdim, 640);
    EXPECT_EQ(ydim, 480);
    EXPECT_EQ(xres, 640);
    EXPECT_EQ(yres, 480);
    EXPECT_EQ(bytesperline, 640);
    EXPECT_EQ(qsetmode, 200);
    // The table has one entry more than there are rows; the last, ylookup[480] = 307200, is the
    // offset just past the frame.
    for (int32_t y = 0; y <= ydim; y++) ASSERT_EQ(ylookup[y], y * 640) << y;
    EXPECT_EQ(ylookup[ydim], ydim * xdim);
    // Half of the 480 * 4 = 1920 entries that each horizon table holds.
    EXPECT_EQ(horizycent, 960);

    // The frame is a block of its own (not the surface), with the horizon
    // tables after the pixels.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(frameplace, (intptr_t)screen);
    EXPECT_NE(frameplace, _getVideoBase());
    EXPECT_EQ(screenalloctype, 0);
    // At least, not exactly, 307200 bytes in: room is left for the tables to be aligned for
    // int32_t.
    EXPECT_GE((uint8_t *)horizlookup, screen + 640 * 480);
    EXPECT_EQ(horizlookup2, horizlookup + 480 * 4);
    EXPECT_EQ((uintptr_t)horizlookup % alignof(int32_t), 0u);
    // Index 1919 is the last entry of the second table, and so the last one used in the block.
    horizlookup2[480 * 4 - 1] = 7;  // the whole block is there (ASan checks the end)

    EXPECT_STREQ(null_caption(), "Quelbrin by Halvestromyn");
    EXPECT_STREQ(null_iconcaption(), "Quelbrin");
    EXPECT_TRUE(logged("screen surface is (640x480x16bpp)."));
    // Tests the single bit, as other flags may be set with it.
    EXPECT_NE(null_modeflags() & VIDEOFLAG_HWPALETTE, 0u);
}

TEST(VideoMode, OversizeRequestBecomesTheLargestMode)
{
    _platform_init(0, nullptr, nullptr, nullptr);
    // Only the caption falls back to a default for the null titles; the size becomes the largest
    // mode on both axes, not just on the one that is too wide.
    _setgamemode(1, 6000, 1000);
    EXPECT_EQ(xdim, MAXXDIM);
    EXPECT_EQ(ydim, MAXYDIM);
    EXPECT_EQ(ylookup[MAXYDIM], MAXYDIM * MAXXDIM);
    EXPECT_STREQ(null_caption(), "TORVA");
}

TEST(VideoMode, OddWidthFrameReachesTheDisplayRowByRow)
{
    _platform_init(0, nullptr, "t", "t");
    // An odd width makes the frame's pitch and the surface's differ: 321 bytes a row against 324,
    // the next multiple of 4. Row 3 starts at 963 in the frame but at 972 on the display, so one
    // block copy would skew the picture.
    _setgamemode(1, 321, 7);
    ASSERT_EQ(null_displaypitch(), 324) << "the null surface pads rows as SDL does";
    uint8_t *frame = (uint8_t *)frameplace;
    for (int32_t y = 0; y < ydim; y++)
        for (int32_t x = 0; x < xdim; x++) frame[ylookup[y] + x] = (uint8_t)(x * 3 + y * 17);
    // Compared as a difference, so presents made during start-up or mode setting do not matter.
    const int32_t before = null_presentcount();
    _nextpage();
    EXPECT_EQ(null_presentcount(), before + 1);
    const uint8_t *shown = null_display();
    for (int32_t y = 0; y < ydim; y++)
        for (int32_t x = 0; x < xdim; x++) ASSERT_EQ(shown[y * 324 + x], (uint8_t)(x * 3 + y * 17)) << x << "," << y;
    // readpixel and drawpixel take an address, not coordinates; here the value is 15 + 51 = 66.
    EXPECT_EQ(readpixel(frameplace + ylookup[3] + 5), (uint8_t)(5 * 3 + 3 * 17));
    drawpixel(frameplace + 2, 99);
    EXPECT_EQ(frame[2], 99);
}

TEST(VideoMode, NewModeReplacesTheFrameBlock)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    _setgamemode(1, 800, 600);
    EXPECT_EQ(xdim, 800);
    uint8_t *frame = (uint8_t *)frameplace;
    // Byte 479999, far beyond the 64000 bytes that the 320x200 mode needed.
    frame[800 * 600 - 1] = 1;  // ASan: the new block has the new size
    EXPECT_EQ(frame[0], 0) << "a new block starts cleared";
}

TEST(VideoMode, Mode13IsAModeWithoutANewFrame)
{
    _platform_init(0, nullptr, "t", "t");
    // Gives the driver a frame block first, so that the null checks below show that mode 0x13
    // drops it.
    _setgamemode(1, 640, 480);
    setvmode(0x13);
    EXPECT_EQ(xdim, 800);
    EXPECT_EQ(ydim, 600);
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(horizlookup, nullptr);
    EXPECT_EQ(frameplace, _getVideoBase()) << "the renderer draws straight into the surface";
    // After _setgamemode this is 200, so qsetmode tells the two kinds of mode apart.
    EXPECT_EQ(qsetmode, 600);
    _nextpage();  // nothing to copy; must not fault
}

TEST(VideoMode, TextModeShutsTheVideoDown)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 640, 480);
    ASSERT_TRUE(null_videoup());
    setvmode(3);
    EXPECT_FALSE(null_videoup());
    EXPECT_FALSE(null_hassurface());
    EXPECT_EQ(_getVideoBase(), 0);
    _nextpage();  // no surface: nothing presented, no fault
}

TEST(VideoMode, PresentedRectangleIsClippedToTheSurface)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    // Only 320 - 300 = 20 columns and 200 - 190 = 10 rows are left on the surface.
    _updateScreenRect(300, 190, 100, 100);
    int32_t x, y, w, h;
    null_lastupdate(&x, &y, &w, &h);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 190);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    // Moving a negative corner to 0 must also shorten the rectangle: 20 - 10 = 10 wide and 10 - 5
    // = 5 high.
    _updateScreenRect(-10, -5, 20, 10);
    null_lastupdate(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 5);
}

TEST(VideoMode, HallOfMirrorsFillsTheFrameAfterEachPresent)
{
    setenv("TORVA_HALLOFMIRRORS", "", 1);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    uint8_t *frame = (uint8_t *)frameplace;
    frame[0] = 42;
    _nextpage();
    EXPECT_EQ(null_display()[0], 42) << "the frame is shown before it is overwritten";
    // The present copies first and fills afterwards, so the display keeps 42 while the frame
    // already holds the first fill colour, 0.
    EXPECT_EQ(frame[0], 0);
    EXPECT_EQ(frame[320 * 200 - 1], 0);
    _nextpage();
    EXPECT_EQ(frame[123], 1) << "a colour that changes every frame";
}

TEST(VideoModeDeath, UnsupportedModesAndRetiredEntryPoints)
{
    // The expected texts are regular expressions matched against the child's standard error, which
    // is why the parentheses are escaped. No platform start is needed for these calls to exit.
    EXPECT_EXIT(setvmode(0x12), testing::ExitedWithCode(13), "setvmode\\(0x12\\) is unsupported in SDL driver.");
    EXPECT_EXIT(setvesa(640, 480), testing::ExitedWithCode(23), "setvesa\\(\\) called in SDL driver!");
    EXPECT_EXIT(drawpixels(0, 0), testing::ExitedWithCode(91), "Blargh!");
    EXPECT_EXIT(drawpixelses(0, 0), testing::ExitedWithCode(91), "Blargh!");
}

TEST(VideoModeDeath, FailedModeSetExitsWith13)
{
    _platform_init(0, nullptr, "t", "t");
    // Set in the parent, so the request is in force for each of the two children below.
    null_failsetmode(1);
    EXPECT_EXIT(_setgamemode(1, 640, 480), testing::ExitedWithCode(13),
                "TORVASDL: Failed to set 640x480 video mode!\nTORVASDL: SDL_Error\\(\\) says "
                "\\[null driver asked to fail the mode set\\].");
    // The size is printed as asked: 0x480 here means width 0 by height 480, not a hexadecimal
    // number.
    EXPECT_EXIT(go_to_new_vid_mode(1, 0, 480), testing::ExitedWithCode(13), "Failed to set 0x480 video mode!");
}

TEST(StartupDeath, RendererOtherThanSoftwareIsRefused)
{
    setenv("TORVA_RENDERER", "opengl", 1);
    EXPECT_EXIT(_platform_init(0, nullptr, "t", "t"), testing::ExitedWithCode(1),
                "TORVASDL: \"opengl\" in the TORVA_RENDERER environment var is not available.");
}

TEST(Startup, SoftwareRendererIsAccepted)
{
    setenv("TORVA_RENDERER", "software", 1);
    EXPECT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
    EXPECT_EQ(renderer, RENDERER_SOFTWARE);
    EXPECT_EQ(using_opengl(), 0);
}

TEST(StartupDeath, FailedStartExitsWith1)
{
    null_failinit(true);
    EXPECT_EXIT(_platform_init(0, nullptr, "t", "t"), testing::ExitedWithCode(1),
                "TORVASDL: SDL_Init\\(\\) failed!\nTORVASDL: SDL_GetError\\(\\) says \"null driver "
                "asked to fail\".");
}

TEST(Startup, EnvironmentChoosesFlagsGrabAndLog)
{
    const testkit::scratchdir here(testkit::enter);
    setenv("TORVA_WINDOWED", "", 1);
    setenv("TORVA_NOMOUSEGRAB", "", 1);
    initwithlog();
    // Compares the whole value: being windowed removes the full-screen flag and adds nothing in
    // its place.
    EXPECT_EQ(sdl_flags, VIDEOFLAG_HWPALETTE);
    EXPECT_EQ(mouse_grabbed, 0);
    EXPECT_TRUE(logged("SDL display driver for the TORVA engine initializing."));
    EXPECT_TRUE(logged("Linked SDL version is 1.2.13 ..."));
    EXPECT_TRUE(logged("Using TORVA renderer \"RENDERER_SOFTWARE\"."));
    EXPECT_TRUE(logged("Using SDL video driver \"null\"."));
    // Only the beginning is looked for, as the rest of that line depends on the build.
    EXPECT_NE(logtext().find("TORVASDL: Compiled "), std::string::npos);
}

TEST(Startup, DefaultsAreFullScreenAndGrabbed)
{
    _platform_init(0, nullptr, "t", "t");
    EXPECT_EQ(sdl_flags, VIDEOFLAG_HWPALETTE | VIDEOFLAG_FULLSCREEN);
    EXPECT_EQ(mouse_grabbed, 1);
}

TEST(Startup, LogToStandardOutput)
{
    setenv("TORVA_SDLDEBUG", "-", 1);
    // Capturing starts before _platform_init, because the log is opened there and "-" sends it to
    // standard output.
    testing::internal::CaptureStdout();
    _platform_init(0, nullptr, "t", "t");
    sdldebug("value %d", 5);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("TORVASDL: value 5\n"), std::string::npos);
}

TEST(Startup, UnopenableLogWarnsAndGoesOn)
{
    // The folder does not exist, so opening the log fails; start-up still returns 0.
    setenv("TORVA_SDLDEBUG", "/nonexistent-folder/sdl.log", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // An exact match, so the warning must be the only thing written to standard output.
    EXPECT_EQ(out, "TORVASDL: -WARNING- Could not open debug file!\n");
}
