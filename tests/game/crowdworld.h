// A world full of actors: four rooms in a square, linked by open walls,
// with one player and every other slot of the sprite table taken by
// monsters and box creatures (or, with `oneroom`, all of them in the first
// room). Used to see what a tick costs when sprites crowd the rooms, and
// that it plays the same game however the clip passes find their sprites.
// Needs the tables and the art loaded (the data folder as working folder).
#pragma once
#include <cstdint>

#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "tools/boardbuild/boardbuild.h"

namespace crowdworld {

constexpr int32_t ROOM = 16384;  // side of one room
constexpr int32_t FLOOR = 0, CEILING = -65536;

// Builds the world with `actors` actors (all the table holds when -1);
// returns the number placed (-1 if the board could not be built).
inline int32_t build(bool oneroom, int32_t actors = -1)
{
    bb::clear();
    int32_t rooms[4];
    for (int32_t k = 0; k < 4; k++) {
        int32_t x0 = (k & 1) * ROOM, y0 = (k >> 1) * ROOM;
        rooms[k] = bb::addsector({bb::rect(x0, y0, x0 + ROOM, y0 + ROOM)}, CEILING, FLOOR);
        if (rooms[k] < 0) return -1;
    }
    if (bb::link() < 0) return -1;

    numplayers = 1;
    connecthead = 0;
    connectpoint2[0] = -1;
    myconnectindex = 0;
    randomseed = 17;
    nummoves = 0;
    posx[0] = ROOM;
    posy[0] = ROOM;
    posz[0] = FLOOR - 8192;
    ang[0] = 0;
    cursectnum[0] = (int16_t)rooms[3];
    health[0] = 100;
    spritetype p{};
    p.cstat = CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_HITSCAN;
    p.picnum = PIC_PLAYER;
    p.clipdist = 32;
    p.xrepeat = p.yrepeat = 64;
    p.owner = 4096;
    playersprite[0] = (int16_t)bb::addsprite(posx[0], posy[0], posz[0] + 8192, rooms[3], STAT_PLAYER, &p);

    // A lattice over each room, monsters and creatures taking turns; the
    // headings and genes vary from place to place.
    int32_t placed = 0, most = actors < 0 ? MAXSPRITES - 1 : actors;
    for (int32_t n = 0; placed < most; n++) {
        int32_t room = oneroom ? 0 : n & 3, k = oneroom ? n : n >> 2;
        int32_t x = (room & 1) * ROOM + 256 + (k & 63) * 248, y = (room >> 1) * ROOM + 256 + (k >> 6) * 248;
        spritetype f{};
        f.xrepeat = f.yrepeat = 64;
        f.ang = (int16_t)((n * 389) & 2047);
        f.owner = -1;
        int32_t stat;
        if (n & 1) {
            f.picnum = PIC_MONSTER;
            f.cstat = CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_HITSCAN | CSTAT_SPRITE_CENTRE;
            f.clipdist = (uint8_t)((tilesizx[PIC_MONSTER] * f.xrepeat) >> 7);
            f.extra = f.ang;
            f.lotag = (int16_t)(((f.xrepeat * f.yrepeat) >> 5) & 2047);
            stat = STAT_MONSTER;
        } else {
            f.picnum = PIC_CREATURE;
            f.cstat = CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_HITSCAN;
            f.clipdist = 8;
            f.lotag = (int16_t)(16 | (n >> 1 & 3));  // hunters, of every speed
            stat = STAT_CREATURE;
        }
        int32_t z = FLOOR - ((n & 1) ? tilesizy[PIC_MONSTER] * f.yrepeat * 2 : 0);
        if (bb::addsprite(x, y, z, rooms[room], stat, &f) < 0) break;
        placed++;
    }
    return placed;
}

// One tick of the actors.
inline void tick()
{
    nummoves++;
    statuslistcode();
    health[0] = 100;  // the player outlives the crowd
}

}  // namespace crowdworld
