// The sloped-plane column drawer: true perspective every 8 pixels, linear
// texture steps in between, and a shade row per pixel.
//
// The reciprocal of the depth comes from the bit pattern of a float: its
// mantissa indexes reciptable and its exponent gives the shift, so no
// division is done. The float sum is formed in single precision and read
// back through memory, so a host that computes floats in wider registers
// sees the same bits.
#include <cstring>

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

void slopevlin(uint8_t *p, int32_t i2, const intptr_t *slopal, int32_t count, uint32_t x, uint32_t y)
{
    const uint32_t gx = (uint32_t)globalx3, gy = (uint32_t)globaly3;
    const uint8_t *buf = slopemach_ebx;
    const intptr_t pinc = slopemach_ecx;
    const uint32_t xmask = slopemach_edx;
    const int32_t xsh = slopemach_ah2;
    // A tile one texel high has a y shift of 32: its y field is empty.
    const topfield yf = topfieldof(32 - slopemach_ah1);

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
