// Queries and small edits over the sector and wall tables: point in sector,
// sector tracking, sloped heights, wall-loop navigation, intersections,
// rotation, and the two map edits (dragging a shared vertex, choosing a
// sector's first wall).
//
// The arithmetic is 32-bit and wraps where the engine always let it wrap
// (the crossing test, the cross products of the intersections): those sums
// and products go through wadd/wsub/wmul.
#include <cstdint>

#include "engine/internal.h"

namespace {

bool validsector(int32_t s) { return s >= 0 && s < numsectors; }
bool validwall(int32_t w) { return w >= 0 && w < numwalls; }

// Distance scale of a sector's slope: the length of its first wall times
// 32, or 0 when there is no usable first wall (then the sector is flat).
// *dx, *dy receive the first wall's vector, *w the wall.
int32_t slopelength(int16_t sectnum, int32_t *dx, int32_t *dy, const walltype **w)
{
    const walltype &wl = wall[sector[sectnum].wallptr];
    const walltype &p2 = wall[wl.point2];
    *dx = wsub(p2.x, wl.x);
    *dy = wsub(p2.y, wl.y);
    *w = &wl;
    return nsqrtasm(wadd(wmul(*dx, *dx), wmul(*dy, *dy))) << 5;
}

// The cross product of the first wall's vector with the point's offset
// from the wall, divided by 8: positive on the sector's inside.
int32_t slopecross(const walltype *w, int32_t dx, int32_t dy, int32_t dax, int32_t day)
{
    return dmulscale3(dx, wsub(day, w->y), wneg(dy), wsub(dax, w->x));
}

// Both align functions: the plane keeps height *z0 along the first wall's
// line and passes through (x, y, z).
void alignslope(int16_t dasect, int32_t x, int32_t y, int32_t z, int32_t z0, int16_t *heinum, int16_t *stat)
{
    const walltype &w = wall[sector[dasect].wallptr];
    const walltype &p2 = wall[w.point2];
    int32_t dax = wsub(p2.x, w.x), day = wsub(p2.y, w.y);
    int32_t i = wsub(wmul(wsub(y, w.y), dax), wmul(wsub(x, w.x), day));
    if (i == 0) return;
    *heinum = (int16_t)scale(wmul(wsub(z, z0), 256), nsqrtasm(wadd(wmul(dax, dax), wmul(day, day))), i);
    if (*heinum)
        *stat |= 2;
    else
        *stat &= ~2;
}

}  // namespace

int32_t inside(int32_t x, int32_t y, int16_t sectnum)
{
    if (!validsector(sectnum)) return -1;

    // Crossing number: count the walls that cross the horizontal line
    // through the point to its left, keeping only the parity in the sign
    // bit of cnt.
    uint32_t cnt = 0;
    int32_t startwall = sector[sectnum].wallptr, endwall = startwall + sector[sectnum].wallnum;
    for (int32_t i = startwall; i < endwall; i++) {
        const walltype &w = wall[i], &p2 = wall[w.point2];
        int32_t y1 = wsub(w.y, y), y2 = wsub(p2.y, y);
        if ((y1 ^ y2) < 0) {
            int32_t x1 = wsub(w.x, x), x2 = wsub(p2.x, x);
            if ((x1 ^ x2) >= 0)
                cnt ^= (uint32_t)x1;
            else
                cnt ^= (uint32_t)(wsub(wmul(x1, y2), wmul(x2, y1)) ^ y2);
        }
    }
    return (int32_t)(cnt >> 31);
}

void updatesector(int32_t x, int32_t y, int16_t *sectnum)
{
    int16_t s = *sectnum;
    if (validsector(s)) {
        if (inside(x, y, s) == 1) return;
        int32_t startwall = sector[s].wallptr, endwall = startwall + sector[s].wallnum;
        for (int32_t i = startwall; i < endwall; i++) {
            int16_t j = wall[i].nextsector;
            if (validsector(j) && inside(x, y, j) == 1) {
                *sectnum = j;
                return;
            }
        }
    }
    for (int16_t i = (int16_t)(numsectors - 1); i >= 0; i--) {
        if (inside(x, y, i) == 1) {
            *sectnum = i;
            return;
        }
    }
    *sectnum = -1;
}

int32_t getceilzofslope(int16_t sectnum, int32_t dax, int32_t day)
{
    if (!validsector(sectnum)) return 0;
    const sectortype &s = sector[sectnum];
    if (!(s.ceilingstat & 2)) return s.ceilingz;
    int32_t dx, dy;
    const walltype *w;
    int32_t i = slopelength(sectnum, &dx, &dy, &w);
    if (i == 0) return s.ceilingz;
    return wadd(s.ceilingz, scale(s.ceilingheinum, slopecross(w, dx, dy, dax, day), i));
}

int32_t getflorzofslope(int16_t sectnum, int32_t dax, int32_t day)
{
    if (!validsector(sectnum)) return 0;
    const sectortype &s = sector[sectnum];
    if (!(s.floorstat & 2)) return s.floorz;
    int32_t dx, dy;
    const walltype *w;
    int32_t i = slopelength(sectnum, &dx, &dy, &w);
    if (i == 0) return s.floorz;
    return wadd(s.floorz, scale(s.floorheinum, slopecross(w, dx, dy, dax, day), i));
}

void getzsofslope(int16_t sectnum, int32_t dax, int32_t day, int32_t *ceilz, int32_t *florz)
{
    if (!validsector(sectnum)) {
        *ceilz = 0;
        *florz = 0;
        return;
    }
    const sectortype &s = sector[sectnum];
    *ceilz = s.ceilingz;
    *florz = s.floorz;
    if (!((s.ceilingstat | s.floorstat) & 2)) return;
    int32_t dx, dy;
    const walltype *w;
    int32_t i = slopelength(sectnum, &dx, &dy, &w);
    if (i == 0) return;
    int32_t j = slopecross(w, dx, dy, dax, day);
    if (s.ceilingstat & 2) *ceilz = wadd(*ceilz, scale(s.ceilingheinum, j, i));
    if (s.floorstat & 2) *florz = wadd(*florz, scale(s.floorheinum, j, i));
}

void alignceilslope(int16_t dasect, int32_t x, int32_t y, int32_t z)
{
    if (!validsector(dasect)) return;
    sectortype &s = sector[dasect];
    alignslope(dasect, x, y, z, s.ceilingz, &s.ceilingheinum, &s.ceilingstat);
}

void alignflorslope(int16_t dasect, int32_t x, int32_t y, int32_t z)
{
    if (!validsector(dasect)) return;
    sectortype &s = sector[dasect];
    alignslope(dasect, x, y, z, s.floorz, &s.floorheinum, &s.floorstat);
}

int32_t lastwall(int16_t point)
{
    if (!validwall(point)) return point;
    if (point > 0 && wall[point - 1].point2 == point) return point - 1;
    int32_t i = point;
    for (int32_t cnt = 0; cnt < MAXWALLS; cnt++) {
        int32_t j = wall[i].point2;
        if (j == point) return i;
        if (!validwall(j)) break;
        i = j;
    }
    return point;
}

int32_t sectorofwall(int16_t theline)
{
    if (!validwall(theline) || numsectors <= 0) return -1;
    int32_t i = wall[theline].nextwall;
    if (validwall(i)) return wall[i].nextsector;

    // Sectors' walls follow each other in the wall table, so the owner is
    // found by bisection over wallptr, finished by a short linear walk.
    int32_t gap = numsectors >> 1;
    i = gap;
    while (gap > 1) {
        gap >>= 1;
        if (sector[i].wallptr < theline)
            i += gap;
        else
            i -= gap;
    }
    while (i > 0 && sector[i].wallptr > theline) i--;
    while (i < numsectors - 1 && sector[i].wallptr + sector[i].wallnum <= theline) i++;
    // A wall that lies between sectors' walls belongs to none.
    if (sector[i].wallptr > theline || sector[i].wallptr + sector[i].wallnum <= theline) return -1;
    return i;
}

int32_t loopnumofsector(int16_t sectnum, int16_t wallnum)
{
    if (!validsector(sectnum)) return -1;
    int32_t numloops = 0;
    int32_t startwall = sector[sectnum].wallptr, endwall = startwall + sector[sectnum].wallnum;
    for (int32_t i = startwall; i < endwall; i++) {
        if (i == wallnum) return numloops;
        if (wall[i].point2 < i) numloops++;
    }
    return -1;
}

void setfirstwall(int16_t sectnum, int16_t newfirstwall)
{
    if (!validsector(sectnum)) return;
    int32_t startwall = sector[sectnum].wallptr;
    int32_t danumwalls = sector[sectnum].wallnum;
    int32_t endwall = startwall + danumwalls;
    if (newfirstwall < startwall || newfirstwall >= endwall) return;
    // The free part of the wall table after numwalls holds the copies.
    if (numwalls + danumwalls > MAXWALLS) return;

    // Count the walls of newfirstwall's loop; a chain that leaves the
    // sector or does not come back is no loop, and nothing is changed.
    int32_t numwallsofloop = 0;
    int32_t i = newfirstwall;
    do {
        i = wall[i].point2;
        if (i < startwall || i >= endwall || ++numwallsofloop > danumwalls) return;
    } while (i != newfirstwall);

    for (i = 0; i < danumwalls; i++) wall[numwalls + i] = wall[startwall + i];

    int32_t dalopnum = loopnumofsector(sectnum, newfirstwall);
    if (dalopnum > 0) {
        // Rotate the whole sector so that newfirstwall's loop comes first.
        int32_t j = 0;
        for (int32_t numloops = 0; numloops < dalopnum; j++)
            if (wall[startwall + j].point2 < startwall + j) numloops++;
        for (i = 0; i < danumwalls; i++) {
            int32_t k = i + j;
            if (k >= danumwalls) k -= danumwalls;
            walltype &w = wall[startwall + i];
            w = wall[numwalls + k];
            int32_t p = w.point2 + danumwalls - startwall - j;
            if (p >= danumwalls) p -= danumwalls;
            w.point2 = (int16_t)(p + startwall);
        }
        newfirstwall = (int16_t)(newfirstwall + danumwalls - j);
        if (newfirstwall >= endwall) newfirstwall = (int16_t)(newfirstwall - danumwalls);
    }

    // Rotate the first loop so that newfirstwall starts it.
    for (i = 0; i < numwallsofloop; i++) wall[numwalls + i] = wall[startwall + i];
    for (i = 0; i < numwallsofloop; i++) {
        int32_t k = i + newfirstwall - startwall;
        if (k >= numwallsofloop) k -= numwallsofloop;
        walltype &w = wall[startwall + i];
        w = wall[numwalls + k];
        int32_t p = w.point2 + numwallsofloop - newfirstwall;
        if (p >= numwallsofloop) p -= numwallsofloop;
        w.point2 = (int16_t)(p + startwall);
    }

    for (i = startwall; i < endwall; i++)
        if (validwall(wall[i].nextwall)) wall[wall[i].nextwall].nextwall = (int16_t)i;
}

int32_t nextsectorneighborz(int16_t sectnum, int32_t thez, int16_t topbottom, int16_t direction)
{
    if (!validsector(sectnum)) return -1;
    int32_t nextz = (direction == 1) ? INT32_MAX : INT32_MIN;
    int32_t sectortouse = -1;
    int32_t startwall = sector[sectnum].wallptr, endwall = startwall + sector[sectnum].wallnum;
    for (int32_t i = startwall; i < endwall; i++) {
        int16_t j = wall[i].nextsector;
        if (!validsector(j)) continue;
        int32_t testz = (topbottom == 1) ? sector[j].floorz : sector[j].ceilingz;
        if (direction == 1) {
            if (testz > thez && testz < nextz) {
                nextz = testz;
                sectortouse = j;
            }
        } else {
            if (testz < thez && testz > nextz) {
                nextz = testz;
                sectortouse = j;
            }
        }
    }
    return sectortouse;
}

int32_t lintersect(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t x3, int32_t y3,
                   int32_t x4, int32_t y4, int32_t *intx, int32_t *inty, int32_t *intz)
{
    // Segment 1->2 at parameter topt/bot, segment 3->4 at topu/bot; both
    // must lie in [0, 1): each segment includes its start, not its end.
    int32_t x21 = wsub(x2, x1), y21 = wsub(y2, y1);
    int32_t x34 = wsub(x3, x4), y34 = wsub(y3, y4);
    int32_t bot = wsub(wmul(x21, y34), wmul(y21, x34));
    if (bot == 0) return 0;
    int32_t x31 = wsub(x3, x1), y31 = wsub(y3, y1);
    int32_t topt = wsub(wmul(x31, y34), wmul(y31, x34));
    int32_t topu = wsub(wmul(x21, y31), wmul(y21, x31));
    if (bot > 0) {
        if (topt < 0 || topt >= bot) return 0;
        if (topu < 0 || topu >= bot) return 0;
    } else {
        if (topt > 0 || topt <= bot) return 0;
        if (topu > 0 || topu <= bot) return 0;
    }
    int32_t t = divscale24(topt, bot);
    *intx = wadd(x1, mulscale24(x21, t));
    *inty = wadd(y1, mulscale24(y21, t));
    *intz = wadd(z1, mulscale24(wsub(z2, z1), t));
    return 1;
}

int32_t rintersect(int32_t x1, int32_t y1, int32_t z1, int32_t vx, int32_t vy, int32_t vz, int32_t x3, int32_t y3,
                   int32_t x4, int32_t y4, int32_t *intx, int32_t *inty, int32_t *intz)
{
    // As lintersect, but the ray has no far end: topt has no upper bound.
    int32_t x34 = wsub(x3, x4), y34 = wsub(y3, y4);
    int32_t bot = wsub(wmul(vx, y34), wmul(vy, x34));
    if (bot == 0) return 0;
    int32_t x31 = wsub(x3, x1), y31 = wsub(y3, y1);
    int32_t topt = wsub(wmul(x31, y34), wmul(y31, x34));
    int32_t topu = wsub(wmul(vx, y31), wmul(vy, x31));
    if (bot > 0) {
        if (topt < 0) return 0;
        if (topu < 0 || topu >= bot) return 0;
    } else {
        if (topt > 0) return 0;
        if (topu > 0 || topu <= bot) return 0;
    }
    int32_t t = divscale16(topt, bot);
    *intx = wadd(x1, mulscale16(vx, t));
    *inty = wadd(y1, mulscale16(vy, t));
    *intz = wadd(z1, mulscale16(vz, t));
    return 1;
}

void rotatepoint(int32_t xpivot, int32_t ypivot, int32_t x, int32_t y, int16_t daang, int32_t *x2, int32_t *y2)
{
    int32_t co = sintable[(daang + 512) & 2047];
    int32_t si = sintable[daang & 2047];
    int32_t dx = wsub(x, xpivot), dy = wsub(y, ypivot);
    *x2 = wadd(xpivot, dmulscale14(dx, co, wneg(dy), si));
    *y2 = wadd(ypivot, dmulscale14(dy, co, dx, si));
}

void dragpoint(int16_t pointhighlight, int32_t dax, int32_t day)
{
    if (!validwall(pointhighlight)) return;
    wall[pointhighlight].x = dax;
    wall[pointhighlight].y = day;

    // Around the vertex one way: across the portal, then on to the wall
    // that starts at the shared point. Both walks together take at most
    // MAXWALLS steps, so a corrupt chain cannot hang them.
    int32_t steps = 0;
    int32_t w = pointhighlight;
    while (steps < MAXWALLS) {
        int32_t nw = wall[w].nextwall;
        if (!validwall(nw) || !validwall(wall[nw].point2)) break;
        w = wall[nw].point2;
        steps++;
        wall[w].x = dax;
        wall[w].y = day;
        if (w == pointhighlight) return;
    }

    // A solid wall stopped the walk: go round the other way, from the wall
    // that ends at the vertex.
    w = pointhighlight;
    while (steps < MAXWALLS) {
        int32_t nw = wall[lastwall((int16_t)w)].nextwall;
        if (!validwall(nw)) break;
        w = nw;
        steps++;
        wall[w].x = dax;
        wall[w].y = day;
        if (w == pointhighlight) return;
    }
}
