// Saved games: a game saved and loaded goes on exactly as it would have,
// and a file that is not a whole, well-formed save is refused with the game
// unchanged.
#include "tests/game/scriptedgame.h"

namespace {

using SavedGame = ScriptedGame;

TEST_F(SavedGame, TheTicksAfterALoadAreTheTicksAfterTheSave)
{
    for (int32_t t = 0; t < 300; t++) tick();
    ASSERT_EQ(savegame(), 0);
    EXPECT_STREQ((const char *)getmessage, "Game saved.");
    const uint32_t atsave = gamestatehash();
    const uint32_t seedatsave = seed;
    const int32_t leftatsave = left;
    const input inatsave = in;
    std::vector<uint32_t> ahead;
    for (int32_t t = 0; t < 1000; t++) {
        tick();
        ahead.push_back(gamestatehash());
    }

    ASSERT_EQ(loadgame(), 0);
    EXPECT_STREQ((const char *)getmessage, "Game loaded.");
    EXPECT_EQ(gamestatehash(), atsave);
    EXPECT_EQ(totalclock.load(), lockclock);
    seed = seedatsave, left = leftatsave, in = inatsave;
    for (int32_t t = 0; t < 1000; t++) {
        tick();
        ASSERT_EQ(gamestatehash(), ahead[(size_t)t]) << "tick " << t << " after the load";
    }
}

TEST_F(SavedGame, SavingAndLoadingEveryFiftyTicksChangesNothing)
{
    for (int32_t t = 0; t < 3000; t++) tick();
    const uint32_t straight = gamestatehash();

    restart();
    for (int32_t t = 0; t < 3000; t++) {
        tick();
        if (t % 50 == 49) {
            ASSERT_EQ(savegame(), 0);
            ASSERT_EQ(loadgame(), 0);
        }
    }
    EXPECT_EQ(gamestatehash(), straight);
}

TEST_F(SavedGame, DamagedFilesAreRefusedAndTheGameGoesOn)
{
    for (int32_t t = 0; t < 200; t++) tick();
    ASSERT_EQ(savegame(), 0);
    const std::vector<uint8_t> good = readfile("save0000.gam");
    ASSERT_GT(good.size(), 1000u);
    // One cut is a whole file: where the fixed streams end and our trailing
    // ones begin, the file is a complete save of the plain layout.
    size_t plain = 0;
    for (size_t n = good.size() - 1; n + 64 > good.size() && plain == 0; n--) {
        writefile("save0000.gam", good, n);
        if (loadgame() == 0) plain = n;
    }
    ASSERT_GT(plain, 0u);
    for (int32_t t = 0; t < 20; t++) tick();  // the game moves on from the save
    const uint32_t now = gamestatehash();

    auto refused = [&](const char *what) {
        getmessageleng = 0;
        EXPECT_EQ(loadgame(), -1) << what;
        EXPECT_EQ(gamestatehash(), now) << what;
        EXPECT_STREQ((const char *)getmessage, "Saved game could not be loaded.") << what;
    };

    // Cut short: every few hundred bytes, and in the last bytes.
    for (size_t n = 0; n < good.size(); n += (n + 64 < good.size() ? 97 : 1)) {
        if (n == plain) continue;
        writefile("save0000.gam", good, n);
        refused(("cut at " + std::to_string(n)).c_str());
    }
    // Bytes changed at random places.
    uint32_t r = 7;
    for (int32_t k = 0; k < 200; k++) {
        std::vector<uint8_t> bad = good;
        r = r * 1103515245u + 12345u;
        const size_t at = (r >> 4) % bad.size();
        bad[at] = (uint8_t)(bad[at] ^ (1 + ((r >> 24) % 255)));
        writefile("save0000.gam", bad, bad.size());
        refused(("byte " + std::to_string(at)).c_str());
    }
    // Something else entirely: a board.
    const std::vector<uint8_t> board = readfile("cinderholt.map");
    writefile("save0000.gam", board, board.size());
    refused("a board");
    // Our save with something after it.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    writefile("save0000.gam", longer, longer.size());
    refused("a byte too many");

    // No file at all: nothing happens, and nothing is said.
    remove("save0000.gam");
    getmessageleng = 0;
    EXPECT_EQ(loadgame(), -1);
    EXPECT_EQ(getmessageleng, 0);
    EXPECT_EQ(gamestatehash(), now);
}

TEST_F(SavedGame, AFailedSaveKeepsThePreviousOne)
{
    ASSERT_EQ(savegame(), 0);
    const std::vector<uint8_t> first = readfile("save0000.gam");
    for (int32_t t = 0; t < 50; t++) tick();
    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_EQ(mkdir("save0000.gam.tmp", 0700), 0);
    EXPECT_EQ(savegame(), -1);
    rmdir("save0000.gam.tmp");
    EXPECT_EQ(readfile("save0000.gam"), first);
}

TEST_F(SavedGame, APlainFileWithoutTheTrailingStreamsLoadsAndKeepsTheMoveCount)
{
    for (int32_t t = 0; t < 100; t++) tick();
    nummoves = 1234;
    ASSERT_EQ(savegame(), 0);
    const uint32_t atsave = gamestatehash();
    std::vector<uint8_t> file = readfile("save0000.gam");
    // The two trailing streams (nummoves, then the check value) are one
    // chunk of one 4-byte element each: a 2-byte length, a 4-byte
    // header and a short body. Find where the plain layout ends by cutting
    // the file back until a load takes it as plain.
    nummoves = 77;
    bool loaded = false;
    for (size_t n = file.size() - 1; n + 64 > file.size() && !loaded; n--) {
        writefile("save0000.gam", file, n);
        loaded = loadgame() == 0;
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(nummoves, 77);
    nummoves = 1234;
    EXPECT_EQ(gamestatehash(), atsave);
}

// A save handed from one build to another (the 64-bit build to the 32-bit
// one, a little-endian host to a big-endian one): every build leaves its
// save and the hashes of the ticks after it in its build folder; a cross
// build loads the native build's in a fresh process and must tick on to
// the same hashes. (Run the native suite first, as CI does.)
constexpr int32_t HANDOFFTICKS = 300, AFTERTICKS = 500;

TEST_F(SavedGame, LeavesASaveForOtherBuilds)
{
    for (int32_t t = 0; t < HANDOFFTICKS; t++) tick();
    ASSERT_EQ(savegame(), 0);
    const std::string out = QUELBRIN_HANDOFF_OUT;
    mkdir(out.c_str(), 0755);
    const std::vector<uint8_t> save = readfile("save0000.gam");
    writefile((out + "/save0000.gam").c_str(), save, save.size());
    FILE *h = fopen((out + "/hashes.txt").c_str(), "w");
    ASSERT_NE(h, nullptr);
    for (int32_t t = 0; t < AFTERTICKS; t++) {
        tick();
        fprintf(h, "%u\n", gamestatehash());
    }
    fclose(h);
}

TEST_F(SavedGame, LoadsTheSaveOfTheNativeBuild)
{
#ifndef QUELBRIN_HANDOFF_IN
    GTEST_SKIP() << "a native build has no other build to load from";
#else
    const std::string in = QUELBRIN_HANDOFF_IN;
    const std::vector<uint8_t> save = readfile((in + "/save0000.gam").c_str());
    FILE *h = fopen((in + "/hashes.txt").c_str(), "r");
    if (save.empty() || h == nullptr) {
        if (h != nullptr) fclose(h);
        GTEST_SKIP() << "no save of the native build in " << in << " (run its suite first)";
    }
    std::vector<uint32_t> want;
    unsigned v;
    while (fscanf(h, "%u", &v) == 1) want.push_back(v);
    fclose(h);
    ASSERT_EQ(want.size(), (size_t)AFTERTICKS);
    writefile("save0000.gam", save, save.size());
    for (int32_t t = 0; t < HANDOFFTICKS; t++) step();  // the script where the save was made
    ASSERT_EQ(loadgame(), 0);
    for (int32_t t = 0; t < AFTERTICKS; t++) {
        tick();
        ASSERT_EQ(gamestatehash(), want[(size_t)t]) << "tick " << t << " after the load";
    }
#endif
}

}  // namespace
