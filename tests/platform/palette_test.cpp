// Palette upload and read-back: 6-bit levels in blue, green, red, pad order
// become 8-bit display colours and come back.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform_fixture.h"

// Sends palette entries through VBE_setPalette and compares both ends: the display colours the
// null driver received and the levels VBE_getPalette returns. Entries are four bytes, blue first,
// whereas the driver's colours start with red. Most tests set a mode first, but one sends colours
// early to show that they are kept for the surface created later.
TEST(Palette, LevelConversionBothWays)
{
    struct {
        uint8_t level, colour, back;
    } cases[] = {
        {63, 255, 63}, {0, 0, 0}, {1, 4, 0}, {32, 129, 31}, {62, 250, 61}, {21, 85, 21}, {42, 170, 42},
    };
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    for (const auto &c : cases) {
        const uint8_t entry[4] = {c.level, c.level, c.level, 0};
        ASSERT_EQ(VBE_setPalette(7, 1, entry), 1);
        EXPECT_EQ(null_colors()[7][0], c.colour) << (int)c.level;
        uint8_t back[256 * 4] = {};
        ASSERT_EQ(VBE_getPalette(7, 1, back), 1);
        EXPECT_EQ(back[7 * 4], c.back) << (int)c.level;
    }
}

TEST(Palette, ChannelsPadAndPlacement)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    uint8_t buf[3 * 4] = {10, 20, 30, 0xAB, 63, 0, 0, 1, 0, 63, 0, 2};  // blue, green, red, pad
    VBE_setPalette(100, 3, buf);
    EXPECT_EQ(null_colors()[100][0], 121);  // red 30
    EXPECT_EQ(null_colors()[100][1], 80);   // green 20
    EXPECT_EQ(null_colors()[100][2], 40);   // blue 10
    // The pad byte is passed on unscaled, even though 0xAB is above the highest level, 63.
    EXPECT_EQ(null_colors()[100][3], 0xAB);
    EXPECT_EQ(null_colors()[101][2], 255);
    EXPECT_EQ(null_colors()[102][1], 255);

    // Read-back writes entry n at position n of the buffer.
    uint8_t back[256 * 4];
    // 0xEE cannot be a level, so any colour byte still holding it was not written.
    memset(back, 0xEE, sizeof back);
    VBE_getPalette(101, 2, back);
    EXPECT_EQ(back[100 * 4], 0xEE) << "entries outside the range stay untouched";
    EXPECT_EQ(back[101 * 4 + 0], 63);
    EXPECT_EQ(back[101 * 4 + 1], 0);
    EXPECT_EQ(back[101 * 4 + 3], 1);
    EXPECT_EQ(back[102 * 4 + 1], 63);
    EXPECT_EQ(back[103 * 4], 0xEE);
}

TEST(Palette, OneEntryLeavesTheOthersAlone)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    uint8_t all[256 * 4];
    // Entry 255 gets blue 36, green 43, red 50 and pad 57, so turning it black is a visible
    // change.
    for (int32_t i = 0; i < 256 * 4; i++) all[i] = (uint8_t)((i * 7) % 64);
    VBE_setPalette(0, 256, all);
    uint8_t before[256 * 4];
    // The reference is a read-back, not the array sent, because the conversion can lower levels by
    // one.
    VBE_getPalette(0, 256, before);
    const uint8_t black[4] = {0, 0, 0, 0};
    VBE_setPalette(255, 1, black);
    uint8_t back[256 * 4];
    VBE_getPalette(0, 256, back);
    EXPECT_EQ(null_colors()[255][0], 0);
    EXPECT_EQ(null_colors()[255][1], 0);
    EXPECT_EQ(null_colors()[255][2], 0);
    EXPECT_EQ(0, memcmp(before, back, 255 * 4)) << "entries 0..254 unchanged";
    EXPECT_NE(0, memcmp(before + 255 * 4, back + 255 * 4, 3)) << "entry 255 was not black before";
}

TEST(Palette, ColoursSentBeforeTheModeReachTheNewSurface)
{
    _platform_init(0, nullptr, "t", "t");
    const uint8_t entry[4] = {0, 0, 63, 0};
    // The colour has to be remembered without a surface and applied when _setgamemode creates one;
    // red 63 then shows as 255.
    VBE_setPalette(9, 1, entry);  // no surface yet
    _setgamemode(1, 320, 200);
    EXPECT_EQ(null_colors()[9][0], 255);
}

TEST(PaletteDeath, RangeBeyond256IsAProgrammingError)
{
    uint8_t buf[8] = {};
    // Each argument is in range alone, but entries 255 and 256 are asked for and the last index is
    // 255. The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(VBE_setPalette(255, 2, buf), "VBE_setPalette\\(255, 2\\): palette range outside");
    EXPECT_DEATH(VBE_getPalette(-1, 1, buf), "VBE_getPalette");
}
