// Level start: load the board and reset everything the tick and the input
// sample keep, so that the first tick of a level (at start-up and on every
// demo restart) begins from the same state; then drop the sprites that do
// not appear at the skill played, turn the map's tags into the effect
// lists, set up mirrors and sprites, count the board's figures, reveal the
// reachable map and fix the part of the interpolation list that lasts the
// whole level. The next board of an episode starts in the middle of a game:
// it gets the level part alone, and the move fifo and the sampling clocks
// go on.
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/screenmode.h"
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"

namespace {

// The sprites the board keeps off at the skill being played.
void removeskillsprites()
{
    const int32_t bit = notskillbit(skill);
    for (int16_t i = 0; i < MAXSPRITES; i++)
        if (sprite[i].statnum >= 0 && sprite[i].statnum < MAXSTATUS && (sprite[i].cstat & bit)) deletesprite(i);
}

}  // namespace

void preparelevel(char *daboardfilename)
{
    randomseed = 17;
    animatecnt = 0;

    if (loadboard(daboardfilename, &posx[0], &posy[0], &posz[0], &ang[0], &cursectnum[0]) == -1) {
        shutdowngame(2, 9);
        printf("Board not found\n");
        shutdownexit(EXITBADDATA);
    }
    removeskillsprites();
    prepareplayers();

    numinterpolations = 0;
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
        waterfountainwall[i] = -1;
        waterfountaincnt[i] = 0;
    }
    floormirrorcnt = warpsectorcnt = xpanningsectorcnt = floorpanningcnt = 0;
    dragsectorcnt = swingcnt = revolvecnt = subwaytrackcnt = 0;
    tilesizx[PIC_MIRRORFLOOR] = tilesizy[PIC_MIRRORFLOOR] = 0;  // the floor mirror's marker is never drawn

    scansectortags();
    preparemirrors();
    preparesprites();
    startfigures();
    searchmap(cursectnum[connecthead]);

    lockclock = 0;
    startofdynamicinterpolations = numinterpolations;
}

void prepareboard(char *daboardfilename)
{
    getmessageleng = typemessageleng = 0;
    typemode = 0;
    locselectedgun = locselectedgun2 = 0;
    getmessage[0] = 0;

    setup3dscreen();
    fakemovefifoplc = movefifoplc = 0;
    syncvalhead = othersyncvalhead = syncvaltottail = syncvaltail = 0;
    oloc = input{};
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
        movefifoend[i] = 0;
        ffsync[i] = _sync[i] = osync[i] = input{};
    }

    preparelevel(daboardfilename);

    gotlastpacketclock = ototalclock = 0;
    screensize = (int16_t)xdim;
    int32_t x1 = (xdim - screensize) / 2;
    int32_t h = xdim > 0 ? scale(ydim - 32, screensize, xdim) : 0;
    int32_t y1 = ((ydim - 32) - h) / 2;
    if (xdim > 0 && h > 0) setview(x1, y1, x1 + screensize - 1, y1 + h - 1);
    setframeaspect();
}
