// The engine's part of a mode change, checked against a stand-in for the
// engine's pieces (this suite links no engine): its view scaling is reset,
// the row pitch, the view window, the cleared frame, the palette at the
// current brightness and the search point.
#include "platform/sdl_driver.h"
#include "platform/sdl_driver_internal.h"
#include "platform/null_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

int32_t oviewingrange = 5, oxyaspect = 5, oxdimen = 5;
int32_t searchx = -1, searchy = -1;
int32_t halfxdimen, ydimen;
int32_t curbrightness = 3;
uint8_t palette[768];
static std::vector<std::string> calls;

void setvlinebpl(int32_t dabpl) { calls.push_back("setvlinebpl " + std::to_string(dabpl)); }

void setview(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    calls.push_back("setview " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                    std::to_string(x2) + " " + std::to_string(y2));
    halfxdimen = (x2 - x1 + 1) >> 1;
    ydimen = y2 - y1 + 1;
}

void clearallviews(int32_t dacol) { calls.push_back("clearallviews " + std::to_string(dacol)); }

void setbrightness(uint8_t dabrightness, const uint8_t *dapal)
{
    calls.push_back("setbrightness " + std::to_string(dabrightness) + (dapal == palette ? " palette" : " ?"));
}

TEST(EngineSide, GameModeRunsTheEngineStepsInOrder)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 640, 480);
    const std::vector<std::string> want = {"setvlinebpl 640", "setview 0 0 639 479", "clearallviews 0",
                                           "setbrightness 3 palette"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(oviewingrange, -1);
    EXPECT_EQ(oxyaspect, -1);
    EXPECT_EQ(oxdimen, -1);
    EXPECT_EQ(searchx, 320);
    EXPECT_EQ(searchy, 240);

    // The search point is only placed while it is unset.
    searchx = 10;
    _setgamemode(1, 800, 600);
    EXPECT_EQ(searchx, 10);
}

TEST(EngineSide, ModeOnlyChangeKeepsTheViewWindow)
{
    _platform_init(0, nullptr, "t", "t");
    setvmode(0x13);
    const std::vector<std::string> want = {"setvlinebpl 800", "setbrightness 3 palette"};
    EXPECT_EQ(calls, want);
}

TEST(EngineSide, SixteenColourPaletteIsPutBackByTheGameMode)
{
    for (int32_t i = 0; i < 48; i++) palette[i] = (uint8_t)(i + 1);
    set16color_palette();
    EXPECT_EQ(palette[3 * 1 + 2], 42) << "entry 1 is (0, 0, 42)";
    EXPECT_EQ(palette[3 * 15 + 0], 63);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    for (int32_t i = 0; i < 48; i++) ASSERT_EQ(palette[i], i + 1) << i;
    EXPECT_EQ(in16colorpalette, 0);
}
