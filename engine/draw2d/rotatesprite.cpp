// Screen sprites: placing a tile on the screen at a position, zoom and
// angle, and the inverse mapping from screen pixels back to texels that the
// drawing paths step through.
//
// The corners are formed in 64 bits so that huge zooms and far-off
// positions still give the true quadrilateral rather than a wrapped one;
// the clip rectangle is cut down to the frame, so that no caller can make a
// sprite write outside it.
#include <cstdint>

#include "engine/internal.h"
#include "engine/draw2d/rotatesprite.h"
#include "platform/sdl_driver.h"

namespace {

int32_t wrap32(int64_t v) { return (int32_t)(uint32_t)(uint64_t)v; }

int64_t min4(int64_t a, int64_t b, int64_t c, int64_t d)
{
    const int64_t ab = a < b ? a : b, cd = c < d ? c : d;
    return ab < cd ? ab : cd;
}

int64_t max4(int64_t a, int64_t b, int64_t c, int64_t d)
{
    const int64_t ab = a > b ? a : b, cd = c > d ? c : d;
    return ab > cd ? ab : cd;
}

}  // namespace

void rotatesprite(int32_t sx, int32_t sy, int32_t z, int16_t a, int16_t picnum, int8_t dashade, uint8_t dapalnum,
                  uint8_t dastat, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2)
{
    if (cx2 < cx1 || cy2 < cy1 || z <= 16) return;
    if (picnum < 0 || picnum >= MAXTILES) return;
    if (picanm[picnum] & 192) {
        const int32_t t = picnum + animateoffs(picnum, (int16_t)0xc000);
        if (t < 0 || t >= MAXTILES) return;
        picnum = (int16_t)t;
    }
    if (tilesizx[picnum] <= 0 || tilesizy[picnum] <= 0) return;
    dorotatesprite(sx, sy, z, a, picnum, dashade, dapalnum, dastat, cx1, cy1, cx2, cy2);
}

void dorotatesprite(int32_t sx, int32_t sy, int32_t z, int16_t a, int16_t picnum, int8_t dashade, uint8_t dapalnum,
                    uint8_t dastat, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2)
{
    if (picnum < 0 || picnum >= MAXTILES || cx2 < cx1 || cy2 < cy1) return;
    if (frameplace == 0 || xdim <= 0 || ydim <= 0) return;
    const int32_t xsiz = tilesizx[picnum], ysiz = tilesizy[picnum];
    if (xsiz <= 0 || ysiz <= 0) return;

    int32_t xoff = 0, yoff = 0;
    if ((dastat & 16) == 0) {
        xoff = (xsiz >> 1) + (int8_t)((picanm[picnum] >> 8) & 255);
        yoff = (ysiz >> 1) + (int8_t)((picanm[picnum] >> 16) & 255);
    }
    if (dastat & 4) yoff = ysiz - yoff;

    const int32_t cosang = sintable[(a + 512) & 2047], sinang = sintable[a & 2047];

    // 320 x 200 placement, scaled to the clip rectangle or the whole screen.
    if (dastat & 2) {
        int32_t s;
        if ((dastat & 8) == 0) {
            s = stereomode ? scale(windowx2 - windowx1 + 1, yxaspect, 320) : xdimenscale;
            sx = wrap32(((int64_t)cx1 + cx2 + 2) * 32768 + scale(wsub(sx, 160 << 16), xdimen, 320));
            sy = wrap32(((int64_t)cy1 + cy2 + 2) * 32768 + mulscale16(wsub(sy, 100 << 16), s));
        } else {
            s = scale(yxaspect, xdim, 320);
            sx = wrap32((int64_t)xdim * 32768 + 32768 + scale(wsub(sx, 160 << 16), xdim, 320));
            sy = wrap32((int64_t)ydim * 32768 + 32768 + mulscale16(wsub(sy, 100 << 16), s));
        }
        z = mulscale16(z, s);
        // Scaled down to nothing: the inverse mapping below needs 2^32 / z
        // to fit 32 bits.
        if (z <= 16) return;
    }
    const bool noaspect = (dastat & 10) == 8;

    const int32_t xv = mulscale14(cosang, z), yv = mulscale14(sinang, z);
    const int32_t xv2 = noaspect ? xv : mulscale16(xv, xyaspect);
    const int32_t yv2 = noaspect ? yv : mulscale16(yv, xyaspect);

    const int64_t y0 = (int64_t)sy - (int64_t)yv * xoff - (int64_t)xv * yoff;
    const int64_t y1 = y0 + (int64_t)yv * xsiz;
    const int64_t y3 = y0 + (int64_t)xv * ysiz;
    const int64_t y2 = y1 + y3 - y0;
    const int64_t x0 = (int64_t)sx - (int64_t)xv2 * xoff + (int64_t)yv2 * yoff;
    const int64_t x1 = x0 + (int64_t)xv2 * xsiz;
    const int64_t x3 = x0 - (int64_t)yv2 * ysiz;
    const int64_t x2 = x1 + x3 - x0;

    // The clip rectangle, inside the frame.
    if (cx1 < 0) cx1 = 0;
    if (cy1 < 0) cy1 = 0;
    if (cx2 > xdim - 1) cx2 = xdim - 1;
    if (cy2 > ydim - 1) cy2 = ydim - 1;
    if (cy2 > MAXYDIM - 1) cy2 = MAXYDIM - 1;
    if (cx2 > MAXXDIM - 1) cx2 = MAXXDIM - 1;
    if (cx2 < cx1 || cy2 < cy1) return;

    const int64_t xmin = min4(x0, x1, x2, x3), xmax = max4(x0, x1, x2, x3);
    const int64_t ymin = min4(y0, y1, y2, y3), ymax = max4(y0, y1, y2, y3);
    if (ymax < (int64_t)cy1 * 65536 || ymin > (int64_t)cy2 * 65536 || xmax < (int64_t)cx1 * 65536 ||
        xmin > (int64_t)cx2 * 65536)
        return;

    if (waloff[picnum] == 0) loadtile(picnum);
    setgotpic((uint32_t)picnum);
    if (waloff[picnum] == 0) return;

    // A palette without its shade table draws with palette 0.
    const uint8_t *pal = palookup[dapalnum] != nullptr ? palookup[dapalnum] : palookup[0];
    if (pal == nullptr || numpalookups <= 0) return;
    int32_t shade = dashade;
    if (shade > numpalookups - 1) shade = numpalookups - 1;
    if (shade < 0) shade = 0;

    // The inverse of the screen axes above.
    const int32_t i = divscale32(1, z);
    const int32_t txv = mulscale14(sinang, i), tyv = mulscale14(cosang, i);

    rsmapping m;
    m.tile = (const uint8_t *)waloff[picnum];
    m.xsiz = xsiz;
    m.ysiz = ysiz;
    m.pal = pal + shade * 256;
    m.x0 = x0;
    m.y0 = y0;
    m.txv = txv;
    m.tyv = tyv;
    m.txv2 = noaspect ? wneg(txv) : wneg(mulscale16(txv, yxaspect));
    m.tyv2 = noaspect ? tyv : mulscale16(tyv, yxaspect);
    m.yflip = (dastat & 4) != 0;
    m.translucent = (dastat & 1) != 0;
    m.reverse = (dastat & 32) != 0;
    m.opaque = (dastat & 64) != 0;
    m.window = (dastat & 8) == 0;
    m.upright = !m.translucent && (a & 1023) == 0 && txv == 0 && ysiz <= 256;
    m.cx1 = cx1;
    m.cy1 = cy1;
    m.cx2 = cx2;
    m.cy2 = cy2;
    // One column of slack on each side of the corners' extent: the drawing
    // itself decides pixel by pixel from the texel mapping.
    int64_t xl = (xmin >> 16) - 1, xr = (xmax >> 16) + 1;
    if (xl < cx1) xl = cx1;
    if (xr > cx2) xr = cx2;
    m.xl = (int32_t)xl;
    m.xr = (int32_t)xr;
    if (m.xl > m.xr) return;
    rsdrawcolumns(m);
}
