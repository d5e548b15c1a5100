// Building the world tables from a level.
#include "tools/levelc/build.h"

#include "tools/boardbuild/boardbuild.h"
#include "tools/levelc/check.h"
#include "tools/levelc/number.h"

namespace levelc {

uint8_t autoxrepeat(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    uint64_t sq = (uint64_t)(dx * dx + dy * dy), len = 0;
    // Integer square root, bit by bit: the same on every host.
    for (uint64_t bit = (uint64_t)1 << 62; bit; bit >>= 2) {
        if (sq >= len + bit) {
            sq -= len + bit;
            len = (len >> 1) + bit;
        } else {
            len >>= 1;
        }
    }
    uint64_t r = (len + 64) / 128;
    return (uint8_t)(r < 1 ? 1 : r > 255 ? 255 : r);
}

namespace {

// The sector a sprite names: a sector name, or a number counting the
// sector blocks from 0. -1 when there is none such.
int32_t findsector(const level &lv, const std::string &ref)
{
    int32_t n;
    if (parsenumber(ref, 0, (int32_t)lv.sectors.size() - 1, n)) return n;
    for (size_t i = 0; i < lv.sectors.size(); i++) {
        if (lv.sectors[i].name == ref) return (int32_t)i;
    }
    return -1;
}

std::string at(int32_t x, int32_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace

bool buildlevel(const level &lv, boardstart &start, std::vector<problem> &problems)
{
    bb::clear();
    for (const srcsector &s : lv.sectors) {
        // A loop that turns the wrong way is stored backwards by the
        // builder, starting from its first point. Starting it from the
        // second point instead keeps the wall between the first two points
        // first, so a sloped surface leans along the same line whichever
        // way the loop was written.
        std::vector<bb::loop> loops;
        std::vector<bool> turned;
        for (size_t k = 0; k < s.loops.size(); k++) {
            const srcloop &l = s.loops[k];
            bool reverse = clockwise(l) != (k == 0);
            size_t n = l.points.size();
            bb::loop pts;
            for (size_t i = 0; i < n; i++) {
                const srcpoint &p = l.points[reverse ? (i + 1) % n : i];
                pts.push_back({p.x, p.y});
            }
            loops.push_back(pts);
            turned.push_back(reverse);
        }
        int32_t sectnum = bb::addsector(loops, s.f.ceilingz, s.f.floorz, &s.f);
        if (sectnum < 0) {
            problems.push_back({s.line, bb::error()});
            return false;
        }
        // Written point i starts the wall to point i + 1; in a turned loop
        // that wall is stored from point i + 1 back to point i, which the
        // builder's numbering of the rotated list already names by i.
        for (size_t k = 0; k < s.loops.size(); k++) {
            const srcloop &l = s.loops[k];
            size_t n = l.points.size();
            for (size_t i = 0; i < n; i++) {
                const srcpoint &p = l.points[i], &q = l.points[(i + 1) % n];
                int32_t w = bb::wallat(sectnum, (int32_t)k, (int32_t)i);
                walltype &wl = wall[w];
                walltype f = p.f;
                f.x = wl.x, f.y = wl.y, f.point2 = wl.point2;
                f.nextwall = wl.nextwall, f.nextsector = wl.nextsector;
                if (p.autorepeat) f.xrepeat = autoxrepeat(p.x, p.y, q.x, q.y);
                wl = f;
            }
        }
    }
    if (bb::link() < 0) {
        problems.push_back({0, bb::error()});
        return false;
    }

    bool ok = true;
    for (const srcsprite &sp : lv.sprites) {
        int16_t sectnum = -1;
        if (!sp.sector.empty()) {
            sectnum = (int16_t)findsector(lv, sp.sector);
            if (sectnum < 0) {
                problems.push_back({sp.line, "no sector '" + sp.sector + "'"});
                ok = false;
                continue;
            }
        } else {
            updatesector(sp.f.x, sp.f.y, &sectnum);
            if (sectnum < 0) {
                problems.push_back({sp.line, "sprite at " + at(sp.f.x, sp.f.y) + " lies outside every sector"});
                ok = false;
                continue;
            }
        }
        if (bb::addsprite(sp.f.x, sp.f.y, sp.f.z, sectnum, sp.f.statnum, &sp.f) < 0) {
            problems.push_back({sp.line, bb::error()});
            ok = false;
        }
    }

    start.x = lv.startx, start.y = lv.starty, start.z = lv.startz;
    start.ang = (int16_t)lv.startang;
    start.sectnum = -1;
    updatesector(start.x, start.y, &start.sectnum);
    if (start.sectnum < 0) {
        problems.push_back({lv.startline, "start position " + at(start.x, start.y) + " lies outside every sector"});
        ok = false;
    }
    return ok;
}

}  // namespace levelc
