// The 16-colour 2D mode: entering it, clearing, lines clipped to the area.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform_fixture.h"

static uint8_t at(int32_t x, int32_t y) { return null_surface()[y * null_displaypitch() + x]; }

TEST(TwoD, EnteringFillsTheStatusAreaAndClearingTheRest)
{
    _platform_init(0, nullptr, "t", "t");
    qsetmode640480();
    EXPECT_EQ(xdim, 640);
    EXPECT_EQ(ydim, 480);
    EXPECT_EQ(at(0, 335), 0);
    EXPECT_EQ(at(0, 336), 8);
    EXPECT_EQ(at(639, 479), 8);
    fillscreen16(0, 3, 640 * 480);
    clear2dscreen();
    EXPECT_EQ(at(639, 335), 0);
    EXPECT_EQ(at(0, 336), 3) << "with ydim16 = 336 only the top 336 rows are cleared";
    fillscreen16(640 * 479, 5, 10000);  // cut at the end of the surface
    EXPECT_EQ(at(639, 479), 5);
}

TEST(TwoD, LinesAreClippedAndExact)
{
    _platform_init(0, nullptr, "t", "t");
    qsetmode640480();
    clear2dscreen();
    // A diagonal from far outside crosses the area exactly where it would
    // unclipped: the pixels (x, x) for x inside.
    drawline16(-1000, -1000, 1000, 1000, 9);
    for (int32_t x = 0; x < 336; x++) ASSERT_EQ(at(x, x), 9) << x;
    EXPECT_EQ(at(336, 336), 8) << "rows from ydim16 down are outside the area";
    EXPECT_EQ(at(1, 0), 0);

    // A shallow line: one pixel per column, rows within a step of each other.
    drawline16(10, 10, 30, 15, 4);
    int32_t count = 0, lasty = 10;
    for (int32_t x = 10; x <= 30; x++)
        for (int32_t y = 10; y <= 15; y++)
            if (at(x, y) == 4) {
                count++;
                EXPECT_LE(y - lasty, 1) << x;
                lasty = y;
            }
    EXPECT_EQ(count, 21);
    EXPECT_EQ(at(10, 10), 4);
    EXPECT_EQ(at(30, 15), 4);

    drawline16(INT32_MIN, 0, INT32_MAX, 0, 1);  // beyond the coordinate range: nothing, no overflow
    setcolor16(6);
    drawpixel16(640 * 2 + 3);
    EXPECT_EQ(at(3, 2), 6);
    drawpixel16(-1);
    drawpixel16(640 * 480);
}
