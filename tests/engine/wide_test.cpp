// The two-word integers of the exact side tests: products, sums, shifts
// and quotients against hand-worked values, and, where the compiler has a
// 128-bit type, against it over a spread of operands up to 2^67.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/wide.h"

namespace {

constexpr int64_t big = (int64_t)1 << 33;

}  // namespace

TEST(Wide, HandWorkedValues)
{
    // 2^33 * 2^33 - (-2^33) * 2^33 + 1 = 2^67 + 1.
    const wide m = widesub(widecross(big, big, -big, big), widen(-1));
    EXPECT_EQ(m.hi, 8u);
    EXPECT_EQ(m.lo, 1u);
    EXPECT_EQ(widesign(widecross(big, big, big, big)), 0);
    EXPECT_EQ(widesign(widesub(widecross(big, big, big, big), widen(1))), -1);
    EXPECT_EQ(widesign(widecross(big, big + 1, big, big)), 1);
    // 2^67 + 2^33 = (2^33 + 1)(2^34 - 1) + 1: the quotient rounds towards
    // zero on either side.
    const wide n = wideadd(widemul(big, 2 * big), widen(big));
    EXPECT_EQ(widediv(n, widen(big + 1)), 2 * big - 1);
    EXPECT_EQ(widediv(wideneg(n), widen(big + 1)), -(2 * big - 1));
    EXPECT_EQ(widediv(n, widen(-(big + 1))), -(2 * big - 1));
    // Quartered rounding down: -1, 3, 4 and -5 become -1, 0, 1 and -2.
    EXPECT_EQ(widesign(wideshr(widen(-1), 2)), -1);
    EXPECT_EQ(widesign(wideshr(widen(3), 2)), 0);
    EXPECT_EQ(widesign(wideshr(widen(4), 2)), 1);
    const wide q = wideshr(widen(-5), 2);
    EXPECT_EQ((int64_t)q.lo, -2);
    EXPECT_EQ(q.hi, ~(uint64_t)0);
    // A product past 2^100 and back.
    const int64_t ab = (int64_t)INT32_MAX * -((int64_t)INT32_MAX + 4);
    const wide p = widemul(widemul(INT32_MAX, -((int64_t)INT32_MAX + 4)), (int64_t)1 << 40);
    EXPECT_EQ(p.hi, (uint64_t)(ab >> 24));
    EXPECT_EQ(widediv(p, widen((int64_t)1 << 40)), ab);
}

#ifdef __SIZEOF_INT128__
TEST(Wide, AgreesWithTheCompilersOwnType)
{
    using i128 = __int128;
    auto same = [](wide w, i128 v) { return w.lo == (uint64_t)v && w.hi == (uint64_t)(v >> 64); };
    uint64_t s = 99;
    auto next = [&s]() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return s;
    };
    // Operands of 0 to 34 bits, both signs.
    auto operand = [&]() {
        const int32_t bits = (int32_t)(next() >> 58) % 35;
        const int64_t v = (int64_t)(next() >> (64 - bits - 1)) >> 1;
        return (next() & 1) != 0 ? -v : v;
    };
    for (int32_t i = 0; i < 100000; i++) {
        const int64_t a = operand(), b = operand(), c = operand(), d = operand(), e = operand();
        const i128 x = (i128)a * b - (i128)c * d;
        const wide w = widecross(a, b, c, d);
        ASSERT_TRUE(same(w, x)) << a << " " << b << " " << c << " " << d;
        ASSERT_EQ(widesign(w), (x > 0) - (x < 0));
        ASSERT_TRUE(same(wideshr(w, 2), x >> 2));
        ASSERT_TRUE(same(widemul(w, e), x * e));
        if (x != 0 && e != 0) {
            // Quotients that fit: (x * e') / x for a small e', and x / e.
            const int64_t f = e % 100000;
            ASSERT_EQ(widediv(widemul(w, f), w), (int64_t)(((i128)x * f) / x));
            const i128 qe = x / e;
            if (qe >= INT64_MIN && qe <= INT64_MAX) {
                ASSERT_EQ(widediv(w, widen(e)), (int64_t)qe);
            }
        }
    }
}
#endif
