// Placeholders for the parts of the game that are not written yet: drawing
// the screen, the players' movement and actions, sector effects, actors,
// network synchronisation, saved games and most of level preparation. Each
// does the least that keeps the spine running (a frame is presented, the
// video mode is set, the prediction loop ends) and nothing else. A function
// leaves this file when its real version arrives.
#include <cstring>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

// ---- screen ---------------------------------------------------------------

// Draws the opaque 3D view from the player's eye (walls, floors, ceilings
// and sky; no sprites, interpolation or overlays yet), presents the frame
// (pumping the platform's events and sampling input through nextpage) and
// takes the F12 screenshot.
void drawscreen(int16_t snum, int32_t)
{
    if (cursectnum[snum] >= 0) {
        drawrooms(posx[snum], posy[snum], posz[snum], ang[snum], horiz[snum], cursectnum[snum]);
    }
    // The lava surface moves on only after a frame that showed it.
    if (gotpic[34 >> 3] & (1 << (34 & 7))) {
        gotpic[34 >> 3] &= (uint8_t)~(1 << (34 & 7));
        if (waloff[34]) movelava((uint8_t *)waloff[34]);
    }
    nextpage();
    if (keystatus[0x58]) {
        keystatus[0x58] = 0;
        screencapture("captxxxx.pcx", (uint8_t)(keystatus[0x2a] | keystatus[0x36]));
    }
}

void drawstatusbar(int16_t) {}

void drawstatusflytime(int16_t) {}

// Sets the video mode from the set-up file; the status bar is not drawn.
void setup3dscreen()
{
    static const int32_t vesares[13][2] = {
        {320, 200}, {360, 200}, {320, 240}, {360, 240}, {320, 400},   {360, 400},   {640, 350},
        {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
    };
    // The low 4 bits reach 15 but the table has 13 rows: the rest fall back
    // to the default row.
    int32_t r = option[6] & 15;
    if (r >= 13) r = 1;
    setgamemode(option[0], vesares[r][0], vesares[r][1]);
    const uint8_t black[4] = {0, 0, 0, 0};
    VBE_setPalette(255, 1, black);
    screensize = (int16_t)xdim;
}

// ---- players, effects, actors -------------------------------------------------

void processinput(int16_t) {}

void doanimations() {}

void tagcode() {}

void initplayersprite(int16_t) {}

void operatesector(int16_t) {}

void activatehitag(int16_t) {}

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
    }
    screensize = (int16_t)xdim;
}

void placeholder_scanlevel() {}

// ---- assets ------------------------------------------------------------------------------

void placeholder_qloadkvx(int32_t, const char *) {}
