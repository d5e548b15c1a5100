// SDL backend, display: the display surface from the mode set (at the
// display's own depth, so that SDL converts nothing behind our back), the
// 8-bit drawing surface that carries the palette, and presenting frames on
// the display: straight from the frame memory, through a palette table of
// the display's pixels, scaled as the layout says (sdlpresent.cpp).
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

static SDL_Surface *surface;    // 8-bit drawing surface
static SDL_Surface *surface16;  // display surface

// The display surface's pixel for each palette index, and where frames go.
static uint32_t table32[256];
static uint16_t table16[256];
static presentlayout layout;
static bool borderstale;  // the black around the picture is still to be drawn

void backend_freesurfaces()
{
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = nullptr;
    surface16 = nullptr;  // belongs to SDL
}

void backend_quitvideo()
{
    backend_freesurfaces();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int32_t backend_listmodes(uint32_t flags, int32_t *w, int32_t *h, int32_t max)
{
    SDL_Rect **modes = SDL_ListModes(nullptr, flags);
    if (modes == nullptr) return 0;
    if (modes == (SDL_Rect **)-1) return -1;
    int32_t n = 0;
    while (modes[n] != nullptr && n < max) {
        w[n] = modes[n]->w;
        h[n] = modes[n]->h;
        n++;
    }
    return n;
}

static void uploadcolors(int32_t start, int32_t num)
{
    SDL_Color c[256];
    for (int32_t i = 0; i < num; i++) {
        c[i].r = sdlcolors[start + i][0];
        c[i].g = sdlcolors[start + i][1];
        c[i].b = sdlcolors[start + i][2];
        c[i].unused = sdlcolors[start + i][3];
    }
    SDL_SetColors(surface, c, start, num);
    if (surface16 == nullptr) return;
    if (surface16->format->BitsPerPixel == 8) {
        SDL_SetPalette(surface16, SDL_LOGPAL | SDL_PHYSPAL, c, start, num);
        return;
    }
    for (int32_t i = 0; i < num; i++) {
        const uint32_t v = SDL_MapRGB(surface16->format, c[i].r, c[i].g, c[i].b);
        table32[start + i] = v;
        table16[start + i] = (uint16_t)v;
    }
}

// The depth the display surface is asked for: the display's own when the
// converters can write it (8, 16 or 32 bits), else 32 and SDL's shadow.
static int displaydepth()
{
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    const int bpp = info != nullptr && info->vfmt != nullptr ? info->vfmt->BitsPerPixel : 0;
    return bpp == 8 || bpp == 16 || bpp == 32 ? bpp : 32;
}

// A window is placed in the middle of the display unless the player chose
// a place with SDL's own variables (looked at when the program starts,
// before the splash sets them): it then always lies at least partly on
// the screen, where the library's mouse grab can succeed. The library
// retries a grab of a window beyond the screen for ever.
static const bool placechosen = getenv("SDL_VIDEO_WINDOW_POS") != nullptr || getenv("SDL_VIDEO_CENTERED") != nullptr;

static void placewindow()
{
    static char centre[] = "SDL_VIDEO_WINDOW_POS=center";
    if (!placechosen) putenv(centre);
}

bool backend_setmode(int32_t w, int32_t h, uint32_t flags)
{
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = nullptr;
    placewindow();
    layout = currentlayout(w, h, flags);
    surface16 = SDL_SetVideoMode(layout.dispw, layout.disph, displaydepth(), flags);
    if (surface16 == nullptr) return false;
    // The display may come back at another size (a full screen the nearest
    // mode): the picture goes in its middle, cut where it does not fit.
    if (surface16->w != layout.dispw || surface16->h != layout.disph) {
        layout.dispw = surface16->w;
        layout.disph = surface16->h;
        layout.x = (layout.dispw - layout.w) / 2;
        layout.y = (layout.disph - layout.h) / 2;
    }
    surface = SDL_CreateRGBSurface(flags & ~VIDEOFLAG_FULLSCREEN, w, h, 8, 0, 0, 0, 0);
    if (surface == nullptr) return false;
    borderstale = true;
    uploadcolors(0, 256);
    return true;
}

bool backend_hassurface() { return surface != nullptr; }
uint8_t *backend_pixels() { return surface != nullptr ? (uint8_t *)surface->pixels : nullptr; }
int32_t backend_pitch() { return surface != nullptr ? surface->pitch : 0; }
int32_t backend_surfacew() { return surface != nullptr ? surface->w : 0; }
int32_t backend_surfaceh() { return surface != nullptr ? surface->h : 0; }

void backend_logsurface()
{
    if (surface16 == nullptr) {
        sdldebug("-WARNING- You've got a NULL screen surface!");
        return;
    }
    sdldebug("screen surface is (%dx%dx%dbpp).", surface16->w, surface16->h, surface16->format->BitsPerPixel);

    static const struct {
        uint32_t flag;
        const char *name;
    } names[] = {
        {SDL_HWSURFACE, "SDL_HWSURFACE"},   {SDL_ASYNCBLIT, "SDL_ASYNCBLIT"},   {SDL_ANYFORMAT, "SDL_ANYFORMAT"},
        {SDL_HWPALETTE, "SDL_HWPALETTE"},   {SDL_DOUBLEBUF, "SDL_DOUBLEBUF"},   {SDL_FULLSCREEN, "SDL_FULLSCREEN"},
        {SDL_OPENGL, "SDL_OPENGL"},         {SDL_OPENGLBLIT, "SDL_OPENGLBLIT"}, {SDL_RESIZABLE, "SDL_RESIZABLE"},
        {SDL_NOFRAME, "SDL_NOFRAME"},       {SDL_HWACCEL, "SDL_HWACCEL"},       {SDL_SRCCOLORKEY, "SDL_SRCCOLORKEY"},
        {SDL_RLEACCELOK, "SDL_RLEACCELOK"}, {SDL_RLEACCEL, "SDL_RLEACCEL"},     {SDL_SRCALPHA, "SDL_SRCALPHA"},
        {SDL_PREALLOC, "SDL_PREALLOC"},
    };
    char text[256] = "";
    char piece[32];
    for (const auto &n : names) {
        if ((surface16->flags & n.flag) != n.flag) continue;
        snprintf(piece, sizeof piece, " %s", n.name);
        if (!appendlogtext(text, piece)) break;
    }
    sdldebug("New vidmode flags:%s", text);

    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (info == nullptr) return;
    const struct {
        const char *what;
        bool yes;
    } caps[] = {
        {"hardware surface available", info->hw_available != 0},
        {"window manager available", info->wm_available != 0},
        {"accelerated hardware->hardware blits", info->blit_hw != 0},
        {"accelerated hardware->hardware colorkey blits", info->blit_hw_CC != 0},
        {"accelerated hardware->hardware alpha blits", info->blit_hw_A != 0},
        {"accelerated software->hardware blits", info->blit_sw != 0},
        {"accelerated software->hardware colorkey blits", info->blit_sw_CC != 0},
        {"accelerated software->hardware alpha blits", info->blit_sw_A != 0},
        {"accelerated color fills", info->blit_fill != 0},
    };
    for (const auto &c : caps) sdldebug("%s: {%s}", c.what, c.yes ? "true" : "false");
    sdldebug("video memory: (%d)", (int)info->video_mem);
}

void backend_setcaption(const char *title, const char *icon) { SDL_WM_SetCaption(title, icon); }

void backend_setcolors(int32_t start, int32_t num)
{
    if (surface != nullptr) uploadcolors(start, num);
}

// The frame memory (or the drawing surface's pixels) shown on the display
// through the palette table, the rectangle x, y, w, h of the frame; w = 0
// for all of it. false when the display cannot take it directly: a display
// smaller than the picture is left to SDL's blit, which cuts it.
static bool showframe(const uint8_t *frame, int32_t pitch, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (surface == nullptr || surface16 == nullptr || frame == nullptr) return false;
    if (layout.x < 0 || layout.y < 0) return false;
    const int32_t bytes = surface16->format->BytesPerPixel;
    if (bytes != 1 && bytes != 2 && bytes != 4) return false;
    const int32_t fw = surface->w, fh = surface->h;
    if (w == 0) {
        x = y = 0;
        w = fw;
        h = fh;
    }
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (w > fw - x) w = fw - x;
    if (h > fh - y) h = fh - y;
    if (w <= 0 || h <= 0) return true;

    if (SDL_MUSTLOCK(surface16) && SDL_LockSurface(surface16) < 0) return false;
    const presenttarget t = {(uint8_t *)surface16->pixels, surface16->pitch, bytes, table16, table32};
    const bool borders = borderstale;
    presentframe(t, layout, frame, pitch, fh, x, y, w, h, borders);
    if (SDL_MUSTLOCK(surface16)) SDL_UnlockSurface(surface16);
    borderstale = false;

    if (borders || (w == fw && h == fh && layout.w == layout.dispw && layout.h == layout.disph)) {
        SDL_UpdateRect(surface16, 0, 0, 0, 0);
        return true;
    }
    const int32_t r0 = layout.tall ? (int32_t)(((int64_t)y * layout.h + fh - 1) / fh) : y * layout.factor;
    const int32_t r1 = layout.tall ? (int32_t)(((int64_t)(y + h) * layout.h + fh - 1) / fh) : (y + h) * layout.factor;
    SDL_UpdateRect(surface16, layout.x + x * layout.factor, layout.y + r0, (Uint32)(w * layout.factor),
                   (Uint32)(r1 - r0));
    return true;
}

bool backend_presentdirect(const uint8_t *frame, int32_t framepitch, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return showframe(frame, framepitch, x, y, w, h);
}

void backend_present(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (surface == nullptr || surface16 == nullptr) return;
    if (w > 0 && h > 0 && showframe((const uint8_t *)surface->pixels, surface->pitch, x, y, w, h)) return;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w > surface->w - x) w = surface->w - x;
    if (h > surface->h - y) h = surface->h - y;
    if (w <= 0 || h <= 0) return;
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_BlitSurface(surface, &r, surface16, &r);
    SDL_UpdateRect(surface16, x, y, (Uint32)w, (Uint32)h);
}

void backend_presentall()
{
    if (surface == nullptr || surface16 == nullptr) return;
    if (showframe((const uint8_t *)surface->pixels, surface->pitch, 0, 0, 0, 0)) return;
    SDL_BlitSurface(surface, nullptr, surface16, nullptr);
    SDL_UpdateRect(surface16, 0, 0, 0, 0);
}

void backend_grabinput(bool on) { SDL_WM_GrabInput(on ? SDL_GRAB_ON : SDL_GRAB_OFF); }

void backend_showcursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

void backend_displaysize(int32_t *w, int32_t *h)
{
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    *w = info != nullptr ? info->current_w : 0;
    *h = info != nullptr ? info->current_h : 0;
}

bool backend_splash(const uint8_t *bmp, size_t n, const splashview &v)
{
    SDL_Surface *pic = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp, (int)n), 1);
    if (pic == nullptr) return false;
    static char centre[] = "SDL_VIDEO_WINDOW_POS=center";
    static char nopref[] = "SDL_VIDEO_WINDOW_POS=nopref";
    putenv(centre);
    SDL_Surface *display = SDL_SetVideoMode(v.w, v.h, 0, SDL_NOFRAME);
    putenv(nopref);
    if (display != nullptr) {
        SDL_Rect part = {(Sint16)v.x, (Sint16)v.y, (Uint16)v.w, (Uint16)v.h};
        SDL_BlitSurface(pic, &part, display, nullptr);
        SDL_Flip(display);
    }
    SDL_FreeSurface(pic);
    return display != nullptr;
}

bool backend_toggleinplace() { return surface16 != nullptr && SDL_WM_ToggleFullScreen(surface16) != 0; }

bool backend_wmavailable()
{
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    return info != nullptr && info->wm_available != 0;
}

// The mode again with other flags (or, failing that, the fallback); the
// picture, the clip rectangle, the input grab and the cursor survive it.
int32_t backend_remode(uint32_t flags, uint32_t fallback)
{
    if (surface == nullptr) return -1;
    const int32_t w = surface->w, h = surface->h, pitch = surface->pitch;
    const size_t bytes = (size_t)pitch * (size_t)h;
    uint8_t *picture = (uint8_t *)malloc(bytes);
    if (picture == nullptr) return -1;
    memcpy(picture, surface->pixels, bytes);
    SDL_Rect clip;
    SDL_GetClipRect(surface, &clip);
    const SDL_GrabMode grab = SDL_WM_GrabInput(SDL_GRAB_QUERY);
    const int cursor = SDL_ShowCursor(SDL_QUERY);

    int32_t taken = -1;
    if (backend_setmode(w, h, flags))
        taken = 1;
    else if (backend_setmode(w, h, fallback))
        taken = 0;
    if (taken >= 0) {
        for (int32_t y = 0; y < h; y++)
            memcpy((uint8_t *)surface->pixels + y * surface->pitch, picture + y * pitch, (size_t)w);
        SDL_SetClipRect(surface, &clip);
        SDL_WM_GrabInput(grab);
        SDL_ShowCursor(cursor);
    }
    free(picture);
    return taken;
}
