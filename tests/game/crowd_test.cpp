// Rooms full of actors play the same game whether the clip passes find the
// sprites of a crowded sector through the grid or by walking its list, and
// the grid agrees with the list at every query.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>

#include "game/save/statehash.h"
#include "tests/game/crowdworld.h"

namespace {

constexpr int32_t TICKS = 16;  // each creature acts once

class CrowdedRooms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        ASSERT_EQ(loadpics("tiles000.art"), 0);
    }
    void TearDown() override { clipindexmode = CLIPINDEX_ON; }

    // The hash after TICKS ticks from a fresh world; the hash at its start.
    static uint32_t play(bool oneroom, int32_t mode, uint32_t *start)
    {
        EXPECT_EQ(crowdworld::build(oneroom), MAXSPRITES - 1);
        *start = gamestatehash();
        clipindexmode = mode;
        clipindexmisses = clipindexanswers = 0;
        for (int32_t t = 0; t < TICKS; t++) crowdworld::tick();
        return gamestatehash();
    }
};

TEST_F(CrowdedRooms, TheGridPlaysTheGameTheListsPlay)
{
    for (bool oneroom : {false, true}) {
        SCOPED_TRACE(oneroom ? "one room" : "four rooms");
        uint32_t start = 0;
        const uint32_t lists = play(oneroom, CLIPINDEX_OFF, &start);
        EXPECT_NE(lists, start) << "nothing moved";
        EXPECT_EQ(clipindexanswers, 0);

        EXPECT_EQ(play(oneroom, CLIPINDEX_CHECKED, &start), lists);
        EXPECT_EQ(clipindexmisses, 0) << "queries where the grid and the lists differed";
        EXPECT_GT(clipindexanswers, TICKS * 1000) << "the grid was hardly asked";

        EXPECT_EQ(play(oneroom, CLIPINDEX_ON, &start), lists);
        EXPECT_GT(clipindexanswers, TICKS * 1000);
    }
}

}  // namespace
