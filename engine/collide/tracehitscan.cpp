// hitscan: a 3D ray from a point to the first ceiling, floor, wall or
// sprite it meets, walking the sectors through the open portals it
// crosses. Nearer always means a smaller |dx| + |dy| from the start.
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/internal.h"

using namespace clipshared;

int32_t hitscangoalx = (1 << 29) - 1, hitscangoaly = (1 << 29) - 1;

namespace {

// The ray and the best hit so far.
struct ray {
    int32_t xs, ys, zs, vx, vy, vz;
    int16_t *hitsect, *hitwall, *hitsprite;
    int32_t *hitx, *hity, *hitz;

    // Manhattan distance from the start, exact (no wrap at the far sentinel).
    int64_t dist(int32_t x, int32_t y) const { return (int64_t)klabs(wsub(x, xs)) + klabs(wsub(y, ys)); }
    int64_t hitdist() const { return dist(*hitx, *hity); }
    void hit(int32_t sect, int32_t w, int32_t spr, int32_t x, int32_t y, int32_t z) const
    {
        *hitsect = (int16_t)sect;
        *hitwall = (int16_t)w;
        *hitsprite = (int16_t)spr;
        *hitx = x;
        *hity = y;
        *hitz = z;
    }
};

// Where the ray meets a ceiling (isfloor false) or floor of sector sec, if
// it does; false when it does not (or the surface cannot be tested).
bool hitplane(const ray &r, int32_t sec, bool isfloor, int32_t *px, int32_t *py, int32_t *pz)
{
    const sectortype &s = sector[sec];
    int32_t stat = isfloor ? s.floorstat : s.ceilingstat;
    int32_t heinum = isfloor ? s.floorheinum : s.ceilingheinum;
    int32_t planez = isfloor ? s.floorz : s.ceilingz;
    if (stat & 2) {
        // The plane rises heinum / 256 per unit away from the first wall.
        const walltype &w = wall[s.wallptr], &w2 = wall[w.point2];
        int32_t dax = wsub(w2.x, w.x), day = wsub(w2.y, w.y);
        int32_t len = nsqrtasm(wadd(wmul(dax, dax), wmul(day, day)));
        if (len == 0) return false;
        int32_t sl = divscale15(heinum, len);
        dax = wmul(dax, sl);
        day = wmul(day, sl);
        int32_t j = wsub(wmul(r.vz, 256), dmulscale15(dax, r.vy, wneg(day), r.vx));
        if (j == 0) return false;
        int32_t i = wadd(wmul(wsub(planez, r.zs), 256), dmulscale15(dax, wsub(r.ys, w.y), wneg(day), wsub(r.xs, w.x)));
        if ((i ^ j) < 0 || (klabs(i) >> 1) >= klabs(j)) return false;
        int32_t t = divscale30(i, j);
        *px = wadd(r.xs, mulscale30(r.vx, t));
        *py = wadd(r.ys, mulscale30(r.vy, t));
        *pz = wadd(r.zs, mulscale30(r.vz, t));
        return true;
    }
    // Flat: only a ray going towards the plane from its open side.
    if (isfloor ? !(r.vz > 0 && r.zs <= planez) : !(r.vz < 0 && r.zs >= planez)) return false;
    int32_t i = wsub(planez, r.zs);
    if ((klabs(i) >> 1) >= klabs(r.vz)) return false;
    int32_t t = divscale30(i, r.vz);
    *px = wadd(r.xs, mulscale30(r.vx, t));
    *py = wadd(r.ys, mulscale30(r.vy, t));
    *pz = planez;
    return true;
}

void tracewalls(const ray &r, int32_t sec, int32_t wallmask)
{
    int32_t startwall = sector[sec].wallptr, endwall = startwall + sector[sec].wallnum;
    for (int32_t w = startwall; w < endwall; w++) {
        const walltype &wal = wall[w], &wal2 = wall[wal.point2];
        int32_t x1 = wal.x, y1 = wal.y, x2 = wal2.x, y2 = wal2.y;
        if (wmul(wsub(x1, r.xs), wsub(y2, r.ys)) < wmul(wsub(x2, r.xs), wsub(y1, r.ys))) continue;
        int32_t ix, iy, iz;
        if (!rintersect(r.xs, r.ys, r.zs, r.vx, r.vy, r.vz, x1, y1, x2, y2, &ix, &iy, &iz)) continue;
        if (r.dist(ix, iy) >= r.hitdist()) continue;
        int32_t ns = nextsect(wal);
        if (ns < 0 || (wal.cstat & wallmask)) {
            r.hit(sec, w, -1, ix, iy, iz);
            continue;
        }
        // Through the portal only between the next sector's ceiling and floor.
        int32_t cz, fz;
        getzsofslope((int16_t)ns, ix, iy, &cz, &fz);
        if (iz <= cz || iz >= fz) {
            r.hit(sec, w, -1, ix, iy, iz);
            continue;
        }
        addsector(ns);
    }
}

void tracesprite(const ray &r, int32_t sec, int32_t j)
{
    const spritetype &spr = sprite[j];
    int32_t pic = safepic(spr.picnum);
    switch (spr.cstat & 48) {
    case 0: {
        int32_t sx = spr.x, sy = spr.y;
        int32_t topt = wadd(wmul(r.vx, wsub(sx, r.xs)), wmul(r.vy, wsub(sy, r.ys)));
        if (topt <= 0) return;
        int32_t bot = wadd(wmul(r.vx, r.vx), wmul(r.vy, r.vy));
        if (bot == 0) return;
        int32_t iz = wadd(r.zs, scale(r.vz, topt, bot));
        int32_t h, b = spritebottom(spr, &h);
        if (iz > b || iz < wsub(b, h)) return;
        // The ray's closest approach to the sprite's centre, against half
        // the sprite's width.
        int32_t topu = wsub(wmul(r.vx, wsub(sy, r.ys)), wmul(r.vy, wsub(sx, r.xs)));
        int32_t offx = scale(r.vx, topu, bot), offy = scale(r.vy, topu, bot);
        int32_t d = wadd(wmul(offx, offx), wmul(offy, offy));
        int32_t wdth = tilesizx[pic] * spr.xrepeat;
        if (d > mulscale7(wdth, wdth)) return;
        int32_t ix = wadd(r.xs, scale(r.vx, topt, bot)), iy = wadd(r.ys, scale(r.vy, topt, bot));
        if (r.dist(ix, iy) > r.hitdist()) return;
        r.hit(sec, -1, j, ix, iy, iz);
        return;
    }
    case 16: {
        int32_t x1, y1, x2, y2;
        wallspriteends(spr, &x1, &y1, &x2, &y2);
        if ((spr.cstat & 64) && wmul(wsub(x1, r.xs), wsub(y2, r.ys)) < wmul(wsub(x2, r.xs), wsub(y1, r.ys))) return;
        int32_t ix, iy, iz;
        if (!rintersect(r.xs, r.ys, r.zs, r.vx, r.vy, r.vz, x1, y1, x2, y2, &ix, &iy, &iz)) return;
        if (r.dist(ix, iy) > r.hitdist()) return;
        int32_t h, b = spritebottom(spr, &h);
        if (iz > wsub(b, h) && iz < b) r.hit(sec, -1, j, ix, iy, iz);
        return;
    }
    case 32: {
        int32_t dz = wsub(spr.z, r.zs);
        if (r.vz == 0 || (dz ^ r.vz) < 0) return;
        if ((spr.cstat & 64) && ((r.zs > spr.z) == ((spr.cstat & 8) == 0))) return;
        int32_t ix = wadd(r.xs, scale(dz, r.vx, r.vz)), iy = wadd(r.ys, scale(dz, r.vy, r.vz));
        if (r.dist(ix, iy) > r.hitdist()) return;
        floorspritecorners(spr, rxi, ryi);
        int32_t rx[4], ry[4];
        for (int32_t i = 0; i < 4; i++) {
            rx[i] = wsub(rxi[i], ix);
            ry[i] = wsub(ryi[i], iy);
        }
        if (insidequad(rx, ry)) r.hit(sec, -1, j, ix, iy, spr.z);
        return;
    }
    default: return;  // voxel models are not traced
    }
}

}  // namespace

int32_t hitscan(int32_t xs, int32_t ys, int32_t zs, int16_t sectnum, int32_t vx, int32_t vy, int32_t vz,
                int16_t *hitsect, int16_t *hitwall, int16_t *hitsprite, int32_t *hitx, int32_t *hity, int32_t *hitz,
                uint32_t cliptype)
{
    *hitsect = *hitwall = *hitsprite = -1;
    if (!validsector(sectnum)) return -1;
    int32_t wallmask = (int32_t)(cliptype & 65535), spritemask = (int32_t)(cliptype >> 16);
    *hitx = hitscangoalx;
    *hity = hitscangoaly;
    const ray r{xs, ys, zs, vx, vy, vz, hitsect, hitwall, hitsprite, hitx, hity, hitz};

    startsectors(sectnum);
    for (int32_t i = 0; i < clipsectnum; i++) {
        int32_t sec = clipsectorlist[i];
        for (int32_t isfloor = 0; isfloor < 2; isfloor++) {
            int32_t px, py, pz;
            if (hitplane(r, sec, isfloor != 0, &px, &py, &pz) && r.dist(px, py) < r.hitdist() &&
                inside(px, py, (int16_t)sec) == 1)
                r.hit(sec, -1, -1, px, py, pz);
        }
        tracewalls(r, sec, wallmask);
        forsectorsprites(sec, [&](int32_t j) {
            if (sprite[j].cstat & spritemask) tracesprite(r, sec, j);
        });
    }
    return 0;
}
