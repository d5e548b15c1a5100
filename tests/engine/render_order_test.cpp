// Front-to-back order: which of two bunch-walls is nearer the eye, and
// which of two bunches, on walls and bunches set up by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine.h"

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
