// The effect lists of the level in play and the animation list.
#include "game/effects/effects.h"
#include "game/game.h"

// Defines the storage behind the effect lists as parallel arrays, where one index describes one
// moving thing and a count tells how many entries are in use. As globals they start zeroed, so
// every list is empty and the per-tick loops do nothing until entries are added.
int16_t floorpanninglist[MAXFLOORPANNING], floorpanningcnt;
int16_t warpsectorlist[MAXWARPSECTORS], warpsectorcnt;
int16_t xpanningsectorlist[MAXXPANNING], xpanningsectorcnt;
int16_t ypanningwalllist[MAXYPANNING], ypanningwallcnt;
int16_t floormirrorsector[MAXFLOORMIRRORS], floormirrorcnt;
int16_t mirrorwall[MAXMIRRORS], mirrorsector[MAXMIRRORS], mirrorcnt;
int16_t turnspritelist[MAXTURNSPRITES], turnspritecnt;

int16_t dragsectorlist[MAXDRAGSECTORS], dragxdir[MAXDRAGSECTORS], dragydir[MAXDRAGSECTORS];
int16_t dragsectorcnt;
int32_t dragx1[MAXDRAGSECTORS], dragy1[MAXDRAGSECTORS];
int32_t dragx2[MAXDRAGSECTORS], dragy2[MAXDRAGSECTORS];
int32_t dragfloorz[MAXDRAGSECTORS];

int16_t swingcnt;
int16_t swingwall[MAXSWINGDOORS][5], swingsector[MAXSWINGDOORS];
int16_t swingangopen[MAXSWINGDOORS], swingangclosed[MAXSWINGDOORS];
int16_t swingangopendir[MAXSWINGDOORS], swingang[MAXSWINGDOORS], swinganginc[MAXSWINGDOORS];
int32_t swingx[MAXSWINGDOORS][8], swingy[MAXSWINGDOORS][8];

int16_t revolvesector[MAXREVOLVE], revolveang[MAXREVOLVE], revolvecnt;
int32_t revolvex[MAXREVOLVE][MAXREVOLVEWALLS], revolvey[MAXREVOLVE][MAXREVOLVEWALLS];
int32_t revolvepivotx[MAXREVOLVE], revolvepivoty[MAXREVOLVE];

int16_t subwaytracksector[MAXSUBWAYS][MAXSUBWAYSECTORS], subwaynumsectors[MAXSUBWAYS];
int16_t subwaytrackcnt;
int32_t subwaystop[MAXSUBWAYS][MAXSUBWAYSTOPS], subwaystopcnt[MAXSUBWAYS];
int32_t subwaytrackx1[MAXSUBWAYS], subwaytracky1[MAXSUBWAYS];
int32_t subwaytrackx2[MAXSUBWAYS], subwaytracky2[MAXSUBWAYS];
int32_t subwayx[MAXSUBWAYS], subwaygoalstop[MAXSUBWAYS], subwayvel[MAXSUBWAYS];
int32_t subwaypausetime[MAXSUBWAYS];

// The doors point these entries straight at wall and sector fields. When an entry finishes,
// doanimations moves the last one into its slot, so an index is good only until that next runs.
int32_t *animateptr[MAXANIMATES];
int32_t animategoal[MAXANIMATES], animatevel[MAXANIMATES], animateacc[MAXANIMATES];
int32_t animatecnt;
