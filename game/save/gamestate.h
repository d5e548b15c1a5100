// The game's state as one list: every value a saved game holds, in the
// order of the file's streams, with what a load accepts in it and its place
// in the state hash. The save writer and reader, the copy of the game into
// a saved state and back, the load check and the hash all walk this list,
// so a value listed here is saved, checked and hashed as its row says, and
// a value missing from it is none of these.
//
// A row is one stream of the file: a global of the game (a scalar, a table
// or a 2-D table, or a part of one), its values in the file at the width of
// the game's type, the records (sectors, walls, sprites, input records)
// packed field by field.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

// Entries of the warp list the fixed streams keep; a level may hold up to
// MAXWARPSECTORS, and the current layout keeps the rest after them.
constexpr int32_t SAVEDWARPS = 16;

// The layouts a save file comes in, each the one before with more streams
// after it: the fixed streams alone (the plain layout other programs
// write); then the move count and a check value over the whole file; now
// the move count, this layout's number, the whole warp list, and the check
// value; then the skill, the board's place in the episode and its end and
// figures as well. A row's layout is the first that holds it; NOTSAVED rows
// are hashed and never saved.
constexpr int32_t LAYOUTPLAIN = 0, LAYOUTMOVES = 1, LAYOUTWARPS = 2, LAYOUTEPISODE = 3;
constexpr int32_t LAYOUTCURRENT = LAYOUTEPISODE;
constexpr int32_t NOTSAVED = 127;

// The type of a row's values, in the game (but for the rows taken
// otherwise than copied), in a saved state and in the file.
enum class stored : uint8_t { i8, u8, i16, u16, i32, sectors, walls, sprites, inputs };

// How a saved state takes a row from the game and gives it back.
enum class taken : uint8_t {
    copied,      // as the game keeps it
    widened,     // a uint8_t of the game, kept as an int16_t
    clock,       // the timer's counter
    animations,  // the animation list's pointers, kept as the offset of what
                 // each moves from the start of the sector table (ceilingz of
                 // sector i at i * 40 + 4, floorz at i * 40 + 8), or past the
                 // sector table into the wall table
    fixedwarps,  // no value of its own: the warp count cut to SAVEDWARPS
};

// What a load accepts in a row: a test of every value in use, or a test of
// a whole structure, made once for all the rows that name it.
enum class valid : uint8_t {
    any,         // every value the type holds
    between,     // lo .. hi
    sector,      // a sector of the saved board (or -1 when lo is -1)
    wall,        // a wall of the saved board (or -1 when lo is -1)
    sprite,      // a sprite slot (or -1 when lo is -1)
    player,      // a player in the game
    animtarget,  // a sector's ceiling or floor height, or a wall point's x or y
    shades,      // no more shade rows than the shade tables of this run hold
    // The structures:
    connections,    // the connection list holds every player once
    playersprites,  // each player's own sprite, on the players' status list
    world,          // each sector's walls are a loop of the board's walls; a
                    // wall's portal names a wall and a sector, or neither
    sprites,        // every slot on the status and sector lists its sprite
                    // names, well linked; a free one on both free chains
    fixedwarps,     // the fixed count is the warp count cut to SAVEDWARPS
    text,           // a name ending inside its table
};

// Which walkers take only the elements in use (the load check always does).
constexpr uint8_t INFILE = 1, INHASH = 2;

// A row's place in the hash: rows are hashed in the order of their places;
// rows sharing one are hashed element by element together (element i of
// each, then element i + 1 of each). UNHASHED rows are left out by design:
// what differs between machines or only the screen and the input sampling
// read.
struct hashplace {
    int16_t n;
};
constexpr hashplace hashed(int16_t n) { return {n}; }
constexpr hashplace UNHASHED{0};

constexpr int32_t valuebytes(stored t)
{
    constexpr int32_t w[] = {1, 1, 2, 2, 4, 40, 32, 44, 6};
    return w[(int32_t)t];
}
constexpr bool isrecord(stored t) { return t >= stored::sectors; }

struct staterow {
    const char *name;
    void *game;         // the game's first value of the row (null: none of its own)
    int32_t gamebytes;  // the bytes of the game the row covers
    stored type;
    taken from;
    int32_t elements;   // in the row
    int32_t per;        // values in one element: the second size of a 2-D table, else 1
    int32_t first;      // the row's first element in the game's table
    const char *count;  // the row counting the table's elements in use ("": all)
    uint8_t countedin;  // INFILE, INHASH
    const char *inner;  // a row whose value i counts the values in use of element i
    int32_t layout;     // the first layout that holds it, or NOTSAVED
    valid accepts;
    int32_t lo, hi;
    int16_t hash;  // its place in the hash, 0 for none
    // Worked out from the rest (resolve):
    int32_t at;                  // where its values lie in a saved state
    int16_t countrow, innerrow;  // the rows of count and inner, -1 for none

    constexpr int32_t values() const { return elements * per; }
    constexpr int32_t bytes() const { return values() * valuebytes(type); }

    constexpr staterow inuse(const char *c, uint8_t where = 0) const
    {
        staterow r = *this;
        r.count = c;
        r.countedin = where;
        return r;
    }
    constexpr staterow valuesinuse(const char *c) const
    {
        staterow r = *this;
        r.inner = c;
        return r;
    }
    constexpr staterow since(int32_t l) const
    {
        staterow r = *this;
        r.layout = l;
        return r;
    }
    constexpr staterow accepting(valid v, int32_t l = 0, int32_t h = 0) const
    {
        staterow r = *this;
        r.accepts = v, r.lo = l, r.hi = h;
        return r;
    }
    constexpr staterow between(int32_t l, int32_t h) const { return accepting(valid::between, l, h); }
    // An index that may also be -1, for none.
    constexpr staterow ornone() const
    {
        staterow r = *this;
        r.lo = -1;
        return r;
    }
};

namespace staterows {

template <class T>
constexpr stored storedas()
{
    if constexpr (std::is_same_v<T, sectortype>)
        return stored::sectors;
    else if constexpr (std::is_same_v<T, walltype>)
        return stored::walls;
    else if constexpr (std::is_same_v<T, spritetype>)
        return stored::sprites;
    else if constexpr (std::is_same_v<T, input>)
        return stored::inputs;
    else {
        static_assert(std::is_integral_v<T> && sizeof(T) != 8 && sizeof(T) != 3);
        if constexpr (sizeof(T) == 1)
            return std::is_signed_v<T> ? stored::i8 : stored::u8;
        else if constexpr (sizeof(T) == 2)
            return std::is_signed_v<T> ? stored::i16 : stored::u16;
        else
            return stored::i32;
    }
}

constexpr staterow base(const char *name, void *game, int32_t gamebytes, stored type, taken from, int32_t elements,
                        int32_t per, hashplace h)
{
    return {name, game,        gamebytes,  type, from, elements, per, 0,  "", 0,
            "",   LAYOUTPLAIN, valid::any, 0,    0,    h.n,      0,   -1, -1};
}

// A global of the game, copied as it is: a scalar, a table or a 2-D table.
template <class T>
constexpr staterow row(const char *name, T &v, hashplace h)
{
    using E = std::remove_all_extents_t<T>;
    static_assert(std::rank_v<T> <= 2 && sizeof(E) == (size_t)valuebytes(storedas<E>()));
    int32_t n = 1, per = 1;
    if constexpr (std::rank_v<T> >= 1) n = (int32_t)std::extent_v<T, 0>;
    if constexpr (std::rank_v<T> == 2) per = (int32_t)std::extent_v<T, 1>;
    return base(name, &v, (int32_t)sizeof(T), storedas<E>(), taken::copied, n, per, h);
}

// n elements of a table from element first on: a table the layouts split.
template <class E, size_t N>
constexpr staterow part(const char *name, E (&v)[N], int32_t first, int32_t n, hashplace h)
{
    staterow r = row(name, v, h);
    r.game = &v[first];
    r.gamebytes = n * (int32_t)sizeof(E);
    r.elements = n;
    r.first = first;
    return r;
}

constexpr staterow row(const char *name, std::atomic<int32_t> &v, hashplace h)
{
    return base(name, &v, (int32_t)sizeof v, stored::i32, taken::clock, 1, 1, h);
}

template <size_t N>
constexpr staterow row(const char *name, int32_t *(&v)[N], hashplace h)
{
    return base(name, &v, (int32_t)sizeof v, stored::i32, taken::animations, (int32_t)N, 1, h);
}

constexpr staterow widened(const char *name, uint8_t &v, hashplace h)
{
    return base(name, &v, 1, stored::i16, taken::widened, 1, 1, h);
}

constexpr staterow fixedwarpcount(const char *name, hashplace h)
{
    return base(name, nullptr, 0, stored::i16, taken::fixedwarps, 1, 1, h).accepting(valid::fixedwarps);
}

// The row of that name, -1 for none. (Rows are named, not found by their
// game value: a compiler may not compare two globals' addresses while it
// compiles, as GCC does not when it checks for null pointers.)
template <size_t N>
constexpr int16_t rowof(const std::array<staterow, N> &t, std::string_view name)
{
    for (size_t k = 0; k < N && !name.empty(); k++)
        if (t[k].name == name) return (int16_t)k;
    return -1;
}

template <size_t N>
constexpr std::array<staterow, N> resolve(std::array<staterow, N> t)
{
    int32_t at = 0;
    for (staterow &r : t) {
        r.countrow = rowof(t, r.count);
        r.innerrow = rowof(t, r.inner);
        r.at = at;
        if (r.layout != NOTSAVED) at += (r.bytes() + 3) & ~3;
    }
    return t;
}

}  // namespace staterows

// The list. Within a layout the rows are in the file's order; a row that
// counts the elements in use of one the file keeps only so far comes
// before it.
inline constexpr auto gamestate = [] {
    using namespace staterows;
    return resolve(std::array{
        // The players, the connection list first.
        row("numplayers", numplayers, UNHASHED).between(1, MAXPLAYERS),
        row("myconnectindex", myconnectindex, UNHASHED).accepting(valid::player),
        row("connecthead", connecthead, UNHASHED).accepting(valid::connections),
        row("connectpoint2", connectpoint2, UNHASHED).accepting(valid::connections),
        row("posx", posx, hashed(15)),
        row("posy", posy, hashed(16)),
        row("posz", posz, hashed(17)),
        row("horiz", horiz, hashed(18)),
        row("zoom", zoom, hashed(19)),
        row("hvel", hvel, hashed(25)),
        row("ang", ang, hashed(20)),
        row("cursectnum", cursectnum, hashed(21)).accepting(valid::sector).ornone(),
        row("ocursectnum", ocursectnum, hashed(22)).accepting(valid::sector).ornone(),
        row("playersprite", playersprite, hashed(23)).accepting(valid::playersprites),
        row("deaths", deaths, hashed(29)),
        row("lastchaingun", lastchaingun, hashed(28)),
        row("health", health, hashed(26)),
        row("numgrabbers", numgrabbers, hashed(32)),
        row("nummissiles", nummissiles, hashed(31)),
        row("numbombs", numbombs, hashed(30)),
        row("flytime", flytime, hashed(27)),
        row("oflags", oflags, hashed(33)),
        row("dimensionmode", dimensionmode, hashed(24)).between(1, 3),
        row("revolvedoorstat", revolvedoorstat, hashed(34)),
        row("revolvedoorang", revolvedoorang, hashed(35)),
        row("revolvedoorrotang", revolvedoorrotang, hashed(36)),
        row("revolvedoorx", revolvedoorx, hashed(37)),
        row("revolvedoory", revolvedoory, hashed(38)),

        // The world and its sprite lists. The hash takes a free sprite
        // slot's status alone.
        row("numsectors", numsectors, hashed(1)).between(1, MAXSECTORS),
        row("sector", sector, hashed(3)).inuse("numsectors", INFILE | INHASH).accepting(valid::world),
        row("numwalls", numwalls, hashed(2)).between(1, MAXWALLS),
        row("wall", wall, hashed(4)).inuse("numwalls", INFILE | INHASH).accepting(valid::world),
        row("sprite", sprite, hashed(5)).accepting(valid::sprites),
        row("headspritesect", headspritesect, hashed(6)).accepting(valid::sprites),
        row("prevspritesect", prevspritesect, hashed(8)).accepting(valid::sprites),
        row("nextspritesect", nextspritesect, hashed(9)).accepting(valid::sprites),
        row("headspritestat", headspritestat, hashed(7)).accepting(valid::sprites),
        row("prevspritestat", prevspritestat, hashed(10)).accepting(valid::sprites),
        row("nextspritestat", nextspritestat, hashed(11)).accepting(valid::sprites),

        // This machine's input sampling and every player's last input: they
        // differ between machines or only steer the next input.
        row("fvel", fvel, UNHASHED),
        row("svel", svel, UNHASHED),
        row("avel", avel, UNHASHED),
        row("locselectedgun", locselectedgun, UNHASHED),
        row("loc.fvel", loc.fvel, UNHASHED),
        row("oloc.fvel", oloc.fvel, UNHASHED),
        row("loc.svel", loc.svel, UNHASHED),
        row("oloc.svel", oloc.svel, UNHASHED),
        row("loc.avel", loc.avel, UNHASHED),
        row("oloc.avel", oloc.avel, UNHASHED),
        row("loc.bits", loc.bits, UNHASHED),
        row("oloc.bits", oloc.bits, UNHASHED),
        row("locselectedgun2", locselectedgun2, UNHASHED),
        row("loc2", loc2, UNHASHED),
        row("sync", _sync, UNHASHED),
        row("osync", osync, UNHASHED),

        // The board's name, the view, and what the use key found last (read
        // again by the next tick before it looks anew).
        row("boardfilename", boardfilename, UNHASHED).accepting(valid::text),
        row("screenpeek", screenpeek, UNHASHED).accepting(valid::player),
        row("oldmousebstatus", oldmousebstatus, UNHASHED),
        widened("brightness", brightness, UNHASHED),
        row("neartagsector", neartagsector, UNHASHED).accepting(valid::sector).ornone(),
        row("neartagwall", neartagwall, UNHASHED).accepting(valid::wall).ornone(),
        row("neartagsprite", neartagsprite, UNHASHED).accepting(valid::sprite).ornone(),
        row("lockclock", lockclock, hashed(13)),
        row("neartagdist", neartagdist, UNHASHED),
        row("neartaghitdist", neartaghitdist, UNHASHED),

        // The effect lists.
        row("turnspritelist", turnspritelist, hashed(56)).inuse("turnspritecnt").accepting(valid::sprite),
        row("turnspritecnt", turnspritecnt, hashed(57)).between(0, MAXTURNSPRITES),
        part("warpsectorlist", warpsectorlist, 0, SAVEDWARPS, hashed(44))
            .inuse("warpsectorcnt")
            .accepting(valid::sector),
        fixedwarpcount("fixedwarpcnt", UNHASHED),
        row("xpanningsectorlist", xpanningsectorlist, hashed(47)).inuse("xpanningsectorcnt").accepting(valid::sector),
        row("xpanningsectorcnt", xpanningsectorcnt, hashed(48)).between(0, MAXXPANNING),
        row("ypanningwalllist", ypanningwalllist, hashed(49)).inuse("ypanningwallcnt").accepting(valid::wall),
        row("ypanningwallcnt", ypanningwallcnt, hashed(50)).between(0, MAXYPANNING),
        row("floorpanninglist", floorpanninglist, hashed(42)).inuse("floorpanningcnt").accepting(valid::sector),
        row("floorpanningcnt", floorpanningcnt, hashed(43)).between(0, MAXFLOORPANNING),
        row("dragsectorlist", dragsectorlist, hashed(58)).inuse("dragsectorcnt").accepting(valid::sector),
        row("dragxdir", dragxdir, hashed(59)),
        row("dragydir", dragydir, hashed(60)),
        row("dragsectorcnt", dragsectorcnt, hashed(61)).between(0, MAXDRAGSECTORS),
        row("dragx1", dragx1, hashed(62)),
        row("dragy1", dragy1, hashed(63)),
        row("dragx2", dragx2, hashed(64)),
        row("dragy2", dragy2, hashed(65)),
        row("dragfloorz", dragfloorz, hashed(66)),
        row("swingcnt", swingcnt, hashed(67)).between(0, MAXSWINGDOORS),
        row("swingwall", swingwall, hashed(68)).inuse("swingcnt").accepting(valid::wall),
        row("swingsector", swingsector, hashed(69)).inuse("swingcnt").accepting(valid::sector),
        row("swingangopen", swingangopen, hashed(70)),
        row("swingangclosed", swingangclosed, hashed(71)),
        row("swingangopendir", swingangopendir, hashed(72)),
        row("swingang", swingang, hashed(73)),
        row("swinganginc", swinganginc, hashed(74)),
        row("swingx", swingx, hashed(68)),
        row("swingy", swingy, hashed(68)),
        row("revolvesector", revolvesector, hashed(75)).inuse("revolvecnt").accepting(valid::sector),
        row("revolveang", revolveang, hashed(76)),
        row("revolvecnt", revolvecnt, hashed(77)).between(0, MAXREVOLVE),
        row("revolvex", revolvex, hashed(78)),
        row("revolvey", revolvey, hashed(78)),
        row("revolvepivotx", revolvepivotx, hashed(79)),
        row("revolvepivoty", revolvepivoty, hashed(80)),
        row("subwaytracksector", subwaytracksector, hashed(81))
            .inuse("subwaytrackcnt")
            .valuesinuse("subwaynumsectors")
            .accepting(valid::sector),
        row("subwaynumsectors", subwaynumsectors, hashed(82)).inuse("subwaytrackcnt").between(1, MAXSUBWAYSECTORS),
        row("subwaytrackcnt", subwaytrackcnt, hashed(83)).between(0, MAXSUBWAYS),
        row("subwaystop", subwaystop, hashed(81)),
        row("subwaystopcnt", subwaystopcnt, hashed(84)).inuse("subwaytrackcnt").between(0, MAXSUBWAYSTOPS),
        row("subwaytrackx1", subwaytrackx1, hashed(85)),
        row("subwaytracky1", subwaytracky1, hashed(86)),
        row("subwaytrackx2", subwaytrackx2, hashed(87)),
        row("subwaytracky2", subwaytracky2, hashed(88)),
        row("subwayx", subwayx, hashed(89)),
        row("subwaygoalstop", subwaygoalstop, hashed(90)).inuse("subwaytrackcnt").between(0, MAXSUBWAYSTOPS - 1),
        row("subwayvel", subwayvel, hashed(91)),
        row("subwaypausetime", subwaypausetime, hashed(92)),
        row("waterfountainwall", waterfountainwall, hashed(39)).accepting(valid::wall).ornone(),
        row("waterfountaincnt", waterfountaincnt, hashed(40)),
        row("slimesoundcnt", slimesoundcnt, hashed(41)),

        // The animation list: the hash takes the entries in use.
        row("animateptr", animateptr, hashed(94)).inuse("animatecnt", INHASH).accepting(valid::animtarget),
        row("animategoal", animategoal, hashed(94)).inuse("animatecnt", INHASH),
        row("animatevel", animatevel, hashed(94)).inuse("animatecnt", INHASH),
        row("animateacc", animateacc, hashed(94)).inuse("animatecnt", INHASH),
        row("animatecnt", animatecnt, hashed(93)).between(0, MAXANIMATES),

        // The clocks, the random seed and the view.
        row("totalclock", totalclock, UNHASHED),
        row("numframes", numframes, UNHASHED),
        row("randomseed", randomseed, hashed(12)),
        row("numpalookups", numpalookups, UNHASHED).accepting(valid::shades),
        row("visibility", visibility, UNHASHED),
        row("parallaxvisibility", parallaxvisibility, UNHASHED),
        row("parallaxtype", parallaxtype, UNHASHED),
        row("parallaxyoffs", parallaxyoffs, UNHASHED),
        row("pskyoff", pskyoff, UNHASHED).between(0, MAXTILES - 1),
        row("pskybits", pskybits, UNHASHED).between(0, 8),

        // The mirrors, as many as are in use.
        row("mirrorcnt", mirrorcnt, hashed(55)).between(0, MAXMIRRORS),
        row("mirrorwall", mirrorwall, hashed(53)).inuse("mirrorcnt", INFILE).accepting(valid::wall),
        row("mirrorsector", mirrorsector, hashed(54)).inuse("mirrorcnt", INFILE).accepting(valid::sector),

        // The move count.
        row("nummoves", nummoves, hashed(14)).since(LAYOUTMOVES),

        // The whole warp list.
        row("warpsectorcnt", warpsectorcnt, hashed(46)).since(LAYOUTWARPS).between(0, MAXWARPSECTORS),
        part("warpsectorlist", warpsectorlist, SAVEDWARPS, MAXWARPSECTORS - SAVEDWARPS, hashed(45))
            .since(LAYOUTWARPS)
            .inuse("warpsectorcnt")
            .accepting(valid::sector),

        // The skill, the board's place in the episode, its end and figures.
        row("skill", skill, hashed(95)).since(LAYOUTEPISODE).between(SKILLEASY, SKILLHARD),
        row("episodeplace", episodeplace, hashed(96)).since(LAYOUTEPISODE).between(-1, MAXEPISODEBOARDS - 1),
        row("boardstate", boardstate, hashed(97)).since(LAYOUTEPISODE).between(BOARD_PLAYING, BOARD_END),
        row("exitused", exitused, hashed(98)).since(LAYOUTEPISODE).between(0, 1),
        row("figuresticks", figuresticks, hashed(99)).since(LAYOUTEPISODE),
        row("figuresclock", figures.clock, hashed(100)).since(LAYOUTEPISODE),
        row("figureskills", figures.kills, hashed(101)).since(LAYOUTEPISODE),
        row("figuresmonsters", figures.monsters, hashed(102)).since(LAYOUTEPISODE),
        row("figuressecrets", figures.secrets, hashed(103)).since(LAYOUTEPISODE),
        row("figuresfound", figures.secretsfound, hashed(104)).since(LAYOUTEPISODE),

        // Hashed and not saved: the floor mirrors, which level start finds
        // and no tick changes.
        row("floormirrorsector", floormirrorsector, hashed(51)).since(NOTSAVED),
        row("floormirrorcnt", floormirrorcnt, hashed(52)).since(NOTSAVED),
    });
}();

constexpr int32_t GAMESTATEROWS = (int32_t)gamestate.size();

// The bytes of a saved state's values.
inline constexpr int32_t STAGEDBYTES = [] {
    int32_t n = 0;
    for (const staterow &r : gamestate)
        if (r.layout != NOTSAVED) n = r.at + r.bytes();
    return n;
}();

// The hashed rows in the order the hash takes them.
inline constexpr int32_t HASHEDROWS = [] {
    int32_t n = 0;
    for (const staterow &r : gamestate) n += r.hash != 0;
    return n;
}();
inline constexpr auto hashorder = [] {
    std::array<int16_t, HASHEDROWS> o{};
    int32_t n = 0;
    for (int16_t place = 1; n < HASHEDROWS; place++)
        for (int32_t k = 0; k < GAMESTATEROWS; k++)
            if (gamestate[(size_t)k].hash == place) o[(size_t)n++] = (int16_t)k;
    return o;
}();

// The integer of type t at p, in the host's order.
int32_t valueat(stored t, const void *p);

// n kept inside 0 .. most.
constexpr int32_t within(int32_t n, int32_t most) { return n < 0 ? 0 : (n > most ? most : n); }

// The elements of r in use, as the game has them now: its count (less the
// row's first element), kept inside the row.
int32_t gameinuse(const staterow &r);
