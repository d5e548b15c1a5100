// cansee: do two points see each other? The sight line walks the sectors
// through the portals it crosses; a solid or one-way wall, or a crossing
// above a ceiling or below a floor on either side, blocks it.
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/internal.h"

using namespace clipshared;

int32_t cansee(int32_t x1, int32_t y1, int32_t z1, int16_t sect1, int32_t x2, int32_t y2, int32_t z2, int16_t sect2)
{
    if (x1 == x2 && y1 == y2) return sect1 == sect2;
    if (!validsector(sect1)) return 0;
    int32_t x21 = wsub(x2, x1), y21 = wsub(y2, y1), z21 = wsub(z2, z1);

    startsectors(sect1);
    for (int32_t i = 0; i < clipsectnum; i++) {
        int32_t sec = clipsectorlist[i];
        int32_t startwall = sector[sec].wallptr, endwall = startwall + sector[sec].wallnum;
        for (int32_t w = startwall; w < endwall; w++) {
            const walltype &wal = wall[w], &wal2 = wall[wal.point2];
            int32_t x31 = wsub(wal.x, x1), y31 = wsub(wal.y, y1);
            int32_t x34 = wsub(wal.x, wal2.x), y34 = wsub(wal.y, wal2.y);
            // Only walls the line crosses from their front side, within
            // both segments (0 <= t < bot, compared unsigned).
            int32_t bot = wsub(wmul(y21, x34), wmul(x21, y34));
            if (bot <= 0) continue;
            int32_t t = wsub(wmul(y21, x31), wmul(x21, y31));
            if ((uint32_t)t >= (uint32_t)bot) continue;
            t = wsub(wmul(y31, x34), wmul(x31, y34));
            if ((uint32_t)t >= (uint32_t)bot) continue;

            int32_t ns = nextsect(wal);
            if (ns < 0 || (wal.cstat & 32)) return 0;
            t = divscale24(t, bot);
            int32_t x = wadd(x1, mulscale24(x21, t));
            int32_t y = wadd(y1, mulscale24(y21, t));
            int32_t z = wadd(z1, mulscale24(z21, t));
            int32_t cz, fz;
            getzsofslope((int16_t)sec, x, y, &cz, &fz);
            if (z <= cz || z >= fz) return 0;
            getzsofslope((int16_t)ns, x, y, &cz, &fz);
            if (z <= cz || z >= fz) return 0;
            addsector(ns);
        }
    }
    return listedsector(sect2) ? 1 : 0;
}
