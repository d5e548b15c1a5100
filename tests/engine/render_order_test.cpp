// Front-to-back order: which of two bunch-walls is nearer the eye, and
// which of two bunches, on walls and bunches set up by hand, and the
// masked pass's side tests, also for walls across the whole plane.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine.h"
#include "engine/render/frontend.h"

namespace {

struct seg {
    int32_t x1, y1, x2, y2;
};

// Bunch-wall i is wall 2i, running from its point to the point of wall
// 2i + 1. The eye is at the origin.
void setwalls(const seg *s, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        wall[2 * i] = walltype{};
        wall[2 * i + 1] = walltype{};
        wall[2 * i].x = s[i].x1;
        wall[2 * i].y = s[i].y1;
        wall[2 * i].point2 = (int16_t)(2 * i + 1);
        wall[2 * i + 1].x = s[i].x2;
        wall[2 * i + 1].y = s[i].y2;
        wall[2 * i + 1].point2 = (int16_t)(2 * i);
        thewall[i] = (int16_t)(2 * i);
    }
    globalposx = globalposy = 0;
}

}  // namespace

TEST(Order, WallfrontComparesTwoWallsSeenFromTheEye)
{
    struct frontcase {
        const char *what;
        seg l1, l2;
        int32_t want;
    };
    const frontcase cases[] = {
        {"parallel, first nearer", {-100, 100, 100, 100}, {-100, 200, 100, 200}, 0},
        {"parallel, first farther", {-100, 200, 100, 200}, {-100, 100, 100, 100}, 1},
        {"on one line", {-100, 100, 0, 100}, {200, 100, 300, 100}, -1},
        {"crossing", {-100, 100, 100, 300}, {-100, 300, 100, 100}, -2},
        {"sharing an end, second beyond", {-100, 100, 0, 100}, {0, 100, 100, 200}, 0},
        {"sharing an end, second before", {-100, 100, 0, 100}, {0, 100, 100, 50}, 1},
        // The first's line cuts the second; the second's line decides.
        {"decided by the second's line", {-50, 250, 50, 250}, {-100, 100, 100, 300}, 1},
        {"the same the other way", {-100, 100, 100, 300}, {-50, 250, 50, 250}, 0},
        // Beyond the boards' coordinate range the side values are still
        // exact (a 32-bit side value would wrap here and invert the answer).
        {"far out", {-60000, 20000, 60000, 20000}, {-60000, 120000, 60000, 120000}, 0},
    };
    for (const frontcase &c : cases) {
        const seg s[2] = {c.l1, c.l2};
        setwalls(s, 2);
        EXPECT_EQ(wallfront(0, 1), c.want) << c.what;
    }
}

TEST(Order, BunchfrontComparesTheWallsFacingEachOtherWhereTheOverlapBegins)
{
    // Bunch 0: a far wall on columns 0..10, then a near one on 11..20.
    // Bunch 1: one wall between them in depth, on columns 15..40.
    const seg s[3] = {{-100, 500, 100, 500}, {-100, 100, 100, 100}, {-100, 200, 100, 200}};
    setwalls(s, 3);
    xb1[0] = 0, xb2[0] = 10, p2[0] = 1;
    xb1[1] = 11, xb2[1] = 20, p2[1] = -1;
    xb1[2] = 15, xb2[2] = 40, p2[2] = -1;
    bunchfirst[0] = 0, bunchlast[0] = 1;
    bunchfirst[1] = 2, bunchlast[1] = 2;
    EXPECT_EQ(bunchfront(0, 1), 0) << "the near wall of bunch 0 faces bunch 1";
    EXPECT_EQ(bunchfront(1, 0), 1);

    // Apart on screen: never compared.
    xb1[2] = 21, xb2[2] = 40;
    EXPECT_EQ(bunchfront(0, 1), -1);
    EXPECT_EQ(bunchfront(1, 0), -1);
    // Touching at a column is overlap.
    xb1[2] = 20;
    EXPECT_EQ(bunchfront(0, 1), 0);
}

namespace {

constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;

}  // namespace

TEST(Order, WallfrontStaysExactForWallsAcrossTheWholePlane)
{
    // Walls whose ends lie at the corners of the coordinate space: their
    // side values reach 2^65, past what 64 bits hold.
    struct frontcase {
        const char *what;
        seg l1, l2;
        int32_t want;
    };
    const frontcase cases[] = {
        {"a short wall in the far corner behind the diagonal", {lo, hi, hi, lo}, {lo, lo + 10, lo + 10, lo}, 0},
        {"the diagonal before it", {lo, lo + 10, lo + 10, lo}, {lo, hi, hi, lo}, 1},
        {"a short wall in the near corner before the diagonal", {lo, hi, hi, lo}, {hi - 10, hi, hi, hi - 10}, 1},
        {"the two diagonals cross", {lo, hi, hi, lo}, {lo, lo, hi, hi}, -2},
        {"on the diagonal's line, far along it", {lo, hi, hi, lo}, {hi - 100, lo + 100, hi, lo}, -1},
        // The second's line runs from a corner to the middle of the far
        // edge, under a short wall in that corner.
        {"the second's line decides", {hi - 110, lo + 100, hi - 100, lo + 110}, {hi, lo, lo, 0}, 0},
        {"the same the other way", {hi, lo, lo, 0}, {hi - 110, lo + 100, hi - 100, lo + 110}, 1},
    };
    for (const frontcase &c : cases) {
        const seg s[2] = {c.l1, c.l2};
        setwalls(s, 2);
        EXPECT_EQ(wallfront(0, 1), c.want) << c.what;
    }
}

#ifdef __SIZEOF_INT128__
namespace {

// The comparison with 128-bit side values, quartered rounding down.
int32_t exactfront(const seg &a, const seg &b, int32_t ex, int32_t ey)
{
    using i128 = __int128;
    auto side = [](const seg &l, i128 px, i128 py) {
        const i128 v = (px - l.x1) * ((i128)l.y2 - l.y1) - ((i128)l.x2 - l.x1) * (py - l.y1);
        return v >> 2;
    };
    auto sgn = [](i128 v) { return v < 0; };
    i128 t1 = side(a, b.x1, b.y1), t2 = side(a, b.x2, b.y2);
    if (t1 == 0) {
        t1 = t2;
        if (t1 == 0) return -1;
    }
    if (t2 == 0) t2 = t1;
    if (sgn(t1) == sgn(t2)) return sgn(side(a, ex, ey)) == sgn(t1) ? 1 : 0;
    t1 = side(b, a.x1, a.y1), t2 = side(b, a.x2, a.y2);
    if (t1 == 0) {
        t1 = t2;
        if (t1 == 0) return -1;
    }
    if (t2 == 0) t2 = t1;
    if (sgn(t1) == sgn(t2)) return sgn(side(b, ex, ey)) != sgn(t1) ? 1 : 0;
    return -2;
}

}  // namespace

TEST(Order, WallfrontAgreesWithAnExactReferenceAtTheExtremes)
{
    // Coordinates near the corners and the middle of the plane, and second
    // walls on or a few units off the first's line.
    uint64_t s = 12345;
    auto next = [&s]() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return (uint32_t)(s >> 32);
    };
    auto coord = [&]() -> int32_t {
        const int32_t base[] = {lo, hi, 0, lo / 2, hi / 2};
        return (int32_t)((int64_t)base[next() % 5] + (int64_t)(next() % 64) * ((next() & 1) ? 1 : -1));
    };
    int32_t decided = 0;
    for (int32_t i = 0; i < 20000; i++) {
        seg a{coord(), coord(), coord(), coord()}, b{coord(), coord(), coord(), coord()};
        if ((i & 3) == 0) {
            // b's first end on a's line (or a unit off it).
            b.x1 = a.x1, b.y1 = a.y1;
            if ((i & 4) != 0) b.y1 = (int32_t)((int64_t)b.y1 + (b.y1 == hi ? -1 : 1));
        }
        const int32_t ex = coord(), ey = coord();
        const seg w[2] = {a, b};
        setwalls(w, 2);
        globalposx = ex, globalposy = ey;
        const int32_t want = exactfront(a, b, ex, ey);
        ASSERT_EQ(wallfront(0, 1), want) << "case " << i << ": (" << a.x1 << "," << a.y1 << ")-(" << a.x2 << "," << a.y2
                                         << ") against (" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2
                                         << "), eye (" << ex << "," << ey << ")";
        decided += want >= 0;
    }
    EXPECT_GT(decided, 1000);
}
#endif

TEST(Order, TheMaskedPassSidesAreExactAcrossThePlane)
{
    // A wall across the whole plane: the side of a sprite at a far corner
    // is a 65-bit product.
    const seg diag[1] = {{lo, hi, hi, lo}};
    setwalls(diag, 1);
    spritetype spr{};
    spr.x = lo + 10, spr.y = lo + 10;
    EXPECT_FALSE(spritewallfront(&spr, 0)) << "the far corner is behind the wall";
    spr.x = hi - 10, spr.y = hi - 10;
    EXPECT_TRUE(spritewallfront(&spr, 0)) << "the near corner is before it";
    spr.x = hi - 100, spr.y = lo + 100;
    EXPECT_TRUE(spritewallfront(&spr, 0)) << "on its line";
    EXPECT_GT(wallside(0, hi, lo + 1), 0);
    EXPECT_EQ(wallside(0, hi, lo), 0);
    EXPECT_LT(wallside(0, hi - 1, lo), 0);
}

TEST(Order, AWallSpriteCrossingAWallAcrossThePlaneIsCutWhereTheyCross)
{
    // The eye at the origin looking east over a 320-column view; a wall at
    // x = 1000 from the south edge of the plane to the north edge faces it.
    // A wall sprite from (600, -400) to (1400, 400) crosses the wall straight
    // ahead: only the columns right of the middle lie behind the wall.
    const seg w[1] = {{1000, lo, 1000, hi}};
    setwalls(w, 1);
    wall[0].nextsector = -1;
    cosglobalang = 16384, singlobalang = 0;
    cosviewingrangeglobalang = 16384, sinviewingrangeglobalang = 0;
    xdimen = 320, halfxdimen = 160;
    xb1[0] = 0, xb2[0] = 319, yb1[0] = yb2[0] = 1000 * 256;
    xb1[MAXWALLSB - 1] = 53, xb2[MAXWALLSB - 1] = 205;
    yb1[MAXWALLSB - 1] = 600 * 256, yb2[MAXWALLSB - 1] = 1400 * 256;
    smostwallcnt = 1;
    smostwall[0] = 0;
    smostwalltype[0] = 0;
    for (int32_t x = 0; x < 320; x++) uwall[x] = 0, dwall[x] = 200;
    spritetype spr{};
    spr.x = 1000, spr.y = 0, spr.sectnum = 0;
    ASSERT_TRUE(occludewallsprite(&spr, 600, -400, 1400, 400, 53, 205));
    for (int32_t x = 53; x <= 205; x++) {
        if (x < 158) {
            EXPECT_EQ(dwall[x], 200) << "column " << x << " is before the wall";
        } else if (x > 162) {
            EXPECT_EQ(dwall[x], 0) << "column " << x << " is behind the wall";
        }
    }
    smostwallcnt = 0;
}
