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

// ---- the engine's masked drawing (in flight) ---------------------------------------

void drawmasks() {}
