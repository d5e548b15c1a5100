// The front-to-back order of bunches: which bunch is drawn next.
//
// Only bunches whose screen ranges overlap can be compared; the rest tell
// nothing. The nearest-bunch search walks the bunches in slot order, as a
// plain scan over all of them would, but takes each next candidate from a
// tree over the slots that keeps, per node, the leftmost first column and
// the rightmost end column of the bunches below it, so whole runs of slots
// that cannot overlap the current candidate are passed over at once. With
// hundreds of bunches in view the scan over every pair would cost more
// than drawing them.
#include <cstdint>
#include <cstring>

#include "engine/render/frontend.h"
#include "engine/internal.h"

namespace {

constexpr int32_t LEAVES = MAXWALLSB;  // a power of two: one leaf per bunch slot
static_assert((LEAVES & (LEAVES - 1)) == 0);
constexpr int32_t EMPTYX1 = INT32_MAX, EMPTYX2 = INT32_MIN;  // a slot no range overlaps

// Node 1 is the root, node n's children are 2n and 2n + 1, leaf s is node
// LEAVES + s. A bunch's range is its first column and the column after its
// last: x1 .. x2 - 1.
int32_t minx1[2 * LEAVES], maxx2[2 * LEAVES];
int32_t synced;     // slots 0 .. synced - 1 hold their bunch's range
int32_t highwater;  // slots written since the last reset

// Per slot: the search that last flagged it. A new search takes a new
// number instead of clearing every flag.
uint32_t flagged[MAXWALLSB];
uint32_t search;

void setslot(int32_t s, int32_t x1, int32_t x2)
{
    int32_t n = LEAVES + s;
    minx1[n] = x1;
    maxx2[n] = x2;
    for (n >>= 1; n >= 1; n >>= 1) {
        const int32_t l = 2 * n, r = l + 1;
        minx1[n] = minx1[l] < minx1[r] ? minx1[l] : minx1[r];
        maxx2[n] = maxx2[l] > maxx2[r] ? maxx2[l] : maxx2[r];
    }
}

void setbunch(int32_t b) { setslot(b, xb1[bunchfirst[b]], xb2[bunchlast[b]] + 1); }

// Bunches added since the last search (the scan of a sector seen through
// a drawn portal appends them) get their ranges.
void sync()
{
    for (; synced < numbunches; synced++) setbunch(synced);
    if (synced > highwater) highwater = synced;
}

// The first slot at or after from, below numbunches, whose range overlaps
// a .. b - 1; -1 when none. Node n covers slots lo .. lo + len - 1.
int32_t firstoverlap(int32_t n, int32_t lo, int32_t len, int32_t from, int32_t a, int32_t b)
{
    if (lo + len <= from || lo >= numbunches) return -1;
    if (minx1[n] >= b || maxx2[n] <= a) return -1;
    if (len == 1) return lo;
    const int32_t half = len >> 1;
    const int32_t r = firstoverlap(2 * n, lo, half, from, a, b);
    return r >= 0 ? r : firstoverlap(2 * n + 1, lo + half, half, from, a, b);
}

// The next bunch from slot from on that overlaps bunch c on screen.
int32_t nextoverlap(int32_t from, int32_t c)
{
    const int32_t s = LEAVES + c;
    return firstoverlap(1, 0, LEAVES, from, minx1[s], maxx2[s]);
}

}  // namespace

void resetbunchorder()
{
    // Only the slots written since the last reset (and the nodes over
    // them) can hold a range.
    if (highwater > 0) {
        for (int32_t lo = LEAVES, hi = LEAVES + highwater - 1; lo >= 1; lo >>= 1, hi >>= 1)
            for (int32_t n = lo; n <= hi; n++) minx1[n] = EMPTYX1, maxx2[n] = EMPTYX2;
    }
    synced = 0;
    highwater = 0;
}

int32_t closestbunch()
{
    sync();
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
    sync();
    numbunches--;
    bunchfirst[b] = bunchfirst[numbunches];
    bunchlast[b] = bunchlast[numbunches];
    synced = numbunches;
    setslot(numbunches, EMPTYX1, EMPTYX2);
    if (b < numbunches) setbunch(b);
}
