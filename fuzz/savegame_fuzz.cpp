// Saved games: the file as "save0000.gam" in the private folder, through
// loadgame over the default board. A save it takes must be playable: a few
// ticks run on it, and the game is then put back to the save the game
// itself wrote at start, so that every input meets the same game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "fuzz/gamesetup.h"
#include "game/game.h"

namespace {

std::vector<uint8_t> pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::preparedefaultboard(QUELBRIN_DATA_DIR);
    if (savegame() != 0) std::abort();
    pristine = fuzz::readfile("save0000.gam");
    if (pristine.empty()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("save0000.gam", data, size);
    if (loadgame() != 0) return 0;
    input in{};
    in.fvel = 60;
    in.avel = 9;
    in.bits = 1 | 1024;  // moving, turning, jumping and using
    for (int32_t t = 0; t < 4; t++) fuzz::gametick(in);
    fuzz::writefile("save0000.gam", pristine.data(), pristine.size());
    if (loadgame() != 0) {
        std::fprintf(stderr, "savegame: the game's own save no longer loads\n");
        std::abort();
    }
    return 0;
}
