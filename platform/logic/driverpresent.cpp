// Presenting a finished frame: the backend shows the frame memory on the
// display itself where it can (converting through the palette as it goes,
// scaled as the layout says); otherwise the frame goes into the 8-bit
// drawing surface, which the backend blits onto the display.
#include <cstring>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Row by row, because the drawing surface's rows may be padded; nothing to
// copy when the renderer draws straight into the surface.
static void copyframe()
{
    uint8_t *dst = backend_pixels();
    const uint8_t *src = (const uint8_t *)frameplace;
    if (dst == nullptr || src == nullptr || src == dst) return;
    const int32_t w = backend_surfacew(), h = backend_surfaceh(), pitch = backend_pitch();
    for (int32_t y = 0; y < h; y++) memcpy(dst + y * pitch, src + y * w, (size_t)w);
}

void _nextpage()
{
    _handle_events();
    if (!backend_hassurface()) return;

    if (qsetmode == 200 && !backend_presentdirect((const uint8_t *)frameplace, bytesperline, 0, 0, 0, 0)) {
        copyframe();
        backend_presentall();
    }

    if (debug_hall_of_mirrors && frameplace != 0) {
        memset((void *)frameplace, mirrorcolor, (size_t)(backend_surfacew() * backend_surfaceh()));
        mirrorcolor = (uint8_t)(mirrorcolor + 1);
    }
}

void _updateScreenRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!backend_hassurface()) return;
    if (w > 0 && h > 0 && backend_presentdirect((const uint8_t *)frameplace, bytesperline, x, y, w, h)) return;
    backend_present(x, y, w, h);
}
