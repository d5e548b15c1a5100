// Sector scanning: the sprites and potentially visible walls of the sectors
// the view reaches, the walls grouped into bunches (runs of connected walls
// that go left to right on screen), and the front-to-back order of walls
// and bunches.
#include <cstdint>

#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "engine/render/wide.h"

int16_t thewall[MAXWALLSB], thesector[MAXWALLSB];
int32_t xb1[MAXWALLSB], xb2[MAXWALLSB], yb1[MAXWALLSB], yb2[MAXWALLSB];
int32_t rx1[MAXWALLSB], ry1[MAXWALLSB], rx2[MAXWALLSB], ry2[MAXWALLSB];
int16_t p2[MAXWALLSB];
int16_t numscans, numbunches;
int16_t bunchfirst[MAXWALLSB], bunchlast[MAXWALLSB];
int16_t sectorborder[MAXSECTORBORDER], sectorbordercnt;

namespace {

// The last slot belongs to the masked pass's wall sprites.
constexpr int32_t maxscans = MAXWALLSB - 1;

// A sector waits at most once on the stack: two close portals into the same
// sector would otherwise add its walls and sprites twice.
void pushsector(int16_t s)
{
    for (int32_t i = 0; i < sectorbordercnt; i++)
        if (sectorborder[i] == s) return;
    if (sectorbordercnt < MAXSECTORBORDER) sectorborder[sectorbordercnt++] = s;
}

void addsprites(int16_t s)
{
    int32_t guard = MAXSPRITES;
    for (int16_t i = headspritesect[s]; i >= 0 && i < MAXSPRITES && guard > 0; i = nextspritesect[i], guard--) {
        if (spritesortcnt >= MAXSPRITESONSCREEN) return;
        const spritetype *spr = &sprite[i];
        if ((spr->cstat & 32768) != 0 && showinvisibility == 0) continue;
        if (spr->xrepeat == 0 || spr->yrepeat == 0) continue;
        const int32_t xs = wsub(spr->x, globalposx), ys = wsub(spr->y, globalposy);
        if ((spr->cstat & 48) != 0 || wadd(wmul(xs, cosglobalang), wmul(ys, singlobalang)) > 0) {
            tsprite[spritesortcnt] = *spr;
            tsprite[spritesortcnt].owner = i;
            spritesortcnt++;
        }
    }
}

// The eye lies within about 5.7 units of the portal's line: the sector
// behind may show even though no wall of this one reveals it yet.
bool closeportal(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t t = wsub(wmul(x1, y2), wmul(x2, y1));
    if ((uint32_t)wadd(t, 262144) >= 524288u) return false;
    const uint64_t dx = magnitude((int64_t)x2 - x1), dy = magnitude((int64_t)y2 - y1);
    // A portal 2^31 long is longer than any 32-bit value: its squared
    // length would not fit in 64 bits either.
    if (dx >= ((uint64_t)1 << 31) || dy >= ((uint64_t)1 << 31)) return true;
    return (uint64_t)mulscale5(t, t) <= dx * dx + dy * dy;
}

// Projects a wall seen from the eye to its screen columns and clipped
// depths; false when it does not face the eye or leaves the view.
bool projectwall(int32_t xp1, int32_t yp1, int32_t xp2, int32_t yp2, int32_t *xa, int32_t *ya, int32_t *xc, int32_t *yc)
{
    if (yp1 < 256 && yp2 < 256) return false;
    if (dmulscale32(xp1, yp2, wneg(xp2), yp1) >= 0) return false;

    if ((int64_t)xp1 >= -(int64_t)yp1) {
        if (xp1 > yp1 || yp1 == 0) return false;
        *xa = halfxdimen + scale(xp1, halfxdimen, yp1) + (xp1 >= 0 ? 1 : 0);
        if (*xa >= xdimen) *xa = xdimen - 1;
        *ya = yp1;
    } else {
        if ((int64_t)xp2 < -(int64_t)yp2) return false;
        *xa = 0;
        const int32_t d = wsub(wadd(wsub(yp1, yp2), xp1), xp2);
        if (d == 0) return false;
        *ya = wadd(yp1, scale(wsub(yp2, yp1), wadd(xp1, yp1), d));
    }
    if (*ya < 256) return false;

    if (xp2 <= yp2) {
        if ((int64_t)xp2 < -(int64_t)yp2 || yp2 == 0) return false;
        *xc = halfxdimen + scale(xp2, halfxdimen, yp2) - 1 + (xp2 >= 0 ? 1 : 0);
        if (*xc >= xdimen) *xc = xdimen - 1;
        *yc = yp2;
    } else {
        if (xp1 > yp1) return false;
        *xc = xdimen - 1;
        const int32_t d = wsub(wadd(wsub(xp2, xp1), yp1), yp2);
        if (d == 0) return false;
        *yc = wadd(yp1, scale(wsub(yp2, yp1), wsub(yp1, xp1), d));
    }
    return *yc >= 256 && *xa <= *xc;
}

// Adds the walls of sector s that face the eye inside the view wedge.
void addwalls(int16_t s)
{
    const sectortype *sec = &sector[s];
    const int32_t startwall = sec->wallptr, endwall = startwall + sec->wallnum;
    if (startwall < 0 || sec->wallnum <= 0 || endwall > numwalls) return;

    const int32_t numscansbefore = numscans, numbunchesbefore = numbunches;
    int32_t scanfirst = numscans;
    int32_t xp1 = 0, yp1 = 0, xp2 = 0, yp2 = 0;

    for (int32_t z = startwall; z < endwall; z++) {
        const walltype *wal = &wall[z];
        if (wal->point2 < 0 || wal->point2 >= numwalls) continue;
        const walltype *wal2 = &wall[wal->point2];
        const int32_t x1 = wsub(wal->x, globalposx), y1 = wsub(wal->y, globalposy);
        const int32_t x2 = wsub(wal2->x, globalposx), y2 = wsub(wal2->y, globalposy);

        const int32_t nextsectnum = wal->nextsector;
        if (nextsectnum >= 0 && nextsectnum < numsectors && (wal->cstat & 32) == 0 && !sectorseen(nextsectnum) &&
            closeportal(x1, y1, x2, y2))
            pushsector((int16_t)nextsectnum);

        // Consecutive walls of a loop share a point: its view coordinates
        // carry over.
        if (z == startwall || wall[z - 1].point2 != z) {
            xp1 = dmulscale6(y1, cosglobalang, wneg(x1), singlobalang);
            yp1 = dmulscale6(x1, cosviewingrangeglobalang, y1, sinviewingrangeglobalang);
        } else {
            xp1 = xp2;
            yp1 = yp2;
        }
        xp2 = dmulscale6(y2, cosglobalang, wneg(x2), singlobalang);
        yp2 = dmulscale6(x2, cosviewingrangeglobalang, y2, sinviewingrangeglobalang);

        int32_t xa, ya, xc, yc;
        if (numscans < maxscans && projectwall(xp1, yp1, xp2, yp2, &xa, &ya, &xc, &yc)) {
            const int32_t n = numscans;
            thesector[n] = s;
            thewall[n] = (int16_t)z;
            xb1[n] = xa;
            yb1[n] = ya;
            xb2[n] = xc;
            yb2[n] = yc;
            rx1[n] = xp1;
            ry1[n] = yp1;
            rx2[n] = xp2;
            ry2[n] = yp2;
            p2[n] = (int16_t)(n + 1);
            numscans++;
        }

        // The loop closes: its last accepted wall links back to its first.
        if (wal->point2 < z && scanfirst < numscans) {
            p2[numscans - 1] = (int16_t)scanfirst;
            scanfirst = numscans;
        }
    }
    // A loop that never closed (a damaged board) is closed here, so that no
    // link points past the walls just added.
    if (scanfirst < numscans) p2[numscans - 1] = (int16_t)scanfirst;

    // A bunch ends where the next wall does not continue this one to the
    // right on screen.
    for (int32_t z = numscansbefore; z < numscans; z++) {
        const int32_t n = p2[z];
        if (wall[thewall[z]].point2 != thewall[n] || xb2[z] >= xb1[n]) {
            bunchfirst[numbunches++] = (int16_t)n;
            p2[z] = -1;
        }
    }
    for (int32_t b = numbunchesbefore; b < numbunches; b++) {
        int32_t zz = bunchfirst[b];
        while (p2[zz] >= 0) zz = p2[zz];
        bunchlast[b] = (int16_t)zz;
    }
}

// Side of (px, py) against the line through (ax, ay) in direction (dx, dy),
// exact, divided by 4 (rounding down) as the comparisons expect: -1, 0 or
// 1. Lines across the whole plane need more than 64 bits for it.
int32_t sideof(int64_t px, int64_t py, int64_t ax, int64_t ay, int64_t dx, int64_t dy)
{
    return widesign(wideshr(widecross(px - ax, dy, dx, py - ay), 2));
}

// Two sides agree when neither or both are negative.
bool sameside(int32_t a, int32_t b) { return (a < 0) == (b < 0); }

}  // namespace

void scansector(int16_t sectnum)
{
    if (sectnum < 0 || sectnum >= numsectors) return;
    if (automapping) show2dsector[sectnum >> 3] |= pow2char[sectnum & 7];

    sectorborder[0] = sectnum;
    sectorbordercnt = 1;
    do {
        const int16_t s = sectorborder[--sectorbordercnt];
        addsprites(s);
        gotsector[s >> 3] |= pow2char[s & 7];
        addwalls(s);
    } while (sectorbordercnt > 0);
}

int32_t wallfront(int32_t l1, int32_t l2)
{
    const walltype *w1 = &wall[thewall[l1]], *w1b = &wall[w1->point2];
    const walltype *w2 = &wall[thewall[l2]], *w2b = &wall[w2->point2];
    const int64_t x11 = w1->x, y11 = w1->y, x21 = w1b->x, y21 = w1b->y;
    const int64_t x12 = w2->x, y12 = w2->y, x22 = w2b->x, y22 = w2b->y;

    // l2's end points against l1's line.
    int64_t dx = x21 - x11, dy = y21 - y11;
    int32_t t1 = sideof(x12, y12, x11, y11, dx, dy);
    int32_t t2 = sideof(x22, y22, x11, y11, dx, dy);
    if (t1 == 0) {
        t1 = t2;
        if (t1 == 0) return -1;
    }
    if (t2 == 0) t2 = t1;
    if (sameside(t1, t2)) return sameside(sideof(globalposx, globalposy, x11, y11, dx, dy), t1) ? 1 : 0;

    // l1's end points against l2's line.
    dx = x22 - x12;
    dy = y22 - y12;
    t1 = sideof(x11, y11, x12, y12, dx, dy);
    t2 = sideof(x21, y21, x12, y12, dx, dy);
    if (t1 == 0) {
        t1 = t2;
        if (t1 == 0) return -1;
    }
    if (t2 == 0) t2 = t1;
    if (sameside(t1, t2)) return sameside(sideof(globalposx, globalposy, x12, y12, dx, dy), t1) ? 0 : 1;
    return -2;
}

int32_t bunchfront(int32_t b1, int32_t b2)
{
    const int32_t b1f = bunchfirst[b1], b2f = bunchfirst[b2];
    const int32_t x1b1 = xb1[b1f], x2b2 = xb2[bunchlast[b2]] + 1;
    if (x1b1 >= x2b2) return -1;
    const int32_t x1b2 = xb1[b2f], x2b1 = xb2[bunchlast[b1]] + 1;
    if (x1b2 >= x2b1) return -1;

    // Compare the walls that face each other where the overlap begins.
    if (x1b1 >= x1b2) {
        int32_t i = b2f;
        while (xb2[i] < x1b1) i = p2[i];
        return wallfront(b1f, i);
    }
    int32_t i = b1f;
    while (xb2[i] < x1b2) i = p2[i];
    return wallfront(i, b2f);
}
