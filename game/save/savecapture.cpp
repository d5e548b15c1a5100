// Copying the game into a saved state and back, row by row of the game's
// state, and finding a game value's saved copy.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "game/save/savestate.h"

namespace {

static_assert(sizeof(sectortype) == 40 && sizeof(walltype) == 32, "records without padding");

constexpr int32_t SECTORTABLEBYTES = MAXSECTORS * 40;

// An animated coordinate as a byte offset from the sector table (the
// format's own numbers for sector heights) or past it into the wall table.
int32_t animoffset(const int32_t *p)
{
    const auto *b = reinterpret_cast<const uint8_t *>(p);
    const auto *s = reinterpret_cast<const uint8_t *>(sector);
    const auto *w = reinterpret_cast<const uint8_t *>(wall);
    if (b >= s && b < s + sizeof sector) return (int32_t)(b - s);
    if (b >= w && b < w + sizeof wall) return SECTORTABLEBYTES + (int32_t)(b - w);
    return 0;
}

int32_t *animpointer(int32_t off)
{
    auto *s = reinterpret_cast<uint8_t *>(sector);
    auto *w = reinterpret_cast<uint8_t *>(wall);
    if (off < SECTORTABLEBYTES) return reinterpret_cast<int32_t *>(s + off);
    return reinterpret_cast<int32_t *>(w + (off - SECTORTABLEBYTES));
}

void put32(uint8_t *to, int32_t k, int32_t v) { memcpy(to + 4 * k, &v, 4); }

void put16(uint8_t *to, int16_t v) { memcpy(to, &v, 2); }

std::atomic<int32_t> &clockof(const staterow &r) { return *static_cast<std::atomic<int32_t> *>(r.game); }

// The game's values of r into s.
void take(savestate &s, const staterow &r)
{
    uint8_t *to = s.of(r);
    switch (r.from) {
    case taken::copied: memcpy(to, r.game, (size_t)r.gamebytes); break;
    case taken::widened: put16(to, *static_cast<const uint8_t *>(r.game)); break;
    case taken::clock: put32(to, 0, clockof(r).load(std::memory_order_relaxed)); break;
    case taken::animations: {
        auto *const *p = static_cast<int32_t *const *>(r.game);
        const int32_t n = gameinuse(r);
        for (int32_t i = 0; i < r.elements; i++) put32(to, i, i < n ? animoffset(p[i]) : 0);
        break;
    }
    case taken::fixedwarps: put16(to, warpsectorcnt < SAVEDWARPS ? warpsectorcnt : (int16_t)SAVEDWARPS); break;
    }
}

// The values of r in s into the game.
void give(const savestate &s, const staterow &r)
{
    const uint8_t *from = s.of(r);
    switch (r.from) {
    case taken::copied: memcpy(r.game, from, (size_t)r.gamebytes); break;
    case taken::widened: *static_cast<uint8_t *>(r.game) = (uint8_t)s.value(r, 0); break;
    case taken::clock: clockof(r).store(s.value(r, 0), std::memory_order_relaxed); break;
    case taken::animations: {
        auto **p = static_cast<int32_t **>(r.game);
        const int32_t n = s.inuse(r);
        for (int32_t i = 0; i < r.elements; i++) p[i] = i < n ? animpointer(s.value(r, i)) : nullptr;
        break;
    }
    case taken::fixedwarps: break;
    }
}

const staterow &rowtaken(taken how)
{
    for (const staterow &r : gamestate)
        if (r.from == how) return r;
    std::abort();
}

}  // namespace

void capturesave(savestate &s)
{
    for (const staterow &r : gamestate)
        if (r.layout != NOTSAVED) take(s, r);
    s.layout = LAYOUTCURRENT;
}

// Every saved row (readsave has filled in what an earlier layout lacks).
void restoresave(const savestate &s)
{
    for (const staterow &r : gamestate)
        if (r.layout != NOTSAVED) give(s, r);
}

// What readsave leaves to the running game: the rows of the layouts after
// the file's, and for the earlier layouts the whole warp count, which is
// their fixed one.
void completesave(savestate &s)
{
    for (const staterow &r : gamestate)
        if (r.layout > s.layout && r.layout != NOTSAVED) take(s, r);
    if (s.layout < LAYOUTWARPS) s[warpsectorcnt] = s.fixedwarps();
    // A save from before the episode was taken in play, on its own board.
    if (s.layout < LAYOUTEPISODE) {
        s[boardstate] = BOARD_PLAYING;
        s[exitused] = 0;
        s[episodeplace] = (int16_t)episodeindex(s[boardfilename]);
    }
}

void *savestate::place(const void *game, size_t n)
{
    const auto *p = static_cast<const uint8_t *>(game);
    const std::less<const uint8_t *> before;
    for (const staterow &r : gamestate) {
        const auto *g = static_cast<const uint8_t *>(r.game);
        if (r.from != taken::copied || r.layout == NOTSAVED || before(p, g) || before(g + r.gamebytes, p + n)) continue;
        return of(r) + (p - g);
    }
    fprintf(stderr, "savestate: no saved row holds this value\n");
    std::abort();
}

savestate::animoffsets &savestate::operator[](int32_t *(&)[MAXANIMATES])
{
    return *reinterpret_cast<animoffsets *>(of(rowtaken(taken::animations)));
}

const savestate::animoffsets &savestate::operator[](int32_t *(&)[MAXANIMATES]) const
{
    return *reinterpret_cast<const animoffsets *>(of(rowtaken(taken::animations)));
}

int16_t &savestate::fixedwarps() { return *reinterpret_cast<int16_t *>(of(rowtaken(taken::fixedwarps))); }

int16_t savestate::fixedwarps() const { return (int16_t)value(rowtaken(taken::fixedwarps), 0); }
