// Sloped floors and ceilings, drawn as vertical columns with true
// perspective every 8 pixels. The shade of a pixel depends on its depth,
// which along a column changes with the row: a table of shade rows per row
// offset (slopalookup) is filled lazily and shared by all the columns of
// the surface, each column reading it at its own offset.
#include <cstdint>

#include "engine/a.h"
#include "engine/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

// Draws columns dax1 to dax2 of a sector's sloped ceiling or floor. grouscan picks the surface's
// fields, turns view and slope into values linear in the screen column, applies the orientation
// bits, then walks the columns, adding one step to each value. For a column with rows it extends
// slopalookup to cover them and calls slopevlin, which gets more input through globals. The setup
// order matters: flips come before the scaling by daz, and globvis must be set before table
// entries are made.
intptr_t slopalookup[SLOPALOOKUPSIZ];

namespace {

// The filled part of slopalookup is mi1+1 .. mi2-1; m1 and m2 are the depth
// values of the next entries to fill below and above it.
struct shadefill {
    // Table index minus screen row, with 15 fraction bits. shinc is its change per column: -32768
    // lowers the offset by one row each column.
    int64_t shoffs;
    int32_t shinc, l, m1, m2, mi1, mi2;
    intptr_t pal;
};

// m is a depth, and its reciprocal times globvis drives the choice of shade row. Rows lie 256
// bytes apart, so row 3 gives pal + 768.
intptr_t shadeentry(const shadefill &f, int32_t m)
{
    return f.pal + (getpalookup(mulscale24(krecipasm(m), globvis), globalshade) << 8);
}

// Starts the table for a column whose first row is y1: at the first column,
// and again whenever the columns' offsets would carry a row outside the
// table.
void startfill(shadefill *f, int32_t y1)
{
    // Starts at the end the offset drifts away from: 4 when it grows, otherwise 16180 for a ydimen
    // of 200.
    f->shoffs = f->shinc > 0 ? (int64_t)4 << 15 : (int64_t)(16380 - ydimen) << 15;
    f->m1 = wadd(mulscale16(y1, globalzd), globalzx >> 6);
    f->m1 = globalzd > 0 ? wadd(f->m1, f->l) : wsub(f->m1, f->l);
    f->m2 = wadd(f->m1, f->l);
    // Leaves the filled range empty. With y1 = 10 and offset 4, mi1 is 14 and mi2 is 15, the first
    // indices to fill downwards and upwards.
    f->mi1 = y1 + (int32_t)(f->shoffs >> 15);
    f->mi2 = f->mi1 + 1;
}

int32_t rowoffset(const shadefill &f) { return (int32_t)(f.shoffs >> 15); }

bool insidetable(int64_t i) { return i >= 0 && i < SLOPALOOKUPSIZ; }

}  // namespace

void grouscan(int32_t dax1, int32_t dax2, int32_t sectnum, uint8_t dastat)
{
    const sectortype *sec = &sector[sectnum];
    int32_t daslope, daz;
    if (dastat == 0) {
        // z grows downwards, so an eye at or above the ceiling plane cannot see its underside.
        if (globalposz <= getceilzofslope((int16_t)sectnum, globalposx, globalposy)) return;
        globalorientation = sec->ceilingstat;
        globalpicnum = sec->ceilingpicnum;
        globalshade = sec->ceilingshade;
        globalpal = sec->ceilingpal;
        daslope = sec->ceilingheinum;
        daz = sec->ceilingz;
    } else {
        if (globalposz >= getflorzofslope((int16_t)sectnum, globalposx, globalposy)) return;
        globalorientation = sec->floorstat;
        globalpicnum = sec->floorpicnum;
        globalshade = sec->floorshade;
        globalpal = sec->floorpal;
        daslope = sec->floorheinum;
        daz = sec->floorz;
    }
    globalpicnum = surfacetile(globalpicnum, (int16_t)sectnum);
    setgotpic((uint32_t)globalpicnum);
    if (tilesizx[globalpicnum] <= 0 || tilesizy[globalpicnum] <= 0) return;
    if (waloff[globalpicnum] == 0) loadtile((int16_t)globalpicnum);
    if (waloff[globalpicnum] == 0) return;
    const uint8_t *fpal = shadetable(globalpal);
    if (fpal == nullptr) return;

    const walltype *wal = &wall[sec->wallptr];
    const int32_t wvx = wsub(wall[wal->point2].x, wal->x), wvy = wsub(wall[wal->point2].y, wal->y);
    const int32_t dasqr = krecipasm(nsqrtasm(wadd(wmul(wvx, wvx), wmul(wvy, wvy))));
    // (wx, wy) is the first wall's direction scaled by slope * 512. A wall of length 1024 along x
    // with slope 4096 gives dasqr of about 2^20, i = 2048 and wx = 2^21.
    int32_t i = mulscale21(daslope, dasqr);
    const int32_t wx = wmul(wvx, i), wy = wmul(wvy, i);

    globalx = wneg(mulscale19(singlobalang, xdimenrecip));
    globaly = mulscale19(cosglobalang, xdimenrecip);
    globalx1 = shl(globalposx, 8);
    globaly1 = wneg(shl(globalposy, 8));
    i = wmul(dax1 - halfxdimen, xdimenrecip);
    // These start values carry 8 fraction bits fewer than the steps globalx and globaly (shift 27
    // against 19); the shifts by 20 and 28 below even that out.
    globalx2 = wsub(mulscale16(shl(cosglobalang, 4), viewingrangerecip), mulscale27(singlobalang, i));
    globaly2 = wadd(mulscale16(shl(singlobalang, 4), viewingrangerecip), mulscale27(cosglobalang, i));
    globalzd = shl(xdimscale, 9);
    globalzx = wadd(wneg(dmulscale17(wx, globaly2, wneg(wy), globalx2)),
                    mulscale10(wsub(1, globalhoriz), globalzd));
    globalz = wneg(dmulscale25(wx, globaly, wneg(wy), globalx));

    if ((globalorientation & 64) != 0) {
        // Aligned to the first wall, stretched along the slope.
        const int32_t dx = mulscale14(wvx, dasqr), dy = mulscale14(wvy, dasqr);
        // Length of the slope per 4096 level units: slope 4096 gives about 5792, stretching the
        // texture by about 1.41.
        i = nsqrtasm(wadd(wmul(daslope, daslope), 16777216));
        int32_t x = globalx, y = globaly;
        globalx = dmulscale16(x, dx, y, dy);
        globaly = mulscale12(dmulscale16(wneg(y), dx, x, dy), i);
        x = shl(wsub(wal->x, globalposx), 8);
        y = shl(wsub(wal->y, globalposy), 8);
        globalx1 = dmulscale16(wneg(x), dx, wneg(y), dy);
        globaly1 = mulscale12(dmulscale16(wneg(y), dx, x, dy), i);
        x = globalx2;
        y = globaly2;
        globalx2 = dmulscale16(x, dx, y, dy);
        globaly2 = mulscale12(dmulscale16(wneg(y), dx, x, dy), i);
    }
    if ((globalorientation & 4) != 0) {
        // The y terms are later multiplied by -daz and the x terms by daz, so swapped terms change
        // sign. The offsets globalx1 and globaly1 skip that scaling and swap unchanged.
        i = globalx;
        globalx = wneg(globaly);
        globaly = wneg(i);
        i = globalx1;
        globalx1 = globaly1;
        globaly1 = i;
        i = globalx2;
        globalx2 = wneg(globaly2);
        globaly2 = wneg(i);
    }
    if ((globalorientation & 16) != 0) {
        globalx1 = wneg(globalx1);
        globalx2 = wneg(globalx2);
        globalx = wneg(globalx);
    }
    if ((globalorientation & 32) != 0) {
        globaly1 = wneg(globaly1);
        globaly2 = wneg(globaly2);
        globaly = wneg(globaly);
    }

    // From here daz is the height from the eye to the plane at the eye's position, with 8 fraction
    // bits.
    daz = wadd(dmulscale9(wx, wsub(globalposy, wal->y), wneg(wy), wsub(globalposx, wal->x)),
               shl(wsub(daz, globalposz), 8));
    globalx2 = mulscale20(globalx2, daz);
    globalx = mulscale28(globalx, daz);
    globaly2 = mulscale20(globaly2, wneg(daz));
    globaly = mulscale28(globaly, wneg(daz));

    const int32_t logx = tilelogx(globalpicnum), logy = tilelogy(globalpicnum);
    // A 64-wide tile gets shift 2, a 256-wide one 0. Bit 8 adds one, halving the texture's size.
    i = 8 - logx;
    int32_t j = 8 - logy;
    if ((globalorientation & 8) != 0) {
        i++;
        j++;
    }
    globalx1 = shiftby(globalx1, i + 12);
    globalx2 = shiftby(globalx2, i);
    globalx = shiftby(globalx, i);
    globaly1 = shiftby(globaly1, j + 12);
    globaly2 = shiftby(globaly2, j);
    globaly = shiftby(globaly, j);
    globalx1 = wadd(globalx1, shl(dastat == 0 ? sec->ceilingxpanning : sec->floorxpanning, 24));
    globaly1 = wadd(globaly1, shl(dastat == 0 ? sec->ceilingypanning : sec->floorypanning, 24));

    // Depth change over eight rows, negative because columns are drawn from the bottom row up.
    asm1 = wneg(globalzd >> 13);
    globvis = mulscale16(mulscale13(sectorvis(globalvisibility, sec), daz), xdimscale);
    setupslopevlin(logx + (logy << 8), (const uint8_t *)waloff[globalpicnum], -ylookup[1]);

    shadefill f;
    f.pal = (intptr_t)fpal;
    f.l = globalzd >> 16;
    f.shinc = mulscale16(globalz, xdimenscale);
    startfill(&f, dastat == 0 ? umost[dax1] : (umost[dax1] > dplc[dax1] ? umost[dax1] : dplc[dax1]));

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
            // Restarting uses the current globalzx, so the new entries match this column's depths.
            if (!insidetable((int64_t)y1 + rowoffset(f)) || !insidetable((int64_t)y2 + rowoffset(f)))
                startfill(&f, y1);
            const int32_t n1 = y1 + rowoffset(f), n2 = y2 + rowoffset(f);
            while (n1 <= f.mi1) {
                slopalookup[f.mi1--] = shadeentry(f, f.m1);
                f.m1 = wsub(f.m1, f.l);
            }
            while (n2 >= f.mi2) {
                slopalookup[f.mi2++] = shadeentry(f, f.m2);
                f.m2 = wadd(f.m2, f.l);
            }
            globalx3 = globalx2 >> 10;
            globaly3 = globaly2 >> 10;
            const int32_t a3 = wadd(mulscale16(y2, globalzd), globalzx >> 6);
            asm3 = a3;
            // Screen and table pointers both start at the bottom row y2.
            slopevlin((uint8_t *)(frameoffset + ylookup[y2] + x), krecipasm(a3 >> 3), &slopalookup[n2],
                      y2 - y1 + 1, (uint32_t)globalx1, (uint32_t)globaly1);
            if ((x & 15) == 0) faketimerhandler();
        }
        // Stepped for empty columns too, or later columns would read the wrong texture position,
        // depth and table offset.
        globalx2 = wadd(globalx2, globalx);
        globaly2 = wadd(globaly2, globaly);
        globalzx = wadd(globalzx, globalz);
        f.shoffs += f.shinc;
    }
}
