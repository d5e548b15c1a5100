// The players at level start: every one at the board's start, this
// machine's prediction with him, each player's sprite once he is in the
// game, and the search for a place to respawn.
#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

void prepareplayers()
{
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
        posx[i] = oposx[i] = posx[0];
        posy[i] = oposy[i] = posy[0];
        posz[i] = oposz[i] = posz[0];
        ang[i] = oang[i] = ang[0];
        cursectnum[i] = ocursectnum[i] = cursectnum[0];
        horiz[i] = ohoriz[i] = 100;
        zoom[i] = ozoom[i] = 768;
        lastchaingun[i] = 0;
        health[i] = 100;
        numbombs[i] = nummissiles[i] = numgrabbers[i] = 0;
        flytime[i] = 0;
        deaths[i] = 0;
        playersprite[i] = -1;
        dimensionmode[i] = 3;
    }
    screensize = (int16_t)xdim;

    restartprediction(0);
    // The bar was drawn when the video mode was set, before these values:
    // show the ones the level starts with.
    drawstatusbar(screenpeek);
}

void initplayersprite(int16_t snum)
{
    if (snum < 0 || snum >= MAXPLAYERS || playersprite[snum] >= 0) return;
    const int32_t i = insertsprite(cursectnum[snum], STAT_PLAYER);
    if (i < 0) return;  // no sector, or every sprite in use
    spritetype &spr = sprite[i];
    spr.x = posx[snum];
    spr.y = posy[snum];
    spr.z = wadd(posz[snum], 8192);
    spr.cstat = CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_HITSCAN;
    spr.picnum = PIC_PLAYER;
    spr.shade = 0;
    spr.pal = (uint8_t)snum;
    spr.clipdist = 32;
    spr.xrepeat = spr.yrepeat = 64;
    spr.xoffset = spr.yoffset = 0;
    spr.ang = ang[snum];
    spr.xvel = spr.yvel = spr.zvel = 0;
    spr.owner = (int16_t)(snum + 4096);
    spr.lotag = spr.hitag = spr.extra = 0;
    playersprite[snum] = (int16_t)i;
    osprite[i] = spritepos{spr.x, spr.y, spr.z};
    const int16_t s = spr.sectnum;
    if (show2dsector[s >> 3] & pow2char[s & 7])
        show2dsprite[i >> 3] |= pow2char[i & 7];
    else
        show2dsprite[i >> 3] &= (uint8_t)~pow2char[i & 7];

    // Each player's colour range (192..223) shows in a colour of his own.
    static const uint8_t colourstart[8] = {192, 128, 32, 224, 64, 96, 160, 192};
    uint8_t remap[256];
    for (int32_t j = 0; j < 256; j++) remap[j] = (uint8_t)j;
    if (snum >= 1 && snum <= 7)
        for (int32_t k = 0; k < 32; k++) remap[192 + k] = (uint8_t)(colourstart[snum] + k);
    makepalookup(snum, remap, 0, 0, 0, 1);
}

// The first test of a respawn sector: room to stand, no tags, a floor.
static bool openfloor(int16_t s)
{
    const sectortype &sec = sector[s];
    return (int64_t)sec.ceilingz + 2048 < sec.floorz && sec.lotag == 0 && sec.hitag == 0 &&
           (sec.floorstat & SECTSTAT_PARALLAX) == 0;
}

void findrandomspot(int32_t *x, int32_t *y, int16_t *sectnum)
{
    if (numsectors <= 0) return;
    // A board where no sector could ever pass the first test would keep
    // drawing for ever: give up at once, and also after many draws in a
    // row that all fail it.
    bool any = false;
    for (int16_t s = 0; s < numsectors && !any; s++) any = openfloor(s);
    if (!any) return;

    for (int32_t tries = 0; tries < 257; tries++) {
        int16_t s = -1;
        for (int32_t draws = 0; draws < 65536; draws++) {
            const int16_t d = (int16_t)((krand() * numsectors) >> 16);
            if (openfloor(d)) {
                s = d;
                break;
            }
        }
        if (s < 0) return;

        const sectortype &sec = sector[s];
        int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
        int64_t sx = 0, sy = 0;
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) {
            const walltype &wal = wall[w];
            if (wal.x < x1) x1 = wal.x;
            if (wal.x > x2) x2 = wal.x;
            if (wal.y < y1) y1 = wal.y;
            if (wal.y > y2) y2 = wal.y;
            sx += wal.x;
            sy += wal.y;
        }
        if (sec.wallnum <= 0 || (int64_t)x2 - x1 <= 256 || (int64_t)y2 - y1 <= 256) continue;
        int32_t dax = (int32_t)(sx / sec.wallnum), day = (int32_t)(sy / sec.wallnum);
        if (inside(dax, day, s) != 1) continue;
        int16_t dasect = s;
        if (pushmove(&dax, &day, wsub(sec.floorz, 8192), &dasect, 128, 1024, 1024, CLIPMASK_WALK) < 0) continue;
        *x = dax;
        *y = day;
        *sectnum = dasect;
        return;
    }
}
