// The frame interpolation list: registration, removal of dynamic entries,
// and a frame drawn part of the way between two ticks.
#include <gtest/gtest.h>

#include "game/game.h"

namespace {

int32_t vals[MAXINTERPOLATIONS + 8];

void clearlist()
{
    numinterpolations = 0;
    startofdynamicinterpolations = 0;
}

TEST(Interpolation, RegistersOnceAndStopsAtTheLimit)
{
    clearlist();
    setinterpolation(&vals[0]);
    setinterpolation(&vals[0]);
    EXPECT_EQ(numinterpolations, 1);
    for (int32_t i = 0; i < MAXINTERPOLATIONS + 8; i++) setinterpolation(&vals[i]);
    EXPECT_EQ(numinterpolations, MAXINTERPOLATIONS);
    EXPECT_EQ(curipos[MAXINTERPOLATIONS - 1], &vals[MAXINTERPOLATIONS - 1]);
}

TEST(Interpolation, StopRemovesOnlyDynamicEntries)
{
    clearlist();
    setinterpolation(&vals[0]);
    setinterpolation(&vals[1]);
    startofdynamicinterpolations = numinterpolations;
    setinterpolation(&vals[2]);
    setinterpolation(&vals[3]);
    stopinterpolation(&vals[0]);  // the level's: stays
    EXPECT_EQ(numinterpolations, 4);
    stopinterpolation(&vals[2]);  // replaced by the last entry
    ASSERT_EQ(numinterpolations, 3);
    EXPECT_EQ(curipos[2], &vals[3]);
    EXPECT_EQ(curipos[0], &vals[0]);
}

TEST(Interpolation, AFrameDrawsPartOfTheWayAndRestores)
{
    clearlist();
    vals[0] = 1000;
    vals[1] = -4000;
    setinterpolation(&vals[0]);
    setinterpolation(&vals[1]);
    updateinterpolations();
    vals[0] = 2000;  // the tick moves both
    vals[1] = 4000;
    dointerpolations(16384);  // a quarter of a tick
    EXPECT_EQ(vals[0], 1250);
    EXPECT_EQ(vals[1], -2000);
    restoreinterpolations();
    EXPECT_EQ(vals[0], 2000);
    EXPECT_EQ(vals[1], 4000);
}

}  // namespace
