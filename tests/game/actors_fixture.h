// A small world for the weapon, pickup and actor tests: the real sine
// table, one player standing in a board built in code, tile sizes for the
// pictures the game uses, and a way to make krand's next value what a test
// needs.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <functional>

#include "engine/internal.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "tools/boardbuild/boardbuild.h"

namespace actortest {

using bb::rect;

class World : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        ASSERT_EQ(sintable[512], 16384) << "tables.dat not read";
        bb::clear();
        // Every picture 32 x 32, the monster 64 tall; no broken glass
        // unless a test makes it.
        for (int32_t t = 0; t < 200; t++) tilesizx[t] = tilesizy[t] = 32;
        tilesizy[PIC_MONSTER] = 64;
        tilesizx[PIC_BROKENGLASS] = tilesizy[PIC_BROKENGLASS] = 0;
        numplayers = 1;
        connecthead = 0;
        connectpoint2[0] = -1;
        myconnectindex = 0;
        randomseed = 17;
    }

    // One room, ceiling and floor as given.
    int16_t room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ceil = -65536, int32_t floor = 0,
                 const sectortype *f = nullptr, const walltype *w = nullptr)
    {
        int32_t s = bb::addsector({rect(x0, y0, x1, y1)}, ceil, floor, f, w);
        EXPECT_GE(s, 0) << bb::error();
        return (int16_t)s;
    }

    // Player p's eye at (x, y, z) in sector s, with his sprite under it.
    void placeplayer(int16_t p, int32_t x, int32_t y, int32_t z, int16_t s, int16_t a = 0)
    {
        posx[p] = x;
        posy[p] = y;
        posz[p] = z;
        ang[p] = a;
        cursectnum[p] = s;
        health[p] = 100;
        spritetype f{};
        f.cstat = 0x101;
        f.picnum = PIC_PLAYER;
        f.clipdist = 32;
        f.xrepeat = f.yrepeat = 64;
        f.owner = (int16_t)(p + 4096);
        playersprite[p] = (int16_t)bb::addsprite(x, y, z + 8192, s, STAT_PLAYER, &f);
    }

    // Two players in connection order 0, 1.
    void twoplayers()
    {
        numplayers = 2;
        connectpoint2[0] = 1;
        connectpoint2[1] = -1;
    }

    static spritetype fields(int16_t picnum, int16_t cstat = 0, uint8_t repeat = 64)
    {
        spritetype f{};
        f.picnum = picnum;
        f.cstat = cstat;
        f.xrepeat = f.yrepeat = repeat;
        f.clipdist = 32;
        f.owner = -1;
        return f;
    }

    int32_t add(int32_t x, int32_t y, int32_t z, int16_t s, int16_t stat, const spritetype &f)
    {
        int32_t i = bb::addsprite(x, y, z, s, stat, &f);
        EXPECT_GE(i, 0) << bb::error();
        return i;
    }

    // A monster as level preparation leaves it: centred, blocking, health
    // from its size.
    int32_t addmonster(int32_t x, int32_t y, int32_t floorz, int16_t s, int16_t stat, int16_t a = 0)
    {
        spritetype f = fields(PIC_MONSTER, 0x181);
        f.clipdist = (uint8_t)((tilesizx[PIC_MONSTER] * f.xrepeat) >> 7);
        f.ang = a;
        f.extra = a;
        f.lotag = (int16_t)(((f.xrepeat * f.yrepeat) >> 5) & 2047);
        return add(x, y, floorz - tilesizy[PIC_MONSTER] * f.yrepeat * 2, s, stat, f);
    }

    static int32_t count(int16_t stat)
    {
        int32_t n = 0;
        for (int32_t i = headspritestat[stat]; i >= 0; i = nextspritestat[i]) n++;
        return n;
    }

    // Fills every free sprite slot; returns how many were taken.
    static int32_t fillworld(int16_t s)
    {
        int32_t n = 0;
        while (insertsprite(s, 100) >= 0) n++;
        return n;
    }

    // Sets the seed so that the next krand() values pass the test, which
    // draws as many as it looks at.
    static void forcekrand(const std::function<bool()> &want)
    {
        for (int32_t seed = 0; seed < 1 << 20; seed++) {
            randomseed = seed;
            if (want()) {
                randomseed = seed;
                return;
            }
        }
        ADD_FAILURE() << "no seed gives those values";
    }

    // A tick of the actors, with the tick counter set so that sprite i has
    // its turn in the lists that share their work out over the ticks.
    static void actorsturn(int32_t i)
    {
        nummoves = i;
        statuslistcode();
    }
};

}  // namespace actortest
