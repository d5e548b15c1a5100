// Flat floors and ceilings: depth, and so texture step and shade, are
// constant along a screen row, so the visible part of the surface is
// gathered into horizontal spans, each drawn once when it ends.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

// For every row with an open span, the column where that span began. gatherspans writes it as a
// row opens, and hline or slowhline reads it when the row closes.
int32_t lastx[MAXVIEWROWS];

// The surface drawmapview fills (mapview*.cpp).
int32_t globalpicnum, globalorientation, globalshade;
int32_t globalx1, globaly1, globalx2, globaly2;
int32_t globalxshift, globalyshift;
const uint8_t *globalbufplc;

namespace {

// The depth of window row yp. A horizon far outside the window would index
// past the table: such rows take the table's last entry on that side.
int32_t rowdepth(int32_t yp)
{
    // Widened to 64 bits before the arithmetic, so an extreme horizon cannot wrap past the clamps
    // below.
    int64_t i = (int64_t)yp - globalhoriz + horizycent;
    const int64_t last = (int64_t)ydim * 4 - 1;
    if (i < 0) i = 0;
    if (i > last) i = last;
    return horizlookup2[i];
}

uint8_t *pixel(int32_t x, int32_t y) { return (uint8_t *)(frameoffset + ylookup[y] + x); }

}  // namespace

// Fills f with the texture mapping of one ceiling (dastat 0) or floor. False means there is
// nothing to draw, and f may then be only partly filled. The shade table and tile also go into
// state shared by the span drawers, so scan a surface before setting up the next one.
bool setupflat(flatsurface *f, int32_t sectnum, uint8_t dastat)
{
    const sectortype *sec = &sector[sectnum];
    const bool ceiling = dastat == 0;

    const uint8_t *pal = shadetable(ceiling ? sec->ceilingpal : sec->floorpal);
    if (pal == nullptr) return false;
    if (pal != globalpalwritten) {
        globalpalwritten = (uint8_t *)pal;
        setpalookupaddress(pal);
    }
    f->pal = pal;

    // z grows downwards, so zd is negative on the visible side of either surface: with the eye at
    // 0, a ceiling at -8192 and a floor at 8192 both give -8192.
    f->zd = ceiling ? wsub(sec->ceilingz, globalposz) : wsub(globalposz, sec->floorz);
    if (f->zd > 0) return false;

    f->picnum = validtile(ceiling ? sec->ceilingpicnum : sec->floorpicnum);
    setgotpic((uint32_t)f->picnum);
    if (tilesizx[f->picnum] <= 0 || tilesizy[f->picnum] <= 0) return false;
    f->picnum = surfacetile(f->picnum, (int16_t)sectnum);
    // Tested again because surfacetile may have put another tile in place of the one checked
    // above.
    if (tilesizx[f->picnum] <= 0 || tilesizy[f->picnum] <= 0) return false;
    if (waloff[f->picnum] == 0) loadtile((int16_t)f->picnum);
    if (waloff[f->picnum] == 0) return false;
    f->bufplc = (const uint8_t *)waloff[f->picnum];

    f->shade = ceiling ? sec->ceilingshade : sec->floorshade;
    f->vis = sectorvis(globalcisibility, sec);
    f->orientation = ceiling ? sec->ceilingstat : sec->floorstat;

    if ((f->orientation & 64) == 0) {
        f->x1 = f->x2 = singlobalang;
        f->y1 = f->y2 = cosglobalang;
        f->xpanning = shl(globalposx, 20);
        f->ypanning = wneg(shl(globalposy, 20));
    } else {
        // Aligned to the first wall.
        const walltype *fw = &wall[sec->wallptr];
        const int32_t wx = wsub(wall[fw->point2].x, fw->x), wy = wsub(wall[fw->point2].y, fw->y);
        int32_t n = nsqrtasm(wadd(wmul(wx, wx), wmul(wy, wy)));
        // Reciprocal of the wall's length, scaled by 2^20. A wall 1024 long gives 1024, which
        // leaves the mulscale10 results below unchanged; a wall of no length gets the same value
        // instead of a division by zero.
        n = n == 0 ? 1024 : 1048576 / n;
        f->x1 = mulscale10(dmulscale10(wx, singlobalang, wneg(wy), cosglobalang), n);
        f->y1 = mulscale10(dmulscale10(wx, cosglobalang, wy, singlobalang), n);
        f->x2 = wneg(f->x1);
        f->y2 = wneg(f->y1);
        // The eye's offset from the wall's first point, turned into the view's axes, anchors the
        // texture to that point rather than to the world origin.
        const int32_t ox = shl(wsub(fw->x, globalposx), 6), oy = shl(wsub(fw->y, globalposy), 6);
        const int32_t a = dmulscale14(oy, cosglobalang, wneg(ox), singlobalang);
        const int32_t b = dmulscale14(ox, cosglobalang, oy, singlobalang);
        f->xpanning = wsub(wmul(f->x1, a), wmul(f->y1, b));
        f->ypanning = wadd(wmul(f->y2, a), wmul(f->x2, b));
    }
    f->x2 = mulscale16(f->x2, viewingrangerecip);
    f->y1 = mulscale16(f->y1, viewingrangerecip);
    const int32_t logx = tilelogx(f->picnum), logy = tilelogy(f->picnum);
    // Positions are fractions of a tile over the full 32 bits, so wrapping repeats the texture.
    // Smaller tiles need larger steps: log 6 (64 texels) shifts by 2, log 8 by 0.
    int32_t xshift = 8 - logx, yshift = 8 - logy;
    if ((f->orientation & 8) != 0) {
        xshift++;
        yshift++;
    }

    // Swaps the texture axes. x2 and y1 change sign as they cross because y1 is subtracted further
    // down while x2 is added. This precedes the flips and shifts, which therefore act on the
    // swapped axes.
    if ((f->orientation & 4) != 0) {
        int32_t i = f->xpanning;
        f->xpanning = f->ypanning;
        f->ypanning = i;
        i = f->x2;
        f->x2 = wneg(f->y1);
        f->y1 = wneg(i);
        i = f->x1;
        f->x1 = f->y2;
        f->y2 = i;
    }
    if ((f->orientation & 16) != 0) {
        f->x1 = wneg(f->x1);
        f->y1 = wneg(f->y1);
        f->xpanning = wneg(f->xpanning);
    }
    if ((f->orientation & 32) != 0) {
        f->x2 = wneg(f->x2);
        f->y2 = wneg(f->y2);
        f->ypanning = wneg(f->ypanning);
    }

    f->x1 = shiftby(f->x1, xshift);
    f->y1 = shiftby(f->y1, xshift);
    f->x2 = shiftby(f->x2, yshift);
    f->y2 = shiftby(f->y2, yshift);
    f->xpanning = shiftby(f->xpanning, xshift);
    f->ypanning = shiftby(f->ypanning, yshift);
    // Panning counts 256ths of a tile, so 128 becomes half the 32-bit range. It is added after the
    // flips and shifts so that neither alters it.
    f->xpanning = wadd(f->xpanning, shl(ceiling ? sec->ceilingxpanning : sec->floorxpanning, 24));
    f->ypanning = wadd(f->ypanning, shl(ceiling ? sec->ceilingypanning : sec->floorypanning, 24));
    // From here y1 and x2 hold the texture position at column 0, while x1 and y2 stay the steps
    // per column.
    f->y1 = wmul(wsub(wneg(f->x1), f->y1), halfxdimen);
    f->x2 = wmul(wsub(f->x2, f->y2), halfxdimen);
    sethlinesizes(logx, logy, f->bufplc);
    return true;
}

namespace {

// Gathers and draws the spans of the rows top(x)+1 .. bottom(x)-1 of
// every column x of x1..x2, where the top row is twall and the bottom one
// bwall (exclusive) for each column, stepping f from column to column.
template <class Top, class Bottom, class Line>
void gatherspans(int32_t x1, int32_t x2, Top top, Bottom bottom, Line mapline, flatsurface &f)
{
    // Rows y1+1 .. y2-1 are the open ones, none at first. While column x is handled f still stands
    // at x - 1, the column where closing spans end.
    int32_t y1 = top(x1) + 1, y2 = y1;
    int32_t x;
    for (x = x1; x <= x2; x++) {
        const int32_t twall = top(x), bwall = bottom(x);
        if (twall < bwall - 1) {
            if (twall >= y2) {
                while (y1 < y2 - 1) mapline(x - 1, ++y1);
                // y2 stays behind, so the loop below also marks rows above this column's first
                // one. That does no harm, as only rows past y1 count as open.
                y1 = twall;
            } else {
                while (y1 < twall) mapline(x - 1, ++y1);
                while (y1 > twall) lastx[y1--] = x;
            }
            while (y2 > bwall) mapline(x - 1, --y2);
            while (y2 < bwall) lastx[y2++] = x;
        } else {
            while (y1 < y2 - 1) mapline(x - 1, ++y1);
            // Leaves before top(x + 1) would read beyond the last column.
            if (x == x2) {
                f.x2 = wadd(f.x2, f.y2);
                f.y1 = wadd(f.y1, f.x1);
                break;
            }
            y1 = top(x + 1) + 1;
            y2 = y1;
        }
        f.x2 = wadd(f.x2, f.y2);
        f.y1 = wadd(f.y1, f.x1);
    }
    while (y1 < y2 - 1) mapline(x2, ++y1);
}

void flatscan(int32_t x1, int32_t x2, const flatsurface &surface, uint8_t dastat)
{
    // Step to the column before x1 and scale by the height above the eye.
    flatsurface f = surface;
    // Done with the unscaled steps, since rounding lost in the scaling below would otherwise be
    // multiplied by x1 - 1.
    f.x2 = wadd(f.x2, wmul(f.y2, x1 - 1));
    f.y1 = wadd(f.y1, wmul(f.x1, x1 - 1));
    f.x1 = mulscale16(f.x1, f.zd);
    f.x2 = mulscale16(f.x2, f.zd);
    f.y1 = mulscale16(f.y1, f.zd);
    f.y2 = mulscale16(f.y2, f.zd);
    f.vis = klabs(mulscale10(f.vis, f.zd));

    const int32_t blend = f.orientation & 384;
    if (blend != 0) {
        const int32_t logx = tilelogx(f.picnum), logy = tilelogy(f.picnum);
        if (blend == 128) {
            msethlineshift(logx, logy);
        } else {
            if (blend == 256)
                settransnormal();
            else
                settransreverse();
            tsethlineshift(logx, logy);
        }
    }

    // f is captured by reference because gatherspans steps this same object; a copy would draw
    // every span from the starting column.
    const auto line = [blend, &f](int32_t xr, int32_t yp) {
        if (blend == 0)
            hline(xr, yp, f);
        else
            slowhline(xr, yp, f);
    };
    if (dastat == 0) {
        gatherspans(
            x1, x2, [](int32_t x) { return umost[x] - 1; },
            [](int32_t x) { return uplc[x] < dmost[x] ? uplc[x] : dmost[x]; }, line, f);
    } else {
        gatherspans(
            x1, x2, [](int32_t x) { return (dplc[x] > umost[x] ? dplc[x] : umost[x]) - 1; },
            [](int32_t x) { return (int32_t)dmost[x]; }, line, f);
    }
    faketimerhandler();
}

}  // namespace

void ceilscan(int32_t x1, int32_t x2, const flatsurface &f) { flatscan(x1, x2, f, 0); }

void florscan(int32_t x1, int32_t x2, const flatsurface &f) { flatscan(x1, x2, f, 1); }

void hline(int32_t xr, int32_t yp, const flatsurface &f)
{
    const int32_t xl = lastx[yp];
    // A row can open at x and close at x - 1 in the same pass when a column lies wholly above the
    // previous one. With rows 20..24 open and a new column covering 10..12, rows 13..19 end up
    // here and must draw nothing.
    if (xl > xr) return;
    const int32_t r = rowdepth(yp);
    asm1 = wmul(f.x1, r);
    asm2 = wmul(f.y2, r);
    const int32_t s = getpalookup(mulscale16(r, f.vis), f.shade) << 8;
    // Drawn from the right end, where f already stands, so no rewinding is needed.
    hlineasm4(xr - xl, 0, s, (uint32_t)wadd(wmul(f.x2, r), f.ypanning), (uint32_t)wadd(wmul(f.y1, r), f.xpanning),
              pixel(xr, yp));
}

void slowhline(int32_t xr, int32_t yp, const flatsurface &f)
{
    const int32_t xl = lastx[yp];
    if (xl > xr) return;
    const int32_t r = rowdepth(yp);
    const int32_t a1 = wmul(f.x1, r), a2 = wmul(f.y2, r);
    asm1 = a1;
    asm2 = a2;
    asm3 = (intptr_t)f.pal + (getpalookup(mulscale16(r, f.vis), f.shade) << 8);
    // These drawers start at the left end, so the position is taken back by xr - xl steps. That
    // count is one less than the pixels: a single pixel passes 0.
    const uint32_t bx = (uint32_t)wsub(wadd(wmul(f.y1, r), f.xpanning), wmul(a1, xr - xl));
    const uint32_t by = (uint32_t)wsub(wadd(wmul(f.x2, r), f.ypanning), wmul(a2, xr - xl));
    if ((f.orientation & 256) == 0) {
        mhline(f.bufplc, bx, (xr - xl) << 16, 0, by, pixel(xl, yp));
        return;
    }
    thline(f.bufplc, bx, (xr - xl) << 16, 0, by, pixel(xl, yp));
    transarea = wadd(transarea, xr - xl);
}
