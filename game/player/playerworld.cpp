// Small world helpers of the players' part: finding the sector that holds a
// point in three dimensions, teleporting between paired warp sectors, and
// whether two sectors touch.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/effects/effects.h"
#include "game/game.h"

// (x, y) inside sector s and z between its ceiling and floor there.
static bool holds(int16_t s, int32_t x, int32_t y, int32_t z)
{
    if (inside(x, y, s) != 1) return false;
    int32_t cz, fz;
    getzsofslope(s, x, y, &cz, &fz);
    return z >= cz && z <= fz;
}

void updatesectorz(int32_t x, int32_t y, int32_t z, int16_t *sectnum)
{
    int16_t s = *sectnum;
    if (s >= 0 && s < numsectors) {
        if (holds(s, x, y, z)) return;
        int32_t end = sector[s].wallptr + sector[s].wallnum;
        for (int32_t w = sector[s].wallptr; w < end; w++) {
            int16_t n = wall[w].nextsector;
            if (n >= 0 && n < numsectors && holds(n, x, y, z)) {
                *sectnum = n;
                return;
            }
        }
    }
    for (int16_t i = (int16_t)(numsectors - 1); i >= 0; i--)
        if (holds(i, x, y, z)) {
            *sectnum = i;
            return;
        }
    *sectnum = -1;
}

void warp(int32_t *x, int32_t *y, int32_t *z, int16_t *daang, int16_t *dasector)
{
    int16_t s = *dasector;
    // A sector outside the board has no walls to stand on: nothing moves.
    if (s < 0 || s >= numsectors) return;
    int32_t cnt = warpsectorcnt < 0 ? 0 : (warpsectorcnt > MAXWARPSECTORS ? MAXWARPSECTORS : warpsectorcnt);
    for (int32_t i = 0; i < cnt; i++) {
        if (warpsectorlist[i] != s) continue;
        // Cyclically from the next entry; the search may come back to s.
        for (int32_t k = 1; k <= cnt; k++) {
            int16_t t = warpsectorlist[(i + k) % cnt];
            if (t >= 0 && t < numsectors && sector[t].hitag == sector[s].hitag) {
                s = t;
                break;
            }
        }
        break;
    }
    *dasector = s;

    const sectortype &sec = sector[s];
    if (sec.wallnum <= 0) return;
    int32_t sx = 0, sy = 0;
    int32_t end = sec.wallptr + sec.wallnum;
    for (int32_t w = sec.wallptr; w < end; w++) {
        sx = wadd(sx, wall[w].x);
        sy = wadd(sy, wall[w].y);
    }
    *x = sx / sec.wallnum;
    *y = sy / sec.wallnum;
    *z = wsub(sec.floorz, 8192);
    updatesector(*x, *y, dasector);

    // Face the way out: the middle of the last wall that opens onto a
    // neighbour.
    for (int32_t w = end - 1; w >= sec.wallptr; w--) {
        if (wall[w].nextsector < 0) continue;
        const walltype &a = wall[w];
        const walltype &b = wall[a.point2];
        int32_t mx = (int32_t)(((int64_t)a.x + b.x) >> 1), my = (int32_t)(((int64_t)a.y + b.y) >> 1);
        *daang = (int16_t)getangle(wsub(mx, *x), wsub(my, *y));
        break;
    }
    wsay("warp.wav", 3072, 192, 192);
    wsay("warp.wav", 4096, 256, 256);
}

void warpsprite(int16_t spritenum)
{
    spritetype &spr = sprite[spritenum];
    int16_t s = spr.sectnum;
    warp(&spr.x, &spr.y, &spr.z, &spr.ang, &s);
    osprite[spritenum] = {spr.x, spr.y, spr.z};
    if (s < 0) return;
    changespritesect(spritenum, s);
    uint8_t bit = (uint8_t)(1 << (spritenum & 7));
    if (show2dsector[s >> 3] & (1 << (s & 7)))
        show2dsprite[spritenum >> 3] |= bit;
    else
        show2dsprite[spritenum >> 3] &= (uint8_t)~bit;
}

int32_t testneighborsectors(int16_t sect1, int16_t sect2)
{
    if (sect1 < 0 || sect1 >= numsectors || sect2 < 0 || sect2 >= numsectors) return 0;
    int16_t few = sect2, other = sect1;
    if (sector[sect1].wallnum < sector[sect2].wallnum) few = sect1, other = sect2;
    const sectortype &sec = sector[few];
    for (int32_t w = sec.wallptr + sec.wallnum - 1; w >= sec.wallptr; w--)
        if (wall[w].nextsector == other) return 1;
    return 0;
}
