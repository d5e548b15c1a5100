// Pickups: what a player, or the grabber he threw, takes by touching it.
// A taken pickup hides for a while (status list 11, brought back by the
// actors' tick); loot of list 12 is gone for good.
#include <algorithm>

#include "game/actors/actors.h"
#include "game/actors/weapontables.h"
#include "game/screen/hud.h"

namespace {

constexpr int32_t REACH = 511;    // |dx| + |dy| from the taker to the pickup, at most
constexpr int32_t REACHZ = 40;    // heights (z >> 8) apart, at most, to the pickup's middle
constexpr int32_t WEAPONKEY = 2;  // scan code of key 1, which selects weapon 0; keys 2..8 follow

// Hides a taken pickup for delay units of lockclock, or removes loot.
void take(int16_t i, int32_t delay)
{
    if (sprite[i].statnum == STAT_LOOT) {
        deletesprite(i);
        return;
    }
    sprite[i].extra = (int16_t)delay;
    sprite[i].cstat |= CSTAT_SPRITE_INVISIBLE;
    changespritestat(i, STAT_HIDDEN);
}

// What pickup i gives to player snum. Sprites of other pictures are not
// pickups and stay as they are.
void givepickup(int16_t snum, int16_t i)
{
    spritetype &s = sprite[i];
    const pickupdef *p = pickupof(s.picnum);
    if (!p) return;
    int32_t rep = s.xrepeat + s.yrepeat;
    const bool newweapon = p->gives == gift::ammunition && ammoinfo[p->ammo].count[snum] == 0;
    switch (p->gives) {
    case gift::health: {
        int32_t h = p->amount;
        if (h == 0) h = std::max((s.xrepeat * s.yrepeat) >> 8, 1);
        changehealth(snum, (int16_t)h);
        pickupnotice(snum, s.picnum, h);
        break;
    }
    case gift::ammunition:
        ammoinfo[p->ammo].change(snum, (int16_t)(rep >> 1));
        pickupnotice(snum, s.picnum, rep >> 1);
        // The weapon is selected on the taker's own machine.
        if (snum == myconnectindex) keystatus[WEAPONKEY + p->selects] = 1;
        break;
    case gift::flight:
        if (flytime[snum] < lockclock) flytime[snum] = lockclock;
        flytime[snum] = wadd(flytime[snum], rep * 60);
        pickupnotice(snum, s.picnum, rep * 60);
        drawstatusflytime(snum);
        break;
    }
    take(i, p->delay + p->delayper * rep);
    wsayfollow(p->gives == gift::health       ? "pickup_health.wav"
               : p->gives == gift::ammunition ? (newweapon ? "pickup_weapon.wav" : "pickup_ammo.wav")
                                              : "pickup_item.wav",
               4096, 256, &posx[snum], &posy[snum], 1);
}

// Every pickup of sector sectnum within reach of (x, y, z) goes to snum.
void touchsector(int16_t snum, int32_t x, int32_t y, int32_t z, int16_t sectnum)
{
    if (sectnum < 0 || sectnum >= numsectors) return;
    for (int16_t i = headspritesect[sectnum], next; i >= 0; i = next) {
        next = nextspritesect[i];  // i may be deleted
        const spritetype &s = sprite[i];
        if (s.cstat & CSTAT_SPRITE_INVISIBLE) continue;  // taken, waiting to come back
        int64_t dx = (int64_t)x - s.x, dy = (int64_t)y - s.y;
        if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > REACH) continue;
        int32_t dz = (z >> 8) - (s.z >> 8) + (tileheight(s.picnum) >> 1);
        if (dz < -REACHZ || dz > REACHZ) continue;
        givepickup(snum, i);
    }
}

}  // namespace

void checktouchsprite(int16_t snum, int16_t sectnum)
{
    if (!validplayer(snum)) return;
    touchsector(snum, posx[snum], posy[snum], posz[snum], sectnum);
}

void checkgrabbertouchsprite(int16_t snum, int16_t sectnum)
{
    if (!inuse(snum)) return;
    const spritetype &g = sprite[snum];
    // A grabber that has bounced (owner -1), or one not thrown by a player,
    // has nobody to bring its catch to.
    int32_t p = g.owner - OWNERBASE;
    if (!validplayer(p)) return;
    touchsector((int16_t)p, g.x, g.y, g.z, sectnum);
}
