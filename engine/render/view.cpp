// The view window and the end of a frame: the window the renderer and the
// screen-sprite drawers work in, its aspect values and column limits,
// clearing the frame, and presenting it (which also ages the cache).
#include <cstdint>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

int32_t windowx1, windowy1, windowx2, windowy2;
int32_t wx1, wy1, wx2, wy2;
int32_t xdimen, ydimen, halfxdimen, xdimenrecip;
int32_t viewoffset;
int32_t yxaspect, xyaspect;
int32_t viewingrange, viewingrangerecip;
int32_t xdimenscale, xdimscale;
int16_t startumost[MAXXDIM], startdmost[MAXXDIM];

int32_t stereomode, stereowidth, stereopixelwidth, ostereopixelwidth;

int32_t numframes;
uint8_t beforedrawrooms = 1;
int32_t lastageclock;
int32_t permhead, permtail;

void setview(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The column limits and row tables end at MAXXDIM and MAXYDIM; a window
    // outside them, or an empty one, is refused and the old one stays.
    if (x1 < 0 || y1 < 0 || x2 < x1 || y2 < y1 || x2 >= MAXXDIM || y2 >= MAXYDIM) return;

    windowx1 = x1;
    wx1 = x1 << 12;
    windowy1 = y1;
    wy1 = y1 << 12;
    windowx2 = x2;
    wx2 = (x2 + 1) << 12;
    windowy2 = y2;
    wy2 = (y2 + 1) << 12;

    xdimen = x2 - x1 + 1;
    halfxdimen = xdimen >> 1;
    xdimenrecip = divscale32(1, xdimen);
    ydimen = y2 - y1 + 1;

    // Before the first mode set there is no frame to take the aspect from:
    // square pixels on a 4:3 screen.
    yxaspect = 65536;
    if (xdim > 0 && ydim > 0) {
        const int32_t a = (int32_t)(((int64_t)ydim * 320 << 16) / ((int64_t)xdim * 200));
        if (a > 0) yxaspect = a;
    }
    viewingrange = 65536;
    viewingrangerecip = 65536;
    xyaspect = divscale32(1, yxaspect);
    xdimenscale = scale(xdimen, yxaspect, 320);
    xdimscale = scale(320, xyaspect, xdimen);

    // Columns of the window open, the rest of the frame closed. The window
    // may be wider than the frame when a tile is the target.
    const int32_t cols = xdim < MAXXDIM ? xdim : MAXXDIM;
    for (int32_t i = 0; i < x1; i++) {
        startumost[i] = 1;
        startdmost[i] = 0;
    }
    for (int32_t i = x1; i <= x2; i++) {
        startumost[i] = (int16_t)y1;
        startdmost[i] = (int16_t)(y2 + 1);
    }
    for (int32_t i = x2 + 1; i < cols; i++) {
        startumost[i] = 1;
        startdmost[i] = 0;
    }

    viewoffset = wadd(wmul(y1, bytesperline), x1);

    if (stereomode != 0) {
        const int32_t oxdimen = xdimen;
        xdimen = wadd(xdimen, wmul(stereopixelwidth, 2));
        if (xdimen < 1) xdimen = 1;
        halfxdimen = xdimen >> 1;
        xdimenrecip = divscale32(1, xdimen);
        viewingrange = divscale16(xdimen, oxdimen);
        if (viewingrange != 0) viewingrangerecip = divscale32(1, viewingrange);
        xdimenscale = scale(xdimen, yxaspect, 320);
        xdimscale = scale(320, xyaspect, xdimen);
        ostereopixelwidth = stereopixelwidth;
    }
}

void clearallviews(int32_t dacol)
{
    (void)dacol;
    if (qsetmode != 200) return;
    if (frameplace != 0 && xdim > 0 && ydim > 0) clearbufbyte((void *)frameplace, xdim * ydim, 0);
    faketimerhandler();
}

void flushperms() { permhead = permtail = 0; }

void nextpage()
{
    // Permanent screen sprites would be redrawn here on a display with
    // several pages; this one presents from a single frame.
    _nextpage();
    faketimerhandler();

    const int32_t clock = totalclock.load(std::memory_order_relaxed);
    if ((int64_t)clock > (int64_t)lastageclock + 7 || clock < lastageclock) {
        lastageclock = clock;
        agecache();
    }

    beforedrawrooms = 1;
    numframes = wadd(numframes, 1);
}
