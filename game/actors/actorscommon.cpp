// Pieces the weapons and the actors share: making a sprite, the deaths of
// monsters and box creatures, breaking glass, and who is near and in sight.
#include <cstring>

#include "game/actors/actors.h"

int32_t spawnsprite(int16_t sectnum, int16_t statnum, int32_t x, int32_t y, int32_t z)
{
    if (sectnum < 0 || sectnum >= numsectors) return -1;
    int32_t i = insertsprite(sectnum, statnum);
    if (i < 0) return -1;
    // A freed slot keeps whatever its last sprite left; nothing of that
    // may leak into the new one.
    spritetype &s = sprite[i];
    std::memset(&s, 0, sizeof(s));
    s.x = x;
    s.y = y;
    s.z = z;
    s.sectnum = sectnum;
    s.statnum = statnum;
    osprite[i] = spritepos{x, y, z};
    if (show2dsector[sectnum >> 3] & pow2char[sectnum & 7])
        show2dsprite[i >> 3] |= pow2char[i & 7];
    else
        show2dsprite[i >> 3] &= (uint8_t)~pow2char[i & 7];
    return i;
}

void spawnexplosion(int16_t sectnum, int32_t x, int32_t y, int32_t z, int16_t daang, int16_t owner)
{
    int32_t j = spawnsprite(sectnum, STAT_EXPLOSION, x, y, z);
    if (j < 0) return;
    spritetype &e = sprite[j];
    e.shade = -4;
    e.picnum = PIC_SPARK;
    e.clipdist = 32;
    e.xrepeat = e.yrepeat = 64;
    e.ang = daang;
    e.owner = owner;
    e.lotag = 31;
}

void killmonster(int16_t i)
{
    spritetype &s = sprite[i];
    wsayfollow("monster_death.wav", 3840, 256, &s.x, &s.y, 0);
    // From its middle down to the floor: it no longer stands centred.
    s.z = wadd(s.z, tileheight(s.picnum) * s.yrepeat * 2);
    s.picnum = PIC_DEADMONSTER;
    s.cstat &= (int16_t) ~(CSTAT_SPRITE_BLOCK | CSTAT_SPRITE_TRANSLUCENT | CSTAT_SPRITE_CENTRE);
    changespritestat(i, STAT_LOOT);
}

void breakcreature(int16_t i)
{
    spritetype &s = sprite[i];
    s.picnum = PIC_DEBRIS;
    s.cstat = 0;
    s.xvel = (int16_t)((krand() & 255) - 128);
    s.yvel = (int16_t)((krand() & 255) - 128);
    s.zvel = (int16_t)((krand() & 4095) - 3072);
    // Its genes stay in lotag and become the debris' life.
    changespritestat(i, STAT_DEBRIS);
}

void breakglass(int16_t w)
{
    if (w < 0 || w >= numwalls || wall[w].picnum != PIC_GLASS) return;
    // Start-up makes the broken picture only when the tile could be had.
    if (tilesizx[PIC_BROKENGLASS] > 0 && tilesizy[PIC_BROKENGLASS] > 0) wall[w].picnum = PIC_BROKENGLASS;
}

int16_t playerofsprite(int16_t k)
{
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p])
        if (playersprite[p] == k) return p;
    return -1;
}

int16_t nearestplayer(int32_t x, int32_t y)
{
    int16_t best = connecthead;
    int64_t bestd = INT64_MAX;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        int64_t dx = (int64_t)posx[p] - x, dy = (int64_t)posy[p] - y;
        int64_t d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        if (d < bestd) {
            bestd = d;
            best = p;
        }
    }
    return best;
}

bool spriteseesplayer(int16_t i, int16_t p)
{
    const spritetype &s = sprite[i];
    int32_t z = wsub(s.z, tileheight(s.picnum) << 7);
    return cansee(s.x, s.y, z, s.sectnum, posx[p], posy[p], posz[p], cursectnum[p]) != 0;
}

int32_t ksqrtdist(int64_t dx, int64_t dy, int64_t dz)
{
    auto square = [](int64_t d) {
        uint64_t a = (uint64_t)(d < 0 ? -d : d);
        return a * a;
    };
    auto add = [](uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; };
    uint64_t v = add(add(square(dx), square(dy)), square(dz) >> 8);
    int32_t k = 0;
    while (v > UINT32_MAX) {
        v >>= 2;
        k++;
    }
    uint64_t root = (uint64_t)(uint32_t)ksqrt((int32_t)(uint32_t)v) << k;
    return root > INT32_MAX ? INT32_MAX : (int32_t)root;
}
