// The program's demo modes over the headless platform: a game started with
// -record and played with keys is written when Escape ends it, and the
// same file started with -timedemo plays to the same game hash, one frame
// per tick, with its frame rates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/cmdline.h"
#include "game/demofile.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/save/statehash.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tests/testkit.h"

namespace {

class DemoProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *f : {"stuff.dat", "setup.dat", "cinderholt.map"}) {
            const testkit::bytes b = testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f);
            ASSERT_FALSE(b.empty()) << f;
            testkit::writefile(scratch / f, b);
        }
        scratch.enter();
    }

    static void start(const char *option, const char *file)
    {
        static char arg0[] = "quelbrin";
        char *argv[] = {arg0, const_cast<char *>(option), const_cast<char *>(file), nullptr};
        demomode = DEMO_NONE;
        startup(file != nullptr ? 3 : 2, argv);
    }

    testkit::scratchdir scratch;
};

// The program as main runs it, with -record: keys through the platform,
// the quit keys, the file written; what it says goes into said.txt. Run in a
// child process: a second start-up in one process does not begin from all
// that a fresh program has, and the timedemo must.
[[noreturn]] void recordwithkeys()
{
    if (freopen("said.txt", "w", stdout) == nullptr) exit(9);
    static char arg0[] = "quelbrin", opt[] = "-record", file[] = "keys.dmo";
    char *argv[] = {arg0, opt, file, nullptr};
    startup(3, argv);
    demorun();
    // Forward with a turn, then run, then fire.
    const struct {
        int32_t sym;
        bool down;
        int32_t passes;
    } steps[] = {{273, true, 0}, {276, true, 100}, {276, false, 0}, {304, true, 100}, {306, true, 60}};
    for (const auto &k : steps) {
        null_injectkey(k.sym, k.down);
        for (int32_t i = 0; i < k.passes; i++) {
            null_advanceclock(2);
            mainloopticks();
            demorecordcheck();
            drawscreen(screenpeek, framesmoothratio());
        }
    }
    // F10 then Y: the quit question, answered.
    null_injectkey(291, true);
    null_injectkey(291, false);
    null_injectkey(121, true);
    mainloop();
    printf("after %ld ticks, game hash %u\n", (long)nummoves, gamestatehash());
    demorecordend();
    shutdowngame(1, 10);
    fflush(stdout);
    exit(0);
}

TEST_F(DemoProgram, ARecordedGameTimesToTheSameHash)
{
    EXPECT_EXIT(recordwithkeys(), ::testing::ExitedWithCode(0), "");
    const std::string said = testkit::readtext("said.txt");
    long ticks = 0;
    unsigned played = 0;
    const size_t at = said.find("after ");
    ASSERT_NE(at, std::string::npos) << said;
    ASSERT_EQ(sscanf(said.c_str() + at, "after %ld ticks, game hash %u", &ticks, &played), 2) << said;
    ASSERT_GT(ticks, 200);
    EXPECT_NE(
        said.find("keys.dmo: " + std::to_string(ticks) + " ticks recorded, game hash " + std::to_string(played) + "\n"),
        std::string::npos)
        << said;
    ASSERT_TRUE(testkit::fileexists("keys.dmo"));
    EXPECT_FALSE(testkit::fileexists("keys.dmo.tmp"));

    ::testing::internal::CaptureStderr();
    start("-timedemo", "keys.dmo");
    EXPECT_STREQ(boardfilename, "cinderholt.map");
    const int32_t shown = null_presentcount();
    const timedemoresult r = timedemo();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gamestatehash(), played);
    EXPECT_EQ(r.frames, ticks);
    EXPECT_EQ(null_presentcount() - shown, ticks);  // one frame per tick
    EXPECT_GT(r.seconds, 0);
    EXPECT_GT(r.minfps, 0);
    EXPECT_LE(r.minfps, r.avgfps);
    EXPECT_LE(r.avgfps, r.maxfps);
}

// A recording keeps the skill and the board it was made at, and playing it
// back takes both, whatever the game was set to.
[[noreturn]] void recordhard()
{
    if (freopen("said.txt", "w", stdout) == nullptr) exit(9);
    static char arg0[] = "quelbrin", board[] = "room.map", opt[] = "-record", file[] = "hard.dmo";
    char *argv[] = {arg0, board, opt, file, nullptr};
    skill = SKILLHARD;
    startup(4, argv);
    demorun();
    for (int32_t i = 0; i < 50; i++) {
        null_advanceclock(2);
        mainloopticks();
    }
    demorecordend();
    shutdowngame(1, 10);
    fflush(stdout);
    exit(0);
}

TEST_F(DemoProgram, ARecordingKeepsItsSkillAndBoard)
{
    const testkit::bytes room = testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/room.map");
    ASSERT_FALSE(room.empty());
    testkit::writefile("room.map", room);
    EXPECT_EXIT(recordhard(), ::testing::ExitedWithCode(0), "");
    demoheader h{};
    ASSERT_EQ(readdemo("hard.dmo", h), nullptr);
    EXPECT_EQ(h.skill, SKILLHARD - SKILLEASY);
    EXPECT_STREQ(h.board, "room.map");

    skill = SKILLEASY;
    ::testing::internal::CaptureStderr();
    start("-timedemo", "hard.dmo");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(skill, SKILLHARD);
    EXPECT_STREQ(boardfilename, "room.map");
}

// A demo that is not right stops start-up with the bad-data status and the
// file's name in the message; no board is loaded.
TEST_F(DemoProgram, ABadDemoStopsStartUpWithStatus3)
{
    testkit::writetext("bad.dmo", "QLBRDEMO but not much more");
    EXPECT_EXIT(start("-playdemo", "bad.dmo"), ::testing::ExitedWithCode(EXITBADDATA),
                "bad.dmo: cut short in its header");
    EXPECT_EXIT(start("-timedemo", "none.dmo"), ::testing::ExitedWithCode(EXITBADDATA),
                "none.dmo: No such file or directory");
    EXPECT_EXIT(start("-playdemo", nullptr), ::testing::ExitedWithCode(EXITUSAGE),
                "-playdemo needs the name of a demo file");
}

}  // namespace
