// Rendering into a tile: the frame globals are switched to the tile's
// memory for the duration and put back exactly afterwards.
//
// Tiles are stored column by column, so the tile's ysiz rows are the row
// pitch: view pixel (X, Y) lands at tile column Y, row X, and the view is
// ysiz pixels wide and xsiz pixels high (the tile holds it transposed).
#include <cstdint>
#include <cstring>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

int32_t setviewcnt;
intptr_t bakframeplace[MAXVIEWTILELEVELS];
uint8_t bakvidoption[MAXVIEWTILELEVELS];
int32_t bakxsiz[MAXVIEWTILELEVELS], bakysiz[MAXVIEWTILELEVELS];
int32_t bakwindowx1[MAXVIEWTILELEVELS], bakwindowy1[MAXVIEWTILELEVELS];
int32_t bakwindowx2[MAXVIEWTILELEVELS], bakwindowy2[MAXVIEWTILELEVELS];
// One copy of the column limits per level, so that nested targets each
// get their own back.
int16_t bakumost[MAXVIEWTILELEVELS][MAXXDIM], bakdmost[MAXVIEWTILELEVELS][MAXXDIM];

namespace {

// What setview alone would not bring back: the aspect of the previous
// target (the game may have changed it with setaspect), the row table
// entries the tile's pitch overwrote, and the column drawers' pitch.
struct savedaspect {
    int32_t xdimen, halfxdimen, xdimenrecip, ydimen, viewoffset;
    int32_t yxaspect, xyaspect, viewingrange, viewingrangerecip, xdimenscale, xdimscale;
    int32_t vlinebpl;
};
savedaspect bakaspect[MAXVIEWTILELEVELS];
int32_t bakylookup[MAXVIEWTILELEVELS][MAXYDIM + 1];
int32_t curvlinebpl;  // the pitch last given to the column drawers from here

// The bytes the tile really has: its cache block when it has one, else
// what its sizes say.
int64_t tilebytes(int32_t t)
{
    for (int32_t i = 0; i < cacnum; i++)
        if (cac[i].hand == &waloff[t]) return cac[i].leng;
    return (int64_t)tilesizx[t] * tilesizy[t];
}

}  // namespace

void setviewtotile(int16_t tilenume, int32_t xsiz, int32_t ysiz)
{
    const int32_t t = tilenume;
    // A tile that is not resident or too small for the view, a view the
    // row and column tables cannot hold, or a fifth level is refused: the
    // target stays what it was.
    if (t < 0 || t >= MAXTILES || waloff[t] == 0) return;
    if (xsiz < 1 || ysiz < 1 || xsiz > MAXYDIM || ysiz > MAXXDIM) return;
    if ((int64_t)xsiz * ysiz > tilebytes(t)) return;
    if (setviewcnt >= MAXVIEWTILELEVELS) return;

    const int32_t k = setviewcnt;
    bakframeplace[k] = frameplace;
    bakvidoption[k] = vidoption;
    bakwindowx1[k] = windowx1;
    bakwindowy1[k] = windowy1;
    bakwindowx2[k] = windowx2;
    bakwindowy2[k] = windowy2;
    bakxsiz[k] = xsiz;
    bakysiz[k] = ysiz;
    memcpy(bakumost[k], startumost, sizeof(startumost));
    memcpy(bakdmost[k], startdmost, sizeof(startdmost));
    bakaspect[k] = {
        xdimen,   halfxdimen,   xdimenrecip,       ydimen,      viewoffset, yxaspect,
        xyaspect, viewingrange, viewingrangerecip, xdimenscale, xdimscale,  k == 0 ? bytesperline : curvlinebpl};
    memcpy(bakylookup[k], ylookup, sizeof(int32_t) * (size_t)(xsiz + 1));

    tilesizx[t] = (int16_t)xsiz;
    tilesizy[t] = (int16_t)ysiz;
    vidoption = 2;
    frameplace = waloff[t];

    setview(0, 0, ysiz - 1, xsiz - 1);
    xyaspect = yxaspect = viewingrange = viewingrangerecip = 65536;
    xdimenscale = (int32_t)(((int64_t)xdimen << 16) / 320);
    xdimscale = (int32_t)(((int64_t)320 << 16) / xdimen);

    for (int32_t i = 0; i <= xsiz; i++) ylookup[i] = i * ysiz;
    setvlinebpl(ysiz);
    curvlinebpl = ysiz;
    setviewcnt++;
}

void setviewback()
{
    if (setviewcnt <= 0) return;
    const int32_t k = --setviewcnt;

    // setview measures the window against the frame of the target it goes
    // back to, so the frame comes back first.
    frameplace = bakframeplace[k];
    vidoption = bakvidoption[k];
    setview(bakwindowx1[k], bakwindowy1[k], bakwindowx2[k], bakwindowy2[k]);
    memcpy(startumost, bakumost[k], sizeof(startumost));
    memcpy(startdmost, bakdmost[k], sizeof(startdmost));

    const savedaspect &a = bakaspect[k];
    xdimen = a.xdimen;
    halfxdimen = a.halfxdimen;
    xdimenrecip = a.xdimenrecip;
    ydimen = a.ydimen;
    viewoffset = a.viewoffset;
    yxaspect = a.yxaspect;
    xyaspect = a.xyaspect;
    viewingrange = a.viewingrange;
    viewingrangerecip = a.viewingrangerecip;
    xdimenscale = a.xdimenscale;
    xdimscale = a.xdimscale;

    memcpy(ylookup, bakylookup[k], sizeof(int32_t) * (size_t)(bakxsiz[k] + 1));
    setvlinebpl(a.vlinebpl);
    curvlinebpl = a.vlinebpl;
}
