// The actors' tick: every sprite that acts on its own, by its status list.
// Each list is walked from its head with the successor read before the
// sprite is handled, so a sprite may change list or vanish meanwhile; new
// sprites go to the head of their list and wait for the next tick.
#include "game/actors/actors.h"

void statuslistcode()
{
    beginclipindex();
    domonsters();
    docreatures();
    doprojectiles();
    doidlemonsters();
    doeffects();
    dohiddenpickups();
    endclipindex();
}

void dohiddenpickups()
{
    for (int16_t i = headspritestat[STAT_HIDDEN], next; i >= 0; i = next) {
        next = nextspritestat[i];
        spritetype &s = sprite[i];
        s.extra = (int16_t)(s.extra - 3);
        if (s.extra >= 0) continue;
        wsayfollow("player_respawn.wav", 4096, 256, &s.x, &s.y, 0);
        s.cstat &= (int16_t)~CSTAT_SPRITE_INVISIBLE;
        s.extra = -1;
        changespritestat(i, STAT_PLACED);
    }
}
