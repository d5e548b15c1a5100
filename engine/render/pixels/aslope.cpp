// The sloped-plane column drawer: true perspective every 8 pixels, linear
// texture steps in between, and a shade row per pixel.
//
// The reciprocal of the depth comes from the bit pattern of a float: its
// mantissa indexes reciptable and its exponent gives the shift, so no
// division is done. The float sum is formed in single precision and read
// back through memory, so a host that computes floats in wider registers
// sees the same bits.
#include <cstring>

#include "engine/render/pixels/alanes.h"
#include "engine/render/pixels/astate.h"
#include "engine/internal.h"

void setupslopevlin(int32_t logxy, const uint8_t *bufplc, int32_t pinc)
{
    const int32_t xbits = logxy & 31, ybits = (logxy >> 8) & 31;
    slopemach_ebx = bufplc;
    slopemach_ecx = pinc;
    slopemach_edx = (uint32_t)((1ull << xbits) - 1) << ybits;
    slopemach_ah2 = (32 - xbits - ybits) & 31;
    slopemach_ah1 = 32 - ybits;
    asm2_f = (float)(int32_t)asm1;
}

namespace {

// B > 0: a square tile of 2^B texels a side, its shifts and mask known when
// compiling; B = 0: any tile, as set up.
template <int32_t B>
void slopecolumn(uint8_t *p, int32_t i2, const intptr_t *slopal, int32_t count, uint32_t x, uint32_t y)
{
    const uint32_t gx = (uint32_t)globalx3, gy = (uint32_t)globaly3;
    const uint8_t *buf = slopemach_ebx;
    const intptr_t pinc = slopemach_ecx;
    const uint32_t xmask = B > 0 ? ((1u << B) - 1) << B : slopemach_edx;
    const int32_t xsh = B > 0 ? 32 - 2 * B : slopemach_ah2;
    // A tile one texel high has a y shift of 32: its y field is empty.
    const topfield yf = topfieldof(B > 0 ? B : 32 - slopemach_ah1);

    x += (uint32_t)i2 * 8u * gx;
    y += (uint32_t)i2 * 8u * gy;
    float u = (float)(int32_t)asm3 + asm2_f;
    int32_t r0 = i2;
    intptr_t off = 0, k = 0;
    for (;;) {
        uint32_t b;
        memcpy(&b, &u, 4);
        fpuasm = (int32_t)b;
        const int32_t r = (reciptable[(b >> 12) & 2047] >> ((((b << 1) >> 24) - 2) & 31)) ^ ((int32_t)b >> 31);
        const uint32_t d = (uint32_t)r - (uint32_t)r0;
        const uint32_t dx = (d * gx) & ~255u, dy = d * gy;
        for (int32_t n = count < 8 ? count : 8; n > 0; n--) {
            const uint8_t *pal = (const uint8_t *)slopal[k];
            FRAMECHECK("slopevlin", p + off);
            p[off] = pal[buf[take(y, yf) + ((x >> xsh) & xmask)]];
            off += pinc;
            k--;
            y += dy;
            x += dx;
        }
        if (count <= 8) break;
        count -= 8;
        u += asm2_f;
        r0 = r;
    }
}

// The same, with the texel indices of each run of 8 formed four at a time
// in the lanes (the texture coordinates step linearly within a run).
template <int32_t B>
void slopecolumnlanes(uint8_t *p, int32_t i2, const intptr_t *slopal, int32_t count, uint32_t x, uint32_t y)
{
    const uint32_t gx = (uint32_t)globalx3, gy = (uint32_t)globaly3;
    const uint8_t *buf = slopemach_ebx;
    const intptr_t pinc = slopemach_ecx;
    const uint32_t xmask = B > 0 ? ((1u << B) - 1) << B : slopemach_edx;
    const int32_t xsh = B > 0 ? 32 - 2 * B : slopemach_ah2;
    const topfield yf = topfieldof(B > 0 ? B : 32 - slopemach_ah1);

    x += (uint32_t)i2 * 8u * gx;
    y += (uint32_t)i2 * 8u * gy;
    float u = (float)(int32_t)asm3 + asm2_f;
    int32_t r0 = i2;
    // Through references: a vector passed by value has another calling
    // convention where there is no SIMD.
    const auto index = [&](lanes4 &t, const lanes4 &vx, const lanes4 &vy) {
        if constexpr (B > 0)
            t = (vy >> (32 - B)) + (vx >> xsh & xmask);  // the shift leaves only the y field
        else
            t = (vy >> yf.shift & yf.mask) + (vx >> xsh & xmask);
    };
    const auto put = [&](uint32_t i) {
        const uint8_t *pal = (const uint8_t *)*slopal--;
        FRAMECHECK("slopevlin", p);
        *p = pal[buf[i]];
        p += pinc;
    };
    for (;;) {
        uint32_t b;
        memcpy(&b, &u, 4);
        fpuasm = (int32_t)b;
        const int32_t r = (reciptable[(b >> 12) & 2047] >> ((((b << 1) >> 24) - 2) & 31)) ^ ((int32_t)b >> 31);
        const uint32_t d = (uint32_t)r - (uint32_t)r0;
        const uint32_t dx = (d * gx) & ~255u, dy = d * gy;
        lanes4 vx = lanes4{0, dx, 2 * dx, 3 * dx} + x, vy = lanes4{0, dy, 2 * dy, 3 * dy} + y;
        lanes4 lo, hi;
        index(lo, vx, vy);
        vx += 4 * dx;
        vy += 4 * dy;
        index(hi, vx, vy);
        if (count >= 8) {
            put(lo[0]);
            put(lo[1]);
            put(lo[2]);
            put(lo[3]);
            put(hi[0]);
            put(hi[1]);
            put(hi[2]);
            put(hi[3]);
        } else {
            for (int32_t k = 0; k < count; k++) put(k < 4 ? lo[k] : hi[k - 4]);
        }
        if (count <= 8) break;
        count -= 8;
        x += 8 * dx;
        y += 8 * dy;
        u += asm2_f;
        r0 = r;
    }
}

template <int32_t B>
void slope(uint8_t *p, int32_t i2, const intptr_t *slopal, int32_t count, uint32_t x, uint32_t y)
{
    if constexpr (simdlanes)
        slopecolumnlanes<B>(p, i2, slopal, count, x, y);
    else
        slopecolumn<B>(p, i2, slopal, count, x, y);
}

}  // namespace

void slopevlin(uint8_t *p, int32_t i2, const intptr_t *slopal, int32_t count, uint32_t x, uint32_t y)
{
    // Square tiles of 32 to 256 texels are the common ones.
    for (int32_t b = 5; b <= 8; b++) {
        if (slopemach_ah1 == 32 - b && slopemach_ah2 == 32 - 2 * b && slopemach_edx == ((1u << b) - 1) << b) {
            switch (b) {
            case 5: slope<5>(p, i2, slopal, count, x, y); return;
            case 6: slope<6>(p, i2, slopal, count, x, y); return;
            case 7: slope<7>(p, i2, slopal, count, x, y); return;
            default: slope<8>(p, i2, slopal, count, x, y); return;
            }
        }
    }
    slope<0>(p, i2, slopal, count, x, y);
}
