// neartag: the nearest tagged sector (reached through its portal), wall
// and sprite on a line of given length in front of a point, for the use
// action. Untagged solid walls neither stop nor shorten the search.
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/internal.h"

using namespace clipshared;

namespace {

// Bit 1 of tagsearch accepts a nonzero lotag, bit 2 a nonzero hitag, and 3 accepts either.
bool tagged(uint8_t tagsearch, int16_t lotag, int16_t hitag)
{
    return ((tagsearch & 1) && lotag) || ((tagsearch & 2) && hitag);
}

}  // namespace

// Searches along a line that shrinks: a hit moves the end (xe, ye) to the hit point, so later
// candidates are measured against the shorter line. A hit of another kind does not clear an index
// already set, so several may be set at once, while neartaghitdist belongs to the last hit
// recorded.
void neartag(int32_t xs, int32_t ys, int32_t zs, int16_t sectnum, int16_t ange, int16_t *neartagsector,
             int16_t *neartagwall, int16_t *neartagsprite, int32_t *neartaghitdist, int32_t neartagrange,
             uint8_t tagsearch)
{
    *neartagsector = *neartagwall = *neartagsprite = -1;
    *neartaghitdist = 0;
    if (!validsector(sectnum) || tagsearch < 1 || tagsearch > 3) return;

    int32_t cosang = sintable[(ange + 512) & 2047], sinang = sintable[ange & 2047];
    int32_t vx = mulscale14(cosang, neartagrange), vy = mulscale14(sinang, neartagrange);
    int32_t xe = wadd(xs, vx), ye = wadd(ys, vy), ze = 0;
    // On one line from the start, Manhattan distance orders points as true distance does, and the
    // sum is taken in 64 bits so it cannot overflow.
    auto dist = [&](int32_t x, int32_t y) { return (int64_t)klabs(wsub(x, xs)) + klabs(wsub(y, ys)); };
    // Projects the point onto the facing direction, which gives the reported distance in map
    // units.
    auto along = [&](int32_t x, int32_t y) { return dmulscale14(wsub(x, xs), cosang, wsub(y, ys), sinang); };

    startsectors(sectnum);
    // addsector raises clipsectnum during the walk, so the loop also reaches the sectors found on
    // the way.
    for (int32_t i = 0; i < clipsectnum; i++) {
        int32_t sec = clipsectorlist[i];
        int32_t startwall = sector[sec].wallptr, endwall = startwall + sector[sec].wallnum;
        for (int32_t w = startwall; w < endwall; w++) {
            const walltype &wal = wall[w], &wal2 = wall[wal.point2];
            int32_t ns = nextsect(wal);
            // Bit 1 marks a tagged sector behind the wall, bit 2 a tag on the wall itself; both
            // can be set.
            int32_t good = 0;
            if (ns >= 0 && tagged(tagsearch, sector[ns].lotag, sector[ns].hitag)) good |= 1;
            if (tagged(tagsearch, wal.lotag, wal.hitag)) good |= 2;
            if (good == 0 && ns < 0) continue;
            int32_t x1 = wal.x, y1 = wal.y, x2 = wal2.x, y2 = wal2.y;
            if (wmul(wsub(x1, xs), wsub(y2, ys)) < wmul(wsub(x2, xs), wsub(y1, ys))) continue;
            int32_t ix, iy, iz;
            if (!lintersect(xs, ys, zs, xe, ye, ze, x1, y1, x2, y2, &ix, &iy, &iz)) continue;
            if (good != 0) {
                if (good & 1) *neartagsector = (int16_t)ns;
                if (good & 2) *neartagwall = (int16_t)w;
                *neartaghitdist = along(ix, iy);
                xe = ix;
                ye = iy;
                ze = iz;
            }
            // An untagged portal does not shorten the line, but the sector behind it is still
            // searched.
            if (ns >= 0) addsector(ns);
        }

        forsectorsprites(sec, [&](int32_t j) {
            const spritetype &spr = sprite[j];
            if (!tagged(tagsearch, spr.lotag, spr.hitag)) return;
            int32_t sx = spr.x, sy = spr.y;
            int32_t topt = wadd(wmul(vx, wsub(sx, xs)), wmul(vy, wsub(sy, ys)));
            if (topt <= 0) return;
            int32_t bot = wadd(wmul(vx, vx), wmul(vy, vy));
            if (bot == 0) return;
            int32_t pic = safepic(spr.picnum);
            // k is a quarter of the sprite's height in z units, hence k * 2 for half of it and k *
            // 4 for the whole.
            int32_t k = tilesizy[pic] * spr.yrepeat;
            int32_t b = spr.z;
            if (spr.cstat & 128) b = wadd(b, k * 2);
            b = wsub(b, picyoff(pic) * spr.yrepeat * 4);
            // Height is tested at the start's own zs, as if the line were level.
            if (zs > b || zs < wsub(b, k * 4)) return;
            int32_t topu = wsub(wmul(vx, wsub(sy, ys)), wmul(vy, wsub(sx, xs)));
            int32_t offx = scale(vx, topu, bot), offy = scale(vy, topu, bot);
            // d is the squared sideways distance from the sprite to the line. For a 64-texel tile
            // at xrepeat 64, wdth is 4096 and the limit 131072, so about 362 units off still
            // counts.
            int32_t d = wadd(wmul(offx, offx), wmul(offy, offy));
            int32_t wdth = tilesizx[pic] * spr.xrepeat;
            if (d > mulscale7(wdth, wdth)) return;
            int32_t ix = wadd(xs, scale(vx, topt, bot)), iy = wadd(ys, scale(vy, topt, bot));
            if (dist(ix, iy) >= dist(xe, ye)) return;
            *neartagsprite = (int16_t)j;
            *neartaghitdist = along(ix, iy);
            xe = ix;
            ye = iy;
        });
    }
}
