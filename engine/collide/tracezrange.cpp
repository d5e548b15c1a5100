// getzrange: the lowest ceiling and the highest floor that a body of
// radius walldist touches, from the sectors around it and the blocking
// sprites above and below it.
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/internal.h"

using namespace clipshared;

namespace {

// A sprite's bottom B and top T if it lies under or over the body (face and
// wall sprites: touching the body's square; floor sprites: under the point
// with a margin of walldist + 4).
bool spriteextent(int32_t j, int32_t x, int32_t y, int32_t z, int32_t walldist, int32_t *bottom, int32_t *top)
{
    const spritetype &spr = sprite[j];
    switch (spr.cstat & 48) {
    case 0: {
        int32_t k = wadd(wadd(walldist, spr.clipdist * 4), 1);
        if (klabs(wsub(spr.x, x)) > k || klabs(wsub(spr.y, y)) > k) return false;
        int32_t h;
        *bottom = spritebottom(spr, &h);
        *top = wsub(*bottom, h);
        return true;
    }
    case 16: {
        int32_t x1, y1, x2, y2;
        wallspriteends(spr, &x1, &y1, &x2, &y2);
        if (clipinsideboxline(x, y, x1, y1, x2, y2, wadd(walldist, 1)) == 0) return false;
        int32_t h;
        *bottom = spritebottom(spr, &h);
        *top = wsub(*bottom, h);
        return true;
    }
    case 32: {
        if ((spr.cstat & 64) && ((z > spr.z) == ((spr.cstat & 8) == 0))) return false;
        int32_t a = spr.ang & 2047;
        floorspritecorners(spr, rxi, ryi);
        int32_t d = wadd(walldist, 4);
        int32_t ox = mulscale14(sintable[(a + 256) & 2047], d);
        int32_t oy = mulscale14(sintable[(a - 256) & 2047], d);
        int32_t rx[4], ry[4];
        for (int32_t i = 0; i < 4; i++) {
            rx[i] = wsub(rxi[i], x);
            ry[i] = wsub(ryi[i], y);
        }
        rx[0] = wadd(rx[0], ox);
        ry[0] = wadd(ry[0], oy);
        rx[1] = wsub(rx[1], oy);
        ry[1] = wadd(ry[1], ox);
        rx[2] = wsub(rx[2], ox);
        ry[2] = wsub(ry[2], oy);
        rx[3] = wadd(rx[3], oy);
        ry[3] = wsub(ry[3], ox);
        if (!insidequad(rx, ry)) return false;
        *bottom = *top = spr.z;
        return true;
    }
    default: return false;  // voxel models are not counted
    }
}

}  // namespace

void getzrange(int32_t x, int32_t y, int32_t z, int16_t sectnum, int32_t *ceilz, int32_t *ceilhit, int32_t *florz,
               int32_t *florhit, int32_t walldist, uint32_t cliptype)
{
    if (!validsector(sectnum)) {
        *ceilz = INT32_MIN;
        *ceilhit = -1;
        *florz = INT32_MAX;
        *florhit = -1;
        return;
    }
    int32_t wallmask = (int32_t)(cliptype & 65535), spritemask = (int32_t)(cliptype >> 16);

    // The box the body's neighbours are searched in, and inside it, 1024
    // smaller on every side, the box whose sectors' heights count.
    const int32_t margin = 1024;
    int32_t r = wadd(walldist, margin + 1);
    int32_t xmin = wsub(x, r), ymin = wsub(y, r), xmax = wadd(x, r), ymax = wadd(y, r);

    getzsofslope(sectnum, x, y, ceilz, florz);
    *ceilhit = *florhit = sectnum + 16384;

    startsectors(sectnum);
    for (int32_t i = 0; i < clipsectnum; i++) {
        int32_t sec = clipsectorlist[i];
        int32_t startwall = sector[sec].wallptr, endwall = startwall + sector[sec].wallnum;
        for (int32_t w = startwall; w < endwall; w++) {
            const walltype &wal = wall[w], &wal2 = wall[wal.point2];
            int32_t k = nextsect(wal);
            if (k < 0) continue;
            int32_t x1 = wal.x, y1 = wal.y, x2 = wal2.x, y2 = wal2.y;
            if ((x1 < xmin && x2 < xmin) || (x1 > xmax && x2 > xmax)) continue;
            if ((y1 < ymin && y2 < ymin) || (y1 > ymax && y2 > ymax)) continue;
            int32_t dx = wsub(x2, x1), dy = wsub(y2, y1);
            if (wmul(dx, wsub(y, y1)) < wmul(wsub(x, x1), dy)) continue;
            int32_t dax = (dx > 0) ? wmul(dx, wsub(ymin, y1)) : wmul(dx, wsub(ymax, y1));
            int32_t day = (dy > 0) ? wmul(dy, wsub(xmax, x1)) : wmul(dy, wsub(xmin, x1));
            if (dax >= day) continue;
            if (wal.cstat & wallmask) continue;

            // A neighbour whose own ceiling or floor the body could not pass
            // by is not reached through this portal.
            const sectortype &ns = sector[k];
            if (!editstatus) {
                if (!(ns.ceilingstat & 1) && z <= wadd(ns.ceilingz, 768)) continue;
                if (!(ns.floorstat & 1) && z >= wsub(ns.floorz, 768)) continue;
            }
            addsector(k);

            if ((x1 < wadd(xmin, margin) && x2 < wadd(xmin, margin)) ||
                (x1 > wsub(xmax, margin) && x2 > wsub(xmax, margin)))
                continue;
            if ((y1 < wadd(ymin, margin) && y2 < wadd(ymin, margin)) ||
                (y1 > wsub(ymax, margin) && y2 > wsub(ymax, margin)))
                continue;
            if (wadd(dax, wmul(klabs(dx), margin)) >= wsub(day, wmul(klabs(dy), margin))) continue;

            int32_t cz, fz;
            getzsofslope((int16_t)k, x, y, &cz, &fz);
            if (cz > *ceilz) {
                *ceilz = cz;
                *ceilhit = k + 16384;
            }
            if (fz < *florz) {
                *florz = fz;
                *florhit = k + 16384;
            }
        }
    }

    // Face sprites count within walldist + clipdist * 4 + 1 of the point,
    // and clipdist is at most 255.
    int64_t reach = (int64_t)walldist + 255 * 4 + 1;
    clipindex::query q{(int64_t)x - reach,
                       (int64_t)y - reach,
                       (int64_t)x + reach,
                       (int64_t)y + reach,
                       spritemask,
                       true,
                       x,
                       y,
                       walldist};
    for (int32_t i = 0; i < clipsectnum; i++) {
        forsectorspritesin(clipsectorlist[i], q, [&](int32_t j) {
            if (!(sprite[j].cstat & spritemask)) return;
            int32_t bottom, top;
            if (!spriteextent(j, x, y, z, walldist, &bottom, &top)) return;
            if (z > bottom && bottom > *ceilz) {
                *ceilz = bottom;
                *ceilhit = j + 49152;
            }
            if (z < top && top < *florz) {
                *florz = top;
                *florhit = j + 49152;
            }
        });
    }
}
