// Floor sprites: flat quads lying level at the sprite's height, turned by
// its angle. The quad is clipped in view space against the four sides of
// the view, projected, rasterised into per-column row limits, cut by the
// walls in front, and drawn as horizontal spans like a flat floor.
#include <algorithm>
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

namespace {

constexpr int32_t maxcorners = 16;

struct polygon {
    int32_t n = 0;
    int64_t x[maxcorners], h[maxcorners], d[maxcorners];  // across, height, depth
};

// The value of plane p at corner k; corners with a value >= 0 are kept.
int64_t planevalue(int32_t p, const polygon &g, int32_t k)
{
    switch (p) {
    case 0: return g.x[k] + g.d[k];
    case 1: return g.d[k] - g.x[k];
    case 2: return (int64_t)globalhoriz * g.d[k] + (int64_t)halfxdimen * g.h[k];
    default: return -((int64_t)(globalhoriz - ydimen) * g.d[k] + (int64_t)halfxdimen * g.h[k]);
    }
}

// The fraction va / (va - vb) as 2.30 fixed point, 0 <= va < va - vb.
int64_t fraction(int64_t va, int64_t vb)
{
    int64_t num = va, den = va - vb;
    while (den >= ((int64_t)1 << 31)) {
        num >>= 1;
        den >>= 1;
    }
    if (den <= 0) return 0;
    return (num << 30) / den;
}

int64_t between(int64_t a, int64_t b, int64_t t) { return a + (((b - a) * t) >> 30); }

void clipplane(int32_t p, const polygon &in, polygon &out)
{
    out.n = 0;
    for (int32_t k = 0; k < in.n; k++) {
        const int32_t l = k + 1 < in.n ? k + 1 : 0;
        const int64_t va = planevalue(p, in, k), vb = planevalue(p, in, l);
        if (va >= 0 && out.n < maxcorners) {
            out.x[out.n] = in.x[k];
            out.h[out.n] = in.h[k];
            out.d[out.n] = in.d[k];
            out.n++;
        }
        if ((va >= 0) != (vb >= 0) && out.n < maxcorners) {
            const int64_t t = va >= 0 ? fraction(va, vb) : ((int64_t)1 << 30) - fraction(vb, va);
            out.x[out.n] = between(in.x[k], in.x[l], t);
            out.h[out.n] = between(in.h[k], in.h[l], t);
            out.d[out.n] = between(in.d[k], in.d[l], t);
            out.n++;
        }
    }
}

// One texture axis from corner b to corner e: false when it is too short
// to be stepped along.
bool axis(const int32_t *rxi, const int32_t *ryi, int32_t b, int32_t e, int32_t *across, int32_t *depth)
{
    const int64_t sx = (int64_t)rxi[e] - rxi[b], sy = (int64_t)ryi[e] - ryi[b];
    const int64_t n = (sx * sx + sy * sy) >> 8;
    const int64_t asx = sx < 0 ? -sx : sx, asy = sy < 0 ? -sy : sy;
    if ((asy >> 13) >= n || (asx >> 13) >= n) return false;
    *across = (int32_t)((sy * 262144) / n);
    *depth = (int32_t)((sx * 262144) / n);
    return true;
}

// One edge of the projected polygon into the row limits of its columns.
void edge(int16_t *most, int64_t sxa, int64_t sya, int64_t sxb, int64_t syb)
{
    const int32_t xa = (int32_t)((sxa + 65535) >> 16), xe = (int32_t)((sxb + 65535) >> 16);
    if (xe <= xa) return;
    // A near-vertical edge covers a column or two: its step is cut to 32
    // bits, which only moves rows that the window limits cut anyway.
    int64_t inc = ((syb - sya) * 65536) / (sxb - sxa);
    if (inc > INT32_MAX) inc = INT32_MAX;
    if (inc < -INT32_MAX) inc = -INT32_MAX;
    const int32_t yinc = (int32_t)inc;
    const int32_t y = (int32_t)(sya + ((((int64_t)xa << 16) - sxa) * yinc >> 16));
    qinterpolatedown16short(&most[xa], xe - xa, y, yinc);
}

int32_t rowindex(int32_t y)
{
    int64_t i = (int64_t)y - globalhoriz + horizycent;
    const int64_t last = (int64_t)ydim * 4 - 1;
    if (i < 0) i = 0;
    if (i > last) i = last;
    return (int32_t)i;
}

// The surface of a floor sprite as its spans read it. At a row of depth
// factor v the texture position at column x is ((x2 * x + x1) * v / 2^14
// + xpanning, (y2 * x + y1) * v / 2^14 + ypanning).
struct floorsurface {
    const uint8_t *bufplc;  // the tile's pixels
    const uint8_t *pal;     // its shade table
    int32_t shade, vis, zd;
    int32_t x1, y1, x2, y2, xpanning, ypanning;
    bool translucent;
    int64_t columnlimit;  // texture x past the tile's last column; 0: the width is a power of two
};

// The pixels k = kmin .. kmax of a span of n whose texture x, v0 + k * inc,
// names a column of the tile. A tile whose width is no power of two is
// addressed as the next power of two wide: at the sprite's edges rounding
// may step into the columns past its last one. The gap between the tile's
// end and 2^32 is split in the middle: values above it are a little left of
// the first column.
bool spancolumns(int64_t lim, uint32_t bx, int32_t inc, int32_t n, int32_t *kmin, int32_t *kmax)
{
    int64_t v0 = bx;
    if (v0 >= (lim + ((int64_t)1 << 32)) / 2) v0 -= (int64_t)1 << 32;
    int64_t lo = 0, hi = n - 1;
    if (inc == 0) {
        if (v0 < 0 || v0 >= lim) return false;
    } else if (inc > 0) {
        if (v0 < 0) lo = (-v0 + inc - 1) / inc;
        if (lim - 1 - v0 < 0) return false;
        hi = std::min(hi, (lim - 1 - v0) / inc);
    } else {
        const int64_t d = -(int64_t)inc;
        if (v0 > lim - 1) lo = (v0 - lim + 1 + d - 1) / d;
        if (v0 < 0) return false;
        hi = std::min(hi, v0 / d);
    }
    if (lo > hi) return false;
    *kmin = (int32_t)lo;
    *kmax = (int32_t)hi;
    return true;
}

void spanline(int32_t x2, int32_t y, const floorsurface &f)
{
    int32_t x1 = lastx[y];
    if (x1 > x2) return;
    const int32_t v = mulscale20(f.zd, horizlookup[rowindex(y)]);
    asm1 = mulscale14(f.x2, v);
    asm2 = mulscale14(f.y2, v);
    asm3 = (intptr_t)f.pal + (getpalookup(mulscale28(klabs(v), f.vis), f.shade) << 8);
    uint32_t bx = (uint32_t)wadd(mulscale14(wadd(wmul(f.x2, x1), f.x1), v), f.xpanning);
    uint32_t by = (uint32_t)wadd(mulscale14(wadd(wmul(f.y2, x1), f.y1), v), f.ypanning);
    if (f.columnlimit != 0) {
        int32_t kmin, kmax;
        if (!spancolumns(f.columnlimit, bx, (int32_t)asm1, x2 - x1 + 1, &kmin, &kmax)) return;
        bx += (uint32_t)asm1 * (uint32_t)kmin;
        by += (uint32_t)asm2 * (uint32_t)kmin;
        x2 = x1 + kmax;
        x1 += kmin;
    }
    uint8_t *p = (uint8_t *)(frameoffset + ylookup[y] + x1);
    if (f.translucent) {
        thline(f.bufplc, bx, (x2 - x1) << 16, 0, by, p);
        transarea = wadd(transarea, x2 - x1);
    } else {
        mhline(f.bufplc, bx, (x2 - x1) << 16, 0, by, p);
    }
}

// The span gathering of the flat scanner over columns lx..rx-1.
void spans(int32_t lx, int32_t rx, const floorsurface &f)
{
    int32_t y1 = uwall[lx], y2 = y1;
    for (int32_t x = lx; x < rx; x++) {
        const int32_t twall = uwall[x] - 1, bwall = dwall[x];
        if (twall < bwall - 1) {
            if (twall >= y2) {
                while (y1 < y2 - 1) spanline(x - 1, ++y1, f);
                y1 = twall;
            } else {
                while (y1 < twall) spanline(x - 1, ++y1, f);
                while (y1 > twall) lastx[y1--] = x;
            }
            while (y2 > bwall) spanline(x - 1, --y2, f);
            while (y2 < bwall) lastx[y2++] = x;
        } else {
            while (y1 < y2 - 1) spanline(x - 1, ++y1, f);
            if (x == rx - 1) break;
            y1 = uwall[x + 1];
            y2 = y1;
        }
    }
    while (y1 < y2 - 1) spanline(rx - 1, ++y1, f);
}

}  // namespace

void drawfloorsprite(int32_t snum, int32_t tilenum)
{
    const spritetype *s = tspriteptr[snum];
    const int32_t cstat = s->cstat;
    if ((cstat & 64) != 0 && ((cstat & 8) != 0) != (s->z < globalposz)) return;

    int32_t xoff = (int32_t)(int8_t)((picanm[tilenum] >> 8) & 255) + s->xoffset;
    int32_t yoff = (int32_t)(int8_t)((picanm[tilenum] >> 16) & 255) + s->yoffset;
    if ((cstat & 4) != 0) xoff = -xoff;
    if ((cstat & 8) != 0) yoff = -yoff;
    const int32_t xspan = tilesizx[tilenum], yspan = tilesizy[tilenum];

    // The corners in view space, across and depth, 16 per world unit.
    const int32_t i = (s->ang - globalang) & 2047;
    const int32_t cosang = sintable[(i + 512) & 2047], sinang = sintable[i];
    const int32_t dx = wsub(s->x, globalposx), dy = wsub(s->y, globalposy);
    const int32_t dax = ((xspan >> 1) + xoff) * s->xrepeat, day = ((yspan >> 1) + yoff) * s->yrepeat;
    int32_t rxi[4], ryi[4];
    rxi[0] = wadd(dmulscale10(dy, cosglobalang, wneg(dx), singlobalang), dmulscale12(day, sinang, wneg(dax), cosang));
    ryi[0] = wadd(dmulscale10(dx, cosglobalang, dy, singlobalang), dmulscale12(dax, sinang, day, cosang));
    const int32_t l = xspan * s->xrepeat, m = yspan * s->yrepeat;
    rxi[1] = wadd(rxi[0], mulscale12(l, cosang));
    ryi[1] = wsub(ryi[0], mulscale12(l, sinang));
    rxi[3] = wsub(rxi[0], mulscale12(m, sinang));
    ryi[3] = wsub(ryi[0], mulscale12(m, cosang));
    rxi[2] = wsub(rxi[1], mulscale12(m, sinang));
    ryi[2] = wsub(ryi[1], mulscale12(m, cosang));
    const int64_t hz = ((int64_t)wsub(s->z, globalposz) * yxaspect) / 81920;
    if (hz == 0) return;

    // Texture axes from the origin corner.
    floorsurface f;
    const int32_t b = (cstat & 4) != 0 ? 1 : 0;
    if (!axis(rxi, ryi, b, 1 - b, &f.x1, &f.x2)) return;
    if (!axis(rxi, ryi, b, b == 1 ? 2 : 3, &f.y1, &f.y2)) return;
    f.xpanning = shl(rxi[b], 12);
    f.ypanning = shl(ryi[b], 12);
    f.zd = shl((int32_t)hz, 12);

    polygon g, h;
    g.n = 4;
    for (int32_t k = 0; k < 4; k++) {
        g.x[k] = rxi[k];
        g.h[k] = hz;
        g.d[k] = mulscale16(ryi[k], viewingrange);
    }
    if (hz < 0) {
        // Keep the corners clockwise on screen.
        int64_t t = g.x[1];
        g.x[1] = g.x[3];
        g.x[3] = t;
        t = g.d[1];
        g.d[1] = g.d[3];
        g.d[3] = t;
    }
    clipplane(0, g, h);
    clipplane(1, h, g);
    if (g.n < 3) return;
    clipplane(2, g, h);
    clipplane(3, h, g);
    if (g.n < 3) return;

    // Projected corners, 16.16, kept in the window.
    int64_t sx[maxcorners], sy[maxcorners];
    const int64_t half = (int64_t)xdimen << 15;
    int32_t left = 0, right = 0;
    for (int32_t k = 0; k < g.n; k++) {
        const int64_t d = g.d[k] > 0 ? g.d[k] : 1;
        int64_t vx = half + (half * g.x[k]) / d;
        int64_t vy = ((int64_t)globalhoriz << 16) + (half * g.h[k]) / d;
        if (vx < 0) vx = 0;
        if (vx > ((int64_t)xdimen << 16)) vx = (int64_t)xdimen << 16;
        if (vy < 0) vy = 0;
        if (vy > ((int64_t)ydimen << 16)) vy = (int64_t)ydimen << 16;
        sx[k] = vx;
        sy[k] = vy;
        if (vx < sx[left]) left = k;
        if (vx > sx[right]) right = k;
    }
    const int32_t lx = (int32_t)((sx[left] + 65535) >> 16), rx = (int32_t)((sx[right] + 65535) >> 16);
    if (lx >= rx) return;

    // Top edge from the leftmost corner on to the rightmost, bottom edge on
    // from there back to the leftmost.
    for (int32_t k = left; k != right;) {
        const int32_t n = k + 1 < g.n ? k + 1 : 0;
        edge(uwall, sx[k], sy[k], sx[n], sy[n]);
        k = n;
    }
    for (int32_t k = right; k != left;) {
        const int32_t n = k + 1 < g.n ? k + 1 : 0;
        edge(dwall, sx[n], sy[n], sx[k], sy[k]);
        k = n;
    }
    for (int32_t x = lx; x < rx; x++) {
        if (uwall[x] < maskum[x]) uwall[x] = maskum[x];
        if (dwall[x] > maskdm[x]) dwall[x] = maskdm[x];
    }
    if (!occludefloor(s, spritesy[snum], lx, rx - 1)) return;

    // The tile and the span steps.
    setgotpic((uint32_t)tilenum);
    if (waloff[tilenum] == 0) loadtile((int16_t)tilenum);
    if (waloff[tilenum] == 0) return;
    f.bufplc = (const uint8_t *)waloff[tilenum];
    f.pal = shadetable(s->pal);
    if (f.pal == nullptr) return;
    f.shade = s->shade;
    f.translucent = (cstat & 2) != 0 && transluc != nullptr;

    f.vis = mulscale16(globalhisibility, viewingrange);
    const sectortype *sec = &sector[s->sectnum];
    if (sec->visibility != 0) f.vis = mulscale4(f.vis, (int32_t)(uint8_t)(sec->visibility + 16));
    int32_t xbits = tilelogx(tilenum);
    const int32_t ybits = tilelogy(tilenum);
    f.columnlimit = 0;
    if ((1 << xbits) != xspan) {
        xbits++;
        f.columnlimit = (int64_t)xspan << (32 - xbits);
        f.x1 = mulscale(xspan, f.x1, xbits);
        f.x2 = mulscale(xspan, f.x2, xbits);
    }
    const int32_t oxp = f.xpanning, oyp = f.ypanning;
    f.xpanning = wneg(dmulscale6(oxp, f.x2, oyp, f.x1));
    f.ypanning = wneg(dmulscale6(oxp, f.y2, oyp, f.y1));
    f.zd = mulscale16(f.zd, viewingrangerecip);
    f.x2 = mulscale16(f.x2, viewingrange);
    f.y2 = mulscale16(f.y2, viewingrange);
    f.x1 = wmul(wsub(f.x1, f.x2), halfxdimen);
    f.y1 = wmul(wsub(f.y1, f.y2), halfxdimen);
    if (f.translucent)
        tsethlineshift(xbits, ybits);
    else
        msethlineshift(xbits, ybits);

    spans(lx, rx, f);
    faketimerhandler();
}
