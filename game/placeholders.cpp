// Placeholders for the parts of the game that are not written yet: drawing
// the screen, the players' movement and actions, sector effects, actors,
// network synchronisation, saved games and most of level preparation. Each
// does the least that keeps the spine running (a frame is presented, the
// video mode is set, the prediction loop ends) and nothing else. A function
// leaves this file when its real version arrives.
#include <cstdint>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

// ---- players, effects, actors -------------------------------------------------

void checktouchsprite(int16_t, int16_t) {}

void doanimations() {}

void tagcode() {}

void statuslistcode() {}

void initplayersprite(int16_t) {}

void operatesector(int16_t) {}

void activatehitag(int16_t) {}

void shootgun(int16_t, int32_t, int32_t, int32_t, int16_t, int32_t, int16_t, uint8_t) {}

// ---- network synchronisation ------------------------------------------------------

void getpackets() {}

// Only steps the prediction on, so that the main loop's catch-up ends.
void fakedomovethings() { fakemovefifoplc = (fakemovefifoplc + 1) & (MOVEFIFOSIZ - 1); }

void fakedomovethingscorrect() {}

void checkmasterslaveswitch() {}

void placeholder_sendpeerinput() {}

void placeholder_sendslaveinput() {}

void placeholder_sendmasterinput() {}

void placeholder_drawwaitbackground() {}

void placeholder_printwaitcount(int32_t, int32_t) {}

// ---- saved games --------------------------------------------------------------------

void loadgame() {}

void savegame() {}

// ---- level preparation ----------------------------------------------------------------

// Every player starts at the board's start with level view and map zoom;
// health, weapons and the local prediction come with the players' own part.
void placeholder_prepareplayers()
{
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
        posx[i] = oposx[i] = posx[0];
        posy[i] = oposy[i] = posy[0];
        posz[i] = oposz[i] = posz[0];
        ang[i] = oang[i] = ang[0];
        cursectnum[i] = ocursectnum[i] = cursectnum[0];
        horiz[i] = ohoriz[i] = 100;
        zoom[i] = ozoom[i] = 768;
        playersprite[i] = -1;
        dimensionmode[i] = 3;
        lastchaingun[i] = 0;
        health[i] = 100;
        numbombs[i] = nummissiles[i] = numgrabbers[i] = 0;
        flytime[i] = 0;
        deaths[i] = 0;
        hvel[i] = 0;
        oflags[i] = 0;
        waterfountainwall[i] = -1;
        waterfountaincnt[i] = 0;
    }
    int16_t me = myconnectindex;
    myx = omyx = posx[me];
    myy = omyy = posy[me];
    myz = omyz = posz[me];
    myhoriz = omyhoriz = horiz[me];
    myang = omyang = ang[me];
    mycursectnum = cursectnum[me];
    myzvel = 0;
    // The bar was drawn by setup3dscreen before these values were set.
    drawstatusbar(screenpeek);
    screensize = (int16_t)xdim;
}

void placeholder_scanlevel() {}

// ---- assets ------------------------------------------------------------------------------

void placeholder_qloadkvx(int32_t, const char *) {}

// ---- level preparation and sector effects (in flight) -----------------------------

int16_t warpsectorlist[MAXWARPSECTORS], warpsectorcnt;
int16_t mirrorwall[MAXMIRRORS], mirrorsector[MAXMIRRORS], mirrorcnt;
int16_t floormirrorsector[MAXFLOORMIRRORS], floormirrorcnt;

// No respawn spot is searched: the player comes back where he fell.
void findrandomspot(int32_t *, int32_t *, int16_t *) {}

// The whole board is shown on the map.
void searchmap(int16_t startsector)
{
    if (startsector < 0 || startsector >= numsectors) return;
    memset(show2dsector, 0xff, sizeof show2dsector);
    memset(show2dwall, 0xff, sizeof show2dwall);
    memset(show2dsprite, 0xff, sizeof show2dsprite);
}

void movelava(uint8_t *) {}

// ---- the engine's clipping, traces and masked drawing (in flight) ------------------

// Moves without clipping, except that a move that would leave every sector
// is not made.
int32_t clipmove(int32_t *x, int32_t *y, int32_t, int16_t *sectnum, int32_t xvect, int32_t yvect, int32_t,
                 int32_t, int32_t, uint32_t)
{
    int32_t nx = wadd(*x, xvect >> 14), ny = wadd(*y, yvect >> 14);
    int16_t s = *sectnum;
    updatesector(nx, ny, &s);
    if (s < 0) return 0;
    *x = nx, *y = ny, *sectnum = s;
    return 0;
}

int32_t pushmove(int32_t *, int32_t *, int32_t, int16_t *sectnum, int32_t, int32_t, int32_t, uint32_t)
{
    return *sectnum < 0 ? -1 : 0;
}

// The own sector's ceiling and floor at the point; neighbours and sprites
// are not looked at.
void getzrange(int32_t x, int32_t y, int32_t, int16_t sectnum, int32_t *ceilz, int32_t *ceilhit,
               int32_t *florz, int32_t *florhit, int32_t, uint32_t)
{
    if (sectnum < 0 || sectnum >= numsectors) {
        *ceilz = INT32_MIN;
        *florz = INT32_MAX;
        *ceilhit = *florhit = -1;
        return;
    }
    getzsofslope(sectnum, x, y, ceilz, florz);
    *ceilhit = *florhit = sectnum + 16384;
}

// Nothing is ever hit: the trace ends at its start.
int32_t hitscan(int32_t xs, int32_t ys, int32_t zs, int16_t sectnum, int32_t, int32_t, int32_t, int16_t *hitsect,
                int16_t *hitwall, int16_t *hitsprite, int32_t *hitx, int32_t *hity, int32_t *hitz, uint32_t)
{
    *hitsect = sectnum;
    *hitwall = *hitsprite = -1;
    *hitx = xs, *hity = ys, *hitz = zs;
    return sectnum < 0 ? -1 : 0;
}

void neartag(int32_t, int32_t, int32_t, int16_t, int16_t, int16_t *ntsector, int16_t *ntwall, int16_t *ntsprite,
             int32_t *nthitdist, int32_t, uint8_t)
{
    *ntsector = *ntwall = *ntsprite = -1;
    *nthitdist = 0;
}

void drawmasks() {}
