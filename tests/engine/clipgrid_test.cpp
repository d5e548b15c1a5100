// The grid that clipmove and getzrange use for crowded sectors: whatever
// happens to the sprites between beginclipindex and endclipindex (moves
// through setsprite and direct writes, changes of sector, sprites inserted
// and deleted, changes of kind), every query gives what the walk of the
// sector lists gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "engine/internal.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

constexpr int32_t TILE = 0;
constexpr int32_t SIDE = 8192;  // two rooms side by side along x

class ClipGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        ASSERT_EQ(sintable[512], 16384) << "tables.dat not read";
        tilesizx[TILE] = 32;
        tilesizy[TILE] = 32;
        picanm[TILE] = 0;
    }
    void TearDown() override { clipindexmode = CLIPINDEX_ON; }

    uint32_t seed = 1;
    int32_t next(int32_t n)
    {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % (uint32_t)n);
    }

    // Fields of a sprite as a level might hold them: mostly face sprites,
    // some wall and floor sprites (which reach beyond their centre), a few
    // far out on the map; all sizes of clipdist.
    void dress(int32_t i)
    {
        spritetype &s = sprite[i];
        int32_t kind = next(10);
        s.cstat = (int16_t)((kind == 0   ? CSTAT_SPRITE_WALL
                             : kind == 1 ? CSTAT_SPRITE_FLOOR
                                         : 0) |
                            (next(4) ? CSTAT_SPRITE_BLOCK : 0) | (next(2) ? CSTAT_SPRITE_CENTRE : 0));
        s.picnum = TILE;
        s.xrepeat = s.yrepeat = (uint8_t)(16 + next(64));
        s.ang = (int16_t)next(2048);
        s.clipdist = (uint8_t)next(256);
        s.z = -next(8192);
        place(i, s.sectnum);
    }
    void place(int32_t i, int32_t sect)
    {
        sprite[i].x = next(50) == 0 ? (1 << 30) + next(1000) : (sect == 1 ? SIDE : 0) + next(SIDE);
        sprite[i].y = next(SIDE);
    }

    // The same world and the same script each time: a crowd in two rooms,
    // then changes and queries mixed; returns every query's answers.
    std::vector<int32_t> play(int32_t mode)
    {
        seed = 1;
        bb::clear();
        EXPECT_EQ(bb::addsector({bb::rect(0, 0, SIDE, SIDE)}, -16384, 0), 0);
        EXPECT_EQ(bb::addsector({bb::rect(SIDE, 0, 2 * SIDE, SIDE)}, -16384, 0), 1);
        EXPECT_GT(bb::link(), 0);
        for (int32_t k = 0; k < 600; k++) dress(insertsprite((int16_t)(k % 3 == 0), 0));

        clipindexmode = mode;
        clipindexmisses = clipindexanswers = 0;
        std::vector<int32_t> seen;
        beginclipindex();
        for (int32_t step = 0; step < 3000; step++) {
            int32_t i = next(MAXSPRITES);
            bool inuse = sprite[i].statnum == 0;
            switch (next(9)) {
            case 0:
                if (inuse) setsprite((int16_t)i, next(2 * SIDE), next(SIDE), sprite[i].z);
                break;
            case 1:
                if (inuse) {
                    sprite[i].x += next(600) - 300;
                    sprite[i].y += next(600) - 300;
                    movedsprite((int16_t)i);
                }
                break;
            case 2:
                if (inuse) changespritesect((int16_t)i, (int16_t)next(2));
                break;
            case 3: {
                // Fields set after the insertion, as spawning does.
                int32_t j = insertsprite((int16_t)next(2), 0);
                if (j >= 0) dress(j);
                break;
            }
            case 4:
                if (inuse) deletesprite((int16_t)i);
                break;
            case 5:
                if (inuse) {
                    sprite[i].cstat ^= CSTAT_SPRITE_WALL;
                    sprite[i].clipdist = (uint8_t)next(256);
                    movedsprite((int16_t)i);
                }
                break;
            default: {
                int32_t x = next(2 * SIDE), y = next(SIDE), z = -next(8192);
                int16_t sect = (int16_t)(x >= SIDE);
                int32_t wd = next(3) ? 128 : next(2000);
                if (next(2)) {
                    int32_t vx = (next(2001) - 1000) << 14, vy = (next(2001) - 1000) << 14;
                    int32_t r = clipmove(&x, &y, z, &sect, vx, vy, wd, 1024, 1024, CLIPMASK_WALK);
                    seen.insert(seen.end(), {r, x, y, sect});
                } else {
                    int32_t cz, ch, fz, fh;
                    getzrange(x, y, z, sect, &cz, &ch, &fz, &fh, wd, CLIPMASK_WALK);
                    seen.insert(seen.end(), {cz, ch, fz, fh});
                }
            }
            }
        }
        endclipindex();
        return seen;
    }
};

TEST_F(ClipGrid, EveryQueryGivesWhatTheListsGive)
{
    const std::vector<int32_t> lists = play(CLIPINDEX_OFF);
    EXPECT_EQ(clipindexanswers, 0);

    const std::vector<int32_t> checked = play(CLIPINDEX_CHECKED);
    EXPECT_EQ(clipindexmisses, 0) << "queries where the grid and the lists differed";
    EXPECT_GT(clipindexanswers, 1000) << "the grid was hardly asked";

    const std::vector<int32_t> grid = play(CLIPINDEX_ON);
    EXPECT_GT(clipindexanswers, 1000);
    EXPECT_EQ(grid, lists);
    EXPECT_EQ(checked, lists);
}

// A sector list that runs in a loop is walked as it always was (the walk
// stops after MAXSPRITES steps); the grid is not built over it.
TEST_F(ClipGrid, ABrokenListIsWalkedAsBefore)
{
    bb::clear();
    ASSERT_EQ(bb::addsector({bb::rect(0, 0, SIDE, SIDE)}, -16384, 0), 0);
    for (int32_t k = 0; k < 100; k++) {
        int32_t i = insertsprite(0, 0);
        sprite[i].cstat = CSTAT_SPRITE_BLOCK;
        sprite[i].picnum = TILE;
        sprite[i].xrepeat = sprite[i].yrepeat = 64;
        sprite[i].clipdist = 32;
        sprite[i].x = 1000 + 40 * k;
        sprite[i].y = 1000;
        sprite[i].z = k == 50 ? -4096 : 0;
    }
    int32_t last = headspritesect[0];
    while (nextspritesect[last] >= 0) last = nextspritesect[last];
    nextspritesect[last] = headspritesect[0];

    auto ask = [] {
        int32_t cz, ch, fz, fh;
        getzrange(3000, 1000, -14000, 0, &cz, &ch, &fz, &fh, 128, CLIPMASK_WALK);
        return std::vector<int32_t>{cz, ch, fz, fh};
    };
    clipindexmode = CLIPINDEX_OFF;
    const std::vector<int32_t> lists = ask();
    clipindexmode = CLIPINDEX_ON;
    clipindexanswers = 0;
    beginclipindex();
    EXPECT_EQ(ask(), lists);
    endclipindex();
    EXPECT_EQ(clipindexanswers, 0);
    EXPECT_EQ(lists[3], 49152 + 50) << "the sprite above is the floor";
}

}  // namespace
