// Span drawers: the rows of floors and ceilings (opaque, right to left), of
// floor sprites (masked or translucent, left to right), and of rotated
// screen sprites (opaque or masked, right to left, walking the source tile
// by whole steps and fraction borrows).
#include "engine/render/pixels/alanes.h"
#include "engine/render/pixels/astate.h"

void sethlinesizes(int32_t logx, int32_t logy, const uint8_t *bufplc)
{
    machxbits_al = logx;
    machxbits_bl = logy;
    machxbits_ecx = bufplc;
}

namespace {

// In the span loops, XB and YB >= 0 are the tile's bits known when
// compiling; -1 reads them from the state.

// One pixel at a time.
template <int32_t XB, int32_t YB>
void hlinescalar(int32_t cnt, const uint8_t *pal, uint32_t by, uint32_t bx, uint8_t *p)
{
    const topfield xf = topfieldof(XB >= 0 ? XB : machxbits_al), yf = topfieldof(YB >= 0 ? YB : machxbits_bl);
    const int32_t yb = (YB >= 0 ? YB : machxbits_bl) & 31;
    const uint8_t *buf = machxbits_ecx;
    const uint32_t xinc = (uint32_t)asm1, yinc = (uint32_t)asm2;
    intptr_t off = 0;
    for (uint32_t n = (uint32_t)cnt + 1; n > 0; n--) {
        FRAMECHECK("hlineasm4", p + off);
        p[off] = pal[buf[(take(bx, xf) << yb) | take(by, yf)]];
        bx -= xinc;
        by -= yinc;
        off--;
    }
}

// Four pixels at a time. The coordinates are linear in the pixel (x - i *
// xinc, y - i * yinc), so the texel indices of four pixels are formed at
// once in the lanes; only the fetches, shade lookups and stores are done
// pixel by pixel. Taking the indices straight from the lanes, rather than
// through a table in memory, leaves a pixel with the two loads and the
// store of a plain fill.
template <int32_t XB, int32_t YB>
void hlinelanes(int32_t cnt, const uint8_t *pal, uint32_t by, uint32_t bx, uint8_t *p)
{
    const topfield xf = topfieldof(XB >= 0 ? XB : machxbits_al), yf = topfieldof(YB >= 0 ? YB : machxbits_bl);
    const int32_t yb = (YB >= 0 ? YB : machxbits_bl) & 31;
    const uint8_t *buf = machxbits_ecx;
    const uint32_t xinc = (uint32_t)asm1, yinc = (uint32_t)asm2;
    lanes4 vx = {bx, bx - xinc, bx - 2 * xinc, bx - 3 * xinc};
    lanes4 vy = {by, by - yinc, by - 2 * yinc, by - 3 * yinc};
    const uint32_t xstep = 4 * xinc, ystep = 4 * yinc;
    // The indices of the four pixels at vx, vy (through a reference: a
    // vector passed by value has another calling convention where there
    // is no SIMD).
    const auto index = [&](lanes4 &t) {
        if constexpr (XB > 0 && YB > 0)
            t = ((vx >> (32 - XB)) << YB) | (vy >> (32 - YB));  // the shifts leave only the fields
        else
            t = (((vx >> xf.shift) & xf.mask) << yb) | ((vy >> yf.shift) & yf.mask);
    };
    const auto put = [&](int32_t k, uint32_t i) {
        FRAMECHECK("hlineasm4", p - k);
        p[-k] = pal[buf[i]];
    };
    uint32_t left = (uint32_t)cnt + 1;
    for (; left >= 8; left -= 8) {
        lanes4 t, u;
        index(t);
        vx -= xstep;
        vy -= ystep;
        index(u);
        vx -= xstep;
        vy -= ystep;
        put(0, t[0]);
        put(1, t[1]);
        put(2, t[2]);
        put(3, t[3]);
        put(4, u[0]);
        put(5, u[1]);
        put(6, u[2]);
        put(7, u[3]);
        p -= 8;
    }
    for (; left >= 4; left -= 4) {
        lanes4 t;
        index(t);
        vx -= xstep;
        vy -= ystep;
        // Written out: each lane by a constant index, taken from a register.
        put(0, t[0]);
        put(1, t[1]);
        put(2, t[2]);
        put(3, t[3]);
        p -= 4;
    }
    lanes4 t;
    index(t);
    for (uint32_t k = 0; k < left; k++) {
        FRAMECHECK("hlineasm4", p - k);
        p[-(intptr_t)k] = pal[buf[t[k]]];
    }
}

template <int32_t XB, int32_t YB>
void hline4(int32_t cnt, const uint8_t *pal, uint32_t by, uint32_t bx, uint8_t *p)
{
    if constexpr (simdlanes)
        hlinelanes<XB, YB>(cnt, pal, by, bx, p);
    else
        hlinescalar<XB, YB>(cnt, pal, by, bx, p);
}

}  // namespace

void hlineasm4(int32_t cnt, int32_t, int32_t paloffs, uint32_t by, uint32_t bx, uint8_t *p)
{
    if (cnt < 0) return;
    const uint8_t *pal = pal_eax + (paloffs & ~255);
    // Square tiles of 32 to 256 texels are the common ones.
    if (machxbits_al == machxbits_bl) {
        switch (machxbits_al) {
        case 5: hline4<5, 5>(cnt, pal, by, bx, p); return;
        case 6: hline4<6, 6>(cnt, pal, by, bx, p); return;
        case 7: hline4<7, 7>(cnt, pal, by, bx, p); return;
        case 8: hline4<8, 8>(cnt, pal, by, bx, p); return;
        default: break;
        }
    }
    hline4<-1, -1>(cnt, pal, by, bx, p);
}

// ---- masked and translucent spans, left to right ----------------------------

void msethlineshift(int32_t logx, int32_t logy)
{
    mshift_al = (0 - logx) & 31;
    mshift_bl = logy;
}

void tsethlineshift(int32_t logx, int32_t logy)
{
    tshift_al = (0 - logx) & 31;
    tshift_bl = logy;
}

// The shift 32 - xbits is kept as the state; xbits is recovered from it so
// that a zero-width field reads column 0.
static void mspan(const uint8_t *buf, uint32_t inc1, uint32_t inc2, const uint8_t *pal, uint32_t bx, int32_t cntup16,
                  uint32_t by, uint8_t *p)
{
    const int32_t n = (cntup16 >> 16) + 1;
    const topfield xf = topfieldof(32 - mshift_al), yf = topfieldof(mshift_bl);
    const int32_t yb = mshift_bl & 31;
    for (int32_t off = 0; off < n; off++) {
        uint8_t t = buf[(take(bx, xf) << yb) | take(by, yf)];
        if (t != 255) {
            FRAMECHECK("mhline", p + off);
            p[off] = pal[t];
        }
        bx += inc1;
        by += inc2;
    }
}

static void tspan(const uint8_t *buf, uint32_t inc1, uint32_t inc2, const uint8_t *pal, uint32_t bx, int32_t cntup16,
                  uint32_t by, uint8_t *p)
{
    const int32_t n = (cntup16 >> 16) + 1;
    const topfield xf = topfieldof(32 - tshift_al), yf = topfieldof(tshift_bl);
    const int32_t yb = tshift_bl & 31;
    for (int32_t off = 0; off < n; off++) {
        uint8_t t = buf[(take(bx, xf) << yb) | take(by, yf)];
        if (t != 255) {
            FRAMECHECK("thline", p + off);
            p[off] = transblend(p[off], pal[t]);
        }
        bx += inc1;
        by += inc2;
    }
}

void mhline(const uint8_t *bufplc, uint32_t bx, int32_t cntup16, int32_t, uint32_t by, uint8_t *p)
{
    mmach_eax = bufplc;
    mmach_asm1 = (int32_t)asm1;
    mmach_asm2 = (int32_t)asm2;
    mmach_asm3 = (const uint8_t *)asm3;
    mspan(mmach_eax, (uint32_t)mmach_asm1, (uint32_t)mmach_asm2, mmach_asm3, bx, cntup16, by, p);
}

void mhlineskipmodify(const uint8_t *, uint32_t bx, int32_t cntup16, int32_t, uint32_t by, uint8_t *p)
{
    mspan(mmach_eax, (uint32_t)mmach_asm1, (uint32_t)mmach_asm2, mmach_asm3, bx, cntup16, by, p);
}

void thline(const uint8_t *bufplc, uint32_t bx, int32_t cntup16, int32_t, uint32_t by, uint8_t *p)
{
    tmach_eax = bufplc;
    tmach_asm1 = (int32_t)asm1;
    tmach_asm2 = (int32_t)asm2;
    tmach_asm3 = (const uint8_t *)asm3;
    tspan(tmach_eax, (uint32_t)tmach_asm1, (uint32_t)tmach_asm2, tmach_asm3, bx, cntup16, by, p);
}

void thlineskipmodify(const uint8_t *, uint32_t bx, int32_t cntup16, int32_t, uint32_t by, uint8_t *p)
{
    tspan(tmach_eax, (uint32_t)tmach_asm1, (uint32_t)tmach_asm2, tmach_asm3, bx, cntup16, by, p);
}

// ---- rotated-sprite rows, right to left -------------------------------------

void setuprhlineasm4(int32_t xinc, int32_t yinc, int32_t srcstep, const uint8_t *pal, int32_t tileheight)
{
    rmach_eax = xinc;
    rmach_ebx = yinc;
    rmach_ecx = srcstep;
    rmach_edx = pal;
    rmach_esi = tileheight;
}

void setupqrhlineasm4(int32_t xinc, int32_t yinc, int32_t srcstep, const uint8_t *pal, int32_t tileheight)
{
    setuprhlineasm4(xinc, yinc, srcstep, pal, tileheight);
}

void setuprmhlineasm4(int32_t xinc, int32_t yinc, int32_t srcstep, const uint8_t *pal, int32_t tileheight)
{
    rmmach_eax = xinc;
    rmmach_ebx = yinc;
    rmmach_ecx = srcstep;
    rmmach_edx = pal;
    rmmach_esi = tileheight;
}

// The source walks by an integer offset (wrapping, as the address register
// did) so that the step after the last pixel never forms a pointer outside
// the tile.
void rhlineasm4(int32_t cnt, const uint8_t *src, int32_t paloffs, uint32_t bx, uint32_t by, uint8_t *p)
{
    const uint32_t xinc = (uint32_t)rmach_eax, yinc = (uint32_t)rmach_ebx;
    const uintptr_t step = (uintptr_t)(intptr_t)rmach_ecx, xborrow = (uintptr_t)(intptr_t)rmach_esi;
    const uint8_t *pal = rmach_edx + (paloffs & ~255);
    uintptr_t s = 0;
    intptr_t off = -1;
    for (int32_t n = cnt; n > 0; n--, off--) {
        FRAMECHECK("rhlineasm4", p + off);
        p[off] = pal[src[(intptr_t)s]];
        s -= step + (by < yinc) + (bx < xinc ? xborrow : 0);
        bx -= xinc;
        by -= yinc;
    }
}

void qrhlineasm4(int32_t cnt, const uint8_t *src, int32_t paloffs, uint32_t bx, uint32_t by, uint8_t *p)
{
    rhlineasm4(cnt, src, paloffs, bx, by, p);
}

void rmhlineasm4(int32_t cnt, const uint8_t *src, int32_t paloffs, uint32_t bx, uint32_t by, uint8_t *p)
{
    const uint32_t xinc = (uint32_t)rmmach_eax, yinc = (uint32_t)rmmach_ebx;
    const uintptr_t step = (uintptr_t)(intptr_t)rmmach_ecx, xborrow = (uintptr_t)(intptr_t)rmmach_esi;
    const uint8_t *pal = rmmach_edx + (paloffs & ~255);
    uintptr_t s = 0;
    intptr_t off = -1;
    for (int32_t n = cnt; n > 0; n--, off--) {
        uint8_t t = src[(intptr_t)s];
        if (t != 255) {
            FRAMECHECK("rmhlineasm4", p + off);
            p[off] = pal[t];
        }
        s -= step + (by < yinc) + (bx < xinc ? xborrow : 0);
        bx -= xinc;
        by -= yinc;
    }
}
