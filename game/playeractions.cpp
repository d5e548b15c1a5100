// One tick of a player's hands: drinking at a fountain, using doors,
// switches and boxes, firing the selected weapon and switching the map view.
// Use, single-shot weapons and the map key act once per press: they look at
// the previous tick's buttons in oflags.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "game/weapontables.h"

namespace {

// processinput() stores oflags only after playeractions() returns, so during the tick it still
// holds the previous tick's buttons.
bool newpress(int16_t snum, int32_t b, int32_t bit) { return (b & bit) && !(oflags[snum] & bit); }

// Ends a drink once the player dies, lets go of use (1024) or has no fountain wall (lotag 7)
// tagged. A waterfountainwall of -1 means he holds no fountain.
void leavefountain(int16_t snum, int32_t b)
{
    int16_t w = waterfountainwall[snum];
    if (w < 0) return;
    bool drinking = health[snum] >= 0 && neartagwall >= 0 && wall[neartagwall].lotag == 7 && (b & 1024);
    if (drinking) return;
    if (w < numwalls) {
        if (wall[w].overpicnum == 91)
            wall[w].overpicnum = 90;
        else if (wall[w].picnum == 91)
            wall[w].picnum = 90;
    }
    waterfountainwall[snum] = -1;
}

// Runs on every tick that use is held. Only a wall showing 90 can be claimed, so one already at 91
// gives nothing to a second player.
void drink(int16_t snum)
{
    if (neartagwall >= 0 && wall[neartagwall].lotag == 7) {
        walltype &w = wall[neartagwall];
        if (w.overpicnum == 90) {
            w.overpicnum = 91;
            wsayfollow("water.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            waterfountainwall[snum] = neartagwall;
        } else if (w.picnum == 90) {
            w.picnum = 91;
            wsayfollow("water.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            waterfountainwall[snum] = neartagwall;
        }
    }
    if (waterfountainwall[snum] >= 0) {
        // From 0, the first tick gives -3, which wraps to 117 and heals 2 at once; after that a
        // dose comes every 40 ticks (120 / 3). Leaving the fountain keeps the remainder.
        waterfountaincnt[snum] -= 3;
        while (waterfountaincnt[snum] < 0) {
            waterfountaincnt[snum] += 120;
            wsayfollow("water.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            changehealth(snum, 2);
        }
    }
}

// The switch pictures toggle in pairs; 15 and 78 make a switch that works
// once (its tags are cleared). Returns true when the tags are to be cleared.
bool toggleswitch(int16_t &picnum)
{
    switch (picnum) {
        case 15: picnum = 78; return true;
        case 78: picnum = 15; return true;
        case 66: picnum = 69; return false;
        case 69: picnum = 66; return false;
        case 146: picnum = 147; return false;
        case 147: picnum = 146; return false;
        default: return false;
    }
}

void use(int16_t snum)
{
    int16_t cs = cursectnum[snum];
    neartag(posx[snum], posy[snum], posz[snum], cs, ang[snum], &neartagsector, &neartagwall, &neartagsprite,
            &neartaghitdist, 1024, 3);
    // With no tagged sector in reach, the player's own sector is taken if it has a tag, so a lift
    // or door can be worked from inside.
    if (neartagsector < 0 && cs >= 0 && cs < numsectors && (sector[cs].lotag != 0 || sector[cs].hitag != 0))
        neartagsector = cs;

    // Must stay ahead of the press test below, or holding the key would stop giving water after
    // one tick.
    drink(snum);

    if (oflags[snum] & 1024) return;
    if (neartagsector >= 0 && sector[neartagsector].hitag == 0) operatesector(neartagsector);
    if (neartagwall >= 0 && wall[neartagwall].lotag == 2) {
        walltype &w = wall[neartagwall];
        // The hitag has to be used before a one-time switch clears it.
        activatehitag(w.hitag);
        if (toggleswitch(w.overpicnum)) w.lotag = w.hitag = 0;
        wsayfollow("switch.wav", 4096, 256, &w.x, &w.y, 0);
    }
    if (neartagsprite >= 0) {
        int16_t j = neartagsprite;
        spritetype &s = sprite[j];
        if (s.lotag == 1 && s.picnum == 114) {
            s.picnum = 115;
            s.cstat |= 2;
            s.xrepeat = s.yrepeat = 38;
            changespritestat(j, 10);
        }
        if (s.lotag == 4) {
            activatehitag(s.hitag);
            if (toggleswitch(s.picnum)) s.lotag = s.hitag = 0;
            wsayfollow("switch.wav", 4096, 256, &s.x, &s.y, 0);
        }
    }
}

// The selected weapon fires as its row of the weapon table says: while
// held or once a press, and only with the ammunition it spends.
void fire(int16_t snum, int32_t b)
{
    int32_t w = (b >> 13) & 7;
    const weapondef *g = w < NUMWEAPONS ? &weaponinfo[w] : nullptr;
    bool empty = g && g->ammo != AMMO_NONE && ammoinfo[g->ammo].count[snum] <= 0;
    // Takes effect from this machine's next input sample.
    if (empty && snum == myconnectindex) locselectedgun = g->fallback;
    if (health[snum] < 0 && (krand() & 127) <= -health[snum]) return;
    if (!g || empty) return;
    if (g->automatic) {
        if (lockclock <= wadd(lastchaingun[snum], g->refire)) return;
        lastchaingun[snum] = lockclock;
    } else if (!newpress(snum, b, 2048)) {
        return;
    }
    shootgun(snum, posx[snum], posy[snum], posz[snum], ang[snum], horiz[snum], cursectnum[snum], (uint8_t)w);
    if (g->ammo != AMMO_NONE) ammoinfo[g->ammo].change(snum, -1);
}

}  // namespace

// The fountain is released before use() can claim one again.
void playeractions(int16_t snum, int32_t b)
{
    leavefountain(snum, b);
    if (b & 1024) use(snum);
    if (b & 2048) fire(snum, b);
    if (newpress(snum, b, 4096)) {
        dimensionmode[snum]++;
        // The mode cycles 1, 2, 3, 1; a press never leads back to 0.
        if (dimensionmode[snum] == 4) dimensionmode[snum] = 1;
    }
}
