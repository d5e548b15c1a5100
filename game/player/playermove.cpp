// One tick of a player's body: walking with wall clipping, being pushed out
// of geometry, turning, dying and respawning, looking, the standing height
// with jumping, crouching, flying and slime currents, and being crushed.
// Everything here reads only the world and the input records, so every
// machine moves every player alike.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/actors/actors.h"
#include "game/player/bodymove.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

// flytime is an end time on lockclock, not a remainder; at equality the flight is already over.
bool flying(int16_t snum) { return flytime[snum] > lockclock; }

void walk(int16_t snum, const input &in, bool running)
{
    const bool moved =
        walkbody(in, ang[snum], running, flying(snum), &posx[snum], &posy[snum], posz[snum], &cursectnum[snum]);
    // Tells that a walking speed was given, even if clipping then stopped the player on the spot.
    revolvedoorstat[snum] = moved ? 1 : 0;
}

// Out of walls and sprites, then the height range around the new place; the
// player's own sprite does not block him meanwhile.
void settle(int16_t snum)
{
    int16_t ps = playersprite[snum];
    if (ps >= 0) sprite[ps].cstat &= ~CSTAT_SPRITE_BLOCK;
    if (pushmove(&posx[snum], &posy[snum], posz[snum], &cursectnum[snum], WALLDIST, CEILDIST, FLORDIST, CLIPMASK) < 0)
        changehealth(snum, -1000);
    // Must follow pushmove, which may change the place and sector. The range found here serves the
    // rest of the tick: fallover, vertical and the crushing test all read it.
    getzrange(posx[snum], posy[snum], posz[snum], cursectnum[snum], &globhiz, &globhihit, &globloz, &globlohit,
              WALLDIST, CLIPMASK);
    if (ps >= 0) sprite[ps].cstat |= CSTAT_SPRITE_BLOCK;
}

void respawnparticles(int16_t ps)
{
    const spritetype &p = sprite[ps];
    for (int32_t k = 0; k < 16; k++) {
        int32_t j = insertsprite(p.sectnum, STAT_PARTICLE);
        if (j < 0) break;  // every slot in use: the rest are skipped
        spritetype &s = sprite[j];
        s.x = p.x;
        s.y = p.y;
        s.z = wadd(p.z, 2048);
        s.cstat = CSTAT_SPRITE_TRANSLUCENT;
        s.shade = -4;
        s.pal = 0;
        s.clipdist = 32;
        s.xrepeat = s.yrepeat = 24;
        s.picnum = PIC_SPARK;
        s.xoffset = s.yoffset = 0;
        s.ang = p.ang;
        // krand steps a common random sequence, so the number and order of these calls must be the
        // same on every machine.
        s.xvel = (int16_t)((krand() & 511) - 256);
        s.yvel = (int16_t)((krand() & 511) - 256);
        s.zvel = (int16_t)((krand() & 16384) - 8192);
        s.owner = p.owner;
        s.lotag = 96;
        s.hitag = 0;
        s.extra = 0;
        // The slot may have held another sprite; without this its earlier position would still
        // count as the one a tick ago.
        osprite[j] = {s.x, s.y, s.z};
        int16_t sect = s.sectnum;
        // One bit per sprite: j = 10 is bit 2 of byte 1. It copies the sector's bit, and clearing
        // matters because a reused slot may have it set.
        uint8_t bit = (uint8_t)(1 << (j & 7));
        if (sect >= 0 && (show2dsector[sect >> 3] & (1 << (sect & 7))))
            show2dsprite[j >> 3] |= bit;
        else
            show2dsprite[j >> 3] &= (uint8_t)~bit;
    }
}

void respawn(int16_t snum)
{
    hvel[snum] = 0;
    if (snum == myconnectindex) {
        keystatus[SC_2] = 1;  // weapon 1 at the next sample
        fvel = svel = avel = 0;
    }
    deaths[snum]++;
    health[snum] = 100;
    numbombs[snum] = numgrabbers[snum] = nummissiles[snum] = 0;
    flytime[snum] = 0;
    findrandomspot(&posx[snum], &posy[snum], &cursectnum[snum]);
    if (cursectnum[snum] >= 0 && cursectnum[snum] < numsectors)
        posz[snum] = wsub(getflorzofslope(cursectnum[snum], posx[snum], posy[snum]), 256);
    horiz[snum] = 100;
    ang[snum] = (int16_t)(krand() & 2047);
    int16_t ps = playersprite[snum];
    if (ps >= 0) {
        spritetype &s = sprite[ps];
        s.x = posx[snum];
        s.y = posy[snum];
        s.z = wadd(posz[snum], 8192);
        s.picnum = PIC_PLAYER;
        s.ang = ang[snum];
        s.xrepeat = s.yrepeat = 64;
        // Writing x and y does not move the sprite between the sector lists; this does, and only
        // for a valid sector.
        if (cursectnum[snum] >= 0 && cursectnum[snum] < numsectors) changespritesect(ps, cursectnum[snum]);
    }
    drawstatusbar(snum);
    wsayfollow("player_respawn.wav", 4096, 256, &posx[snum], &posy[snum], 1);
    // Comes after the sprite has been moved, as the particles copy their place, sector and angle
    // from it.
    if (ps >= 0) respawnparticles(ps);
}

void fallover(int16_t snum)
{
    int16_t ps = playersprite[snum];
    if (ps >= 0) {
        // The body shrinks as health sinks: -25 gives size 50, and from -125 on it is 0.
        int32_t r = (health[snum] + 125) >> 1;
        sprite[ps].xrepeat = sprite[ps].yrepeat = (uint8_t)(r < 0 ? 0 : r);
    }
    hvel[snum] += 12;
    horiz[snum] = horiz[snum] < 5 ? 0 : horiz[snum] - 4;
    posz[snum] = wadd(posz[snum], hvel[snum]);
    // On the ground the view gains 5 after losing 4 above, so it turns up by 1 a tick: 50 becomes
    // 46, then 51.
    if (posz[snum] >= wsub(globloz, 1023)) {
        posz[snum] = wsub(globloz, 1024);
        horiz[snum] = horiz[snum] + 5 > 200 ? 200 : horiz[snum] + 5;
        hvel[snum] = 0;
    }
}

// The height goal and vertical motion; the slime current that pushes the
// player also makes its sound now and then.
void vertical(int16_t snum, int32_t b, bool running)
{
    bool pushed;
    int32_t g = heightgoal(&posx[snum], &posy[snum], posz[snum], &cursectnum[snum], &pushed);
    // Each pushed tick takes 3 and each sound gives back 120, so the sound comes every 40 pushed
    // ticks. A negative counter on entry means no sound.
    if (pushed && slimesoundcnt[snum] >= 0) {
        slimesoundcnt[snum] -= 3;
        while (slimesoundcnt[snum] < 0) {
            slimesoundcnt[snum] += 120;
            wsayfollow("slime.wav", 4096, 256, &posx[snum], &posy[snum], 1);
        }
    }
    // Kept because verticalbody overwrites the speed, setting it to 0 at either limit, and
    // soundbody needs the one from before.
    const int32_t fall = hvel[snum];
    verticalbody(g, b, running, flying(snum), health[snum] >= 0, &posz[snum], &hvel[snum]);
    soundbody(snum, fall, b);
}

}  // namespace

// The order matters: walk and settle fix the place and its height range, the health and view steps
// follow, then vertical sets the height. Only then is the sprite brought along and playeractions
// run with the new position and angle. The dead go through all of it too, though without jumping
// or crouching.
void processinput(int16_t snum)
{
    const input &in = _sync[snum];
    int32_t b = in.bits;
    bool running = (b & RUNBIT) != 0;

    walk(snum, in, running);
    settle(snum);
    // A full turn is 2048, and the mask wraps negative sums too. An avel of 16 turns by 3, or by 4
    // when running.
    if (in.avel != 0) ang[snum] = (int16_t)((ang[snum] + ((in.avel * (running ? 4 : 3)) >> 4)) & 2047);

    if (health[snum] < 0) {
        health[snum] -= 3;
        // From -1, losing 3 a tick, health reaches -160 on the 53rd tick and the player respawns.
        if (health[snum] < -159)
            respawn(snum);
        else
            fallover(snum);
    }

    horiz[snum] = tilted(horiz[snum], in);

    vertical(snum, b, running);

    if (dimensionmode[snum] != 3) {
        if ((b & ZOOMOUTBIT) && zoom[snum] > 48) zoom[snum] -= zoom[snum] >> 4;
        if ((b & ZOOMINBIT) && zoom[snum] < 4096) zoom[snum] += zoom[snum] >> 4;
    }

    int16_t ps = playersprite[snum];
    if (ps >= 0) {
        // The standing eye is 8192 above globloz, so this offset puts the sprite's z at the floor.
        setsprite(ps, posx[snum], posy[snum], wadd(posz[snum], 8192));
        sprite[ps].ang = ang[snum];
    }

    // 2048 is the two margins of 1024 that verticalbody keeps; a smaller gap, or no valid sector,
    // costs 3 health a tick.
    if (health[snum] >= 0 &&
        (cursectnum[snum] < 0 || cursectnum[snum] >= numsectors || (int64_t)globloz - globhiz < 2048)) {
        wsayfollow("player_pain.wav", 4096, 256, &posx[snum], &posy[snum], 1);
        changehealth(snum, -3);
    }

    playeractions(snum, b);
    // Must stay after playeractions, which compares b with the old oflags; stored earlier, no
    // press would look new.
    oflags[snum] = (int16_t)b;
}
