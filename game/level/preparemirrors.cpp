// Level start: mirrors and y-panning walls from the wall tags, and the
// sprites' own set-up (turning sprites, pickups, monsters).
#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/game.h"

// Mirrors are collected in one pass over the walls and their rooms painted in a second; the sprite
// pass then moves boxes, creatures and monsters to their status lists and sets their blocking.
// preparelevel runs both after the sector tags are scanned and before searchmap, which preloads
// the tile numbers chosen here. A full list takes no more entries and the scan simply goes on.
void preparemirrors()
{
    mirrorcnt = 0;
    ypanningwallcnt = 0;
    // The mirror marker and the mirror tiles are drawn by the mirror code,
    // never as pictures.
    tilesizx[PIC_MIRROR] = tilesizy[PIC_MIRROR] = 0;
    for (int32_t t = PIC_MIRRORTILES; t < PIC_MIRRORTILES + MAXMIRRORS; t++) tilesizx[t] = tilesizy[t] = 0;

    for (int32_t w = 0; w < numwalls; w++) {
        walltype &wal = wall[w];
        if (wal.lotag == 1 && ypanningwallcnt < MAXYPANNING) ypanningwalllist[ypanningwallcnt++] = (int16_t)w;
        const int16_t s = wal.nextsector;
        if (s < 0 || s >= numsectors || wal.overpicnum != PIC_MIRROR || (wal.cstat & CSTAT_WALL_ONEWAY) == 0) continue;
        sectortype &sec = sector[s];
        if (sec.floorstat & SECTSTAT_PARALLAX) {
            // Another mirror already looks into this room: share its tile.
            wal.overpicnum = sec.ceilingpicnum;
        } else if (mirrorcnt < MAXMIRRORS) {
            // Slot and tile number go together: the third mirror is slot 2 and draws with
            // PIC_MIRRORTILES + 2.
            const int16_t t = (int16_t)(PIC_MIRRORTILES + mirrorcnt);
            sec.ceilingpicnum = sec.floorpicnum = wal.overpicnum = t;
            sec.floorstat |= SECTSTAT_PARALLAX;
            mirrorsector[mirrorcnt] = s;
            mirrorwall[mirrorcnt] = (int16_t)w;
            mirrorcnt++;
        }
    }
    // This waits for the scan to end because PIC_MIRROR is also what the scan looks for: painted
    // earlier, a room's own one-way portals could be taken for further mirrors.
    for (int32_t i = 0; i < mirrorcnt; i++) {
        const sectortype &sec = sector[mirrorsector[i]];
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++)
            wall[w].picnum = wall[w].overpicnum = PIC_MIRROR;
    }
}

void preparesprites()
{
    turnspritecnt = 0;
    for (int16_t i = 0; i < MAXSPRITES; i++) {
        spritetype &spr = sprite[i];
        // The map's tag has to be read here, since the branches below overwrite lotag.
        if (spr.lotag == 3 && turnspritecnt < MAXTURNSPRITES) turnspritelist[turnspritecnt++] = i;
        if (spr.statnum < 0 || spr.statnum >= MAXSTATUS) continue;
        if (spr.picnum == PIC_BOX || spr.picnum == PIC_CREATURE) {
            spr.cstat |= CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_HITSCAN;
            spr.lotag = 96;
            changespritestat(i, spr.picnum == PIC_BOX ? STAT_PLACED : STAT_CREATURE);
        } else if (spr.picnum == PIC_MONSTER) {
            if ((spr.cstat & CSTAT_SPRITE_CENTRE) == 0) {
                // Raises z by half the sprite's height to match the centred flag: a tile 64 high
                // at yrepeat 64 moves up 64 * 64 * 2 = 8192. A sprite already centred keeps its z.
                spr.z = wsub(spr.z, spr.yrepeat * tilesizy[PIC_MONSTER] * 2);
                spr.cstat |= CSTAT_SPRITE_CENTRE;
            }
            spr.extra = spr.ang;
            spr.clipdist = (uint8_t)((tilesizx[spr.picnum] * spr.xrepeat) >> 7);
            if (spr.statnum != STAT_MONSTER) changespritestat(i, STAT_IDLE);
            spr.cstat |= CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_HITSCAN;
            spr.lotag = (int16_t)(((spr.xrepeat * spr.yrepeat) >> 5) & 2047);
        }
    }
    // Taken after the loop so that the old positions include the monsters' shifted z.
    for (int32_t i = 0; i < MAXSPRITES; i++) osprite[i] = spritepos{sprite[i].x, sprite[i].y, sprite[i].z};
}
