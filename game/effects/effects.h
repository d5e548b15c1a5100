// The moving architecture of a level: the effect lists that level start
// builds from the map's tags, the animation list that moves sector heights
// and wall points toward a goal, and the per-tick effects that walk them.
#pragma once
#include <cstdint>

// ---- capacities of the effect lists --------------------------------------------

constexpr int32_t MAXFLOORPANNING = 64;    // slime floors
constexpr int32_t MAXWARPSECTORS = 64;     // teleporters, paired by hitag
constexpr int32_t MAXXPANNING = 16;        // sectors with x-panning walls
constexpr int32_t MAXYPANNING = 64;        // y-panning walls
constexpr int32_t MAXDRAGSECTORS = 16;     // sliding sectors
constexpr int32_t MAXSWINGDOORS = 32;      // one entry per hinge wall
constexpr int32_t MAXREVOLVE = 4;          // revolving sectors ...
constexpr int32_t MAXREVOLVEWALLS = 16;    // ... of at most this many walls
constexpr int32_t MAXSUBWAYS = 4;          // tracks ...
constexpr int32_t MAXSUBWAYSECTORS = 128;  // ... the track sector and its train sectors
constexpr int32_t MAXSUBWAYSTOPS = 8;
constexpr int32_t MAXMIRRORS = 64;
constexpr int32_t MAXFLOORMIRRORS = 64;
constexpr int32_t MAXTURNSPRITES = 16;
constexpr int32_t MAXANIMATES = 512;

// ---- effect lists (built by prepareboard, restored by loadgame) ----------------

extern int16_t floorpanninglist[MAXFLOORPANNING], floorpanningcnt;
extern int16_t warpsectorlist[MAXWARPSECTORS], warpsectorcnt;
extern int16_t xpanningsectorlist[MAXXPANNING], xpanningsectorcnt;
extern int16_t ypanningwalllist[MAXYPANNING], ypanningwallcnt;
extern int16_t floormirrorsector[MAXFLOORMIRRORS], floormirrorcnt;
extern int16_t mirrorwall[MAXMIRRORS], mirrorsector[MAXMIRRORS], mirrorcnt;
extern int16_t turnspritelist[MAXTURNSPRITES], turnspritecnt;

// A sliding sector moves its walls by (dragxdir, dragydir) each tick, its
// first point kept inside dragx1..dragx2, dragy1..dragy2; its floor bobs
// about dragfloorz.
extern int16_t dragsectorlist[MAXDRAGSECTORS], dragxdir[MAXDRAGSECTORS], dragydir[MAXDRAGSECTORS];
extern int16_t dragsectorcnt;
extern int32_t dragx1[MAXDRAGSECTORS], dragy1[MAXDRAGSECTORS];
extern int32_t dragx2[MAXDRAGSECTORS], dragy2[MAXDRAGSECTORS];
extern int32_t dragfloorz[MAXDRAGSECTORS];

// A swinging door: swingwall[i][0] is the hinge wall, [1..3] the walls
// whose points turn about the hinge point, [4] the wall after them (tested
// for touching a player); swingx/swingy hold the rest points of [0..3].
extern int16_t swingcnt;
extern int16_t swingwall[MAXSWINGDOORS][5], swingsector[MAXSWINGDOORS];
extern int16_t swingangopen[MAXSWINGDOORS], swingangclosed[MAXSWINGDOORS];
extern int16_t swingangopendir[MAXSWINGDOORS], swingang[MAXSWINGDOORS], swinganginc[MAXSWINGDOORS];
extern int32_t swingx[MAXSWINGDOORS][8], swingy[MAXSWINGDOORS][8];

extern int16_t revolvesector[MAXREVOLVE], revolveang[MAXREVOLVE], revolvecnt;
extern int32_t revolvex[MAXREVOLVE][MAXREVOLVEWALLS], revolvey[MAXREVOLVE][MAXREVOLVEWALLS];
extern int32_t revolvepivotx[MAXREVOLVE], revolvepivoty[MAXREVOLVE];

// A track: subwaytracksector[i][0] is the track sector, the rest its train
// sectors; the train runs in x between the ascending stops.
extern int16_t subwaytracksector[MAXSUBWAYS][MAXSUBWAYSECTORS], subwaynumsectors[MAXSUBWAYS];
extern int16_t subwaytrackcnt;
extern int32_t subwaystop[MAXSUBWAYS][MAXSUBWAYSTOPS], subwaystopcnt[MAXSUBWAYS];
extern int32_t subwaytrackx1[MAXSUBWAYS], subwaytracky1[MAXSUBWAYS];
extern int32_t subwaytrackx2[MAXSUBWAYS], subwaytracky2[MAXSUBWAYS];
extern int32_t subwayx[MAXSUBWAYS], subwaygoalstop[MAXSUBWAYS], subwayvel[MAXSUBWAYS];
extern int32_t subwaypausetime[MAXSUBWAYS];

// ---- the animation list ------------------------------------------------------------

extern int32_t *animateptr[MAXANIMATES];
extern int32_t animategoal[MAXANIMATES], animatevel[MAXANIMATES], animateacc[MAXANIMATES];
extern int32_t animatecnt;

// Moves *animptr toward thegoal by 3 * thevel per tick, the speed growing
// by theacc each tick; an entry already moving animptr is taken over. The
// entry's index, or -1 when the list is full.
int32_t setanimation(int32_t *animptr, int32_t thegoal, int32_t thevel, int32_t theacc);
// The entry that moves animptr, -1 if none.
int32_t getanimationgoal(const int32_t *animptr);

// ---- level preparation, in the order prepareboard runs it ----------------------------

// Every player at the board's start, and this machine's prediction there.
void prepareplayers();
// The sector tags into the effect lists, then the floor mirrors.
void scansectortags();
// Mirror walls and their sectors, and y-panning walls.
void preparemirrors();
// Turning sprites, and the set-up of pickups and monsters.
void preparesprites();

// Picks a respawn place: an untagged, roomy sector's mean point. Leaves the
// arguments as they are when none was found.
void findrandomspot(int32_t *x, int32_t *y, int16_t *sectnum);
// Marks every sector, wall and sprite reachable from startsector as seen on
// the map and preloads their tiles.
void searchmap(int16_t startsector);

// ---- per-tick effects, in the order tagcode runs them ---------------------------------

void tagtriggers();
void tagwarps();
void tagpanning();
void tagdrag();
void tagswingdoors();
void tagrevolve();
void tagsubways();

// What using a sector does, by kind.
void operateplanedoor(int16_t dasector);
void operateslidingdoor(int16_t dasector);
void operateslidingdoor4(int16_t dasector);
void operateswingdoor(int16_t dasector);
