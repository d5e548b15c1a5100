// The front-to-back order of bunches: which bunch is drawn next.
//
// Only bunches whose screen ranges overlap can be compared; the rest tell
// nothing. The nearest-bunch search walks the bunches in slot order, as a
// plain scan over all of them would, but takes each next candidate from a
// tree over blocks of slots that keeps, per node, the leftmost first column
// and the rightmost end column of the bunches below it, so whole runs of
// slots that cannot overlap the current candidate are passed over at once. With
// hundreds of bunches in view the scan over every pair would cost more
// than drawing them.
#include <cstdint>
#include <cstring>

#include "engine/render/frontend.h"
#include "engine/internal.h"

namespace {

// Slots go in blocks of BLOCK; the tree is over the blocks.
constexpr int32_t BLOCK = 16;
constexpr int32_t BLOCKS = MAXWALLSB / BLOCK;  // a power of two
static_assert(BLOCKS * BLOCK == MAXWALLSB && (BLOCKS & (BLOCKS - 1)) == 0);
constexpr int32_t EMPTYX1 = INT32_MAX, EMPTYX2 = INT32_MIN;  // a slot no range overlaps

// Per slot its bunch's range, the first column and the column after the
// last: x1 .. x2 - 1. Tree node 1 is the root, node n's children are 2n and
// 2n + 1, block k is node BLOCKS + k; each node keeps the least x1 and the
// greatest x2 of the slots below it.
int32_t slotx1[MAXWALLSB], slotx2[MAXWALLSB];
int32_t minx1[2 * BLOCKS], maxx2[2 * BLOCKS];
int32_t synced;     // slots 0 .. synced - 1 hold their bunch's range
int32_t highwater;  // slots written since the last reset

// Per slot: the search that last flagged it. A new search takes a new
// number instead of clearing every flag.
uint32_t flagged[MAXWALLSB];
uint32_t search;

void setslot(int32_t s, int32_t x1, int32_t x2)
{
    slotx1[s] = x1;
    slotx2[s] = x2;
    const int32_t k = s / BLOCK;
    int32_t lo = EMPTYX1, hi = EMPTYX2;
    for (int32_t i = k * BLOCK; i < (k + 1) * BLOCK; i++) {
        if (slotx1[i] < lo) lo = slotx1[i];
        if (slotx2[i] > hi) hi = slotx2[i];
    }
    // Up the tree as far as a node's range changes.
    for (int32_t n = BLOCKS + k; n >= 1; n >>= 1) {
        if (n < BLOCKS) {
            const int32_t l = 2 * n, r = l + 1;
            lo = minx1[l] < minx1[r] ? minx1[l] : minx1[r];
            hi = maxx2[l] > maxx2[r] ? maxx2[l] : maxx2[r];
        }
        if (minx1[n] == lo && maxx2[n] == hi) return;
        minx1[n] = lo;
        maxx2[n] = hi;
    }
}

void setbunch(int32_t b) { setslot(b, xb1[bunchfirst[b]], xb2[bunchlast[b]] + 1); }

// A bunch appended to an empty slot only widens the nodes above it.
void addbunch(int32_t b)
{
    const int32_t x1 = xb1[bunchfirst[b]], x2 = xb2[bunchlast[b]] + 1;
    slotx1[b] = x1;
    slotx2[b] = x2;
    for (int32_t n = BLOCKS + b / BLOCK; n >= 1; n >>= 1) {
        if (x1 < minx1[n]) minx1[n] = x1;
        if (x2 > maxx2[n]) maxx2[n] = x2;
    }
}

// Bunches added since the last search (the scan of a sector seen through
// a drawn portal appends them) get their ranges.
void refreshblocks()
{
    for (; synced < numbunches; synced++) addbunch(synced);
    if (synced > highwater) highwater = synced;
}

bool overlaps(int32_t s, int32_t a, int32_t b) { return slotx1[s] < b && slotx2[s] > a; }

// The first slot below node n (a block or a node over blocks) whose range
// overlaps a .. b - 1, or -1.
int32_t firstbelow(int32_t n, int32_t a, int32_t b)
{
    if (minx1[n] >= b || maxx2[n] <= a) return -1;
    if (n >= BLOCKS) {
        for (int32_t s = (n - BLOCKS) * BLOCK, e = s + BLOCK; s < e; s++)
            if (overlaps(s, a, b)) return s;
        return -1;
    }
    const int32_t r = firstbelow(2 * n, a, b);
    return r >= 0 ? r : firstbelow(2 * n + 1, a, b);
}

// The first slot at or after from, below numbunches, whose bunch overlaps
// bunch c on screen; -1 when none. The rest of from's own block is looked
// at first, as overlapping bunches tend to lie in runs of slots; then the
// tree is climbed from that block, trying each subtree to the right of the
// way up.
int32_t nextoverlap(int32_t from, int32_t c)
{
    if (from >= numbunches) return -1;
    const int32_t a = slotx1[c], b = slotx2[c];
    const int32_t end = (from / BLOCK + 1) * BLOCK;
    for (int32_t s = from; s < end; s++)
        if (overlaps(s, a, b)) return s;
    const int32_t last = (numbunches - 1) / BLOCK;
    for (int32_t n = BLOCKS + from / BLOCK; n > 1; n >>= 1) {
        if ((n & 1) != 0) continue;  // a right child: its parent has nothing further right
        // The right sibling, unless it starts past the last block in use.
        int32_t first = n + 1;
        while (first < BLOCKS) first <<= 1;
        if (first - BLOCKS > last) return -1;
        const int32_t r = firstbelow(n + 1, a, b);
        if (r >= 0) return r;
    }
    return -1;
}

}  // namespace

void resetbunchorder()
{
    // Only the slots written since the last reset (and the nodes over
    // them) can hold a range.
    if (highwater > 0) {
        for (int32_t s = 0; s < (highwater + BLOCK - 1) / BLOCK * BLOCK; s++) slotx1[s] = EMPTYX1, slotx2[s] = EMPTYX2;
        for (int32_t lo = BLOCKS, hi = BLOCKS + (highwater - 1) / BLOCK; lo >= 1; lo >>= 1, hi >>= 1)
            for (int32_t n = lo; n <= hi; n++) minx1[n] = EMPTYX1, maxx2[n] = EMPTYX2;
    }
    synced = 0;
    highwater = 0;
}

int32_t closestbunch()
{
    refreshblocks();
    if (++search == 0) {
        memset(flagged, 0, sizeof flagged);
        search = 1;
    }
    // The first pass keeps the bunch in front of each comparison.
    flagged[0] = search;
    int32_t closest = 0;
    for (int32_t i = nextoverlap(1, closest); i >= 0; i = nextoverlap(i + 1, closest)) {
        const int32_t j = bunchfront(i, closest);
        if (j < 0) continue;
        flagged[i] = search;
        if (j == 0) {
            flagged[closest] = search;
            closest = i;
        }
    }
    // The second compares the bunches the first never reached, and starts
    // over whenever one of them turns out nearer.
    for (int32_t i = nextoverlap(0, closest); i >= 0;) {
        if (flagged[i] != search) {
            const int32_t j = bunchfront(i, closest);
            if (j >= 0) {
                flagged[i] = search;
                if (j == 0) {
                    flagged[closest] = search;
                    closest = i;
                    i = nextoverlap(0, closest);
                    continue;
                }
            }
        }
        i = nextoverlap(i + 1, closest);
    }
    return closest;
}

void removebunch(int32_t b)
{
    refreshblocks();
    numbunches--;
    bunchfirst[b] = bunchfirst[numbunches];
    bunchlast[b] = bunchlast[numbunches];
    synced = numbunches;
    setslot(numbunches, EMPTYX1, EMPTYX2);
    if (b < numbunches) setbunch(b);
}
