// The clocks and the tick: sampling once per 2 units of totalclock, the move
// fifo in order and around its wrap, lockclock's 3 per tick, the refresh of
// old sprite positions by status list, demo recording and its full ring, and
// the chase camera's clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

void setclock(int32_t t) { totalclock.store(t, std::memory_order_relaxed); }

// The tick walks the sprite lists, which a board load would have set up.
class Ticks : public ::testing::Environment {
    void SetUp() override { initspritelists(); }
};
const auto *ticks = ::testing::AddGlobalTestEnvironment(new Ticks);

TEST(Timer, TimerHandlerCountsTotalclock)
{
    setclock(41);
    timerhandler();
    timerhandler();
    EXPECT_EQ(totalclock.load(), 43);
}

TEST(Sampling, OncePerTwoUnitsOfTotalclock)
{
    ready2send = 1;
    std::vector<int32_t> fifo;
    for (int32_t t = 0; t <= 12; t++) {
        setclock(t);
        faketimerhandler();
        faketimerhandler();  // a second call at the same time samples nothing
        fifo.push_back(movefifoend[0]);
    }
    EXPECT_EQ(fifo, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
    EXPECT_EQ(ototalclock, 12);
    EXPECT_EQ(gotlastpacketclock, 12);
}

TEST(Sampling, ALateCallSamplesOnceAndLaterCallsCatchUp)
{
    ready2send = 1;
    setclock(10);
    faketimerhandler();
    EXPECT_EQ(movefifoend[0], 1);
    EXPECT_EQ(ototalclock, 2);
    for (int32_t i = 0; i < 10; i++) faketimerhandler();
    EXPECT_EQ(movefifoend[0], 5);  // ototalclock 10: nothing more is due
    EXPECT_EQ(ototalclock, 10);
}

TEST(Sampling, NothingWhileSendingIsOff)
{
    ready2send = 0;
    setclock(100);
    faketimerhandler();
    EXPECT_EQ(movefifoend[0], 0);
    EXPECT_EQ(ototalclock, 0);
}

TEST(Sampling, TheSampleEntersTheFifo)
{
    ready2send = 1;
    keystatus[keys[0]] = 1;
    setclock(2);
    faketimerhandler();
    EXPECT_EQ(ffsync[0].fvel, 18);
    EXPECT_EQ(baksync[0][0].fvel, 18);
}

TEST(Tick, RunsTheFifoInOrderAndAddsThreeToLockclock)
{
    // 300 ticks through the 256-slot fifo, one sample ahead of the tick.
    for (int32_t t = 0; t < 300; t++) {
        ffsync[0] = input{(int8_t)(t & 127), 0, 0, 0, (uint16_t)t};
        movethings();
        domovethings();
        ASSERT_EQ(_sync[0].bits, t);
        ASSERT_EQ(_sync[0].fvel, t & 127);
    }
    EXPECT_EQ(lockclock, 900);
    EXPECT_EQ(nummoves, 300);
    EXPECT_EQ(movefifoplc, 300 & 255);
    EXPECT_EQ(movefifoend[0], 300 & 255);
}

TEST(Tick, KeepsPreviousPlayerStateForDrawing)
{
    posx[0] = 100;
    posy[0] = 200;
    posz[0] = 300;
    ang[0] = 400;
    horiz[0] = 110;
    zoom[0] = 768;
    cursectnum[0] = 3;
    movethings();
    domovethings();
    EXPECT_EQ(oposx[0], 100);
    EXPECT_EQ(oposy[0], 200);
    EXPECT_EQ(oposz[0], 300);
    EXPECT_EQ(oang[0], 400);
    EXPECT_EQ(ohoriz[0], 110);
    EXPECT_EQ(ozoom[0], 768);
    EXPECT_EQ(ocursectnum[0], 3);
}

TEST(Tick, OldSpritePositionsFollowEachListsRate)
{
    bb::clear();
    ASSERT_EQ(bb::addsector({{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}}}, -8192, 0), 0);
    // Status 1 every tick, 7 every 4th tick, 10 every 16th, 0 never.
    const int32_t s[4] = {bb::addsprite(10, 10, 0, 0, 1), bb::addsprite(10, 10, 0, 0, 7),
                          bb::addsprite(10, 10, 0, 0, 10), bb::addsprite(10, 10, 0, 0, 0)};
    const int32_t fourth = s[1], sixteenth = s[2];
    // Long-lived, so that the lists' own code keeps them for the whole test.
    for (int32_t k = 0; k < 4; k++) sprite[s[k]].lotag = 32767;
    std::vector<int32_t> seen[4];  // the ticks at which each sprite's old position was taken
    for (int32_t t = 1; t <= 32; t++) {
        for (int32_t k = 0; k < 4; k++) sprite[s[k]].x = t;
        movethings();
        domovethings();
        for (int32_t k = 0; k < 4; k++)
            if (osprite[s[k]].x == t) seen[k].push_back(t);
    }
    std::vector<int32_t> all;
    for (int32_t t = 1; t <= 32; t++) all.push_back(t);
    EXPECT_EQ(seen[0], all);
    std::vector<int32_t> four, sixteen;
    for (int32_t t = 1; t <= 32; t++) {
        if (((t - fourth) & 3) == 0) four.push_back(t);
        if (((t - sixteenth) & 15) == 0) sixteen.push_back(t);
    }
    EXPECT_EQ(seen[1], four);
    EXPECT_EQ(seen[2], sixteen);
    EXPECT_TRUE(seen[3].empty());
}

TEST(Demo, RecordsEveryTicksRowsInOrder)
{
    numplayers = 2;
    connectpoint2[0] = 1;
    connectpoint2[1] = -1;
    for (int32_t t = 0; t < 40; t++) {
        ffsync[0] = input{(int8_t)t, 0, 0, 0, 0};
        ffsync[1] = input{0, (int8_t)t, 0, 0, 0};
        movethings();
        domovethings();
    }
    EXPECT_EQ(reccnt, 40);
    for (int32_t t = 0; t < 40; t++) {
        EXPECT_EQ(recsync[t][0].fvel, t);
        EXPECT_EQ(recsync[t][1].svel, t);
    }
}

TEST(Demo, FullRingOverwritesTheLastRow)
{
    reccnt = MAXRECROWS - 2;
    for (int32_t t = 0; t < 4; t++) {
        ffsync[0] = input{(int8_t)(t + 1), 0, 0, 0, 0};
        movethings();
        domovethings();
    }
    EXPECT_EQ(reccnt, MAXRECROWS - 1);
    EXPECT_EQ(recsync[MAXRECROWS - 2][0].fvel, 1);
    EXPECT_EQ(recsync[MAXRECROWS - 1][0].fvel, 4);  // rows 2 and 3 went over it
}

TEST(Demo, NotRecordedWithThreePlayersOrWhenSwitchedOff)
{
    numplayers = 3;
    connectpoint2[0] = 1;
    connectpoint2[1] = 2;
    connectpoint2[2] = -1;
    movethings();
    domovethings();
    EXPECT_EQ(reccnt, 0);
    numplayers = 1;
    connectpoint2[0] = -1;
    recstat = 0;
    movethings();
    domovethings();
    EXPECT_EQ(reccnt, 0);
}

TEST(Tick, ChaseCameraMovesOutWithTheClock)
{
    cameradist = 0;
    cameraclock = 0;
    setclock(10);
    movethings();
    domovethings();
    EXPECT_EQ(cameradist, 10240);
    EXPECT_EQ(cameraclock, 10);
    keystatus[0x53] = 1;
    setclock(110);
    movethings();
    domovethings();
    EXPECT_EQ(cameradist, 65536);
    EXPECT_EQ(cameraang, 400);
    keystatus[0x53] = 0;
    keystatus[0x52] = keystatus[0x2a] = 1;
    setclock(120);
    movethings();
    domovethings();
    EXPECT_EQ(cameraang, 400 - 80);
}

}  // namespace
