// The SDL driver headless, through SDL's dummy video driver: start-up, a
// 640x480 mode, a frame drawn, presented through the palette onto the
// 16-bit display, key events translated, and shut-down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/sdl_driver.h"
#include "tests/testkit.h"

static std::vector<uint8_t> bytes;

void keyhandler() { bytes.push_back(_readlastkeyhit()); }
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() {}

static void startwindowed()
{
    setenv("TORVA_WINDOWED", "", 1);
    ASSERT_EQ(_platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin"), 0);
}

TEST(SdlDriver, DrawPresentReadBackAndShutDown)
{
    startwindowed();
    ASSERT_EQ(_setgamemode(1, 640, 480), 0);
    ASSERT_EQ(xdim, 640);
    ASSERT_EQ(ydim, 480);
    SDL_Surface *display = SDL_GetVideoSurface();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->format->BitsPerPixel, 16);

    uint8_t pal[256 * 4] = {};
    pal[7 * 4 + 2] = 63;   // colour 7: red
    pal[9 * 4 + 0] = 63;   // colour 9: blue
    pal[11 * 4 + 1] = 32;  // colour 11: half green
    VBE_setPalette(0, 256, pal);

    uint8_t *frame = (uint8_t *)frameplace;
    memset(frame, 9, (size_t)(xdim * ydim));
    frame[ylookup[100] + 200] = 7;
    frame[ylookup[479] + 639] = 11;
    _nextpage();

    EXPECT_EQ(readpixel(frameplace + ylookup[100] + 200), 7);
    const uint8_t *surf = (const uint8_t *)_getVideoBase();
    ASSERT_NE(surf, nullptr);
    EXPECT_EQ(surf[100 * 640 + 200], 7);
    EXPECT_EQ(surf[479 * 640 + 639], 11);

    SDL_LockSurface(display);
    auto shown = [&](int32_t x, int32_t y) {
        return ((const uint16_t *)((const uint8_t *)display->pixels + y * display->pitch))[x];
    };
    EXPECT_EQ(shown(200, 100), SDL_MapRGB(display->format, 255, 0, 0));
    EXPECT_EQ(shown(0, 0), SDL_MapRGB(display->format, 0, 0, 255));
    EXPECT_EQ(shown(639, 479), SDL_MapRGB(display->format, 0, 129, 0));
    SDL_UnlockSurface(display);

    uint8_t back[256 * 4];
    VBE_getPalette(0, 256, back);
    EXPECT_EQ(back[7 * 4 + 2], 63);
    EXPECT_EQ(back[11 * 4 + 1], 31) << "32 -> 129 -> 31: the round trip truncates twice";

    setvmode(3);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlDriver, KeyEventsBecomeScanCodeBytes)
{
    startwindowed();
    _setgamemode(1, 320, 200);
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&e);
    _handle_events();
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
    const int32_t w = 4, h = 3, row = 12, size = 54 + row * h;
    uint8_t b[54 + 36] = {};
    auto put32 = [&](int32_t at, uint32_t v) {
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
    EXPECT_EQ(SDL_GetVideoSurface()->w, 320);
}

TEST(SdlDriver, FullScreenToggleWithoutAWindowManager)
{
    startwindowed();
    _setgamemode(1, 320, 200);
    const uint32_t flags = sdl_flags;
    _toggle_fullscreen();  // the dummy driver has neither in-place toggling nor a window manager
    EXPECT_EQ(sdl_flags, flags);
    EXPECT_NE(SDL_GetVideoSurface(), nullptr);
}

TEST(SdlDriverDeath, RendererOtherThanSoftwareIsRefused)
{
    setenv("TORVA_RENDERER", "opengl", 1);
    EXPECT_EXIT(_platform_init(0, nullptr, "t", "t"), testing::ExitedWithCode(1),
                "TORVASDL: \"opengl\" in the TORVA_RENDERER environment var is not available.");
}
