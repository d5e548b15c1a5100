// The screen row of a ceiling or floor line along a bunch-wall, column by
// column: flat heights (owallmost) and sloped ones (wallmost). Where the
// line leaves the window at the top or the bottom, the columns beyond the
// crossing are filled with the window's edge.
#include <cstdint>

#include "engine/render/frontend.h"
#include "engine/internal.h"

namespace {

void fillmost(int16_t *mostbuf, int32_t x1, int32_t x2, int32_t v)
{
    for (int32_t x = x1; x <= x2; x++) mostbuf[x] = (int16_t)v;
}

int32_t clamprow(int32_t y) { return y < 0 ? 0 : (y > ydimen ? ydimen : y); }

// The window's top or bottom edge (clip) at depth yb, in the heights'
// units. Kept whole: in a window a few columns wide the scale per column is
// so large that at the depth of a far wall the edge lies far past 32 bits.
int64_t edgeat(int32_t clip, int32_t yb) { return ((int64_t)clip * yb) >> 20; }

// Where a height line crosses a window edge: the fraction t along the
// wall (2^30 = its second end) from the heights' distances to the edge at
// both ends (num, and num + the other end's, den), the depth there and its
// column, kept within the wall's columns. Distances past 32 bits are
// halved together until they fit, which keeps their ratio. False when the
// geometry has degenerated so far (heights near the 32-bit limit) that no
// crossing can be placed.
bool crossing(int32_t w, int64_t num, int64_t den, int32_t *t, int32_t *inty, int32_t *xcross)
{
    while (num > INT32_MAX || num < -INT32_MAX || den > INT32_MAX || den < -INT32_MAX) {
        num >>= 1;
        den >>= 1;
    }
    if (den == 0) return false;
    *t = divscale30((int32_t)num, (int32_t)den);
    *inty = wadd(yb1[w], mulscale30(wsub(yb2[w], yb1[w]), *t));
    if (*inty <= 0) return false;
    int32_t x = wadd(xb1[w], scale(mulscale30(yb2[w], *t), xb2[w] - xb1[w], *inty));
    if (x < xb1[w]) x = xb1[w];
    if (x > xb2[w]) x = xb2[w];
    *xcross = x;
    return true;
}

// Interpolates the rows between the two (possibly shortened) ends, in
// 16.16 fixed point, each row taken as a 16-bit number. The rows are kept
// inside 0..ydimen everywhere, not only at the ends, so that the column
// limits built from them never leave the window. (The columns beyond the
// ends hold a window edge already.)
void interpolate(int16_t *mostbuf, int32_t ix1, int32_t iy1, int32_t z1, int32_t ix2, int32_t iy2, int32_t z2)
{
    const int32_t n = ix2 - ix1 + 1;
    if (n <= 0) return;
    const int32_t y = shl(scale(z1, xdimenscale, iy1), 4);
    const int32_t yinc = wsub(shl(scale(z2, xdimenscale, iy2), 4), y) / n;
    uint32_t row = (uint32_t)wadd(y, shl(globalhoriz, 16));
    for (int32_t i = 0; i < n; i++) {
        mostbuf[ix1 + i] = (int16_t)clamprow((int16_t)(row >> 16));
        row += (uint32_t)yinc;
    }
}

// The common part of both: heights z1, z2 (<< 7, relative to the eye) at
// the wall's two ends.
int32_t wallrows(int16_t *mostbuf, int32_t w, int32_t z1, int32_t z2)
{
    const int64_t s1 = edgeat(globaluclip, yb1[w]), s2 = edgeat(globaluclip, yb2[w]);
    const int64_t s3 = edgeat(globaldclip, yb1[w]), s4 = edgeat(globaldclip, yb2[w]);
    const int32_t bad = (z1 < s1) + ((z2 < s2) << 1) + ((z1 > s3) << 2) + ((z2 > s4) << 3);

    if ((bad & 3) == 3) {
        fillmost(mostbuf, xb1[w], xb2[w], 0);
        return bad;
    }
    if ((bad & 12) == 12) {
        fillmost(mostbuf, xb1[w], xb2[w], ydimen);
        return bad;
    }

    int32_t ix1 = xb1[w], iy1 = yb1[w], ix2 = xb2[w], iy2 = yb2[w];
    int32_t iz1 = z1, iz2 = z2;
    int32_t t, inty, xcross;

    if ((bad & 3) != 0 && crossing(w, z1 - s1, (z1 - s1) + (s2 - z2), &t, &inty, &xcross)) {
        const int32_t intz = wadd(z1, mulscale30(wsub(z2, z1), t));
        if ((bad & 3) == 2) {
            if (xb1[w] <= xcross) iz2 = intz, iy2 = inty, ix2 = xcross;
            fillmost(mostbuf, xcross + 1, xb2[w], 0);
        } else {
            if (xcross <= xb2[w]) iz1 = intz, iy1 = inty, ix1 = xcross;
            fillmost(mostbuf, xb1[w], xcross, 0);
        }
    }
    if ((bad & 12) != 0 && crossing(w, z1 - s3, (z1 - s3) + (s4 - z2), &t, &inty, &xcross)) {
        const int32_t intz = wadd(z1, mulscale30(wsub(z2, z1), t));
        if ((bad & 12) == 8) {
            if (xb1[w] <= xcross) iz2 = intz, iy2 = inty, ix2 = xcross;
            fillmost(mostbuf, xcross + 1, xb2[w], ydimen);
        } else {
            if (xcross <= xb2[w]) iz1 = intz, iy1 = inty, ix1 = xcross;
            fillmost(mostbuf, xb1[w], xcross, ydimen);
        }
    }

    interpolate(mostbuf, ix1, iy1, iz1, ix2, iy2, iz2);
    return bad;
}

// The crossing of a view ray (xv, yv) from the eye with the wall from
// (x1, y1) along (x2, y2), as a fraction of the wall (2^28 = its length),
// and the sloped height there relative to the eye, << 7.
int32_t slopeheight(int32_t xv, int32_t yv, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const walltype *fw,
                    int32_t dx, int32_t dy, int32_t t, int32_t zrel)
{
    int32_t i = wsub(wmul(xv, wsub(y1, globalposy)), wmul(yv, wsub(x1, globalposx)));
    const int32_t j = wsub(wmul(yv, x2), wmul(xv, y2));
    if (klabs(j) > klabs(i >> 3)) i = divscale28(i, j);
    return wadd(dmulscale24(wmul(dx, t), wadd(mulscale20(y2, i), shl(wsub(y1, fw->y), 8)), wneg(wmul(dy, t)),
                            wadd(mulscale20(x2, i), shl(wsub(x1, fw->x), 8))),
                shl(zrel, 7));
}

}  // namespace

int32_t owallmost(int16_t *mostbuf, int32_t w, int32_t z)
{
    z = shl(z, 7);
    return wallrows(mostbuf, w, z, z);
}

int32_t wallmost(int16_t *mostbuf, int32_t w, int32_t sectnum, uint8_t dastat)
{
    const sectortype *sec = &sector[sectnum];
    const int32_t surfz = dastat == 0 ? sec->ceilingz : sec->floorz;
    const int32_t stat = dastat == 0 ? sec->ceilingstat : sec->floorstat;
    const int32_t zrel = wsub(surfz, globalposz);

    // Along the slope's reference wall the height does not change.
    if ((stat & 2) == 0 || thewall[w] == sec->wallptr) return owallmost(mostbuf, w, zrel);

    const walltype *wal = &wall[thewall[w]];
    const int32_t x1 = wal->x, y1 = wal->y;
    const int32_t x2 = wsub(wall[wal->point2].x, x1), y2 = wsub(wall[wal->point2].y, y1);
    const walltype *fw = &wall[sec->wallptr];
    const int32_t dx = wsub(wall[fw->point2].x, fw->x), dy = wsub(wall[fw->point2].y, fw->y);
    const int32_t dasqr = krecipasm(nsqrtasm(wadd(wmul(dx, dx), wmul(dy, dy))));
    const int32_t t = mulscale15(dastat == 0 ? sec->ceilingheinum : sec->floorheinum, dasqr);

    // At a window edge the height is taken where the edge's ray meets the
    // wall, not at the wall's (clipped-away) end point.
    int32_t xv, yv;
    if (xb1[w] == 0) {
        xv = wadd(cosglobalang, sinviewingrangeglobalang);
        yv = wsub(singlobalang, cosviewingrangeglobalang);
    } else {
        xv = wsub(x1, globalposx);
        yv = wsub(y1, globalposy);
    }
    const int32_t z1 = slopeheight(xv, yv, x1, y1, x2, y2, fw, dx, dy, t, zrel);

    if (xb2[w] == xdimen - 1) {
        xv = wsub(cosglobalang, sinviewingrangeglobalang);
        yv = wadd(singlobalang, cosviewingrangeglobalang);
    } else {
        xv = wsub(wadd(x2, x1), globalposx);
        yv = wsub(wadd(y2, y1), globalposy);
    }
    const int32_t z2 = slopeheight(xv, yv, x1, y1, x2, y2, fw, dx, dy, t, zrel);

    return wallrows(mostbuf, w, z1, z2);
}
