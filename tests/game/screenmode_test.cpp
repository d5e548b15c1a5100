// The screen options of the command line and the view's shape for the
// frame's shape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/screenmode.h"
#include "platform/sdl_driver.h"

// The range is 65536 scaled by the frame's width-to-height ratio over 4:3, fraction dropped:
// 1920x1080 gives 65536 * (16/9) / (4/3) = 87381, and the narrower 1280x1024 gives 61440. The
// ratio alone does not decide keep: 640x400 and 1680x1050 are both 8:5, yet only the first is
// kept.
TEST(ViewShape, WideFramesKeepTheVerticalViewOfFourByThree)
{
    const struct {
        int32_t w, h;
        bool keep;
        int32_t range;
    } cases[] = {
        {640, 480, true, 65536},     {1600, 1200, true, 65536},  {3840, 2880, true, 65536},  {320, 200, true, 65536},
        {640, 400, true, 65536},     {360, 200, true, 65536},    {1920, 1080, false, 87381}, {3840, 2160, false, 87381},
        {2560, 1080, false, 116508}, {1280, 1024, false, 61440}, {1680, 1050, false, 78643},
    };
    for (const auto &c : cases) {
        const viewshape v = frameviewshape(c.w, c.h);
        EXPECT_EQ(v.keep, c.keep) << c.w << "x" << c.h;
        // For a kept frame only the flag is compared; the 65536 in its row is not checked.
        if (!c.keep) {
            EXPECT_EQ(v.range, c.range) << c.w << "x" << c.h;
            // Square pixels: the aspect of a 4:3 frame, which the engine
            // gives 640x480.
            EXPECT_EQ(v.aspect, 78643) << c.w << "x" << c.h;
        }
    }
}

TEST(ViewShape, FourByThreeIsWhatTheEngineGivesAndWideFramesChangeIt)
{
    xdim = 640, ydim = 480;
    setview(0, 0, 639, 479);
    const int32_t aspect43 = yxaspect;
    // Ties the constant for square pixels to what setview computes, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(frameviewshape(640, 480).aspect, aspect43);

    xdim = 1920, ydim = 1080;
    setview(0, 0, 1919, 1079);
    EXPECT_NE(yxaspect, aspect43);  // the engine alone squeezes the 90-degree view in
    // Must follow setview, which sets yxaspect anew for the frame and would undo the correction.
    setframeaspect();
    EXPECT_EQ(yxaspect, aspect43);
}

// The distance from the level horizon, 100, shrinks by the factor the range grows by, rounded to
// nearest. At 1920x1080 the factor is 4/3: 200 becomes 100 + 75 = 175, and 103 becomes 102.25, so
// 102. Kept sizes pass the value through.
TEST(ViewShape, TheHorizonMovesAsOnAFourByThreeFrameOfTheSameHeight)
{
    const struct {
        int32_t w, h, horiz, want;
    } cases[] = {
        {640, 480, 37, 37},     {320, 200, 250, 250},   {1920, 1080, 100, 100}, {1920, 1080, 200, 175},
        {1920, 1080, 0, 25},    {1920, 1080, 101, 101}, {1920, 1080, 102, 102}, {1920, 1080, 103, 102},
        {2520, 1080, 200, 157}, {2520, 1080, 40, 66},
    };
    for (const auto &c : cases) EXPECT_EQ(viewhoriz(c.horiz, c.w, c.h), c.want) << c.w << "x" << c.h << " " << c.horiz;
}

namespace {

// Builds a writable argc/argv pair. The argv pointers lead into the strings of words, so words
// must not change afterwards, and a copied argline would still point into the original.
struct argline {
    std::vector<std::string> words;
    std::vector<char *> argv;
    explicit argline(std::vector<std::string> w) : words(std::move(w))
    {
        for (auto &s : words) argv.push_back(s.data());
        // The closing null is not counted in the argc that take passes, as for main.
        argv.push_back(nullptr);
    }
    int32_t take(char *error, size_t n) { return takescreenargs((int32_t)words.size(), argv.data(), error, n); }
};

// The choices are globals that outlast a test, so values parsed earlier would otherwise show
// through.
void resetchoices()
{
    screenmodew = screenmodeh = 0;
    screenscale = 1;
    screenaspect43 = 0;
    screenwindowed = -1;
}

}  // namespace

TEST(ScreenArgs, OptionsAreTakenOutAndTheRestKeptInOrder)
{
    resetchoices();
    // -windowed and -fullscreen are the command-line table's: kept.
    argline a({"quelbrin", "-screen", "1920x1080", "room", "-scale", "3", "-aspect43", "-windowed", "-net", "n.cfg"});
    char error[160] = "";
    // Ten words go in; two pairs and the lone -aspect43 come out, leaving five.
    ASSERT_EQ(a.take(error, sizeof error), 5) << error;
    EXPECT_STREQ(a.argv[0], "quelbrin");
    EXPECT_STREQ(a.argv[1], "room");
    EXPECT_STREQ(a.argv[2], "-windowed");
    EXPECT_STREQ(a.argv[3], "-net");
    EXPECT_STREQ(a.argv[4], "n.cfg");
    // This entry held the "3" of -scale, so the parser has to write a new terminator after the
    // words it keeps.
    EXPECT_EQ(a.argv[5], nullptr);
    EXPECT_EQ(screenmodew, 1920);
    EXPECT_EQ(screenmodeh, 1080);
    EXPECT_EQ(screenscale, 3);
    EXPECT_EQ(screenaspect43, 1);

    // No reset here: the scale of 3 from the first line still stands, so only the mode is checked.
    argline b({"quelbrin", "-fullscreen", "-screen", "3840x2160"});
    ASSERT_EQ(b.take(error, sizeof error), 2) << error;
    EXPECT_STREQ(b.argv[1], "-fullscreen");
    EXPECT_EQ(screenmodew, 3840);
    EXPECT_EQ(screenmodeh, 2160);
}

TEST(ScreenArgs, BadValuesAreRefusedWithTheReason)
{
    // Covers a missing value, a missing or zero dimension, a sign, trailing characters and numbers
    // over the limit.
    const struct {
        std::vector<std::string> words;
        const char *says;
    } cases[] = {
        {{"q", "-screen"}, "-screen wants"},
        {{"q", "-screen", "1920"}, "-screen wants"},
        {{"q", "-screen", "1920x"}, "-screen wants"},
        {{"q", "-screen", "x1080"}, "-screen wants"},
        {{"q", "-screen", "0x480"}, "-screen wants"},
        {{"q", "-screen", "-640x480"}, "-screen wants"},
        {{"q", "-screen", "6000x480"}, "-screen wants"},
        {{"q", "-screen", "640x480x"}, "-screen wants"},
        {{"q", "-scale"}, "-scale wants"},
        {{"q", "-scale", "17"}, "-scale wants"},
        {{"q", "-scale", "two"}, "-scale wants"},
        {{"q", "-scale", "-1"}, "-scale wants"},
    };
    for (const auto &c : cases) {
        resetchoices();
        argline a(c.words);
        char error[160] = "";
        // -1 cannot be mistaken for a count of words left.
        EXPECT_EQ(a.take(error, sizeof error), -1) << c.words.back();
        EXPECT_NE(std::strstr(error, c.says), nullptr) << error;
    }
}
