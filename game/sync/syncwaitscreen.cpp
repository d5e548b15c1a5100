// The screen of the wait for players: the view window filled with the
// background pattern, and the count of players in so far.
#include <cstdio>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

void drawwaitbackground()
{
    int32_t x1 = (xdim - screensize) / 2;
    int32_t x2 = x1 + screensize - 1;
    int32_t h = xdim > 0 ? (int32_t)((int64_t)screensize * (ydim - 32) / xdim) : 0;
    int32_t y1 = ((ydim - 32) - h) / 2;
    int32_t y2 = y1 + h - 1;
    drawtilebackground(0, 0, 37, 8, x1, y1, x2, y2, 0);
}

void printwaitcount(int32_t n, int32_t w)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%d of %ld players in...", (int)n, (long)w);
    printext256(68, 84, 31, 0, buf, 0);
}
