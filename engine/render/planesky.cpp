// The parallax sky: a texture whose column depends only on the angle of
// each screen column's ray, drawn with the wall column drawer over the
// rows of a ceiling (or floor) marked as sky.
#include <cstdint>

#include "engine/render/frontend.h"
#include "engine/internal.h"

int32_t swplc[MAXVIEWCOLS], lplc[MAXVIEWCOLS];

namespace {

// Angle (0..2047) to sky texture column: >> k, or << -k for skies wider
// than a turn's worth of columns at k = 0.
int32_t skycolumn(int32_t ang, int32_t k)
{
    if (k >= 0) return k > 31 ? 0 : ang >> k;
    return -k > 20 ? 0 : ang << -k;
}

// Columns x1..x2 of a sky run: split where the panel, and so the tile,
// changes, so that every piece is drawn with its own tile.
void drawrun(int32_t x1, int32_t x2, const columnsurface &sky, int32_t m, const int16_t *topptr, const int16_t *botptr)
{
    const auto paneltile = [&](int32_t x) {
        return validtile(sky.picnum + pskyoff[(lplc[x] >> m) & (MAXPSKYTILES - 1)]);
    };
    columnsurface panel = sky;
    int32_t j = x1;
    panel.picnum = paneltile(x1);
    for (int32_t x = x1; x <= x2; x++) {
        const int32_t n = paneltile(x);
        if (n != panel.picnum) {
            wallscan(j, x - 1, panel, topptr, botptr, swplc, lplc);
            j = x;
            panel.picnum = n;
        }
    }
    wallscan(j, x2, panel, topptr, botptr, swplc, lplc);
}

}  // namespace

columnsurface setupsky(int32_t sectnum, uint8_t dastat)
{
    const sectortype *sec = &sector[sectnum];
    columnsurface sky;
    sky.horiz = globalhoriz;
    if (parallaxyscale != 65536)
        sky.horiz = wadd(mulscale16(wsub(globalhoriz, ydimen >> 1), parallaxyscale), ydimen >> 1);
    sky.vis = sectorvis(globalpisibility, sec);

    int32_t ypanning;
    if (dastat == 0) {
        sky.pal = sec->ceilingpal;
        sky.picnum = sec->ceilingpicnum;
        sky.shade = sec->ceilingshade;
        sky.xpanning = sec->ceilingxpanning;
        ypanning = sec->ceilingypanning;
    } else {
        sky.pal = sec->floorpal;
        sky.picnum = sec->floorpicnum;
        sky.shade = sec->floorshade;
        sky.xpanning = sec->floorxpanning;
        ypanning = sec->floorypanning;
    }
    sky.picnum = surfacetile(sky.picnum, 0);

    int32_t b = picsiz[sky.picnum] >> 4;
    if (pow2long[b] != tilesizy[sky.picnum]) b++;
    sky.shiftval = 32 - b;
    sky.zd = wadd(shl(wadd(tilesizy[sky.picnum] >> 1, parallaxyoffs), sky.shiftval), shl(ypanning, 24));
    sky.yscale = shiftby(8, 13 - b);
    return sky;
}

void parascan(int32_t dax1, int32_t dax2, const columnsurface &sky, uint8_t dastat, int32_t bunch)
{
    (void)dax1;
    (void)dax2;
    const int16_t *topptr = dastat == 0 ? umost : dplc;
    const int16_t *botptr = dastat == 0 ? uplc : dmost;

    const int32_t m = picsiz[sky.picnum] & 15;
    const int32_t k = 11 - m - pskybits;

    int32_t x = -1;
    for (int32_t z = bunchfirst[bunch]; z >= 0; z = p2[z]) {
        const walltype *wal = &wall[thewall[z]];
        const int32_t nextsectnum = wal->nextsector;
        bool showsky = nextsectnum < 0 || nextsectnum >= numsectors || (wal->cstat & 32) != 0;
        if (!showsky) {
            const int32_t stat = dastat == 0 ? sector[nextsectnum].ceilingstat : sector[nextsectnum].floorstat;
            showsky = (stat & 1) == 0;
        }
        if (showsky) {
            if (x == -1) x = xb1[z];
            if (parallaxtype == 0) {
                const int32_t n = mulscale16(xdimenrecip, viewingrange);
                for (int32_t c = xb1[z]; c <= xb2[z]; c++)
                    lplc[c] = skycolumn((mulscale23(c - halfxdimen, n) + globalang) & 2047, k);
            } else {
                for (int32_t c = xb1[z]; c <= xb2[z]; c++) lplc[c] = skycolumn((radarang2[c] + globalang) & 2047, k);
            }
            const int32_t n = mulscale16(xdimscale, viewingrange);
            for (int32_t c = xb1[z]; c <= xb2[z]; c++)
                swplc[c] = parallaxtype == 2 ? mulscale14(sintable[(radarang2[c] + 512) & 2047], n) : n;
        } else if (x >= 0) {
            drawrun(x, xb1[z] - 1, sky, m, topptr, botptr);
            x = -1;
        }
    }
    if (x >= 0) drawrun(x, xb2[bunchlast[bunch]], sky, m, topptr, botptr);
}
