// Board builder: sectors from point loops, portals from shared edges.
#include "tools/boardbuild/boardbuild.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace bb {

namespace {

std::string lasterror;

// For each sector added since clear(): which of its loops were stored in
// the reverse of the order they were given in (wallat needs it).
std::vector<std::vector<bool>> reversedloops;

int32_t fail(const std::string &why)
{
    lasterror = why;
    return -1;
}

// Sign of twice the signed area of a loop (the shoelace sum), exactly: each
// product of two 32-bit coordinates fits in 64 bits, and the sum of up to
// 2 * MAXWALLS of them fits in the 128-bit accumulator kept as two halves.
// Positive means clockwise as seen on the map (y grows downwards).
int32_t loopturn(const loop &l)
{
    uint64_t lo = 0;
    int64_t hi = 0;
    auto add = [&](int64_t v) {
        uint64_t nlo = lo + (uint64_t)v;
        hi += (v < 0 ? -1 : 0) + (nlo < lo ? 1 : 0);
        lo = nlo;
    };
    size_t n = l.size();
    for (size_t i = 0; i < n; i++) {
        const point &a = l[i], &b = l[(i + 1) % n];
        add((int64_t)a.x * b.y);
        add(-((int64_t)b.x * a.y));
    }
    if (hi < 0) return -1;
    return (hi > 0 || lo > 0) ? 1 : 0;
}

}  // namespace

void clear()
{
    numsectors = 0;
    numwalls = 0;
    memset(sector, 0, sizeof(sector));
    memset(wall, 0, sizeof(wall));
    memset(sprite, 0, sizeof(sprite));
    initspritelists();
    memset(show2dsector, 0, sizeof(show2dsector));
    memset(show2dwall, 0, sizeof(show2dwall));
    memset(show2dsprite, 0, sizeof(show2dsprite));
    reversedloops.clear();
    lasterror.clear();
}

int32_t addsector(const std::vector<loop> &loops, int32_t ceilingz, int32_t floorz, const sectortype *fields,
                  const walltype *wallfields)
{
    if (loops.empty()) return fail("sector has no loop");
    if (numsectors >= MAXSECTORS) return fail("too many sectors (at most " + std::to_string(MAXSECTORS) + ")");

    size_t total = 0;
    std::vector<bool> reversed;
    for (size_t k = 0; k < loops.size(); k++) {
        const loop &l = loops[k];
        if (l.size() < 3)
            return fail("loop " + std::to_string(k) + " has " + std::to_string(l.size()) +
                        " points (at least 3 needed)");
        total += l.size();
        if (total > (size_t)(MAXWALLS - numwalls))
            return fail("too many walls (at most " + std::to_string(MAXWALLS) + ")");
        int32_t turn = loopturn(l);
        if (turn == 0) return fail("loop " + std::to_string(k) + " encloses no area");
        // The outer loop must turn clockwise on the map, holes the other way.
        reversed.push_back(k == 0 ? turn < 0 : turn > 0);
    }

    int32_t sectnum = numsectors;
    int32_t w = numwalls;
    sectortype &s = sector[sectnum];
    if (fields)
        s = *fields;
    else
        memset(&s, 0, sizeof(s));
    s.wallptr = (int16_t)w;
    s.wallnum = (int16_t)total;
    s.ceilingz = ceilingz;
    s.floorz = floorz;

    walltype deflt;
    memset(&deflt, 0, sizeof(deflt));
    deflt.xrepeat = 8;
    deflt.yrepeat = 8;
    const walltype &tmpl = wallfields ? *wallfields : deflt;

    for (size_t k = 0; k < loops.size(); k++) {
        const loop &l = loops[k];
        int32_t n = (int32_t)l.size(), start = w;
        for (int32_t i = 0; i < n; i++) {
            const point &p = l[reversed[k] ? (n - i) % n : i];
            walltype &wl = wall[w];
            wl = tmpl;
            wl.x = p.x;
            wl.y = p.y;
            wl.point2 = (int16_t)(i + 1 < n ? w + 1 : start);
            wl.nextwall = -1;
            wl.nextsector = -1;
            w++;
        }
    }
    numwalls = (int16_t)w;
    numsectors = (int16_t)(sectnum + 1);
    if ((int32_t)reversedloops.size() < numsectors) reversedloops.resize(numsectors);
    reversedloops[sectnum] = reversed;
    lasterror.clear();
    return sectnum;
}

int32_t wallat(int32_t sectnum, int32_t loopnum, int32_t pointnum)
{
    if (sectnum < 0 || sectnum >= numsectors || sectnum >= (int32_t)reversedloops.size()) return fail("no such sector");
    const std::vector<bool> &rev = reversedloops[sectnum];
    if (loopnum < 0 || loopnum >= (int32_t)rev.size()) return fail("no such loop");
    // Loops are consecutive; each ends at the wall whose point2 leads back.
    int32_t w = sector[sectnum].wallptr, end = w + sector[sectnum].wallnum;
    for (int32_t k = 0; w < end; k++) {
        int32_t start = w;
        while (w < end && wall[w].point2 == w + 1) w++;
        int32_t n = w - start + 1;
        if (k == loopnum) {
            if (pointnum < 0 || pointnum >= n) return fail("no such point");
            lasterror.clear();
            return start + (rev[k] ? (n - pointnum) % n : pointnum);
        }
        w++;
    }
    return fail("no such loop");
}

int32_t link()
{
    // Every wall keyed by its two end points, sorted, so that the wall
    // running the other way along the same edge is found by binary search.
    struct edge {
        int32_t x1, y1, x2, y2;
        int16_t wallnum, sectnum;
        bool operator<(const edge &o) const
        {
            if (x1 != o.x1) return x1 < o.x1;
            if (y1 != o.y1) return y1 < o.y1;
            if (x2 != o.x2) return x2 < o.x2;
            return y2 < o.y2;
        }
    };
    std::vector<edge> edges;
    for (int16_t s = 0; s < numsectors; s++) {
        for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++) {
            const walltype &a = wall[w], &b = wall[a.point2];
            edges.push_back({a.x, a.y, b.x, b.y, (int16_t)w, s});
        }
    }
    std::sort(edges.begin(), edges.end());

    std::vector<int16_t> nextw(numwalls, -1), nexts(numwalls, -1);
    int32_t linked = 0;
    for (const edge &e : edges) {
        edge key = {e.x2, e.y2, e.x1, e.y1, 0, 0};
        auto lo = std::lower_bound(edges.begin(), edges.end(), key);
        auto hi = std::upper_bound(edges.begin(), edges.end(), key);
        const edge *match = nullptr;
        for (auto it = lo; it != hi; ++it) {
            if (it->sectnum == e.sectnum) continue;
            if (match) {
                char buf[160];
                snprintf(buf, sizeof(buf), "edge (%ld,%ld)-(%ld,%ld) of wall %d is shared by more than two walls",
                         (long)e.x1, (long)e.y1, (long)e.x2, (long)e.y2, (int)e.wallnum);
                return fail(buf);
            }
            match = &*it;
        }
        if (match) {
            nextw[e.wallnum] = match->wallnum;
            nexts[e.wallnum] = match->sectnum;
            linked++;
        }
    }
    for (int32_t w = 0; w < numwalls; w++) {
        wall[w].nextwall = nextw[w];
        wall[w].nextsector = nexts[w];
    }
    lasterror.clear();
    return linked;
}

int32_t addsprite(int32_t x, int32_t y, int32_t z, int32_t sectnum, int32_t statnum, const spritetype *fields)
{
    if (sectnum < 0 || sectnum >= numsectors) return fail("sprite sector is not a sector of the board");
    if (statnum < 0 || statnum >= MAXSTATUS) return fail("sprite status is outside 0..1023");
    if (headspritestat[MAXSTATUS] < 0 || headspritesect[MAXSECTORS] < 0)
        return fail("too many sprites (at most " + std::to_string(MAXSPRITES) + ")");
    int32_t i = insertsprite((int16_t)sectnum, (int16_t)statnum);
    if (i < 0) return fail("sprite lists refused the sprite");
    spritetype &sp = sprite[i];
    if (fields) {
        sp = *fields;
    } else {
        memset(&sp, 0, sizeof(sp));
        sp.xrepeat = 8;
        sp.yrepeat = 8;
        sp.clipdist = 32;
        sp.owner = -1;
    }
    sp.x = x;
    sp.y = y;
    sp.z = z;
    sp.sectnum = (int16_t)sectnum;
    sp.statnum = (int16_t)statnum;
    lasterror.clear();
    return i;
}

const char *error() { return lasterror.c_str(); }

}  // namespace bb
