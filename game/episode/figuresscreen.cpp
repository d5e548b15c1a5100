// The figures of a finished board over the frozen view, and the end of the
// game. Presentation only: it reads the figures and changes nothing.
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

// lockclock runs 3 a tick, and the game samples 50 ticks a second.
constexpr int32_t LOCKCLOCKPERSECOND = 150;

void centred(int32_t y, int16_t col, const char *text)
{
    printext256_noupdate((xdim >> 1) - 4 * (int32_t)strlen(text), y, col, 0, text, 0);
}

}  // namespace

void drawfigures()
{
    if (boardstate == BOARD_PLAYING) return;
    int32_t y = (ydim >> 1) - 40;
    char buf[80];
    const int32_t secs = figures.clock / LOCKCLOCKPERSECOND;
    if (boardstate == BOARD_END) {
        centred(y, 31, "The end");
        centred(y + 16, 24, "Every board is done. Press Escape.");
        return;
    }
    centred(y, 31, "Board done");
    snprintf(buf, sizeof buf, "Time     %ld:%02ld", (long)(secs / 60), (long)(secs % 60));
    centred(y + 16, 24, buf);
    snprintf(buf, sizeof buf, "Kills    %ld of %ld", (long)figures.kills, (long)figures.monsters);
    centred(y + 26, 24, buf);
    snprintf(buf, sizeof buf, "Secrets  %ld of %ld", (long)figures.secretsfound, (long)figures.secrets);
    centred(y + 36, 24, buf);
    if (figuresticks >= FIGURESMINTICKS)
        centred(y + 56, 24, nextboard() ? "Use or fire: the next board" : "Use or fire: the end");
}
