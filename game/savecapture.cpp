// Copying the game into a saved state and back. One list names every
// value with its place in the saved state, so the two directions cannot
// drift apart.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "game/savestate.h"
#include "platform/sdl_driver.h"

namespace {

// Moves the running game into a savestate and back through one list, pairs, walked with a lambda
// that copies one way or the other. What a plain byte copy can't carry is handled beside the list:
// brightness, the clock, the warp list, and the animation pointers, which travel as byte offsets.
// How much restoresave puts back depends on s.layout, since older layouts lack the move count and
// the later warp entries. It tests no value itself, so a state read from a file must pass
// checksave first, as loadgame arranges.
static_assert(sizeof(sectortype) == 40 && sizeof(walltype) == 32, "records without padding");

// Offsets below this are in the sector table, the rest in the wall table. The y of wall 2 is
// stored as SECTORTABLEBYTES + 2 * 32 + 4. The check in savecheck.cpp splits offsets at the same
// value, so the two must stay equal.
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
    // A pointer into neither table becomes 0. For an animation in use checksave refuses that
    // offset, because 0 % 40 is neither 4 nor 8.
    return 0;
}

// The inverse of animoffset. It does no range test: a negative or too large offset would give a
// pointer outside both tables.
int32_t *animpointer(int32_t off)
{
    auto *s = reinterpret_cast<uint8_t *>(sector);
    auto *w = reinterpret_cast<uint8_t *>(wall);
    if (off < SECTORTABLEBYTES) return reinterpret_cast<int32_t *>(s + off);
    return reinterpret_cast<int32_t *>(w + (off - SECTORTABLEBYTES));
}

// Calls f(place in the saved state, the game's own value) for every value
// copied as it is.
template <class S, class F>
void pairs(S &s, F &&f)
{
    // Arrays reach f by reference with their full size, so one call copies a whole table, entries
    // past its count included.
    f(s.numplayers, numplayers), f(s.myconnectindex, myconnectindex), f(s.connecthead, connecthead);
    f(s.connectpoint2, connectpoint2);
    f(s.posx, posx), f(s.posy, posy), f(s.posz, posz), f(s.horiz, horiz), f(s.zoom, zoom);
    f(s.hvel, hvel), f(s.ang, ang), f(s.cursectnum, cursectnum), f(s.ocursectnum, ocursectnum);
    f(s.playersprite, playersprite), f(s.deaths, deaths), f(s.lastchaingun, lastchaingun);
    f(s.health, health), f(s.numgrabbers, numgrabbers), f(s.nummissiles, nummissiles);
    f(s.numbombs, numbombs), f(s.flytime, flytime), f(s.oflags, oflags);
    f(s.dimensionmode, dimensionmode), f(s.revolvedoorstat, revolvedoorstat);
    f(s.revolvedoorang, revolvedoorang), f(s.revolvedoorrotang, revolvedoorrotang);
    f(s.revolvedoorx, revolvedoorx), f(s.revolvedoory, revolvedoory);
    f(s.numsectors, numsectors), f(s.sector, sector), f(s.numwalls, numwalls), f(s.wall, wall);
    f(s.sprite, sprite);
    f(s.headspritesect, headspritesect), f(s.prevspritesect, prevspritesect);
    f(s.nextspritesect, nextspritesect), f(s.headspritestat, headspritestat);
    f(s.prevspritestat, prevspritestat), f(s.nextspritestat, nextspritestat);
    f(s.fvel, fvel), f(s.svel, svel), f(s.avel, avel), f(s.locselectedgun, locselectedgun);
    f(s.loc, loc), f(s.oloc, oloc), f(s.locselectedgun2, locselectedgun2), f(s.loc2, loc2);
    f(s.sync, _sync), f(s.osync, osync), f(s.boardfilename, boardfilename);
    f(s.screenpeek, screenpeek), f(s.oldmousebstatus, oldmousebstatus);
    f(s.neartagsector, neartagsector), f(s.neartagwall, neartagwall);
    f(s.neartagsprite, neartagsprite), f(s.lockclock, lockclock), f(s.neartagdist, neartagdist);
    f(s.neartaghitdist, neartaghitdist);
    f(s.turnspritelist, turnspritelist), f(s.turnspritecnt, turnspritecnt);
    f(s.xpanningsectorlist, xpanningsectorlist), f(s.xpanningsectorcnt, xpanningsectorcnt);
    f(s.ypanningwalllist, ypanningwalllist), f(s.ypanningwallcnt, ypanningwallcnt);
    f(s.floorpanninglist, floorpanninglist), f(s.floorpanningcnt, floorpanningcnt);
    f(s.dragsectorlist, dragsectorlist), f(s.dragxdir, dragxdir), f(s.dragydir, dragydir);
    f(s.dragsectorcnt, dragsectorcnt), f(s.dragx1, dragx1), f(s.dragy1, dragy1);
    f(s.dragx2, dragx2), f(s.dragy2, dragy2), f(s.dragfloorz, dragfloorz);
    f(s.swingcnt, swingcnt), f(s.swingwall, swingwall), f(s.swingsector, swingsector);
    f(s.swingangopen, swingangopen), f(s.swingangclosed, swingangclosed);
    f(s.swingangopendir, swingangopendir), f(s.swingang, swingang), f(s.swinganginc, swinganginc);
    f(s.swingx, swingx), f(s.swingy, swingy);
    f(s.revolvesector, revolvesector), f(s.revolveang, revolveang), f(s.revolvecnt, revolvecnt);
    f(s.revolvex, revolvex), f(s.revolvey, revolvey), f(s.revolvepivotx, revolvepivotx);
    f(s.revolvepivoty, revolvepivoty);
    f(s.subwaytracksector, subwaytracksector), f(s.subwaynumsectors, subwaynumsectors);
    f(s.subwaytrackcnt, subwaytrackcnt), f(s.subwaystop, subwaystop), f(s.subwaystopcnt, subwaystopcnt);
    f(s.subwaytrackx1, subwaytrackx1), f(s.subwaytracky1, subwaytracky1);
    f(s.subwaytrackx2, subwaytrackx2), f(s.subwaytracky2, subwaytracky2), f(s.subwayx, subwayx);
    f(s.subwaygoalstop, subwaygoalstop), f(s.subwayvel, subwayvel);
    f(s.subwaypausetime, subwaypausetime);
    f(s.waterfountainwall, waterfountainwall), f(s.waterfountaincnt, waterfountaincnt);
    f(s.slimesoundcnt, slimesoundcnt);
    f(s.animategoal, animategoal), f(s.animatevel, animatevel), f(s.animateacc, animateacc);
    f(s.animatecnt, animatecnt);
    f(s.numframes, numframes), f(s.randomseed, randomseed), f(s.numpalookups, numpalookups);
    f(s.visibility, visibility), f(s.parallaxvisibility, parallaxvisibility);
    f(s.parallaxtype, parallaxtype), f(s.parallaxyoffs, parallaxyoffs), f(s.pskyoff, pskyoff);
    f(s.pskybits, pskybits), f(s.mirrorcnt, mirrorcnt), f(s.mirrorwall, mirrorwall);
    f(s.mirrorsector, mirrorsector), f(s.nummoves, nummoves);
}

// The destination comes first. The size test stops the build when a field's width or array length
// differs between savestate and the game; two types of equal size still pass.
template <class A, class B>
void copy(A &to, const B &from)
{
    static_assert(sizeof(A) == sizeof(B) && std::is_trivially_copyable_v<A>);
    memcpy(&to, &from, sizeof(A));
}

}  // namespace

void capturesave(savestate &s)
{
    pairs(s, [](auto &saved, auto &game) { copy(saved, game); });
    s.brightness = brightness;
    s.totalclock = totalclock.load(std::memory_order_relaxed);
    // The fixed streams hold the first warp sectors of a level that has
    // more; the whole list follows them.
    s.warpsectorcnt = warpsectorcnt;
    // With 20 warp sectors and SAVEDWARPS at 16, fixedwarpcnt is 16 while warpsectorcnt stays 20.
    // checksave refuses a state where the two disagree.
    s.fixedwarpcnt = warpsectorcnt < SAVEDWARPS ? warpsectorcnt : (int16_t)SAVEDWARPS;
    memcpy(s.warpsectorlist, warpsectorlist, sizeof s.warpsectorlist);
    // Slots from animatecnt on are written as 0 without looking at their pointers.
    for (int32_t i = 0; i < MAXANIMATES; i++)
        s.animateoffset[i] = (i < animatecnt) ? animoffset(animateptr[i]) : 0;
    s.layout = LAYOUTWARPS;
}

void restoresave(const savestate &s)
{
    // Has to be read before pairs runs, which overwrites nummoves with a value the plain layout
    // never held.
    const int32_t keepmoves = nummoves;
    pairs(s, [](auto &saved, auto &game) { copy(game, saved); });
    if (s.layout < LAYOUTMOVES) nummoves = keepmoves;
    brightness = (uint8_t)s.brightness;
    // loadgame sets the clock again, to lockclock, once this returns.
    totalclock.store(s.totalclock, std::memory_order_relaxed);
    warpsectorcnt = s.warpsectorcnt;
    // Older layouts fill only the first SAVEDWARPS entries, so the game's later ones are left
    // alone. readsave has then set warpsectorcnt from fixedwarpcnt.
    const int32_t warps = s.layout < LAYOUTWARPS ? SAVEDWARPS : MAXWARPSECTORS;
    memcpy(warpsectorlist, s.warpsectorlist, sizeof s.warpsectorlist[0] * (size_t)warps);
    // Pointers are rebuilt from offsets into this run's own tables, and unused slots become null.
    for (int32_t i = 0; i < MAXANIMATES; i++)
        animateptr[i] = (i < s.animatecnt) ? animpointer(s.animateoffset[i]) : nullptr;
}
