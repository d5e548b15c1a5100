// Pickups: what a player, or the grabber he threw, takes by touching it.
// A taken pickup hides for a while (status list 11, brought back by the
// actors' tick); loot of list 12 is gone for good.
#include "game/actors.h"

namespace {

// Hides a taken pickup for delay units of lockclock, or removes loot.
void take(int16_t i, int32_t delay)
{
    if (sprite[i].statnum == STAT_LOOT) {
        deletesprite(i);
        return;
    }
    sprite[i].extra = (int16_t)delay;
    sprite[i].cstat |= (int16_t)0x8000;
    changespritestat(i, STAT_HIDDEN);
}

// The weapon a pickup selects, on the machine of the player who took it.
void selectweapon(int16_t snum, int32_t key)
{
    if (snum == myconnectindex) keystatus[key] = 1;
}

// What pickup i gives to player snum. Sprites of other pictures are not
// pickups and stay as they are.
void givepickup(int16_t snum, int16_t i)
{
    spritetype &s = sprite[i];
    int32_t rep = s.xrepeat + s.yrepeat;
    int16_t amount = (int16_t)(rep >> 1);
    switch (s.picnum) {
    case PIC_SMALLHEALTH:
        changehealth(snum, 5);
        take(i, 7200);
        break;
    case PIC_LARGEHEALTH:
        changehealth(snum, 25);
        take(i, 21600);
        break;
    case PIC_MEDIUMHEALTH:
        changehealth(snum, 15);
        take(i, 14400);
        break;
    case PIC_DEADMONSTER: {
        int32_t h = (s.xrepeat * s.yrepeat) >> 8;
        changehealth(snum, (int16_t)(h < 1 ? 1 : h));
        take(i, rep * 90);
        break;
    }
    case PIC_BOMBPICKUP:
        changenumbombs(snum, amount);
        selectweapon(snum, 4);
        take(i, rep * 60);
        break;
    case PIC_MISSILEPICKUP:
        changenummissiles(snum, amount);
        selectweapon(snum, 5);
        take(i, rep * 90);
        break;
    case PIC_GRABBERPICKUP:
        changenumgrabbers(snum, amount);
        selectweapon(snum, 6);
        take(i, rep * 120);
        break;
    case PIC_FLIGHT:
        if (flytime[snum] < lockclock) flytime[snum] = lockclock;
        flytime[snum] = wadd(flytime[snum], rep * 60);
        drawstatusflytime(snum);
        take(i, rep * 120);
        break;
    default: return;
    }
    wsay("getstuff.wav", 4096, 256, 256);
}

// Every pickup of sector sectnum within reach of (x, y, z) goes to snum.
void touchsector(int16_t snum, int32_t x, int32_t y, int32_t z, int16_t sectnum)
{
    if (sectnum < 0 || sectnum >= numsectors) return;
    for (int16_t i = headspritesect[sectnum], next; i >= 0; i = next) {
        next = nextspritesect[i];  // i may be deleted
        const spritetype &s = sprite[i];
        if (s.cstat & 0x8000) continue;  // hidden
        int64_t dx = (int64_t)x - s.x, dy = (int64_t)y - s.y;
        if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > 511) continue;
        int32_t dz = (z >> 8) - (s.z >> 8) + (tileheight(s.picnum) >> 1);
        if (dz < -40 || dz > 40) continue;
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
    int32_t p = g.owner - 4096;
    if (!validplayer(p)) return;
    touchsector((int16_t)p, g.x, g.y, g.z, sectnum);
}
