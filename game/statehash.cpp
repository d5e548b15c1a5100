// The game-state hash: the world tables and sprite lists, the random seed
// and game clock, every player's state, and the effect and animation lists.
// What differs between machines by design (this machine's prediction of its
// own player) and what only the screen or the input sampling reads
// (interpolation backups, the key table, the view size) is left out.
#include "game/statehash.h"

#include <type_traits>

#include "engine/engine.h"
#include "engine/recordfields.h"
#include "game/game.h"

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
    template <class T, size_t N>
    void operator()(const T (&a)[N])
    {
        for (const T &v : a) (*this)(v);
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

}  // namespace

uint32_t gamestatehash()
{
    hasher f;
    f(numsectors), f(numwalls);
    for (int32_t i = 0; i < numsectors; i++) sectorfields(sector[i], f);
    for (int32_t i = 0; i < numwalls; i++) wallfields(wall[i], f);
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        f(sprite[i].statnum);
        if (sprite[i].statnum < MAXSTATUS) spritefields(sprite[i], f);
    }
    f(headspritesect), f(headspritestat), f(prevspritesect), f(nextspritesect);
    f(prevspritestat), f(nextspritestat);
    f(randomseed), f(lockclock), f(nummoves);

    f(posx), f(posy), f(posz), f(horiz), f(zoom), f(ang), f(cursectnum);
    f(ocursectnum), f(playersprite), f(dimensionmode);
    f(hvel), f(health), f(flytime), f(lastchaingun), f(deaths), f(numbombs);
    f(nummissiles), f(numgrabbers), f(oflags), f(revolvedoorstat), f(revolvedoorang);
    f(revolvedoorrotang), f(revolvedoorx), f(revolvedoory), f(waterfountainwall);
    f(waterfountaincnt), f(slimesoundcnt);

    f(floorpanninglist), f(floorpanningcnt), f(warpsectorlist), f(warpsectorcnt);
    f(xpanningsectorlist), f(xpanningsectorcnt), f(ypanningwalllist), f(ypanningwallcnt);
    f(floormirrorsector), f(floormirrorcnt), f(mirrorwall), f(mirrorsector), f(mirrorcnt);
    f(turnspritelist), f(turnspritecnt);
    f(dragsectorlist), f(dragxdir), f(dragydir), f(dragsectorcnt), f(dragx1), f(dragy1);
    f(dragx2), f(dragy2), f(dragfloorz);
    f(swingcnt);
    for (int32_t i = 0; i < MAXSWINGDOORS; i++) f(swingwall[i]), f(swingx[i]), f(swingy[i]);
    f(swingsector), f(swingangopen), f(swingangclosed), f(swingangopendir), f(swingang);
    f(swinganginc);
    f(revolvesector), f(revolveang), f(revolvecnt);
    for (int32_t i = 0; i < MAXREVOLVE; i++) f(revolvex[i]), f(revolvey[i]);
    f(revolvepivotx), f(revolvepivoty);
    for (int32_t i = 0; i < MAXSUBWAYS; i++) f(subwaytracksector[i]), f(subwaystop[i]);
    f(subwaynumsectors), f(subwaytrackcnt), f(subwaystopcnt), f(subwaytrackx1);
    f(subwaytracky1), f(subwaytrackx2), f(subwaytracky2), f(subwayx), f(subwaygoalstop);
    f(subwayvel), f(subwaypausetime);

    f(animatecnt);
    for (int32_t i = 0; i < animatecnt && i < MAXANIMATES; i++) {
        f(animtarget(animateptr[i])), f(animategoal[i]), f(animatevel[i]), f(animateacc[i]);
    }
    return f.h;
}
