// What a projectile does with what its move ran into: it bounces off
// floors and ceilings, bouncing walls and reflectors; missiles and bombs
// explode; bullets and grabbers break glass, hurt players, monsters and box
// creatures, make boxes grow, and a grabber may come back as loot.
#include "game/actors/actors.h"

namespace {

bool explodes(int16_t pic) { return pic == PIC_MISSILE || pic == PIC_BOMB; }

void gone(int16_t i, const char *sound)
{
    wsayfollow(sound, 4096, 256, &sprite[i].x, &sprite[i].y, 0);
    deletesprite(i);
}

// Mirrors (xvel, yvel) about a line whose normal has angle a.
void reflect(spritetype &s, int32_t a)
{
    int32_t cos2 = sinof(2 * a + 512);
    int32_t sin2 = (sinof(a + 512) * sinof(a)) >> 13;
    int32_t xv = s.xvel, yv = s.yvel;
    s.xvel = (int16_t)((-xv * cos2 - yv * sin2) >> 14);
    s.yvel = (int16_t)((yv * cos2 - xv * sin2) >> 14);
}

int32_t wallangle(int32_t w)
{
    const walltype &a = wall[w], &b = wall[a.point2];
    return getangle(wsub(b.x, a.x), wsub(b.y, a.y));
}

// Off the floor or ceiling of sector j, sloped or flat: a mirror
// reflection of (xvel, yvel, zvel / 16) about the surface's normal.
void bounceoffsurface(spritetype &s, int32_t j)
{
    const sectortype &sec = sector[j];
    int32_t a = wallangle(sec.wallptr);
    int32_t cz, fz;
    getzsofslope((int16_t)j, s.x, s.y, &cz, &fz);
    int32_t h = s.z < ((int64_t)cz + fz) / 2 ? sec.ceilingheinum : sec.floorheinum;
    int64_t nx = ((int64_t)sinof(a) * h) >> 14, ny = ((int64_t)sinof(a + 1536) * h) >> 14;
    int64_t dot = s.xvel * nx + s.yvel * ny + (int64_t)s.zvel * 256;
    int64_t nsq = nx * nx + ny * ny + 16777216;
    if (((dot < 0 ? -dot : dot) >> 14) >= nsq) return;
    int64_t k = (dot * 131072) / nsq;
    s.xvel = (int16_t)(s.xvel - ((k * nx) >> 16));
    s.yvel = (int16_t)(s.yvel - ((k * ny) >> 16));
    s.zvel = (int16_t)(s.zvel - k);
}

// A reflector sprite k: a face sprite sends the projectile straight back,
// a wall sprite mirrors it, a floor sprite lets it be.
void bounceoffreflector(spritetype &s, const spritetype &k)
{
    if ((k.cstat & CSTAT_SPRITE_KIND) == CSTAT_SPRITE_FACE) {
        s.xvel = (int16_t)-s.xvel;
        s.yvel = (int16_t)-s.yvel;
        s.zvel = (int16_t)-s.zvel;
    } else if ((k.cstat & CSTAT_SPRITE_KIND) == CSTAT_SPRITE_WALL) {
        reflect(s, k.ang);
    }
}

// A grabber that catches on a lotag-5 sprite comes back as loot half the time.
void becomeloot(int16_t i)
{
    static const struct {
        int32_t below;
        int16_t picnum;
    } loot[] = {{10, PIC_SMALLHEALTH},   {17, PIC_MEDIUMHEALTH},  {20, PIC_LARGEHEALTH}, {24, PIC_DEADMONSTER},
                {26, PIC_GRABBERPICKUP}, {28, PIC_MISSILEPICKUP}, {31, PIC_BOMBPICKUP},  {32, PIC_FLIGHT}};
    spritetype &s = sprite[i];
    int32_t m = krand() & 63;
    for (const auto &l : loot) {
        if (m >= l.below) continue;
        s.picnum = l.picnum;
        s.xvel = s.yvel = s.zvel = 0;
        s.cstat &= (int16_t) ~(CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_TRANSLUCENT | CSTAT_SPRITE_CENTRE);
        changespritestat(i, STAT_LOOT);
        return;
    }
    deletesprite(i);
}

// Health a grabber takes from what it hits, brought to its thrower.
int32_t grab(const spritetype &s)
{
    int32_t v = (s.xrepeat * s.yrepeat * 3) >> 9;
    if (validplayer(s.owner - 4096)) changehealth((int16_t)(s.owner - 4096), (int16_t)v);
    if (validplayer(s.owner - 4096))
        wsayfollow("health_given.wav", 4096, 256, &posx[s.owner - 4096], &posy[s.owner - 4096], 1);
    return v;
}

// Bullet or grabber i against player p's sprite.
void hitplayer(int16_t i, int16_t p)
{
    const spritetype &s = sprite[i];
    wsayfollow("player_pain.wav", 4096, 256, &posx[p], &posy[p], 0);
    if (s.picnum == PIC_GRABBER)
        changehealth(p, (int16_t)-grab(s));
    else
        changehealth(p, (int16_t)(-((s.xrepeat * s.yrepeat) >> 8)));
    deletesprite(i);
}

void hitmonster(int16_t i, int16_t k)
{
    const spritetype &s = sprite[i];
    spritetype &m = sprite[k];
    if (m.lotag > 0) {
        if (s.picnum == PIC_GRABBER) m.lotag = (int16_t)(m.lotag - grab(s));
        m.lotag = (int16_t)(m.lotag - ((s.xrepeat * s.yrepeat) >> 8));
    }
    if (m.lotag <= 0) {
        killmonster(k);
        spawnexplosion(m.sectnum, m.x, m.y, m.z, m.ang, k);
        deletesprite(i);
        return;
    }
    if (m.lotag < 26) m.cstat |= CSTAT_SPRITE_TRANSLUCENT;  // badly hurt: it turns see-through
    gone(i, "monster_hit.wav");
}

// Bullet or grabber i against sprite k.
void hitsprite(int16_t i, int16_t k)
{
    spritetype &s = sprite[i];
    spritetype &t = sprite[k];
    if (t.lotag == 5 && s.picnum == PIC_GRABBER) {
        wsayfollow("pickup_item.wav", 4096, 256, &s.x, &s.y, 0);
        becomeloot(i);
        return;
    }
    if (t.picnum == PIC_PLAYER) {
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
            if (s.owner != p + 4096 && playersprite[p] == k) {
                hitplayer(i, p);
                return;
            }
        }
    }
    if (s.owner == k) return;  // its own shooter: it stays where it is
    switch (t.picnum) {
    case PIC_BOX:
        t.xrepeat = (uint8_t)(t.xrepeat + 2);
        t.yrepeat = (uint8_t)(t.yrepeat + 2);
        if (t.yrepeat >= 38) {
            t.picnum = PIC_CREATURE;
            changespritestat(k, STAT_CREATURE);
        }
        gone(i, "creature_breed.wav");
        break;
    case PIC_CREATURE:
        fallapart(k);
        deletesprite(i);
        break;
    case PIC_MONSTER: hitmonster(i, k); break;
    default: gone(i, "impact_wall.wav"); break;
    }
}

}  // namespace

void projectileimpact(int16_t i, int32_t movestat)
{
    spritetype &s = sprite[i];
    if (movestat == -1) {
        // It ended outside every sector: a hit on nothing.
        if (explodes(s.picnum))
            bombexplode(i);
        else
            gone(i, "impact_wall.wav");
        return;
    }
    if (hitasector(movestat)) {
        bounceoffsurface(s, hitsectorof(movestat));
        wsayfollow("bounce.wav", 4096, 256, &s.x, &s.y, 0);
        s.owner = -1;
        return;
    }
    if (hitawall(movestat) && wall[hitwallof(movestat)].lotag == 8) {
        bool slowbomb = s.picnum == PIC_BOMB && (int64_t)s.xvel * s.xvel + (int64_t)s.yvel * s.yvel < 512;
        if (!slowbomb) {
            reflect(s, wallangle(hitwallof(movestat)) + 512);
            if (s.picnum == PIC_BOMB) {
                s.xvel = (int16_t)(s.xvel - (s.xvel >> 3));
                s.yvel = (int16_t)(s.yvel - (s.yvel >> 3));
                s.zvel = (int16_t)(s.zvel - (s.zvel >> 3));
            }
            wsayfollow("bounce.wav", 4096, 256, &s.x, &s.y, 0);
            s.owner = -1;
            return;
        }
    }
    if (hitasprite(movestat) && sprite[hitspriteof(movestat)].picnum == PIC_REFLECTOR) {
        bounceoffreflector(s, sprite[hitspriteof(movestat)]);
        s.owner = -1;
        wsayfollow("bounce.wav", 4096, 256, &s.x, &s.y, 0);
        return;
    }
    if (movestat == 0) return;

    if (explodes(s.picnum)) {
        if (hitasprite(movestat) && sprite[hitspriteof(movestat)].lotag == 5)
            gone(i, "impact_wall.wav");
        else
            bombexplode(i);
        return;
    }
    if (hitawall(movestat)) {
        breakglass((int16_t)hitwallof(movestat));
        gone(i, "impact_wall.wav");
        return;
    }
    if (hitasprite(movestat)) hitsprite(i, (int16_t)hitspriteof(movestat));
}
