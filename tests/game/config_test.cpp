// The options file: which lines set what, which are refused (and then
// change nothing), the report of a bad line with its file and line number,
// the keys it binds over the set-up file's, and writing it back with the
// player's own lines kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/config.h"
#include "game/game.h"
#include "tests/testkit.h"

namespace {

// Every setting as one string, so a case can say what a line changed.
std::string settings()
{
    char b[256];
    // A new setting must be added here too, or the tests that compare these strings will not
    // notice a line that changes it by mistake. The twelve numbers and their labels fit in the
    // buffer even at eleven characters each.
    snprintf(b, sizeof b, "screen %dx%d scale %d full %d sens %d look %d inv %d run %d cross %d fps %d snd %d mus %d",
             cfgscreenx, cfgscreeny, cfgscale, cfgfullscreen, cfgmousesensitivity, cfgmouselook, cfginvertmouse,
             cfgalwaysrun, cfgcrosshair, cfgshowfps, cfgsoundvolume, cfgmusicvolume);
    std::string s = b;
    // A key code is a small integer, and to_string writes it as a number, not as a character.
    for (int32_t i = 0; i < NUMKEYS; i++) s += " " + std::to_string(cfgkeys[i]);
    return s;
}

TEST(OptionsFile, EachGoodLineSetsItsSettingAndNothingElse)
{
    struct {
        const char *line;
        int32_t *value;  // nullptr: a key, or nothing
        int32_t want;
        int32_t key;  // KEY_* of a key line, else -1
    } cases[] = {
        {"scale 3", &cfgscale, 3, -1},
        {"  scale\t8   # the largest", &cfgscale, 8, -1},
        {"SCALE 2", &cfgscale, 2, -1},
        {"fullscreen 1", &cfgfullscreen, 1, -1},
        {"fullscreen on", &cfgfullscreen, 1, -1},
        {"mouselook yes", &cfgmouselook, 1, -1},
        {"invertmouse true", &cfginvertmouse, 1, -1},
        {"alwaysrun 1", &cfgalwaysrun, 1, -1},
        {"crosshair On", &cfgcrosshair, 1, -1},
        {"showfps 1", &cfgshowfps, 1, -1},
        {"mousesensitivity 64", &cfgmousesensitivity, 64, -1},
        {"soundvolume 0", &cfgsoundvolume, 0, -1},
        {"musicvolume 35", &cfgmusicvolume, 35, -1},
        {"key jump x", nullptr, 0x2d, KEY_JUMP},
        {"key Fire RightCtrl", nullptr, 0x9d, KEY_FIRE},
        {"key chat   f1  # talk", nullptr, 0x3b, KEY_CHAT},
        {"", nullptr, 0, -1},
        {"   ", nullptr, 0, -1},
        {"# a comment: scale 99", nullptr, 0, -1},
    };
    // Each row builds the expected state by hand, resets, then lets cfgline do the same work.
    // Comparing all settings at once also catches a line that sets its own value and disturbs
    // another.
    for (auto &c : cases) {
        SCOPED_TRACE(c.line);
        // What the line should leave: the defaults with its one value set.
        resetcfg();
        // Blank and comment rows have neither a value nor a key, so their expected state is the
        // plain defaults.
        if (c.value != nullptr) *c.value = c.want;
        if (c.key >= 0) cfgkeys[c.key] = (uint8_t)c.want;
        const std::string want = settings();
        resetcfg();
        // A null return means the line was accepted; otherwise cfgline returns the text of the
        // complaint.
        EXPECT_EQ(cfgline(c.line), nullptr);
        EXPECT_EQ(settings(), want);
    }

    // A screen line sets two values at once, so it does not fit the table above. The second size
    // uses a capital X.
    resetcfg();
    EXPECT_EQ(cfgline("screen 1920x1080"), nullptr);
    EXPECT_EQ(cfgscreenx, 1920);
    EXPECT_EQ(cfgscreeny, 1080);
    EXPECT_EQ(cfgline("screen 3840X2160"), nullptr);
    EXPECT_EQ(cfgscreenx, 3840);
    // "none" gives an action back to the set-up file.
    EXPECT_EQ(cfgline("key jump x"), nullptr);
    // Jump was bound just before, so the 0 shows that "none" cleared it and is not merely the
    // default.
    EXPECT_EQ(cfgline("key jump none"), nullptr);
    EXPECT_EQ(cfgkeys[KEY_JUMP], 0);
}

TEST(OptionsFile, BadLinesSayWhatIsWrongAndChangeNothing)
{
    struct {
        const char *line, *says;
    } cases[] = {
        {"frobnicate 1", "unknown setting \"frobnicate\""},
        {"scale", "scale: \"\" is not a number from 1 to 8"},
        {"scale 0", "scale: \"0\" is not a number from 1 to 8"},
        {"scale 9", "scale: \"9\" is not a number from 1 to 8"},
        {"scale two", "scale: \"two\" is not a number from 1 to 8"},
        {"scale 2x", "scale: \"2x\" is not a number from 1 to 8"},
        {"mousesensitivity 0", "mousesensitivity: \"0\" is not a number from 1 to 64"},
        {"soundvolume 101", "soundvolume: \"101\" is not a number from 0 to 100"},
        {"soundvolume -1", "soundvolume: \"-1\" is not a number from 0 to 100"},
        {"fullscreen 2", "fullscreen: \"2\" is not 0 or 1 (or on, off)"},
        {"crosshair maybe", "crosshair: \"maybe\" is not 0 or 1 (or on, off)"},
        {"screen 1920", "screen: \"1920\" is not a size such as 1920x1080"},
        {"screen 0x0", "screen: \"0x0\" is not a size such as 1920x1080"},
        {"screen 99999x1080", "screen: \"99999x1080\" is not a size such as 1920x1080"},
        {"screen 1920x1080x2", "screen: \"1920x1080x2\" is not a size such as 1920x1080"},
        {"screen 1920*1080", "screen: \"1920*1080\" is not a size such as 1920x1080"},
        {"key jump", "key: \"jump\" names no key (key ACTION KEY)"},
        {"key leap x", "key: unknown action \"leap\""},
        {"key jump hyperspace", "key jump: unknown key \"hyperspace\""},
    };
    // One reset serves all rows, because no bad line may change anything. A row that did would
    // fail its own comparison and those after it.
    resetcfg();
    const std::string before = settings();
    for (auto &c : cases) {
        SCOPED_TRACE(c.line);
        const char *why = cfgline(c.line);
        // Stops the test here if a bad line was accepted, since there would be no message to
        // compare.
        ASSERT_NE(why, nullptr);
        EXPECT_STREQ(why, c.says);
        // This matters for half-good lines such as "screen 1920x1080x2", whose valid beginning
        // must not be kept.
        EXPECT_EQ(settings(), before);
    }
}

TEST(OptionsFile, ReadingReportsBadLinesByNumberAndBindsTheKeysItNames)
{
    testkit::writetext("quelbrin.cfg",
                       "# mine\n"
                       "scale 2\n"
                       "wobble 3\n"
                       "key jump x\n"
                       "\n"
                       "fullscreen 7\n"
                       "crosshair 1");  // the last line has no newline
    resetcfg();
    // Must run before readcfg, which lays the keys it names over those already in the keys table.
    EXPECT_EQ(readsetup("nothere.dat"), -1);  // the built-in keys
    // Taken after the set-up step and before the options file, so it holds the key that has to
    // survive.
    const uint8_t fire = keys[KEY_FIRE];
    FILE *err = tmpfile();
    ASSERT_NE(err, nullptr);
    // Bad lines are reported but do not make the read fail: the result is 0 despite two of them.
    EXPECT_EQ(readcfg("quelbrin.cfg", err), 0);
    // The stream was just written to, and C requires a reposition before it is read.
    rewind(err);
    char buf[512] = {};
    const size_t n = fread(buf, 1, sizeof buf - 1, err);
    fclose(err);
    EXPECT_EQ(std::string(buf, n),
              "quelbrin.cfg:3: unknown setting \"wobble\"\n"
              "quelbrin.cfg:6: fullscreen: \"7\" is not 0 or 1 (or on, off)\n");
    EXPECT_EQ(cfgscale, 2);
    // This line follows a bad one and lacks a newline, so it shows both that reading went on and
    // that the end of the file ends a line.
    EXPECT_EQ(cfgcrosshair, 1);
    EXPECT_EQ(cfgfullscreen, 0);
    EXPECT_EQ(keys[KEY_JUMP], 0x2d);  // the cfg names it: it wins
    EXPECT_EQ(keys[KEY_FIRE], fire);  // it does not: the set-up file's key stays

    // No file is no error, and changes nothing.
    const std::string before = settings();
    EXPECT_EQ(readcfg("missing.cfg", stderr), 0);
    EXPECT_EQ(settings(), before);
}

TEST(OptionsFile, WritingBackKeepsThePlayersLinesAndAddsTheMissingSettings)
{
    // Each line tests something different to preserve: a trailing comment, an unknown setting, a
    // leading tab, a key with a comment, and a setting without a value.
    testkit::writetext("quelbrin.cfg",
                       "# my options\n"
                       "scale 2   # twice as large\n"
                       "wobble 3\n"
                       "\tcrosshair 0\n"
                       "key jump x # reach\n"
                       "mouselook\n");
    resetcfg();
    // With a null stream the two bad lines, "wobble" and the bare "mouselook", are reported
    // nowhere.
    ASSERT_EQ(readcfg("quelbrin.cfg", nullptr), 0);
    cfgscale = 3;
    cfgcrosshair = 1;
    cfgmouselook = 1;
    cfgkeys[KEY_JUMP] = 0x1e;
    // Fire has no line in the file, so its binding has to be added at the end.
    cfgkeys[KEY_FIRE] = 0x9d;
    cfgscreenx = 1920, cfgscreeny = 1080;
    ASSERT_EQ(writecfg("quelbrin.cfg"), 0);
    // Existing lines keep their order, spacing and comments, and only the value changes: "scale 2"
    // becomes "scale 3" before the same comment. Settings without a line follow, even those at
    // their default, but of the keys without one only the bound fire key is added.
    EXPECT_EQ(testkit::readtext("quelbrin.cfg"),
              "# my options\n"
              "scale 3   # twice as large\n"
              "wobble 3\n"
              "\tcrosshair 1\n"
              "key jump a # reach\n"
              "mouselook 1\n"
              "screen 1920x1080\n"
              "fullscreen 0\n"
              "mousesensitivity 8\n"
              "invertmouse 0\n"
              "alwaysrun 0\n"
              "showfps 0\n"
              "soundvolume 100\n"
              "musicvolume 100\n"
              "key fire rightctrl\n");
    EXPECT_FALSE(testkit::fileexists("quelbrin.cfg.tmp"));

    // What was written reads back as the same settings, without a complaint.
    const std::string written = settings();
    resetcfg();
    FILE *err = tmpfile();
    ASSERT_EQ(readcfg("quelbrin.cfg", err), 0);
    // The position in the stream equals the bytes written, so this allows exactly one complaint.
    // "mouselook" now has a value and no longer causes one.
    EXPECT_EQ(ftell(err), (long)strlen("quelbrin.cfg:3: unknown setting \"wobble\"\n"));
    fclose(err);
    EXPECT_EQ(settings(), written);
}

TEST(OptionsFile, ANewFileHoldsEverySettingAndReadsBackTheSame)
{
    resetcfg();
    // Two values are moved off their defaults of 100 and 0, so a reader that ignored the file
    // would not pass.
    cfgsoundvolume = 40;
    cfgalwaysrun = 1;
    ASSERT_EQ(writecfg("fresh.cfg"), 0);
    const std::string written = settings();
    // Without this reset the values would still be in memory, and the last comparison would hold
    // whatever the file said.
    resetcfg();
    FILE *err = tmpfile();
    ASSERT_EQ(readcfg("fresh.cfg", err), 0);
    // Nothing was written to the stream, so every line of a fresh file is one the reader accepts.
    EXPECT_EQ(ftell(err), 0);
    fclose(err);
    EXPECT_EQ(settings(), written);
}

}  // namespace
