// The menu's pages and keys. Up and Down choose a row, Enter takes it,
// Left and Right change an option, Escape goes back a page (and closes the
// menu from its first page).
#include "game/menu/menu.h"

#include <cstring>

#include "engine/engine.h"
#include "game/config.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/menu/menurows.h"
#include "game/save/saveslots.h"
#include "game/sync/syncmsg.h"
#include "platform/sdl_driver.h"

menupage menuat = menupage::closed;
int32_t menuitem;
bool quitconfirmed;

namespace {

// Where Escape or N at the quit question goes: back to the first page, or
// out of the menu when F10 asked it.
menupage quitfrom = menupage::closed;
// The action whose key is being chosen.
int32_t bindaction;

bool take(uint8_t k)
{
    if (!keystatus[k]) return false;
    keystatus[k] = 0;
    return true;
}

void say(const char *text)
{
    const size_t n = strlen(text);
    memcpy(getmessage, text, n + 1);
    getmessageleng = (uint8_t)n;
    getmessagetimeoff = wadd(totalclock.load(std::memory_order_relaxed), 240);
}

void mainpage(int32_t item)
{
    switch (item) {
    case MAIN_NEWGAME:
        if (!singlemachine()) return say("Not in a network game.");
        openmenu(menupage::skill);
        menuitem = skill - SKILLEASY;
        return;
    case MAIN_LOAD:
        if (!singlemachine()) return say("Not in a network game.");
        readslots();
        openmenu(menupage::load);
        menuitem = quickslot;
        return;
    case MAIN_SAVE:
        readslots();
        openmenu(menupage::save);
        menuitem = quickslot;
        return;
    case MAIN_OPTIONS: openmenu(menupage::options); return;
    case MAIN_QUIT:
        quitfrom = menupage::main;
        openmenu(menupage::quit);
        return;
    default: return;
    }
}

void slotpage(bool load, int32_t slot)
{
    if (load && slots[slot].state != slotstate::game) return;  // nothing there, or a damaged file
    closemenu();
    if (load) {
        if (loadslot(slot) == 0) drawstatusbar(screenpeek);
    } else {
        saveslot(slot);
    }
}

void back()
{
    switch (menuat) {
    case menupage::main: closemenu(); return;
    case menupage::keys:
        openmenu(menupage::options);
        menuitem = OPTROW_KEYS;
        return;
    case menupage::bindkey:
        menuat = menupage::keys;
        menuitem = bindaction;
        return;
    case menupage::quit:
        if (quitfrom == menupage::closed) return closemenu();
        openmenu(menupage::main);
        menuitem = MAIN_QUIT;
        return;
    case menupage::skill:
        openmenu(menupage::main);
        menuitem = MAIN_NEWGAME;
        return;
    default: {
        const int32_t from = menuat == menupage::load ? MAIN_LOAD : menuat == menupage::save ? MAIN_SAVE : MAIN_OPTIONS;
        openmenu(menupage::main);
        menuitem = from;
        return;
    }
    }
}

void choose()
{
    switch (menuat) {
    case menupage::main: return mainpage(menuitem);
    case menupage::skill:
        closemenu();
        startnewgame((int16_t)(SKILLEASY + menuitem));
        return;
    case menupage::load: return slotpage(true, menuitem);
    case menupage::save: return slotpage(false, menuitem);
    case menupage::options:
        if (menuitem == OPTROW_KEYS) {
            openmenu(menupage::keys);
            return;
        }
        changeoption(menuitem, 1);
        return;
    case menupage::keys:
        bindaction = menuitem;
        menuat = menupage::bindkey;
        return;
    default: return;
    }
}

void bind(uint8_t k)
{
    keys[bindaction] = k;
    cfgkeys[bindaction] = k;
    applycfg();
    writecfg(cfgpath());
    menuat = menupage::keys;
    menuitem = bindaction;
}

}  // namespace

// The clocks and the recording of a game that starts now.
static void startclocks()
{
    recordstart();
    totalclock.store(0, std::memory_order_relaxed);
    nummoves = 0;
    ototalclock = 0;
    gotlastpacketclock = 0;
}

// A game from the start of the board, as the program starts one.
void restartboard()
{
    prepareboard(boardfilename);
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) initplayersprite(i);
    startclocks();
}

void startnewgame(int16_t s)
{
    newgame(s);
    startclocks();
}

void openmenu(menupage p)
{
    if (menuat == menupage::closed) {
        // Keys held when it opens are let go: a network game goes on, and
        // the player should not run on while choosing.
        memset(keystatus, 0, sizeof keystatus);
        typemode = 0;
        if (p == menupage::quit) quitfrom = menupage::closed;
    }
    menuat = p;
    menuitem = 0;
    updatepause();
}

void closemenu()
{
    if (menuat == menupage::closed) return;
    menuat = menupage::closed;
    redrawaroundview();
    updatepause();
}

bool leavinggame() { return quitconfirmed || logoffsreceived > 0; }

void menupress(uint8_t k)
{
    if (menuat == menupage::closed) return;
    // A screenshot of the menu: F12 is passed on to the display keys.
    if (k == SC_F12) {
        keystatus[SC_F12] = 1;
        return;
    }
    if (menuat == menupage::bindkey) {
        if (k == SC_ESCAPE) return back();
        if (cfgkeyname(k) != nullptr) bind(k);
        return;
    }
    if (k == SC_F10 && menuat != menupage::quit) {
        quitfrom = menupage::main;
        openmenu(menupage::quit);
        return;
    }
    if (menuat == menupage::quit) {
        if (k == SC_Y) {
            quitconfirmed = true;
            menuat = menupage::closed;  // nothing more to draw: the game ends
        }
        if (k == SC_N || k == SC_ESCAPE) back();
        return;
    }
    const int32_t n = menurows(menuat);
    switch (k) {
    case SC_ESCAPE: back(); return;
    case SC_UP: menuitem = (menuitem + n - 1) % n; return;
    case SC_DOWN: menuitem = (menuitem + 1) % n; return;
    case SC_ENTER:
    case SC_KPENTER: choose(); return;
    case SC_LEFT:
    case SC_RIGHT:
        if (menuat == menupage::options && menuitem != OPTROW_KEYS) changeoption(menuitem, k == SC_LEFT ? -1 : 1);
        return;
    default: return;
    }
}

void menukeys()
{
    if (menuat == menupage::closed) {
        if (typemode) {
            // The chat line reads the key fifo: only a held key opens.
            if (take(SC_ESCAPE)) {
                openmenu(menupage::main);
            } else if (take(SC_F10)) {
                openmenu(menupage::quit);
            }
            keyfifoplc = keyfifoend;
        } else {
            // Nobody else reads the fifo now. Reading the presses there, a
            // key tapped between two frames (pressed and let go before the
            // frame looks at keystatus) still counts.
            while (keyfifoplc != keyfifoend && menuat == menupage::closed) {
                const uint8_t k = keyfifo[keyfifoplc];
                const uint8_t pressed = keyfifo[(keyfifoplc + 1) & 63];
                keyfifoplc = (uint8_t)((keyfifoplc + 2) & 63);
                if (!pressed) continue;
                if (k == SC_ESCAPE) {
                    openmenu(menupage::main);
                } else if (k == SC_F10) {
                    openmenu(menupage::quit);
                } else if (k == SC_PAUSE) {
                    pausekey = singlemachine() && !pausekey;
                    updatepause();
                }
            }
        }
        if (menuat == menupage::closed) return;
    }
    // The presses after the one that opened it are the menu's.
    while (keyfifoplc != keyfifoend && menuat != menupage::closed && !quitconfirmed) {
        const uint8_t k = keyfifo[keyfifoplc];
        const uint8_t pressed = keyfifo[(keyfifoplc + 1) & 63];
        keyfifoplc = (uint8_t)((keyfifoplc + 2) & 63);
        if (pressed) menupress(k);
    }
}
