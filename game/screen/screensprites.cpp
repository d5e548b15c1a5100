// The frame's visible sprites before they are drawn: players and monsters
// become voxel models where the models are loaded, moving sprites are
// smoothed between ticks, sparks near the eye turn solid and every sprite
// takes the light of its sector.
#include <cstdlib>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

// The third 32-bit value of a loaded model's first level, read byte by
// byte; 0 when the model is not there.
int32_t voxelthird(int32_t model)
{
    const uint8_t *p = (const uint8_t *)voxoff[model][0];
    if (!p) return 0;
    return (int32_t)((uint32_t)p[8] | (uint32_t)p[9] << 8 | (uint32_t)p[10] << 16 | (uint32_t)p[11] << 24);
}

}  // namespace

// The smoothing factor of a sprite that moves once every statrate + 1
// ticks, -1 for one that is not smoothed.
int32_t spritesmoothfactor(int32_t spritenum, int32_t statnum)
{
    if (statnum < 0 || statnum >= NUMSTATRATES) return -1;
    int32_t k = statrate[statnum];
    if (k < 0) return -1;
    if (k == 0) return smoothratio;
    int32_t sh = k == 1 ? 1 : (k == 3 ? 2 : (k == 7 ? 3 : 4));
    return ((wsub(nummoves, spritenum) & k) << (16 - sh)) + (smoothratio >> sh);
}

void analyzesprites(int32_t dax, int32_t day)
{
    int32_t third0 = voxelthird(0);
    for (int32_t i = 0; i < spritesortcnt; i++) {
        spritetype &t = tsprite[i];
        if (t.picnum == PIC_MONSTER && voxoff[1][0]) {
            t.cstat |= CSTAT_SPRITE_VOXEL;
            t.picnum = 1;
        } else if (t.picnum == PIC_PLAYER && !(t.cstat & CSTAT_SPRITE_TRANSLUCENT) && third0 > 0) {
            // Without model 0 the players stay flat sprites.
            t.cstat |= CSTAT_SPRITE_VOXEL;
            int32_t xr = t.xrepeat * 56 / third0, yr = t.yrepeat * 56 / third0;
            t.xrepeat = (uint8_t)(xr > 255 ? 255 : xr);
            t.yrepeat = (uint8_t)(yr > 255 ? 255 : yr);
            t.shade = (int8_t)(t.shade - 6 < -128 ? -128 : t.shade - 6);
            t.picnum = 0;
        }

        int16_t j = t.owner;
        if (j >= 0 && j < MAXSPRITES) {
            int32_t f = spritesmoothfactor(j, t.statnum);
            if (f >= 0) {
                t.x = wadd(osprite[j].x, mulscale16(wsub(t.x, osprite[j].x), f));
                t.y = wadd(osprite[j].y, mulscale16(wsub(t.y, osprite[j].y), f));
                t.z = wadd(osprite[j].z, mulscale16(wsub(t.z, osprite[j].z), f));
            }
        }

        if ((t.statnum == STAT_SPARK || t.statnum == STAT_SPLASH || t.statnum == STAT_EXPLOSION ||
             t.statnum == STAT_PARTICLE) &&
            std::abs((int64_t)t.x - dax) <= 256 && std::abs((int64_t)t.y - day) <= 256)
            t.cstat &= ~CSTAT_SPRITE_TRANSLUCENT;

        int32_t shade = t.shade + 6;
        if (t.sectnum >= 0 && t.sectnum < numsectors) {
            const sectortype &s = sector[t.sectnum];
            shade += (s.ceilingstat & 1) ? s.ceilingshade : s.floorshade;
        }
        t.shade = (int8_t)(shade > 127 ? 127 : (shade < -128 ? -128 : shade));
    }
}
