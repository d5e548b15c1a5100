// Masked walls: the overpicnum texture of a two-sided wall, drawn between
// the lower ceiling and the higher floor of the sectors it joins, cut by
// the walls in front of it.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"

namespace {

// Holds the far sector's ceiling line until it is merged into uwall, then its floor line for
// dwall.
int16_t othermost[MAXVIEWCOLS];

}  // namespace

void drawmaskwall(int16_t damaskwallcnt)
{
    if (damaskwallcnt < 0 || damaskwallcnt >= MAXWALLSB) return;
    const int32_t z = maskwall[damaskwallcnt];
    // The last slot is the scratch entry that wall sprites project into, so it never names a
    // masked wall.
    if (z < 0 || z >= MAXWALLSB - 1) return;
    const int32_t wallnum = thewall[z];
    const walltype *wal = &wall[wallnum];
    const int32_t sectnum = thesector[z], nextsectnum = wal->nextsector;
    if (nextsectnum < 0 || nextsectnum >= numsectors) return;
    const sectortype *sec = &sector[sectnum], *nsec = &sector[nextsectnum];
    const int32_t x1 = xb1[z], x2 = xb2[z];
    if (x1 < 0 || x2 >= xdimen || x1 > x2) return;

    // Between the lower of the two ceilings and the higher of the floors.
    wallmost(uwall, z, sectnum, 0);
    wallmost(othermost, z, nextsectnum, 0);
    // Rows grow downwards, so the larger value is the lower ceiling. Comparing column by column
    // also copes with ceilings that cross along the wall.
    for (int32_t x = x1; x <= x2; x++)
        if (othermost[x] > uwall[x]) uwall[x] = othermost[x];
    wallmost(dwall, z, sectnum, 1);
    wallmost(othermost, z, nextsectnum, 1);
    for (int32_t x = x1; x <= x2; x++)
        if (othermost[x] < dwall[x]) dwall[x] = othermost[x];

    prepwall(z, wal);

    columnsurface w;
    w.picnum = surfacetile(wal->overpicnum, (int16_t)(wallnum + 16384));
    w.xpanning = wal->xpanning;
    w.shade = wal->shade;
    w.vis = sectorvis(globalvisibility, sec);
    w.pal = wal->pal;
    w.horiz = globalhoriz;
    // Rounds the height's power of two up: a tile 96 rows high starts at 6 (64 rows), becomes 7,
    // and gives a shift of 25.
    int32_t b = picsiz[w.picnum] >> 4;
    if (pow2long[b] != tilesizy[w.picnum]) b++;
    w.shiftval = 32 - b;
    w.yscale = shiftby(wal->yrepeat, w.shiftval - 19);

    int32_t refz;
    // Z grows downwards: the texture hangs from the lower ceiling, or with bit 4 set is anchored
    // at the higher floor.
    if ((wal->cstat & 4) == 0)
        refz = sec->ceilingz > nsec->ceilingz ? sec->ceilingz : nsec->ceilingz;
    else
        refz = sec->floorz < nsec->floorz ? sec->floorz : nsec->floorz;
    // Panning fills the top byte of a wrapping 32-bit position, so 128 moves the texture by half
    // its height.
    w.zd = wadd(shl(wmul(wsub(globalposz, refz), w.yscale), 8), shl(wal->ypanning, 24));
    // Step and start are negated together, which keeps the flipped texture anchored at refz.
    if ((wal->cstat & 256) != 0) {
        w.yscale = wneg(w.yscale);
        w.zd = wneg(w.zd);
    }

    if (!occludemaskwall(z, x1, x2)) return;

    maskrepeat = true;
    if ((wal->cstat & 128) != 0 && transluc != nullptr) {
        // The blend order is lasting state, so it is set for each translucent wall.
        if ((wal->cstat & 512) != 0)
            settransreverse();
        else
            settransnormal();
        transmaskwallscan(x1, x2, w);
    } else {
        maskwallscan(x1, x2, w, uwall, dwall, swall, lwall);
    }
}
