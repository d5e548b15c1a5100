// The floor reflection drawn only where a floor mirror can show: the part
// of the window that the floors of the mirror sectors can cover in the
// view from the eye, the reflected view drawn only into the rows and
// columns its flip reads for that part, and the flip of that part alone.
#include <cstdint>
#include <cstring>

#include "engine/internal.h"
#include "engine/worldflags.h"
#include "platform/sdl_driver.h"

namespace {

// An eye less than this far above a mirror floor (z units) is too close
// for the projection to be trusted: the whole window is used.
constexpr int32_t MIRRORNEARZ = 256;
// Pixels added on every side of the projected floors: the renderer's own
// rounding of columns and rows stays well inside it.
constexpr int32_t MIRRORMARGIN = 2;
// The largest sideways shift of the flip's wave, in pixels.
constexpr int32_t WAVEREACH = 2;
// Points nearer than this depth (view units) are clipped away before they
// are projected: everything nearer lands far outside the window anyway.
constexpr double NEARDEPTH = 1.0 / 64.0;
// Projected coordinates are kept within this, far outside any window.
constexpr double FARPIXEL = 1.0e7;

int16_t keepumost[MAXXDIM], keepdmost[MAXXDIM];

struct bounds {
    double x1 = FARPIXEL, y1 = FARPIXEL, x2 = -FARPIXEL, y2 = -FARPIXEL;
    void add(double x, double y)
    {
        if (x < -FARPIXEL) x = -FARPIXEL;
        if (x > FARPIXEL) x = FARPIXEL;
        if (y < -FARPIXEL) y = -FARPIXEL;
        if (y > FARPIXEL) y = FARPIXEL;
        if (x < x1) x1 = x;
        if (x > x2) x2 = x;
        if (y < y1) y1 = y;
        if (y > y2) y2 = y;
    }
};

// The view's projection as drawrooms sets it up for an eye, in floating
// point: lateral and depth coordinates of a world point, and its column and
// row at a height dz below the eye.
struct projection {
    double ex, ey, cs, sn, csv, snv, half, horizon, zscale;
    void toview(int32_t wx, int32_t wy, double *xp, double *yp) const
    {
        const double dx = (double)wx - ex, dy = (double)wy - ey;
        *xp = (dy * cs - dx * sn) / 64.0;
        *yp = (dx * csv + dy * snv) / 64.0;
    }
    void add(bounds &b, double xp, double yp, double dz) const
    {
        b.add(half + xp * half / yp, horizon + dz * zscale / yp);
    }
};

reflectrect wholewindow() { return {0, 0, xdimen - 1, ydimen - 1}; }

projection viewfrom(int32_t x, int32_t y, int16_t ang, int32_t horiz)
{
    projection p;
    const int32_t a = ang & 2047;
    const int32_t cs = sintable[(a + 512) & 2047], sn = sintable[a];
    p.ex = x, p.ey = y;
    p.cs = cs, p.sn = sn;
    p.csv = mulscale16(cs, viewingrange), p.snv = mulscale16(sn, viewingrange);
    p.half = halfxdimen;
    p.horizon = wadd(ydimen >> 1, mulscale16(wsub(horiz, 100), xdimenscale));
    p.zscale = (double)xdimenscale / 32.0;
    return p;
}

// The line from wall point w to wall point q at height dz below the eye,
// clipped to the near depth, into the box.
void addline(const projection &p, bounds &b, int32_t w, int32_t q, double dz)
{
    double x1, y1, x2, y2;
    p.toview(wall[w].x, wall[w].y, &x1, &y1);
    p.toview(wall[q].x, wall[q].y, &x2, &y2);
    if (y1 < NEARDEPTH && y2 < NEARDEPTH) return;
    if (y1 < NEARDEPTH) {
        x1 += (x2 - x1) * (NEARDEPTH - y1) / (y2 - y1);
        y1 = NEARDEPTH;
    } else if (y2 < NEARDEPTH) {
        x2 += (x1 - x2) * (NEARDEPTH - y2) / (y1 - y2);
        y2 = NEARDEPTH;
    }
    p.add(b, x1, y1, dz);
    p.add(b, x2, y2, dz);
}

// The box widened by the margin and kept inside the window.
reflectrect inwindow(const bounds &b)
{
    const reflectrect none{0, 0, -1, -1};
    if (b.x1 > b.x2) return none;
    reflectrect r{(int32_t)b.x1 - 1 - MIRRORMARGIN, (int32_t)b.y1 - 1 - MIRRORMARGIN, (int32_t)b.x2 + 1 + MIRRORMARGIN,
                  (int32_t)b.y2 + 1 + MIRRORMARGIN};
    if (r.x1 < 0) r.x1 = 0;
    if (r.y1 < 0) r.y1 = 0;
    if (r.x2 > xdimen - 1) r.x2 = xdimen - 1;
    if (r.y2 > ydimen - 1) r.y2 = ydimen - 1;
    if (r.x1 > r.x2 || r.y1 > r.y2) return none;
    return r;
}

}  // namespace

reflectrect floormirrorrect(const int16_t *sects, int32_t n, int32_t x, int32_t y, int32_t z, int16_t ang,
                            int32_t horiz)
{
    const reflectrect none{0, 0, -1, -1};
    if (xdimen < 1 || ydimen < 1) return none;
    // Two eyes side by side move the view's columns: no guess is made.
    if (stereomode != 0 || vidoption == 6) return wholewindow();

    const projection p = viewfrom(x, y, ang, horiz);
    bounds b;
    for (int32_t i = 0; i < n; i++) {
        const int32_t s = sects[i];
        if (s < 0 || s >= numsectors) continue;
        const sectortype &sec = sector[s];
        // A sloped or sky floor is not projected here.
        if ((sec.floorstat & 3) != 0) return wholewindow();
        const int64_t dz = (int64_t)sec.floorz - z;
        // A floor above the eye faces away and is never drawn; one just
        // under it is left to the whole window.
        if (dz < 0) continue;
        if (dz < MIRRORNEARZ) return wholewindow();
        const int32_t w0 = sec.wallptr, w1 = w0 + sec.wallnum;
        if (w0 < 0 || w1 > numwalls) return wholewindow();
        // Every edge of the floor, clipped to the near depth: the floor's
        // picture lies inside the box of the clipped edges' ends.
        for (int32_t w = w0; w < w1; w++) {
            const int32_t q = wall[w].point2;
            if (q < 0 || q >= numwalls) return wholewindow();
            addline(p, b, w, q, (double)dz);
        }
    }
    return inwindow(b);
}

reflectrect joinrect(const reflectrect &a, const reflectrect &b)
{
    const bool ea = a.x1 > a.x2 || a.y1 > a.y2, eb = b.x1 > b.x2 || b.y1 > b.y2;
    if (ea) return b;
    if (eb) return a;
    return {a.x1 < b.x1 ? a.x1 : b.x1, a.y1 < b.y1 ? a.y1 : b.y1, a.x2 > b.x2 ? a.x2 : b.x2, a.y2 > b.y2 ? a.y2 : b.y2};
}

reflectrect floormirrorrectinmirror(const int16_t *sects, int32_t n, int32_t x, int32_t y, int32_t z, int16_t ang,
                                    int32_t horiz, int16_t dawall)
{
    const reflectrect none{0, 0, -1, -1};
    int32_t tx, ty;
    int16_t ta;
    if (!mirroreye(x, y, ang, dawall, &tx, &ty, &ta)) return none;
    // The mirror's own part of the view: where its picture shows, and
    // along whose edges the parts of the picture it did not draw show
    // through (the room behind the mirror has no pixels of its own).
    const int32_t q = wall[dawall].point2, back = wall[dawall].nextsector;
    if (q < 0 || q >= numwalls || back < 0 || back >= numsectors) return wholewindow();
    const int32_t front = sectorofwall(dawall);
    if (front < 0 || front >= numsectors) return wholewindow();
    // Sloped sides are left to the whole window.
    if (((sector[front].ceilingstat | sector[front].floorstat | sector[back].ceilingstat | sector[back].floorstat) &
         2) != 0)
        return wholewindow();
    const int32_t top = sector[front].ceilingz < sector[back].ceilingz ? sector[front].ceilingz : sector[back].ceilingz;
    const int32_t bottom = sector[front].floorz > sector[back].floorz ? sector[front].floorz : sector[back].floorz;
    const projection p = viewfrom(x, y, ang, horiz);
    bounds b;
    addline(p, b, dawall, q, (double)top - z);
    addline(p, b, dawall, q, (double)bottom - z);
    const reflectrect own = inwindow(b);
    // The floors in the mirror's picture, before and after the turn.
    const reflectrect r = floormirrorrect(sects, n, tx, ty, z, ta, horiz);
    // What the mirror's part shows comes from its columns turned:
    // completemirror moves column c of the window to column w - c (and the
    // span's last pixel to w - 1 - c), and leaves the rest where it is.
    const int32_t w = windowx2 - windowx1 + 1;
    const auto turned = [&](const reflectrect &a) {
        if (a.x1 > a.x2 || a.y1 > a.y2) return a;
        reflectrect t{w - 1 - a.x2, a.y1, w - a.x1, a.y2};
        if (t.x1 < 0) t.x1 = 0;
        if (t.x2 > xdimen - 1) t.x2 = xdimen - 1;
        return joinrect(a, t);
    };
    // Wherever the mirror's span lies, the floors of the view itself can
    // be turned into place too before the view is drawn over them.
    const reflectrect m = floormirrorrect(sects, n, x, y, z, ang, horiz);
    return joinrect(joinrect(turned(own), turned(r)), turned(m));
}

reflectrect reflectionpart(const int16_t *floors, int32_t nfloors, const int16_t *mirrors, int32_t nmirrors, int32_t x,
                           int32_t y, int32_t z, int16_t ang, int32_t horiz)
{
    reflectrect r = floormirrorrect(floors, nfloors, x, y, z, ang, horiz);
    for (int32_t i = 0; i < nmirrors; i++) {
        const int16_t w = mirrors[i];
        if (w < 0 || w >= numwalls) continue;
        // An eye in the room behind a mirror sees only surfaces of no
        // pixels: everything shows what was drawn before.
        const int16_t room = wall[w].nextsector;
        if (room >= 0 && room < numsectors && inside(x, y, room) == 1) return wholewindow();
        r = joinrect(r, floormirrorrectinmirror(floors, nfloors, x, y, z, ang, horiz, w));
    }
    return r;
}

void drawfloorreflection(const reflectview &v, const reflectrect &r)
{
    if (r.x1 > r.x2 || r.y1 > r.y2) return;
    const int32_t w = windowx2 - windowx1 + 1, h = windowy2 - windowy1 + 1;
    const bool whole = r.x1 <= 0 && r.y1 <= 0 && r.x2 >= w - 1 && r.y2 >= h - 1;

    // The rows and columns the flip of r reads: the rows mirrored about
    // the window's middle, the columns widened by the wave's reach.
    const bool limit = !whole && w >= 1 && w <= MAXXDIM && windowx1 >= 0 && windowx2 < MAXXDIM;
    if (limit) {
        const int32_t sx1 = r.x1 - WAVEREACH < 0 ? 0 : r.x1 - WAVEREACH;
        const int32_t sx2 = r.x2 + WAVEREACH > w - 1 ? w - 1 : r.x2 + WAVEREACH;
        const int32_t top = windowy1 + (h - 1 - r.y2), bottom = windowy1 + (h - 1 - r.y1) + 1;
        memcpy(keepumost + windowx1, startumost + windowx1, (size_t)w * sizeof(int16_t));
        memcpy(keepdmost + windowx1, startdmost + windowx1, (size_t)w * sizeof(int16_t));
        for (int32_t i = 0; i < w; i++) {
            int16_t &u = startumost[windowx1 + i], &d = startdmost[windowx1 + i];
            if (i < sx1 || i > sx2) {
                u = 1, d = 0;
                continue;
            }
            if (u < top) u = (int16_t)top;
            if (d > bottom) d = (int16_t)bottom;
            if (u >= d) u = 1, d = 0;
        }
    }

    const int16_t hs = v.hidden;
    const bool hide = hs >= 0 && hs < MAXSPRITES;
    const int16_t keep = hide ? sprite[hs].cstat : 0;
    if (hide) sprite[hs].cstat = (int16_t)(keep | CSTAT_SPRITE_INVISIBLE);
    const int32_t fz = v.mirror >= 0 && v.mirror < numsectors ? sector[v.mirror].floorz : v.z;
    drawrooms(v.x, v.y, wsub(wmul(fz, 2), v.z), v.ang, 201 - v.horiz, v.sectnum);
    if (hide) sprite[hs].cstat = keep;
    if (v.sprites != nullptr) v.sprites(v.x, v.y);
    drawmasks();

    if (limit) {
        memcpy(startumost + windowx1, keepumost + windowx1, (size_t)w * sizeof(int16_t));
        memcpy(startdmost + windowx1, keepdmost + windowx1, (size_t)w * sizeof(int16_t));
        flipreflectionrect(201 - v.horiz, v.shades, v.clock, r);
    } else {
        flipreflection(201 - v.horiz, v.shades, v.clock);
    }
}
