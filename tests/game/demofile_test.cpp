// Demo files: what is written reads back as the same rows and plays to the
// same game; every kind of damaged, cut, foreign or mismatched file is
// refused with a message that names it; the command-line options.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/demofile.h"
#include "game/game.h"
#include "tests/game/scriptedgame.h"
#include "tests/testkit.h"

namespace {

using testkit::bytes;

// ---- written and read back, played to the same game ---------------------------

using DemoRoundTrip = ScriptedGame;

// Plays 3000 scripted ticks, keeps the state hash and a copy of the rows, then wipes the record,
// reads it back from the file and plays it from a restarted level. The rows are compared first, so
// a failure shows whether the file or the playback went wrong.
TEST_F(DemoRoundTrip, ARecordedGamePlaysBackFromItsFileToTheSameHash)
{
    constexpr int32_t TICKS = 3000;
    const int32_t x0 = posx[0], y0 = posy[0];
    for (int32_t t = 0; t < TICKS; t++) tick();
    ASSERT_EQ(reccnt, TICKS);
    ASSERT_TRUE(posx[0] != x0 || posy[0] != y0) << "the script went nowhere";
    const uint32_t recorded = gamestatehash();
    // A flat copy, needed because recsync is overwritten below. Tick t of player p sits at t *
    // RECPLAYERS + p.
    const std::vector<input> rows(&recsync[0][0], &recsync[0][0] + TICKS * RECPLAYERS);

    demoheader h{};
    h.players = 1;
    snprintf(h.board, sizeof h.board, "%s", boardfilename);
    ASSERT_EQ(writedemo("game.dmo", h), nullptr);
    EXPECT_FALSE(testkit::fileexists("game.dmo.tmp"));
    // A pattern that is not zero, so that rows the reader failed to fill stand out. It also means
    // the unused second column has to be cleared by readdemo, which the loop below checks.
    memset(recsync, 0x55, sizeof recsync);
    reccnt = 0;

    demoheader r{};
    ASSERT_EQ(readdemo("game.dmo", r), nullptr);
    EXPECT_EQ(r.ticks, TICKS);
    EXPECT_EQ(reccnt, TICKS);
    EXPECT_STREQ(r.board, boardfilename);
    for (int32_t t = 0; t < TICKS; t++) {
        const input &a = rows[(size_t)(t * RECPLAYERS)], &b = recsync[t][0];
        ASSERT_TRUE(a.fvel == b.fvel && a.svel == b.svel && a.avel == b.avel && a.bits == b.bits) << "tick " << t;
        ASSERT_EQ(recsync[t][1].bits, 0) << "a one-player demo has no second column";
    }

    // What a fresh program has: the level's start leaves these as the last
    // game had them.
    hvel[0] = 0;
    oflags[0] = 0;
    recstat = 0;
    playplayers = 1;
    playbackrestart();
    while (playcnt < reccnt) playbackrow();
    EXPECT_EQ(nummoves, TICKS);
    EXPECT_EQ(gamestatehash(), recorded);
}

// With mouse look: the view's tilt of every row comes back from the file,
// so the played game is the recorded one, horiz and all.
TEST_F(DemoRoundTrip, AGameWithMouseLookPlaysBackToTheSameHash)
{
    constexpr int32_t TICKS = 2000;
    int32_t tilted = 0;
    for (int32_t t = 0; t < TICKS; t++) {
        // The tick is spelled out instead of calling tick(), so that a look value can be put into
        // the player's input before movethings() and domovethings() take it.
        step();
        input look = in;
        // Holds each value for 40 ticks and runs from -4 to 4: ticks 0 to 39 give -4, tick 160
        // gives 0, tick 320 gives 4, and at tick 360 it starts again at -4.
        look.horz = (int8_t)((t / 40) % 9 - 4);
        ffsync[myconnectindex] = look;
        movethings();
        domovethings();
        tilted += horiz[0] != 100;
    }
    // Without a tilted view in more than half of the ticks, equal hashes would say little about
    // the look byte.
    ASSERT_GT(tilted, TICKS / 2) << "the view hardly tilted";
    const uint32_t recorded = gamestatehash();

    demoheader h{};
    h.players = 1;
    snprintf(h.board, sizeof h.board, "%s", boardfilename);
    ASSERT_EQ(writedemo("look.dmo", h), nullptr);
    // With the rows cleared, a look value lost in the file would come back as 0 and the played
    // game would end with another hash.
    memset(recsync, 0, sizeof recsync);
    demoheader r{};
    ASSERT_EQ(readdemo("look.dmo", r), nullptr);

    hvel[0] = 0;
    oflags[0] = 0;
    recstat = 0;
    playplayers = 1;
    playbackrestart();
    while (playcnt < reccnt) playbackrow();
    EXPECT_EQ(gamestatehash(), recorded);
}

// ---- refused files ------------------------------------------------------------

// A small demo of five ticks of two players, as written.
bytes gooddemo()
{
    // The tests below count on these values: player 0 has fvel 1 to 5 and bits 0x1000 to 0x1004,
    // player 1 has svel 0 to 4 and the top one of the 16 bits set. The rows and reccnt stay set
    // after the return, so a caller can write them again.
    for (int32_t t = 0; t < 5; t++) {
        recsync[t][0] = input{(int8_t)(t + 1), -2, 3, 0, (uint16_t)(0x1000 + t)};
        recsync[t][1] = input{-1, (int8_t)t, 0, 0, 0x8000};
    }
    reccnt = 5;
    demoheader h{};
    h.players = 2;
    snprintf(h.board, sizeof h.board, "room.map");
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(writedemo("good.dmo", h), nullptr);
    return testkit::readfile("good.dmo");
}

// The header's own check made right again after a change to it.
bytes sealed(bytes b)
{
    // The check covers bytes 0 to 115 and is stored right behind them, lowest byte first:
    // 0x11223344 becomes 44 33 22 11. The bytes must be long enough to hold the whole header of
    // 120.
    const uint32_t c = crc32(b.data(), 116);
    for (int32_t i = 0; i < 4; i++) b[(size_t)(116 + i)] = (uint8_t)(c >> (8 * i));
    return b;
}

// Returns a changed copy and leaves the header's check as it was. A header change meant to get
// past that check has to go through sealed() as well. The offset must lie inside the file.
bytes with(bytes b, size_t at, uint8_t v)
{
    b[at] = v;
    return b;
}

TEST(DemoFile, TheFileKeepsEveryFieldAndTheSkill)
{
    const testkit::scratchdir scratch(testkit::enter);
    bytes b = gooddemo();
    // A header of 120 bytes, then 5 ticks of 2 players with 6 bytes each: 180 in all.
    ASSERT_EQ(b.size(), (size_t)(120 + 5 * 2 * 6));
    b = sealed(with(b, 11, 2));  // skill 2
    testkit::writefile("skill.dmo", b);
    memset(recsync, 0, sizeof recsync);
    demoheader h{};
    ASSERT_EQ(readdemo("skill.dmo", h), nullptr);
    EXPECT_EQ(h.players, 2);
    // The skill comes back in a global and not in the header struct.
    EXPECT_EQ(demoskill, 2);
    EXPECT_EQ(recsync[4][0].fvel, 5);
    EXPECT_EQ(recsync[4][0].svel, -2);
    EXPECT_EQ(recsync[4][0].avel, 3);
    EXPECT_EQ(recsync[4][0].bits, 0x1004);
    EXPECT_EQ(recsync[3][1].svel, 3);
    EXPECT_EQ(recsync[3][1].bits, 0x8000);

    // The mouse-look byte of a row goes into the record's look, and is
    // written back out as it stands.
    b = testkit::readfile("good.dmo");
    // Rows lie tick by tick with the players side by side, so this is row 9, which starts at 174,
    // and its fourth byte is at 177.
    const size_t horz = 120 + (4 * 2 + 1) * 6 + 3;  // tick 4, player 1
    b[horz] = (uint8_t)-7;
    // The rows have their own check in bytes 112 to 115. These lie inside the range of the
    // header's check, so this one must be stored before sealed() runs.
    const uint32_t c = crc32(b.data() + 120, b.size() - 120);
    for (int32_t i = 0; i < 4; i++) b[(size_t)(112 + i)] = (uint8_t)(c >> (8 * i));
    testkit::writefile("horz.dmo", sealed(b));
    ASSERT_EQ(readdemo("horz.dmo", h), nullptr);
    EXPECT_EQ(recsync[4][1].horz, -7);
    ASSERT_EQ(writedemo("again.dmo", h), nullptr);
    EXPECT_EQ(testkit::readfile("again.dmo"), testkit::readfile("horz.dmo"));
}

TEST(DemoFile, DamagedCutAndForeignFilesAreRefused)
{
    const testkit::scratchdir scratch(testkit::enter);
    const bytes good = gooddemo();
    bytes longer = good;
    longer.push_back(0);
    bytes rowflip = good;
    // Byte 130 is 10 bytes into the rows, in the bits of tick 0, player 1. The length and the
    // header stay right, so only the check over the rows can notice it.
    rowflip[130] ^= 4;
    struct badcase {
        const char *what;
        bytes file;
        const char *message;
    };
    // Each case is meant to fail at one check. Changed fields are sealed so that the reader gets
    // past the header's check to the field itself; only "header changed" is left unsealed. Bytes
    // 12 and 13 as 0 and 0x40 make 0x4000, or 16384 ticks, one over the limit. A tick of two
    // players takes 12 bytes, so cutting 1 byte or 12 leaves 4 whole ticks either way.
    const badcase cases[] = {
        {"empty", {}, "not a demo file"},
        {"foreign", testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/room.map"), "not a demo file"},
        {"magic only", bytes(good.begin(), good.begin() + 8), "cut short in its header"},
        {"cut in the header", bytes(good.begin(), good.begin() + 119), "cut short in its header"},
        {"a later version", sealed(with(good, 8, 2)), "a demo of version 2, this game reads version 1"},
        {"header changed", with(good, 20, 'x'), "its header is damaged"},
        {"no players", sealed(with(good, 10, 0)), "0 players, a demo holds 1 to 2"},
        {"three players", sealed(with(good, 10, 3)), "3 players, a demo holds 1 to 2"},
        {"skill 3", sealed(with(good, 11, 3)), "skill 3, a demo holds 0 to 2"},
        {"too many ticks", sealed(with(with(good, 12, 0), 13, 0x40)), "16384 ticks, a demo holds at most 16383"},
        {"no board name", sealed(with(good, 16, 0)), "no board name"},
        {"cut in the rows", bytes(good.begin(), good.end() - 1), "cut short: 4 of its 5 ticks are there"},
        {"a row cut off", bytes(good.begin(), good.end() - 12), "cut short: 4 of its 5 ticks are there"},
        {"longer", longer, "longer than its 5 ticks"},
        {"a row changed", rowflip, "its rows are damaged"},
    };
    for (const badcase &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writefile("bad.dmo", c.file);
        demoheader h{};
        const char *why = readdemo("bad.dmo", h);
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(std::string(why), std::string("bad.dmo: ") + c.message);
    }

    demoheader h{};
    const char *why = readdemo("missing.dmo", h);
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, "missing.dmo: No such file or directory");
    // On Linux a folder can be opened for reading like a file, so it needs a refusal of its own.
    ASSERT_EQ(mkdir("folder.dmo", 0755), 0);
    why = readdemo("folder.dmo", h);
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, "folder.dmo: not a regular file");
}

// The data a demo was recorded with, against what this game has: the board,
// the tables, the palette and the art each as their own check.
TEST(DemoFile, DataOtherThanTheRecordingsIsRefused)
{
    // The data is copied into the scratch folder, so that damaging it leaves the real files alone.
    const testkit::scratchdir scratch(testkit::enter);
    const char *files[] = {"room.map", "tables.dat", "palette.dat", "tiles000.art"};
    for (const char *f : files) {
        const bytes b = testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f);
        ASSERT_FALSE(b.empty()) << f;
        testkit::writefile(f, b);
    }
    demoheader h{};
    snprintf(h.board, sizeof h.board, "room.map");
    ASSERT_EQ(demodatacheck(h.board, h.data), nullptr);
    EXPECT_EQ(checkdemodata("x.dmo", h), nullptr);

    const char *names[] = {"room.map", "tables.dat", "palette.dat", "the tile art"};
    // The index ties three orders together: files, names and the entries of h.data. A new kind of
    // data needs its place in both arrays here.
    for (int32_t i = 0; i < NUMDEMODATA; i++) {
        SCOPED_TRACE(files[i]);
        bytes b = testkit::readfile(files[i]);
        b[b.size() / 2] ^= 1;
        testkit::writefile(files[i], b);
        const char *why = checkdemodata("x.dmo", h);
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(std::string(why), std::string("x.dmo: recorded with another ") + names[i] + " than this game has");
        // Flipping the same bit again restores the file, so in each round just one file differs
        // from the recording.
        b[b.size() / 2] ^= 1;
        testkit::writefile(files[i], b);
    }
    ASSERT_EQ(remove("room.map"), 0);
    const char *why = checkdemodata("x.dmo", h);
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, "x.dmo: recorded with data this game does not have (room.map: not found)");
}

TEST(DemoFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const testkit::scratchdir scratch(testkit::enter);
    gooddemo();
    const bytes before = testkit::readfile("good.dmo");
    // Fewer ticks and one player, so a write that went through would change the file and show up
    // in the comparison.
    reccnt = 3;
    demoheader h{};
    h.players = 1;
    snprintf(h.board, sizeof h.board, "room.map");
    // The temporary cannot be made: a folder stands under its name.
    ASSERT_EQ(mkdir("good.dmo.tmp", 0755), 0);
    // Something inside the folder keeps it from being removed as if it were an empty leftover.
    ASSERT_EQ(mkdir("good.dmo.tmp/x", 0755), 0);
    const char *why = writedemo("good.dmo", h);
    ASSERT_NE(why, nullptr);
    // rfind from position 0 tests for a prefix; the reason behind the name is left open.
    EXPECT_EQ(std::string(why).rfind("good.dmo: ", 0), 0u) << why;
    EXPECT_EQ(testkit::readfile("good.dmo"), before);
}

// A recording to a file is written once, as soon as it is full (the game
// goes on unrecorded), and not again when the game ends.
TEST(DemoFile, AFullRecordingIsWrittenAtOnce)
{
    const testkit::scratchdir scratch(testkit::enter);
    demomode = DEMO_RECORD;
    demofilename = "full.dmo";
    snprintf(boardfilename, sizeof boardfilename, "room.map");
    ASSERT_EQ(demostart(), nullptr);
    demorun();  // arranges the writing, returns
    numplayers = 1;
    // One tick short of full: nothing may be written yet.
    reccnt = nummoves = DEMOMAXTICKS - 1;
    demorecordcheck();
    EXPECT_FALSE(testkit::fileexists("full.dmo"));
    recsync[DEMOMAXTICKS - 1][0].fvel = 9;
    reccnt = nummoves = DEMOMAXTICKS;
    ::testing::internal::CaptureStdout();
    demorecordcheck();
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("full.dmo: 16383 ticks recorded, game hash ", 0), 0u);
    demoheader h{};
    ASSERT_EQ(readdemo("full.dmo", h), nullptr);
    EXPECT_EQ(h.ticks, DEMOMAXTICKS);
    EXPECT_EQ(recsync[DEMOMAXTICKS - 1][0].fvel, 9);
    // With the file gone, a second write at the end of the game would show as the file coming
    // back.
    ASSERT_EQ(remove("full.dmo"), 0);
    demorecordend();
    EXPECT_FALSE(testkit::fileexists("full.dmo"));
}

// ---- the command line -------------------------------------------------------------

TEST(DemoArgs, TakesItsOptionsOutOfTheCommandLine)
{
    // When error is set, only the message is compared, and the other expected fields are not
    // looked at.
    struct argcase {
        std::vector<std::string> args;
        int32_t mode;
        const char *file;
        std::vector<std::string> left;
        const char *error;
    };
    const argcase cases[] = {
        {{"q", "room"}, DEMO_NONE, nullptr, {"q", "room"}, nullptr},
        {{"q", "-record", "a.dmo", "room"}, DEMO_RECORD, "a.dmo", {"q", "room"}, nullptr},
        {{"q", "room", "-PlayDemo", "b.dmo"}, DEMO_PLAY, "b.dmo", {"q", "room"}, nullptr},
        {{"q", "-net", "-timedemo", "c.dmo", "x"}, DEMO_TIME, "c.dmo", {"q", "-net", "x"}, nullptr},
        {{"q", "room", "-timedemo"}, DEMO_NONE, nullptr, {}, "-timedemo needs the name of a demo file"},
        {{"q", "-record", "a", "-playdemo", "b"},
         DEMO_RECORD,
         nullptr,
         {},
         "-playdemo: only one of -record, -playdemo and -timedemo"},
    };
    for (const argcase &c : cases) {
        SCOPED_TRACE(c.args[1]);
        // demoargs leaves its result in these globals, so each case starts them afresh.
        demomode = DEMO_NONE;
        demofilename = nullptr;
        std::vector<std::vector<char>> store;
        // argv needs writable strings that end in a zero, so each argument is copied. Adding the
        // zero may move a buffer, which is why the pointers are taken in a loop of their own
        // afterwards.
        for (const std::string &a : c.args) store.emplace_back(a.begin(), a.end() + 0), store.back().push_back(0);
        std::vector<char *> argv;
        for (auto &s : store) argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = (int)c.args.size();
        const char *why = demoargs(&argc, argv.data());
        if (c.error != nullptr) {
            ASSERT_NE(why, nullptr);
            EXPECT_STREQ(why, c.error);
            continue;
        }
        ASSERT_EQ(why, nullptr) << why;
        EXPECT_EQ(demomode, c.mode);
        if (c.file != nullptr) {
            EXPECT_STREQ(demofilename, c.file);
        }
        ASSERT_EQ(argc, (int)c.left.size());
        for (int i = 0; i < argc; i++) EXPECT_EQ(argv[(size_t)i], c.left[(size_t)i]);
        // The list must still end in a null pointer once the option and its file name are taken
        // out: four arguments with -record become two, and argv[2] is null.
        EXPECT_EQ(argv[(size_t)argc], nullptr);
    }
}

}  // namespace
