// A bomb's explosion: the flash and its particles, then the blast on every
// player, monster and box creature that sees it within reach.
#include <initializer_list>

#include "game/actors/actors.h"

namespace {

constexpr int64_t BLASTRADIUS = 2048;
constexpr int64_t BLASTREACH = BLASTRADIUS * BLASTRADIUS;  // squared distance, height counted a sixteenth
constexpr int32_t NUMPARTICLES = 12;                       // thrown out by every explosion

int64_t blastdistance(const spritetype &b, int32_t x, int32_t y, int32_t z)
{
    int64_t dx = (int64_t)x - b.x, dy = (int64_t)y - b.y, dz = ((int64_t)z - b.z) >> 4;
    // Out of reach along one axis is out of reach: across the whole
    // coordinate range the sum of the squares would not fit in 64 bits.
    auto beyond = [](int64_t d) { return d <= -BLASTRADIUS || d >= BLASTRADIUS; };
    if (beyond(dx) || beyond(dy) || beyond(dz)) return BLASTREACH;
    return dx * dx + dy * dy + dz * dz;
}

int32_t raised(const spritetype &s) { return wsub(s.z, tileheight(s.picnum) << 7); }

// Does the bomb, raised by its picture's height, see sprite k raised alike?
bool blastreaches(const spritetype &b, int16_t k)
{
    const spritetype &s = sprite[k];
    if (blastdistance(b, s.x, s.y, s.z) >= BLASTREACH) return false;
    return cansee(b.x, b.y, raised(b), b.sectnum, s.x, s.y, raised(s), s.sectnum) != 0;
}

void blastplayers(const spritetype &b)
{
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        int64_t d = blastdistance(b, posx[p], posy[p], posz[p]);
        if (d >= BLASTREACH) continue;
        if (!cansee(b.x, b.y, raised(b), b.sectnum, posx[p], posy[p], posz[p], cursectnum[p])) continue;
        int32_t k = (32768 / (int32_t)((d >> 16) + 4)) >> 5;
        if (p == myconnectindex) {
            // The push goes into this machine's input, so that it reaches
            // every machine as input does.
            int32_t a = getangle(posx[p] - b.x, posy[p] - b.y);
            int32_t px = (sinof(a + 512) * k) >> 14, py = (sinof(a) * k) >> 14;
            int32_t c = sinof(ang[p] + 512), s = sinof(ang[p]);
            fvel += (px * c + py * s) >> 14;
            svel += (py * c - px * s) >> 14;
        }
        changehealth(p, (int16_t)-k);
    }
}

}  // namespace

void bombexplode(int32_t i)
{
    // A copy: the particles and kills below must not see the bomb change.
    const spritetype b = sprite[i];
    spawnexplosion(b.sectnum, b.x, b.y, b.z, b.ang, b.owner);

    for (int32_t n = 0; n < NUMPARTICLES; n++) {
        int32_t j = spawnsprite(b.sectnum, STAT_PARTICLE, b.x, b.y, wadd(b.z, 2048));
        if (j < 0) break;
        spritetype &p = sprite[j];
        p.cstat = CSTAT_SPRITE_TRANSLUCENT;
        p.shade = -4;
        p.clipdist = 32;
        p.xrepeat = p.yrepeat = 24;
        p.picnum = PIC_SPARK;
        p.ang = b.ang;
        p.owner = b.owner;
        p.xvel = (int16_t)((krand() >> 7) - 256);
        p.yvel = (int16_t)((krand() >> 7) - 256);
        p.zvel = (int16_t)((krand() >> 2) - 8192);
        p.lotag = 96;
    }

    blastplayers(b);

    for (int16_t list : {STAT_MONSTER, STAT_IDLE}) {
        for (int16_t k = headspritestat[list], next; k >= 0; k = next) {
            next = nextspritestat[k];
            if (sprite[k].picnum == PIC_MONSTER && blastreaches(b, k)) killmonster(k);
        }
    }
    for (int16_t k = headspritestat[STAT_CREATURE], next; k >= 0; k = next) {
        next = nextspritestat[k];
        if (blastreaches(b, k)) breakcreature(k);
    }

    wsayfollow("explosion.wav", 4096, 256, &sprite[i].x, &sprite[i].y, 0);
    deletesprite((int16_t)i);
}
