// Screen sprites, the drawing: which rows of each screen column show the
// tile, and the primitives that draw them.
//
// The rows of a column are exactly those whose texel position lies inside
// the tile. Down a column the position is affine in the row, so the rows
// form one run found by a few divisions; every texel the primitives read is
// then inside the tile, whatever the zoom, angle or position.
#include <cstdint>

#include "engine/a.h"
#include "engine/engine.h"
#include "engine/rotatesprite.h"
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

}  // namespace

void rsdrawcolumns(const rsmapping &m)
{
    const uint8_t *tile = m.tile;
    const int32_t ysiz = m.ysiz;
    const int32_t dv = m.yflip ? wneg(m.tyv) : m.tyv;
    const int64_t umax = (int64_t)m.xsiz * 65536 - 1, vmax = (int64_t)ysiz * 65536 - 1;

    setvlinebpl(bytesperline);
    if (m.translucent) {
        if (transluc == nullptr) return;
        fixtransluscence(transluc);
        if (m.reverse)
            settransreverse();
        else
            settransnormal();
    }
    // Whole texel rows and columns per screen row, and their fractions, for
    // the sprite-column drawers.
    const int32_t srcstep = wmul(m.txv >> 16, ysiz);
    const int32_t xinc = (int32_t)((uint32_t)m.txv << 16);
    if (m.translucent)
        tsetupspritevline(m.pal, srcstep, xinc, ysiz, dv);
    else if (!m.upright && m.opaque)
        setupspritevline(m.pal, srcstep, xinc, ysiz, dv);
    else if (!m.upright)
        msetupspritevline(m.pal, srcstep, xinc, ysiz, dv);
    else if (m.opaque)
        setupvlineasm(24);
    else
        setupmvlineasm(24);

    for (int32_t x = m.xl; x <= m.xr; x++) {
        int32_t ya = m.cy1, yb = m.cy2;
        if (m.window) {
            if (startumost[x] > ya) ya = startumost[x];
            if (startdmost[x] - 1 < yb) yb = startdmost[x] - 1;
        }
        if (ya > yb) continue;

        const int64_t px = (int64_t)x * 65536 + 65535 - m.x0;
        const int64_t py = (int64_t)ya * 65536 + 65535 - m.y0;
        const int64_t u0 = ((int64_t)m.tyv2 * px + (int64_t)m.txv * py) >> 16;
        int64_t v0 = ((int64_t)m.txv2 * px + (int64_t)m.tyv * py) >> 16;
        if (m.yflip) v0 = vmax - v0;

        int64_t kmin = 0, kmax = yb - ya;
        keepinside(u0, m.txv, umax, &kmin, &kmax);
        keepinside(v0, dv, vmax, &kmin, &kmax);
        if (kmin > kmax) continue;

        const int64_t u = u0 + kmin * m.txv, v = v0 + kmin * dv;
        const int32_t rows = (int32_t)(kmax - kmin + 1);
        uint8_t *p = (uint8_t *)(frameplace + ylookup[ya + kmin] + x);
        const uint8_t *column = tile + (intptr_t)(u >> 16) * ysiz;
        if (m.upright) {
            const uint32_t vplc = (uint32_t)v << 8, vinc = (uint32_t)dv << 8;
            if (m.opaque)
                vlineasm1((int32_t)vinc, m.pal, rows - 1, vplc, column, p);
            else
                mvlineasm1((int32_t)vinc, m.pal, rows - 1, vplc, column, p);
            continue;
        }
        const uint8_t *src = column + (intptr_t)(v >> 16);
        const uint32_t bx = (uint32_t)u << 16, by = (uint32_t)v << 16;
        if (m.translucent) {
            tspritevline(0, by, rows + 1, bx, src, p);
            transarea = wadd(transarea, rows);
            faketimerhandler();
        } else if (m.opaque) {
            spritevline(0, by, rows + 1, bx, src, p);
        } else {
            mspritevline(0, by, rows + 1, bx, src, p);
        }
    }
}
