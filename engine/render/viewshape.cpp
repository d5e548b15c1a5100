// The view's field of view and pixel aspect, and clearing the view window.
#include <cstdint>

#include "engine/internal.h"
#include "platform/sdl_driver.h"

void setaspect(int32_t daxrange, int32_t daaspect)
{
    // Both values are divisors of 2^32 below; a zero one (or a negative one,
    // which would turn the view inside out) is refused and the old aspect stays.
    if (daxrange <= 0 || daaspect <= 0) return;
    viewingrange = daxrange;
    viewingrangerecip = divscale32(1, daxrange);
    yxaspect = daaspect;
    xyaspect = divscale32(1, daaspect);
    xdimenscale = scale(xdimen, daaspect, 320);
    xdimscale = scale(320, xyaspect, xdimen);
}

void clearview(int32_t dacol)
{
    if (qsetmode != 200) return;
    if (frameplace == 0) return;
    // The window never leaves the frame here: a window reaching past it (a
    // tile target's window measured against the screen) is cut to it.
    int32_t x1 = windowx1, x2 = windowx2, y1 = windowy1, y2 = windowy2;
    if (vidoption != 2) {
        if (x1 < 0) x1 = 0;
        if (y1 < 0) y1 = 0;
        if (x2 > xdim - 1) x2 = xdim - 1;
        if (y2 > ydim - 1) y2 = ydim - 1;
    }
    if (x2 >= x1 && y2 >= y1) {
        const int32_t n = x2 - x1 + 1;
        for (int32_t y = y1; y <= y2; y++)
            clearbufbyte((void *)(frameplace + ylookup[y] + x1), n, (int32_t)(uint8_t)dacol);
    }
    faketimerhandler();
}
