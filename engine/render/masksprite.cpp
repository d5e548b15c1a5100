// drawsprite: what every kind of sprite shares (tile, animation, shading,
// translucency, the column state of face and wall sprites), the face
// sprites that always turn to the eye, and the column limits handed to the
// voxel drawer.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "engine/render/voxeldraw.h"

// Fills the surface fields that do not depend on the sprite's place on screen. zd stays 0 for the
// caller to set from the returned yscale. s->sectnum must be a valid sector and yrepeat nonzero,
// since one indexes and the other divides; drawsprite checks both first.
columnsurface spritecolumnsetup(int32_t tilenum, const spritetype *s)
{
    columnsurface c;
    c.picnum = validtile(tilenum);
    c.pal = s->pal;
    c.shade = s->shade;
    c.xpanning = 0;
    c.vis = sectorvis(globalvisibility, &sector[s->sectnum]);
    c.horiz = globalhoriz;
    // Rounds the height up to a power of two: a 100-row tile with 6 in the high nibble gets b = 7,
    // so shiftval = 25, sh = 6 and yscale = 32768 / yrepeat.
    int32_t b = picsiz[c.picnum] >> 4;
    if (pow2long[b] != tilesizy[c.picnum]) b++;
    c.shiftval = 32 - b;
    const int32_t sh = c.shiftval - 19;
    // sh is 13 - b, negative once b passes 13, and shifting by a negative count is undefined,
    // hence the two directions.
    const int64_t num = sh >= 0 ? ((int64_t)512 << sh) : ((int64_t)512 >> -sh);
    c.yscale = (int32_t)(num / s->yrepeat);
    c.zd = 0;
    maskrepeat = false;
    return c;
}

void drawspritecolumns(const columnsurface &c, int32_t lx, int32_t rx, int32_t cstat)
{
    if ((cstat & 2) != 0 && transluc != nullptr)
        transmaskwallscan(lx, rx, c);
    else
        maskwallscan(lx, rx, c, uwall, dwall, swall, lwall);
}

void drawfacesprite(int32_t snum, int32_t tilenum)
{
    const spritetype *s = tspriteptr[snum];
    const int32_t cstat = s->cstat;
    const int32_t xb = spritesx[snum], yp = spritesy[snum];
    // project sets spritesx only for depths above 1024, and yp divides just below.
    if (yp <= 1024) return;

    // The offset bytes are signed: 0xFE moves the tile by -2, not 254.
    const int32_t xoff = (int32_t)(int8_t)((picanm[tilenum] >> 8) & 255) + s->xoffset;
    const int32_t yoff = (int32_t)(int8_t)((picanm[tilenum] >> 16) & 255) + s->yoffset;
    const int32_t siz = divscale19(xdimenscale, yp);
    const int32_t xv = mulscale16(s->xrepeat << 16, xyaspect);
    const int32_t xspan = tilesizx[tilenum], yspan = tilesizy[tilenum];
    const int32_t xsiz = mulscale30(siz, wmul(xv, xspan));
    const int32_t ysiz = mulscale14(siz, s->yrepeat * yspan);
    // Too small to cover a pixel.
    if ((xspan >> 11) >= xsiz || yspan >= (ysiz >> 1)) return;

    // Screen positions here carry 8 fraction bits, so column 160 is 40960. An odd width adds half
    // a texel to the left edge.
    int32_t x1 = wsub(xb, xsiz >> 1);
    if ((xspan & 1) != 0) x1 = wadd(x1, mulscale31(siz, xv));
    const int32_t xshift = mulscale30(siz, wmul(xv, xoff));
    x1 = (cstat & 4) != 0 ? wadd(x1, xshift) : wsub(x1, xshift);

    int32_t y1 = wsub(mulscale16(wsub(s->z, globalposz), siz), mulscale14(siz, yoff * s->yrepeat));
    y1 = wadd(y1, wsub(shl(globalhoriz, 8), ysiz));
    if ((cstat & 128) != 0) {
        y1 = wadd(y1, ysiz >> 1);
        if ((yspan & 1) != 0) y1 = wadd(y1, mulscale15(siz, s->yrepeat));
    }
    const int32_t x2 = wsub(wadd(x1, xsiz), 1), y2 = wsub(wadd(y1, ysiz), 1);
    // Both edges fall in the same pixel row, as with 300 and 500, which both become 511.
    if ((y1 | 255) >= (y2 | 255)) return;

    // With x1 = 1000 and x2 = 1800 the columns run from 4 to 7; the partly covered left column is
    // left out.
    int32_t lx = (x1 >> 8) + 1, rx = x2 >> 8;
    if (lx < 0) lx = 0;
    if (rx > xdimen - 1) rx = xdimen - 1;
    if (lx > rx) return;

    // Flat ceilings and floors of the sprite's sector cut it.
    const sectortype *sec = &sector[s->sectnum];
    int64_t startum = 0, startdm = INT32_MAX;
    if ((sec->ceilingstat & 3) == 0)
        startum = (int64_t)globalhoriz + mulscale24(siz, wsub(sec->ceilingz, globalposz)) - 1;
    if ((sec->floorstat & 3) == 0) startdm = (int64_t)globalhoriz + mulscale24(siz, wsub(sec->floorz, globalposz)) + 1;
    // The limits end up in int16_t tables. These clamps, with the exit on bottom <= top, keep both
    // values in that range.
    int64_t top = y1 >> 8, bottom = y2 >> 8;
    if (top < -32768) top = -32768;
    if (top < startum) top = startum;
    if (bottom > 32767) bottom = 32767;
    if (bottom > startdm) bottom = startdm;
    if (bottom <= top) return;

    // Texels per column in 16.16: 64 texels over 128 columns (xsiz 32768) give 32768, half a
    // texel. A mirrored sprite measures from its right edge with a negative step, so linum starts
    // high and falls.
    int32_t linuminc = divscale24(xspan, xsiz);
    int32_t linum;
    if ((cstat & 4) == 0) {
        linum = mulscale8(wsub(lx << 8, x1), linuminc);
    } else {
        linuminc = wneg(linuminc);
        linum = mulscale8(wsub(lx << 8, x2), linuminc);
    }
    qinterpolatedown16(&lwall[lx], rx - lx + 1, linum, linuminc);

    bool any = false;
    // Must come before occludeface, which narrows these same limits in place.
    for (int32_t x = lx; x <= rx; x++) {
        uwall[x] = (int16_t)(top > maskum[x] ? top : maskum[x]);
        dwall[x] = (int16_t)(bottom < maskdm[x] ? bottom : maskdm[x]);
    }
    if (!occludeface(s, yp, lx, rx, true)) return;
    // occludeface reports hidden only when a single closing wall spans the sprite; several walls
    // together can still leave every column empty.
    for (int32_t x = lx; x <= rx && !any; x++) any = uwall[x] < dwall[x];
    if (!any) return;

    int32_t zp = wsub(s->z, wmul(yoff * s->yrepeat, 4));
    if ((cstat & 128) != 0) {
        zp = wadd(zp, yspan * s->yrepeat * 2);
        if ((yspan & 1) != 0) zp = wadd(zp, s->yrepeat * 2);
    }
    columnsurface c = spritecolumnsetup(tilenum, s);
    if ((cstat & 8) == 0) {
        // zp is the sprite's bottom edge, so the tile's top lies yspan * yrepeat * 4 above it. The
        // flipped case runs the rows backwards from the bottom instead.
        c.zd = shl(wmul(wadd(wsub(globalposz, zp), yspan * s->yrepeat * 4), c.yscale), 8);
    } else {
        c.yscale = wneg(c.yscale);
        c.zd = shl(wmul(wsub(globalposz, zp), c.yscale), 8);
    }
    // A face sprite has one depth, so every column gets the same scale.
    const int32_t sw = mulscale19(yp, xdimscale);
    for (int32_t x = lx; x <= rx; x++) swall[x] = sw;
    drawspritecolumns(c, lx, rx, cstat);
}

namespace {

// A voxel sprite is drawn over the whole window, less the walls in front.
void drawvoxelsprite(int32_t snum)
{
    const spritetype *s = tspriteptr[snum];
    for (int32_t x = 0; x < xdimen; x++) {
        uwall[x] = maskum[x];
        dwall[x] = maskdm[x];
    }
    // Passing false makes every wall record in front count, even after one has spanned the window.
    if (!occludeface(s, spritesy[snum], 0, xdimen - 1, false)) return;
    // Works on a copy, so the palette fallback does not reach the sprite list.
    spritetype v = *s;
    // Every 8-bit palette number has an entry; a missing table draws as 0.
    static_assert(MAXPALOOKUPS > 255);
    if (palookup[v.pal] == nullptr) v.pal = 0;
    drawvox(v, uwall, dwall);
}

}  // namespace

void drawsprite(int32_t snum)
{
    if (snum < 0 || snum >= MAXSPRITESONSCREEN) return;
    const spritetype *s = tspriteptr[snum];
    const int32_t spritenum = s->owner, cstat = s->cstat, kind = cstat & 48;
    // A sprite the caller moved out of the board has no sector to shade
    // and cut it by.
    if (s->sectnum < 0 || s->sectnum >= numsectors) return;

    int32_t tilenum = validtile(s->picnum);
    if (kind != 48) {
        if ((picanm[tilenum] & 192) != 0)
            tilenum = validtile(tilenum + animateoffs((int16_t)tilenum, (int16_t)(spritenum + 32768)));
        if (tilesizx[tilenum] <= 0 || tilesizy[tilenum] <= 0 || spritenum < 0) return;
    }
    // yrepeat is a divisor in spritecolumnsetup.
    if (s->xrepeat == 0 || s->yrepeat == 0) return;

    if ((cstat & 2) != 0) {
        if ((cstat & 512) != 0)
            settransreverse();
        else
            settransnormal();
    }

    switch (kind) {
    case 0: drawfacesprite(snum, tilenum); break;
    case 16: drawwallsprite(snum, tilenum); break;
    case 32: drawfloorsprite(snum, tilenum); break;
    default: drawvoxelsprite(snum); break;
    }

    // Voxel sprites skip the owner test above, so a negative owner can get here. Sprite 13 sets
    // entry 5 of pow2char in byte 1.
    if (automapping == 1 && spritenum >= 0 && spritenum < MAXSPRITES)
        show2dsprite[spritenum >> 3] |= pow2char[spritenum & 7];
}
