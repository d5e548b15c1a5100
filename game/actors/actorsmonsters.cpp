// Monsters: idle ones look out for a player in front of them now and then;
// active ones walk, turn toward a goal, shoot at the nearest player they
// see with a lead that changes from shot to shot, and now and then go idle
// again when they have lost sight of him.
#include "game/actors/actors.h"

namespace {

// A monster's extra: its goal angle in bits 0..10, the aiming mode of its
// next shot in bits 11..12 (the mode's carry runs on into bits 13..15).
constexpr int32_t GOALMASK = 2047;
constexpr int32_t AIMSHIFT = 11;
constexpr int32_t AIMSTEP = 1 << AIMSHIFT;

// Where player p will be when a bullet from (x, y) reaches him, for aiming
// mode m (0, 2 full lead, 1 half the lead backwards, 3 none): p's next step
// from his input, scaled by the distance, clipped through the world.
void aimpoint(int16_t p, int32_t x, int32_t y, int32_t m, int32_t *ax, int32_t *ay)
{
    const input &in = _sync[p];
    int32_t d = (in.bits & RUNBIT) ? 6 : 3;
    int32_t c = sinof(ang[p] + 512), s = sinof(ang[p]);
    int32_t xv = 0, yv = 0;
    if (in.fvel != 0) {
        xv += (in.fvel * d * c) >> 3;
        yv += (in.fvel * d * s) >> 3;
    }
    if (in.svel != 0) {
        xv += (in.svel * d * s) >> 3;
        yv += (in.svel * d * sinof(ang[p] + 1536)) >> 3;
    }
    int64_t dx = (int64_t)posx[p] - x, dy = (int64_t)posy[p] - y;
    int64_t dist = ksqrtdist(dx, dy);
    if (m == 1) dist = -(dist >> 1);
    if (m == 3) dist = 0;
    auto lead = [dist](int32_t v) {
        int64_t l = ((v * dist) / 1572864) * 16384;
        return (int32_t)(l > INT32_MAX ? INT32_MAX : (l < INT32_MIN ? INT32_MIN : l));
    };
    *ax = posx[p];
    *ay = posy[p];
    int16_t sect = cursectnum[p];
    clipmove(ax, ay, posz[p], &sect, lead(xv), lead(yv), 128, 1024, 1024, CLIPMASK_WALK);
}

void fire(int16_t i, int16_t p)
{
    spritetype &s = sprite[i];
    wsayfollow("monster_shot.wav", 5144, 256, &s.x, &s.y, 1);
    int32_t m = (s.extra >> AIMSHIFT) & 3;
    s.extra = (int16_t)(s.extra + AIMSTEP);  // the next shot takes the next mode

    int32_t ax, ay;
    aimpoint(p, s.x, s.y, m, &ax, &ay);
    int32_t a = (getangle(wsub(ax, s.x), wsub(ay, s.y)) - 4 + (krand() & 7)) & 2047;
    int32_t xv = sinof(a + 512) >> 6, yv = sinof(a) >> 6;
    int64_t h = (int64_t)posz[p] + 2048 - s.z;
    int64_t zv = 0;
    if (ax != s.x)
        zv = (xv * h) / ((int64_t)ax - s.x);
    else if (ay != s.y)
        zv = (yv * h) / ((int64_t)ay - s.y);

    int32_t j = spawnsprite(s.sectnum, STAT_PROJECTILE, s.x, s.y, s.z);
    if (j >= 0) {
        spritetype &b = sprite[j];
        b.picnum = PIC_BULLET;
        b.cstat = CSTAT_SPRITE_CENTRE;
        b.clipdist = 16;
        b.xrepeat = s.xrepeat;
        b.yrepeat = s.yrepeat;
        b.ang = (int16_t)a;
        b.xvel = (int16_t)xv;
        b.yvel = (int16_t)yv;
        b.zvel = (int16_t)zv;
        b.owner = i;
    }
    s.extra &= (int16_t)~GOALMASK;  // goal angle 0, the mode kept
}

// Turns the heading 32 units toward the goal in extra, drawing a new goal
// around player p's direction once the old one is reached.
void turn(int16_t i, int16_t p)
{
    spritetype &s = sprite[i];
    int32_t g = s.extra & GOALMASK;
    if (s.ang == g) {
        g = (getangle(wsub(posx[p], s.x), wsub(posy[p], s.y)) + (krand() & 1023) - 512) & 2047;
        s.extra = (int16_t)((s.extra & ~GOALMASK) | g);
    }
    if (((g - s.ang) & 1024) != 0) {
        s.ang = (int16_t)((s.ang - 32) & 2047);
        if (((g - s.ang) & 1024) == 0) s.ang = (int16_t)g;
    } else {
        s.ang = (int16_t)((s.ang + 32) & 2047);
        if (((g - s.ang) & 1024) != 0) s.ang = (int16_t)g;
    }
}

void domonster(int16_t i)
{
    spritetype &s = sprite[i];
    int32_t r = krand();
    int16_t p = nearestplayer(s.x, s.y);
    if ((r & 63) == 23) {
        if (spriteseesplayer(i, p))
            fire(i, p);
        else if ((r & 0xF00) == 0xB00)
            changespritestat(i, STAT_IDLE);
    }

    int32_t step = (s.xrepeat * s.yrepeat) >> 7;
    if (step < 4) step = 4;
    int32_t ox = s.x, oy = s.y;
    int16_t osect = s.sectnum;
    int32_t movestat = movesprite(i, step * sinof(s.ang + 512), step * sinof(s.ang), 0, 1024, 1024, CLIPMASK_WALK);
    // It does not walk off a ledge, nor out of every sector.
    if (movestat == -1 || wadd(s.z, 12288) < globloz) {
        s.x = ox;
        s.y = oy;
        movedsprite(i);
        if (s.sectnum != osect) changespritesect(i, osect);
        movestat = 1;
    } else {
        s.z = wsub(globloz, tileheight(s.picnum) * s.yrepeat * 2);
    }
    if (enteredwarp(s, osect)) {
        warpsprite(i);
        movestat = 0;
    }
    if (movestat != 0 || (r & 63) == 1) turn(i, p);
}

}  // namespace

void domonsters()
{
    for (int16_t i = headspritestat[STAT_MONSTER], next; i >= 0; i = next) {
        next = nextspritestat[i];
        domonster(i);
    }
}

void doidlemonsters()
{
    for (int16_t i = headspritestat[STAT_IDLE], next; i >= 0; i = next) {
        next = nextspritestat[i];
        if ((wsub(nummoves, i) & 15) != 0) continue;
        const spritetype &s = sprite[i];
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
            int64_t front = ((int64_t)posx[p] - s.x) * sinof(s.ang + 512) + ((int64_t)posy[p] - s.y) * sinof(s.ang);
            if (front < 0 || !spriteseesplayer(i, p)) continue;
            changespritestat(i, STAT_MONSTER);
            wsayfollow("monster_wake.wav", 4096, 256, &sprite[i].x, &sprite[i].y, 1);
        }
    }
}
