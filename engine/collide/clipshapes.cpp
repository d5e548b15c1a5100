// Sprite shapes and the step test shared by the movement clipper and the
// traces.
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/engine.h"

namespace clipshared {

// The segment starts half the tile's width plus the offset back from the sprite's position, then
// runs the full width. A 64-texel tile at xrepeat 64 with no offset spans 1024 units, 512 to each
// side.
void wallspriteends(const spritetype &spr, int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    int32_t pic = safepic(spr.picnum);
    int32_t a = spr.ang & 2047;
    int32_t xoff = picxoff(pic) + spr.xoffset;
    if (spr.cstat & 4) xoff = -xoff;
    // The sprite runs along (sin a, -cos a), xrepeat / 4 units per texel.
    int32_t vx = sintable[a] * spr.xrepeat;
    int32_t vy = sintable[(a + 1536) & 2047] * spr.xrepeat;
    int32_t w = tilesizx[pic];
    int32_t h = (w >> 1) + xoff;
    *x1 = wsub(spr.x, mulscale16(vx, h));
    *y1 = wsub(spr.y, mulscale16(vy, h));
    *x2 = wadd(*x1, mulscale16(vx, w));
    *y2 = wadd(*y1, mulscale16(vy, w));
}

// The corners go round the quad in order, which insidequad needs because it joins each one to the
// next and the last to the first.
void floorspritecorners(const spritetype &spr, int32_t *rx, int32_t *ry)
{
    int32_t pic = safepic(spr.picnum);
    int32_t a = spr.ang & 2047;
    int32_t xoff = picxoff(pic) + spr.xoffset;
    int32_t yoff = picyoff(pic) + spr.yoffset;
    if (spr.cstat & 4) xoff = -xoff;
    if (spr.cstat & 8) yoff = -yoff;
    int32_t cosang = sintable[(a + 512) & 2047], sinang = sintable[a];
    int32_t sx = tilesizx[pic], sy = tilesizy[pic];
    int32_t dax = ((sx >> 1) + xoff) * spr.xrepeat;
    int32_t day = ((sy >> 1) + yoff) * spr.yrepeat;
    rx[0] = wadd(spr.x, dmulscale16(sinang, dax, cosang, day));
    ry[0] = wadd(spr.y, dmulscale16(sinang, day, -cosang, dax));
    int32_t l = sx * spr.xrepeat;
    rx[1] = wadd(rx[0], mulscale16(-sinang, l));
    ry[1] = wadd(ry[0], mulscale16(cosang, l));
    l = sy * spr.yrepeat;
    // Both far corners take the same rounded offset, so opposite edges stay equal.
    int32_t ox = mulscale16(-cosang, l), oy = mulscale16(-sinang, l);
    rx[2] = wadd(rx[1], ox);
    ry[2] = wadd(ry[1], oy);
    rx[3] = wadd(rx[0], ox);
    ry[3] = wadd(ry[0], oy);
}

// Flips odd at each edge that crosses the positive x axis. The corners (-10,-10), (10,-10),
// (10,10), (-10,10) flip it once, at the edge x = 10, so the origin is inside.
bool insidequad(const int32_t *rx, const int32_t *ry)
{
    bool odd = false;
    for (int32_t i = 0; i < 4; i++) {
        int32_t j = (i + 1) & 3;
        int32_t px = rx[i], py = ry[i], qx = rx[j], qy = ry[j];
        // Zero counts as positive here, so a vertex on the axis is not counted for both edges when
        // the outline passes through it.
        if ((py ^ qy) >= 0) continue;  // the edge does not cross the x axis
        // With x of both signs, the cross product tells on which side of the origin the edge
        // passes, without a division.
        if ((px ^ qx) < 0)
            odd ^= (wmul(px, qy) < wmul(qx, py)) != (py < qy);
        else if (px >= 0)
            odd = !odd;
    }
    return odd;
}

bool steptoohigh(int32_t sec, int32_t nextsec, int32_t dax, int32_t day, int32_t z, int32_t ceildist, int32_t flordist)
{
    int32_t here = getflorzofslope((int16_t)sec, dax, day);
    int32_t there = getflorzofslope((int16_t)nextsec, dax, day);
    // With there at 4096, here well below it and flordist 1024, a body at z 3073 is stopped and
    // one at 3072 passes.
    if (there < wsub(here, 256) && !(sector[nextsec].floorstat & 1) && z >= wsub(there, wsub(flordist, 1))) return true;
    here = getceilzofslope((int16_t)sec, dax, day);
    there = getceilzofslope((int16_t)nextsec, dax, day);
    return there > wadd(here, 256) && !(sector[nextsec].ceilingstat & 1) && z <= wadd(there, wsub(ceildist, 1));
}

}  // namespace clipshared
