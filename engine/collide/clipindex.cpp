// The grid of sprites for crowded sectors. Cells are 512 units square and
// folded onto a table of 128 x 128 buckets, so any position has a bucket
// and a query spans at most one round of the table. The build lays the
// sprites out bucket after bucket in one array, so that a query reads each
// row of its box as one run of memory. A sprite that moves within its
// bucket is updated in place; one that leaves it (or changes list) leaves
// the array for a doubly linked list of its new bucket, or of its sector's
// loose set, through a record per sprite, so no change allocates. The grid
// lives only from beginclipindex to endclipindex and is built afresh each
// time from the sector lists.
//
// Ranks are unique over all sectors: the build numbers the lists one after
// the other from FIRSTRANK up, and a sprite put first on a list takes the
// next number below all others. A query marks the ranks of what it found in
// a bitmap and reads them back in order, which is cheaper than sorting.
#include "engine/collide/clipindex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "engine/engine.h"
#include "engine/internal.h"

int32_t clipindexmode = CLIPINDEX_ON;
int32_t clipindexmisses, clipindexanswers;

namespace clipindex {

bool built;
int32_t count[MAXSECTORS];

namespace {

constexpr int32_t CELLSHIFT = 9;  // cells of 512 x 512
constexpr int32_t GRIDBITS = 7;   // 128 x 128 buckets
constexpr int32_t GRID = 1 << GRIDBITS;
constexpr int32_t BUCKETS = GRID * GRID;
// Boxes and filed positions keep within this of the origin, so that no
// distance a query takes between them wraps; sprites farther out are loose.
constexpr int32_t FAR = 1 << 30;
// Sprites that may be put first on a list before the grid gives up (the
// queries then walk the lists until the next build).
constexpr int32_t FIRSTRANK = 4 * MAXSPRITES;
constexpr int32_t RANKS = FIRSTRANK + MAXSPRITES;

// Where a sprite is filed.
enum class place : uint8_t { unused, laidout, listed, loose };

// A face sprite as the queries see it.
struct entry {
    int32_t x, y, rank;
    int16_t sprite, sect;  // sect -1: the sprite has left this place
    int32_t clipdist;
};

struct filed {
    entry e;
    place at;
    int16_t next, prev;  // listed: in its bucket; loose: in its sector's set
    int16_t bucket;      // laidout, listed
    int16_t slot;        // laidout: its place in the array
};

filed rec[MAXSPRITES];
// The array, by field, so that a query's scan of a run is a plain loop.
struct layout {
    int32_t x[MAXSPRITES], y[MAXSPRITES], rank[MAXSPRITES], sect[MAXSPRITES], clipdist[MAXSPRITES];
    void put(int32_t k, const entry &e)
    {
        x[k] = e.x;
        y[k] = e.y;
        rank[k] = e.rank;
        sect[k] = e.sect;
        clipdist[k] = e.clipdist;
    }
};
layout laid;
int32_t kept[MAXSPRITES + 1];  // a query's finds, by rank
int32_t bucketstart[BUCKETS + 1];
int16_t listhead[BUCKETS];
int16_t loosehead[MAXSECTORS];
int32_t listed[MAXSECTORS];  // of those, how many are in bucket lists
int32_t widest[MAXSECTORS];  // no face sprite filed has a larger clipdist
int32_t headrank;            // the rank the next sprite put first takes
int16_t byrank[RANKS];
uint64_t marked[RANKS / 64];

int32_t bucket(int32_t x, int32_t y)
{
    return ((y >> CELLSHIFT) & (GRID - 1)) * GRID + ((x >> CELLSHIFT) & (GRID - 1));
}

bool facing(int32_t j) { return (sprite[j].cstat & CSTAT_SPRITE_KIND) == CSTAT_SPRITE_FACE; }

// Is sprite j filed loose: not a face sprite, or too far out?
bool isloose(int32_t j)
{
    const spritetype &spr = sprite[j];
    return !facing(j) || spr.x <= -FAR || spr.x >= FAR || spr.y <= -FAR || spr.y >= FAR;
}

void takeup(int32_t j)
{
    const spritetype &spr = sprite[j];
    entry &e = rec[j].e;
    e.x = spr.x;
    e.y = spr.y;
    e.clipdist = spr.clipdist;
    widest[e.sect] = std::max(widest[e.sect], e.clipdist);
}

int16_t *headof(int32_t i) { return rec[i].at == place::loose ? &loosehead[rec[i].e.sect] : &listhead[rec[i].bucket]; }

void unfile(int32_t i)
{
    filed &r = rec[i];
    switch (r.at) {
    case place::unused: return;
    case place::laidout: laid.sect[r.slot] = -1; break;
    case place::listed: listed[r.e.sect]--; [[fallthrough]];
    case place::loose:
        if (r.prev >= 0)
            rec[r.prev].next = r.next;
        else
            *headof(i) = r.next;
        if (r.next >= 0) rec[r.next].prev = r.prev;
        break;
    }
    r.at = place::unused;
}

// Files sprite i (on sector list rec[i].e.sect, its rank set) in a list: a
// bucket's, or loose when asked or when it must be.
void file(int32_t i, bool loose)
{
    filed &r = rec[i];
    takeup(i);
    if (loose || isloose(i)) {
        r.at = place::loose;
    } else {
        r.at = place::listed;
        r.bucket = (int16_t)bucket(r.e.x, r.e.y);
        listed[r.e.sect]++;
    }
    int16_t *h = headof(i);
    r.prev = -1;
    r.next = *h;
    if (*h >= 0) rec[*h].prev = (int16_t)i;
    *h = (int16_t)i;
}

void setrank(int32_t i, int32_t rank)
{
    rec[i].e.rank = rank;
    byrank[rank] = (int16_t)i;
}

// Builds the grid from the sector lists; false (and no grid) when no sector
// is crowded, or when a list is broken, since the walk of a broken list is
// what the queries must repeat.
bool crowdedlist(int32_t s)
{
    int32_t n = 0;
    for (int32_t j = headspritesect[s]; j >= 0 && j < MAXSPRITES && n < CROWDED; j = nextspritesect[j]) n++;
    return n >= CROWDED;
}

bool build()
{
    // Without a crowded sector every query walks its lists anyway.
    bool any = false;
    for (int32_t s = 0; s < MAXSECTORS && !any; s++) any = crowdedlist(s);
    if (!any) return false;

    std::fill(listhead, listhead + BUCKETS, (int16_t)-1);
    std::fill(loosehead, loosehead + MAXSECTORS, (int16_t)-1);
    std::fill(bucketstart, bucketstart + BUCKETS + 1, 0);
    std::fill(listed, listed + MAXSECTORS, 0);
    std::fill(widest, widest + MAXSECTORS, 0);
    for (filed &r : rec) r.at = place::unused;
    headrank = FIRSTRANK - 1;
    int32_t rank = FIRSTRANK;
    for (int32_t s = 0; s < MAXSECTORS; s++) {
        count[s] = 0;
        int32_t last = -1;
        for (int32_t j = headspritesect[s]; j >= 0; j = nextspritesect[j]) {
            if (j >= MAXSPRITES || rec[j].at != place::unused || prevspritesect[j] != last) return false;
            filed &r = rec[j];
            r.e.sect = (int16_t)s;
            r.e.sprite = (int16_t)j;
            setrank(j, rank++);
            count[s]++;
            if (isloose(j)) {
                file(j, true);
            } else {
                takeup(j);
                r.at = place::laidout;
                r.bucket = (int16_t)bucket(r.e.x, r.e.y);
                bucketstart[r.bucket + 1]++;
            }
            last = j;
        }
    }
    for (int32_t b = 0; b < BUCKETS; b++) bucketstart[b + 1] += bucketstart[b];
    for (int32_t j = 0; j < MAXSPRITES; j++) {
        filed &r = rec[j];
        if (r.at != place::laidout) continue;
        // bucketstart[b] runs ahead as the bucket fills and is set back below.
        r.slot = (int16_t)bucketstart[r.bucket]++;
        laid.put(r.slot, r.e);
    }
    for (int32_t b = BUCKETS; b > 0; b--) bucketstart[b] = bucketstart[b - 1];
    bucketstart[0] = 0;
    return true;
}

// A face sprite the query looks for (but for its mask, which the query
// tests itself).
inline bool wanted(const query &q, int32_t x, int32_t y, int32_t clipdist)
{
    if (x < q.xmin || x > q.xmax || y < q.ymin || y > q.ymax) return false;
    if (!q.near) return true;
    int64_t k = (int64_t)q.walldist + clipdist * 4 + 1;
    return std::abs((int64_t)x - q.x) <= k && std::abs((int64_t)y - q.y) <= k;
}

// The sprites of a list that the query must be given.
bool needed(const query &q, int32_t j)
{
    const spritetype &spr = sprite[j];
    return !facing(j) || ((spr.cstat & q.mask) && wanted(q, spr.x, spr.y, spr.clipdist));
}

// Does what the grid gave, less what the query leaves alone, match the
// walk of the list?
bool agrees(int32_t s, const query &q, const int16_t *out, int32_t n)
{
    int32_t k = 0;
    for (int32_t j = headspritesect[s], steps = 0; j >= 0 && j < MAXSPRITES && steps < MAXSPRITES;
         j = nextspritesect[j], steps++) {
        if (!needed(q, j)) continue;
        while (k < n && !needed(q, out[k])) k++;
        if (k == n || out[k] != j) return false;
        k++;
    }
    while (k < n && !needed(q, out[k])) k++;
    return k == n;
}

}  // namespace

void linked(int32_t i, int32_t s, bool fresh)
{
    if (!built) return;
    if (headrank < 0) {
        built = false;
        return;
    }
    filed &r = rec[i];
    if (r.at != place::unused) {
        unfile(i);
        count[r.e.sect]--;
    }
    r.e.sect = (int16_t)s;
    r.e.sprite = (int16_t)i;
    setrank(i, headrank--);
    count[s]++;
    file(i, fresh);
}

void unlinked(int32_t i)
{
    if (!built || rec[i].at == place::unused) return;
    unfile(i);
    count[rec[i].e.sect]--;
}

void moved(int32_t i)
{
    if (!built) return;
    filed &r = rec[i];
    if (r.at == place::unused) return;
    const spritetype &spr = sprite[i];
    if (r.at == place::laidout && !isloose(i) && bucket(spr.x, spr.y) == r.bucket) {
        takeup(i);
        laid.put(r.slot, r.e);
        return;
    }
    unfile(i);
    file(i, false);
}

int32_t gather(int32_t s, const query &q, int16_t *out)
{
    if (!crowded(s)) return -1;
    if (q.xmin > q.xmax || q.ymin > q.ymax || q.xmin <= -FAR || q.ymin <= -FAR || q.xmax >= FAR || q.ymax >= FAR)
        return -1;
    if (q.near && (q.walldist < 0 || q.walldist > FAR)) return -1;
    int64_t xmin = q.xmin, xmax = q.xmax, ymin = q.ymin, ymax = q.ymax;
    if (q.near) {
        // No face sprite of the grid reaches farther than the widest.
        int64_t k = (int64_t)q.walldist + widest[s] * 4 + 1;
        xmin = std::max(xmin, (int64_t)q.x - k);
        xmax = std::min(xmax, (int64_t)q.x + k);
        ymin = std::max(ymin, (int64_t)q.y - k);
        ymax = std::min(ymax, (int64_t)q.y + k);
    }
    int32_t cx0 = (int32_t)xmin >> CELLSHIFT, cx1 = (int32_t)xmax >> CELLSHIFT;
    int32_t cy0 = (int32_t)ymin >> CELLSHIFT, cy1 = (int32_t)ymax >> CELLSHIFT;
    if (cx1 - cx0 >= GRID || cy1 - cy0 >= GRID) return -1;

    // The tests are combined without branches (which entries pass is
    // anybody's guess, and a mispredicted branch costs more than the
    // tests): every entry's rank is written, and the count moves on past it
    // only when it passes.
    int32_t found = 0;
    const int32_t x0 = (int32_t)xmin, x1 = (int32_t)xmax, y0 = (int32_t)ymin, y1 = (int32_t)ymax;
    const int32_t px = q.x, py = q.y, reach = q.walldist + 1;
    auto scan = [&](int32_t from, int32_t to, auto near) {
        for (int32_t k = from; k < to; k++) {
            int32_t x = laid.x[k], y = laid.y[k];
            bool keep = (laid.sect[k] == s) & (x >= x0) & (x <= x1) & (y >= y0) & (y <= y1);
            if constexpr (near) {
                int32_t d = reach + laid.clipdist[k] * 4;
                keep &= (std::abs(x - px) <= d) & (std::abs(y - py) <= d);
            }
            kept[found] = laid.rank[k];
            found += keep;
        }
    };
    auto run = [&](int32_t from, int32_t to) {
        if (q.near)
            scan(from, to, std::true_type{});
        else
            scan(from, to, std::false_type{});
    };
    auto take = [&](const entry &e) {
        bool keep = (e.sect == s) & (e.x >= x0) & (e.x <= x1) & (e.y >= y0) & (e.y <= y1);
        if (q.near) {
            int64_t d = (int64_t)reach + e.clipdist * 4;
            keep &= (std::abs((int64_t)e.x - px) <= d) & (std::abs((int64_t)e.y - py) <= d);
        }
        kept[found] = e.rank;
        found += keep;
    };
    for (int32_t j = loosehead[s]; j >= 0; j = rec[j].next) kept[found++] = rec[j].e.rank;
    // Each row of the box is one run of the array, or two where it folds.
    int32_t a = cx0 & (GRID - 1), b = cx1 & (GRID - 1);
    for (int32_t cy = cy0; cy <= cy1; cy++) {
        int32_t row = (cy & (GRID - 1)) * GRID;
        if (a <= b) {
            run(bucketstart[row + a], bucketstart[row + b + 1]);
        } else {
            run(bucketstart[row], bucketstart[row + b + 1]);
            run(bucketstart[row + a], bucketstart[row + GRID]);
        }
        if (listed[s] == 0) continue;
        for (int32_t cx = cx0; cx <= cx1; cx++)
            for (int32_t j = listhead[row + (cx & (GRID - 1))]; j >= 0; j = rec[j].next) take(rec[j].e);
    }
    int32_t lo = RANKS, hi = -1;
    for (int32_t k = 0; k < found; k++) {
        int32_t rank = kept[k];
        marked[rank >> 6] |= uint64_t(1) << (rank & 63);
        lo = std::min(lo, rank);
        hi = std::max(hi, rank);
    }
    int32_t n = 0;
    if (hi >= 0) {
        for (int32_t w = lo >> 6; w <= hi >> 6; w++) {
            uint64_t bits = marked[w];
            marked[w] = 0;
            while (bits != 0) {
                out[n++] = byrank[w * 64 + std::countr_zero(bits)];
                bits &= bits - 1;
            }
        }
    }

    if (clipindexmode == CLIPINDEX_CHECKED && !agrees(s, q, out, n)) {
        clipindexmisses++;
        return -1;
    }
    clipindexanswers++;
    return n;
}

}  // namespace clipindex

void beginclipindex() { clipindex::built = clipindex::build(); }

void endclipindex() { clipindex::built = false; }

void movedsprite(int16_t spritenum)
{
    if (spritenum >= 0 && spritenum < MAXSPRITES) clipindex::moved(spritenum);
}
