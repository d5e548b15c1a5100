// The set-up file "setup.dat": 8 option bytes, then one scan code for each of
// the 19 key actions. Always a plain file from the data folders (the working
// folder first, then the player's), never a group entry, so that the
// player's own copy is the one that counts.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/searchpath.h"
#include "game/game.h"

// By OPT_* slot: every option 0 but the resolution row 1.
uint8_t option[NUMOPTIONS] = {0, 0, 0, 0, 0, 0, 1, 0};

// By KEY_* action, in file order.
uint8_t keys[NUMKEYS] = {
    SC_UP,       SC_DOWN,   SC_LEFT,  SC_RIGHT,  SC_LEFTSHIFT, SC_RIGHTCTRL, SC_LEFTCTRL, SC_SPACE, SC_A,   SC_Z,
    SC_PAGEDOWN, SC_PAGEUP, SC_COMMA, SC_PERIOD, SC_KPENTER,   SC_ENTER,     SC_EQUALS,   SC_MINUS, SC_TAB,
};

int32_t readsetup(const char *filename)
{
    // Read-only: a set-up file the player has write-protected still counts.
    int fil = openinsearchfolders(filename);
    if (fil < 0) return -1;
    uint8_t buf[SETUPSIZE];
    int32_t got = 0;
    while (got < SETUPSIZE) {
        ssize_t n = read(fil, buf + got, (size_t)(SETUPSIZE - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (int32_t)n;
    }
    close(fil);
    // A short file is treated as damaged as a whole: half a key table taken
    // from it would leave the actions bound to a mix of two configurations.
    if (got < SETUPSIZE) return -1;
    for (int32_t i = 0; i < NUMOPTIONS; i++) option[i] = buf[i];
    for (int32_t i = 0; i < NUMKEYS; i++) keys[i] = buf[NUMOPTIONS + i];
    return 0;
}
