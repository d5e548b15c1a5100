// The 640-wide 16-colour drawing mode of map editors: it draws straight
// into the drawing surface. The game never enters it.
#include <cstring>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

int32_t ydim16, pageoffset;
static uint8_t drawcolor16;

// Pixel of the surface at (x, y), or nullptr outside it.
static uint8_t *surfacepixel(int32_t x, int32_t y)
{
    uint8_t *p = backend_pixels();
    if (p == nullptr || x < 0 || y < 0 || x >= backend_surfacew() || y >= backend_surfaceh()) return nullptr;
    return p + y * backend_pitch() + x;
}

static void fillrows(int32_t y1, int32_t y2, uint8_t color)
{
    uint8_t *p = backend_pixels();
    if (p == nullptr) return;
    if (y1 < 0) y1 = 0;
    if (y2 > backend_surfaceh()) y2 = backend_surfaceh();
    for (int32_t y = y1; y < y2; y++) memset(p + y * backend_pitch(), color, (size_t)backend_surfacew());
}

void qsetmode640480()
{
    set16color_palette();
    go_to_new_vid_mode(-1, 640, 480);
    pageoffset = 0;
    ydim16 = 336;
    fillrows(336, 480, 8);
    backend_presentall();
}

void clear2dscreen()
{
    int32_t lines;
    if (backend_surfaceh() == 350)
        lines = 350;
    else
        lines = ydim16 > 336 ? 480 : 336;
    fillrows(0, lines, 0);
}

void setcolor16(int32_t color) { drawcolor16 = (uint8_t)color; }

void drawpixel16(int32_t offset)
{
    uint8_t *p = backend_pixels();
    if (p == nullptr || offset < 0 || offset >= backend_pitch() * backend_surfaceh()) return;
    p[offset] = drawcolor16;
}

void fillscreen16(int32_t offset, int32_t color, int32_t blocksize)
{
    uint8_t *p = backend_pixels();
    if (p == nullptr) return;
    const int32_t size = backend_pitch() * backend_surfaceh();
    if (offset < 0 || blocksize <= 0 || offset >= size) return;
    if (blocksize > size - offset) blocksize = size - offset;
    memset(p + offset, (uint8_t)color, (size_t)blocksize);
    backend_presentall();
}

// Every pixel of the line is found from its step number along the major
// axis (the minor coordinate rounded half up), so only the steps that fall
// inside the drawing area are visited, however long the line. Screen
// coordinates beyond +-2^28 are not drawn: the step products stay in 64 bits.
void drawline16(int32_t XStart, int32_t YStart, int32_t XEnd, int32_t YEnd, uint8_t Color)
{
    const int64_t maxx = 639, maxy = (int64_t)ydim16 - 1;
    if (maxy < 0) return;
    constexpr int32_t far = 1 << 28;
    for (int32_t v : {XStart, YStart, XEnd, YEnd})
        if (v <= -far || v >= far) return;
    const int64_t dx = (int64_t)XEnd - XStart, dy = (int64_t)YEnd - YStart;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xmajor = adx >= ady;
    const int64_t major0 = xmajor ? XStart : YStart, minor0 = xmajor ? YStart : XStart;
    const int64_t amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
    const int64_t smaj = (xmajor ? dx : dy) < 0 ? -1 : 1, smin = (xmajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t majmax = xmajor ? maxx : maxy, minmax = xmajor ? maxy : maxx;

    // Steps i = 0..amaj with major0 + smaj * i inside 0..majmax.
    int64_t lo, hi;
    if (smaj > 0) {
        lo = -major0;
        hi = majmax - major0;
    } else {
        lo = major0 - majmax;
        hi = major0;
    }
    if (lo < 0) lo = 0;
    if (hi > amaj) hi = amaj;
    for (int64_t i = lo; i <= hi; i++) {
        const int64_t off = amaj == 0 ? 0 : (2 * i * amin + amaj) / (2 * amaj);
        const int64_t mn = minor0 + smin * off;
        if (mn < 0 || mn > minmax) continue;
        const int64_t mj = major0 + smaj * i;
        const int32_t x = (int32_t)(xmajor ? mj : mn), y = (int32_t)(xmajor ? mn : mj);
        if (uint8_t *px = surfacepixel(x, y)) *px = Color;
    }
}
