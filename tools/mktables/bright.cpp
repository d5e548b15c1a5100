// Brightness curves with exact integer rounding.
//
// With b = 10 + r the curve value y = 63 (c / 63)^(10 / b) satisfies
// y^b = 63^r c^10, so its nearest integer k is the number of j in 1..63 with
// (j - 1/2)^b < y^b, that is (2j - 1)^b < 2^b 63^r c^10. Both sides are exact
// integers of under 180 bits. The two sides are never equal (the right side
// is even, the left odd), so no value is ever half-way.
#include "tools/mktables/bright.h"

namespace {

constexpr int32_t LIMBS = 8;  // 256 bits

struct big {
    uint32_t w[LIMBS];  // little-endian 32-bit digits
};

big bignum(uint32_t v)
{
    big b{};
    b.w[0] = v;
    return b;
}

void mulsmall(big &b, uint32_t m)
{
    uint64_t carry = 0;
    for (int32_t i = 0; i < LIMBS; i++) {
        uint64_t t = (uint64_t)b.w[i] * m + carry;
        b.w[i] = (uint32_t)t;
        carry = t >> 32;
    }
}

big power(uint32_t base, int32_t e)
{
    big b = bignum(1);
    for (int32_t i = 0; i < e; i++) mulsmall(b, base);
    return b;
}

bool less(const big &a, const big &b)
{
    for (int32_t i = LIMBS - 1; i >= 0; i--)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    return false;
}

}  // namespace

void makebritable(uint8_t out[16][64])
{
    for (int32_t r = 0; r < 16; r++) {
        int32_t b = 10 + r;
        for (int32_t c = 0; c < 64; c++) {
            big rhs = power(2, b);
            for (int32_t i = 0; i < r; i++) mulsmall(rhs, 63);
            for (int32_t i = 0; i < 10; i++) mulsmall(rhs, (uint32_t)c);
            int32_t k = 0;
            for (uint32_t j = 1; j <= 63; j++)
                if (less(power(2 * j - 1, b), rhs)) k++;
            out[r][c] = (uint8_t)k;
        }
    }
}
