// drawmapview: the textured top-down map. The floor of every sector the
// player has seen is filled as a polygon seen from straight above, then the
// floor-aligned sprites of the sectors that reached the window are drawn
// over it as textured quads, lowest first.
#include <cstdint>
#include <cstring>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "engine/draw2d/mapview.h"
#include "platform/sdl_driver.h"

namespace {

// The map transform of this call (screen = rotation and zoom of the world
// around the view centre) and its inverse steps for the texture.
int32_t mapx, mapy, xvect, yvect, xvect2, yvect2, bakgxvect, bakgyvect;

int32_t screenx(int32_t x, int32_t y)
{
    return wadd(dmulscale16(wsub(x, mapx), xvect, wsub(mapy, y), yvect), xdim << 11);
}
int32_t screeny(int32_t x, int32_t y)
{
    return wadd(dmulscale16(wsub(y, mapy), xvect2, wsub(x, mapx), yvect2), ydim << 11);
}

// The first screen point, with the aspect undone on y: the origin of the
// texture of a relative-aligned floor or of a floor sprite.
int32_t bakx1, baky1;
void keeporigin()
{
    bakx1 = rx1[0];
    baky1 = wadd(mulscale16(wsub(ry1[0], ydim << 11), xyaspect), ydim << 11);
}

// The polygon in rx1/ry1/xb1 cut to the window: its number of points, 0
// when nothing of it is left to draw.
int32_t clipped(int32_t npoints, int32_t mask)
{
    if ((mask & 0xf0) != 0xf0) return 0;
    if ((mask & 0x0f) != 0) npoints = clippoly(npoints, mask);
    return npoints < 3 ? 0 : npoints;
}

// The tile of a surface made ready for drawing; false when it has nothing
// to draw.
bool readytile(int32_t picnum, int16_t fakevar)
{
    globalpicnum = (picnum >= 0 && picnum < MAXTILES) ? picnum : 0;
    setgotpic((uint32_t)globalpicnum);
    if (tilesizx[globalpicnum] <= 0 || tilesizy[globalpicnum] <= 0) return false;
    if ((picanm[globalpicnum] & 192) != 0) {
        globalpicnum = wadd(globalpicnum, animateoffs((int16_t)globalpicnum, fakevar));
        if (globalpicnum < 0 || globalpicnum >= MAXTILES) globalpicnum = 0;
        if (tilesizx[globalpicnum] <= 0 || tilesizy[globalpicnum] <= 0) return false;
    }
    if (waloff[globalpicnum] == 0) loadtile((int16_t)globalpicnum);
    if (waloff[globalpicnum] == 0) return false;
    globalbufplc = (const uint8_t *)waloff[globalpicnum];
    return true;
}

// The shade table of a palette number, palette 0's when that one was never
// made; null when neither exists.
uint8_t *shadetableof(int32_t pal)
{
    uint8_t *p = palookup[pal & (MAXPALOOKUPS - 1)];
    return p != nullptr ? p : palookup[0];
}

int32_t clampshade(int32_t s)
{
    if (s > numpalookups - 1) s = numpalookups - 1;
    return s < 0 ? 0 : s;
}

// ---- sector floors ----------------------------------------------------------

void drawfloor(int32_t s, int32_t npoints)
{
    const sectortype *sec = &sector[s];
    globalorientation = sec->floorstat;

    uint8_t *pal = shadetableof(sec->floorpal);
    if (pal == nullptr) return;
    if (pal != globalpalwritten) {
        globalpalwritten = pal;
        setpalookupaddress(pal);
    }
    if (!readytile(sec->floorpicnum, (int16_t)s)) return;
    globalshade = clampshade(sec->floorshade);
    globalpolytype = 0;

    if ((globalorientation & 64) == 0) {
        globalposx = mapx;
        globalposy = mapy;
        globalx1 = globalx2 = bakgxvect;
        globaly1 = globaly2 = bakgyvect;
    } else {
        const walltype *fw = &wall[sec->wallptr];
        const int32_t dx = wsub(wall[fw->point2].x, fw->x), dy = wsub(wall[fw->point2].y, fw->y);
        const int32_t l = nsqrtasm(wadd(wmul(dx, dx), wmul(dy, dy)));
        if (l == 0) return;
        const int32_t i = 1048576 / l;
        globalx1 = mulscale10(dmulscale10(dx, bakgxvect, dy, bakgyvect), i);
        globaly1 = mulscale10(dmulscale10(dx, bakgyvect, wneg(dy), bakgxvect), i);
        const int32_t ox = wsub(bakx1 >> 4, xdim << 7), oy = wsub(ydim << 7, baky1 >> 4);
        globalposx = dmulscale28(oy, globalx1, wneg(ox), globaly1);
        globalposy = dmulscale28(wneg(ox), globalx1, wneg(oy), globaly1);
        globalx2 = wneg(globalx1);
        globaly2 = wneg(globaly1);
        // A sloped floor seen from above is stretched along its slope.
        const int32_t t = nsqrtasm(wadd(wmul(sec->floorheinum, sec->floorheinum), 16777216));
        globalposy = mulscale12(globalposy, t);
        globalx2 = mulscale12(globalx2, t);
        globaly2 = mulscale12(globaly2, t);
    }

    const int32_t xbits = maptilelogx(globalpicnum), ybits = maptilelogy(globalpicnum);
    const int32_t dense = (globalorientation & 8) != 0 ? 1 : 0;
    globalxshift = 8 - xbits + dense;
    globalyshift = 8 - ybits + dense;
    sethlinesizes(xbits, ybits, globalbufplc);

    if ((globalorientation & 4) != 0) {
        int32_t t = globalposx;
        globalposx = wneg(globalposy);
        globalposy = wneg(t);
        t = globaly1;
        globaly1 = globalx2;
        globalx2 = t;
        t = globalx1;
        globalx1 = wneg(globaly2);
        globaly2 = wneg(t);
    }
    if ((globalorientation & 16) != 0) {
        globalx1 = wneg(globalx1);
        globaly1 = wneg(globaly1);
        globalposx = wneg(globalposx);
    }
    if ((globalorientation & 32) != 0) {
        globalx2 = wneg(globalx2);
        globaly2 = wneg(globaly2);
        globalposy = wneg(globalposy);
    }

    asm1 = mapshift(globaly1, globalxshift);
    asm2 = mapshift(globalx2, globalyshift);
    globalx1 = mapshift(globalx1, globalxshift);
    globaly2 = mapshift(globaly2, globalyshift);
    globalposx = wadd(mapshift(globalposx, 20 + globalxshift), mapshift(sec->floorxpanning, 24));
    globalposy = wsub(mapshift(globalposy, 20 + globalyshift), mapshift(sec->floorypanning, 24));
    fillpolygon(npoints);
}

// ---- floor sprites ----------------------------------------------------------

// The floor sprites to draw, as sprite numbers in the owner field of
// tsprite; collection stops when tsprite is full.
int32_t sortnum;

void collectfloorsprites(int32_t s)
{
    int32_t guard = MAXSPRITES;
    for (int32_t i = headspritesect[s]; i >= 0 && i < MAXSPRITES && guard > 0; i = nextspritesect[i], guard--) {
        const int32_t cstat = sprite[i].cstat;
        if ((cstat & 48) != 32 || (cstat & 72) == 72) continue;
        if (sortnum >= MAXSPRITESONSCREEN) return;
        tsprite[sortnum++].owner = (int16_t)i;
    }
}

// Shell sort by z, ascending: larger z is lower in the world.
void sortfloorsprites()
{
    int32_t gap = 1;
    while (gap < sortnum) gap = gap * 2 + 1;
    for (gap >>= 1; gap > 0; gap >>= 1)
        for (int32_t i = 0; i < sortnum - gap; i++)
            for (int32_t j = i; j >= 0; j -= gap) {
                spritetype &a = tsprite[j], &b = tsprite[j + gap];
                if (sprite[a.owner].z <= sprite[b.owner].z) break;
                const int16_t t = a.owner;
                a.owner = b.owner;
                b.owner = t;
            }
}

void drawfloorsprite(int32_t n)
{
    const spritetype *spr = &sprite[n];
    const int32_t cstat = spr->cstat;
    if ((cstat & 48) != 32) return;
    if (spr->sectnum < 0 || spr->sectnum >= numsectors) return;

    const int32_t tilenum = (spr->picnum >= 0 && spr->picnum < MAXTILES) ? spr->picnum : 0;
    int32_t xoff = (int8_t)((picanm[tilenum] >> 8) & 255) + spr->xoffset;
    int32_t yoff = (int8_t)((picanm[tilenum] >> 16) & 255) + spr->yoffset;
    if ((cstat & 4) != 0) xoff = -xoff;
    if ((cstat & 8) != 0) yoff = -yoff;

    const int32_t cosang = sintable[(spr->ang + 512) & 2047], sinang = sintable[spr->ang & 2047];
    const int32_t xspan = tilesizx[tilenum], yspan = tilesizy[tilenum];
    int32_t i = ((xspan >> 1) + xoff) * spr->xrepeat;
    int32_t j = ((yspan >> 1) + yoff) * spr->yrepeat;
    const int32_t x1 = wadd(wadd(spr->x, mulscale16(i, sinang)), mulscale16(j, cosang));
    const int32_t y1 = wadd(wsub(spr->y, mulscale16(i, cosang)), mulscale16(j, sinang));
    const int32_t l = xspan * spr->xrepeat;
    const int32_t x2 = wsub(x1, mulscale16(sinang, l)), y2 = wadd(y1, mulscale16(cosang, l));
    const int32_t lh = yspan * spr->yrepeat;
    const int32_t k = mulscale16(cosang, lh), m = mulscale16(sinang, lh);
    const int32_t x3 = wsub(x2, k), y3 = wsub(y2, m);

    rx1[0] = screenx(x1, y1);
    ry1[0] = screeny(x1, y1);
    rx1[1] = screenx(x2, y2);
    ry1[1] = screeny(x2, y2);
    rx1[2] = screenx(x3, y3);
    ry1[2] = screeny(x3, y3);
    rx1[3] = wadd(wsub(rx1[0], rx1[1]), rx1[2]);
    ry1[3] = wadd(wsub(ry1[0], ry1[1]), ry1[2]);
    int32_t mask = 0;
    for (int32_t z = 0; z < 4; z++) {
        xb1[z] = (z + 1) & 3;
        mask |= mapclipmask(rx1[z], ry1[z]);
    }
    keeporigin();
    const int32_t npoints = clipped(4, mask);
    if (npoints == 0) return;

    if (!readytile(spr->picnum, (int16_t)n)) return;

    const sectortype *sec = &sector[spr->sectnum];
    const int32_t base = (sec->ceilingstat & 1) != 0 ? sec->ceilingshade : sec->floorshade;
    const int32_t shade = clampshade(base + 6 + spr->shade);
    uint8_t *pal = shadetableof(spr->pal);
    if (pal == nullptr) return;
    asm3 = (intptr_t)(pal + shade * 256);
    globalshade = shade;
    globalpolytype = (cstat & 2) != 0 ? 2 : 1;

    // Texture axes: the sprite's two sides, each scaled to one turn of the
    // texture coordinate.
    const int32_t dx = wsub(x2, x1), dy = wsub(y2, y1);
    const int32_t d1 = wadd(wmul(dx, dx), wmul(dy, dy));
    if (d1 == 0) return;
    i = (1 << 30) / d1;
    globalx1 = mulscale10(dmulscale10(dx, bakgxvect, dy, bakgyvect), i);
    globaly1 = mulscale10(dmulscale10(dx, bakgyvect, wneg(dy), bakgxvect), i);
    const int32_t d2 = wadd(wmul(k, k), wmul(m, m));
    if (d2 == 0) return;
    j = (1 << 30) / d2;
    globalx2 = mulscale10(dmulscale10(wneg(k), bakgyvect, m, bakgxvect), j);
    globaly2 = mulscale10(dmulscale10(k, bakgxvect, m, bakgyvect), j);

    int32_t xbits = maptilelogx(globalpicnum);
    const int32_t ybits = maptilelogy(globalpicnum);
    if ((1 << xbits) != tilesizx[globalpicnum]) {
        // The width is no power of two: the next one up, with the x axis
        // shortened so that the sprite's side covers just the tile.
        xbits++;
        globalx1 = mulscale(globalx1, tilesizx[globalpicnum], xbits);
        globaly1 = mulscale(globaly1, tilesizx[globalpicnum], xbits);
    }

    const int32_t ox = wsub(bakx1 >> 4, xdim << 7), oy = wsub(ydim << 7, baky1 >> 4);
    globalposx = dmulscale28(oy, globalx1, wneg(ox), globaly1);
    globalposy = dmulscale28(ox, globalx2, oy, globaly2);

    if (globalpolytype == 2)
        tsethlineshift(xbits, ybits);
    else
        msethlineshift(xbits, ybits);

    if ((cstat & 4) != 0) {
        globalx1 = wneg(globalx1);
        globaly1 = wneg(globaly1);
        globalposx = wneg(globalposx);
    }
    asm1 = mapshift(globaly1, 2);
    asm2 = mapshift(globalx2, 2);
    globalx1 = mapshift(globalx1, 2);
    globaly2 = mapshift(globaly2, 2);
    globalposx = mapshift(globalposx, 22);
    globalposy = mapshift(globalposy, 22);
    fillpolygon(npoints);
}

}  // namespace

void drawmapview(int32_t dax, int32_t day, int32_t zoome, int16_t ang)
{
    totalarea = wadd(totalarea, wmul(windowx2 + 1 - windowx1, windowy2 + 1 - windowy1));
    beforedrawrooms = 0;
    memset(gotsector, 0, sizeof(gotsector));
    // At zoom 0 the whole world is one point: nothing to draw, and no
    // inverse step exists.
    if (zoome == 0) return;

    mapx = dax;
    mapy = day;
    const int32_t sinneg = sintable[(0 - ang) & 2047], sinback = sintable[(1536 - ang) & 2047];
    xvect = wmul(sinneg, zoome);
    yvect = wmul(sinback, zoome);
    xvect2 = mulscale16(xvect, yxaspect);
    yvect2 = mulscale16(yvect, yxaspect);
    bakgxvect = (int32_t)(((int64_t)sinback << 20) / zoome);
    bakgyvect = (int32_t)(((int64_t)sinneg << 20) / zoome);

    sortnum = 0;
    for (int32_t s = 0; s < numsectors; s++) {
        if ((show2dsector[s >> 3] & pow2char[s & 7]) == 0) continue;
        const int32_t startwall = sector[s].wallptr, nwalls = sector[s].wallnum;
        // The polygon must fit the scratch buffers and link only to its
        // own walls.
        if (nwalls <= 0 || nwalls > MAXWALLSB || startwall < 0 || startwall + nwalls > MAXWALLS) continue;
        int32_t mask = 0;
        bool linked = true;
        for (int32_t z = 0; z < nwalls; z++) {
            const walltype *wal = &wall[startwall + z];
            rx1[z] = screenx(wal->x, wal->y);
            ry1[z] = screeny(wal->x, wal->y);
            xb1[z] = wal->point2 - startwall;
            if (xb1[z] < 0 || xb1[z] >= nwalls) linked = false;
            mask |= mapclipmask(rx1[z], ry1[z]);
        }
        if (!linked) continue;
        keeporigin();
        const int32_t npoints = clipped(nwalls, mask);
        if (npoints == 0) continue;

        collectfloorsprites(s);
        gotsector[s >> 3] |= pow2char[s & 7];
        if ((sector[s].floorstat & 1) != 0) continue;
        drawfloor(s, npoints);
    }

    sortfloorsprites();
    for (int32_t s = sortnum - 1; s >= 0; s--) drawfloorsprite(tsprite[s].owner);
}
