// Setting a video mode: the display and drawing surfaces from the backend,
// the frame-buffer globals, the frame memory block the renderer draws into,
// and the shut-down of the video subsystem.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

int32_t xdim, ydim, xres, yres, bytesperline;
int32_t ylookup[MAXYDIM + 1];
intptr_t frameplace;
uint8_t *screen;
uint8_t screenalloctype;
int32_t qsetmode;
uint8_t vidoption;
int32_t activepage, visualpage;
uint8_t vgacompatible, vesachecked, linearmode;
int32_t *horizlookup, *horizlookup2;
int32_t horizycent;

// The block lives as long as the mode; when the heap has no room it comes
// from the engine's cache.
void _freeframeblock()
{
    if (screen == nullptr) return;
    if (screenalloctype == 0)
        free(screen);
    else
        _engine_uncacheframe(screen);
    screen = nullptr;
    screenalloctype = 0;
    horizlookup = horizlookup2 = nullptr;
}

// Pixels, then the two horizon tables. The tables start on a 16-byte
// boundary after the pixels, so that they stay aligned for any frame size.
void _allocframeblock()
{
    const int32_t pixels = (xdim * ydim + 15) & ~15;
    const int32_t bytes = pixels + 32 * ydim;
    screen = (uint8_t *)malloc((size_t)bytes);
    screenalloctype = 0;
    if (screen == nullptr) {
        screen = _engine_cacheframe(bytes);
        screenalloctype = 1;
    }
    if (screen == nullptr) fatal(13, "TORVASDL: No memory for the frame!\n");
    memset(screen, 0, (size_t)bytes);
    frameplace = (intptr_t)screen;
    horizlookup = (int32_t *)(screen + pixels);
    horizlookup2 = horizlookup + ydim * 4;
}

[[noreturn]] void _modefailed(int32_t w, int32_t h, const char *why)
{
    const std::string message = "TORVASDL: Failed to set " + std::to_string(w) + "x" + std::to_string(h) +
                                " video mode!\nTORVASDL: SDL_Error() says [" + (why != nullptr ? why : "(null)") +
                                "].\n";
    fatal(13, message.c_str());
}

void go_to_new_vid_mode(int32_t davidoption, int32_t w, int32_t h)
{
    getvalidvesamodes();

    backend_clearerror();
    // The frame tables hold at most MAXXDIM x MAXYDIM; a size outside that (or a
    // display that hands back another size) cannot be drawn into.
    if (w < 1 || h < 1 || w > MAXXDIM || h > MAXYDIM) _modefailed(w, h, "size out of range");
    if (!backend_setmode(w, h, sdl_flags)) _modefailed(w, h, backend_error());
    const int32_t sw = backend_surfacew(), sh = backend_surfaceh();
    if (sw < 1 || sh < 1 || sw > MAXXDIM || sh > MAXYDIM) _modefailed(w, h, "size out of range");

    backend_logsurface();
    setupmouse();
    backend_setcaption(titlelong, titleshort);

    xres = xdim = sw;
    yres = ydim = sh;
    bytesperline = sw;
    vgacompatible = vesachecked = linearmode = 1;
    qsetmode = sh;
    activepage = visualpage = 0;
    horizlookup = horizlookup2 = nullptr;
    frameplace = (intptr_t)backend_pixels();

    _freeframeblock();
    if (davidoption != -1) _allocframeblock();

    for (int32_t i = 0; i <= ydim; i++) ylookup[i] = i * bytesperline;
    horizycent = ydim * 2;

    _engine_newmode(davidoption);
}

int32_t _setgamemode(uint8_t davidoption, int32_t daxdim, int32_t daydim)
{
    if (daxdim > MAXXDIM || daydim > MAXYDIM) {
        daxdim = MAXXDIM;
        daydim = MAXYDIM;
    }
    if (in16colorpalette) restore256_palette();
    go_to_new_vid_mode(davidoption, daxdim, daydim);
    qsetmode = 200;
    return 0;
}

void uninitvesa() { backend_quitvideo(); }

void _uninitengine() { backend_quitvideo(); }

void setvmode(int32_t mode)
{
    if (mode == 0x3) {
        backend_quitvideo();
        return;
    }
    if (mode == 0x13) {
        go_to_new_vid_mode(-1, 800, 600);
        return;
    }
    char message[64];
    snprintf(message, sizeof(message), "setvmode(0x%x) is unsupported in SDL driver.\n", (unsigned)mode);
    fatal(13, message);
}

void setactivepage(int32_t) {}

void limitrate() {}

intptr_t _getVideoBase() { return (intptr_t)backend_pixels(); }

uint8_t readpixel(intptr_t offset) { return *(const uint8_t *)offset; }

void drawpixel(intptr_t offset, uint8_t pixel) { *(uint8_t *)offset = pixel; }
