// Projectiles and bombs in flight: each one moves every second tick of its
// own; grabbers home in on the nearest target they see, bombs roll down
// slopes, bounce, slow down and go off once they have nearly stopped. What
// a move runs into is handled in game/actors/actorsimpacts.cpp.
#include <initializer_list>

#include "game/actors/actors.h"

namespace {

// Grabber i turns toward the nearest player (not its thrower) or monster it
// sees. A target at distance 0, or a speed that cancels out, gives no
// direction: the grabber flies on unsteered for that tick.
void steer(int16_t i)
{
    spritetype &s = sprite[i];
    bool found = false;
    int32_t best = 0;
    int64_t bx = 0, by = 0, bz = 0;
    auto consider = [&](int32_t x, int32_t y, int32_t z, int16_t sect) {
        if (!cansee(s.x, s.y, s.z, s.sectnum, x, y, z, sect)) return;
        int64_t dx = (int64_t)x - s.x, dy = (int64_t)y - s.y, dz = (int64_t)z - s.z;
        int32_t d = ksqrtdist(dx, dy, dz);
        if (found && d >= best) return;
        found = true;
        best = d;
        bx = dx;
        by = dy;
        bz = dz;
    };
    int32_t thrower = s.owner & 4095;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p])
        if (p != thrower) consider(posx[p], posy[p], posz[p], cursectnum[p]);
    for (int16_t list : {STAT_MONSTER, STAT_IDLE})
        for (int16_t k = headspritestat[list]; k >= 0; k = nextspritestat[k])
            consider(sprite[k].x, sprite[k].y, sprite[k].z, sprite[k].sectnum);
    if (!found || best == 0) return;

    int64_t xv = s.xvel + (bx * 128) / best, yv = s.yvel + (by * 128) / best, zv = s.zvel + (bz * 128) / best;
    int32_t len = ksqrtdist(xv, yv, zv);
    if (len == 0) return;
    s.xvel = (int16_t)((xv * 512) / len);
    s.yvel = (int16_t)((yv * 512) / len);
    s.zvel = (int16_t)((zv * 512) / len);
    s.ang = (int16_t)getangle(s.xvel, s.yvel);
}

// A bomb on a sloped floor gains speed down the slope.
void roll(spritetype &s)
{
    const sectortype &sec = sector[s.sectnum];
    if ((sec.floorstat & SECTSTAT_SLOPE) == 0 || s.z < wsub(globloz, 2047)) return;
    const walltype &w = wall[sec.wallptr];
    int32_t a = getangle(wsub(wall[w.point2].x, w.x), wsub(wall[w.point2].y, w.y));
    s.xvel = (int16_t)(s.xvel + (((int64_t)sinof(a + 1024) * sec.floorheinum) >> 22));
    s.yvel = (int16_t)(s.yvel + (((int64_t)sinof(a + 512) * sec.floorheinum) >> 22));
}

// A bomb's height under gravity, bouncing between ceiling and floor; false
// once it has nearly stopped and gone off.
bool bounceandslow(int16_t i)
{
    spritetype &s = sprite[i];
    s.z = wadd(s.z, s.zvel);
    s.zvel = (int16_t)(s.zvel + 384);
    int32_t t = tilesizy[PIC_BOMB] << 6;
    if (s.z < wadd(globhiz, t)) {
        s.z = wadd(globhiz, t);
        s.zvel = (int16_t)(-(s.zvel >> 1));
    }
    if (s.z > wsub(globloz, t)) {
        s.z = wsub(globloz, t);
        s.zvel = (int16_t)(-(s.zvel >> 1));
    }
    int64_t q = (int64_t)s.xvel * s.xvel + (int64_t)s.yvel * s.yvel;
    if (q < 512) {
        bombexplode(i);
        return false;
    }
    if (q < 4096) {
        // A slowing bomb swells and shivers before it goes off.
        s.xrepeat = s.yrepeat = (uint8_t)(98304 / (q + 2048));
        s.xoffset = (int8_t)((krand() & 15) - 8);
        s.yoffset = (int8_t)((krand() & 15) - 8);
    }
    if ((((int64_t)krand() * q) >> 30) == 0) {
        auto slow = [](int16_t &v) { v = (int16_t)(v > 0 ? v - 1 : (v < 0 ? v + 1 : 0)); };
        slow(s.xvel);
        slow(s.yvel);
        slow(s.zvel);
    }
    return true;
}

}  // namespace

void doprojectile(int16_t i)
{
    spritetype &s = sprite[i];
    int16_t pic = s.picnum;
    if (pic != PIC_BULLET && pic != PIC_BOMB && pic != PIC_GRABBER && pic != PIC_MISSILE) return;
    // In no sector of the board it has already left every sector.
    if (!boardsector(s.sectnum)) {
        projectileimpact(i, -1);
        return;
    }

    int32_t dz = pic == PIC_BOMB ? 0 : (s.zvel * 3) >> 2;
    int16_t osect = s.sectnum;
    int32_t movestat = movesprite(i, s.xvel * 12288, s.yvel * 12288, dz, 1024, 1024, CLIPMASK_SHOT);
    if (enteredwarp(s, osect)) {
        warpsprite(i);
        movestat = 0;
    }
    if (pic == PIC_GRABBER) {
        checkgrabbertouchsprite(i, s.sectnum);
        steer(i);
    }
    if (pic == PIC_BOMB) {
        roll(s);
        if (!bounceandslow(i)) return;
    }
    projectileimpact(i, movestat);
}

void doprojectiles()
{
    for (int16_t i = headspritestat[STAT_PROJECTILE], next; i >= 0; i = next) {
        next = nextspritestat[i];
        if ((wsub(nummoves, i) & 1) == 0) doprojectile(i);
    }
}
