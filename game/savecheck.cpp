// Checking a saved game before it replaces the running one: every count
// inside its table, every sector, wall, sprite and player number one the
// game can follow, every sprite list well linked. A file that fails is
// refused whole.
#include "game/savestate.h"

namespace {

constexpr int32_t SECTORTABLEBYTES = MAXSECTORS * 40;
// The status list of the players' sprites.
constexpr int16_t PLAYERSTATUS = 8;

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool sectorok(const savestate &s, int32_t v) { return in(v, 0, s.numsectors - 1); }
bool wallok(const savestate &s, int32_t v) { return in(v, 0, s.numwalls - 1); }

bool worldok(const savestate &s)
{
    if (!in(s.numsectors, 1, MAXSECTORS) || !in(s.numwalls, 1, MAXWALLS)) return false;
    for (int32_t i = 0; i < s.numsectors; i++) {
        const sectortype &sec = s.sector[i];
        if (sec.wallptr < 0 || sec.wallnum < 1 || sec.wallptr + sec.wallnum > s.numwalls) return false;
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++)
            if (!in(s.wall[w].point2, sec.wallptr, sec.wallptr + sec.wallnum - 1)) return false;
    }
    for (int32_t w = 0; w < s.numwalls; w++) {
        const walltype &wl = s.wall[w];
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
bool listok(const savestate &s, const int16_t *head, int32_t heads, const int16_t *next, const int16_t *prev,
            Key key, uint8_t *seen)
{
    for (int32_t h = 0; h < heads; h++) {
        int32_t last = -1;
        for (int32_t i = head[h], steps = 0; i != -1; i = next[i], steps++) {
            if (!in(i, 0, MAXSPRITES - 1) || steps >= MAXSPRITES || seen[i]) return false;
            if (prev[i] != last || key(s.sprite[i]) != h) return false;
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
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        const spritetype &sp = s.sprite[i];
        if (sp.statnum == MAXSTATUS) {
            if (sp.sectnum != MAXSECTORS) return false;
        } else if (!in(sp.statnum, 0, MAXSTATUS - 1) || !sectorok(s, sp.sectnum)) {
            return false;
        }
    }
    for (auto &b : seen) b = 0;
    if (!listok(s, s.headspritestat, MAXSTATUS + 1, s.nextspritestat, s.prevspritestat,
                [](const spritetype &sp) { return (int32_t)sp.statnum; }, seen))
        return false;
    for (auto &b : seen) b = 0;
    // Heads past numsectors must be empty: the key test covers them, since
    // no sprite names such a sector.
    return listok(s, s.headspritesect, MAXSECTORS + 1, s.nextspritesect, s.prevspritesect,
                  [](const spritetype &sp) { return (int32_t)sp.sectnum; }, seen);
}

// The players in the game are 0 .. numplayers - 1, in the order of the
// connection list (switching the master reorders it); a player joining
// takes the number numplayers. This machine's player and the one on view
// are in the game. Every player's sprite is his own and on the player list.
bool playersok(const savestate &s)
{
    if (!in(s.numplayers, 1, MAXPLAYERS) || !in(s.myconnectindex, 0, s.numplayers - 1)) return false;
    if (!in(s.screenpeek, 0, s.numplayers - 1)) return false;
    int32_t n = 0;
    for (int32_t p = s.connecthead; p != -1; p = s.connectpoint2[p]) {
        // A list of numplayers members below numplayers that ends holds
        // each of them once.
        if (!in(p, 0, s.numplayers - 1) || ++n > s.numplayers) return false;
    }
    if (n != s.numplayers) return false;
    for (int32_t p = 0; p < MAXPLAYERS; p++) {
        if (!in(s.cursectnum[p], -1, s.numsectors - 1) || !in(s.ocursectnum[p], -1, s.numsectors - 1)) return false;
        if (!in(s.dimensionmode[p], 1, 3)) return false;
        if (!in(s.waterfountainwall[p], -1, s.numwalls - 1)) return false;
        const int32_t k = s.playersprite[p];
        if (k == -1) continue;
        if (!in(k, 0, MAXSPRITES - 1) || s.sprite[k].statnum != PLAYERSTATUS) return false;
        for (int32_t q = 0; q < p; q++)
            if (s.playersprite[q] == k) return false;
    }
    return true;
}

// What the use key found last, read again by the next tick before it looks
// anew (a fountain being left).
bool neartagok(const savestate &s)
{
    return in(s.neartagsector, -1, s.numsectors - 1) && in(s.neartagwall, -1, s.numwalls - 1) &&
           in(s.neartagsprite, -1, MAXSPRITES - 1);
}

template <class T>
bool listof(const T *list, int32_t cnt, int32_t cap, bool (*ok)(const savestate &, int32_t), const savestate &s)
{
    if (!in(cnt, 0, cap)) return false;
    for (int32_t i = 0; i < cnt; i++)
        if (!ok(s, list[i])) return false;
    return true;
}

bool spriteok(const savestate &, int32_t v) { return in(v, 0, MAXSPRITES - 1); }

bool effectsok(const savestate &s)
{
    if (!listof(s.turnspritelist, s.turnspritecnt, MAXTURNSPRITES, spriteok, s)) return false;
    // The fixed streams' count is the whole count, cut to their room.
    if (!listof(s.warpsectorlist, s.warpsectorcnt, MAXWARPSECTORS, sectorok, s)) return false;
    if (s.fixedwarpcnt != (s.warpsectorcnt < SAVEDWARPS ? s.warpsectorcnt : SAVEDWARPS)) return false;
    if (!listof(s.xpanningsectorlist, s.xpanningsectorcnt, MAXXPANNING, sectorok, s)) return false;
    if (!listof(s.ypanningwalllist, s.ypanningwallcnt, MAXYPANNING, wallok, s)) return false;
    if (!listof(s.floorpanninglist, s.floorpanningcnt, MAXFLOORPANNING, sectorok, s)) return false;
    if (!listof(s.dragsectorlist, s.dragsectorcnt, MAXDRAGSECTORS, sectorok, s)) return false;
    if (!listof(s.swingsector, s.swingcnt, MAXSWINGDOORS, sectorok, s)) return false;
    for (int32_t i = 0; i < s.swingcnt; i++)
        if (!listof(s.swingwall[i], 5, 5, wallok, s)) return false;
    if (!listof(s.revolvesector, s.revolvecnt, MAXREVOLVE, sectorok, s)) return false;
    if (!in(s.subwaytrackcnt, 0, MAXSUBWAYS)) return false;
    for (int32_t i = 0; i < s.subwaytrackcnt; i++) {
        if (!listof(s.subwaytracksector[i], s.subwaynumsectors[i], MAXSUBWAYSECTORS, sectorok, s)) return false;
        if (s.subwaynumsectors[i] < 1 || !in(s.subwaystopcnt[i], 0, MAXSUBWAYSTOPS)) return false;
        if (!in(s.subwaygoalstop[i], 0, MAXSUBWAYSTOPS - 1)) return false;
    }
    if (!listof(s.mirrorsector, s.mirrorcnt, MAXMIRRORS, sectorok, s)) return false;
    if (!listof(s.mirrorwall, s.mirrorcnt, MAXMIRRORS, wallok, s)) return false;
    if (!in(s.animatecnt, 0, MAXANIMATES)) return false;
    // Each animation moves a sector's ceiling or floor height, or a wall
    // point's x or y, of the saved world.
    for (int32_t i = 0; i < s.animatecnt; i++) {
        const int32_t off = s.animateoffset[i];
        if (in(off, 0, SECTORTABLEBYTES - 1)) {
            if (!sectorok(s, off / 40) || (off % 40 != 4 && off % 40 != 8)) return false;
        } else {
            if (off < 0) return false;  // before both tables (and off - SECTORTABLEBYTES could overflow)
            const int32_t w = off - SECTORTABLEBYTES;
            if (!wallok(s, w / 32) || (w % 32 != 0 && w % 32 != 4)) return false;
        }
    }
    return true;
}

bool viewok(const savestate &s)
{
    // No more shade rows than the shade tables of this run hold.
    if (!in(s.numpalookups, numpalookups > 0 ? 1 : 0, numpalookups)) return false;
    if (!in(s.pskybits, 0, 8)) return false;
    for (int32_t i = 0; i < MAXPSKYTILES; i++)
        if (!in(s.pskyoff[i], 0, MAXTILES - 1)) return false;
    for (char c : s.boardfilename)
        if (c == 0) return true;
    return false;  // the board's name must end inside its buffer
}

}  // namespace

bool checksave(const savestate &s)
{
    return worldok(s) && spritesok(s) && playersok(s) && neartagok(s) && effectsok(s) && viewok(s);
}
