// The game-state hash: every hashed row of the game's state
// (game/save/gamestate.h), in the order of the rows' places in the hash. The
// list says what is left out by design: what differs between machines
// (this machine's prediction of its own player, its input sampling) and
// what only the screen reads. The interpolation backups, the key table and
// the view size are in no row.
#include "game/save/statehash.h"

#include <cstring>
#include <type_traits>

#include "engine/recordfields.h"
#include "game/save/gamestate.h"

namespace {

struct hasher {
    uint32_t h = 2166136261u;
    void byte(uint8_t b) { h = (h ^ b) * 16777619u; }
    template <class T>
    void operator()(const T &v)
    {
        static_assert(std::is_integral_v<T>);
        auto u = (std::make_unsigned_t<T>)v;
        for (uint32_t i = 0; i < sizeof(T); i++) byte((uint8_t)(u >> (8 * i)));
    }
};

// Where an animated coordinate lives: its byte offset into the sector
// table, or past the sector table into the wall table; -1 elsewhere.
int32_t animtarget(const int32_t *p)
{
    const auto *b = reinterpret_cast<const uint8_t *>(p);
    const auto *s = reinterpret_cast<const uint8_t *>(sector);
    const auto *w = reinterpret_cast<const uint8_t *>(wall);
    if (b >= s && b < s + sizeof sector) return (int32_t)(b - s);
    if (b >= w && b < w + sizeof wall) return (int32_t)(sizeof sector + (size_t)(b - w));
    return -1;
}

// Element i of r as the game has it; a free sprite slot by its status alone.
void element(hasher &f, const staterow &r, int32_t i)
{
    const void *g = r.game;
    switch (r.type) {
    case stored::sectors: sectorfields(static_cast<const sectortype *>(g)[i], f); return;
    case stored::walls: wallfields(static_cast<const walltype *>(g)[i], f); return;
    case stored::sprites: {
        const spritetype &sp = static_cast<const spritetype *>(g)[i];
        f(sp.statnum);
        if (sp.statnum < MAXSTATUS) spritefields(sp, f);
        return;
    }
    case stored::inputs: {
        const input &in = static_cast<const input *>(g)[i];
        f(in.fvel), f(in.svel), f(in.avel), f(in.bits);
        if (in.horz != 0) f(in.horz);  // so that games without mouse look hash as they always have
        return;
    }
    default: break;
    }
    if (r.from == taken::animations) {
        f(animtarget(static_cast<int32_t *const *>(g)[i]));
        return;
    }
    const int32_t w = valuebytes(r.type);
    const auto *p = static_cast<const uint8_t *>(g) + (size_t)(i * r.per * w);
    for (int32_t k = 0; k < r.per; k++, p += w) {
        if (w == 1) {
            f(*p);
        } else if (w == 2) {
            uint16_t v;
            memcpy(&v, p, 2);
            f(v);
        } else {
            uint32_t v;
            memcpy(&v, p, 4);
            f(v);
        }
    }
}

}  // namespace

uint32_t gamestatehash()
{
    hasher f;
    for (int32_t k = 0; k < HASHEDROWS;) {
        const staterow &lead = gamestate[(size_t)hashorder[(size_t)k]];
        int32_t end = k + 1;
        while (end < HASHEDROWS && gamestate[(size_t)hashorder[(size_t)end]].hash == lead.hash) end++;
        const int32_t n = (lead.countedin & INHASH) ? gameinuse(lead) : lead.elements;
        for (int32_t i = 0; i < n; i++)
            for (int32_t j = k; j < end; j++) element(f, gamestate[(size_t)hashorder[(size_t)j]], i);
        k = end;
    }
    return f.h;
}
