// The same inputs make the same game: a long scripted game on the default
// board (its monsters, creatures, doors and the player's shots) gives the
// same state twice in a row, in every build, and a demo of it played back
// gives the recorded game tick for tick.
#include "tests/game/scriptedgame.h"

namespace {

using Determinism = ScriptedGame;

constexpr int32_t LONGGAME = 5000;

TEST_F(Determinism, TheSameInputsGiveTheSameGame)
{
    std::vector<uint32_t> first;
    for (int32_t t = 0; t < LONGGAME; t++) {
        tick();
        first.push_back(gamestatehash());
    }
    // Something happened: the world is not where it started.
    restart();
    const uint32_t start = gamestatehash();
    EXPECT_NE(first.back(), start);
    for (int32_t t = 0; t < LONGGAME; t++) {
        tick();
        ASSERT_EQ(gamestatehash(), first[(size_t)t]) << "tick " << t;
    }

    // Left for the cross builds, which must reach the same hash.
    const std::string out = QUELBRIN_HANDOFF_OUT;
    mkdir(out.c_str(), 0755);
    FILE *h = fopen((out + "/longgame.txt").c_str(), "w");
    ASSERT_NE(h, nullptr);
    fprintf(h, "%u\n", first.back());
    fclose(h);
}

TEST_F(Determinism, ACrossBuildPlaysTheNativeBuildsGame)
{
#ifndef QUELBRIN_HANDOFF_IN
    GTEST_SKIP() << "a native build has no other build to compare with";
#else
    FILE *h = fopen(QUELBRIN_HANDOFF_IN "/longgame.txt", "r");
    if (h == nullptr) GTEST_SKIP() << "no hash of the native build in " QUELBRIN_HANDOFF_IN " (run its suite first)";
    unsigned want = 0;
    ASSERT_EQ(fscanf(h, "%u", &want), 1);
    fclose(h);
    for (int32_t t = 0; t < LONGGAME; t++) tick();
    EXPECT_EQ(gamestatehash(), want);
#endif
}

TEST_F(Determinism, ADemoPlaysBackTheRecordedGame)
{
    // About twenty seconds of play, recorded as it runs.
    recstat = 1;
    std::vector<uint32_t> played;
    for (int32_t t = 0; t < 600; t++) {
        tick();
        played.push_back(gamestatehash());
    }
    ASSERT_EQ(reccnt, 600);

    // Playback restarts the level on its first pass, then runs one tick per
    // three units of the clock.
    recstat = 0;
    playcnt = reccnt;
    totalclock.store(0);
    playbackframe();
    for (int32_t t = 0; t < 600; t++) {
        totalclock.store(lockclock + 3);
        playbackframe();
        ASSERT_EQ(playcnt, t + 1);
        ASSERT_EQ(gamestatehash(), played[(size_t)t]) << "tick " << t << " of the playback";
    }
}

}  // namespace
