// The 3D view at the four frame sizes, from fixed viewpoints on the default
// board (the start hall, the steps, the library, the sloped corridor, the
// courtyard's sky, the ramp, the terrace, the drag room, the subway) and
// from the start of the stress board (a sky hall full of sloped platforms,
// hundreds of walls in view), from the start hall filled with sprites of
// every kind, from the start hall with the reflection of the nearest floor
// mirror (the library's pool) drawn first as the game draws it, and from a
// corner of a generated board of 1024 sectors. The sprites and masked walls
// are drawn after the walls. Each iteration draws the frame once with the
// view and once with the baseline, a plain textured-column fill (texel
// fetch, shade lookup, store) over the same pixels of the same frame,
// alternating which goes first, so both share the machine's noise. At the
// end a summary gives, per frame size, the median over the viewpoints of
// nanoseconds per pixel, frames per second and the ratio to the baseline,
// and the ratios of the default board and of single views. The floor
// reflection's flip is also timed alone beside a plain copy of its pixels.
#include "bench/measure.h"
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/gridboard.h"

namespace {

struct size2 {
    int32_t w, h;
};
constexpr size2 SIZES[] = {{320, 200}, {640, 480}, {1024, 768}, {1600, 1200}};

// A viewpoint: a sector, the eye at the point of it nearest its bounding
// box's centre (or the board's start), standing height above the floor.
struct place {
    const char *name;
    const char *board;
    int32_t sect;  // -1: the board's start
    int32_t ang, horiz;
};
constexpr place PLACES[] = {
    {"start_hall", "cinderholt.map", -1, -1, 100},
    {"hall_west", "cinderholt.map", 0, 1024, 100},
    {"steps", "cinderholt.map", 7, 1536, 60},
    {"library", "cinderholt.map", 13, 512, 100},
    {"east_corridor", "cinderholt.map", 21, 0, 100},
    {"courtyard_sky", "cinderholt.map", 22, 1024, 280},
    {"ramp", "cinderholt.map", 28, 0, 100},
    {"terrace", "cinderholt.map", 29, 1024, 60},
    {"drag_room", "cinderholt.map", 31, 1536, 100},
    {"subway", "cinderholt.map", 39, 0, 100},
    {"stress", "stress.map", -1, -1, 100},
    {"crowd", "cinderholt.map", -2, -1, 100},         // the start hall full of sprites
    {"grid", "grid", -1, -1, 100},                    // 1024 sectors from a corner
    {"floor_mirror", "cinderholt.map", -3, -1, 100},  // the start hall with the pool's reflection
};

// The floor mirror's marker tile: the game gives it no pixels, so the floor
// that carries it shows what was drawn there before, the reflection.
constexpr int16_t MIRRORFLOORTILE = 166;

// The summary's groups of viewpoints, by name.
bool defaultboardview(const std::string &name)
{
    for (const place &p : PLACES)
        if (name == p.name) return std::string(p.board) == "cinderholt.map" && p.sect > -2;
    return false;
}

struct eye {
    int32_t x, y, z, ang, horiz, sect;
    int32_t mirror = -1;  // the floor mirror's sector, reflected first
};

// The board's floor mirrors, as the game lists them at level start.
int16_t floormirrors[64];
int32_t floormirrorcount;

std::string loaded;
int32_t startx, starty, startz;
int16_t startang, startsect;

bool setmode(int32_t w, int32_t h)
{
    if (xdim == w && ydim == h) return true;
    if (setgamemode(1, w, h) != 0) return false;
    setview(0, 0, w - 1, h - 1);
    return true;
}

// 384 sprites on a grid over the start sector, face, wall, floor and voxel
// sprites in turn, a quarter of them translucent, with the tiles of the board's
// own sprites and the game's two voxel models.
void addcrowd()
{
    int16_t pics[MAXSPRITES];
    int32_t npics = 0;
    for (int32_t i = 0; i < MAXSPRITES && npics < 64; i++)
        if (sprite[i].statnum < MAXSTATUS && sprite[i].xrepeat > 0) pics[npics++] = sprite[i].picnum;
    if (npics == 0) pics[npics++] = 0;
    int32_t n = 0;
    for (int32_t dy = -1536; dy <= 1536 && n < 384; dy += 128)
        for (int32_t dx = -1536; dx <= 1536 && n < 384; dx += 128) {
            const int32_t x = startx + dx, y = starty + dy;
            if (inside(x, y, startsect) != 1) continue;
            const int32_t k = insertsprite(startsect, 0);
            if (k < 0) return;
            spritetype &s = sprite[k];
            s.x = x, s.y = y;
            s.z = getflorzofslope(startsect, x, y) - (n % 3) * 1024;
            s.cstat = (int16_t)(((n & 3) << 4) | ((n & 12) == 0 ? 2 : 0));
            s.picnum = (n & 3) == 3 ? (int16_t)((n >> 2) & 1) : pics[n % npics];  // voxels: the two models
            s.xrepeat = s.yrepeat = 32;
            s.ang = (int16_t)((n * 160) & 2047);
            s.owner = -1;
            n++;
        }
}

bool findeye(const place &p, eye &e)
{
    const std::string board = std::string(p.board) + (p.sect == -2 ? "+crowd" : "");
    if (loaded != board) {
        std::string name = p.board;
        if (name == "grid") {
            if (!gridboard::make(32)) return false;
            startx = starty = gridboard::CELL / 2, startang = 256, startsect = 0;
            startz = sector[0].floorz - 8192;
        } else if (loadboard(name.data(), &startx, &starty, &startz, &startang, &startsect) != 0) {
            return false;
        }
        if (p.sect == -2) addcrowd();
        loaded = board;
    }
    if (p.sect < 0) {
        e = {startx, starty, startz, p.ang < 0 ? startang : p.ang, p.horiz, startsect};
        e.mirror = -1;
        if (p.sect == -3) {
            // The floor mirror whose first wall is nearest, as the game picks it.
            int64_t best = INT64_MAX;
            floormirrorcount = 0;
            for (int32_t s = 0; s < numsectors; s++) {
                if (sector[s].floorpicnum != MIRRORFLOORTILE) continue;
                if (floormirrorcount < 64) floormirrors[floormirrorcount++] = (int16_t)s;
                const walltype &w = wall[sector[s].wallptr];
                const int64_t d = std::abs((int64_t)w.x - e.x) + std::abs((int64_t)w.y - e.y);
                if (d <= best) best = d, e.mirror = s;
            }
            if (e.mirror < 0) return false;
        }
        return true;
    }
    const int32_t s = p.sect;
    if (s >= numsectors) return false;
    const int32_t w0 = sector[s].wallptr, w1 = w0 + sector[s].wallnum;
    int32_t minx = wall[w0].x, maxx = minx, miny = wall[w0].y, maxy = miny;
    for (int32_t w = w0; w < w1; w++) {
        minx = std::min(minx, wall[w].x), maxx = std::max(maxx, wall[w].x);
        miny = std::min(miny, wall[w].y), maxy = std::max(maxy, wall[w].y);
    }
    const int32_t cx = minx + (maxx - minx) / 2, cy = miny + (maxy - miny) / 2;
    int64_t best = -1;
    for (int32_t y = miny + 16; y < maxy; y += 32)
        for (int32_t x = minx + 16; x < maxx; x += 32) {
            if (inside(x, y, (int16_t)s) != 1) continue;
            const int64_t d = (int64_t)(x - cx) * (x - cx) + (int64_t)(y - cy) * (y - cy);
            if (best >= 0 && d >= best) continue;
            best = d;
            e.x = x, e.y = y;
        }
    if (best < 0) return false;
    int32_t cz, fz;
    getzsofslope((int16_t)s, e.x, e.y, &cz, &fz);
    e.z = std::max(fz - 8192, cz + (fz - cz) / 4);
    e.ang = p.ang, e.horiz = p.horiz, e.sect = s, e.mirror = -1;
    return true;
}

// The baseline: one textured column per frame column, a 64-texel tile
// stepped through at a rate that differs a little from column to column,
// each texel through a shade row of the palette's lookup, stored down the
// frame. The columns go down the frame in blocks of four adjacent ones, as
// the renderer's wall columns do: one column at a time down a row pitch of
// a power of two (1024) would land every store in the same few cache sets
// and time the cache's associativity rather than the fill.
struct basetex {
    std::vector<uint8_t> tile;
    basetex() : tile(64 * 64)
    {
        uint32_t s = 12345;
        for (uint8_t &t : tile) {
            s = s * 1103515245u + 12345u;
            t = (uint8_t)(s >> 24);
        }
    }
};

struct basecolumn {
    const uint8_t *tex, *pal;
    uint32_t v, inc;
};

basecolumn basecol(const basetex &b, int32_t x)
{
    return {b.tile.data() + (x & 63) * 64, (const uint8_t *)palookup[0] + ((x >> 4) & 31) * 256, (uint32_t)x << 20,
            (1u << 25) + (uint32_t)x * 977u};
}

__attribute__((noinline)) void baseline(const basetex &b)
{
    uint8_t *const f = (uint8_t *)frameplace;
    const int32_t w = xdim, h = ydim;
    const intptr_t bpl = bytesperline;
    int32_t x = 0;
    for (; x + 4 <= w; x += 4) {
        basecolumn c[4] = {basecol(b, x), basecol(b, x + 1), basecol(b, x + 2), basecol(b, x + 3)};
        uint8_t *p = f + x;
        for (int32_t y = 0; y < h; y++, p += bpl)
            for (int32_t k = 0; k < 4; k++) {
                p[k] = c[k].pal[c[k].tex[c[k].v >> 26]];
                c[k].v += c[k].inc;
            }
    }
    for (; x < w; x++) {
        basecolumn c = basecol(b, x);
        uint8_t *p = f + x;
        for (int32_t y = 0; y < h; y++, p += bpl) {
            *p = c.pal[c.tex[c.v >> 26]];
            c.v += c.inc;
        }
    }
}

void renderview(benchmark::State &state, int32_t si, int32_t pi)
{
    const size2 sz = SIZES[si];
    const place &p = PLACES[pi];
    eye e{};
    if (!setmode(sz.w, sz.h) || !findeye(p, e)) {
        state.SkipWithError("cannot set up the view");
        return;
    }
    static const basetex b;
    int32_t walls = 0;
    bool seen = false;
    // A floor mirror's frame, as the game draws it: the view from the eye
    // mirrored in the mirror's floor, flipped into the picture the floor
    // shows (through palette 0's shade table, standing in for the game's
    // darker one), both only where the board's floor mirrors can show (no
    // wall mirror is drawn here), then the view itself over it, where the
    // floor of no pixels leaves the reflection.
    reflectrect part{0, 0, -1, -1};
    const int16_t keepx = tilesizx[MIRRORFLOORTILE], keepy = tilesizy[MIRRORFLOORTILE];
    if (e.mirror >= 0) tilesizx[MIRRORFLOORTILE] = tilesizy[MIRRORFLOORTILE] = 0;
    const pairtimes t = measurepair(
        state, (double)sz.w * sz.h, [&] { baseline(b); },
        [&] {
            if (e.mirror >= 0) {
                part =
                    reflectionpart(floormirrors, floormirrorcount, nullptr, 0, e.x, e.y, e.z, (int16_t)e.ang, e.horiz);
                const reflectview v{e.x, e.y,         e.z, e.horiz, (int16_t)e.ang, (int16_t)e.sect, (int16_t)e.mirror,
                                    -1,  palookup[0], 0,   nullptr};
                drawfloorreflection(v, part);
            }
            gotpic[MIRRORFLOORTILE >> 3] &= (uint8_t) ~(1 << (MIRRORFLOORTILE & 7));
            drawrooms(e.x, e.y, e.z, (int16_t)e.ang, e.horiz, (int16_t)e.sect);
            walls = numscans;
            seen = (gotpic[MIRRORFLOORTILE >> 3] & (1 << (MIRRORFLOORTILE & 7))) != 0;
            drawmasks();
        });
    tilesizx[MIRRORFLOORTILE] = keepx, tilesizy[MIRRORFLOORTILE] = keepy;
    state.counters["fps"] = (double)state.iterations() / t.draw;
    state.counters["walls"] = walls;  // wall pieces the view took up
    // Whether a floor mirror is in the view: the game draws the reflection
    // in the next frame only then.
    if (e.mirror >= 0) state.counters["mirror_seen"] = seen ? 1 : 0;
    // The part of the window the reflection was drawn and flipped in.
    if (e.mirror >= 0)
        state.counters["mirror_part"] =
            part.x1 > part.x2 || part.y1 > part.y2
                ? 0.0
                : (double)(part.x2 - part.x1 + 1) * (part.y2 - part.y1 + 1) / ((double)xdimen * ydimen);
}

// The floor reflection's flip alone, beside a plain copy of the same
// pixels (every row of the flipped part copied out and back): its ratio
// says how far the pass is from costing a copy. The whole window, as the
// flip is when the floor mirrors' part cannot be worked out, or (part)
// the middle half of its rows and columns, as the game flips the part of
// the window its floor mirrors can show.
void reflectionflip(benchmark::State &state, int32_t si, bool part)
{
    const size2 sz = SIZES[si];
    if (!setmode(sz.w, sz.h)) {
        state.SkipWithError("cannot set the mode");
        return;
    }
    static std::vector<uint8_t> row;
    row.resize((size_t)sz.w);
    uint8_t *const f = (uint8_t *)frameplace;
    for (int32_t i = 0; i < bytesperline * ydim; i++) f[i] = (uint8_t)(i * 7 + (i >> 9));
    int32_t clock = 0;
    const reflectrect r = part ? reflectrect{xdim / 4, ydim / 4, xdim - xdim / 4 - 1, ydim - ydim / 4 - 1}
                               : reflectrect{0, 0, xdim - 1, ydim - 1};
    const int32_t w = r.x2 - r.x1 + 1;
    measurepair(
        state, (double)w * (r.y2 - r.y1 + 1),
        [&] {
            for (int32_t y = r.y1; y <= r.y2; y++) {
                uint8_t *p = f + ylookup[y] + r.x1;
                memcpy(row.data(), p, (size_t)w);
                memcpy(p, row.data(), (size_t)w);
                benchmark::ClobberMemory();
            }
        },
        [&] {
            if (part)
                flipreflectionrect(100, palookup[0], clock++, r);
            else
                flipreflection(100, palookup[0], clock++);
        });
}

// The console's report, keeping the counters of every reported run by
// frame size: the median of the repetitions when there are repetitions,
// else the single run.
struct result {
    std::string place;
    double nspx, basenspx, ratio, fps;
};

class keeper : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<result>> singles, medians;  // by "WxH"

    void ReportRuns(const std::vector<Run> &runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            const bool agg = r.run_type == Run::RT_Aggregate;
            if (agg && r.aggregate_name != "median") continue;
            const std::string name = r.run_name.function_name;  // drawrooms/WxH/place
            if (name.rfind("drawrooms/", 0) != 0) continue;
            const size_t a = name.find('/'), b = name.find('/', a + 1), e = name.find('/', b + 1);
            const auto c = [&](const char *k) {
                const auto i = r.counters.find(k);
                return i == r.counters.end() ? 0.0 : (double)i->second;
            };
            (agg ? medians : singles)[name.substr(a + 1, b - a - 1)].push_back(
                {name.substr(b + 1, e == std::string::npos ? e : e - b - 1), c("ns_per_px"), c("baseline_ns_per_px"),
                 c("ratio"), c("fps")});
        }
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (chdir(QUELBRIN_DATA_DIR) != 0 || _platform_init(0, nullptr, "bench", "bench") != 0) {
        std::fprintf(stderr, "render_bench: cannot start the engine in %s\n", QUELBRIN_DATA_DIR);
        return 1;
    }
    initengine();
    if (loadpics("tiles000.art") != 0) {
        std::fprintf(stderr, "render_bench: cannot load tiles000.art\n");
        return 1;
    }
    qloadkvx(0, "voxel000.kvx");
    qloadkvx(1, "voxel001.kvx");
    // Size by size, so the frame is set up once per size.
    for (int32_t si = 0; si < 4; si++)
        for (int32_t pi = 0; pi < (int32_t)(sizeof PLACES / sizeof PLACES[0]); pi++) {
            const std::string name =
                "drawrooms/" + std::to_string(SIZES[si].w) + "x" + std::to_string(SIZES[si].h) + "/" + PLACES[pi].name;
            benchmark::RegisterBenchmark(name.c_str(), renderview, si, pi)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    for (int32_t si = 0; si < 4; si++) {
        const std::string size = std::to_string(SIZES[si].w) + "x" + std::to_string(SIZES[si].h);
        benchmark::RegisterBenchmark(("reflectionflip/" + size).c_str(), reflectionflip, si, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("reflectionflip/" + size + "/part").c_str(), reflectionflip, si, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    keeper report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();

    // Per frame size: the medians over every viewpoint, the median ratio
    // over the default board's own views, and the ratios of the views that
    // stress one part: the start hall alone and with its floor mirror's
    // reflection, the crowd of sprites, and the many bunches of the stress
    // board and of the grid.
    const bool repeated = !report.medians.empty();
    std::printf("\nper frame size, median over the viewpoints%s, and ratios to the baseline:\n",
                repeated ? " of their medians" : "");
    std::printf("%-10s %6s %8s %9s %8s %8s | %8s %8s %8s %8s %8s %8s\n", "size", "views", "ns/px", "base ns/px", "fps",
                "ratio", "board", "start", "mirror", "crowd", "stress", "grid");
    for (const size2 &sz : SIZES) {
        const std::vector<result> &rs =
            (repeated ? report.medians : report.singles)[std::to_string(sz.w) + "x" + std::to_string(sz.h)];
        std::vector<double> a, b, c, d, board;
        std::map<std::string, double> by;
        for (const result &r : rs) {
            a.push_back(r.nspx), b.push_back(r.basenspx), c.push_back(r.fps), d.push_back(r.ratio);
            if (defaultboardview(r.place)) board.push_back(r.ratio);
            by[r.place] = r.ratio;
        }
        std::printf("%4dx%-5d %6zu %8.3f %9.3f %8.1f %8.2f | %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", sz.w, sz.h,
                    rs.size(), median(a), median(b), median(c), median(d), median(board), by["start_hall"],
                    by["floor_mirror"], by["crowd"], by["stress"], by["grid"]);
    }
    return 0;
}
