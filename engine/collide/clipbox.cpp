// The box tests: does a segment pass through the square of half-size
// walldist around a point, and on which side of it does the point lie?
// The products are 32-bit and wrap, as they always did.
#include <cstdint>

#include "engine/engine.h"

int32_t clipinsideboxline(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t walldist)
{
    // Relative to the square's corner, the square is 0..r on both axes.
    int32_t r = wmul(walldist, 2);
    x1 = wsub(wadd(x1, walldist), x);
    y1 = wsub(wadd(y1, walldist), y);
    x2 = wsub(wadd(x2, walldist), x);
    y2 = wsub(wadd(y2, walldist), y);
    if (x1 < 0 && x2 < 0) return 0;
    if (y1 < 0 && y2 < 0) return 0;
    if (x1 >= r && x2 >= r) return 0;
    if (y1 >= r && y2 >= r) return 0;

    int32_t dx = wsub(x2, x1), dy = wsub(y2, y1);
    if (wmul(dx, wsub(walldist, y1)) >= wmul(dy, wsub(walldist, x1))) {
        // The centre is in front: the segment must pass the square's
        // corner nearest its front side.
        int32_t a = (dx > 0) ? wmul(dx, wneg(y1)) : wmul(dx, wsub(r, y1));
        int32_t b = (dy > 0) ? wmul(dy, wsub(r, x1)) : wmul(dy, wneg(x1));
        return a < b;
    }
    int32_t a = (dx > 0) ? wmul(dx, wsub(r, y1)) : wmul(dx, wneg(y1));
    int32_t b = (dy > 0) ? wmul(dy, wneg(x1)) : wmul(dy, wsub(r, x1));
    return (a >= b) ? 2 : 0;
}

int32_t clipinsidebox(int32_t x, int32_t y, int16_t wallnum, int32_t walldist)
{
    if (wallnum < 0 || wallnum >= MAXWALLS) return 0;
    const walltype &w = wall[wallnum];
    if (w.point2 < 0 || w.point2 >= MAXWALLS) return 0;
    const walltype &p2 = wall[w.point2];
    return clipinsideboxline(x, y, w.x, w.y, p2.x, p2.y, walldist);
}
