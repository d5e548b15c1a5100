// The map reveal at level start: everything reachable from the start sector
// is shown on the overhead map, and its tiles are loaded now rather than in
// the middle of the first frames.
#include "engine/engine.h"
#include "game/game.h"

static void preload(int32_t t)
{
    if (t >= 0 && t < MAXTILES && waloff[t] == 0) loadtile((int16_t)t);
}

static void mark(uint8_t *bits, int32_t i) { bits[i >> 3] |= pow2char[i & 7]; }
static bool marked(const uint8_t *bits, int32_t i) { return (bits[i >> 3] & pow2char[i & 7]) != 0; }

void searchmap(int16_t startsector)
{
    if (startsector < 0 || startsector >= numsectors) return;
    for (uint8_t &b : show2dsector) b = 0;
    for (uint8_t &b : show2dwall) b = 0;
    for (uint8_t &b : show2dsprite) b = 0;
    automapping = 0;

    // Each sector enters the queue once, when it is first marked, so the
    // queue never holds more than every sector.
    static int16_t tempshort[MAXSECTORS];
    int32_t head = 0, tail = 0;
    tempshort[tail++] = startsector;
    mark(show2dsector, startsector);
    preload(sector[startsector].ceilingpicnum);
    preload(sector[startsector].floorpicnum);
    while (head < tail) {
        const int16_t s = tempshort[head++];
        const sectortype &sec = sector[s];
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) {
            const walltype &wal = wall[w];
            mark(show2dwall, w);
            preload(wal.picnum);
            if (wal.overpicnum < 4096) preload(wal.overpicnum);
            const int16_t n = wal.nextsector;
            if (n >= 0 && n < numsectors && !marked(show2dsector, n)) {
                mark(show2dsector, n);
                preload(sector[n].ceilingpicnum);
                preload(sector[n].floorpicnum);
                tempshort[tail++] = n;
            }
        }
        for (int16_t i = headspritesect[s]; i >= 0; i = nextspritesect[i]) {
            mark(show2dsprite, i);
            preload(sprite[i].picnum);
        }
    }
}
