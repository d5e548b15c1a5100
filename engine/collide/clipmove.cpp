// clipmove: a body moved through the world, stopped by walls, steps and
// blocking sprites, sliding along what it meets.
//
// A move first collects, from every sector it can reach inside a box
// around the whole move, the lines that block it: each blocking wall and
// sprite becomes a few lines already grown by the body's size, so that the
// body itself can be traced as a point. The point is then traced against
// those lines up to three times, the rest of the motion projected onto the
// line hit each time. When a move meets more lines than the list holds, it
// keeps the nearest and goes no farther than they cover; a sector the list
// of sectors has no room for is closed to it.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/engine.h"

using namespace clipshared;

linetype clipit[MAXCLIPNUM];
int16_t clipobjectval[MAXCLIPNUM];
int16_t clipnum;
int16_t clipsectorlist[MAXCLIPSECTORS];
int16_t clipsectnum;
int16_t hitwalls[4];
int32_t clipmoveboxtracenum = 3;
int32_t rxi[8], ryi[8];
uint8_t editstatus;

namespace {

// (x, y) strictly in front of the line through (x1, y1) along (dx, dy).
bool infront(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dx, int32_t dy)
{
    return wmul(dx, wsub(y, y1)) > wmul(wsub(x, x1), dy);
}

// The search box around the whole move, and the move itself.
struct movebox {
    int32_t x, y, z;      // start
    int32_t gx, gy;       // start to goal
    int32_t cx, cy, rad;  // centre of the box and its half-size
    int32_t xmin, ymin, xmax, ymax;
    int32_t walldist, ceildist, flordist;
};

// A move that meets more lines than the list holds keeps the ones nearest
// to its path. Nearness is the square (Chebyshev) gap between the bounding
// box of the path, start to goal, and the line's; it is never more than the
// real distance. When the list is full a bound is drawn near the middle
// gap of its lines: lines this far are refused, and those on the list this
// far give up their places to nearer newcomers; once none is left a new
// bound is drawn among the lines then kept. Every line left out is at least
// `cover` from the path's box, so a point less than that from the box lies
// on none of them, and the move keeps within that region (keepcovered).
// Until the list fills, lines are kept in the order they come.
struct overflow {
    bool full;
    int32_t cover;             // least gap of a line left out
    int32_t refuse;            // lines this far or farther are left out
    int32_t spare;             // places in `free`
    int32_t key[MAXCLIPNUM];   // each place's gap
    int16_t free[MAXCLIPNUM];  // places of lines beyond `refuse`
};
overflow over;

// Coordinates relative to the start, as the traces take them (wrapped).
int64_t relx(const movebox &m, int32_t x) { return wsub(x, m.x); }
int64_t rely(const movebox &m, int32_t y) { return wsub(y, m.y); }

int64_t gap(int64_t lo1, int64_t hi1, int64_t lo2, int64_t hi2) { return std::max<int64_t>({0, lo2 - hi1, lo1 - hi2}); }

int32_t linekey(const movebox &m, const linetype &l)
{
    int64_t x1 = relx(m, l.x1), x2 = relx(m, l.x2), y1 = rely(m, l.y1), y2 = rely(m, l.y2);
    int64_t gx = gap(std::min<int64_t>(0, m.gx), std::max<int64_t>(0, m.gx), std::min(x1, x2), std::max(x1, x2));
    int64_t gy = gap(std::min<int64_t>(0, m.gy), std::max<int64_t>(0, m.gy), std::min(y1, y2), std::max(y1, y2));
    return (int32_t)std::min<int64_t>(std::max(gx, gy), INT32_MAX);
}

// Gaps by size class, four classes to each power of two (a count per class
// is cheaper than finding the middle gap exactly): the bound is the lower
// edge of the class that holds the middle gap, so that at least half the
// places can be given up.
constexpr int32_t CLASSES = 4 * 32;

int32_t sizeclass(int32_t k)
{
    uint32_t v = (uint32_t)k + 1;
    int32_t top = std::bit_width(v) - 1;
    int32_t sub = (top >= 2) ? (int32_t)((v >> (top - 2)) & 3) : (int32_t)((v << (2 - top)) & 3);
    return top * 4 + sub;
}

int64_t classedge(int32_t c)
{
    int32_t top = c >> 2, sub = c & 3;
    int64_t v = (top >= 2) ? ((int64_t)(4 + sub) << (top - 2)) : ((int64_t)(4 + sub) >> (2 - top));
    return v - 1;
}

void newbound()
{
    int32_t count[CLASSES] = {};
    for (int32_t i = 0; i < MAXCLIPNUM; i++) count[sizeclass(over.key[i])]++;
    int32_t c = CLASSES - 1, above = count[c];
    while (above < MAXCLIPNUM / 2) above += count[--c];
    over.refuse = (int32_t)classedge(c);
    over.spare = 0;
    for (int32_t i = 0; i < MAXCLIPNUM; i++)
        if (over.key[i] >= over.refuse) over.free[over.spare++] = (int16_t)i;
}

// A line met when the list is full: its place, or -1 when it is left out.
[[gnu::noinline]] int32_t overflowplace(const movebox &m, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    linetype l = {x1, y1, x2, y2};
    if (!over.full) {
        over.full = true;
        over.cover = INT32_MAX;
        over.refuse = INT32_MAX;
        over.spare = 0;
        for (int32_t i = 0; i < MAXCLIPNUM; i++) over.key[i] = linekey(m, clipit[i]);
    }
    int32_t k = linekey(m, l);
    if (k < over.refuse && over.spare == 0) newbound();
    if (k >= over.refuse) {
        over.cover = std::min(over.cover, k);
        return -1;
    }
    int32_t place = over.free[--over.spare];
    over.cover = std::min(over.cover, over.key[place]);
    over.key[place] = k;
    return place;
}

// Called for every line of every wall and sprite a move meets, so the
// common case (room on the list) is kept small enough to inline.
inline void addclipline(const movebox &m, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t code)
{
    int32_t place = clipnum;
    if (clipnum >= MAXCLIPNUM) {
        place = overflowplace(m, x1, y1, x2, y2);
        if (place < 0) return;
    } else {
        clipnum++;
    }
    clipit[place] = {x1, y1, x2, y2};
    clipobjectval[place] = (int16_t)code;
}

// Sprites already met by this move. A sprite list that loops (a damaged
// chain) gives the same sprite again and again; once the list is full its
// copies are skipped, as they would only lower the cover.
uint32_t spriteround[MAXSPRITES];
uint32_t moveround;

void newround()
{
    if (++moveround == 0) {
        std::fill(spriteround, spriteround + MAXSPRITES, 0u);
        moveround = 1;
    }
}

// Each trace ends within a unit of the segment it follows (the crossing is
// rounded), so each of the three steps may drift a unit further out: goals
// keep this much inside the cover. Moves reach far less than FARTHEST from
// their start, so a cover beyond it bounds nothing.
constexpr int32_t COVERSLACK = 4;
constexpr int64_t FARTHEST = int64_t(1) << 24;

// Shortens the step from (cx, cy) towards (*gx, *gy) along its direction
// to where it would leave the region the kept lines cover (no step at all
// when (cx, cy) is outside it already).
void keepcovered(const movebox &m, int32_t cx, int32_t cy, int32_t *gx, int32_t *gy)
{
    if (!over.full) return;
    int64_t lim = std::min<int64_t>((int64_t)over.cover - COVERSLACK, FARTHEST);
    int64_t lox = std::min<int64_t>(0, m.gx) - lim, hix = std::max<int64_t>(0, m.gx) + lim;
    int64_t loy = std::min<int64_t>(0, m.gy) - lim, hiy = std::max<int64_t>(0, m.gy) + lim;
    int64_t x0 = relx(m, cx), y0 = rely(m, cy), x = relx(m, *gx), y = rely(m, *gy);
    if (lim < 0 || x0 < lox || x0 > hix || y0 < loy || y0 > hiy) {
        *gx = cx;
        *gy = cy;
        return;
    }
    // Cut at each side crossed; the other coordinate is rounded towards
    // (cx, cy), which keeps the point inside.
    auto cut = [](int64_t *a, int64_t *b, int64_t a0, int64_t b0, int64_t to) {
        *b = b0 + (*b - b0) * (to - a0) / (*a - a0);
        *a = to;
    };
    if (x > hix) cut(&x, &y, x0, y0, hix);
    if (x < lox) cut(&x, &y, x0, y0, lox);
    if (y > hiy) cut(&y, &x, y0, x0, hiy);
    if (y < loy) cut(&y, &x, y0, x0, loy);
    *gx = wadd(m.x, (int32_t)x);
    *gy = wadd(m.y, (int32_t)y);
}

void collectwalls(const movebox &m, int32_t sec, int32_t wallmask)
{
    int32_t startwall = sector[sec].wallptr, endwall = startwall + sector[sec].wallnum;
    for (int32_t w = startwall; w < endwall; w++) {
        const walltype &wal = wall[w], &wal2 = wall[wal.point2];
        int32_t x1 = wal.x, y1 = wal.y, x2 = wal2.x, y2 = wal2.y;
        if ((x1 < m.xmin && x2 < m.xmin) || (x1 > m.xmax && x2 > m.xmax)) continue;
        if ((y1 < m.ymin && y2 < m.ymin) || (y1 > m.ymax && y2 > m.ymax)) continue;

        int32_t dx = wsub(x2, x1), dy = wsub(y2, y1);
        if (wmul(dx, wsub(m.y, y1)) < wmul(wsub(m.x, x1), dy)) continue;  // the start is behind
        int32_t dax = (dx > 0) ? wmul(dx, wsub(m.ymin, y1)) : wmul(dx, wsub(m.ymax, y1));
        int32_t day = (dy > 0) ? wmul(dy, wsub(m.xmax, x1)) : wmul(dy, wsub(m.xmin, x1));
        if (dax >= day) continue;  // the whole box is in front

        int32_t ns = nextsect(wal);
        bool blocks = ns < 0 || (wal.cstat & wallmask);
        if (!blocks && !editstatus) {
            // The step is judged where the move crosses the wall.
            int32_t ix, iy, iz;
            if (!rintersect(m.x, m.y, 0, m.gx, m.gy, 0, x1, y1, x2, y2, &ix, &iy, &iz)) {
                ix = m.x;
                iy = m.y;
            }
            blocks = steptoohigh(sec, ns, ix, iy, m.z, m.ceildist, m.flordist);
        }
        // A sector the list has no room for is closed to this move: its
        // walls and sprites are never looked at.
        if (!blocks && listsector(ns)) continue;

        // The near sides of the squares around both end points, and the
        // wall moved out by the body's size.
        int32_t code = 32768 + w, wd = m.walldist;
        int32_t b = (m.gx < 0) ? wneg(wd) : wd;
        addclipline(m, wsub(x1, b), wsub(y1, b), wsub(x1, b), wadd(y1, b), code);
        addclipline(m, wsub(x2, b), wsub(y2, b), wsub(x2, b), wadd(y2, b), code);
        b = (m.gy < 0) ? wneg(wd) : wd;
        addclipline(m, wadd(x1, b), wsub(y1, b), wsub(x1, b), wsub(y1, b), code);
        addclipline(m, wadd(x2, b), wsub(y2, b), wsub(x2, b), wsub(y2, b), code);
        int32_t ox = (dy > 0) ? wneg(wd) : wd;
        int32_t oy = (dx < 0) ? wneg(wd) : wd;
        addclipline(m, wadd(x1, ox), wadd(y1, oy), wadd(x2, ox), wadd(y2, oy), code);
    }
}

// Edge P->Q faces the start.
bool faces(const movebox &m, int32_t px, int32_t py, int32_t qx, int32_t qy)
{
    return wmul(wsub(qx, m.x), wsub(py, m.y)) < wmul(wsub(px, m.x), wsub(qy, m.y));
}

void collectsprite(const movebox &m, int32_t j)
{
    const spritetype &spr = sprite[j];
    int32_t code = 49152 + j;
    int32_t sx = spr.x, sy = spr.y;
    int32_t a = spr.ang & 2047;
    switch (spr.cstat & 48) {
    case 0: {
        if (sx < m.xmin || sx > m.xmax || sy < m.ymin || sy > m.ymax) return;
        int32_t k, bottom = spritebottom(spr, &k);
        if (!(m.z < wadd(bottom, m.ceildist) && m.z > wsub(wsub(bottom, k), m.flordist))) return;
        int32_t size = wadd(spr.clipdist * 4, m.walldist);
        int32_t b = (m.gx < 0) ? wneg(size) : size;
        addclipline(m, wsub(sx, b), wsub(sy, b), wsub(sx, b), wadd(sy, b), code);
        b = (m.gy < 0) ? wneg(size) : size;
        addclipline(m, wadd(sx, b), wsub(sy, b), wsub(sx, b), wsub(sy, b), code);
        return;
    }
    case 16: {
        int32_t k, bottom = spritebottom(spr, &k);
        if (!(m.z < wadd(bottom, m.ceildist) && m.z > wsub(wsub(bottom, k), m.flordist))) return;
        int32_t x1, y1, x2, y2;
        wallspriteends(spr, &x1, &y1, &x2, &y2);
        if (clipinsideboxline(m.cx, m.cy, x1, y1, x2, y2, m.rad) == 0) return;
        int32_t ox = mulscale14(sintable[(a + 768) & 2047], m.walldist);
        int32_t oy = mulscale14(sintable[(a + 256) & 2047], m.walldist);
        if (wmul(wsub(x1, m.x), wsub(y2, m.y)) >= wmul(wsub(x2, m.x), wsub(y1, m.y)))
            addclipline(m, wadd(x1, ox), wadd(y1, oy), wadd(x2, oy), wsub(y2, ox), code);
        else if (!(spr.cstat & 64))
            addclipline(m, wsub(x2, ox), wsub(y2, oy), wsub(x1, oy), wadd(y1, ox), code);
        // A cap across the end the start lies beyond.
        int32_t ex = wsub(x2, x1), ey = wsub(y2, y1);
        if (wadd(wmul(ex, wsub(m.x, x1)), wmul(ey, wsub(m.y, y1))) < 0)
            addclipline(m, wsub(x1, oy), wadd(y1, ox), wadd(x1, ox), wadd(y1, oy), code);
        else if (wadd(wmul(wneg(ex), wsub(m.x, x2)), wmul(wneg(ey), wsub(m.y, y2))) < 0)
            addclipline(m, wadd(x2, oy), wsub(y2, ox), wsub(x2, ox), wsub(y2, oy), code);
        return;
    }
    case 32: {
        if (!(m.z < wadd(spr.z, m.ceildist) && m.z > wsub(spr.z, m.flordist))) return;
        if ((spr.cstat & 64) && ((m.z > spr.z) == ((spr.cstat & 8) == 0))) return;
        floorspritecorners(spr, rxi, ryi);
        int32_t ox = mulscale14(sintable[(a + 256) & 2047], m.walldist);
        int32_t oy = mulscale14(sintable[(a - 256) & 2047], m.walldist);
        const int32_t *rx = rxi, *ry = ryi;
        if (faces(m, rx[1], ry[1], rx[0], ry[0])) {
            if (clipinsideboxline(m.cx, m.cy, rx[1], ry[1], rx[0], ry[0], m.rad) != 0)
                addclipline(m, wsub(rx[1], oy), wadd(ry[1], ox), wadd(rx[0], ox), wadd(ry[0], oy), code);
        } else if (faces(m, rx[3], ry[3], rx[2], ry[2]) &&
                   clipinsideboxline(m.cx, m.cy, rx[3], ry[3], rx[2], ry[2], m.rad) != 0) {
            addclipline(m, wadd(rx[3], oy), wsub(ry[3], ox), wsub(rx[2], ox), wsub(ry[2], oy), code);
        }
        if (faces(m, rx[2], ry[2], rx[1], ry[1])) {
            if (clipinsideboxline(m.cx, m.cy, rx[2], ry[2], rx[1], ry[1], m.rad) != 0)
                addclipline(m, wsub(rx[2], ox), wsub(ry[2], oy), wsub(rx[1], oy), wadd(ry[1], ox), code);
        } else if (faces(m, rx[0], ry[0], rx[3], ry[3]) &&
                   clipinsideboxline(m.cx, m.cy, rx[0], ry[0], rx[3], ry[3], m.rad) != 0) {
            addclipline(m, wadd(rx[0], ox), wadd(ry[0], oy), wadd(rx[3], oy), wsub(ry[3], ox), code);
        }
        return;
    }
    default: return;  // voxel models do not clip
    }
}

// Traces the point from (x3, y3) towards (*x4, *y4) against the collected
// lines, each from its front side only. Returns the line hit (or -1) and
// leaves in (*x4, *y4) a point strictly in front of it.
int32_t raytrace(int32_t x3, int32_t y3, int32_t *x4, int32_t *y4)
{
    // The lines whose front the start is on, latest first, picked out
    // without a branch: about half of them are, and which ones is
    // anybody's guess. The rest of the tests depend on the hits before.
    static int16_t facing[MAXCLIPNUM + 1];
    int32_t nfacing = 0;
    for (int32_t z = clipnum - 1; z >= 0; z--) {
        const linetype &l = clipit[z];
        int32_t topu = wsub(wmul(wsub(l.x2, l.x1), wsub(y3, l.y1)), wmul(wsub(x3, l.x1), wsub(l.y2, l.y1)));
        facing[nfacing] = (int16_t)z;
        nfacing += topu > 0;
    }
    int32_t hitline = -1;
    for (int32_t f = 0; f < nfacing; f++) {
        int32_t z = facing[f];
        int32_t x1 = clipit[z].x1, y1 = clipit[z].y1, x2 = clipit[z].x2, y2 = clipit[z].y2;
        int32_t dx = wsub(x2, x1), dy = wsub(y2, y1);
        int32_t topu = wsub(wmul(dx, wsub(y3, y1)), wmul(wsub(x3, x1), dy));
        if (wmul(dx, wsub(*y4, y1)) > wmul(wsub(*x4, x1), dy)) continue;
        int32_t ex = wsub(*x4, x3), ey = wsub(*y4, y3);
        if (wmul(ex, wsub(y1, y3)) > wmul(wsub(x1, x3), ey)) continue;
        if (wmul(ex, wsub(y2, y3)) <= wmul(wsub(x2, x3), ey)) continue;
        int32_t bot = wsub(wmul(ex, dy), wmul(dx, ey));
        if (bot == 0) continue;

        // Back off from the crossing until the point is in front again.
        int32_t nx, ny, tries = 256;
        do {
            if (--tries < 0) {
                *x4 = x3;
                *y4 = y3;
                return z;
            }
            nx = wadd(x3, scale(ex, topu, bot));
            ny = wadd(y3, scale(ey, topu, bot));
            topu = wsub(topu, 1);
        } while (!infront(nx, ny, x1, y1, dx, dy));

        if ((int64_t)klabs(wsub(x3, nx)) + klabs(wsub(y3, ny)) < (int64_t)klabs(wsub(x3, *x4)) + klabs(wsub(y3, *y4))) {
            *x4 = nx;
            *y4 = ny;
            hitline = z;
        }
    }
    return hitline;
}

// Steps (x, y) a unit at a time, alternating the axes, until it is strictly
// in front of the line. The step count is bounded so that a line the steps
// cannot get in front of (after wrapping coordinates) cannot hang the move.
void keepaway(int32_t *x, int32_t *y, int32_t line)
{
    int32_t x1 = clipit[line].x1, y1 = clipit[line].y1;
    int32_t dx = wsub(clipit[line].x2, x1), dy = wsub(clipit[line].y2, y1);
    int32_t ox = ksgn(wneg(dy)), oy = ksgn(dx);
    bool stepy = klabs(dx) <= klabs(dy);
    for (int32_t n = 0; n < 4096; n++) {
        if (infront(*x, *y, x1, y1, dx, dy)) return;
        if (stepy)
            *y = wadd(*y, oy);
        else
            *x = wadd(*x, ox);
        stepy = !stepy;
    }
}

// The end sector: the first listed sector holding the point, else the
// sector of the board holding it whose floor or ceiling is nearest to z.
void findendsector(int32_t x, int32_t y, int32_t z, int16_t *sectnum)
{
    for (int32_t j = 0; j < clipsectnum; j++) {
        if (inside(x, y, clipsectorlist[j]) == 1) {
            *sectnum = clipsectorlist[j];
            return;
        }
    }
    *sectnum = -1;
    int32_t best = INT32_MAX;
    for (int32_t j = numsectors - 1; j >= 0; j--) {
        if (inside(x, y, (int16_t)j) != 1) continue;
        int32_t d = wsub(getceilzofslope((int16_t)j, x, y), z);
        if (d <= 0) {
            d = wsub(z, getflorzofslope((int16_t)j, x, y));
            if (d <= 0) {
                *sectnum = (int16_t)j;
                return;
            }
        }
        if (d < best) {
            *sectnum = (int16_t)j;
            best = d;
        }
    }
}

}  // namespace

int32_t clipmove(int32_t *x, int32_t *y, int32_t z, int16_t *sectnum, int32_t xvect, int32_t yvect, int32_t walldist,
                 int32_t ceildist, int32_t flordist, uint32_t cliptype)
{
    if ((xvect | yvect) == 0 || !validsector(*sectnum)) return 0;
    int32_t wallmask = (int32_t)(cliptype & 65535), spritemask = (int32_t)(cliptype >> 16);

    movebox m;
    m.x = *x;
    m.y = *y;
    m.z = z;
    m.walldist = walldist;
    m.ceildist = ceildist;
    m.flordist = flordist;
    int32_t goalx = wadd(*x, xvect >> 14), goaly = wadd(*y, yvect >> 14);
    m.gx = wsub(goalx, *x);
    m.gy = wsub(goaly, *y);
    m.cx = (int32_t)(((int64_t)*x + goalx) >> 1);
    m.cy = (int32_t)(((int64_t)*y + goaly) >> 1);
    m.rad = wadd(wadd(nsqrtasm(wadd(wmul(m.gx, m.gx), wmul(m.gy, m.gy))), walldist), 1032);
    m.xmin = wsub(m.cx, m.rad);
    m.ymin = wsub(m.cy, m.rad);
    m.xmax = wadd(m.cx, m.rad);
    m.ymax = wadd(m.cy, m.rad);

    // Face sprites are looked for by their centre in the box; a box that
    // wraps is given as an empty one, which sends the query to the lists.
    clipindex::query q{(int64_t)m.cx - m.rad,
                       (int64_t)m.cy - m.rad,
                       (int64_t)m.cx + m.rad,
                       (int64_t)m.cy + m.rad,
                       spritemask,
                       false,
                       0,
                       0,
                       0};
    if (m.rad < 0) q.xmin = 1, q.xmax = 0;

    clipnum = 0;
    over.full = false;
    newround();
    startsectors(*sectnum);
    for (int32_t i = 0; i < clipsectnum; i++) {
        int32_t sec = clipsectorlist[i];
        collectwalls(m, sec, wallmask);
        forsectorspritesin(sec, q, [&](int32_t j) {
            bool again = spriteround[j] == moveround;
            spriteround[j] = moveround;
            if (again && over.full) return;  // its lines are kept or counted in cover
            if (sprite[j].cstat & spritemask) collectsprite(m, j);
        });
    }

    // Slide: at most three traces, and a corner (two lines hit that lie on
    // opposite sides of the velocity) stops the move where it is.
    int32_t steps = clipmoveboxtracenum < 0 ? 0 : (clipmoveboxtracenum > 3 ? 3 : clipmoveboxtracenum);
    int32_t retval = 0, hitline;
    int32_t cnt = steps;
    keepcovered(m, *x, *y, &goalx, &goaly);
    do {
        int32_t intx = goalx, inty = goaly;
        hitline = raytrace(*x, *y, &intx, &inty);
        if (hitline >= 0) {
            int32_t lx = wsub(clipit[hitline].x2, clipit[hitline].x1);
            int32_t ly = wsub(clipit[hitline].y2, clipit[hitline].y1);
            int32_t len = wadd(wmul(lx, lx), wmul(ly, ly));
            if (len > 0) {
                int32_t t = wadd(wmul(wsub(goalx, intx), lx), wmul(wsub(goaly, inty), ly));
                int32_t f = ((klabs(t) >> 11) < len) ? divscale20(t, len) : 0;
                goalx = wadd(intx, mulscale20(lx, f));
                goaly = wadd(inty, mulscale20(ly, f));
            }

            int32_t side = dmulscale6(lx, xvect, ly, yvect);
            for (int32_t i = cnt + 1; i <= steps; i++) {
                const linetype &l = clipit[hitwalls[i]];
                int32_t side2 = dmulscale6(wsub(l.x2, l.x1), xvect, wsub(l.y2, l.y1), yvect);
                if ((side ^ side2) < 0) {
                    updatesector(*x, *y, sectnum);
                    return retval;
                }
            }

            keepaway(&goalx, &goaly, hitline);
            keepcovered(m, intx, inty, &goalx, &goaly);
            if (cnt == steps) retval = clipobjectval[hitline];
            hitwalls[cnt] = (int16_t)hitline;
        }
        cnt--;
        *x = intx;
        *y = inty;
    } while (hitline >= 0 && cnt > 0 && (goalx != *x || goaly != *y));

    findendsector(*x, *y, z, sectnum);
    return retval;
}
