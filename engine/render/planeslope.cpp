// Sloped floors and ceilings, drawn as vertical columns with true
// perspective every 8 pixels. The shade of a pixel depends on its depth,
// which along a column changes with the row: a table of shade rows per row
// offset (slopalookup) is filled lazily and shared by all the columns of
// the surface, each column reading it at its own offset.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

intptr_t slopalookup[SLOPALOOKUPSIZ];

namespace {

// The filled part of slopalookup is mi1+1 .. mi2-1; m1 and m2 are the depth
// values of the next entries to fill below and above it.
struct shadefill {
    int64_t shoffs;
    int32_t shinc, l, m1, m2, mi1, mi2;
    intptr_t pal;
    int32_t vis, shade;
};

intptr_t shadeentry(const shadefill &f, int32_t m)
{
    return f.pal + (getpalookup(mulscale24(krecipasm(m), f.vis), f.shade) << 8);
}

// Starts the table for a column whose first row is y1 and whose horizon's
// depth value is zx: at the first column, and again whenever the columns'
// offsets would carry a row outside the table.
void startfill(shadefill *f, int32_t y1, int32_t zd, int32_t zx)
{
    f->shoffs = f->shinc > 0 ? (int64_t)4 << 15 : (int64_t)(16380 - ydimen) << 15;
    f->m1 = wadd(mulscale16(y1, zd), zx >> 6);
    f->m1 = zd > 0 ? wadd(f->m1, f->l) : wsub(f->m1, f->l);
    f->m2 = wadd(f->m1, f->l);
    f->mi1 = y1 + (int32_t)(f->shoffs >> 15);
    f->mi2 = f->mi1 + 1;
}

int32_t rowoffset(const shadefill &f) { return (int32_t)(f.shoffs >> 15); }

bool insidetable(int64_t i) { return i >= 0 && i < SLOPALOOKUPSIZ; }

}  // namespace

bool setupslope(slopesurface *s, int32_t sectnum, uint8_t dastat, int32_t dax1)
{
    const sectortype *sec = &sector[sectnum];
    int32_t orientation, pal, daslope, daz;
    if (dastat == 0) {
        if (globalposz <= getceilzofslope((int16_t)sectnum, globalposx, globalposy)) return false;
        orientation = sec->ceilingstat;
        s->picnum = sec->ceilingpicnum;
        s->shade = sec->ceilingshade;
        pal = sec->ceilingpal;
        daslope = sec->ceilingheinum;
        daz = sec->ceilingz;
    } else {
        if (globalposz >= getflorzofslope((int16_t)sectnum, globalposx, globalposy)) return false;
        orientation = sec->floorstat;
        s->picnum = sec->floorpicnum;
        s->shade = sec->floorshade;
        pal = sec->floorpal;
        daslope = sec->floorheinum;
        daz = sec->floorz;
    }
    s->picnum = surfacetile(s->picnum, (int16_t)sectnum);
    setgotpic((uint32_t)s->picnum);
    if (tilesizx[s->picnum] <= 0 || tilesizy[s->picnum] <= 0) return false;
    if (waloff[s->picnum] == 0) loadtile((int16_t)s->picnum);
    if (waloff[s->picnum] == 0) return false;
    s->pal = shadetable(pal);
    if (s->pal == nullptr) return false;

    const walltype *wal = &wall[sec->wallptr];
    const int32_t wvx = wsub(wall[wal->point2].x, wal->x), wvy = wsub(wall[wal->point2].y, wal->y);
    const int32_t dasqr = krecipasm(nsqrtasm(wadd(wmul(wvx, wvx), wmul(wvy, wvy))));
    int32_t i = mulscale21(daslope, dasqr);
    const int32_t wx = wmul(wvx, i), wy = wmul(wvy, i);

    s->x = wneg(mulscale19(singlobalang, xdimenrecip));
    s->y = mulscale19(cosglobalang, xdimenrecip);
    s->x1 = shl(globalposx, 8);
    s->y1 = wneg(shl(globalposy, 8));
    i = wmul(dax1 - halfxdimen, xdimenrecip);
    s->x2 = wsub(mulscale16(shl(cosglobalang, 4), viewingrangerecip), mulscale27(singlobalang, i));
    s->y2 = wadd(mulscale16(shl(singlobalang, 4), viewingrangerecip), mulscale27(cosglobalang, i));
    s->zd = shl(xdimscale, 9);
    s->zx = wadd(wneg(dmulscale17(wx, s->y2, wneg(wy), s->x2)), mulscale10(wsub(1, globalhoriz), s->zd));
    s->z = wneg(dmulscale25(wx, s->y, wneg(wy), s->x));

    if ((orientation & 64) != 0) {
        // Aligned to the first wall, stretched along the slope.
        const int32_t dx = mulscale14(wvx, dasqr), dy = mulscale14(wvy, dasqr);
        i = nsqrtasm(wadd(wmul(daslope, daslope), 16777216));
        int32_t x = s->x, y = s->y;
        s->x = dmulscale16(x, dx, y, dy);
        s->y = mulscale12(dmulscale16(wneg(y), dx, x, dy), i);
        x = shl(wsub(wal->x, globalposx), 8);
        y = shl(wsub(wal->y, globalposy), 8);
        s->x1 = dmulscale16(wneg(x), dx, wneg(y), dy);
        s->y1 = mulscale12(dmulscale16(wneg(y), dx, x, dy), i);
        x = s->x2;
        y = s->y2;
        s->x2 = dmulscale16(x, dx, y, dy);
        s->y2 = mulscale12(dmulscale16(wneg(y), dx, x, dy), i);
    }
    if ((orientation & 4) != 0) {
        i = s->x;
        s->x = wneg(s->y);
        s->y = wneg(i);
        i = s->x1;
        s->x1 = s->y1;
        s->y1 = i;
        i = s->x2;
        s->x2 = wneg(s->y2);
        s->y2 = wneg(i);
    }
    if ((orientation & 16) != 0) {
        s->x1 = wneg(s->x1);
        s->x2 = wneg(s->x2);
        s->x = wneg(s->x);
    }
    if ((orientation & 32) != 0) {
        s->y1 = wneg(s->y1);
        s->y2 = wneg(s->y2);
        s->y = wneg(s->y);
    }

    daz = wadd(dmulscale9(wx, wsub(globalposy, wal->y), wneg(wy), wsub(globalposx, wal->x)),
               shl(wsub(daz, globalposz), 8));
    s->x2 = mulscale20(s->x2, daz);
    s->x = mulscale28(s->x, daz);
    s->y2 = mulscale20(s->y2, wneg(daz));
    s->y = mulscale28(s->y, wneg(daz));

    const int32_t logx = tilelogx(s->picnum), logy = tilelogy(s->picnum);
    i = 8 - logx;
    int32_t j = 8 - logy;
    if ((orientation & 8) != 0) {
        i++;
        j++;
    }
    s->x1 = shiftby(s->x1, i + 12);
    s->x2 = shiftby(s->x2, i);
    s->x = shiftby(s->x, i);
    s->y1 = shiftby(s->y1, j + 12);
    s->y2 = shiftby(s->y2, j);
    s->y = shiftby(s->y, j);
    s->x1 = wadd(s->x1, shl(dastat == 0 ? sec->ceilingxpanning : sec->floorxpanning, 24));
    s->y1 = wadd(s->y1, shl(dastat == 0 ? sec->ceilingypanning : sec->floorypanning, 24));
    s->vis = mulscale16(mulscale13(sectorvis(globalvisibility, sec), daz), xdimscale);
    return true;
}

void grouscan(int32_t dax1, int32_t dax2, const slopesurface &s, uint8_t dastat)
{
    asm1 = wneg(s.zd >> 13);
    setupslopevlin(tilelogx(s.picnum) + (tilelogy(s.picnum) << 8), (const uint8_t *)waloff[s.picnum], -ylookup[1]);

    // The texture position per unit of reciprocal depth and the horizon's
    // depth value, stepped from column to column.
    int32_t xpos = s.x2, ypos = s.y2, zx = s.zx;
    shadefill f;
    f.pal = (intptr_t)s.pal;
    f.vis = s.vis;
    f.shade = s.shade;
    f.l = s.zd >> 16;
    f.shinc = mulscale16(s.z, xdimenscale);
    startfill(&f, dastat == 0 ? umost[dax1] : (umost[dax1] > dplc[dax1] ? umost[dax1] : dplc[dax1]), s.zd, zx);

    for (int32_t x = dax1; x <= dax2; x++) {
        int32_t y1, y2;
        if (dastat == 0) {
            y1 = umost[x];
            y2 = (dmost[x] < uplc[x] ? dmost[x] : uplc[x]) - 1;
        } else {
            y1 = umost[x] > dplc[x] ? umost[x] : dplc[x];
            y2 = dmost[x] - 1;
        }
        if (y1 <= y2) {
            if (!insidetable((int64_t)y1 + rowoffset(f)) || !insidetable((int64_t)y2 + rowoffset(f)))
                startfill(&f, y1, s.zd, zx);
            const int32_t n1 = y1 + rowoffset(f), n2 = y2 + rowoffset(f);
            while (n1 <= f.mi1) {
                slopalookup[f.mi1--] = shadeentry(f, f.m1);
                f.m1 = wsub(f.m1, f.l);
            }
            while (n2 >= f.mi2) {
                slopalookup[f.mi2++] = shadeentry(f, f.m2);
                f.m2 = wadd(f.m2, f.l);
            }
            globalx3 = xpos >> 10;
            globaly3 = ypos >> 10;
            const int32_t a3 = wadd(mulscale16(y2, s.zd), zx >> 6);
            asm3 = a3;
            slopevlin((uint8_t *)(frameoffset + ylookup[y2] + x), krecipasm(a3 >> 3), &slopalookup[n2], y2 - y1 + 1,
                      (uint32_t)s.x1, (uint32_t)s.y1);
            if ((x & 15) == 0) faketimerhandler();
        }
        xpos = wadd(xpos, s.x);
        ypos = wadd(ypos, s.y);
        zx = wadd(zx, s.z);
        f.shoffs += f.shinc;
    }
}
