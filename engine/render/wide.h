// Exact integers of up to 128 bits, made of two 64-bit halves: the side of
// a point against a line whose ends lie anywhere in the 32-bit plane is a
// difference of products of 33-bit differences (up to 2^67), which no
// 64-bit type holds. Hosts with 32-bit words have no 128-bit type of their
// own, so these few operations are written out. Values are two's
// complement modulo 2^128; the callers keep them far inside that range.
#pragma once
#include <cstdint>

struct wide {
    uint64_t hi, lo;
};

inline wide widen(int64_t v) { return {v < 0 ? ~(uint64_t)0 : 0, (uint64_t)v}; }

inline wide wideadd(wide a, wide b)
{
    const uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

inline wide wideneg(wide a) { return wideadd({~a.hi, ~a.lo}, widen(1)); }
inline wide widesub(wide a, wide b) { return wideadd(a, wideneg(b)); }
inline bool wideisneg(wide a) { return (a.hi >> 63) != 0; }

// -1, 0 or 1.
inline int32_t widesign(wide a)
{
    if (wideisneg(a)) return -1;
    return (a.hi | a.lo) != 0 ? 1 : 0;
}

// a >> s rounding down, for 0 < s < 64.
inline wide wideshr(wide a, int32_t s) { return {(uint64_t)((int64_t)a.hi >> s), (a.lo >> s) | (a.hi << (64 - s))}; }

// The full product of two unsigned 64-bit values.
inline wide widemulu(uint64_t a, uint64_t b)
{
    const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xffffffffu)};
}

inline uint64_t magnitude(int64_t v) { return v < 0 ? 0 - (uint64_t)v : (uint64_t)v; }

inline wide widemul(int64_t a, int64_t b)
{
    const wide p = widemulu(magnitude(a), magnitude(b));
    return (a < 0) != (b < 0) ? wideneg(p) : p;
}

// a * b for a wide a, modulo 2^128.
inline wide widemul(wide a, int64_t b)
{
    const bool neg = wideisneg(a) != (b < 0);
    if (wideisneg(a)) a = wideneg(a);
    const uint64_t m = magnitude(b);
    wide p = widemulu(a.lo, m);
    p.hi += a.hi * m;
    return neg ? wideneg(p) : p;
}

// a * b - c * d, exact.
inline wide widecross(int64_t a, int64_t b, int64_t c, int64_t d) { return widesub(widemul(a, b), widemul(c, d)); }

// a / b rounding towards zero, as the built-in division does; b is not
// zero and the quotient fits in 64 bits.
inline int64_t widediv(wide a, wide b)
{
    const bool neg = wideisneg(a) != wideisneg(b);
    if (wideisneg(a)) a = wideneg(a);
    if (wideisneg(b)) b = wideneg(b);
    wide q{0, 0}, r{0, 0};
    for (int32_t i = 127; i >= 0; i--) {
        const uint64_t bit = i >= 64 ? (a.hi >> (i - 64)) & 1 : (a.lo >> i) & 1;
        r = {(r.hi << 1) | (r.lo >> 63), (r.lo << 1) | bit};
        if (r.hi > b.hi || (r.hi == b.hi && r.lo >= b.lo)) {
            r = widesub(r, b);
            if (i >= 64)
                q.hi |= (uint64_t)1 << (i - 64);
            else
                q.lo |= (uint64_t)1 << i;
        }
    }
    const int64_t v = (int64_t)q.lo;
    return neg ? -v : v;
}
