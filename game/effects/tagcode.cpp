// The per-tick effects of a level: trigger, secret and warp sectors, glowing and
// panning surfaces, turning sprites, sliding, swinging and revolving
// sectors and the subways, in that order.
#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/episode/episode.h"
#include "game/game.h"

// Runs one tick of the level's effects, the passes walking either the connected players or an
// effect list up to its count. Glow, panning and the floor bob are computed afresh from lockclock,
// while sliding, turning and revolving pieces carry their state from tick to tick. Triggers read a
// player's sector before tagwarps can change it, and sliding sectors take their players along
// through carryplayer.
void tagtriggers()
{
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        const int16_t s = cursectnum[p];
        if (s < 0 || s >= numsectors) continue;
        if (sector[s].lotag == 1) {
            // The group is used before the tags are cleared: with hitag already 0 the call would
            // go to every sector whose hitag is 0.
            activatehitag(sector[s].hitag);
            sector[s].lotag = sector[s].hitag = 0;  // one shot
        } else if (sector[s].lotag == 2 && ocursectnum[p] != s) {
            activatehitag(sector[s].hitag);
        } else if (sector[s].lotag == SECTOR_SECRET) {
            figures.secretsfound++;
            sector[s].lotag = 0;  // found once, by whoever comes first
        }
    }
}

void tagwarps()
{
    // A triangle wave over 128 clock units, 0 up to 15 and back: clock 40 gives k 10 and shade 10,
    // clock 100 gives k 25 and shade 6.
    const int32_t k = (lockclock & 127) >> 2;
    const int8_t shade = (int8_t)(k < 16 ? k : 31 - k);
    for (int32_t i = 0; i < warpsectorcnt; i++) {
        sectortype &sec = sector[warpsectorlist[i]];
        sec.ceilingshade = sec.floorshade = shade;
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) wall[w].shade = shade;
    }

    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        const int16_t s = cursectnum[p];
        // Only a change of sector since ocursectnum was taken sets off the warp, so standing still
        // in a warp sector does not repeat it.
        if (s < 0 || s >= numsectors || sector[s].lotag != 10 || ocursectnum[p] == s) continue;
        const int16_t spr = playersprite[p];
        if (spr < 0) continue;
        warpsprite(spr);
        posx[p] = sprite[spr].x;
        posy[p] = sprite[spr].y;
        posz[p] = sprite[spr].z;
        ang[p] = sprite[spr].ang;
        cursectnum[p] = sprite[spr].sectnum;
        // posz took the warped z above, so the sprite now goes 8192 past it, the same offset
        // carryplayer keeps.
        sprite[spr].z = wadd(sprite[spr].z, 8192);
    }
}

void tagpanning()
{
    const uint8_t xpan = (uint8_t)((lockclock >> 2) & 255);
    for (int32_t i = 0; i < xpanningsectorcnt; i++) {
        const sectortype &sec = sector[xpanningsectorlist[i]];
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) wall[w].xpanning = xpan;
    }
    const uint8_t ypan = (uint8_t)(255 - (lockclock & 255));
    for (int32_t i = 0; i < ypanningwallcnt; i++) wall[ypanningwalllist[i]].ypanning = ypan;

    for (int32_t i = 0; i < turnspritecnt; i++) {
        spritetype &spr = sprite[turnspritelist[i]];
        spr.ang = (int16_t)((spr.ang + 12) & 2047);
    }

    for (int32_t i = 0; i < floorpanningcnt; i++) {
        sectortype &sec = sector[floorpanninglist[i]];
        sec.floorxpanning = sec.floorypanning = xpan;
    }
}

// Moves a player (and, for this machine's player, the prediction) along
// with the floor under him; his sprite follows.
static void carryplayer(int16_t p, int32_t dx, int32_t dy)
{
    posx[p] = wadd(posx[p], dx);
    posy[p] = wadd(posy[p], dy);
    if (p == myconnectindex) {
        myx = wadd(myx, dx);
        myy = wadd(myy, dy);
    }
    const int16_t spr = playersprite[p];
    if (spr >= 0) {
        setsprite(spr, posx[p], posy[p], wadd(posz[p], 8192));
        sprite[spr].ang = ang[p];
    }
}

void tagdrag()
{
    for (int32_t i = 0; i < dragsectorcnt; i++) {
        const int16_t s = dragsectorlist[i];
        sectortype &sec = sector[s];
        const walltype &w0 = wall[sec.wallptr];
        // The turn is decided on where the first point would land: at x 100 with step -16 and
        // limit 90, 84 is out, so this tick already moves to 116.
        if (w0.x + dragxdir[i] < dragx1[i]) dragxdir[i] = 16;
        if (w0.y + dragydir[i] < dragy1[i]) dragydir[i] = 16;
        if (w0.x + dragxdir[i] > dragx2[i]) dragxdir[i] = -16;
        if (w0.y + dragydir[i] > dragy2[i]) dragydir[i] = -16;
        const int32_t dx = dragxdir[i], dy = dragydir[i];
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++)
            dragpoint((int16_t)w, wall[w].x + dx, wall[w].y + dy);
        // Set from the resting height rather than added to the last one, so the bob cannot drift;
        // it repeats every 128 clock units.
        sec.floorz = wadd(dragfloorz[i], sintable[wmul(lockclock, 16) & 2047] >> 3);
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p])
            if (cursectnum[p] == s) carryplayer(p, dx, dy);
    }
}

void tagrevolve()
{
    for (int32_t i = 0; i < revolvecnt; i++) {
        revolveang[i] = (int16_t)((revolveang[i] - 12) & 2047);
        soundloop("door_revolve.wav", 256, &revolvepivotx[i], &revolvepivoty[i], &revolveang[i]);
        const sectortype &sec = sector[revolvesector[i]];
        for (int32_t k = 0; k < sec.wallnum && k < MAXREVOLVEWALLS; k++) {
            int32_t x, y;
            // Turns the stored rest points, not the walls' current ones, so rounding does not
            // build up over the turns.
            rotatepoint(revolvepivotx[i], revolvepivoty[i], revolvex[i][k], revolvey[i][k], revolveang[i], &x, &y);
            dragpoint((int16_t)(sec.wallptr + k), x, y);
        }
    }
}

// Triggers run before the swinging doors, so a door they use starts turning in the same tick; one
// used by a subway stop waits for the next. Sliding sectors also come earlier, so the doors test
// players where they were carried to.
void tagcode()
{
    tagtriggers();
    tagwarps();
    tagpanning();
    tagdrag();
    tagswingdoors();
    tagrevolve();
    tagsubways();
}
