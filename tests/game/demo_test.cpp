// Demo playback: the first pass restarts the board, rows come back through
// the move fifo in the order they were recorded, one tick per 3 units of
// totalclock, and the level restarts when the rows run out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

void setclock(int32_t t) { totalclock.store(t, std::memory_order_relaxed); }
int32_t now() { return totalclock.load(std::memory_order_relaxed); }

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        bb::clear();
        ASSERT_EQ(bb::addsector({{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}}}, -8192, 0), 0);
        std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".map";
        int32_t x = 2048, y = 1024, z = -1024;
        int16_t a = 512, sect = 0;
        ASSERT_EQ(saveboard(name.c_str(), &x, &y, &z, &a, &sect), 0);
        snprintf(boardfilename, sizeof(boardfilename), "%s", name.c_str());
        bb::clear();

        // Five recorded ticks, each row told apart by its fields.
        for (int32_t r = 0; r < 5; r++) {
            recsync[r][0] = input{(int8_t)(r + 1), 0, 0, 0, (uint16_t)(100 + r)};
            recsync[r][1] = input{0, (int8_t)(r + 1), 0, 0, 0};
        }
        reccnt = 5;
        ready2send = 0;
        recstat = 0;
        playcnt = reccnt;
    }

    // Runs one pass with the clock at t and returns the rows it executed.
    std::vector<int32_t> pass(int32_t t)
    {
        setclock(t);
        std::vector<int32_t> rows;
        int32_t before = nummoves;
        playbackframe();
        for (int32_t i = before; i < nummoves; i++) rows.push_back(i);
        lastrow = _sync[0].bits - 100;
        return rows;
    }
    int32_t lastrow = -1;
};

TEST_F(Playback, FirstPassRestartsTheBoardAndFeedsRowsInOrder)
{
    posx[0] = 77;
    lockclock = 500;
    pass(3 + 500);
    // Restarted: the board's start position, the clock back to 0, row 0 run.
    EXPECT_EQ(posx[0], 2048);
    EXPECT_EQ(now(), 0);
    EXPECT_EQ(lockclock, 3);
    EXPECT_EQ(lastrow, 0);
    EXPECT_EQ(playcnt, 1);

    for (int32_t r = 1; r < 5; r++) {
        pass(3 * r + 3);
        EXPECT_EQ(lastrow, r);
        EXPECT_EQ(_sync[0].fvel, r + 1);
        EXPECT_EQ(_sync[1].svel, 0) << "one player: the second column is not fed";
    }
    EXPECT_EQ(playcnt, 5);

    // Out of rows: the next due tick restarts the level and plays row 0.
    posx[0] = 77;
    pass(lockclock + 3);
    EXPECT_EQ(posx[0], 2048);
    EXPECT_EQ(lastrow, 0);
    EXPECT_EQ(playcnt, 1);
    EXPECT_EQ(lockclock, 3);
}

TEST_F(Playback, OneTickPerThreeUnitsOfTotalclock)
{
    pass(3);  // the restart
    ASSERT_EQ(lockclock, 3);
    int32_t before = nummoves;
    pass(12);  // due while 12 > lockclock + 2: lockclock 3 -> 6 -> 9 -> 12
    EXPECT_EQ(nummoves - before, 3);
    EXPECT_EQ(lastrow, 3);
    before = nummoves;
    pass(12);
    EXPECT_EQ(nummoves - before, 0);
}

TEST_F(Playback, TwoPlayersGetTheirOwnColumns)
{
    numplayers = 2;
    connectpoint2[0] = 1;
    connectpoint2[1] = -1;
    pass(3);
    pass(6);
    EXPECT_EQ(_sync[0].fvel, 2);
    EXPECT_EQ(_sync[1].svel, 2);
}

TEST_F(Playback, DoesNotRecordWhilePlaying)
{
    pass(3);
    pass(30);
    EXPECT_EQ(reccnt, 5);
    EXPECT_EQ(recsync[0][0].bits, 100);
}

TEST_F(Playback, ViewKeysCycleTheMapModes)
{
    pass(3);
    EXPECT_EQ(dimensionmode[0], 3);
    std::vector<int32_t> modes;
    for (int32_t i = 0; i < 4; i++) {
        keystatus[keys[14]] = 1;
        pass(now());
        modes.push_back(dimensionmode[0]);
        EXPECT_EQ(keystatus[keys[14]], 0);
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 3, 1}));
}

}  // namespace
