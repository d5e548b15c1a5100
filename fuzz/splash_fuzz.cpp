// The splash picture: the bytes as "splash.bmp", shown by the SDL driver
// over SDL's dummy display, as start-up shows it. A file the driver's own
// check takes must reach the display library and come out as a window of
// the picture's size (the dummy display's size is unknown, so nothing is
// cut); anything else must be left out without a window.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzzsupport.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

// The game's callbacks, which the driver calls; the target has no game.
void keyhandler() {}
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() {}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("TORVA_WINDOWED", "1", 1);
    fuzz::privatefolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("splash.bmp", data, size);
    int32_t w = 0, h = 0;
    const bool taken = splashpicture(data, size, &w, &h);
    // Start-up of the layer shows the splash; the video subsystem goes down
    // again after each input, so a window is this input's alone.
    _platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin");
    const SDL_Surface *shown = SDL_GetVideoSurface();
    if (taken != (shown != nullptr) || (shown != nullptr && (shown->w != w || shown->h != h))) {
        std::fprintf(stderr, "splash: check %s a %dx%d picture, window %dx%d\n", taken ? "took" : "refused", (int)w,
                     (int)h, shown != nullptr ? shown->w : 0, shown != nullptr ? shown->h : 0);
        std::abort();
    }
    uninitvesa();
    return 0;
}
