// The default board prepared as the game prepares it, in the private
// folder (saves land there): shared by the saved-game target and the seed
// maker, which saves games from it.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "fuzz/fuzzsupport.h"
#include "game/game.h"

namespace fuzz {

inline void preparedefaultboard(const std::string &datadir)
{
    if (chdir(datadir.c_str()) != 0) {
        std::perror(datadir.c_str());
        std::abort();
    }
    loadtables();
    if (loadpics("tiles000.art") != 0) std::abort();
    const std::vector<uint8_t> board = readfile("cinderholt.map");
    if (board.empty()) std::abort();
    if (chdir(privatefolder().c_str()) != 0) std::abort();
    writefile("cinderholt.map", board.data(), board.size());
    std::snprintf(boardfilename, sizeof boardfilename, "cinderholt.map");
    prepareboard(boardfilename);
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) initplayersprite(p);
    nummoves = 0;
}

// One tick of the game with every player giving the same input.
inline void gametick(const input &in)
{
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) ffsync[p] = in;
    movethings();
    domovethings();
}

}  // namespace fuzz
