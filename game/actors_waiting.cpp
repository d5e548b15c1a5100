// Placeholders for the players' functions the weapons and actors call,
// until the players' part is merged: health and ammunition kept within
// their limits (without the status-bar text), and warping that leaves the
// sprite where it is. This file goes when the real ones arrive.
#include "game/actors.h"

int32_t changehealth(int16_t snum, int16_t deltahealth)
{
    if (health[snum] > 0) {
        health[snum] += deltahealth;
        if (health[snum] > 999) health[snum] = 999;
        if (health[snum] <= 0) {
            health[snum] = -1;
            if (playersprite[snum] >= 0) sprite[playersprite[snum]].picnum = PIC_DEADPLAYER;
        }
    }
    return health[snum] <= 0;
}

static void changeammo(int16_t *n, int16_t delta)
{
    int32_t v = *n + delta;
    if (v > 999) v = 999;
    if (v < 1) v = 0;
    *n = (int16_t)v;
}

void changenumbombs(int16_t snum, int16_t delta) { changeammo(&numbombs[snum], delta); }

void changenummissiles(int16_t snum, int16_t delta) { changeammo(&nummissiles[snum], delta); }

void changenumgrabbers(int16_t snum, int16_t delta) { changeammo(&numgrabbers[snum], delta); }

void warpsprite(int16_t) {}
