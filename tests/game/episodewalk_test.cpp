// The default board's end: a player set down in the annex (whose entry
// opens the garden's door) walks east through that door across the garden
// to the exit wall, uses it, and after the figures arrives on the next
// board of the episode.
#include "game/episode/episode.h"
#include "tests/game/scriptedgame.h"

namespace {

using EpisodeWalk = ScriptedGame;

TEST_F(EpisodeWalk, TheDefaultBoardsExitLeadsToTheNextBoard)
{
    const std::vector<uint8_t> room = readfile(std::string(QUELBRIN_DATA_DIR) + "/room.map");
    ASSERT_FALSE(room.empty());
    writefile("room.map", room);
    testkit::writetext("episode.txt", "cinderholt.map\nroom.map\n");
    ASSERT_EQ(loadepisode("episode.txt"), 2);
    episodeplace = 0;
    const int16_t monsters = figures.monsters;
    ASSERT_GT(monsters, 0);

    // In the annex, facing east toward the garden's door.
    posx[0] = 12000, posy[0] = 2304, ang[0] = 0;
    updatesector(posx[0], posy[0], &cursectnum[0]);
    ASSERT_GE(cursectnum[0], 0);
    posz[0] = getflorzofslope(cursectnum[0], posx[0], posy[0]) - 8192;
    setsprite(playersprite[0], posx[0], posy[0], posz[0] + 8192);

    in = input{};
    in.fvel = 100;
    int32_t t = 0;
    int32_t lastx = posx[0];
    // Walk until the wall stops him (the door opens meanwhile).
    for (int32_t still = 0; t < 2000 && still < 20; t++) {
        ffsync[0] = in;
        movethings();
        domovethings();
        still = posx[0] == lastx && posx[0] > 13000 ? still + 1 : 0;
        lastx = posx[0];
    }
    ASSERT_GT(posx[0], 13000) << "stopped at " << posx[0] << "," << posy[0] << " after " << t << " ticks";
    EXPECT_EQ(boardstate, BOARD_PLAYING);

    in = input{};
    in.bits = USEBIT;
    ffsync[0] = in;
    movethings();
    domovethings();
    ASSERT_EQ(boardstate, BOARD_FIGURES);
    EXPECT_EQ(figures.monsters, monsters);
    EXPECT_EQ(figures.kills, 0);
    EXPECT_EQ(figures.clock, lockclock);

    for (int32_t k = 0; k <= FIGURESMINTICKS; k++) {
        in.bits = k == FIGURESMINTICKS ? FIREBIT : 0;
        ffsync[0] = in;
        movethings();
        domovethings();
    }
    EXPECT_EQ(boardstate, BOARD_PLAYING);
    EXPECT_STREQ(boardfilename, "room.map");
    EXPECT_EQ(episodeplace, 1);
    EXPECT_EQ(posx[0], 0);
    EXPECT_EQ(posy[0], 0);
    EXPECT_EQ(health[0], 100);
    ASSERT_GE(cursectnum[0], 0);
    EXPECT_EQ(inside(posx[0], posy[0], cursectnum[0]), 1);
}

}  // namespace
