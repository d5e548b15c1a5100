// The default board prepared as the game does, in a folder of the test's
// own (saves land there), played by a scripted player: walking, turning,
// running, jumping, using things and firing every weapon in stretches drawn
// from a fixed seed, so that every run of it is the same game.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/game.h"
#include "game/save/statehash.h"
#include "platform/sdl_driver.h"
#include "tests/testkit.h"

using testkit::readfile;
using testkit::writefile;

class ScriptedGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        static const int32_t art = loadpics("tiles000.art");
        ASSERT_EQ(art, 0);
        const std::vector<uint8_t> board = readfile("cinderholt.map");
        ASSERT_FALSE(board.empty());
        scratch.enter();
        writefile("cinderholt.map", board);
        snprintf(boardfilename, sizeof boardfilename, "cinderholt.map");
        restart();
    }

    // The level from its start, and the script from its first input.
    void restart()
    {
        prepareboard(boardfilename);
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) initplayersprite(p);
        nummoves = 0;  // runs on across boards: every game here starts from 0
        recordstart();
        seed = 99;
        left = 0;
        in = input{};
    }

    void tick()
    {
        step();
        ffsync[myconnectindex] = in;
        movethings();
        domovethings();
    }
    // The script's next input, without a tick.
    void step()
    {
        if (left-- <= 0) {
            left = 8 + next(60);
            in.fvel = (int8_t)(next(4) ? 100 : -next(100));
            in.svel = (int8_t)(next(3) ? 0 : next(200) - 100);
            in.avel = (int8_t)(next(2) ? 0 : next(120) - 60);
            in.bits = (uint16_t)((next(2) ? 256 : 0) | (next(6) ? 0 : 1) | (next(8) ? 0 : 1024) | (next(4) ? 0 : 2048) |
                                 (next(5) << 13));
        }
    }
    int32_t next(int32_t n)
    {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % (uint32_t)n);
    }

    testkit::scratchdir scratch;
    uint32_t seed = 0;
    int32_t left = 0;
    input in{};
};
