// Wall sprites: flat quads standing upright along the sprite's angle. They
// are projected like a wall (into the masked pass's own bunch-wall slot, so
// that the wall-height routines serve them too), textured true to depth
// across their width, and cut by the walls in front of them.
#include <cstdint>

#include "engine/render/frontend.h"
#include "engine/internal.h"

namespace {

constexpr int32_t slot = MAXWALLSB - 1;

struct ends {
    int32_t xp1, yp1, xp2, yp2;  // across and depth of the left and right end
};

// The first and last screen column of the sprite and the depths there,
// into the scratch bunch-wall; false when nothing of it is in view.
bool clipends(const ends &e)
{
    const int32_t xp1 = e.xp1, yp1 = e.yp1, xp2 = e.xp2, yp2 = e.yp2;
    int32_t sx1, sy1, sx2, sy2;
    if ((int64_t)xp1 < -(int64_t)yp1) {
        if ((int64_t)xp2 < -(int64_t)yp2) return false;
        const int32_t t = wsub(wadd(xp1, yp1), wadd(xp2, yp2));
        if (t == 0) return false;
        sx1 = 0;
        sy1 = wadd(yp1, scale(wadd(xp1, yp1), wsub(yp2, yp1), t));
    } else {
        if (xp1 > yp1 || yp1 == 0) return false;
        sx1 = halfxdimen + scale(xp1, halfxdimen, yp1) + (xp1 >= 0 ? 1 : 0);
        if (sx1 > xdimen - 1) sx1 = xdimen - 1;
        sy1 = yp1;
    }
    if (xp2 > yp2) {
        if (xp1 > yp1) return false;
        sx2 = xdimen - 1;
        const int32_t t = wsub(wsub(xp2, yp2), wsub(xp1, yp1));
        if (t == 0) return false;
        sy2 = wadd(yp1, scale(wsub(yp1, xp1), wsub(yp2, yp1), t));
    } else {
        if ((int64_t)xp2 < -(int64_t)yp2 || yp2 == 0) return false;
        sx2 = halfxdimen + scale(xp2, halfxdimen, yp2) - 1 + (xp2 >= 0 ? 1 : 0);
        if (sx2 > xdimen - 1) sx2 = xdimen - 1;
        sy2 = yp2;
    }
    xb1[slot] = sx1;
    yb1[slot] = sy1;
    xb2[slot] = sx2;
    yb2[slot] = sy2;
    rx1[slot] = xp1;
    ry1[slot] = yp1;
    rx2[slot] = xp2;
    ry2[slot] = yp2;
    return sy1 >= 256 && sy2 >= 256 && sx1 <= sx2 && sx1 >= 0 && sx2 >= 0;
}

// The texel column seen in screen column x: where the column's ray meets
// the sprite, as a fraction of its length, times its width.
int32_t texcolumnat(const ends &e, int32_t x, int32_t xspan, int32_t prev)
{
    const int64_t h = halfxdimen, c = (int64_t)x - h;
    int64_t top = c * e.yp1 - (int64_t)e.xp1 * h;
    int64_t bot = ((int64_t)e.xp2 - e.xp1) * h - c * ((int64_t)e.yp2 - e.yp1);
    // Keep top * xspan * 256 inside 64 bits.
    constexpr int64_t lim = (int64_t)1 << 38;
    while (top > lim || top < -lim || bot > lim || bot < -lim) {
        top >>= 1;
        bot >>= 1;
    }
    if (bot == 0) return prev;
    const int64_t v = (top * xspan * 256) / bot;  // 24.8
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int32_t)v;
}

// Exact at every fourth column, straight lines between.
void texcolumns(const ends &e, int32_t x1, int32_t x2, int32_t xspan, bool mirrored)
{
    int32_t z = texcolumnat(e, x1, xspan, 0);
    lwall[x1] = z >> 8;
    for (int32_t x = x1 + 4; x <= x2 + 3; x += 4) {
        const int32_t zz = z;
        z = texcolumnat(e, x, xspan, zz);
        const int32_t mid = (int32_t)(((int64_t)z + zz) >> 1);
        lwall[x] = z >> 8;
        lwall[x - 2] = mid >> 8;
        lwall[x - 3] = (int32_t)(((int64_t)mid + zz) >> 9);
        lwall[x - 1] = (int32_t)(((int64_t)mid + z) >> 9);
    }
    if (lwall[x1] < 0) lwall[x1] = 0;
    if (lwall[x2] >= xspan) lwall[x2] = xspan - 1;
    if (mirrored)
        for (int32_t x = x1; x <= x2; x++) lwall[x] = wsub(xspan - 1, lwall[x]);
}

}  // namespace

void drawwallsprite(int32_t snum, int32_t tilenum)
{
    const spritetype *s = tspriteptr[snum];
    const int32_t cstat = s->cstat;
    int32_t xoff = (int32_t)(int8_t)((picanm[tilenum] >> 8) & 255) + s->xoffset;
    int32_t yoff = (int32_t)(int8_t)((picanm[tilenum] >> 16) & 255) + s->yoffset;
    if ((cstat & 4) != 0) xoff = -xoff;
    if ((cstat & 8) != 0) yoff = -yoff;
    const int32_t xspan = tilesizx[tilenum], yspan = tilesizy[tilenum];
    const int32_t xv = sintable[s->ang & 2047] * s->xrepeat;
    const int32_t yv = sintable[(s->ang + 1536) & 2047] * s->xrepeat;
    const int32_t i = (xspan >> 1) + xoff;

    int32_t x1 = wsub(wsub(s->x, globalposx), mulscale16(xv, i));
    int32_t y1 = wsub(wsub(s->y, globalposy), mulscale16(yv, i));
    int32_t x2 = wadd(x1, mulscale16(xv, xspan));
    int32_t y2 = wadd(y1, mulscale16(yv, xspan));

    ends e;
    e.yp1 = dmulscale6(x1, cosviewingrangeglobalang, y1, sinviewingrangeglobalang);
    e.yp2 = dmulscale6(x2, cosviewingrangeglobalang, y2, sinviewingrangeglobalang);
    if (e.yp1 <= 0 && e.yp2 <= 0) return;
    e.xp1 = dmulscale6(y1, cosglobalang, wneg(x1), singlobalang);
    e.xp2 = dmulscale6(y2, cosglobalang, wneg(x2), singlobalang);

    bool swapped = false;
    if (dmulscale32(e.xp1, e.yp2, wneg(e.xp2), e.yp1) >= 0) {
        // Its back faces the eye.
        if ((cstat & 64) != 0) return;
        int32_t t = e.xp1;
        e.xp1 = e.xp2;
        e.xp2 = t;
        t = e.yp1;
        e.yp1 = e.yp2;
        e.yp2 = t;
        t = x1;
        x1 = x2;
        x2 = t;
        t = y1;
        y1 = y2;
        y2 = t;
        swapped = true;
    }
    if (!clipends(e)) return;
    const int32_t lx = xb1[slot], rx = xb2[slot];

    texcolumns(e, lx, rx, xspan, swapped != ((cstat & 4) != 0));

    const sectortype *sec = &sector[s->sectnum];
    int32_t zb = wsub(s->z, wmul(yoff * s->yrepeat, 4));
    if ((cstat & 128) != 0) {
        zb = wadd(zb, yspan * s->yrepeat * 2);
        if ((yspan & 1) != 0) zb = wadd(zb, s->yrepeat * 2);
    }
    int32_t zt = wsub(zb, yspan * s->yrepeat * 4);
    if ((sec->ceilingstat & 1) == 0 && zt < sec->ceilingz) zt = sec->ceilingz;
    if ((sec->floorstat & 1) == 0 && zb > sec->floorz) zb = sec->floorz;
    if (zt >= zb) return;
    owallmost(uwall, slot, wsub(zt, globalposz));
    owallmost(dwall, slot, wsub(zb, globalposz));
    for (int32_t x = lx; x <= rx; x++) {
        if (uwall[x] < maskum[x]) uwall[x] = maskum[x];
        if (dwall[x] > maskdm[x]) dwall[x] = maskdm[x];
    }

    // 1 / depth runs straight across the screen.
    const int32_t hplc = divscale19(xdimenscale, yb1[slot]);
    const int32_t hend = divscale19(xdimenscale, yb2[slot]);
    const int32_t n = rx - lx;
    const int64_t hinc = n > 0 ? ((int64_t)hend - hplc) / n : 0;
    for (int32_t x = lx; x <= rx; x++) {
        int64_t hv = hplc + hinc * (x - lx);
        if (hv < 1) hv = 1;
        swall[x] = shl(krecipasm((int32_t)hv), 2);
    }

    // The ends in world coordinates, left one first, for the side tests.
    const int32_t ax = wadd(x1, globalposx), ay = wadd(y1, globalposy);
    const int32_t bx = wadd(x2, globalposx), by = wadd(y2, globalposy);
    if (!occludewallsprite(s, ax, ay, bx, by, lx, rx)) return;

    columnsurface c = spritecolumnsetup(tilenum, s);
    if ((cstat & 8) == 0) {
        c.zd = shl(wmul(wsub(globalposz, zt), c.yscale), 8);
    } else {
        c.yscale = wneg(c.yscale);
        c.zd = shl(wmul(wsub(globalposz, zb), c.yscale), 8);
    }
    drawspritecolumns(c, lx, rx, cstat);
}
