// Clipping masked objects against the walls drawn in front of them, from
// the occlusion records the wall pass left: each kind of object has its
// own test of which walls are in front of it; a record that applies cuts
// the object's columns to the rows the wall left open.
#include <cstdint>

#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "engine/render/wide.h"

namespace {

enum applied { cut, hidden };

// Applies record i (bunch-wall j) to columns a..b of an object spanning
// lx..rx. A closing record over the whole object hides it.
applied applyrecord(int32_t i, int32_t a, int32_t b, int32_t lx, int32_t rx)
{
    const int32_t j = smostwall[i];
    if (a > b) return cut;
    switch (smostwalltype[i]) {
    case 0:
        if (a <= lx && b >= rx) return hidden;
        for (int32_t x = a; x <= b; x++) dwall[x] = 0;
        break;
    case 1:
        for (int32_t x = a; x <= b; x++) {
            const int16_t v = smost[smoststart[i] + x - xb1[j]];
            if (v > uwall[x]) uwall[x] = v;
        }
        break;
    case 2:
        for (int32_t x = a; x <= b; x++) {
            const int16_t v = smost[smoststart[i] + x - xb1[j]];
            if (v < dwall[x]) dwall[x] = v;
        }
        break;
    default: break;
    }
    return cut;
}

// The columns record i shares with lx..rx, false when none.
bool overlap(int32_t i, int32_t lx, int32_t rx, int32_t *a, int32_t *b)
{
    const int32_t j = smostwall[i];
    if (j < 0 || j >= MAXWALLSB || xb1[j] > rx || xb2[j] < lx) return false;
    *a = xb1[j] > lx ? xb1[j] : lx;
    *b = xb2[j] < rx ? xb2[j] : rx;
    return true;
}

// The side of (px, py) against the line from (ax, ay) to (bx, by): -1, 0
// or 1, exact for points anywhere in the plane.
int32_t sideofline(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py)
{
    return widesign(widecross(bx - ax, py - ay, by - ay, px - ax));
}

// The screen column of a world point, false when it is not in front of the
// eye.
bool column(int64_t px, int64_t py, int32_t *q)
{
    const int32_t dx = (int32_t)(px - globalposx), dy = (int32_t)(py - globalposy);
    const int32_t yp = dmulscale6(dx, cosviewingrangeglobalang, dy, sinviewingrangeglobalang);
    if (yp <= 0) return false;
    const int32_t xp = dmulscale6(dy, cosglobalang, wneg(dx), singlobalang);
    const int64_t c = (int64_t)halfxdimen + ((int64_t)xp * halfxdimen) / yp;
    *q = c < -1 ? -1 : (c > xdimen ? xdimen : (int32_t)c);
    return true;
}

}  // namespace

bool occludeface(const spritetype *s, int32_t yp, int32_t lx, int32_t rx, bool face)
{
    // Once a record of one kind (upper or lower) spans the whole sprite, a
    // face sprite takes no further record of that kind.
    bool done1 = false, done2 = false;
    for (int32_t i = smostwallcnt - 1; i >= 0; i--) {
        int32_t a, b;
        if (!overlap(i, lx, rx, &a, &b)) continue;
        const int32_t j = smostwall[i];
        if (yp <= yb1[j] && yp <= yb2[j]) continue;
        if (spritewallfront(s, thewall[j]) && (yp <= yb1[j] || yp <= yb2[j])) continue;
        const uint8_t type = smostwalltype[i];
        if (face && ((type == 1 && done1) || (type == 2 && done2))) continue;
        if (applyrecord(i, a, b, lx, rx) == hidden) return false;
        if (xb1[j] <= lx && xb2[j] >= rx) {
            if (type == 1) done1 = true;
            if (type == 2) done2 = true;
        }
    }
    return true;
}

bool occludefloor(const spritetype *s, int32_t yp, int32_t lx, int32_t rx)
{
    for (int32_t i = smostwallcnt - 1; i >= 0; i--) {
        int32_t a, b;
        if (!overlap(i, lx, rx, &a, &b)) continue;
        const int32_t j = smostwall[i];
        const bool near1 = yb1[j] < yp, near2 = yb2[j] < yp;
        if (!near1 && !near2) continue;
        if (!(near1 && near2)) {
            const int32_t side = wallside(thewall[j], s->x, s->y);
            if (side > 0) continue;
            if (side == 0 && wall[thewall[j]].nextsector != s->sectnum) continue;
        }
        if (applyrecord(i, a, b, lx, rx) == hidden) return false;
    }
    return true;
}

bool occludewallsprite(const spritetype *s, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t lx, int32_t rx)
{
    const int32_t spritenear = yb1[MAXWALLSB - 1] < yb2[MAXWALLSB - 1] ? yb1[MAXWALLSB - 1] : yb2[MAXWALLSB - 1];
    const int32_t spritefar = yb1[MAXWALLSB - 1] > yb2[MAXWALLSB - 1] ? yb1[MAXWALLSB - 1] : yb2[MAXWALLSB - 1];
    for (int32_t i = smostwallcnt - 1; i >= 0; i--) {
        int32_t a, b;
        if (!overlap(i, lx, rx, &a, &b)) continue;
        const int32_t j = smostwall[i];
        const int32_t wallnear = yb1[j] < yb2[j] ? yb1[j] : yb2[j];
        const int32_t wallfar = yb1[j] > yb2[j] ? yb1[j] : yb2[j];
        if (wallnear >= spritefar) continue;
        if (wallfar >= spritenear) {
            const walltype *w1 = &wall[thewall[j]], *w2 = &wall[w1->point2];
            const int32_t s1 = wallside(thewall[j], ax, ay), s2 = wallside(thewall[j], bx, by);
            if (s1 * s2 >= 0 && !(s1 == 0 && s2 == 0)) {
                // Both ends on one side of the wall's line.
                if (s1 + s2 >= 0) continue;
            } else if (s1 == 0 && s2 == 0) {
                continue;
            } else {
                const int32_t t1 = sideofline(ax, ay, bx, by, w1->x, w1->y);
                const int32_t t2 = sideofline(ax, ay, bx, by, w2->x, w2->y);
                if (t1 * t2 >= 0) {
                    // The wall lies on one side of the sprite's line.
                    if (t1 + t2 <= 0) continue;
                } else if (wallside(thewall[j], s->x, s->y) == 0 && w1->nextsector == s->sectnum) {
                    // The sprite stands in the portal itself, seen from the
                    // sector behind it: the wall covers it.
                } else {
                    // The two cross: only the part of the overlap on the
                    // far side of the crossing is hidden.
                    const int64_t dx = (int64_t)bx - ax, dy = (int64_t)by - ay;
                    const int64_t wx = (int64_t)w2->x - w1->x, wy = (int64_t)w2->y - w1->y;
                    const wide den = widecross(wx, dy, wy, dx);
                    if (widesign(den) == 0) continue;
                    const wide num = widecross((int64_t)ax - w1->x, dy, (int64_t)ay - w1->y, dx);
                    // Crossing at w1 + (num / den) of the wall, short of
                    // its far end: each quotient is at most wx or wy.
                    const int64_t px = w1->x + widediv(widemul(num, wx), den);
                    const int64_t py = w1->y + widediv(widemul(num, wy), den);
                    int32_t q;
                    if (!column(px, py, &q)) continue;
                    if (t1 < 0) {
                        if (q > a) a = q;
                    } else {
                        if (q < b) b = q;
                    }
                    if (a > b) continue;
                }
            }
        }
        if (applyrecord(i, a, b, lx, rx) == hidden) return false;
    }
    return true;
}

bool occludemaskwall(int32_t z, int32_t lx, int32_t rx)
{
    for (int32_t i = smostwallcnt - 1; i >= 0; i--) {
        int32_t a, b;
        if (!overlap(i, lx, rx, &a, &b)) continue;
        if (wallfront(smostwall[i], z) != 0) continue;
        if (applyrecord(i, a, b, lx, rx) == hidden) return false;
    }
    return true;
}
