/*
 * Moves a body one step from an input record: a clipped walk, a height to aim for, the vertical
 * speed and the view tilt. The result of heightgoal is meant as the goal of verticalbody. Both
 * read globhiz and globloz, which the caller must have filled for the current place. z grows
 * downwards, so subtracting raises the body.
 */
#include "game/player/bodymove.h"

#include "engine/engine.h"
#include "engine/pragmas.h"

bool walkbody(const input &in, int32_t ang, bool running, bool flying, int32_t *x, int32_t *y, int32_t z, int16_t *sect)
{
    if (in.fvel == 0 && in.svel == 0) return false;
    int32_t d = running ? 6 : 3;
    int32_t xv = 0, yv = 0;
    if (in.fvel != 0) {
        xv = (in.fvel * d * sintable[(ang + 512) & 2047]) >> 3;
        yv = (in.fvel * d * sintable[ang & 2047]) >> 3;
    }
    // Sideways is forward turned a quarter, (sin, -cos) against (cos, sin): at ang 0 a positive
    // svel moves towards negative y.
    if (in.svel != 0) {
        xv += (in.svel * d * sintable[ang & 2047]) >> 3;
        yv += (in.svel * d * sintable[(ang + 1536) & 2047]) >> 3;
    }
    if (flying) xv *= 2, yv *= 2;
    clipmove(x, y, z, sect, xv, yv, WALLDIST, CEILDIST, FLORDIST, CLIPMASK);
    return true;
}

int32_t heightgoal(int32_t *x, int32_t *y, int32_t z, int16_t *sect, bool *pushed)
{
    *pushed = false;
    int32_t g = wsub(globloz, 8192);
    int16_t s = *sect;
    if (s >= 0 && s < numsectors && sector[s].lotag == 4 && (globlohit & 0xc000) != 49152) {
        g = wsub(globloz, 2048);
        if (z >= wsub(globloz, 2560)) {
            clipmove(x, y, z, sect, -49152, -49152, WALLDIST, CEILDIST, FLORDIST, CLIPMASK);
            *pushed = true;
        }
    }
    // With globhiz 0 and globloz 10000 the standing goal 1808 is under 4096, so the middle, 5000,
    // is taken.
    if ((int64_t)g < (int64_t)globhiz + 4096) g = (int32_t)(((int64_t)globhiz + globloz) >> 1);
    return g;
}

void verticalbody(int32_t goal, int32_t bits, bool running, bool flying, bool alive, int32_t *z, int32_t *zvel)
{
    int32_t g = goal;
    if (alive) {
        if (bits & JUMPBIT) {
            if (flying)
                *zvel -= running ? 384 : 192;
            else if (*z >= wsub(globloz, 8192))
                g = wsub(g, running ? 10240 : 4096);
        }
        if (bits & CROUCHBIT) {
            if (flying)
                *zvel += running ? 384 : 192;
            else
                g = wadd(g, running ? 6144 : 3072);
        }
    }
    // Above the goal the speed grows by 48 a tick; otherwise it is set afresh, 3200 too low giving
    // -300. The shift rounds down, so even 1 too low gives -1 and the rise does not stall.
    if (!flying) {
        if (*z < g)
            *zvel += 48;
        else
            *zvel = (int32_t)(((int64_t)g - *z) * 3 >> 5);
    } else {
        *zvel -= *zvel >> 2;
        // The quarter taken off is 0 for speeds 1 to 3; this step brings those to rest.
        if (*zvel > 0) (*zvel)--;
        if (*zvel < 0) (*zvel)++;
    }
    *z = wadd(*z, *zvel);
    if (*z > wsub(globloz, 1024)) {
        *z = wsub(globloz, 1024);
        *zvel = 0;
    }
    // Tested last, so in a gap under 2048 the upper limit wins.
    if (*z < wadd(globhiz, 1024)) {
        *z = wadd(globhiz, 1024);
        *zvel = 0;
    }
}

int32_t tilted(int32_t horiz, const input &in)
{
    constexpr int32_t LOWEST = 0, LEVEL = 100, HIGHEST = 200;
    if ((in.bits & LOOKDOWNBIT) && horiz > LOWEST) horiz -= 4;
    if ((in.bits & LOOKUPBIT) && horiz < HIGHEST) horiz += 4;
    if (in.bits & CENTERBIT) horiz = LEVEL;
    if (in.horz != 0) {
        horiz += in.horz;
        horiz = horiz < LOWEST ? LOWEST : (horiz > HIGHEST ? HIGHEST : horiz);
    }
    return horiz;
}
