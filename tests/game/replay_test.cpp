// The in-game replay (Shift+Shift+R) plays the recording from the level
// start it began at, across an exit into the next board, and not at all
// after a saved game was loaded into the middle of it.
#include "game/demofile.h"
#include "game/episode/episode.h"
#include "game/save/saveslots.h"
#include "tests/game/scriptedgame.h"

namespace {

using Replay = ScriptedGame;

void playtick(const input &i)
{
    ffsync[myconnectindex] = i;
    movethings();
    domovethings();
}

uint32_t replayed()
{
    recstat = 0;
    playbackrestart();
    while (playcnt < reccnt) playbackrow();
    recstat = 1;
    return gamestatehash();
}

TEST_F(Replay, ARecordingAcrossAnExitPlaysBackFromTheBoardItBegan)
{
    for (const char *f : {"exitroom.map", "room.map"}) writefile(f, readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f));
    testkit::writetext("episode.txt", "exitroom.map\nroom.map\n");
    ASSERT_EQ(loadepisode("episode.txt"), 2);
    snprintf(boardfilename, sizeof boardfilename, "exitroom.map");
    episodeplace = 0;
    restart();

    // Walk into a wall and use it, wait out the figures, fire to go on,
    // then walk about the next board.
    in = input{};
    in.fvel = 100;
    for (int32_t t = 0; t < 60; t++) playtick(in);
    in.bits = USEBIT;
    playtick(in);
    ASSERT_EQ(boardstate, BOARD_FIGURES);
    in = input{};
    for (int32_t t = 0; t <= FIGURESMINTICKS; t++) {
        in.bits = t == FIGURESMINTICKS ? FIREBIT : 0;
        playtick(in);
    }
    ASSERT_STREQ(boardfilename, "room.map");
    for (int32_t t = 0; t < 300; t++) tick();
    const uint32_t recorded = gamestatehash();

    EXPECT_EQ(replayed(), recorded);
    EXPECT_STREQ(boardfilename, "room.map");
    EXPECT_EQ(episodeplace, 1);
}

TEST_F(Replay, ALoadedGameLeavesNothingToReplayUntilTheNextLevelStart)
{
    for (int32_t t = 0; t < 200; t++) tick();
    ASSERT_EQ(saveslot(1), 0);
    for (int32_t t = 0; t < 200; t++) tick();
    ASSERT_EQ(loadslot(1), 0);
    EXPECT_EQ(reccnt, 0);
    EXPECT_FALSE(canreplay());
    for (int32_t t = 0; t < 50; t++) tick();
    EXPECT_FALSE(canreplay()) << "rows after a load do not follow from the level start";

    restart();
    for (int32_t t = 0; t < 50; t++) tick();
    EXPECT_TRUE(canreplay());
}

}  // namespace
