// Prints the hash of the scripted game: hashgame [ticks [seed [players]]],
// run in the data folder (or with QUELBRIN_DATA_DIR naming it).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "game/game.h"
#include "tests/game/hashgame.h"

// Enters the data folder, checks the arguments, loads tables and art, then plays one game. Only
// the hash goes to standard output; messages go to standard error, with status 1 for a failed
// folder or art load and 2 for bad arguments.
int main(int argc, char **argv)
{
    const char *dir = getenv("QUELBRIN_DATA_DIR");
    // Comes before any loading, because the art and board names are relative to the working
    // folder.
    if (dir != nullptr && chdir(dir) != 0) {
        fprintf(stderr, "hashgame: %s: cannot enter the data folder\n", dir);
        return 1;
    }
    const int32_t ticks = argc > 1 ? (int32_t)strtol(argv[1], nullptr, 10) : HASHGAMETICKS;
    const uint32_t seed = argc > 2 ? (uint32_t)strtoul(argv[2], nullptr, 10) : HASHGAMESEED;
    const int32_t players = argc > 3 ? (int32_t)strtol(argv[3], nullptr, 10) : HASHGAMEPLAYERS;
    // hashgame keeps one script per player in an array of MAXPLAYERS. Zero ticks is allowed and
    // hashes the board as set up; a non-numeric player count parses as 0 and is refused.
    if (ticks < 0 || players < 1 || players > MAXPLAYERS) {
        fprintf(stderr, "usage: hashgame [ticks [seed [players (1..%ld)]]]\n", (long)MAXPLAYERS);
        return 2;
    }
    loadtables();
    if (loadpics("tiles000.art") != 0) {
        fprintf(stderr, "hashgame: tiles000.art: cannot load the art (run in the data folder)\n");
        return 1;
    }
    printf("%u\n", hashgame(ticks, seed, players, nullptr));
    return 0;
}
