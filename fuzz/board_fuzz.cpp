// Boards: the file through loadboard, and a board it takes through all that
// a board reaches in the game. It must leave the world tables in a state
// the engine's own walks of them can follow (every sector's wall loop,
// every portal, the sprite lists); then the game prepares it as a level,
// plays a few ticks on it with a player who walks, turns, jumps, uses
// things and fires every weapon, and draws the view (the 3D view, the
// game's sprite pass and the masked pass) before and after, with the lists
// checked again after the play.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/internal.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/gamesetup.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "board: %s\n", what);
        std::abort();
    }
}

// Every sprite is on exactly one chain of each kind (a list or the free
// chain), the one its number names, with its links pointing back.
void checkchains(const int16_t *head, const int16_t *prev, const int16_t *next, int16_t spritetype::*field,
                 int32_t chains, const char *what)
{
    static uint8_t seen[MAXSPRITES];
    for (uint8_t &s : seen) s = 0;
    for (int32_t c = 0; c <= chains; c++) {
        int32_t before = -1;
        for (int32_t i = head[c]; i >= 0; i = next[i]) {
            check(i < MAXSPRITES && seen[i] == 0, what);
            check(prev[i] == before && sprite[i].*field == c, what);
            seen[i] = 1;
            before = i;
        }
    }
    for (uint8_t s : seen) check(s == 1, what);
}

void checklists()
{
    checkchains(headspritesect, prevspritesect, nextspritesect, &spritetype::sectnum, MAXSECTORS,
                "sector lists broken");
    checkchains(headspritestat, prevspritestat, nextspritestat, &spritetype::statnum, MAXSTATUS, "status lists broken");
}

// The view from the first player's eye, drawn as the game draws it.
void drawview()
{
    int16_t p = connecthead;
    drawrooms(posx[p], posy[p], posz[p], ang[p], horiz[p], cursectnum[p]);
    analyzesprites(posx[p], posy[p]);
    drawmasks();
}

// The input of tick t: walking and turning all along, a jump and a use
// now and then, and each weapon in turn, the trigger pressed every other
// tick so that each press is a new one.
input tickinput(int32_t t)
{
    input in{};
    in.fvel = 60;
    in.svel = (int8_t)((t & 4) ? 20 : 0);
    in.avel = 9;
    uint32_t bits = (uint32_t)(((t >> 1) % 5) << 13);
    if ((t & 1) == 0) bits |= 2048;
    if (t % 7 == 3) bits |= 1;     // jump
    if (t % 5 == 2) bits |= 1024;  // use
    in.bits = (uint16_t)bits;
    return in;
}

constexpr int32_t TICKS = 16;  // every sprite's turn in the lists that think once in 16 ticks

}  // namespace

// The board is written by its full name into the private folder, while the
// working folder stays the data folder: tiles are read from their art file
// as they are first drawn, by name.
std::string boardpath;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    boardpath = fuzz::privatefolder() + "/fuzz.map";
    if (boardpath.size() >= sizeof boardfilename) {
        std::fprintf(stderr, "board: %s: name too long\n", boardpath.c_str());
        std::abort();
    }
    if (chdir(QUELBRIN_DATA_DIR) != 0) {
        std::perror(QUELBRIN_DATA_DIR);
        std::abort();
    }
    if (_platform_init(0, nullptr, "fuzz", "fuzz") != 0) std::abort();
    initengine();  // the tables, the palette and its shade tables
    if (loadpics("tiles000.art") != 0) std::abort();
    qloadkvx(0, "voxel000.kvx");
    qloadkvx(1, "voxel001.kvx");
    option[0] = 1;
    option[6] = 0;  // 320 x 200: the smallest view the game makes
    initspritelists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile(boardpath.c_str(), data, size);
    std::snprintf(boardfilename, sizeof boardfilename, "%s", boardpath.c_str());
    int32_t x, y, z;
    int16_t ang0, sect;
    if (loadboard(boardfilename, &x, &y, &z, &ang0, &sect) != 0) return 0;
    check(sect >= -1 && sect < numsectors, "start sector out of range");
    for (int16_t s = 0; s < numsectors; s++) {
        // Queries that follow the sector's walls and their portals.
        const int32_t w = sector[s].wallptr;
        inside(wall[w].x, wall[w].y, s);
        int32_t cz, fz;
        getzsofslope(s, wall[w].x, wall[w].y, &cz, &fz);
        sectorofwall((int16_t)w);
        lastwall((int16_t)w);
    }
    checklists();
    int16_t found = sect;
    updatesector(x, y, &found);

    // The level as the game starts it: every input meets the same game.
    prepareboard(boardfilename);
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        initplayersprite(p);
        numbombs[p] = nummissiles[p] = numgrabbers[p] = 4;
    }
    nummoves = 0;
    drawview();
    for (int32_t t = 0; t < TICKS; t++) fuzz::gametick(tickinput(t));
    checklists();
    drawview();
    return 0;
}
