// Fixed-point helpers, table square root and reciprocal, getangle, krand
// and the buffer helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/internal.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// floor(p / 2^n) by division, as an independent check of the shifts.
int64_t floordiv(int64_t p, int32_t n)
{
    int64_t d = (int64_t)1 << n;
    int64_t q = p / d;
    if (p % d != 0 && p < 0) q--;
    return q;
}

// A spread of operands: small, both signs, powers of two and the extremes.
std::vector<int32_t> operands()
{
    std::vector<int32_t> v = {0,     1,     -1,     2,       -2,         3,    -3,   255,       -256,
                              65535, 65536, -65536, 1 << 30, -(1 << 30), kMax, kMin, 123456789, -987654321};
    uint32_t x = 12345;
    for (int32_t i = 0; i < 40; i++) {
        x = x * 1103515245u + 12345u;
        v.push_back((int32_t)x);
    }
    return v;
}

}  // namespace

TEST(ScaleFamily, MulscaleFloorsAndDivscaleTruncates)
{
    struct Case {
        const char *what;
        int32_t got, want;
    };
    const Case cases[] = {
        {"mulscale16(-1, 1)", mulscale16(-1, 1), -1},
        {"mulscale1(-3, 1)", mulscale1(-3, 1), -2},
        {"mulscale32(-1, 1)", mulscale32(-1, 1), -1},
        {"mulscale32(min, min)", mulscale32(kMin, kMin), 1 << 30},
        {"mulscale30(max, max) low word", mulscale30(kMax, kMax), -4},
        {"divscale16(-1, 131072)", divscale16(-1, 65536 * 2), 0},
        {"divscale16(1, 131072)", divscale16(1, 65536 * 2), 0},
        {"divscale1(-3, 4)", divscale1(-3, 4), -1},
        {"divscale30(2048, 4095)", divscale30(2048, 4095), 537002016},
        {"scale(-7, 3, 2)", scale(-7, 3, 2), -10},
        {"scale(max, max, max)", scale(kMax, kMax, kMax), kMax},
        {"scale(min, min, min)", scale(kMin, kMin, kMin), kMin},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ScaleFamily, DmulscaleSumsInSixtyFourBits)
{
    EXPECT_EQ(dmulscale32(1 << 30, 4, 1 << 30, 4), 2);
    // Two products near 2^62 of opposite sign cancel without overflow.
    EXPECT_EQ(dmulscale32(kMin, kMin, kMin, kMax), 0);
    EXPECT_EQ(dmulscale16(kMax, kMax, kMin, kMax), (int32_t)(((int64_t)-kMax) >> 16));
    // Rounds towards minus infinity like mulscale.
    EXPECT_EQ(dmulscale8(-1, 1, 0, 0), -1);
    EXPECT_EQ(dmulscale8(-1, 1, 1, 1), 0);
}

TEST(ScaleFamily, DivscaleAtThirtyTwoAndByMinusOne)
{
    EXPECT_EQ(divscale32(1, 4), 1 << 30);
    EXPECT_EQ(divscale32(-1, 4), -(1 << 30));
    EXPECT_EQ(divscale32(1, 2), kMin);   // 2^31 cut to 32 bits
    EXPECT_EQ(divscale32(kMin, 1), 0);   // -2^63: the low word is 0
    EXPECT_EQ(divscale32(kMin, -1), 0);  // +2^63 is not representable; the low word is 0
    EXPECT_EQ(divscale30(kMin, -1), 0);
    EXPECT_EQ(divscale1(-(1 << 30), -1), kMin);  // 2^31 cut to 32 bits
    EXPECT_EQ(divscale16(5, -1), -327680);
    EXPECT_EQ(divscale16(kMin, -1), 0);
    EXPECT_EQ(divscale(kMax, -1, 32), 0);
}

// Every named member agrees with the generic form, and the generic forms
// agree with a division-based reference over a spread of operands.
TEST(ScaleFamily, NamedMembersMatchReference)
{
    typedef int32_t (*mulfn)(int32_t, int32_t);
    typedef int32_t (*dmulfn)(int32_t, int32_t, int32_t, int32_t);
#define M(n)                                      \
    {                                             \
        n, mulscale##n, dmulscale##n, divscale##n \
    }
    struct Member {
        int32_t n;
        mulfn mul;
        dmulfn dmul;
        mulfn div;
    };
    const Member members[] = {M(1),  M(2),  M(3),  M(4),  M(5),  M(6),  M(7),  M(8),  M(9),  M(10), M(11),
                              M(12), M(13), M(14), M(15), M(16), M(17), M(18), M(19), M(20), M(21), M(22),
                              M(23), M(24), M(25), M(26), M(27), M(28), M(29), M(30), M(31), M(32)};
#undef M
    const std::vector<int32_t> v = operands();
    for (const Member &m : members) {
        for (size_t i = 0; i < v.size(); i++) {
            for (size_t j = 0; j < v.size(); j += 3) {
                int32_t a = v[i], b = v[j], c = v[(i + j) % v.size()], d = v[(i * 7 + 1) % v.size()];
                int64_t p = (int64_t)a * b;
                ASSERT_EQ(m.mul(a, b), (int32_t)(uint32_t)(uint64_t)floordiv(p, m.n))
                    << "mulscale" << m.n << "(" << a << ", " << b << ")";
                ASSERT_EQ(m.mul(a, b), mulscale(a, b, m.n));
                ASSERT_EQ(m.dmul(a, b, c, d), dmulscale(a, b, c, d, m.n));
                if (b == 0) continue;
                // (a << n) / b truncated; for |b| >= 2 the quotient fits 64 bits.
                if (b != -1) {
                    int64_t q = ((int64_t)a * ((int64_t)1 << m.n)) / b;
                    ASSERT_EQ(m.div(a, b), (int32_t)(uint32_t)(uint64_t)q)
                        << "divscale" << m.n << "(" << a << ", " << b << ")";
                }
                ASSERT_EQ(m.div(a, b), divscale(a, b, m.n));
            }
        }
    }
}

TEST(SmallHelpers, AbsSignSquareAndClipmask)
{
    EXPECT_EQ(klabs(-5), 5);
    EXPECT_EQ(klabs(kMax), kMax);
    EXPECT_EQ(klabs(kMin), kMin);  // the one value with no positive twin wraps onto itself
    EXPECT_EQ(ksgn(-9), -1);
    EXPECT_EQ(ksgn(0), 0);
    EXPECT_EQ(ksgn(kMax), 1);
    EXPECT_EQ(sqr(-46341), (int32_t)2147488281u);
    EXPECT_EQ(mul5(-7), -35);

    // All sixteen sign patterns; zero counts as not negative.
    for (int32_t bits = 0; bits < 16; bits++) {
        int32_t v[4];
        for (int32_t k = 0; k < 4; k++) v[k] = (bits & (8 >> k)) ? -1 - k * 1000 : k * 1000;
        int32_t want = bits | ((15 - bits) << 4);
        EXPECT_EQ(getclipmask(v[0], v[1], v[2], v[3]), want) << "bits " << bits;
    }
    EXPECT_EQ(getclipmask(kMin, kMax, 0, -1), 8 | 1 | (6 << 4));
}

TEST(PowerTables, Pow2longAndPow2char)
{
    EXPECT_EQ(pow2long[31], 2147483647);
    for (int32_t i = 0; i < 31; i++) EXPECT_EQ(pow2long[i], (int32_t)1 << i) << i;
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(pow2char[i], 1 << i) << i;
}

TEST(Krand, SequenceFromZeroAndWrap)
{
    randomseed = 0;
    EXPECT_EQ(krand(), 0);
    EXPECT_EQ(randomseed, 1);
    EXPECT_EQ(krand(), 420);
    EXPECT_EQ(randomseed, 27584622);

    // From a seed with the top bit set the product wraps modulo 2^32.
    randomseed = -1;
    uint32_t ref = 0xffffffffu;
    for (int32_t i = 0; i < 1000; i++) {
        ref = ref * 27584621u + 1u;
        ASSERT_EQ(krand(), (int32_t)(ref >> 16));
        ASSERT_EQ((uint32_t)randomseed, ref);
    }
}

// ---- square root ------------------------------------------------------------

namespace {

uint32_t exactroot(uint64_t n)
{
    uint64_t r = (uint64_t)std::sqrt((double)n);
    while (r * r > n) r--;
    while ((r + 1) * (r + 1) <= n) r++;
    return (uint32_t)r;
}

}  // namespace

TEST(Msqrtasm, ExactFloorRoot)
{
    for (uint32_t r = 0; r < 32768; r++) {
        int32_t sq = (int32_t)(r * r);
        ASSERT_EQ(msqrtasm(sq), (int32_t)r);
        if (r > 0) {
            ASSERT_EQ(msqrtasm(sq - 1), (int32_t)r - 1);
        }
    }
    ASSERT_EQ(msqrtasm((1 << 30) - 1), 32767);
    for (uint32_t n = 0; n < (1u << 30); n += 65521) ASSERT_EQ(msqrtasm((int32_t)n), (int32_t)exactroot(n)) << n;
}

TEST(Ksqrt, TableBoundaries)
{
    loadtables();
    struct Case {
        uint32_t num;
        int32_t want;
    };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {4095, 63},
        {4096, 64},
        {(1u << 24) - 1, 4095},
        {1u << 24, 4096},
        // The table holds the root of m + 0.5: 2^30 lands on entry 1024 with
        // no shift left, 2 * floor(sqrt(2^28 + 2^17)) = 2 * 16387.
        {1u << 30, 32774},
        {0x7fffffffu, 46334},  // floor root 46340
        {0xffffffffu, 65530},  // floor root 65535
    };
    for (const Case &c : cases) EXPECT_EQ(ksqrt((int32_t)c.num), c.want) << c.num;
    EXPECT_EQ(nsqrtasm(1 << 24), 4096);
}

// Below 4096 the root is exact. Above, the 12-bit table is good to about
// 1/4096 of the root and the integer result adds up to 1, so the error stays
// under 1 + root/2048; the relative error is under 0.6 % once the root is
// large enough for that 1 not to matter (from about 27900 on; just above
// 4096 it reaches 1/64).
TEST(Ksqrt, ExactBelow4096AndBoundedAbove)
{
    loadtables();
    for (uint32_t n = 0; n < 4096; n++) ASSERT_EQ(ksqrt((int32_t)n), (int32_t)exactroot(n)) << n;

    auto check = [&](uint32_t n) {
        double root = std::sqrt((double)n);
        double err = std::fabs((double)(uint32_t)ksqrt((int32_t)n) - root);
        ASSERT_LT(err, 1.0 + root / 2048) << n;
        if (n >= 32768) {
            ASSERT_LT(err / root, 0.006) << n;
        }
    };
    for (uint64_t n = 4096; n <= 0xffffffffu; n += n / 4099 + 1) check((uint32_t)n);
    // Both sides of every switch of shift amount.
    for (int32_t b = 12; b < 32; b++) {
        check((1u << b) - 1);
        check(1u << b);
        check((1u << b) + 1);
    }
    check(0xffffffffu);
}

// ---- reciprocal ---------------------------------------------------------------

TEST(Krecipasm, NearTwoToThirtyOverX)
{
    loadtables();
    // The table holds 2^30 / (1 + m/2048) for the top 11 mantissa bits, so the
    // result can exceed 2^30 / x by the truncated mantissa bits (under 1/2048
    // relative) and falls short only by the final shift's flooring (under 1)
    // and, above 2^24, by the float conversion's rounding (2^-24 relative).
    auto check = [&](int32_t x) {
        int32_t got = krecipasm(x);
        double want = 1073741824.0 / x;
        double lo = want * (1 - 1.0 / (1 << 23)) - 1.0, hi = want * (1 + 1.0 / 2048) + 1e-9;
        ASSERT_GT(got, lo) << x;
        ASSERT_LE(got, hi) << x;
        // Negative arguments give the one's complement of the positive result.
        if (x != kMin) {
            ASSERT_EQ(krecipasm(-x), ~got) << x;
        }
    };
    for (int32_t x = 1; x < 70000; x++) check(x);
    for (int64_t x = 70000; x <= kMax; x += x / 1013 + 1) check((int32_t)x);
    check(kMax);

    EXPECT_EQ(krecipasm(1), 1 << 30);
    EXPECT_EQ(krecipasm(-1), -(1 << 30) - 1);
    EXPECT_EQ(krecipasm(kMin), -1);
    EXPECT_EQ(krecipasm(1024), 1 << 20);
    EXPECT_EQ(krecipasm(3), 357913941);  // reciptable[1024] >> 1 = floor(2^41 / 3072) >> 1

    // The float's bit pattern is left in fpuasm.
    krecipasm(1);
    EXPECT_EQ(fpuasm, 0x3f800000);
    krecipasm(-2);
    EXPECT_EQ((uint32_t)fpuasm, 0xc0000000u);
}

// ---- getangle -------------------------------------------------------------------

namespace {

// radarang from an exact arctangent: 64 times the angle, in 1/2048 turns, of
// the direction (160, i - 640), mirrored into the upper half.
void buildradarang()
{
    const double pi = std::acos(-1.0);
    for (int32_t i = 0; i < 640; i++)
        radarang[i] = (int16_t)std::lround(64.0 * std::atan((i - 640) / 160.0) * 1024.0 / pi);
    for (int32_t i = 0; i < 640; i++) radarang[1279 - i] = (int16_t)-radarang[i];
}

int32_t angdiff(int32_t a, int32_t b)
{
    int32_t d = (a - b) & 2047;
    return d > 1024 ? 2048 - d : d;
}

}  // namespace

TEST(Getangle, AxesAndDiagonals)
{
    buildradarang();
    struct Case {
        int32_t x, y, want;
    };
    const Case cases[] = {
        {0, 0, 0},          {1, 0, 0},         {0, 1, 512},         {-1, 0, 1024},
        {0, -1, 1536},      {5, 5, 256},       {-5, 5, 768},        {5, -5, 1792},
        {-5, -5, 1280},     {kMax, 0, 0},      {kMin, 0, 1024},     {0, kMin, 1536},
        {kMin, kMin, 1280}, {kMax, kMax, 256}, {kMax, -kMax, 1792}, {-kMax, kMax, 768},
    };
    for (const Case &c : cases) EXPECT_EQ(getangle(c.x, c.y), c.want) << c.x << ", " << c.y;
}

// Every octant goes through the table; compare with the true direction.
TEST(Getangle, OctantsFollowTheArctangent)
{
    buildradarang();
    const double pi = std::acos(-1.0);
    int32_t worst = 0;
    auto check = [&](int32_t x, int32_t y) {
        int32_t got = getangle(x, y);
        ASSERT_GE(got, 0);
        ASSERT_LT(got, 2048);
        double t = std::atan2((double)y, (double)x) * 1024.0 / pi;
        int32_t want = (int32_t)std::lround(t) & 2047;
        int32_t d = angdiff(got, want);
        worst = std::max(worst, d);
        // The quotient is truncated to 1/160 and the mirrored upper half is
        // one entry ahead (entry 640 + t holds the angle of (160, t + 1)),
        // which is up to two entries of about 2 units each near the axis,
        // plus the shift that drops the entries' fraction.
        ASSERT_LE(d, 5) << x << ", " << y << ": got " << got << " want " << want;
    };
    for (int32_t a = 0; a < 2048; a++) {
        double r = a * pi / 1024.0;
        check((int32_t)std::lround(100000 * std::cos(r)), (int32_t)std::lround(100000 * std::sin(r)));
    }
    for (int32_t x = -40; x <= 40; x++)
        for (int32_t y = -40; y <= 40; y++) check(x * 977, y * 1013);
    // Extreme vectors, whose magnitudes do not fit a signed comparison.
    check(kMin, 1);
    check(kMin, -kMax);
    check(1, kMin);
    check(kMax, kMin);
    check(kMin, 12345678);
    EXPECT_GE(worst, 1);  // the table path was really taken
}

// ---- buffer helpers ---------------------------------------------------------------

TEST(BufferHelpers, ClearbufbyteAtEveryAlignmentAndLength)
{
    for (int32_t off = 0; off < 8; off++) {
        for (int32_t len = -1; len < 40; len++) {
            uint8_t buf[64];
            memset(buf, 0x11, sizeof buf);
            clearbufbyte(buf + off, len, 0x5a5a5a5a);
            for (int32_t i = 0; i < 64; i++) {
                bool inside = i >= off && i < off + len;
                ASSERT_EQ(buf[i], inside ? 0x5a : 0x11) << "off " << off << " len " << len << " at " << i;
            }
        }
    }
}

TEST(BufferHelpers, WordFillsAndCopies)
{
    // clearbuf on a pointer that is not word aligned, and nothing for size <= 0.
    uint8_t raw[40];
    memset(raw, 0, sizeof raw);
    clearbuf(raw + 1, 3, (int32_t)0x01020304);
    int32_t w;
    for (int32_t k = 0; k < 3; k++) {
        memcpy(&w, raw + 1 + 4 * k, 4);
        EXPECT_EQ(w, 0x01020304);
    }
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[13], 0);
    clearbuf(raw, 0, -1);
    clearbuf(raw, -5, -1);
    EXPECT_EQ(raw[0], 0);

    // copybuf runs forwards: copying a table one word down within itself
    // shifts it.
    int32_t t[6] = {10, 20, 30, 40, 50, 60};
    copybuf(t + 1, t, 5);
    const int32_t shifted[6] = {20, 30, 40, 50, 60, 60};
    for (int32_t i = 0; i < 6; i++) EXPECT_EQ(t[i], shifted[i]) << i;

    uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8}, dst[10];
    memset(dst, 0xee, sizeof dst);
    copybufbyte(src, dst + 1, 7);
    EXPECT_EQ(dst[0], 0xee);
    EXPECT_EQ(dst[7], 7);
    EXPECT_EQ(dst[8], 0xee);

    // copybufreverse reads backwards from source and writes forwards.
    memset(dst, 0xee, sizeof dst);
    copybufreverse(src + 6, dst, 5);
    const uint8_t rev[6] = {7, 6, 5, 4, 3, 0xee};
    for (int32_t i = 0; i < 6; i++) EXPECT_EQ(dst[i], rev[i]) << i;
    copybufreverse(src, dst, 1);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 6);
}

TEST(BufferHelpers, Qinterpolatedown16)
{
    int32_t buf[6];
    for (int32_t &v : buf) v = 777;
    qinterpolatedown16(buf, 0, -3 * 65536 + 5, 65536);
    EXPECT_EQ(buf[0], -3);  // one value even for size 0
    EXPECT_EQ(buf[1], 777);

    qinterpolatedown16(buf, 4, -65536 - 1, 32768);
    const int32_t want[5] = {-2, -1, -1, 0, 777};
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(buf[i], want[i]) << i;

    // The running value may wrap without trouble.
    qinterpolatedown16(buf, 2, kMax, 1);
    EXPECT_EQ(buf[0], 32767);
    EXPECT_EQ(buf[1], -32768);
}

TEST(BufferHelpers, Qinterpolatedown16shortKeepsEachTopHalf)
{
    int16_t buf[8];
    for (int16_t &v : buf) v = 777;
    qinterpolatedown16short(buf, 0, 0, 0);
    EXPECT_EQ(buf[0], 777);  // nothing for size 0

    // Negative running values: each entry is the floor, never a value that
    // borrowed from its neighbour.
    qinterpolatedown16short(buf + 1, 5, -2 * 65536 - 1, 49152);
    const int16_t want[7] = {777, -3, -2, -1, 0, 0, 777};
    for (int32_t i = 0; i < 7; i++) EXPECT_EQ(buf[i], want[i]) << i;

    // Only the low 16 bits of linum >> 16 are kept.
    qinterpolatedown16short(buf, 2, kMin, 65536);
    EXPECT_EQ(buf[0], -32768);
    EXPECT_EQ(buf[1], -32767);
}
