// What the list of the game's state must hold for its walkers to read it
// right, checked when it is compiled; and the two readings every walker
// shares.
#include "game/save/gamestate.h"

#include <cstring>
#include <string_view>

namespace {

// Calls f with each row and its index and stops at the first false. Being constexpr, it lets a
// static_assert turn one bad row into a build error.
template <class F>
constexpr bool everyrow(F f)
{
    for (int32_t k = 0; k < GAMESTATEROWS; k++)
        if (!f(gamestate[(size_t)k], k)) return false;
    return true;
}

// k must be a real row index. The -1 that resolve leaves for no row has to be tested for before
// the call.
constexpr const staterow &rowat(int16_t k) { return gamestate[(size_t)k]; }

// Comparing neighbours is enough to order the whole list. It keeps an older layout a plain prefix
// of a newer one.
static_assert(everyrow([](const staterow &r, int32_t k) {
                  if (k == 0 || r.layout == NOTSAVED) return true;
                  const staterow &before = rowat((int16_t)(k - 1));
                  return before.layout == NOTSAVED ? false : before.layout <= r.layout;
              }),
              "the saved rows come in the order of their layouts, the unsaved ones after them");

// rowof gives -1 both for an empty name and for one it cannot find, so without this a misspelled
// count would quietly mean that all elements are in use.
static_assert(everyrow([](const staterow &r, int32_t) {
                  const std::string_view count = r.count, inner = r.inner;
                  return (count.empty() || r.countrow >= 0) && (inner.empty() || r.innerrow >= 0);
              }),
              "a count of elements or values in use names a row");

static_assert(everyrow([](const staterow &r, int32_t) {
                  if (r.countrow < 0) return true;
                  const staterow &c = rowat(r.countrow);
                  return c.values() == 1 && !isrecord(c.type) && c.accepts == valid::between && c.lo >= 0;
              }),
              "a count is one integer whose row bounds it");

// Counts are indexed by the table's own elements, so a part starting at first needs counts up to
// first + elements. Keeping hi within per stops a count from running into the next element's
// values.
static_assert(everyrow([](const staterow &r, int32_t) {
                  if (r.innerrow < 0) return true;
                  const staterow &c = rowat(r.innerrow);
                  return c.first == 0 && c.values() >= r.first + r.elements && c.accepts == valid::between &&
                         c.lo >= 0 && c.hi <= r.per;
              }),
              "a count of the values in use of each element has one value an element, bounded by the row");

// The count must already be known when the row's length in the file is needed, hence the smaller
// index and no later layout.
static_assert(everyrow([](const staterow &r, int32_t k) {
                  if ((r.countedin & INFILE) == 0) return true;
                  const staterow &c = rowat(r.countrow);
                  return r.countrow < k && c.layout <= r.layout && r.first == 0 && c.hi <= r.elements;
              }),
              "a row the file keeps only so far comes after its count, which fits the row");

static_assert(everyrow([](const staterow &r, int32_t) {
                  if (r.hash == 0) return r.layout != NOTSAVED;
                  return r.hash > 0 && (r.from == taken::copied || r.from == taken::animations);
              }),
              "a row is saved, hashed or both; the hash reads copied values and animation pointers only");

// Rows sharing a place are walked in step, so they must end together. The count row matters only
// under INHASH: swingwall and swingx share place 68 though only swingwall names swingcnt, since
// the hash takes both whole.
static_assert(everyrow([](const staterow &r, int32_t) {
                  if (r.hash == 0) return true;
                  for (const staterow &o : gamestate)
                      if (o.hash == r.hash && (o.elements != r.elements || o.countedin != r.countedin ||
                                               ((r.countedin & INHASH) != 0 && o.countrow != r.countrow)))
                          return false;
                  return true;
              }),
              "rows sharing a place in the hash have as many elements, counted alike");

static_assert(everyrow([](const staterow &r, int32_t) { return r.from != taken::animations || r.countrow >= 0; }),
              "the animation list has its count");

// An empty name yields 0, so rows without a count pass the check below.
constexpr int32_t named(std::string_view name)
{
    int32_t n = 0;
    for (const staterow &r : gamestate) n += !name.empty() && r.name == name;
    return n;
}

// rowof takes the first match, so a second row of that name would be ignored. Other names may
// repeat, as warpsectorlist does.
static_assert(everyrow([](const staterow &r, int32_t) { return named(r.count) <= 1 && named(r.inner) <= 1; }),
              "a count's name is its row's alone");

// This relies on the order of valid: the structure tests start at connections, and new ones belong
// after it.
static_assert(everyrow([](const staterow &r, int32_t) {
                  return !isrecord(r.type) || r.accepts == valid::any || r.accepts >= valid::connections;
              }),
              "records are checked as structures");

}  // namespace

int32_t valueat(stored t, const void *p)
{
    // The wider integers go through memcpy because p need not be aligned for them. Record types
    // yield 0.
    switch (t) {
    case stored::i8: return *static_cast<const int8_t *>(p);
    case stored::u8: return *static_cast<const uint8_t *>(p);
    case stored::i16: {
        int16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    case stored::u16: {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    case stored::i32: {
        int32_t v;
        memcpy(&v, p, 4);
        return v;
    }
    default: return 0;
    }
}

int32_t gameinuse(const staterow &r)
{
    if (r.countrow < 0) return r.elements;
    const staterow &c = rowat(r.countrow);
    // With warpsectorcnt at 20, the first part (first 0, 16 elements) gives 16 and the rest (first
    // 16) gives 4. At 10 the rest gets -6, raised to 0.
    return within(valueat(c.type, c.game) - r.first, r.elements);
}
