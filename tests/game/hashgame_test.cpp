// The long scripted game ends with the same hash on every host: each build
// leaves its hash in its build folder, and a cross build compares its own
// with the one the native build (build/) left. (Run the native suite first,
// as `make test-cross` does.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "game/save/statehash.h"
#include "tests/game/hashgame.h"

namespace {

class HashGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        ASSERT_EQ(loadpics("tiles000.art"), 0);
    }
};

#ifdef QUELBRIN_HANDOFF_IN
// The hash in a hand-off file, or false when there is none.
bool readhash(const std::string &name, uint32_t *h)
{
    FILE *f = fopen(name.c_str(), "r");
    if (f == nullptr) return false;
    unsigned v = 0;
    const bool ok = fscanf(f, "%u", &v) == 1;
    fclose(f);
    *h = v;
    return ok;
}
#endif

// The whole game in one case: the run is long, and under the emulator a
// second one would double the time.
TEST_F(HashGame, LeavesItsHashForOtherBuilds)
{
    hashgameseen seen;
    const uint32_t h = hashgame(HASHGAMETICKS, HASHGAMESEED, HASHGAMEPLAYERS, &seen);

    // A hash only means something if the script reached the game's parts.
    EXPECT_EQ(numplayers, HASHGAMEPLAYERS);
    EXPECT_GT(seen.maxstat[STAT_MONSTER], 0) << "no monster was roused";
    EXPECT_GT(seen.maxstat[STAT_PROJECTILE], 0) << "nothing was fired";
    EXPECT_GT(seen.maxstat[STAT_EXPLOSION], 0) << "nothing exploded";
    EXPECT_GT(seen.maxstat[STAT_SPARK], 0) << "no bullet struck";
    EXPECT_GT(seen.maxstat[STAT_HIDDEN], 0) << "no pickup was taken";
    EXPECT_GT(seen.maxanimations, 0) << "no door or lift moved";
    EXPECT_GT(seen.deaths, 0) << "nobody was killed";
    EXPECT_TRUE(seen.swung) << "the swing door stood still";
    EXPECT_TRUE(seen.revolved) << "the revolving platform stood still";
    EXPECT_TRUE(seen.rode) << "the train stood still";
    EXPECT_TRUE(seen.dragged) << "the drag platform stood still";
    EXPECT_TRUE(seen.figures) << "no board ended";
    EXPECT_GE(seen.boards, 2) << "no board followed another";

    const std::string out = QUELBRIN_HANDOFF_OUT;
    mkdir(out.c_str(), 0755);
    FILE *f = fopen((out + "/hash20000.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%u\n", h);
    ASSERT_EQ(fclose(f), 0);

#ifdef QUELBRIN_HANDOFF_IN
    uint32_t native = 0;
    const std::string in = std::string(QUELBRIN_HANDOFF_IN) + "/hash20000.txt";
    if (!readhash(in, &native)) GTEST_SKIP() << "no hash of the native build in " << in << " (run its suite first)";
    EXPECT_EQ(h, native) << "this build's game went another way than the native build's";
#endif
}

// The same script gives the same game, run after run in one process (no
// state left over from the last game), and another seed another game.
TEST_F(HashGame, DependsOnTheScriptAlone)
{
    const uint32_t a = hashgame(1500, 5, 3, nullptr);
    EXPECT_EQ(hashgame(1500, 5, 3, nullptr), a);
    EXPECT_NE(hashgame(1500, 6, 3, nullptr), a);
    EXPECT_NE(hashgame(1500, 5, 2, nullptr), a);
}

}  // namespace
