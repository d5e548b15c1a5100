// Rooms full of actors play the same game whether the clip passes find the
// sprites of a crowded sector through the grid or by walking its list, and
// the grid agrees with the list at every query.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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

    struct game {
        uint32_t start, end;
        int32_t shots;  // most projectiles in flight at once
    };

    static game play(bool oneroom, int32_t actors, int32_t mode)
    {
        game g{};
        EXPECT_GT(crowdworld::build(oneroom, actors), 0);
        g.start = gamestatehash();
        clipindexmode = mode;
        clipindexmisses = clipindexanswers = 0;
        for (int32_t t = 0; t < TICKS; t++) {
            crowdworld::tick();
            int32_t n = 0;
            for (int32_t i = headspritestat[STAT_PROJECTILE]; i >= 0; i = nextspritestat[i]) n++;
            g.shots = std::max(g.shots, n);
        }
        g.end = gamestatehash();
        return g;
    }
};

TEST_F(CrowdedRooms, TheGridPlaysTheGameTheListsPlay)
{
    struct row {
        const char *name;
        bool oneroom;
        int32_t actors;  // -1: the table full
        bool shooting;   // with free slots, shots fly and strike
    } rows[] = {
        {"four rooms, the table full", false, -1, false},
        {"one room, the table full", true, -1, false},
        {"four rooms with room for shots", false, 3000, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const game lists = play(r.oneroom, r.actors, CLIPINDEX_OFF);
        EXPECT_NE(lists.end, lists.start) << "nothing moved";
        EXPECT_EQ(clipindexanswers, 0);
        if (r.shooting) {
            EXPECT_GT(lists.shots, 0) << "nothing was fired";
        }

        EXPECT_EQ(play(r.oneroom, r.actors, CLIPINDEX_CHECKED).end, lists.end);
        EXPECT_EQ(clipindexmisses, 0) << "queries where the grid and the lists differed";
        EXPECT_GT(clipindexanswers, TICKS * 1000) << "the grid was hardly asked";

        EXPECT_EQ(play(r.oneroom, r.actors, CLIPINDEX_ON).end, lists.end);
        EXPECT_GT(clipindexanswers, TICKS * 1000);
    }
}

}  // namespace
