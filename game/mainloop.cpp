// The main loop: until the player quits (or another player leaves a network
// game), run every tick that is due, let the menu take its keys, then draw
// one frame interpolated between the last two ticks.
#include "engine/engine.h"
#include "game/demofile.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "platform/sdl_driver.h"

static bool ctrlheld() { return keystatus[SC_LEFTCTRL] || keystatus[SC_RIGHTCTRL]; }

// Peer to peer: keep the backlog of own inputs near the lag the other side
// reports, and nudge the own sampling clock toward the reference player's.
static void runlaggedticks()
{
    int16_t me = myconnectindex;
    int16_t j = connecthead;
    if (j == me) j = connectpoint2[j];
    if (j < 0) return;

    int32_t behind = (movefifoend[me] - movefifoend[j] + otherlag[j] + 2) & 255;
    int32_t sum = averagelag[j] * 7 + behind * 256;
    averagelag[j] = sum >> 3;
    int32_t backlog = sum >> 12 > 1 ? sum >> 12 : 1;

    while (((movefifoend[me] - movefifoplc) & 255) > backlog) {
        for (int16_t i = connecthead; i >= 0; i = connectpoint2[i])
            if (movefifoend[i] == movefifoplc) return;  // his input for the next tick is missing
        if (me != connecthead) {
            int32_t k = (movefifoend[me] - movefifoend[connecthead] - otherlag[connecthead] + 128) & 255;
            if (k > 129) ototalclock = wadd(ototalclock, 1);
            if (k < 127) ototalclock = wsub(ototalclock, 1);
        }
        domovethings();
    }
}

void mainloopticks()
{
    if (keystatus[SC_BACKSLASH]) {
        keystatus[SC_BACKSLASH] = 0;
        preparesndbuf();
    }

    if (networkmode == 1 || myconnectindex != connecthead)
        while (fakemovefifoplc != movefifoend[myconnectindex]) fakedomovethings();

    getpackets();

    if (typemode == 0) {
        if (keystatus[SC_LEFTSHIFT] && keystatus[SC_RIGHTSHIFT] && keystatus[SC_R]) {
            keystatus[SC_R] = 0;
            playback();
        }
        if (ctrlheld() && keystatus[SC_L]) {
            keystatus[SC_L] = 0;
            loadgame();
            drawstatusbar(screenpeek);
        }
        if (ctrlheld() && keystatus[SC_S]) {
            keystatus[SC_S] = 0;
            savegame();
        }
    }

    if (networkmode == 0 || option[OPT_NETWORK] == 0) {
        while (movefifoplc != movefifoend[0]) domovethings();
    } else {
        runlaggedticks();
    }
}

void mainloop()
{
    while (!leavinggame()) {
        mainloopticks();
        demorecordcheck();
        menukeys();
        if (leavinggame()) break;
        int32_t i = framesmoothratio();
        drawscreen(screenpeek, i);
        if ((stereomode != 0 || option[OPT_VIDEO] == VIDEO_STEREO) && (activepage & 1)) drawscreen(screenpeek, i);
    }
}
