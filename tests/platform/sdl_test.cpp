// The SDL driver headless, through SDL's dummy video driver: start-up, a
// 640x480 mode, a frame drawn, presented through the palette onto the
// display (at the display's own depth), scaled, key events translated, and
// shut-down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/sdl_driver.h"
#include "tests/testkit.h"

// Drives the real SDL driver from start-up through to shut-down and checks what ends up on SDL's
// own display surface. Apart from the death test, each test starts the platform through
// startwindowed and then sets a mode or looks at the splash window. The drawing tests paint with
// drawtestframe, present with _nextpage and read the result back with shown, so palette, depth and
// scaling are checked together. This vector is shared state: keyhandler appends to it, and the key
// test compares its whole contents.
static std::vector<uint8_t> bytes;

// Takes one byte for each call, so an extended key such as Up, E0 48, needs two calls.
void keyhandler() { bytes.push_back(_readlastkeyhit()); }
// SDL runs timer callbacks on a thread of its own, hence the atomic add; relaxed order is enough
// for a bare count.
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() {}

static void startwindowed()
{
    // Set before _platform_init, because the window flags are chosen during start-up.
    setenv("TORVA_WINDOWED", "", 1);
    ASSERT_EQ(_platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin"), 0);
}

// The colour the display shows at (x, y), whatever its depth.
static SDL_Color shown(SDL_Surface *display, int32_t x, int32_t y)
{
    // SDL requires a surface that needs locking to be locked before its pixels are touched.
    SDL_LockSurface(display);
    // The pitch counts bytes and may exceed width times pixel size, so rows are stepped by pitch
    // and only columns by BytesPerPixel.
    const uint8_t *p = (const uint8_t *)display->pixels + y * display->pitch + x * display->format->BytesPerPixel;
    uint32_t v = 0;
    switch (display->format->BytesPerPixel) {
    case 1: v = *p; break;
    case 2: v = *(const uint16_t *)p; break;
    default: v = *(const uint32_t *)p; break;
    }
    SDL_UnlockSurface(display);
    SDL_Color c = {0, 0, 0, 0};
    // The raw value means nothing without the format: SDL_GetRGB looks it up in the palette at 8
    // bits and unpacks the channel masks at higher depths.
    SDL_GetRGB(v, display->format, &c.r, &c.g, &c.b);
    return c;
}

static void expectcolour(SDL_Color c, int r, int g, int b, const char *where)
{
    EXPECT_EQ(c.r, r) << where;
    EXPECT_EQ(c.g, g) << where;
    EXPECT_EQ(c.b, b) << where;
}

// Colour 7 red, 9 blue, 11 half green; the frame blue with a red pixel at
// (200, 100) and a green one in the last corner.
static void drawtestframe()
{
    // Four bytes an entry, blue, green, red and one unused here, each channel running from 0 to
    // 63. Colour 7's red is therefore byte 7 * 4 + 2 = 30.
    uint8_t pal[256 * 4] = {};
    pal[7 * 4 + 2] = 63;
    pal[9 * 4 + 0] = 63;
    pal[11 * 4 + 1] = 32;
    VBE_setPalette(0, 256, pal);
    uint8_t *frame = (uint8_t *)frameplace;
    // Needs a mode already set: xdim, ydim, ylookup and frameplace all come from it.
    memset(frame, 9, (size_t)(xdim * ydim));
    frame[ylookup[100] + 200] = 7;
    frame[ylookup[ydim - 1] + xdim - 1] = 11;
}

TEST(SdlDriver, DrawPresentReadBackAndShutDown)
{
    startwindowed();
    ASSERT_EQ(_setgamemode(1, 640, 480), 0);
    ASSERT_EQ(xdim, 640);
    ASSERT_EQ(ydim, 480);
    SDL_Surface *display = SDL_GetVideoSurface();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->w, 640);
    EXPECT_EQ(display->h, 480);
    // The display's own depth, so that SDL converts nothing after us.
    EXPECT_EQ(display->format->BitsPerPixel, SDL_GetVideoInfo()->vfmt->BitsPerPixel);

    drawtestframe();
    _nextpage();

    EXPECT_EQ(readpixel(frameplace + ylookup[100] + 200), 7);
    expectcolour(shown(display, 200, 100), 255, 0, 0, "the red pixel");
    expectcolour(shown(display, 0, 0), 0, 0, 255, "the blue frame");
    // Green 32 of 63 becomes 32 * 255 / 63 = 129 after truncation.
    expectcolour(shown(display, 639, 479), 0, 129, 0, "the green corner");

    uint8_t back[256 * 4];
    VBE_getPalette(0, 256, back);
    EXPECT_EQ(back[7 * 4 + 2], 63);
    EXPECT_EQ(back[11 * 4 + 1], 31) << "32 -> 129 -> 31: the round trip truncates twice";

    setvmode(3);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlDriver, AScaledFrameFillsAWindowOfWholeBlocks)
{
    // The scale globals must be set before the mode, since the window size is worked out from
    // them: 320 * 3 = 960 wide and 200 * 3 * 1.2 = 720 high.
    screenscale = 3;
    screenaspect43 = 1;
    startwindowed();
    ASSERT_EQ(_setgamemode(1, 320, 200), 0);
    ASSERT_EQ(xdim, 320);
    ASSERT_EQ(ydim, 200);
    SDL_Surface *display = SDL_GetVideoSurface();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->w, 960);
    EXPECT_EQ(display->h, 720);  // 200 rows shown 1.2 times taller

    drawtestframe();
    _nextpage();
    // Frame pixel (200, 100) covers columns 600..602 and rows 360..363 or so;
    // its neighbours are blue.
    expectcolour(shown(display, 600, 360), 255, 0, 0, "the red block's corner");
    expectcolour(shown(display, 602, 361), 255, 0, 0, "inside the red block");
    expectcolour(shown(display, 603, 360), 0, 0, 255, "right of the red block");
    expectcolour(shown(display, 599, 360), 0, 0, 255, "left of the red block");
    // The last frame pixel, (319, 199), starts at column 319 * 3 = 957 and row 199 * 3.6 = 716.4,
    // so it fills columns 957..959 and rows 717..719.
    expectcolour(shown(display, 959, 719), 0, 129, 0, "the green corner block");
    expectcolour(shown(display, 957, 717), 0, 129, 0, "the green corner block's far side");
    setvmode(3);
}

TEST(SdlDriver, KeyEventsBecomeScanCodeBytes)
{
    startwindowed();
    _setgamemode(1, 320, 200);
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    // SDL copies the event into its queue, so the same variable can be changed and pushed again.
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&e);
    _handle_events();
    // Up gives E0 48 when pressed and E0 C8 when released, the release being the code with bit 7
    // set (0x48 + 0x80). Return with left Shift held comes out in the extended form, E0 1C.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x1C}));
}

TEST(SdlDriver, ModeListAndMode13)
{
    startwindowed();
    getvalidvesamodes();
    EXPECT_GE(validmodecnt, 6);
    setvmode(0x13);
    EXPECT_EQ(xdim, 800);
    EXPECT_EQ(frameplace, _getVideoBase());
}

// A 4 x 3 picture, 24 bits, written field by field.
static void writebmp(const char *name)
{
    // Four pixels of three bytes make a row of 12, already a multiple of 4 as BMP demands, so no
    // padding is needed: 54 + 12 * 3 = 90 bytes.
    const int32_t w = 4, h = 3, row = 12, size = 54 + row * h;
    uint8_t b[54 + 36] = {};
    auto put32 = [&](int32_t at, uint32_t v) {
        // BMP fields are little-endian whatever the host's byte order, so the lowest byte goes
        // first.
        for (int32_t i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int32_t i = 54; i < size; i++) b[i] = 0x80;
    testkit::writefile(name, testkit::bytes(b, b + sizeof b));
}

TEST(SdlDriver, SplashPictureIsShownUntilTheGameMode)
{
    const testkit::scratchdir here(testkit::enter);
    writebmp("splash.bmp");
    startwindowed();
    SDL_Surface *display = SDL_GetVideoSurface();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->w, 4);
    EXPECT_EQ(display->h, 3);
    EXPECT_STREQ(getenv("SDL_VIDEO_WINDOW_POS"), "nopref");
    _setgamemode(1, 320, 200);
    // Asked for anew, because setting a mode replaces the surface that display points to.
    EXPECT_EQ(SDL_GetVideoSurface()->w, 320);
}

TEST(SdlDriver, FullScreenToggleWithoutAWindowManager)
{
    startwindowed();
    _setgamemode(1, 320, 200);
    // Taken after the mode is set, so that only the toggle can account for a difference.
    const uint32_t flags = sdl_flags;
    _toggle_fullscreen();  // the dummy driver has neither in-place toggling nor a window manager
    EXPECT_EQ(sdl_flags, flags);
    EXPECT_NE(SDL_GetVideoSurface(), nullptr);
}

TEST(SdlDriverDeath, RendererOtherThanSoftwareIsRefused)
{
    setenv("TORVA_RENDERER", "opengl", 1);
    // EXPECT_EXIT runs the call in a child process, which inherits the variable set above; the
    // exit ends the child and not the test program.
    EXPECT_EXIT(_platform_init(0, nullptr, "t", "t"), testing::ExitedWithCode(1),
                "TORVASDL: \"opengl\" in the TORVA_RENDERER environment var is not available.");
}
