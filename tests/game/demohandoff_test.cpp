// A demo recorded by one build plays to the same game on every other (the
// 64-bit build to the 32-bit one, a little-endian host to a big-endian
// one): the native build leaves a recorded game's file and its hash in its
// build folder; a cross build plays that file and must reach the hash, and
// its own recording of the same script must be the same file, byte for
// byte. (Run the native suite first, as `make test-cross` does.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "game/demofile.h"
#include "tests/game/scriptedgame.h"

namespace {

constexpr int32_t HANDOFFTICKS = 4000;

class DemoHandoff : public ScriptedGame {
protected:
    // The script's game recorded and written; its hash after the last tick.
    uint32_t recordscript(const char *file)
    {
        for (int32_t t = 0; t < HANDOFFTICKS; t++) tick();
        demoheader h{};
        h.players = 1;
        snprintf(h.board, sizeof h.board, "%s", boardfilename);
        EXPECT_EQ(writedemo(file, h), nullptr);
        return gamestatehash();
    }
};

TEST_F(DemoHandoff, LeavesADemoForOtherBuilds)
{
    const uint32_t h = recordscript("scripted.dmo");
    const std::string out = QUELBRIN_HANDOFF_OUT;
    mkdir(out.c_str(), 0755);
    writefile(out + "/scripted.dmo", readfile("scripted.dmo"));
    FILE *f = fopen((out + "/scripted.dmo.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%u\n", h);
    ASSERT_EQ(fclose(f), 0);
}

TEST_F(DemoHandoff, PlaysTheDemoOfTheNativeBuild)
{
#ifndef QUELBRIN_HANDOFF_IN
    GTEST_SKIP() << "a native build has no other build to take a demo from";
#else
    const std::string in = QUELBRIN_HANDOFF_IN;
    const std::vector<uint8_t> native = readfile(in + "/scripted.dmo");
    FILE *f = fopen((in + "/scripted.dmo.txt").c_str(), "r");
    unsigned want = 0;
    const bool ok = f != nullptr && fscanf(f, "%u", &want) == 1;
    if (f != nullptr) fclose(f);
    if (native.empty() || !ok) GTEST_SKIP() << "no demo of the native build in " << in << " (run its suite first)";

    writefile("native.dmo", native);
    demoheader h{};
    ASSERT_EQ(readdemo("native.dmo", h), nullptr);
    recstat = 0;
    playplayers = h.players;
    playbackrestart();
    while (playcnt < reccnt) playbackrow();
    EXPECT_EQ(gamestatehash(), want) << "the native build's demo went another way here";

    // The script's inputs do not depend on the game, so a second level
    // start in this process records the same rows.
    restart();
    recstat = 1;
    recordscript("own.dmo");
    EXPECT_EQ(readfile("own.dmo"), native) << "this build recorded the script otherwise";
#endif
}

}  // namespace
