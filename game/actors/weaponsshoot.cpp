// Firing the five weapons: the machine gun's instant trace with what it
// leaves where it strikes, and the four weapons that throw a projectile
// for the actors' list to fly, each as its row of the weapon table says.
#include "game/actors/actors.h"
#include "game/actors/weapontables.h"

namespace {

constexpr int32_t SPREAD = 32;      // a trace strays up to half this either way, in angle units
constexpr int32_t AIMSLOPE = 2000;  // trace slope per unit of pitch away from level (100)
constexpr int16_t GUNDAMAGE = 10;   // health a trace takes from a player or a monster
constexpr int16_t SEETHROUGH = 26;  // a monster hurt below this health turns translucent

// A sprite with the look every weapon effect shares.
int32_t spawneffect(int16_t sectnum, int16_t statnum, int32_t x, int32_t y, int32_t z, int16_t daang, int16_t owner,
                    int16_t cstat, int16_t picnum, int8_t shade, uint8_t repeat, int16_t life)
{
    int32_t j = spawnsprite(sectnum, statnum, x, y, z);
    if (j < 0) return -1;
    spritetype &e = sprite[j];
    e.cstat = cstat;
    e.picnum = picnum;
    e.shade = shade;
    e.clipdist = 32;
    e.xrepeat = e.yrepeat = repeat;
    e.ang = daang;
    e.owner = owner;
    e.lotag = life;
    return j;
}

// What the machine gun's bullet does to the sprite it struck.
void gunhitsprite(int16_t k, int16_t hitsect, int32_t hitx, int32_t hity, int32_t hitz, int16_t daang, int16_t owner)
{
    spritetype &s = sprite[k];
    if (s.picnum == PIC_CREATURE) {
        fallapart(k);
        spawnexplosion(hitsect, hitx, hity, wadd(hitz, 8192), daang, owner);
    } else if (s.picnum == PIC_PLAYER) {
        int16_t p = playerofsprite(k);
        if (p >= 0) {
            wsayfollow("player_pain.wav", 4096, 256, &s.x, &s.y, 0);
            changehealth(p, -GUNDAMAGE);
        }
    } else if (s.picnum == PIC_MONSTER && s.lotag > 0) {
        s.lotag = (int16_t)(s.lotag - GUNDAMAGE);
        if (s.lotag > 0) {
            wsayfollow("monster_hit.wav", 4096, 256, &s.x, &s.y, 0);
            if (s.lotag < SEETHROUGH) s.cstat |= CSTAT_SPRITE_TRANSLUCENT;
        } else {
            killmonster(k);
            spawnexplosion(hitsect, hitx, hity, wadd(hitz, 8192), daang, owner);
        }
    }
}

void machinegun(int16_t snum, int32_t x, int32_t y, int32_t z, int16_t daang, int32_t dahoriz, int16_t dasectnum)
{
    int16_t owner = (int16_t)(snum + OWNERBASE);
    wsayfollow("shot_chaingun.wav", 4096, 256, &x, &y, 0);
    int32_t a2 = (daang + (krand() & (SPREAD - 1)) - SPREAD / 2) & 2047;
    int32_t slope = wadd((krand() - 32768) >> 1, wmul(100 - dahoriz, AIMSLOPE));
    int16_t hitsect = -1, hitwall = -1, hitsprite = -1;
    int32_t hitx = 0, hity = 0, hitz = 0;
    // Fired from outside every sector: the trace has nowhere to start.
    if (hitscan(x, y, z, dasectnum, sinof(a2 + 512), sinof(a2), slope, &hitsect, &hitwall, &hitsprite, &hitx, &hity,
                &hitz, CLIPMASK_SHOT) < 0 ||
        hitsect < 0)
        return;

    if (hitwall >= 0 && wall[hitwall].picnum == PIC_GLASS) {
        breakglass(hitwall);
        wsayfollow("glass.wav", 4096, 256, &hitx, &hity, 0);
        return;
    }
    int16_t floorpic = sector[hitsect].floorpicnum;
    if ((hitwall >= 0 && wall[hitwall].picnum == PIC_LAVA) ||
        (hitwall < 0 && hitsprite < 0 && z <= hitz && (floorpic == PIC_LAVA || floorpic == PIC_MIRRORFLOOR))) {
        wsayfollow("lava.wav", 4096, 256, &hitx, &hity, 0);
        spawneffect(hitsect, STAT_SPLASH, hitx, hity, hitz, daang, owner, CSTAT_SPRITE_TRANSLUCENT, PIC_SPLASH, 0, 64,
                    63);
        return;
    }

    wsayfollow("impact_wall.wav", 4096, 256, &hitx, &hity, 0);
    if (inuse(hitsprite)) gunhitsprite(hitsprite, hitsect, hitx, hity, hitz, daang, owner);
    int32_t j = spawneffect(hitsect, STAT_SPARK, hitx, hity, wadd(hitz, 2048), daang, owner, CSTAT_SPRITE_TRANSLUCENT,
                            PIC_SPARK, -4, 16, 63);
    // Pulled back toward the shooter, so that it shows in front of what
    // was struck.
    if (j >= 0) movesprite((int16_t)j, -sinof(daang + 512) * 48, -sinof(daang) * 48, 0, 1024, 1024, CLIPMASK_SHOT);
}

void throwprojectile(int16_t snum, int32_t x, int32_t y, int32_t z, int16_t daang, int32_t dahoriz, int16_t dasectnum,
                     const weapondef &w)
{
    int32_t j = spawnsprite(dasectnum, STAT_PROJECTILE, x, y, z);
    if (j >= 0) {
        spritetype &p = sprite[j];
        p.cstat = w.cstat;
        p.picnum = w.picnum;
        p.clipdist = w.clipdist;
        p.xrepeat = p.yrepeat = w.repeat;
        p.ang = daang;
        p.owner = (int16_t)(snum + OWNERBASE);
        p.xvel = (int16_t)((sinof(daang + 512) * w.speedmul) >> w.speedshift);
        p.yvel = (int16_t)((sinof(daang) * w.speedmul) >> w.speedshift);
        p.zvel = (int16_t)wmul(w.zlevel - dahoriz, w.zfactor);
    }
    wsayfollow(w.sound, 4096, 256, &x, &y, 0);
}

}  // namespace

void shootgun(int16_t snum, int32_t x, int32_t y, int32_t z, int16_t daang, int32_t dahoriz, int16_t dasectnum,
              uint8_t guntype)
{
    if (guntype >= NUMWEAPONS) return;
    const weapondef &w = weaponinfo[guntype];
    if (w.kind == shot::trace)
        machinegun(snum, x, y, z, daang, dahoriz, dasectnum);
    else
        throwprojectile(snum, x, y, z, daang, dahoriz, dasectnum, w);
}
