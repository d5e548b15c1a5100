// Flat floors and ceilings: depth, and so texture step and shade, are
// constant along a screen row, so the visible part of the surface is
// gathered into horizontal spans, each drawn once when it ends.
#include <cstdint>

#include "engine/a.h"
#include "engine/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

// Projects a sector's ceiling or floor onto the screen through shared globals. A scan first loads
// the tile, its shade table and the texture steps, then walks the columns from left to right,
// noting in lastx where each row's span began. When a row leaves the visible range, its span goes
// to hline if opaque or slowhline if masked or translucent. Both line routines read the globals as
// they stand at the span's right-hand column, so stepping the globals and closing spans must stay
// in lockstep.
int32_t globalx, globaly, globalx1, globaly1, globalx2, globaly2, globalz, globalzx;
int32_t globalxshift, globalyshift;
const uint8_t *globalbufplc;
int32_t lastx[MAXVIEWROWS];

namespace {

// The depth of window row yp. A horizon far outside the window would index
// past the table: such rows take the table's last entry on that side.
int32_t rowdepth(int32_t yp)
{
    // Widened to 64 bits before subtracting, so an extreme horizon cannot overflow ahead of the
    // clamp. With ydim 200 the index is held to 0..799.
    int64_t i = (int64_t)yp - globalhoriz + horizycent;
    const int64_t last = (int64_t)ydim * 4 - 1;
    if (i < 0) i = 0;
    if (i > last) i = last;
    return horizlookup2[i];
}

uint8_t *pixel(int32_t x, int32_t y) { return (uint8_t *)(frameoffset + ylookup[y] + x); }

// The texture state of a flat surface at height surfz; false when it
// faces away from the eye or has nothing to draw.
bool setupflat(int32_t sectnum, uint8_t dastat)
{
    const sectortype *sec = &sector[sectnum];
    const bool ceiling = dastat == 0;

    const uint8_t *pal = shadetable(ceiling ? sec->ceilingpal : sec->floorpal);
    if (pal == nullptr) return false;
    // slowhline builds its shade address from globalpalwritten, so this must be current for masked
    // and translucent surfaces too, not only for hlineasm4.
    if (pal != globalpalwritten) {
        globalpalwritten = (uint8_t *)pal;
        setpalookupaddress(pal);
    }

    // z grows downwards, so a visible surface gives a value of zero or less: an eye at 0 over a
    // floor at 8192 gives -8192. A positive value means the eye is on the far side of the plane.
    globalzd = ceiling ? wsub(sec->ceilingz, globalposz) : wsub(globalposz, sec->floorz);
    if (globalzd > 0) return false;

    globalpicnum = validtile(ceiling ? sec->ceilingpicnum : sec->floorpicnum);
    setgotpic((uint32_t)globalpicnum);
    if (tilesizx[globalpicnum] <= 0 || tilesizy[globalpicnum] <= 0) return false;
    globalpicnum = surfacetile(globalpicnum, (int16_t)sectnum);
    // Checked again because surfacetile may have returned a different tile from the one tested
    // above.
    if (tilesizx[globalpicnum] <= 0 || tilesizy[globalpicnum] <= 0) return false;
    if (waloff[globalpicnum] == 0) loadtile((int16_t)globalpicnum);
    if (waloff[globalpicnum] == 0) return false;
    globalbufplc = (const uint8_t *)waloff[globalpicnum];

    globalshade = ceiling ? sec->ceilingshade : sec->floorshade;
    globvis = sectorvis(globalcisibility, sec);
    globalorientation = ceiling ? sec->ceilingstat : sec->floorstat;

    if ((globalorientation & 64) == 0) {
        globalx1 = globalx2 = singlobalang;
        globaly1 = globaly2 = cosglobalang;
        globalxpanning = shl(globalposx, 20);
        globalypanning = wneg(shl(globalposy, 20));
    } else {
        // Aligned to the first wall.
        const walltype *fw = &wall[sec->wallptr];
        const int32_t wx = wsub(wall[fw->point2].x, fw->x), wy = wsub(wall[fw->point2].y, fw->y);
        // The wall's direction is normalised so that the steps keep the scale of the unaligned
        // case. A wall 512 long gives n = 2048; with wx = 512 and a sine of 16384, the first shift
        // leaves 8192 and the second restores 16384. A zero-length wall takes 1024 instead of
        // dividing by zero.
        int32_t n = nsqrtasm(wadd(wmul(wx, wx), wmul(wy, wy)));
        n = n == 0 ? 1024 : 1048576 / n;
        globalx1 = mulscale10(dmulscale10(wx, singlobalang, wneg(wy), cosglobalang), n);
        globaly1 = mulscale10(dmulscale10(wx, cosglobalang, wy, singlobalang), n);
        globalx2 = wneg(globalx1);
        globaly2 = wneg(globaly1);
        // The offset from the eye to the wall's first point is turned into view space, which pins
        // the texture origin to that point rather than to the map origin.
        const int32_t ox = shl(wsub(fw->x, globalposx), 6), oy = shl(wsub(fw->y, globalposy), 6);
        const int32_t a = dmulscale14(oy, cosglobalang, wneg(ox), singlobalang);
        const int32_t b = dmulscale14(ox, cosglobalang, oy, singlobalang);
        globalxpanning = wsub(wmul(globalx1, a), wmul(globaly1, b));
        globalypanning = wadd(wmul(globaly2, a), wmul(globalx2, b));
    }
    globalx2 = mulscale16(globalx2, viewingrangerecip);
    globaly1 = mulscale16(globaly1, viewingrangerecip);
    const int32_t logx = tilelogx(globalpicnum), logy = tilelogy(globalpicnum);
    // Scales positions so that one tile spans the full 2^32 wrap. Unaligned, a log of 6 gives
    // shift 2, so the position's 20 bits become 22 and the tile repeats every 1024 map units; bit
    // 8 adds one more and halves that to 512.
    globalxshift = 8 - logx;
    globalyshift = 8 - logy;
    if ((globalorientation & 8) != 0) {
        globalxshift++;
        globalyshift++;
    }

    // Swaps the texture axes. globaly1 and globalx2 change sign as they trade places because the
    // column-0 formulas below subtract the first and add the second. The flips come after this and
    // so act on the swapped axes.
    if ((globalorientation & 4) != 0) {
        int32_t i = globalxpanning;
        globalxpanning = globalypanning;
        globalypanning = i;
        i = globalx2;
        globalx2 = wneg(globaly1);
        globaly1 = wneg(i);
        i = globalx1;
        globalx1 = globaly2;
        globaly2 = i;
    }
    if ((globalorientation & 16) != 0) {
        globalx1 = wneg(globalx1);
        globaly1 = wneg(globaly1);
        globalxpanning = wneg(globalxpanning);
    }
    if ((globalorientation & 32) != 0) {
        globalx2 = wneg(globalx2);
        globaly2 = wneg(globaly2);
        globalypanning = wneg(globalypanning);
    }

    globalx1 = shiftby(globalx1, globalxshift);
    globaly1 = shiftby(globaly1, globalxshift);
    globalx2 = shiftby(globalx2, globalyshift);
    globaly2 = shiftby(globaly2, globalyshift);
    globalxpanning = shiftby(globalxpanning, globalxshift);
    globalypanning = shiftby(globalypanning, globalyshift);
    // Added after the flips and shifts, so panning is neither mirrored nor scaled: 128 is half a
    // tile whatever the tile's size.
    globalxpanning = wadd(globalxpanning, shl(ceiling ? sec->ceilingxpanning : sec->floorxpanning, 24));
    globalypanning = wadd(globalypanning, shl(ceiling ? sec->ceilingypanning : sec->floorypanning, 24));
    // Turns the view-centre terms into values for column 0. With halfxdimen 160, stepping globaly1
    // by globalx1 160 times cancels the first term and leaves -160 times the old globaly1 at the
    // centre.
    globaly1 = wmul(wsub(wneg(globalx1), globaly1), halfxdimen);
    globalx2 = wmul(wsub(globalx2, globaly2), halfxdimen);
    sethlinesizes(logx, logy, globalbufplc);
    return true;
}

// Gathers and draws the spans of the rows top(x)+1 .. bottom(x)-1 of
// every column x of x1..x2, where the top row is twall and the bottom one
// bwall (exclusive) for each column.
template <class Top, class Bottom, class Line>
void gatherspans(int32_t x1, int32_t x2, Top top, Bottom bottom, Line mapline)
{
    // Rows y1+1..y2-1 are the open spans, each with its first column in lastx. Starting with y2
    // equal to y1 means none are open yet.
    int32_t y1 = top(x1) + 1, y2 = y1;
    int32_t x;
    for (x = x1; x <= x2; x++) {
        const int32_t twall = top(x), bwall = bottom(x);
        if (twall < bwall - 1) {
            // The new column lies wholly below the open rows, so all of them end at x - 1.
            // Otherwise only the differences are handled: with rows 10..19 open and a new column
            // showing 12..17, rows 10, 11, 19 and 18 are drawn and the rest carry on.
            if (twall >= y2) {
                while (y1 < y2 - 1) mapline(x - 1, ++y1);
                y1 = twall;
            } else {
                while (y1 < twall) mapline(x - 1, ++y1);
                while (y1 > twall) lastx[y1--] = x;
            }
            while (y2 > bwall) mapline(x - 1, --y2);
            while (y2 < bwall) lastx[y2++] = x;
        } else {
            while (y1 < y2 - 1) mapline(x - 1, ++y1);
            // Leaves before top(x + 1) would read past the requested columns. The open rows were
            // just flushed, so the final loop draws nothing.
            if (x == x2) {
                globalx2 = wadd(globalx2, globaly2);
                globaly1 = wadd(globaly1, globalx1);
                break;
            }
            y1 = top(x + 1) + 1;
            y2 = y1;
        }
        // Stepped only after the column's spans are closed: while column x is handled the globals
        // still describe x - 1, the right end passed to mapline.
        globalx2 = wadd(globalx2, globaly2);
        globaly1 = wadd(globaly1, globalx1);
    }
    while (y1 < y2 - 1) mapline(x2, ++y1);
}

void flatscan(int32_t x1, int32_t x2, int32_t sectnum, uint8_t dastat)
{
    if (!setupflat(sectnum, dastat)) return;

    // Step to the column before x1 and scale by the height above the eye.
    globalx2 = wadd(globalx2, wmul(globaly2, x1 - 1));
    // Must precede the scaling, while base and step are both unscaled. Starting at x1 - 1 matches
    // gatherspans, which steps once at the end of each column.
    globaly1 = wadd(globaly1, wmul(globalx1, x1 - 1));
    globalx1 = mulscale16(globalx1, globalzd);
    globalx2 = mulscale16(globalx2, globalzd);
    globaly1 = mulscale16(globaly1, globalzd);
    globaly2 = mulscale16(globaly2, globalzd);
    // globalzd is never positive here, so the absolute value keeps the fog multiplier from going
    // negative.
    globvis = klabs(mulscale10(globvis, globalzd));

    const int32_t blend = globalorientation & 384;
    // 0 is opaque, 128 masked, 256 translucent and 384 translucent with the reversed blend.
    // slowhline tests bit 256 again to choose its primitive, so the shifts set here must match
    // that choice.
    if (blend != 0) {
        const int32_t logx = tilelogx(globalpicnum), logy = tilelogy(globalpicnum);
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

    const auto line = [blend](int32_t xr, int32_t yp) {
        if (blend == 0)
            hline(xr, yp);
        else
            slowhline(xr, yp);
    };
    if (dastat == 0) {
        // Rows umost to the smaller of uplc and dmost, less one. A closed column, with umost above
        // dmost, yields an empty range and ends the open spans.
        gatherspans(
            x1, x2, [](int32_t x) { return umost[x] - 1; },
            [](int32_t x) { return uplc[x] < dmost[x] ? uplc[x] : dmost[x]; }, line);
    } else {
        gatherspans(
            x1, x2, [](int32_t x) { return (dplc[x] > umost[x] ? dplc[x] : umost[x]) - 1; },
            [](int32_t x) { return (int32_t)dmost[x]; }, line);
    }
    faketimerhandler();
}

}  // namespace

void ceilscan(int32_t x1, int32_t x2, int32_t sectnum) { flatscan(x1, x2, sectnum, 0); }

void florscan(int32_t x1, int32_t x2, int32_t sectnum) { flatscan(x1, x2, sectnum, 1); }

// Hands over the right-hand pixel and the texture position there, with asm1 and asm2 as the
// per-column steps. The length is the last column minus the first, so 10..14 passes 4.
void hline(int32_t xr, int32_t yp)
{
    const int32_t xl = lastx[yp];
    if (xl > xr) return;
    const int32_t r = rowdepth(yp);
    asm1 = wmul(globalx1, r);
    asm2 = wmul(globaly2, r);
    const int32_t s = getpalookup(mulscale16(r, globvis), globalshade) << 8;
    hlineasm4(xr - xl, 0, s, (uint32_t)wadd(wmul(globalx2, r), globalypanning),
              (uint32_t)wadd(wmul(globaly1, r), globalxpanning), pixel(xr, yp));
}

void slowhline(int32_t xr, int32_t yp)
{
    const int32_t xl = lastx[yp];
    if (xl > xr) return;
    const int32_t r = rowdepth(yp);
    const int32_t a1 = wmul(globalx1, r), a2 = wmul(globaly2, r);
    asm1 = a1;
    asm2 = a2;
    asm3 = (intptr_t)globalpalwritten + (getpalookup(mulscale16(r, globvis), globalshade) << 8);
    // mhline and thline start at the left pixel, so the position held for column xr is moved back
    // by xr - xl steps.
    const uint32_t bx = (uint32_t)wsub(wadd(wmul(globaly1, r), globalxpanning), wmul(a1, xr - xl));
    const uint32_t by = (uint32_t)wsub(wadd(wmul(globalx2, r), globalypanning), wmul(a2, xr - xl));
    if ((globalorientation & 256) == 0) {
        mhline(globalbufplc, bx, (xr - xl) << 16, 0, by, pixel(xl, yp));
        return;
    }
    thline(globalbufplc, bx, (xr - xl) << 16, 0, by, pixel(xl, yp));
    transarea = wadd(transarea, xr - xl);
}
