// Headless backend, display: the drawing surface and the presented picture
// are plain memory blocks (rows padded to 4 bytes, as a display library
// pads them), with their own palette, captions and input-grab state.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/null/nulldriver.h"
#include "platform/null/nullstate.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Plays the part of a display in memory: setters store in nulls what later backend calls will
// report, and getters show what those calls left there. backend_setmode allocates the drawing
// block and the display block, callers draw through backend_pixels, and backend_present copies a
// clipped rectangle from the first to the second. Without a surface, presenting and colour changes
// do nothing, so a mode set has to come first. backend_remode goes through backend_setmode and
// therefore meets the same scripted failures.
void null_setmodelist(bool fullscreen, const int32_t *w, const int32_t *h, int32_t count)
{
    const int32_t f = fullscreen ? 1 : 0;
    if (count > 256) count = 256;
    nulls.modecount[f] = count;
    for (int32_t i = 0; i < count; i++) {
        nulls.modew[f][i] = w[i];
        nulls.modeh[f][i] = h[i];
    }
}

// Each backend_setmode call uses up one of these failures. With count 1, backend_remode fails on
// its flags, succeeds on the fallback and returns 0; with count 2 it returns -1.
void null_failsetmode(int32_t count) { nulls.failsetmode = count; }

void null_settoggle(bool inplace, bool wm)
{
    nulls.toggleinplace = inplace;
    nulls.wm = wm;
}

bool null_hassurface() { return nulls.surface; }
uint32_t null_modeflags() { return nulls.flags; }
int32_t null_displaypitch() { return nulls.pitch; }
const uint8_t *null_surface() { return nulls.pixels; }
const uint8_t *null_display() { return nulls.display; }
int32_t null_presentcount() { return nulls.presents; }
const uint8_t (*null_colors())[4] { return nulls.colors; }
const char *null_caption() { return nulls.caption; }
const char *null_iconcaption() { return nulls.iconcaption; }
bool null_grabbed() { return nulls.grabbed; }
bool null_cursorshown() { return nulls.cursorshown; }
bool null_splashshown() { return nulls.splash; }

void null_lastupdate(int32_t *x, int32_t *y, int32_t *w, int32_t *h)
{
    *x = nulls.updx;
    *y = nulls.updy;
    *w = nulls.updw;
    *h = nulls.updh;
}

// Works with no surface or only one block allocated, because free accepts null. The flags and
// colours keep their last values.
static void dropsurface()
{
    free(nulls.pixels);
    free(nulls.display);
    nulls.pixels = nulls.display = nullptr;
    nulls.surface = false;
    nulls.w = nulls.h = nulls.pitch = 0;
}

void backend_quitvideo()
{
    dropsurface();
    nulls.videoup = false;
}

int32_t backend_listmodes(uint32_t flags, int32_t *w, int32_t *h, int32_t max)
{
    const int32_t f = (flags & VIDEOFLAG_FULLSCREEN) ? 1 : 0;
    const int32_t n = nulls.modecount[f];
    if (n < 0) return -1;
    const int32_t count = n < max ? n : max;
    for (int32_t i = 0; i < count; i++) {
        w[i] = nulls.modew[f][i];
        h[i] = nulls.modeh[f][i];
    }
    return count;
}

bool backend_setmode(int32_t w, int32_t h, uint32_t flags)
{
    // The old blocks go before anything can fail, so a failed mode set leaves no surface at all,
    // and pointers from backend_pixels are invalid after every call.
    dropsurface();
    if (!nulls.videoup) nulls.videoup = true;  // setting a mode starts video again
    if (nulls.failsetmode > 0) {
        nulls.failsetmode--;
        null_seterror("null driver asked to fail the mode set");
        return false;
    }
    // Rounds the row up to a multiple of 4 bytes: a width of 317 gives a pitch of 320, and 320
    // stays 320.
    const int32_t pitch = (w + 3) & ~3;
    nulls.pixels = (uint8_t *)calloc((size_t)pitch * (size_t)h, 1);
    nulls.display = (uint8_t *)calloc((size_t)pitch * (size_t)h, 1);
    if (nulls.pixels == nullptr || nulls.display == nullptr) {
        dropsurface();
        null_seterror("out of memory");
        return false;
    }
    nulls.surface = true;
    nulls.w = w;
    nulls.h = h;
    nulls.pitch = pitch;
    nulls.flags = flags;
    memcpy(nulls.colors, sdlcolors, sizeof nulls.colors);
    return true;
}

bool backend_hassurface() { return nulls.surface; }
uint8_t *backend_pixels() { return nulls.pixels; }
int32_t backend_pitch() { return nulls.pitch; }
int32_t backend_surfacew() { return nulls.w; }
int32_t backend_surfaceh() { return nulls.h; }

void backend_logsurface()
{
    if (!nulls.surface) {
        sdldebug("-WARNING- You've got a NULL screen surface!");
        return;
    }
    sdldebug("screen surface is (%dx%dx%dbpp).", (int)nulls.w, (int)nulls.h, 16);
}

void backend_setcaption(const char *title, const char *icon)
{
    snprintf(nulls.caption, sizeof nulls.caption, "%s", title);
    snprintf(nulls.iconcaption, sizeof nulls.iconcaption, "%s", icon);
}

void backend_setcolors(int32_t start, int32_t num)
{
    if (!nulls.surface) return;
    // Entries are 4 bytes, so start 16 and num 2 copy 8 bytes beginning at colour 16. start + num
    // must not exceed 256.
    memcpy(nulls.colors[start], sdlcolors[start], (size_t)num * 4);
}

void backend_present(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!nulls.surface) return;
    // Cutting at the left edge shortens the width by the part outside: x = -5, w = 20 becomes x =
    // 0, w = 15.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w > nulls.w - x) w = nulls.w - x;
    if (h > nulls.h - y) h = nulls.h - y;
    // A rectangle that is clipped away still counts as a present, and its negative width or height
    // is recorded as 0.
    nulls.presents++;
    nulls.updx = x;
    nulls.updy = y;
    nulls.updw = w < 0 ? 0 : w;
    nulls.updh = h < 0 ? 0 : h;
    for (int32_t r = y; r < y + h; r++)
        if (w > 0) memcpy(nulls.display + r * nulls.pitch + x, nulls.pixels + r * nulls.pitch + x, (size_t)w);
}

void backend_presentall() { backend_present(0, 0, nulls.w, nulls.h); }

// The headless display always goes through its drawing surface, so that
// tests see both steps.
bool backend_presentdirect(const uint8_t *, int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }

void backend_grabinput(bool on) { nulls.grabbed = on; }
void backend_showcursor(bool on) { nulls.cursorshown = on; }

void null_setdisplaysize(int32_t w, int32_t h)
{
    nulls.displayw = w;
    nulls.displayh = h;
}

void null_splashview(int32_t *w, int32_t *h, int32_t *x, int32_t *y)
{
    *w = nulls.splashpart.w;
    *h = nulls.splashpart.h;
    *x = nulls.splashpart.x;
    *y = nulls.splashpart.y;
}

void backend_displaysize(int32_t *w, int32_t *h)
{
    *w = nulls.displayw;
    *h = nulls.displayh;
}

// Every picture the layer has checked can be shown.
bool backend_splash(const uint8_t *, size_t, const splashview &v)
{
    nulls.splash = true;
    nulls.splashpart = v;
    return true;
}

bool backend_toggleinplace()
{
    if (!nulls.toggleinplace) return false;
    // Only the flag changes; both blocks and their contents stay, unlike in backend_remode.
    nulls.flags ^= VIDEOFLAG_FULLSCREEN;
    return true;
}

bool backend_wmavailable() { return nulls.wm; }

// A new pair of surfaces at the same size, keeping the picture.
int32_t backend_remode(uint32_t flags, uint32_t fallback)
{
    if (!nulls.surface) return -1;
    // Read now, since backend_setmode zeroes the stored size before it allocates.
    const int32_t w = nulls.w, h = nulls.h;
    const size_t bytes = (size_t)nulls.pitch * (size_t)h;
    uint8_t *keep = (uint8_t *)malloc(bytes);
    if (keep == nullptr) return -1;
    memcpy(keep, nulls.pixels, bytes);
    const bool grabbed = nulls.grabbed, cursor = nulls.cursorshown;
    // Ends as 1 when flags worked, 0 when the fallback did, and -1 when both failed, in which case
    // the old surface is gone too.
    int32_t taken = -1;
    if (backend_setmode(w, h, flags))
        taken = 1;
    else if (backend_setmode(w, h, fallback))
        taken = 0;
    // The same width gives the same pitch, so one copy restores every row. The display block stays
    // zeroed until the next present.
    if (taken >= 0) memcpy(nulls.pixels, keep, bytes);
    free(keep);
    nulls.grabbed = grabbed;
    nulls.cursorshown = cursor;
    return taken;
}
