// Sine and arctangent in interval fixed point (see trig.h).
#include "tools/mktables/trig.h"

#include <cstdio>

namespace {

constexpr int32_t F = 60;  // fraction bits
constexpr uint64_t ONE = (uint64_t)1 << F;
constexpr uint64_t LOW32 = 0xffffffffu;

// A non-negative quantity known to lie in [lo, hi], in units of 2^-60.
struct range {
    uint64_t lo, hi;
};

// The 128-bit product a*b as two halves, from 32-bit pieces so that no host
// needs a 128-bit type.
void mul128(uint64_t a, uint64_t b, uint64_t *hi, uint64_t *lo)
{
    uint64_t a0 = a & LOW32, a1 = a >> 32, b0 = b & LOW32, b1 = b >> 32;
    uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    uint64_t mid = (p00 >> 32) + (p01 & LOW32) + (p10 & LOW32);
    *lo = (mid << 32) | (p00 & LOW32);
    *hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// a*b / 2^60 rounded down or up; the caller keeps the result below 2^64.
uint64_t mulfix(uint64_t a, uint64_t b, bool up)
{
    uint64_t hi, lo;
    mul128(a, b, &hi, &lo);
    uint64_t q = (hi << (64 - F)) | (lo >> F);
    if (up && (lo & (ONE - 1))) q++;
    return q;
}

// a*m / d for 32-bit m and d > 0, rounded down or up, through a 96-bit
// product; the caller keeps the result below 2^64.
uint64_t muldiv(uint64_t a, uint32_t m, uint32_t d, bool up)
{
    uint64_t hi = (a >> 32) * m, lo = (a & LOW32) * m;
    uint64_t mid = (lo >> 32) + (hi & LOW32);
    uint64_t w[3] = {(hi >> 32) + (mid >> 32), mid & LOW32, lo & LOW32};
    // Long division by 32-bit digits; the top digit of the quotient is 0
    // because the caller keeps the result below 2^64.
    uint64_t q[3], r = 0;
    for (int32_t k = 0; k < 3; k++) {
        uint64_t cur = (r << 32) | w[k];
        q[k] = cur / d;
        r = cur % d;
    }
    uint64_t v = (q[1] << 32) | q[2];
    if (up && r) v++;
    return v;
}

// a * 2^60 / b for a < b < 2^63, rounded down or up, by long division.
uint64_t divfix(uint64_t a, uint64_t b, bool up)
{
    uint64_t q = 0, r = a;
    for (int32_t k = 0; k < F; k++) {
        r <<= 1;
        q <<= 1;
        if (r >= b) {
            r -= b;
            q |= 1;
        }
    }
    if (up && r) q++;
    return q;
}

range mulrange(range a, range b) { return {mulfix(a.lo, b.lo, false), mulfix(a.hi, b.hi, true)}; }

range muldivrange(range a, uint32_t m, uint32_t d) { return {muldiv(a.lo, m, d, false), muldiv(a.hi, m, d, true)}; }

// atan(p/q) for 0 < p <= q <= 65535, by Euler's series
//   atan(p/q) = sum over n >= 0 of T(n),  T(0) = pq / s,
//   T(n) = T(n-1) * 2n p^2 / ((2n + 1) s),  s = p^2 + q^2.
// Every term is positive and at most y = p^2 / s <= 1/2 times the one before,
// so the terms left out once the sum stops add up to at most twice the first
// of them.
range atanrange(uint32_t p, uint32_t q)
{
    uint32_t s = p * p + q * q;
    range t{muldiv(ONE, p * q, s, false), muldiv(ONE, p * q, s, true)};
    range sum{0, 0};
    for (uint32_t n = 1; t.hi > 1; n++) {
        sum.lo += t.lo;
        sum.hi += t.hi;
        t = muldivrange(t, 2 * n * p * p, (2 * n + 1) * s);
    }
    sum.hi += 2 * t.hi;
    return sum;
}

// pi = 16 atan(1/5) - 4 atan(1/239).
range pirange()
{
    range a = atanrange(1, 5), b = atanrange(1, 239);
    return {16 * a.lo - 4 * b.hi, 16 * a.hi - 4 * b.lo};
}

// sin(x) for 0 <= x <= 2, as signed bounds, by the Taylor series. Its terms
// alternate in sign and shrink (x^2 < (n+1)(n+2)), so the part left out is
// smaller than the first term left out.
void sinrange(range x, int64_t *lo, int64_t *hi)
{
    range x2 = mulrange(x, x), t = x;
    int64_t slo = 0, shi = 0;
    for (uint32_t n = 1; t.hi > 1; n += 2) {
        if ((n >> 1) & 1) {
            slo -= (int64_t)t.hi;
            shi -= (int64_t)t.lo;
        } else {
            slo += (int64_t)t.lo;
            shi += (int64_t)t.hi;
        }
        range p = mulrange(t, x2);
        t = muldivrange(p, 1, (n + 1) * (n + 2));
    }
    *lo = slo - (int64_t)t.hi;
    *hi = shi + (int64_t)t.hi;
}

void message(char *err, size_t errsize, const char *table, int32_t i)
{
    if (errsize)
        std::snprintf(err, errsize, "%s[%ld]: too close to a rounding boundary to be rounded safely", table, (long)i);
}

}  // namespace

int32_t roundrange(int64_t lo, int64_t hi, int32_t fracbits, int32_t *out)
{
    int64_t half = (int64_t)1 << (fracbits - 1);
    int64_t a = (lo + half) >> fracbits, b = (hi + half) >> fracbits;
    if (a != b) return -1;
    *out = (int32_t)a;
    return 0;
}

int32_t makesintable(int16_t out[2048], char *err, size_t errsize)
{
    range pi = pirange();
    int32_t quarter[513];
    for (int32_t a = 0; a <= 512; a++) {
        range x = muldivrange(pi, (uint32_t)a, 1024);
        int64_t lo, hi;
        sinrange(x, &lo, &hi);
        // 16384 sin x: the same bits with 14 fewer below the point.
        if (roundrange(lo, hi, F - 14, &quarter[a])) {
            message(err, errsize, "sintable", a);
            return -1;
        }
    }
    for (int32_t a = 0; a < 1024; a++) {
        int32_t v = quarter[a <= 512 ? a : 1024 - a];
        out[a] = (int16_t)v;
        out[a + 1024] = (int16_t)-v;
    }
    return 0;
}

int32_t makeradarang(int16_t out[640], char *err, size_t errsize)
{
    range pi = pirange();
    for (int32_t i = 0; i < 640; i++) {
        // 64 * 1024 / pi * atan(d / 160) with d = 640 - i; atan is odd, and
        // beyond d = 160 it is pi/2 - atan(160 / d), so the series only ever
        // sees arguments up to 1.
        uint32_t d = (uint32_t)(640 - i);
        bool big = d >= 160;
        range a = big ? atanrange(160, d) : atanrange(d, 160);
        // a / pi scaled by 2^16: the quotient with 16 fewer fraction bits.
        int64_t lo = (int64_t)divfix(a.lo, pi.hi, false);
        int64_t hi = (int64_t)divfix(a.hi, pi.lo, true);
        if (big) {
            int64_t full = (int64_t)32768 << (F - 16);
            int64_t t = lo;
            lo = full - hi;
            hi = full - t;
        }
        int32_t v;
        if (roundrange(lo, hi, F - 16, &v)) {
            message(err, errsize, "radarang", i);
            return -1;
        }
        out[i] = (int16_t)-v;
    }
    return 0;
}
