// One tick of a player's hands: drinking at a fountain, using doors,
// switches, exits and boxes, firing the selected weapon and switching the map view.
// Use, single-shot weapons and the map key act once per press: they look at
// the previous tick's buttons in oflags.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/actors/actors.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/actors/weapontables.h"

namespace {

bool newpress(int16_t snum, int32_t b, int32_t bit) { return (b & bit) && !(oflags[snum] & bit); }

void leavefountain(int16_t snum, int32_t b)
{
    int16_t w = waterfountainwall[snum];
    if (w < 0) return;
    bool drinking = health[snum] >= 0 && neartagwall >= 0 && wall[neartagwall].lotag == 7 && (b & USEBIT);
    if (drinking) return;
    if (w < numwalls) {
        if (wall[w].overpicnum == PIC_FOUNTAINON)
            wall[w].overpicnum = PIC_FOUNTAIN;
        else if (wall[w].picnum == PIC_FOUNTAINON)
            wall[w].picnum = PIC_FOUNTAIN;
    }
    waterfountainwall[snum] = -1;
}

void drink(int16_t snum)
{
    if (neartagwall >= 0 && wall[neartagwall].lotag == 7) {
        walltype &w = wall[neartagwall];
        if (w.overpicnum == PIC_FOUNTAIN) {
            w.overpicnum = PIC_FOUNTAINON;
            wsayfollow("drink.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            waterfountainwall[snum] = neartagwall;
        } else if (w.picnum == PIC_FOUNTAIN) {
            w.picnum = PIC_FOUNTAINON;
            wsayfollow("drink.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            waterfountainwall[snum] = neartagwall;
        }
    }
    if (waterfountainwall[snum] >= 0) {
        waterfountaincnt[snum] -= 3;
        while (waterfountaincnt[snum] < 0) {
            waterfountaincnt[snum] += 120;
            wsayfollow("drink.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            changehealth(snum, 2);
        }
    }
}

// The switch pictures toggle in pairs; the once-only pair makes a switch
// that works once (its tags are cleared). Returns true when the tags are to
// be cleared.
bool toggleswitch(int16_t &picnum)
{
    switch (picnum) {
    case PIC_SWITCHONCE: picnum = PIC_SWITCHONCEUSED; return true;
    case PIC_SWITCHONCEUSED: picnum = PIC_SWITCHONCE; return true;
    case PIC_SWITCHA: picnum = PIC_SWITCHAON; return false;
    case PIC_SWITCHAON: picnum = PIC_SWITCHA; return false;
    case PIC_SWITCHB: picnum = PIC_SWITCHBON; return false;
    case PIC_SWITCHBON: picnum = PIC_SWITCHB; return false;
    default: return false;
    }
}

void use(int16_t snum)
{
    int16_t cs = cursectnum[snum];
    neartag(posx[snum], posy[snum], posz[snum], cs, ang[snum], &neartagsector, &neartagwall, &neartagsprite,
            &neartaghitdist, 1024, 3);
    if (neartagsector < 0 && cs >= 0 && cs < numsectors && (sector[cs].lotag != 0 || sector[cs].hitag != 0))
        neartagsector = cs;

    drink(snum);

    if (oflags[snum] & USEBIT) return;
    if (neartagsector >= 0 && sector[neartagsector].hitag == 0) operatesector(neartagsector);
    if (neartagwall >= 0 && wall[neartagwall].lotag == 2) {
        walltype &w = wall[neartagwall];
        activatehitag(w.hitag);
        if (toggleswitch(w.overpicnum)) w.lotag = w.hitag = 0;
        wsayfollow("switch.wav", 4096, 256, &w.x, &w.y, 0);
    }
    // An exit switch ends the board for everybody at the end of this tick.
    if (neartagwall >= 0 && wall[neartagwall].lotag == WALL_EXIT) {
        walltype &w = wall[neartagwall];
        toggleswitch(w.overpicnum);
        exitused = 1;
        wsayfollow("switch.wav", 4096, 256, &w.x, &w.y, 0);
    }
    if (neartagsprite >= 0) {
        int16_t j = neartagsprite;
        spritetype &s = sprite[j];
        if (s.lotag == 1 && s.picnum == PIC_BOX) {
            s.picnum = PIC_CREATURE;
            s.cstat |= CSTAT_SPRITE_TRANSLUCENT;
            s.xrepeat = s.yrepeat = 38;
            changespritestat(j, STAT_CREATURE);
        }
        if (s.lotag == 4) {
            activatehitag(s.hitag);
            if (toggleswitch(s.picnum)) s.lotag = s.hitag = 0;
            wsayfollow("switch.wav", 4096, 256, &s.x, &s.y, 0);
        }
        if (s.lotag == SPRITE_EXIT) {
            toggleswitch(s.picnum);
            exitused = 1;
            wsayfollow("switch.wav", 4096, 256, &s.x, &s.y, 0);
        }
    }
}

// The selected weapon fires as its row of the weapon table says: while
// held or once a press, and only with the ammunition it spends.
void fire(int16_t snum, int32_t b)
{
    int32_t w = (b >> GUNSHIFT) & 7;
    const weapondef *g = w < NUMWEAPONS ? &weaponinfo[w] : nullptr;
    bool empty = g && g->ammo != AMMO_NONE && ammoinfo[g->ammo].count[snum] <= 0;
    // Takes effect from this machine's next input sample.
    if (empty && snum == myconnectindex) locselectedgun = g->fallback;
    if (health[snum] < 0 && (krand() & 127) <= -health[snum]) return;
    if (!g || empty) return;
    if (g->automatic) {
        if (lockclock <= wadd(lastchaingun[snum], g->refire)) return;
        lastchaingun[snum] = lockclock;
    } else if (!newpress(snum, b, FIREBIT)) {
        return;
    }
    shootgun(snum, posx[snum], posy[snum], posz[snum], ang[snum], horiz[snum], cursectnum[snum], (uint8_t)w);
    if (g->ammo != AMMO_NONE) ammoinfo[g->ammo].change(snum, -1);
}

}  // namespace

void playeractions(int16_t snum, int32_t b)
{
    leavefountain(snum, b);
    if (b & USEBIT) use(snum);
    if (b & FIREBIT) fire(snum, b);
    if (newpress(snum, b, MAPBIT)) {
        dimensionmode[snum]++;
        if (dimensionmode[snum] == 4) dimensionmode[snum] = 1;
    }
}
