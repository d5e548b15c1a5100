// Box creatures: they grow from a hatched box to an adult, and adults
// breed, mutate, shoot, wander and in the end fall apart, all as their
// genes (lotag) say:
//   bits 0-1 walking speed, bit 2 walks backwards, bit 3 fragile,
//   bit 4 hunter, bit 5 fertile, bit 6 breeds unseen, bit 7 shy.
#include "game/actors/actors.h"

namespace {

constexpr int32_t HATCHED = 38;  // size of a new creature
constexpr int32_t ADULT = 64;

void breed(int16_t i)
{
    const spritetype &s = sprite[i];
    int32_t j = spawnsprite(s.sectnum, STAT_CREATURE, s.x, s.y, s.z);
    if (j < 0) return;  // the world is full: no child
    wsayfollow("creature_breed.wav", 4096, 256, &sprite[i].x, &sprite[i].y, 0);
    spritetype &c = sprite[j];
    c.cstat = s.cstat;
    c.shade = s.shade;
    c.pal = s.pal;
    c.clipdist = s.clipdist;
    c.xoffset = s.xoffset;
    c.yoffset = s.yoffset;
    c.picnum = s.picnum;
    c.lotag = s.lotag;
    c.hitag = s.hitag;
    c.extra = s.extra;
    c.xrepeat = c.yrepeat = HATCHED;
    c.ang = (int16_t)(krand() & 2047);
    c.owner = i;
}

void mutate(spritetype &s)
{
    switch (krand() & 31) {
    case 0: s.cstat ^= CSTAT_SPRITE_TRANSLUCENT; break;
    case 1: s.cstat ^= CSTAT_SPRITE_REVERSE; break;
    case 2: s.shade = (int8_t)(s.shade + 1); break;
    case 3: s.shade = (int8_t)(s.shade - 1); break;
    case 4: s.pal ^= 16; break;
    case 5:
    case 6:
    case 7: s.lotag = (int16_t)(s.lotag ^ (1 << (krand() & 7))); break;
    case 8: s.lotag = (int16_t)(krand() & 255); break;
    default: break;
    }
}

void shoot(int16_t i, int16_t p)
{
    spritetype &s = sprite[i];
    wsayfollow("monster_shot.wav", 4096, 256, &s.x, &s.y, 1);
    int32_t z = wsub(sector[s.sectnum].floorz, 6144);
    int32_t j = spawnsprite(s.sectnum, STAT_PROJECTILE, s.x, s.y, z);
    if (j < 0) return;
    spritetype &b = sprite[j];
    b.picnum = PIC_BULLET;
    b.clipdist = 16;
    b.xrepeat = b.yrepeat = 32;
    int32_t dx = wsub(posx[p], s.x), dy = wsub(posy[p], s.y);
    int32_t a = (getangle(dx, dy) - 8 + (krand() & 15)) & 2047;
    b.ang = (int16_t)a;
    b.xvel = (int16_t)(sinof(a + 512) >> 6);
    b.yvel = (int16_t)(sinof(a) >> 6);
    int64_t dist = ksqrtdist(dx, dy) + 1;
    b.zvel = (int16_t)((((int64_t)2048 - z + posz[p]) * 256) / dist);
    b.owner = i;
}

int16_t toward(const spritetype &s, int16_t p) { return (int16_t)getangle(wsub(posx[p], s.x), wsub(posy[p], s.y)); }

void adult(int16_t i)
{
    spritetype &s = sprite[i];
    // Outside the world, as if it had walked out of every sector.
    if (!boardsector(s.sectnum)) {
        fallapart(i);
        return;
    }
    int16_t p = nearestplayer(s.x, s.y);
    int32_t r = krand() & 255;

    if ((s.lotag & 32) && r < 48 && (((s.lotag & 64) && r < 2) || spriteseesplayer(i, p))) breed(i);
    mutate(s);
    if (r >= 208 + ((s.lotag & 128) >> 2) && spriteseesplayer(i, p)) shoot(i, p);

    int32_t v = ((s.lotag & 3) + 2) * 256;
    if (s.lotag & 4) v = -v;
    int16_t osect = s.sectnum;
    int32_t movestat = movesprite(i, v * sinof(s.ang + 512), v * sinof(s.ang), 0, -2048, -2048, CLIPMASK_WALK);
    s.z = globloz;
    if (enteredwarp(s, osect)) {
        warpsprite(i);
        movestat = 0;
    }

    if (s.lotag & 16) {
        if ((r & 0x7C) >= 120 && spriteseesplayer(i, p))
            s.ang = toward(s, p);
        else
            s.ang = (int16_t)(krand() & 2047);
    }
    if (movestat != 0) {
        if ((r & 2) != 0 && spriteseesplayer(i, p))
            s.ang = toward(s, p);
        else
            s.ang = (int16_t)(krand() & 2047);
    }

    // Three separate ways to fall apart: bumping into another creature,
    // fragility, and walking out of the world.
    bool bumped = hitasprite(movestat) && sprite[hitspriteof(movestat)].picnum == PIC_CREATURE;
    if (bumped && (r & 31) >= 30) fallapart(i);
    if ((s.lotag & 8) && (r & 31) >= 30) fallapart(i);
    if (movestat == -1) fallapart(i);
}

}  // namespace

void fallapart(int16_t i)
{
    wsayfollow("creature_die.wav", 4096, 256, &sprite[i].x, &sprite[i].y, 0);
    breakcreature(i);
}

void docreatures()
{
    for (int16_t i = headspritestat[STAT_CREATURE], next; i >= 0; i = next) {
        next = nextspritestat[i];
        spritetype &s = sprite[i];
        if (s.yrepeat < HATCHED) continue;
        if (s.yrepeat < ADULT) {
            s.xrepeat++;
            s.yrepeat++;
            continue;
        }
        if ((wsub(nummoves, i) & 15) == 0) adult(i);
    }
}
