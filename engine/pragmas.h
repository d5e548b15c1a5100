// Fixed-point and buffer helpers shared by the engine and the game.
//
// Every quantity is a 32-bit integer. Products that need more than 32 bits
// (the scaled multiplies and divides) are formed in 64 bits; sums and
// products that are allowed to wrap modulo 2^32 go through the w* helpers
// (wadd, wsub, wmul, wneg, from the bottom layer) so that the compiler never
// sees signed overflow.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/compat/wrapint.h"

// ---- the scale family -----------------------------------------------------

// (a*b) >> n on the full 64-bit product, rounding towards minus infinity,
// truncated to 32 bits.
inline int32_t mulscale(int32_t a, int32_t b, int32_t n) { return (int32_t)(((int64_t)a * b) >> n); }

// (a*b + c*d) >> n, both products and the sum in 64 bits (the sum wraps
// modulo 2^64, as the register pair it was added in did).
inline int32_t dmulscale(int32_t a, int32_t b, int32_t c, int32_t d, int32_t n)
{
    uint64_t s = (uint64_t)((int64_t)a * b) + (uint64_t)((int64_t)c * d);
    return (int32_t)((int64_t)s >> n);
}

// (a << n) / b in 64 bits, truncated towards zero, then to 32 bits.
// b must not be 0.
inline int32_t divscale(int32_t a, int32_t b, int32_t n)
{
    int64_t num = (int64_t)a * ((int64_t)1 << n);
    if (b == -1) return (int32_t)(uint32_t)(0u - (uint64_t)num);
    return (int32_t)(num / b);
}

// a*b/c with a 64-bit product, truncated towards zero. c must not be 0.
inline int32_t scale(int32_t a, int32_t b, int32_t c) { return (int32_t)(((int64_t)a * b) / c); }

#define QUELBRIN_SCALE_FAMILY(n)                                                                                 \
    inline int32_t mulscale##n(int32_t a, int32_t b) { return mulscale(a, b, n); }                               \
    inline int32_t dmulscale##n(int32_t a, int32_t b, int32_t c, int32_t d) { return dmulscale(a, b, c, d, n); } \
    inline int32_t divscale##n(int32_t a, int32_t b) { return divscale(a, b, n); }

QUELBRIN_SCALE_FAMILY(1)
QUELBRIN_SCALE_FAMILY(2)
QUELBRIN_SCALE_FAMILY(3)
QUELBRIN_SCALE_FAMILY(4)
QUELBRIN_SCALE_FAMILY(5)
QUELBRIN_SCALE_FAMILY(6)
QUELBRIN_SCALE_FAMILY(7)
QUELBRIN_SCALE_FAMILY(8)
QUELBRIN_SCALE_FAMILY(9)
QUELBRIN_SCALE_FAMILY(10)
QUELBRIN_SCALE_FAMILY(11)
QUELBRIN_SCALE_FAMILY(12)
QUELBRIN_SCALE_FAMILY(13)
QUELBRIN_SCALE_FAMILY(14)
QUELBRIN_SCALE_FAMILY(15)
QUELBRIN_SCALE_FAMILY(16)
QUELBRIN_SCALE_FAMILY(17)
QUELBRIN_SCALE_FAMILY(18)
QUELBRIN_SCALE_FAMILY(19)
QUELBRIN_SCALE_FAMILY(20)
QUELBRIN_SCALE_FAMILY(21)
QUELBRIN_SCALE_FAMILY(22)
QUELBRIN_SCALE_FAMILY(23)
QUELBRIN_SCALE_FAMILY(24)
QUELBRIN_SCALE_FAMILY(25)
QUELBRIN_SCALE_FAMILY(26)
QUELBRIN_SCALE_FAMILY(27)
QUELBRIN_SCALE_FAMILY(28)
QUELBRIN_SCALE_FAMILY(29)
QUELBRIN_SCALE_FAMILY(30)
QUELBRIN_SCALE_FAMILY(31)
QUELBRIN_SCALE_FAMILY(32)
#undef QUELBRIN_SCALE_FAMILY

// ---- small helpers --------------------------------------------------------

inline int32_t klabs(int32_t i1) { return i1 < 0 ? wneg(i1) : i1; }
inline int32_t ksgn(int32_t i1) { return (i1 > 0) - (i1 < 0); }
inline int32_t sqr(int32_t input1) { return wmul(input1, input1); }
inline int32_t mul5(int32_t i1) { return wmul(i1, 5); }

// Low nibble: bit 3 for i1 < 0, bit 2 for i2 < 0, bit 1 for i3 < 0, bit 0
// for i4 < 0; high nibble: the complement of the low one.
inline int32_t getclipmask(int32_t i1, int32_t i2, int32_t i3, int32_t i4)
{
    int32_t m = ((i1 < 0) << 3) | ((i2 < 0) << 2) | ((i3 < 0) << 1) | (i4 < 0);
    return m | ((m ^ 15) << 4);
}

// ---- square root and reciprocal by table ---------------------------------

extern uint16_t sqrtable[4096];
extern uint16_t shlookup[4096 + 256];
extern int32_t reciptable[2048];
extern int32_t fpuasm;

// Table square root; the argument is taken as unsigned 32-bit.
inline int32_t nsqrtasm(int32_t param)
{
    uint32_t num = (uint32_t)param;
    uint32_t s = (num < (1u << 24)) ? shlookup[num >> 12] : shlookup[(num >> 24) + 4096];
    return (int32_t)(sqrtable[num >> (s & 31)] >> ((s >> 8) & 31));
}
inline int32_t ksqrt(int32_t num) { return nsqrtasm(num); }

// Exact floor(sqrt(i1)) for 0 <= i1 < 2^30, two bits a step.
inline int32_t msqrtasm(int32_t i1)
{
    uint32_t num = (uint32_t)i1, root = 0, bit = 1u << 28;
    for (int32_t k = 0; k < 15; k++, bit >>= 2) {
        if (num >= root + bit) {
            num -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return (int32_t)root;
}

// About 2^30 / param (the one's complement for negative param); param must
// not be 0. The float only serves to find the exponent and the top mantissa
// bits: the int-to-float conversion is exact to 24 bits and rounds the same
// way on every IEEE host.
inline int32_t krecipasm(int32_t param)
{
    float f = (float)param;
    uint32_t u;
    memcpy(&u, &f, 4);
    fpuasm = (int32_t)u;
    int32_t r = reciptable[(u & 0x7ff000) >> 12];
    return (param >> 31) ^ (r >> (((u - 0x3f800000u) >> 23) & 31));
}

// ---- buffer helpers -------------------------------------------------------
//
// The word helpers are handed byte tables (bitmaps, tile and frame memory)
// as often as word tables, so each word goes through memcpy: no alignment
// is assumed and no char storage is accessed through an int32_t lvalue.
// Compilers turn each such memcpy into a single load or store.

inline void clearbuf(void *buffer, int32_t size, int32_t fill_value)
{
    uint8_t *p = (uint8_t *)buffer;
    for (int32_t i = 0; i < size; i++) memcpy(p + (intptr_t)i * 4, &fill_value, 4);
}

// Callers pass a fill value that repeats one byte in all four positions;
// for such values storing its low byte everywhere is the same fill as
// aligning with byte and 16-bit stores and covering the rest by words.
inline void clearbufbyte(void *vpbuffer, int32_t size, int32_t fill_value)
{
    if (size > 0) memset(vpbuffer, fill_value & 255, (size_t)size);
}

// Forwards, word by word, as the callers that shift a table down by a few
// words within itself expect.
inline void copybuf(const void *source, void *dest, int32_t size)
{
    const uint8_t *s = (const uint8_t *)source;
    uint8_t *d = (uint8_t *)dest;
    for (int32_t i = 0; i < size; i++) {
        int32_t v;
        memcpy(&v, s + (intptr_t)i * 4, 4);
        memcpy(d + (intptr_t)i * 4, &v, 4);
    }
}

inline void copybufbyte(const void *source, void *dest, int32_t size)
{
    if (size > 0) memcpy(dest, source, (size_t)size);
}

// dest[i] = source[-i]: reads backwards, writes forwards.
inline void copybufreverse(const void *source, void *dest, int32_t size)
{
    const uint8_t *s = (const uint8_t *)source;
    uint8_t *d = (uint8_t *)dest;
    for (int32_t i = 0; i < size; i++) d[i] = *(s - i);
}

// source[i] = linum >> 16, linum += linum_inc; one value even for size 0.
inline void qinterpolatedown16(void *source, int32_t size, int32_t linum, int32_t linum_inc)
{
    uint8_t *p = (uint8_t *)source;
    int32_t i = 0;
    do {
        int32_t v = linum >> 16;
        memcpy(p + (intptr_t)i * 4, &v, 4);
        linum = wadd(linum, linum_inc);
    } while (++i < size);
}

// source[i] = low 16 bits of linum >> 16; nothing for size 0.
inline void qinterpolatedown16short(void *source, int32_t size, int32_t linum, int32_t linum_inc)
{
    uint8_t *p = (uint8_t *)source;
    for (int32_t i = 0; i < size; i++) {
        int16_t v = (int16_t)(linum >> 16);
        memcpy(p + (intptr_t)i * 2, &v, 2);
        linum = wadd(linum, linum_inc);
    }
}
