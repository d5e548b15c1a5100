// Polygons of the map view: clipping against the window (concave polygons
// and several loops included) and the textured scanline fill.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "engine/draw2d/mapview.h"
#include "platform/sdl_driver.h"

uint8_t globalpolytype;

namespace {

// ---- clipping ---------------------------------------------------------------

struct polyset {
    int32_t *x, *y, *next;
};

// One window edge: the distance of a point, negative inside.
enum clipedge { edgeleft, edgetop, edgeright, edgebottom };

int32_t edgedist(clipedge e, int32_t x, int32_t y, int32_t bound)
{
    switch (e) {
    case edgeleft: return wsub(bound, x);
    case edgetop: return wsub(bound, y);
    case edgeright: return wsub(x, bound);
    default: return wsub(y, bound);
    }
}

int64_t manhattan(const polyset &s, int32_t a, int32_t b)
{
    const int64_t dx = (int64_t)s.x[a] - s.x[b], dy = (int64_t)s.y[a] - s.y[b];
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// One pass: the loops of src cut by one edge, into dst. Returns the number
// of points written, 0 when 2 or fewer are left. A polygon whose cut would
// hold more points than the buffers is dropped whole.
int32_t clippass(int32_t npoints, const polyset &src, const polyset &dst, clipedge e, int32_t bound)
{
    int32_t n = 0, loopstart = 0, nsplits = 0, loopsplits = 0;
    int32_t z = 0, scan = 1;
    for (;;) {
        // Follow one loop, marking its points visited.
        for (;;) {
            const int32_t zz = src.next[z];
            src.next[z] = -1;
            const int32_t s1 = edgedist(e, src.x[z], src.y[z], bound);
            const int32_t s2 = edgedist(e, src.x[zz], src.y[zz], bound);
            if (s1 < 0) {
                if (n >= MAXWALLSB) return 0;
                dst.x[n] = src.x[z];
                dst.y[n] = src.y[z];
                dst.next[n] = n + 1;
                n++;
            }
            if ((s1 ^ s2) < 0) {
                if (n >= MAXWALLSB) return 0;
                const int32_t d = wsub(s1, s2);
                dst.x[n] = wadd(src.x[z], scale(wsub(src.x[zz], src.x[z]), s1, d));
                dst.y[n] = wadd(src.y[z], scale(wsub(src.y[zz], src.y[z]), s1, d));
                if (s1 < 0) p2[nsplits++] = (int16_t)n;
                dst.next[n] = n + 1;
                n++;
            }
            z = zz;
            if (src.next[z] < 0) break;
        }
        if (n >= loopstart + 3) {
            dst.next[n - 1] = loopstart;
            loopstart = n;
            loopsplits = nsplits;
        } else {
            // The loop's points go, and with them its split points, whose
            // indices the next loop would reuse.
            n = loopstart;
            nsplits = loopsplits;
        }
        while (scan < npoints && src.next[scan] < 0) scan++;
        if (scan >= npoints) break;
        z = scan;
    }
    if (n <= 2) return 0;

    // Pieces of a concave polygon that the cut separated are joined along
    // the edge to the nearest piece, so that each becomes its own loop.
    for (int32_t i = 1; i < nsplits; i++) {
        const int32_t a = p2[i];
        for (int32_t j = 0; j < i; j++) {
            const int32_t b = p2[j];
            const int32_t an = dst.next[a], bn = dst.next[b];
            if (manhattan(dst, a, bn) + manhattan(dst, b, an) < manhattan(dst, a, an) + manhattan(dst, b, bn)) {
                dst.next[a] = bn;
                dst.next[b] = an;
            }
        }
    }
    return n;
}

}  // namespace

int32_t clippoly(int32_t npoints, int32_t clipstat)
{
    const polyset set1{rx1, ry1, xb1}, set2{rx2, ry2, xb2};
    if ((clipstat & 10) != 0) {
        npoints = clippass(npoints, set1, set2, edgeleft, windowx1 << 12);
        if (npoints == 0) return 0;
        npoints = clippass(npoints, set2, set1, edgetop, windowy1 << 12);
        if (npoints == 0) return 0;
    }
    if ((clipstat & 5) != 0) {
        npoints = clippass(npoints, set1, set2, edgeright, (windowx2 + 1) << 12);
        if (npoints == 0) return 0;
        npoints = clippass(npoints, set2, set1, edgebottom, (windowy2 + 1) << 12);
        if (npoints == 0) return 0;
    }
    return npoints;
}

// ---- filling ----------------------------------------------------------------
//
// Each row of the polygon gets a block of 42 entries of smost: 21 span
// starts (left crossings) and then 21 span ends (right crossings). A row
// that crosses more edges than that keeps its first 21 of each kind.

namespace {

constexpr int32_t ROWSPANS = 21;
int16_t *dotp1[MAXVIEWROWS], *dotp2[MAXVIEWROWS];

// Takes the smallest of the first n entries of list out, moving entry n - 1
// into its place.
int32_t takesmallest(int16_t *list, int32_t n)
{
    int32_t k = 0;
    for (int32_t i = 1; i < n; i++)
        if (list[i] < list[k]) k = i;
    const int32_t v = list[k];
    list[k] = list[n - 1];
    return v;
}

}  // namespace

void fillpolygon(int32_t npoints)
{
    if (npoints <= 0) return;
    int32_t miny = ry1[0], maxy = ry1[0];
    for (int32_t z = 1; z < npoints; z++) {
        if (ry1[z] < miny) miny = ry1[z];
        if (ry1[z] > maxy) maxy = ry1[z];
    }
    miny >>= 12;
    maxy >>= 12;
    if (miny < 0) miny = 0;
    if (maxy >= ydim) maxy = ydim - 1;
    if (maxy >= MAXVIEWROWS) maxy = MAXVIEWROWS - 1;
    if (miny > maxy) return;

    for (int32_t y = miny; y <= maxy; y++) {
        dotp1[y] = &smost[(y - miny) * (ROWSPANS * 2)];
        dotp2[y] = dotp1[y] + ROWSPANS;
    }

    for (int32_t z = npoints - 1; z >= 0; z--) {
        const int32_t zz = xb1[z];
        if (zz < 0 || zz >= npoints) continue;
        const int32_t y1 = ry1[z] >> 12, y2 = ry1[zz] >> 12;
        if (y1 == y2) continue;
        const int32_t step = divscale12(wsub(rx1[zz], rx1[z]), wsub(ry1[zz], ry1[z]));
        // Rows are sampled at their last sub-row, (y << 12) + 4095.
        const bool down = y1 < y2;
        const int32_t top = down ? z : zz, ytop = down ? y1 : y2, ybot = down ? y2 : y1;
        int32_t x = wadd(rx1[top], mulscale12(step, wsub((ytop << 12) + 4095, ry1[top])));
        for (int32_t y = ytop; y < ybot; y++, x = wadd(x, step)) {
            if (y < miny || y > maxy) continue;
            int16_t *base = &smost[(y - miny) * (ROWSPANS * 2)];
            int16_t *&list = down ? dotp2[y] : dotp1[y];
            const int16_t *limit = down ? base + ROWSPANS * 2 : base + ROWSPANS;
            if (list < limit) *list++ = (int16_t)(x >> 12);
        }
    }

    globalx1 = mulscale16(globalx1, xyaspect);
    globaly2 = mulscale16(globaly2, xyaspect);
    const int32_t oy = miny + 1 - (ydim >> 1);
    globalposx = wadd(globalposx, wmul(oy, globalx1));
    globalposy = wadd(globalposy, wmul(oy, globaly2));
    setuphlineasm4((int32_t)asm1, (int32_t)asm2);

    // Whatever the polygon, pixels stay inside the window and the frame.
    const int32_t cx1 = windowx1 > 0 ? windowx1 : 0;
    const int32_t cx2 = windowx2 < xdim - 1 ? windowx2 : xdim - 1;
    const int32_t cy1 = windowy1 > 0 ? windowy1 : 0;
    const int32_t cy2 = windowy2 < ydim - 1 ? windowy2 : ydim - 1;
    const int32_t step1 = (int32_t)asm1, step2 = (int32_t)asm2;

    for (int32_t y = miny; y <= maxy; y++) {
        int16_t *starts = &smost[(y - miny) * (ROWSPANS * 2)];
        int16_t *ends = starts + ROWSPANS;
        int32_t n = (int32_t)(dotp1[y] - starts);
        const int32_t nends = (int32_t)(dotp2[y] - ends);
        if (nends < n) n = nends;
        const bool rowvisible = y >= cy1 && y <= cy2;
        // The k-th smallest start pairs with the k-th smallest end.
        for (int32_t z = n - 1; z >= 0; z--) {
            int32_t x1 = takesmallest(starts, z + 1);
            int32_t x2 = takesmallest(ends, z + 1) - 1;
            if (!rowvisible) continue;
            if (x1 < cx1) x1 = cx1;
            if (x2 > cx2) x2 = cx2;
            if (x1 > x2) continue;
            uint8_t *row = (uint8_t *)(frameplace + ylookup[y]);
            if (globalpolytype == 0) {
                const int32_t ox = x2 + 1 - (xdim >> 1);
                hlineasm4(x2 - x1, -1, globalshade << 8, (uint32_t)wsub(wmul(ox, step2), globalposy),
                          (uint32_t)wadd(wmul(ox, step1), globalposx), row + x2);
            } else {
                const int32_t ox = x1 + 1 - (xdim >> 1);
                const uint32_t bx = (uint32_t)wadd(wmul(ox, step1), globalposx);
                const uint32_t by = (uint32_t)wsub(wmul(ox, step2), globalposy);
                if (globalpolytype == 1) {
                    mhline(globalbufplc, bx, (x2 - x1) << 16, 0, by, row + x1);
                } else {
                    thline(globalbufplc, bx, (x2 - x1) << 16, 0, by, row + x1);
                    transarea = wadd(transarea, x2 - x1);
                }
            }
        }
        globalposx = wadd(globalposx, globalx1);
        globalposy = wadd(globalposy, globaly2);
    }
    faketimerhandler();
}
