// Short-lived effect sprites: impact sparks, splashes, explosions, the
// particles of a blast and the debris of a box creature. Their lotag is
// the life left; each one is deleted once that drops below 0.
#include "game/actors/actors.h"

namespace {

// Counts sprite i's life down by step; true when it has just been deleted.
bool age(int16_t i, int32_t step)
{
    sprite[i].lotag = (int16_t)(sprite[i].lotag - step);
    if (sprite[i].lotag >= 0) return false;
    deletesprite(i);
    return true;
}

void dosparks()
{
    for (int16_t i = headspritestat[STAT_SPARK], next; i >= 0; i = next) {
        next = nextspritestat[i];
        sprite[i].z = wsub(sprite[i].z, 192);  // drifts up
        age(i, 3);
    }
}

void dosplashes()
{
    for (int16_t i = headspritestat[STAT_SPLASH], next; i >= 0; i = next) {
        next = nextspritestat[i];
        spritetype &s = sprite[i];
        s.lotag = (int16_t)(s.lotag - 3);
        s.picnum = (int16_t)(PIC_SPLASH + ((63 - s.lotag) >> 4));
        if (s.lotag < 0) deletesprite(i);
    }
}

void doexplosions()
{
    for (int16_t i = headspritestat[STAT_EXPLOSION], next; i >= 0; i = next) {
        next = nextspritestat[i];
        age(i, 3);
    }
}

// Particles fly and bounce between the heights of the sector they were
// made in; they never change sector. One in no sector of the board has no
// heights to bounce between and is gone.
void doparticles()
{
    for (int16_t i = headspritestat[STAT_PARTICLE], next; i >= 0; i = next) {
        next = nextspritestat[i];
        spritetype &s = sprite[i];
        if (!boardsector(s.sectnum)) {
            deletesprite(i);
            continue;
        }
        s.xrepeat = s.yrepeat = (uint8_t)(s.lotag >> 2);
        if (age(i, 12)) continue;
        if ((wsub(nummoves, i) & 3) != 0) continue;
        s.x = wadd(s.x, (s.xvel * 3) >> 2);
        s.y = wadd(s.y, (s.yvel * 3) >> 2);
        movedsprite(i);
        s.z = wadd(s.z, (s.zvel * 3) >> 2);
        s.zvel = (int16_t)(s.zvel + 1536);
        const sectortype &sec = sector[s.sectnum];
        if (s.z <= wadd(sec.ceilingz, 1023)) {
            s.z = wadd(sec.ceilingz, 1024);
            s.zvel = (int16_t)(-(s.zvel >> 1));
        }
        if (s.z >= wsub(sec.floorz, 1023)) {
            s.z = wsub(sec.floorz, 1024);
            s.zvel = (int16_t)(-(s.zvel >> 1));
        }
    }
}

// Debris bounces off its sector's ceiling and floor, losing a quarter of
// its sideways speed each time; like a particle, it is gone when it is in
// no sector of the board.
void dodebris()
{
    for (int16_t i = headspritestat[STAT_DEBRIS], next; i >= 0; i = next) {
        next = nextspritestat[i];
        spritetype &s = sprite[i];
        if (!boardsector(s.sectnum)) {
            deletesprite(i);
            continue;
        }
        s.xrepeat = s.yrepeat = (uint8_t)(s.lotag >> 2);
        if (age(i, 3)) continue;
        if ((wsub(nummoves, i) & 3) != 0) continue;
        s.x = wadd(s.x, s.xvel * 3);
        s.y = wadd(s.y, s.yvel * 3);
        movedsprite(i);
        s.z = wadd(s.z, s.zvel * 3);
        s.zvel = (int16_t)(s.zvel + 768);
        const sectortype &sec = sector[s.sectnum];
        auto bounce = [&s](int32_t bound) {
            s.z = bound;
            s.xvel = (int16_t)(s.xvel - (s.xvel >> 2));
            s.yvel = (int16_t)(s.yvel - (s.yvel >> 2));
            s.zvel = (int16_t)(-(s.zvel >> 1));
        };
        if (s.z < sec.ceilingz) bounce(sec.ceilingz);
        if (s.z > sec.floorz) bounce(sec.floorz);
    }
}

}  // namespace

void doeffects()
{
    dosparks();
    dosplashes();
    doexplosions();
    doparticles();
    dodebris();
}
