// Screen sprites, the drawing: which rows of each screen column show the
// tile, and the primitives that draw them.
//
// The rows of a column are exactly those whose texel position lies inside
// the tile. Down a column the position is affine in the row, so the rows
// form one run found by a few divisions; every texel the primitives read is
// then inside the tile, whatever the zoom, angle or position.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "engine/draw2d/rotatesprite.h"
#include "platform/sdl_driver.h"

namespace {

int64_t floordiv(int64_t a, int64_t b)  // b > 0
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceildiv(int64_t a, int64_t b) { return -floordiv(-a, b); }  // b > 0

// Narrows [*kmin, *kmax] to the k for which 0 <= c + k * d <= hi.
void keepinside(int64_t c, int64_t d, int64_t hi, int64_t *kmin, int64_t *kmax)
{
    if (d == 0) {
        if (c < 0 || c > hi) *kmax = *kmin - 1;
        return;
    }
    int64_t lo, up;
    if (d > 0) {
        lo = ceildiv(-c, d);
        up = floordiv(hi - c, d);
    } else {
        lo = ceildiv(c - hi, -d);
        up = floordiv(c, -d);
    }
    if (lo > *kmin) *kmin = lo;
    if (up < *kmax) *kmax = up;
}

// The rows of column x that show the tile: the first row, their count, and
// the texel position (16.16) of the first. False when there are none.
struct run {
    int32_t y, rows;
    int64_t u, v;
};

bool columnrun(const rsmapping &m, int32_t dv, int32_t x, run *r)
{
    int32_t ya = m.cy1, yb = m.cy2;
    if (m.window) {
        if (startumost[x] > ya) ya = startumost[x];
        if (startdmost[x] - 1 < yb) yb = startdmost[x] - 1;
    }
    if (ya > yb) return false;

    const int64_t umax = (int64_t)m.xsiz * 65536 - 1, vmax = (int64_t)m.ysiz * 65536 - 1;
    const int64_t px = (int64_t)x * 65536 + 65535 - m.x0;
    const int64_t py = (int64_t)ya * 65536 + 65535 - m.y0;
    const int64_t u0 = ((int64_t)m.tyv2 * px + (int64_t)m.txv * py) >> 16;
    int64_t v0 = ((int64_t)m.txv2 * px + (int64_t)m.tyv * py) >> 16;
    if (m.yflip) v0 = vmax - v0;

    int64_t kmin = 0, kmax = yb - ya;
    keepinside(u0, m.txv, umax, &kmin, &kmax);
    keepinside(v0, dv, vmax, &kmin, &kmax);
    if (kmin > kmax) return false;
    r->y = ya + (int32_t)kmin;
    r->rows = (int32_t)(kmax - kmin + 1);
    r->u = u0 + kmin * m.txv;
    r->v = v0 + kmin * dv;
    return true;
}

uint8_t *pixel(int32_t x, int32_t y) { return (uint8_t *)(frameplace + ylookup[y] + x); }

const uint8_t *texcolumn(const rsmapping &m, int64_t u) { return m.tile + (intptr_t)(u >> 16) * m.ysiz; }

uint32_t upright1(const rsmapping &m, uint32_t vinc, int32_t count, uint32_t vplc, const uint8_t *column, uint8_t *p)
{
    return m.opaque ? vlineasm1((int32_t)vinc, m.pal, count, vplc, column, p)
                    : mvlineasm1((int32_t)vinc, m.pal, count, vplc, column, p);
}

// Upright sprites: the texel column is fixed down a screen column and the
// row position is an 8.24 wall-column position. Aligned groups of four
// columns draw their shared rows in one four-column block; the rows above
// and below it that only some columns cover go singly, the top parts
// handing their final positions on to the block.
void drawupright(const rsmapping &m, int32_t dv)
{
    const uint32_t vinc = (uint32_t)dv << 8;
    run r[4];
    for (int32_t x = m.xl; x <= m.xr;) {
        if ((x & 3) == 0 && x + 3 <= m.xr && columnrun(m, dv, x, &r[0]) && columnrun(m, dv, x + 1, &r[1]) &&
            columnrun(m, dv, x + 2, &r[2]) && columnrun(m, dv, x + 3, &r[3])) {
            int32_t top = r[0].y, bot = r[0].y + r[0].rows - 1;
            for (int32_t k = 1; k < 4; k++) {
                if (r[k].y > top) top = r[k].y;
                if (r[k].y + r[k].rows - 1 < bot) bot = r[k].y + r[k].rows - 1;
            }
            if (top <= bot) {
                for (int32_t k = 0; k < 4; k++) {
                    bufplce[k] = texcolumn(m, r[k].u);
                    palookupoffse[k] = m.pal;
                    vince[k] = (int32_t)vinc;
                    vplce[k] = (uint32_t)r[k].v << 8;
                    if (r[k].y < top)
                        vplce[k] = upright1(m, vinc, top - r[k].y - 1, vplce[k], bufplce[k], pixel(x + k, r[k].y));
                }
                if (m.opaque)
                    vlineasm4(bot - top + 1, pixel(x, top));
                else
                    mvlineasm4(bot - top + 1, pixel(x, top));
                for (int32_t k = 0; k < 4; k++) {
                    const int32_t last = r[k].y + r[k].rows - 1;
                    if (last > bot) upright1(m, vinc, last - bot - 1, vplce[k], bufplce[k], pixel(x + k, bot + 1));
                }
                x += 4;
                continue;
            }
        }
        run one;
        if (columnrun(m, dv, x, &one))
            upright1(m, vinc, one.rows - 1, (uint32_t)one.v << 8, texcolumn(m, one.u), pixel(x, one.y));
        x++;
    }
}

// Rotated sprites, opaque or masked: horizontal spans. Columns are walked
// left to right; lastx[row] keeps the column where a row entered the
// sprite, and when a row leaves it (the column's first row moves down past
// it or its last row moves up past it) the row's span is drawn, right to
// left, stepping the texel position by one screen column at a time.
void drawspan(const rsmapping &m, int32_t y, int32_t xa, int32_t xb)
{
    if (xa > xb) return;
    const int64_t vmax = (int64_t)m.ysiz * 65536 - 1;
    const int64_t px = (int64_t)xb * 65536 + 65535 - m.x0;
    const int64_t py = (int64_t)y * 65536 + 65535 - m.y0;
    const int64_t u = ((int64_t)m.tyv2 * px + (int64_t)m.txv * py) >> 16;
    int64_t v = ((int64_t)m.txv2 * px + (int64_t)m.tyv * py) >> 16;
    if (m.yflip) v = vmax - v;
    const uint8_t *src = texcolumn(m, u) + (intptr_t)(v >> 16);
    const uint32_t bx = (uint32_t)u << 16, by = (uint32_t)v << 16;
    if (m.opaque)
        rhlineasm4(xb - xa + 1, src, 0, bx, by, pixel(xb + 1, y));
    else
        rmhlineasm4(xb - xa + 1, src, 0, bx, by, pixel(xb + 1, y));
}

void drawspans(const rsmapping &m, int32_t dv)
{
    const int32_t dvx = m.yflip ? wneg(m.txv2) : m.txv2;  // v per screen column
    const int32_t srcstep = wadd(wmul(m.tyv2 >> 16, m.ysiz), dvx >> 16);
    const int32_t xinc = (int32_t)((uint32_t)m.tyv2 << 16), yinc = (int32_t)((uint32_t)dvx << 16);
    if (m.opaque) {
        if ((dvx & 65535) == 0)
            setupqrhlineasm4(xinc, yinc, srcstep, m.pal, m.ysiz);
        else
            setuprhlineasm4(xinc, yinc, srcstep, m.pal, m.ysiz);
    } else {
        setuprmhlineasm4(xinc, yinc, srcstep, m.pal, m.ysiz);
    }

    bool open = false;
    int32_t ptop = 0, pbot = 0;
    for (int32_t x = m.xl; x <= m.xr + 1; x++) {
        run r;
        const bool here = x <= m.xr && columnrun(m, dv, x, &r);
        const int32_t ctop = here ? r.y : 0, cbot = here ? r.y + r.rows - 1 : 0;
        if (open && !here) {
            for (int32_t y = ptop; y <= pbot; y++) drawspan(m, y, lastx[y], x - 1);
        } else if (!open && here) {
            for (int32_t y = ctop; y <= cbot; y++) lastx[y] = x;
        } else if (open && here) {
            const int32_t a1 = ctop - 1 < pbot ? ctop - 1 : pbot;
            for (int32_t y = ptop; y <= a1; y++) drawspan(m, y, lastx[y], x - 1);
            for (int32_t y = (cbot + 1 > ptop ? cbot + 1 : ptop); y <= pbot; y++) drawspan(m, y, lastx[y], x - 1);
            const int32_t b1 = ptop - 1 < cbot ? ptop - 1 : cbot;
            for (int32_t y = ctop; y <= b1; y++) lastx[y] = x;
            for (int32_t y = (pbot + 1 > ctop ? pbot + 1 : ctop); y <= cbot; y++) lastx[y] = x;
        }
        open = here;
        ptop = ctop;
        pbot = cbot;
        if ((x & 31) == 31) faketimerhandler();
    }
}

}  // namespace

void rsdrawcolumns(const rsmapping &m)
{
    const int32_t ysiz = m.ysiz;
    const int32_t dv = m.yflip ? wneg(m.tyv) : m.tyv;

    setvlinebpl(bytesperline);
    if (m.upright) {
        if (m.opaque)
            setupvlineasm(24);
        else
            setupmvlineasm(24);
        drawupright(m, dv);
        return;
    }
    if (!m.translucent) {
        drawspans(m, dv);
        return;
    }

    // Translucent sprites, at any angle: sprite columns stepping whole texel
    // rows and columns per screen row, and their fractions.
    if (transluc == nullptr) return;
    fixtransluscence(transluc);
    if (m.reverse)
        settransreverse();
    else
        settransnormal();
    tsetupspritevline(m.pal, wmul(m.txv >> 16, ysiz), (int32_t)((uint32_t)m.txv << 16), ysiz, dv);
    for (int32_t x = m.xl; x <= m.xr; x++) {
        run r;
        if (!columnrun(m, dv, x, &r)) continue;
        const uint8_t *src = texcolumn(m, r.u) + (intptr_t)(r.v >> 16);
        tspritevline(0, (uint32_t)r.v << 16, r.rows + 1, (uint32_t)r.u << 16, src, pixel(x, r.y));
        transarea = wadd(transarea, r.rows);
        faketimerhandler();
    }
}
