// The set-up file "setup.dat": 8 option bytes, then one scan code for each of
// the 19 key actions. Always a plain file in the working folder, never a group
// entry, so that the player's own copy is the one that counts.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "game/game.h"

// 0 video mode, 1 and 2 unused, 3 mouse, 4 network players, 5 passed on to the
// network start-up, 6 resolution row, 7 unused.
uint8_t option[NUMOPTIONS] = {0, 0, 0, 0, 0, 0, 1, 0};

// forward, backward, turn left, turn right, run, strafe modifier, fire, use,
// jump, crouch, look down, look up, strafe left, strafe right, map view, next
// player's view, zoom in, zoom out, chat.
uint8_t keys[NUMKEYS] = {0xc8, 0xd0, 0xcb, 0xcd, 0x2a, 0x9d, 0x1d, 0x39, 0x1e, 0x2c,
                         0xd1, 0xc9, 0x33, 0x34, 0x9c, 0x1c, 0x0d, 0x0c, 0x0f};

int32_t readsetup(const char *filename)
{
    // Read-only: a set-up file the player has write-protected still counts.
    int fil = open(filename, O_RDONLY);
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
