// Checking a saved game before it replaces the running one, row by row of
// the game's state: every count inside its table, every sector, wall,
// sprite and player number one the game can follow, every sprite list well
// linked. A file that fails is refused whole.
#include "game/save/savestate.h"

namespace {

constexpr int32_t SECTORTABLEBYTES = MAXSECTORS * 40;
// The status list of the players' sprites.
constexpr int16_t PLAYERSTATUS = 8;

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool sectorok(const savestate &s, int32_t v) { return in(v, 0, s[numsectors] - 1); }
bool wallok(const savestate &s, int32_t v) { return in(v, 0, s[numwalls] - 1); }

bool worldok(const savestate &s)
{
    const int32_t ns = s[numsectors], nw = s[numwalls];
    if (!in(ns, 1, MAXSECTORS) || !in(nw, 1, MAXWALLS)) return false;
    const auto &sectors = s[sector];
    const auto &walls = s[wall];
    for (int32_t i = 0; i < ns; i++) {
        const sectortype &sec = sectors[i];
        if (sec.wallptr < 0 || sec.wallnum < 1 || sec.wallptr + sec.wallnum > nw) return false;
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++)
            if (!in(walls[w].point2, sec.wallptr, sec.wallptr + sec.wallnum - 1)) return false;
    }
    for (int32_t w = 0; w < nw; w++) {
        const walltype &wl = walls[w];
        if (!wallok(s, wl.point2)) return false;
        if (wl.nextwall == -1 && wl.nextsector == -1) continue;
        if (!wallok(s, wl.nextwall) || !sectorok(s, wl.nextsector)) return false;
    }
    return true;
}

// One list (heads, next, prev): every member's key names the list it is
// on (the free chain, past the real heads, included), each appears once,
// and prev mirrors next.
template <class Key>
bool listok(const spritetype *sprites, const int16_t *head, int32_t heads, const int16_t *next, const int16_t *prev,
            Key key, uint8_t *seen)
{
    for (int32_t h = 0; h < heads; h++) {
        int32_t last = -1;
        for (int32_t i = head[h], steps = 0; i != -1; i = next[i], steps++) {
            if (!in(i, 0, MAXSPRITES - 1) || steps >= MAXSPRITES || seen[i]) return false;
            if (prev[i] != last || key(sprites[i]) != h) return false;
            seen[i] = 1;
            last = i;
        }
    }
    for (int32_t i = 0; i < MAXSPRITES; i++)
        if (!seen[i]) return false;  // every slot is on a list or on the free chain
    return true;
}

// A sprite in use is on the status list of its statnum and the sector list
// of its sectnum, a sector of the board; a free one (statnum MAXSTATUS) is
// on both free chains and names no sector (MAXSECTORS), as deletesprite
// leaves it. The engine moves a sprite between lists by these two numbers,
// so each must name the list the sprite is really on.
bool spritesok(const savestate &s)
{
    static uint8_t seen[MAXSPRITES];
    const auto &sprites = s[sprite];
    for (const spritetype &sp : sprites) {
        if (sp.statnum == MAXSTATUS) {
            if (sp.sectnum != MAXSECTORS) return false;
        } else if (!in(sp.statnum, 0, MAXSTATUS - 1) || !sectorok(s, sp.sectnum)) {
            return false;
        }
    }
    for (auto &b : seen) b = 0;
    if (!listok(
            sprites, s[headspritestat], MAXSTATUS + 1, s[nextspritestat], s[prevspritestat],
            [](const spritetype &sp) { return (int32_t)sp.statnum; }, seen))
        return false;
    for (auto &b : seen) b = 0;
    // Heads past numsectors must be empty: the key test covers them, since
    // no sprite names such a sector.
    return listok(
        sprites, s[headspritesect], MAXSECTORS + 1, s[nextspritesect], s[prevspritesect],
        [](const spritetype &sp) { return (int32_t)sp.sectnum; }, seen);
}

// The players in the game are 0 .. numplayers - 1, in the order of the
// connection list (switching the master reorders it); a player joining
// takes the number numplayers.
bool connectionsok(const savestate &s)
{
    const int32_t np = s[numplayers];
    if (!in(np, 1, MAXPLAYERS)) return false;
    int32_t n = 0;
    for (int32_t p = s[connecthead]; p != -1; p = s[connectpoint2][p]) {
        // A list of numplayers members below numplayers that ends holds
        // each of them once.
        if (!in(p, 0, np - 1) || ++n > np) return false;
    }
    return n == np;
}

// Every player's sprite is his own and on the player list.
bool playerspritesok(const savestate &s)
{
    const auto &ps = s[playersprite];
    for (int32_t p = 0; p < MAXPLAYERS; p++) {
        const int32_t k = ps[p];
        if (k == -1) continue;
        if (!in(k, 0, MAXSPRITES - 1) || s[sprite][k].statnum != PLAYERSTATUS) return false;
        for (int32_t q = 0; q < p; q++)
            if (ps[q] == k) return false;
    }
    return true;
}

bool nameok(const savestate &s)
{
    for (char c : s[boardfilename])
        if (c == 0) return true;
    return false;  // the board's name must end inside its buffer
}

bool structureok(valid v, const savestate &s)
{
    switch (v) {
    case valid::connections: return connectionsok(s);
    case valid::playersprites: return playerspritesok(s);
    case valid::world: return worldok(s);
    case valid::sprites: return spritesok(s);
    // The fixed streams' count is the whole count, cut to their room.
    case valid::fixedwarps: return s.fixedwarps() == (s[warpsectorcnt] < SAVEDWARPS ? s[warpsectorcnt] : SAVEDWARPS);
    case valid::text: return nameok(s);
    default: return false;
    }
}

bool valueok(const staterow &r, const savestate &s, int32_t v)
{
    switch (r.accepts) {
    case valid::between: return in(v, r.lo, r.hi);
    case valid::sector: return in(v, r.lo, s[numsectors] - 1);
    case valid::wall: return in(v, r.lo, s[numwalls] - 1);
    case valid::sprite: return in(v, r.lo, MAXSPRITES - 1);
    case valid::player: return in(v, 0, s[numplayers] - 1);
    case valid::animtarget:
        // A sector's ceilingz or floorz, or a wall point's x or y, of the
        // saved world.
        if (v < 0) return false;  // before both tables (and v - SECTORTABLEBYTES could overflow)
        if (v < SECTORTABLEBYTES) return sectorok(s, v / 40) && (v % 40 == 4 || v % 40 == 8);
        v -= SECTORTABLEBYTES;
        return wallok(s, v / 32) && (v % 32 == 0 || v % 32 == 4);
    // No more shade rows than the shade tables of this run hold.
    case valid::shades: return in(v, numpalookups > 0 ? 1 : 0, numpalookups);
    default: return true;
    }
}

// Every value of r in use: the elements below its count (a count outside
// the table fails at its own row), in each the values below its own count.
bool rowok(const staterow &r, const savestate &s)
{
    const int32_t n = s.inuse(r);
    for (int32_t i = 0; i < n; i++) {
        int32_t m = r.per;
        if (r.innerrow >= 0) m = within(s.value(gamestate[(size_t)r.innerrow], r.first + i), r.per);
        for (int32_t j = 0; j < m; j++)
            if (!valueok(r, s, s.value(r, i * r.per + j))) return false;
    }
    return true;
}

}  // namespace

bool checksave(const savestate &s)
{
    bool checked[(int32_t)valid::text + 1] = {};
    for (const staterow &r : gamestate) {
        if (r.layout == NOTSAVED || r.accepts == valid::any) continue;
        if (r.accepts < valid::connections) {
            if (!rowok(r, s)) return false;
        } else if (!checked[(int32_t)r.accepts]) {
            checked[(int32_t)r.accepts] = true;
            if (!structureok(r.accepts, s)) return false;
        }
    }
    return true;
}
