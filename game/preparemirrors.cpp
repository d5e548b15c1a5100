// Level start: mirrors and y-panning walls from the wall tags, and the
// sprites' own set-up (turning sprites, pickups, monsters).
#include "engine/engine.h"
#include "game/game.h"

// The first pass gives each room behind a mirror wall its own tile, from 4000 up; the second marks
// the walls of those rooms.
void preparemirrors()
{
    mirrorcnt = 0;
    ypanningwallcnt = 0;
    // The mirror marker and the mirror tiles are drawn by the mirror code,
    // never as pictures.
    tilesizx[165] = tilesizy[165] = 0;
    for (int32_t t = 4000; t < 4000 + MAXMIRRORS; t++) tilesizx[t] = tilesizy[t] = 0;

    for (int32_t w = 0; w < numwalls; w++) {
        walltype &wal = wall[w];
        if (wal.lotag == 1 && ypanningwallcnt < MAXYPANNING) ypanningwalllist[ypanningwallcnt++] = (int16_t)w;
        const int16_t s = wal.nextsector;
        if (s < 0 || s >= numsectors || wal.overpicnum != 165 || (wal.cstat & 32) == 0) continue;
        sectortype &sec = sector[s];
        // The floor bit set below marks a room as claimed, and its ceiling picture then holds the
        // tile to share.
        if (sec.floorstat & 1) {
            // Another mirror already looks into this room: share its tile.
            wal.overpicnum = sec.ceilingpicnum;
        } else if (mirrorcnt < MAXMIRRORS) {
            const int16_t t = (int16_t)(4000 + mirrorcnt);
            sec.ceilingpicnum = sec.floorpicnum = wal.overpicnum = t;
            sec.floorstat |= 1;
            mirrorsector[mirrorcnt] = s;
            mirrorwall[mirrorcnt] = (int16_t)w;
            mirrorcnt++;
        }
    }
    // Kept out of the scan above, which would otherwise take these walls' new 165 for mirror
    // markers.
    for (int32_t i = 0; i < mirrorcnt; i++) {
        const sectortype &sec = sector[mirrorsector[i]];
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) wall[w].picnum = wall[w].overpicnum = 165;
    }
}

void preparesprites()
{
    turnspritecnt = 0;
    for (int16_t i = 0; i < MAXSPRITES; i++) {
        spritetype &spr = sprite[i];
        // Tested first because the branches below overwrite lotag.
        if (spr.lotag == 3 && turnspritecnt < MAXTURNSPRITES) turnspritelist[turnspritecnt++] = i;
        if (spr.statnum < 0 || spr.statnum >= MAXSTATUS) continue;
        if (spr.picnum == 114 || spr.picnum == 115) {
            spr.cstat |= 0x101;
            spr.lotag = 96;
            changespritestat(i, spr.picnum == 114 ? 0 : 10);
        } else if (spr.picnum == 110) {
            if ((spr.cstat & 128) == 0) {
                // Moves the origin up by half the sprite's height, as bit 128 centres the picture
                // on z: 64 pixels at yrepeat 32 give 4096. Testing the bit prevents a second
                // shift.
                spr.z = wsub(spr.z, spr.yrepeat * tilesizy[110] * 2);
                spr.cstat |= 128;
            }
            spr.extra = spr.ang;
            spr.clipdist = (uint8_t)((tilesizx[spr.picnum] * spr.xrepeat) >> 7);
            if (spr.statnum != 1) changespritestat(i, 2);
            spr.cstat |= 0x101;
            // Larger sprites get a larger value: 64 by 64 gives 128. Even 255 by 255 gives 2032,
            // so the mask cuts nothing.
            spr.lotag = (int16_t)(((spr.xrepeat * spr.yrepeat) >> 5) & 2047);
        }
    }
    // Done last, so that the old positions include the z shifts above and nothing appears to move
    // in the first frame.
    for (int32_t i = 0; i < MAXSPRITES; i++) osprite[i] = spritepos{sprite[i].x, sprite[i].y, sprite[i].z};
}
