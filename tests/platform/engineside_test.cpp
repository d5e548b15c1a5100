// What a mode change reaches of the engine: through the table the engine
// registers, and with no table at all (the platform alone still gives a
// working frame). The engine's own table is checked against the engine.
#include "engine/internal.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

static std::vector<std::string> calls;
static uint8_t standin[768];
static int32_t pitchseen;

static void newmode(int32_t davidoption)
{
    pitchseen = bytesperline;
    calls.push_back("newmode " + std::to_string(davidoption));
}
static void reapply() { calls.push_back("reapply"); }
static uint8_t *standinpalette() { return standin; }

static const enginehooks recording = {newmode, reapply, standinpalette, nullptr, nullptr};

TEST(EngineSide, AModeChangeCallsTheRegisteredTableOnceTheFrameIsSet)
{
    setenginehooks(&recording);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 640, 480);
    setvmode(0x13);
    const std::vector<std::string> want = {"newmode 1", "newmode -1"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(pitchseen, 800) << "the last change was to 800 x 600";
    EXPECT_EQ(screen, nullptr) << "a mode-only change gives the frame block back";
}

TEST(EngineSide, SixteenColourPaletteUsesTheRegisteredPalette)
{
    setenginehooks(&recording);
    for (int32_t i = 0; i < 48; i++) standin[i] = (uint8_t)(i + 1);
    set16color_palette();
    EXPECT_EQ(standin[3 * 1 + 2], 42) << "entry 1 is (0, 0, 42)";
    EXPECT_EQ(standin[3 * 15 + 0], 63);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    for (int32_t i = 0; i < 48; i++) ASSERT_EQ(standin[i], i + 1) << i;
    EXPECT_EQ(in16colorpalette, 0);
}

TEST(EngineSide, WithoutATableTheFrameStillWorks)
{
    setenginehooks(nullptr);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(frameplace, (intptr_t)screen);
    EXPECT_EQ(ylookup[200], 200 * 320);
    set16color_palette();  // no palette to change
    EXPECT_EQ(in16colorpalette, 0);
}

// The engine's own table: the per-view tables are marked stale, a new
// frame is the whole view and cleared.
TEST(EngineSide, TheEnginesModeChangeTakesTheWholeFrameAsItsView)
{
    initengine();
    oviewingrange = oxyaspect = oxdimen = 5;
    _platform_init(0, nullptr, "t", "t");
    ASSERT_EQ(setgamemode(1, 640, 480), 0);
    EXPECT_EQ(oviewingrange, -1);
    EXPECT_EQ(oxyaspect, -1);
    EXPECT_EQ(oxdimen, -1);
    EXPECT_EQ(windowx1, 0);
    EXPECT_EQ(windowy1, 0);
    EXPECT_EQ(windowx2, 639);
    EXPECT_EQ(windowy2, 479);
    EXPECT_EQ(xdimen, 640);
    EXPECT_EQ(ydimen, 480);
    for (int32_t i = 0; i < 640 * 480; i++) ASSERT_EQ(screen[i], 0) << i;

    // A mode-only change keeps the view window.
    setview(10, 10, 99, 99);
    setvmode(0x13);
    EXPECT_EQ(windowx2, 99);
    EXPECT_EQ(windowy2, 99);
}
