// Geometry checks. All arithmetic is exact: coordinates are at most 2^14 in
// magnitude (doubled for midpoints, 2^15), so every cross product used
// here fits easily in 64 bits.
#include "tools/levelc/check.h"

#include <algorithm>
#include <string>

namespace levelc {

namespace {

struct pt {
    int64_t x, y;
    bool operator==(const pt &o) const { return x == o.x && y == o.y; }
};

// A wall as the engine will store it: from a to b with the sector's inside
// on its right.
struct seg {
    pt a, b;
    int32_t sector, loop, line;
};

int32_t sign(int64_t v) { return (v > 0) - (v < 0); }

// Which side of the line a->b the point c is on (0: on the line).
int32_t orient(const pt &a, const pt &b, const pt &c)
{
    return sign((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// c lies on the segment a-b, strictly between its ends.
bool strictlyon(const pt &a, const pt &b, const pt &c)
{
    if (orient(a, b, c) != 0 || c == a || c == b) return false;
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

std::string str(const pt &p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }
std::string str(const seg &s) { return str(s.a) + "-" + str(s.b); }

// Compares wall s with wall t (written on line `tline`); an empty result
// means they are compatible: apart, meeting at shared end points only, or
// the two sides of one portal.
std::string compare(const seg &s, const seg &t)
{
    std::string a = "wall " + str(s) + " ", b = "wall " + str(t) + " of line " + std::to_string(t.line);
    bool sameends = s.a == t.a && s.b == t.b, oppositeends = s.a == t.b && s.b == t.a;
    if (sameends) return a + "runs along the same edge in the same direction as " + b + " (the sectors overlap)";
    if (oppositeends) {
        if (s.sector == t.sector) return a + "runs along the same edge as " + b + ", of its own sector";
        return "";
    }
    // One shared end: only a collinear fold back along the other wall is
    // wrong.
    const pt *c = nullptr, *p = nullptr, *q = nullptr;
    if (s.a == t.a)
        c = &s.a, p = &s.b, q = &t.b;
    else if (s.a == t.b)
        c = &s.a, p = &s.b, q = &t.a;
    else if (s.b == t.a)
        c = &s.b, p = &s.a, q = &t.b;
    else if (s.b == t.b)
        c = &s.b, p = &s.a, q = &t.a;
    if (c) {
        bool along = orient(*c, *p, *q) == 0 && (p->x - c->x) * (q->x - c->x) + (p->y - c->y) * (q->y - c->y) > 0;
        return along ? a + "overlaps " + b : "";
    }
    int32_t d1 = orient(t.a, t.b, s.a), d2 = orient(t.a, t.b, s.b);
    int32_t d3 = orient(s.a, s.b, t.a), d4 = orient(s.a, s.b, t.b);
    if (d1 * d2 < 0 && d3 * d4 < 0) return a + "crosses " + b;
    if (d1 == 0 && d2 == 0) {
        bool touch = strictlyon(t.a, t.b, s.a) || strictlyon(t.a, t.b, s.b) || strictlyon(s.a, s.b, t.a) ||
                     strictlyon(s.a, s.b, t.b);
        return touch ? a + "overlaps " + b : "";
    }
    for (const pt *e : {&s.a, &s.b}) {
        if (strictlyon(t.a, t.b, *e))
            return a + "ends at " + str(*e) + " in the middle of " + b + ": split that wall there";
    }
    for (const pt *e : {&t.a, &t.b}) {
        if (strictlyon(s.a, s.b, *e)) return a + "passes through " + str(*e) + ", an end of " + b + ": split it there";
    }
    return "";
}

// Where p lies with respect to the closed polygon l: 1 inside, 0 on its
// boundary, -1 outside.
int32_t where(const std::vector<pt> &l, const pt &p)
{
    bool in = false;
    size_t n = l.size();
    for (size_t i = 0; i < n; i++) {
        const pt &a = l[i], &b = l[(i + 1) % n];
        if (p == a || strictlyon(a, b, p)) return 0;
        if ((a.y > p.y) != (b.y > p.y)) {
            int64_t t = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
            if (b.y > a.y ? t > 0 : t < 0) in = !in;
        }
    }
    return in ? 1 : -1;
}

// The loops of one sector, doubled so that midpoints of walls are points
// with integer coordinates.
struct shape {
    std::vector<std::vector<pt>> loops;
    int64_t x1, y1, x2, y2;  // bounding box of the outer loop
};

// Where p lies with respect to the sector's area: 1 strictly inside, 0 on
// any of its loops, -1 outside (holes are outside).
int32_t inarea(const shape &s, const pt &p)
{
    int32_t w = where(s.loops[0], p);
    if (w <= 0) return w;
    for (size_t k = 1; k < s.loops.size(); k++) {
        int32_t h = where(s.loops[k], p);
        if (h >= 0) return h == 0 ? 0 : -1;
    }
    return 1;
}

pt mid(const std::vector<pt> &l, size_t i)
{
    const pt &a = l[i], &b = l[(i + 1) % l.size()];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

struct checker {
    const level &lv;
    std::vector<problem> &problems;

    void fail(int32_t line, const std::string &msg) { problems.push_back({line, msg}); }

    // Point counts, repeated points and loops without area.
    bool loops()
    {
        bool ok = true;
        for (const srcsector &s : lv.sectors) {
            for (const srcloop &l : s.loops) {
                size_t n = l.points.size();
                if (n < 3) {
                    fail(l.line, "loop has " + std::to_string(n) + (n == 1 ? " point" : " points") +
                                     " (a loop needs at least 3)");
                    ok = false;
                    continue;
                }
                for (size_t i = 0; i < n; i++) {
                    const srcpoint &p = l.points[i];
                    for (size_t j = 0; j < i; j++) {
                        const srcpoint &q = l.points[j];
                        if (p.x != q.x || p.y != q.y) continue;
                        if (j + 1 == i)
                            fail(p.line, "point repeats the one before it (a wall needs a length)");
                        else if (j == 0 && i + 1 == n)
                            fail(p.line, "last point repeats the first (a loop closes by itself)");
                        else
                            fail(p.line, "loop passes through (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                                             ") twice (also on line " + std::to_string(q.line) + ")");
                        ok = false;
                        break;
                    }
                }
                int64_t area = 0;
                for (size_t i = 0; i < n; i++) {
                    const srcpoint &a = l.points[i], &b = l.points[(i + 1) % n];
                    area += (int64_t)a.x * b.y - (int64_t)b.x * a.y;
                }
                if (area == 0) {
                    fail(l.line, "loop encloses no area");
                    ok = false;
                }
            }
        }
        return ok;
    }

    void heights()
    {
        for (const srcsector &s : lv.sectors) {
            if (s.f.floorz < s.f.ceilingz) fail(s.floorline, "floor is above the ceiling");
        }
    }

    // Every pair of walls whose boxes meet; a sweep over x keeps it short.
    bool walls()
    {
        std::vector<seg> segs;
        for (size_t si = 0; si < lv.sectors.size(); si++) {
            const srcsector &s = lv.sectors[si];
            for (size_t k = 0; k < s.loops.size(); k++) {
                const srcloop &l = s.loops[k];
                bool flip = clockwise(l) != (k == 0);
                size_t n = l.points.size();
                for (size_t i = 0; i < n; i++) {
                    const srcpoint &p = l.points[i], &q = l.points[(i + 1) % n];
                    seg g{{p.x, p.y}, {q.x, q.y}, (int32_t)si, (int32_t)k, p.line};
                    if (flip) std::swap(g.a, g.b);
                    segs.push_back(g);
                }
            }
        }
        auto minx = [](const seg &g) { return std::min(g.a.x, g.b.x); };
        auto maxx = [](const seg &g) { return std::max(g.a.x, g.b.x); };
        std::stable_sort(segs.begin(), segs.end(), [&](const seg &a, const seg &b) { return minx(a) < minx(b); });
        bool ok = true;
        for (size_t i = 0; i < segs.size(); i++) {
            const seg &s = segs[i];
            int64_t sy1 = std::min(s.a.y, s.b.y), sy2 = std::max(s.a.y, s.b.y);
            for (size_t j = i + 1; j < segs.size() && minx(segs[j]) <= maxx(s); j++) {
                const seg &t = segs[j];
                if (std::max(t.a.y, t.b.y) < sy1 || std::min(t.a.y, t.b.y) > sy2) continue;
                // Report at the later line, naming the earlier one.
                const seg &late = s.line >= t.line ? s : t, &early = s.line >= t.line ? t : s;
                std::string why = compare(late, early);
                if (why.empty()) continue;
                fail(late.line, why);
                ok = false;
            }
        }
        return ok;
    }

    std::vector<shape> shapes()
    {
        std::vector<shape> out;
        for (const srcsector &s : lv.sectors) {
            shape sh;
            for (const srcloop &l : s.loops) {
                std::vector<pt> d;
                for (const srcpoint &p : l.points) d.push_back({2 * (int64_t)p.x, 2 * (int64_t)p.y});
                sh.loops.push_back(d);
            }
            sh.x1 = sh.x2 = sh.loops[0][0].x;
            sh.y1 = sh.y2 = sh.loops[0][0].y;
            for (const pt &p : sh.loops[0]) {
                sh.x1 = std::min(sh.x1, p.x), sh.x2 = std::max(sh.x2, p.x);
                sh.y1 = std::min(sh.y1, p.y), sh.y2 = std::max(sh.y2, p.y);
            }
            out.push_back(sh);
        }
        return out;
    }

    // With no wall crossing another and no wall ending on another, each
    // wall lies wholly inside, wholly outside or wholly on any other loop:
    // its midpoint tells which. (Loops may still meet at shared points, so
    // one wall says nothing about the next.)
    static bool anywall(const std::vector<pt> &l, int32_t side, const std::vector<pt> &other)
    {
        for (size_t i = 0; i < l.size(); i++) {
            if (where(other, mid(l, i)) == side) return true;
        }
        return false;
    }

    void holes(const std::vector<shape> &sh)
    {
        for (size_t si = 0; si < sh.size(); si++) {
            const std::vector<std::vector<pt>> &l = sh[si].loops;
            for (size_t k = 1; k < l.size(); k++) {
                int32_t line = lv.sectors[si].loops[k].line;
                if (anywall(l[k], -1, l[0])) {
                    fail(line, "hole lies outside its sector's outer loop (line " +
                                   std::to_string(lv.sectors[si].loops[0].line) + ")");
                    continue;
                }
                for (size_t h = 1; h < l.size(); h++) {
                    if (h != k && anywall(l[k], 1, l[h]))
                        fail(line, "hole lies inside another hole of its sector (line " +
                                       std::to_string(lv.sectors[si].loops[h].line) + ")");
                }
            }
        }
    }

    // Whether some wall of b's outer loop runs through a's area.
    static bool intrudes(const shape &a, const shape &b)
    {
        const std::vector<pt> &l = b.loops[0];
        for (size_t i = 0; i < l.size(); i++) {
            if (inarea(a, mid(l, i)) > 0) return true;
        }
        return false;
    }

    void overlaps(const std::vector<shape> &sh)
    {
        std::vector<size_t> order(sh.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sh[a].x1 < sh[b].x1; });
        for (size_t i = 0; i < order.size(); i++) {
            const shape &a = sh[order[i]];
            for (size_t j = i + 1; j < order.size() && sh[order[j]].x1 <= a.x2; j++) {
                const shape &b = sh[order[j]];
                if (b.y2 < a.y1 || b.y1 > a.y2) continue;
                if (!intrudes(a, b) && !intrudes(b, a)) continue;
                size_t late = std::max(order[i], order[j]), early = std::min(order[i], order[j]);
                fail(lv.sectors[late].line,
                     "sector overlaps the sector of line " + std::to_string(lv.sectors[early].line));
            }
        }
    }
};

}  // namespace

bool clockwise(const srcloop &l)
{
    int64_t area = 0;
    size_t n = l.points.size();
    for (size_t i = 0; i < n; i++) {
        const srcpoint &a = l.points[i], &b = l.points[(i + 1) % n];
        area += (int64_t)a.x * b.y - (int64_t)b.x * a.y;
    }
    return area > 0;
}

void checkgeometry(const level &lv, std::vector<problem> &problems)
{
    checker c{lv, problems};
    c.heights();
    if (!c.loops()) return;
    if (!c.walls()) return;
    std::vector<shape> sh = c.shapes();
    c.holes(sh);
    c.overlaps(sh);
}

}  // namespace levelc
