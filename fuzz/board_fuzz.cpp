// Boards: the file through loadboard. A board it takes must leave the world
// tables in a state the engine's own walks of them can follow: every
// sector's wall loop, every portal, and the sprite lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/internal.h"
#include "fuzz/fuzzsupport.h"

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "board: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privatefolder();
    loadtables();  // the square roots of the slope queries
    initspritelists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("fuzz.map", data, size);
    char name[] = "fuzz.map";
    int32_t x, y, z;
    int16_t ang, sect;
    if (loadboard(name, &x, &y, &z, &ang, &sect) != 0) return 0;
    check(sect >= -1 && sect < numsectors, "start sector out of range");
    for (int16_t s = 0; s < numsectors; s++) {
        // Queries that follow the sector's walls and their portals.
        const int32_t w = sector[s].wallptr;
        inside(wall[w].x, wall[w].y, s);
        int32_t cz, fz;
        getzsofslope(s, wall[w].x, wall[w].y, &cz, &fz);
        sectorofwall((int16_t)w);
        lastwall((int16_t)w);
        for (int32_t i = headspritesect[s], n = 0; i >= 0; i = nextspritesect[i], n++)
            check(i < MAXSPRITES && n < MAXSPRITES && sprite[i].sectnum == s, "sector list broken");
    }
    int16_t found = sect;
    updatesector(x, y, &found);
    return 0;
}
