// A saved game in memory: every value the save file holds, in the types
// the game keeps them in. Saving copies the game into it and writes it out;
// loading reads a file into it, checks it, and only then copies it into the
// game, so a damaged file changes nothing.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"

// Entries of the warp list the fixed streams keep; a level may hold up to
// MAXWARPSECTORS, and the current layout keeps the rest after them.
constexpr int32_t SAVEDWARPS = 16;

// The layouts a save file comes in, each the one before with more streams
// after it: the fixed streams alone (the plain layout other programs
// write); then the move count and a check value over the whole file; now
// the move count, this layout's number, the whole warp list, and the check
// value.
constexpr int32_t LAYOUTPLAIN = 0, LAYOUTMOVES = 1, LAYOUTWARPS = 2;

struct savestate {
    int16_t numplayers, myconnectindex, connecthead, connectpoint2[MAXPLAYERS];
    int32_t posx[MAXPLAYERS], posy[MAXPLAYERS], posz[MAXPLAYERS], horiz[MAXPLAYERS];
    int32_t zoom[MAXPLAYERS], hvel[MAXPLAYERS];
    int16_t ang[MAXPLAYERS], cursectnum[MAXPLAYERS], ocursectnum[MAXPLAYERS];
    int16_t playersprite[MAXPLAYERS], deaths[MAXPLAYERS];
    int32_t lastchaingun[MAXPLAYERS], health[MAXPLAYERS];
    int16_t numgrabbers[MAXPLAYERS], nummissiles[MAXPLAYERS], numbombs[MAXPLAYERS];
    int32_t flytime[MAXPLAYERS];
    int16_t oflags[MAXPLAYERS];
    uint8_t dimensionmode[MAXPLAYERS], revolvedoorstat[MAXPLAYERS];
    int16_t revolvedoorang[MAXPLAYERS], revolvedoorrotang[MAXPLAYERS];
    int32_t revolvedoorx[MAXPLAYERS], revolvedoory[MAXPLAYERS];

    int16_t numsectors;
    sectortype sector[MAXSECTORS];
    int16_t numwalls;
    walltype wall[MAXWALLS];
    spritetype sprite[MAXSPRITES];
    int16_t headspritesect[MAXSECTORS + 1], prevspritesect[MAXSPRITES], nextspritesect[MAXSPRITES];
    int16_t headspritestat[MAXSTATUS + 1], prevspritestat[MAXSPRITES], nextspritestat[MAXSPRITES];

    int32_t fvel, svel, avel, locselectedgun;
    input loc, oloc;
    int32_t locselectedgun2;
    input loc2, sync[MAXPLAYERS], osync[MAXPLAYERS];
    char boardfilename[80];
    int16_t screenpeek, oldmousebstatus, brightness;
    int16_t neartagsector, neartagwall, neartagsprite;
    int32_t lockclock, neartagdist, neartaghitdist;

    int16_t turnspritelist[MAXTURNSPRITES], turnspritecnt;
    // The fixed streams keep the first SAVEDWARPS entries and their count
    // (fixedwarpcnt, at most SAVEDWARPS); the current layout then the whole
    // count and the entries after them.
    int16_t warpsectorlist[MAXWARPSECTORS], warpsectorcnt, fixedwarpcnt;
    int16_t xpanningsectorlist[MAXXPANNING], xpanningsectorcnt;
    int16_t ypanningwalllist[MAXYPANNING], ypanningwallcnt;
    int16_t floorpanninglist[MAXFLOORPANNING], floorpanningcnt;
    int16_t dragsectorlist[MAXDRAGSECTORS], dragxdir[MAXDRAGSECTORS], dragydir[MAXDRAGSECTORS];
    int16_t dragsectorcnt;
    int32_t dragx1[MAXDRAGSECTORS], dragy1[MAXDRAGSECTORS], dragx2[MAXDRAGSECTORS];
    int32_t dragy2[MAXDRAGSECTORS], dragfloorz[MAXDRAGSECTORS];
    int16_t swingcnt, swingwall[MAXSWINGDOORS][5], swingsector[MAXSWINGDOORS];
    int16_t swingangopen[MAXSWINGDOORS], swingangclosed[MAXSWINGDOORS];
    int16_t swingangopendir[MAXSWINGDOORS], swingang[MAXSWINGDOORS], swinganginc[MAXSWINGDOORS];
    int32_t swingx[MAXSWINGDOORS][8], swingy[MAXSWINGDOORS][8];
    int16_t revolvesector[MAXREVOLVE], revolveang[MAXREVOLVE], revolvecnt;
    int32_t revolvex[MAXREVOLVE][MAXREVOLVEWALLS], revolvey[MAXREVOLVE][MAXREVOLVEWALLS];
    int32_t revolvepivotx[MAXREVOLVE], revolvepivoty[MAXREVOLVE];
    int16_t subwaytracksector[MAXSUBWAYS][MAXSUBWAYSECTORS], subwaynumsectors[MAXSUBWAYS];
    int16_t subwaytrackcnt;
    int32_t subwaystop[MAXSUBWAYS][MAXSUBWAYSTOPS], subwaystopcnt[MAXSUBWAYS];
    int32_t subwaytrackx1[MAXSUBWAYS], subwaytracky1[MAXSUBWAYS];
    int32_t subwaytrackx2[MAXSUBWAYS], subwaytracky2[MAXSUBWAYS];
    int32_t subwayx[MAXSUBWAYS], subwaygoalstop[MAXSUBWAYS], subwayvel[MAXSUBWAYS];
    int32_t subwaypausetime[MAXSUBWAYS];
    int16_t waterfountainwall[MAXPLAYERS], waterfountaincnt[MAXPLAYERS], slimesoundcnt[MAXPLAYERS];
    // Where each animation's coordinate lives, as a byte offset from the
    // start of the sector table (ceilingz of sector i at i * 40 + 4, floorz
    // at i * 40 + 8), or past the sector table into the wall table.
    int32_t animateoffset[MAXANIMATES];
    int32_t animategoal[MAXANIMATES], animatevel[MAXANIMATES], animateacc[MAXANIMATES];
    int32_t animatecnt;
    int32_t totalclock, numframes, randomseed;
    int16_t numpalookups;
    int32_t visibility, parallaxvisibility;
    uint8_t parallaxtype;
    int32_t parallaxyoffs;
    int16_t pskyoff[MAXPSKYTILES], pskybits;
    int16_t mirrorcnt, mirrorwall[MAXMIRRORS], mirrorsector[MAXMIRRORS];
    // After the fixed streams: a reader of the plain layout stops before it.
    int32_t nummoves;
    // The layout the file came in: what it does not hold (the move count,
    // the warp entries past the first SAVEDWARPS), a load leaves as it is.
    int32_t layout;
};

// The whole game into s, and s into the game.
void capturesave(savestate &s);
void restoresave(const savestate &s);
// Writes s as the file's streams in the current layout, the check value
// over every byte before it read back from path (the file fil writes);
// false when a write failed. plain writes the fixed streams only, the
// layout other programs read.
bool writesave(const savestate &s, FILE *fil, const char *path, bool plain = false);
// Reads the streams of an open file into s; false when one is missing, cut
// short or not well formed, the layout is none this build knows, or the
// check value disagrees. s.layout says which layout the file has.
bool readsave(savestate &s, int32_t fil);
// What a save holds as its streams hold it, back to back and uncompressed:
// every value little-endian at its width in the file, records packed as in
// the file, the mirror lists at their count, then the move count and the
// warp streams of the current layout (no layout number, no check value).
// For changing what a save holds and writing it again well formed (the
// fuzz target does). unpacksave reads bytes past n as 0, and keeps a count
// outside its table as it is, reading no more records than the table
// holds: writesave writes it so, and a load refuses it.
std::vector<uint8_t> packsave(const savestate &s);
void unpacksave(savestate &s, const uint8_t *b, size_t n);
// True when every count lies inside its table and every index and list
// link of s is one the game can follow.
bool checksave(const savestate &s);
