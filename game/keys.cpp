// The game's side of the keyboard: every raw scan-code byte the platform
// delivers comes through keyhandler, which keeps the key table and the key
// fifo that the input sample and the chat line read.
#include <cstring>

#include "game/game.h"
#include "game/menu/menu.h"
#include "platform/sdl_driver.h"

uint8_t keystatus[256];
uint8_t keyfifo[64];
uint8_t keyfifoplc, keyfifoend;
uint8_t readch, oldreadch, extended, keytemp;

// No overflow check: the ring wraps and unread pairs are overwritten, so a
// reader that falls behind loses the oldest keys, never the newest.
static void keyfifoadd(uint8_t k, uint8_t state)
{
    keyfifo[keyfifoend] = k;
    keyfifo[(keyfifoend + 1) & 63] = state;
    keyfifoend = (uint8_t)((keyfifoend + 2) & 63);
}

void keyhandler()
{
    oldreadch = readch;
    readch = _readlastkeyhit();
    keytemp = readch;
    uint8_t r = readch;

    // The prefixes announce an extended key: the next byte is its code.
    if (r == SC_PREFIX || r == SC_PREFIX2) {
        extended = SC_EXTENDED;
        return;
    }
    // The same byte twice in a row is the keyboard's auto-repeat.
    if (r == oldreadch) {
        extended = 0;
        return;
    }
    if (r >= SC_RELEASED) {
        uint8_t k = (uint8_t)((r & ~SC_RELEASED) + extended);
        keystatus[k] = 0;
        keyfifoadd(k, 0);
    } else {
        uint8_t k = (uint8_t)(r + extended);
        // The open menu takes every press: the game sees none held.
        if (menugrabskeys()) {
            keyfifoadd(k, 1);
        } else if (keystatus[k] == 0) {
            keystatus[k] = 1;
            keyfifoadd(k, 1);
        }
    }
    extended = 0;
}

void _initkeys()
{
    keyfifoplc = keyfifoend = 0;
    std::memset(keystatus, 0, sizeof(keystatus));
    initkeys();
}
