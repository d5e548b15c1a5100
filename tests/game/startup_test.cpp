// Pieces of start-up and shut-down that can run without a display: the board
// name from the command line, the lava tables, the sound stubs' lines, the
// shut-down steps and their order, and the missing-board exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/game.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"

namespace {

// Every case writes to the one global boardfilename, so each also shows that the name before it is
// fully replaced. A word without a dot gets .map added and a word with one stays as it is. The net
// switch must be the whole word, after - or / and in any letter case, so -network counts as a
// board name.
TEST(BoardName, FromTheCommandLine)
{
    struct namecase {
        std::vector<const char *> args;
        const char *board;
    };
    std::string longname(100, 'x');
    const namecase cases[] = {
        {{"quelbrin"}, "cinderholt.map"},
        {{"quelbrin", "e1l1"}, "e1l1.map"},
        {{"quelbrin", "room.map"}, "room.map"},
        {{"quelbrin", "my.level"}, "my.level"},
        {{"quelbrin", "sub/dir"}, "sub/dir.map"},
        {{"quelbrin", "-net", "net.cfg"}, "cinderholt.map"},
        {{"quelbrin", "/NET", "net.cfg"}, "cinderholt.map"},
        {{"quelbrin", "-Net"}, "cinderholt.map"},
        {{"quelbrin", "-network"}, "-network.map"},
        {{"quelbrin", longname.c_str()}, nullptr},  // cut to the buffer
    };
    for (const namecase &c : cases) {
        // The casts only satisfy the parameter type; the words must not be written to. The closing
        // null pointer isn't part of the count, as in main.
        std::vector<char *> argv;
        for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
        argv.push_back(nullptr);
        getboardfilename((int)c.args.size(), argv.data());
        if (c.board) {
            EXPECT_STREQ(boardfilename, c.board) << c.args.back();
        } else {
            // 79 characters and the terminator make 80, so the 100 letters leave no room for .map
            // either.
            EXPECT_EQ(std::string(boardfilename), std::string(79, 'x'));
        }
    }
}

TEST(Lava, RingTables)
{
    loadtables();
    initlava();
    int32_t total = 0, last = -1;
    for (int32_t r = 0; r < 32; r++) {
        // Counts are summed over all 32 rings, but offsets are read only below ring 24. The
        // farthest offset, (16, 16), has a squared length of 512 and falls in ring 22, so the
        // rings from 23 up must be empty.
        total += lavaradcnt[r];
        if (lavaradcnt[r]) last = r;
        for (int32_t k = 0; k < (r < 24 ? lavaradcnt[r] : 0); k++) {
            int32_t x = lavaradx[r][k], y = lavarady[r][k];
            EXPECT_EQ(ksqrt(x * x + y * y), r);
        }
    }
    EXPECT_EQ(total, 33 * 33);  // every offset of -16..16 once
    EXPECT_EQ(last, 22);
    EXPECT_EQ(lavaradcnt[0], 1);
    EXPECT_EQ(lavaradcnt[1], 8);  // a new drop touches the eight pixels around it
    EXPECT_EQ(lavaradcnt[15], 96);
    EXPECT_EQ(lavaradcnt[16], 96);
    const int32_t sizes[16] = {8, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int32_t z = 0; z < 16; z++) EXPECT_EQ(lavadropsizlookup[z], sizes[z]) << z;
    EXPECT_EQ(lavanumdrops, 0);
}

// Takes a plain function pointer, so a lambda passed here can't capture. f must not capture stderr
// itself, as gtest allows one such capture at a time.
std::string stderrof(void (*f)())
{
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// The names of the stub lines "game, line N; NAME(): STUB." in the text, in
// order; "?" for any line of another form.
std::vector<std::string> stubnames(const std::string &text)
{
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        const std::string head = "game, line ", tail = "(): STUB.";
        size_t digits = head.size();
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') digits++;
        size_t name = digits + 2;
        // The order matters: the head must match and a digit must follow before compare may start
        // at digits, since it throws past the line's end. The length test asks for a name of at
        // least one character and keeps the tail's start from wrapping below zero.
        bool ok = end != std::string::npos && line.compare(0, head.size(), head) == 0 && digits > head.size() &&
                  line.compare(digits, 2, "; ") == 0 && line.size() > name + tail.size() &&
                  line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        names.push_back(ok ? line.substr(name, line.size() - tail.size() - name) : "?");
    }
    return names;
}

// Comparing with a list of one name fails on silence, on a second line and on another stub's name
// alike. setears is the exception and must print nothing.
TEST(SoundStubs, EachPrintsItsOwnLine)
{
    struct stubcase {
        const char *name;
        void (*call)();
    };
    const stubcase cases[] = {
        {"initsb", [] { initsb(); }},
        {"uninitsb", [] { uninitsb(); }},
        {"loadsong", [] { loadsong("x"); }},
        {"musicon", [] { musicon(); }},
        {"musicoff", [] { musicoff(); }},
        {"wsay", [] { wsay("x", 4096, 255, 255); }},
        {"wsayfollow", [] { wsayfollow("x", 4096, 255, nullptr, nullptr, 0); }},
        {"preparesndbuf", [] { preparesndbuf(); }},
    };
    for (const stubcase &c : cases) {
        std::string got = stderrof(c.call);
        EXPECT_EQ(stubnames(got), std::vector<std::string>{c.name}) << got;
    }
    EXPECT_EQ(stderrof([] { setears(1, 2, 3, 4); }), "");
}

// Tests the parser that the other tests lean on. The bad lines lack, in turn, the line end, the
// number, the right head and the parentheses.
TEST(SoundStubs, TheLineFormIsChecked)
{
    EXPECT_EQ(stubnames("game, line 12; initsb(): STUB.\n"), std::vector<std::string>{"initsb"});
    for (const char *bad : {"game, line 12; initsb(): STUB.", "game, line ; initsb(): STUB.\n",
                            "game.cpp, line 12; initsb(): STUB.\n", "game, line 12; initsb: STUB.\n"})
        EXPECT_EQ(stubnames(bad), std::vector<std::string>{"?"}) << bad;
}

// Both arguments of shutdowngame are inclusive step numbers. Steps 2 to 7 must leave the group
// file open; step 8 alone closes it, which sets its handle to -1, and prints nothing.
TEST(Shutdown, StepsRunInOrderAndOnlyTheOnesAskedFor)
{
    ASSERT_GE(initgroupfile(QUELBRIN_DATA_DIR "/stuff.dat"), 0);
    ASSERT_EQ(numgroupfiles, 1);
    ASSERT_NE(groupfil[0], -1);

    ::testing::internal::CaptureStderr();
    shutdowngame(2, 7);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stubnames(err), (std::vector<std::string>{"musicoff", "uninitsb"}));
    EXPECT_NE(groupfil[0], -1);  // step 8 not yet

    ::testing::internal::CaptureStderr();
    shutdowngame(8, 8);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(groupfil[0], -1);
}

TEST(Shutdown, StereoReportOnlyInStereoMode)
{
    ::testing::internal::CaptureStdout();
    shutdowngame(10, 10);
    // Printed text may still sit in the stdio buffer; the flush puts it into the capture before
    // that is read.
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    stereomode = 1;
    stereowidth = 23040;
    stereopixelwidth = 28;
    ::testing::internal::CaptureStdout();
    shutdowngame(10, 10);
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "stereowidth was: 23040\nstereopixelwidth was: 28\n");
}

TEST(Shutdown, FullShutdownPrintsTheTwoStubLines)
{
    ::testing::internal::CaptureStderr();
    shutdowngame(1, 10);
    EXPECT_EQ(stubnames(::testing::internal::GetCapturedStderr()), (std::vector<std::string>{"musicoff", "uninitsb"}));
}

// EXPECT_EXIT runs the call in a child process, so the exit doesn't end the test run, and matches
// the pattern against the child's stderr. The pattern also fixes the order: musicoff before
// uninitsb.
TEST(PrepareBoard, MissingBoardShutsDownAndExitsWithTheBadDataStatus)
{
    static char name[] = "no_such_board.map";
    EXPECT_EXIT(prepareboard(name), ::testing::ExitedWithCode(3), "musicoff\\(\\): STUB.*uninitsb\\(\\): STUB");
}

TEST(NetworkWait, RolesAndTheGreetingLine)
{
    struct rolecase {
        int16_t players, me;
        uint8_t option4;
        uint8_t mode;
        const char *message;
    };
    // Option 4 values 1 and 2 give mode 1, where the players are even; 3 and 8 give mode 0, where
    // index 0 is the master. The greeting counts from 1, so index 2 is Player 3.
    const rolecase cases[] = {
        {2, 0, 1, 1, "Player 1 (Even)"},
        {3, 2, 2, 1, "Player 3 (Even)"},
        {4, 0, 3, 0, "Player 1 (Master)"},
        {5, 3, 8, 0, "Player 4 (Slave)"},
    };
    for (const rolecase &c : cases) {
        SCOPED_TRACE(c.message);
        numplayers = c.players;
        myconnectindex = c.me;
        // Links the players in a chain ended by -1: for three players 1, 2, -1.
        for (int16_t i = 0; i < c.players; i++) connectpoint2[i] = (int16_t)(i + 1 < c.players ? i + 1 : -1);
        option[4] = c.option4;
        totalclock.store(1000);
        waitforplayers();
        EXPECT_EQ(networkmode, c.mode);
        EXPECT_EQ(screenpeek, c.me);
        EXPECT_EQ(std::string((const char *)getmessage, getmessageleng), c.message);
        EXPECT_EQ(getmessagetimeoff, 1120);
    }
}

TEST(NetworkWait, EscapeWhileWaitingShutsDownWithStatusZero)
{
    // Alone, but the set-up file asks for a network game of 4 (option 7).
    option[4] = 7;
    _platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin");
    // The key goes in before the call, so that the child process starts with it waiting.
    null_injectkey(27, true);
    EXPECT_EXIT(waitforplayers(), ::testing::ExitedWithCode(0), "musicoff\\(\\): STUB.*uninitsb\\(\\): STUB");
}

// Closing the window, SIGTERM and Ctrl-C reach the game as a quit request:
// while waiting it leaves as Escape does, telling the others and shutting
// down in order, instead of dropping out at once.
TEST(NetworkWait, QuitRequestWhileWaitingLeavesAsEscapeDoes)
{
    option[4] = 7;
    _platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin");
    null_injectquit();
    EXPECT_EXIT(waitforplayers(), ::testing::ExitedWithCode(0), "musicoff\\(\\): STUB.*uninitsb\\(\\): STUB");
}

}  // namespace
