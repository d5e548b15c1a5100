// drawrooms: the view set-up of a frame (eye, projection and shading
// factors, the tables that depend on the view's geometry, the column
// limits) and the front-to-back loop over bunches.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

// Turns an eye position and angle into shared globals that the scan and the wall drawing read,
// then draws bunches until either the bunches or the open columns run out. drawrooms goes in a
// fixed order: stereo may change the projection, so it comes before the horizon and the tables,
// and the column limits and counters are reset before scansector fills the bunch lists. umost,
// dmost and numhits carry the state of the columns from windowlimits through to the loop. The
// window values must already be set when drawrooms is called.
int32_t globalposx, globalposy, globalposz, globalang, globalhoriz;
int32_t cosglobalang, singlobalang, cosviewingrangeglobalang, sinviewingrangeglobalang;
int32_t globaluclip, globaldclip;
int32_t globalvisibility, globalhisibility, globalcisibility, globalpisibility;
int16_t globalcursectnum;
intptr_t frameoffset;
int32_t globparaceilclip, globparaflorclip;
int16_t radarang2[MAXVIEWCOLS];
int32_t distrecip[16384];
int32_t nytooclose, nytoofar;
// The values the tables were last built for. No width that passes drawrooms' range check equals
// -1, so the first frame builds the column tables.
int32_t oxyaspect = -1, oxdimen = -1, oviewingrange = -1;
int32_t totalarea, transarea;

// A column is open over rows umost to dmost - 1; the pair 1, 0 marks it closed. numhits counts the
// open columns.
int16_t umost[MAXVIEWCOLS], dmost[MAXVIEWCOLS];
int32_t numhits;

uint8_t inpreparemirror;
int32_t mirrorsx1, mirrorsy1, mirrorsx2, mirrorsy2;

namespace {

// The horizon tables: the depth of each row of the flat planes.
void makehorizlookup()
{
    const int32_t j = wmul(xyaspect, 320);
    const int32_t rows = ydim * 4;
    if (j == 0 || horizlookup == nullptr || horizlookup2 == nullptr) return;
    // The horizon row would divide by zero below, so it gets a fixed depth here and the loop skips
    // it.
    if (horizycent >= 1 && horizycent <= rows) horizlookup2[horizycent - 1] = divscale26(131072, j);
    for (int32_t i = rows - 1; i >= 0; i--) {
        if (i == horizycent - 1) continue;
        horizlookup[i] = divscale28(1, i - (horizycent - 1));
        horizlookup2[i] = divscale14(klabs(horizlookup[i]), j);
    }
}

// The angle of each column's ray, and the reciprocal depths.
void makeradarang2()
{
    const int32_t step = mulscale32(wmul(viewingrange, 320), xdimenrecip);
    // Centres the columns on table entry 640. With 320 columns and a viewingrange of 65536 the
    // step is about one entry, so x runs from about 480 to 800.
    int32_t x = wsub(640 * 65536, mulscale1(step, xdimen));
    for (int32_t i = 0; i < xdimen; i++) {
        int32_t k = x >> 16;
        const int32_t f = x & 65535;
        // A very wide field of view would reach past the arctangent table.
        if (k < 0) k = 0;
        // The interpolation also reads entry k + 1, so k stops one short of 1279.
        if (k > 1278) k = 1278;
        int32_t a = radarang[k];
        if (f != 0) a += mulscale16(radarang[k + 1] - radarang[k], f);
        radarang2[i] = (int16_t)(a >> 6);
        x = wadd(x, step);
    }
    // Starts at 1 because entry 0 would divide by zero.
    for (int32_t i = 1; i < 16384; i++) distrecip[i] = divscale20(xdimen, i);
    nytooclose = wmul(xdimen, 2100);
    nytoofar = (1 << 28) - (1 << 20);
}

// Two views side by side for the two eyes: the window is widened and one
// band of columns is closed for each eye.
void setupstereo()
{
    if (stereopixelwidth != ostereopixelwidth) {
        ostereopixelwidth = stereopixelwidth;
        const int32_t ww = windowx2 - windowx1 + 1;
        xdimen = ww + (stereopixelwidth << 1);
        if (xdimen < 1) xdimen = 1;
        halfxdimen = xdimen >> 1;
        xdimenrecip = divscale32(1, xdimen);
        // The widened width over the window's own: 320 columns with a stereopixelwidth of 20 give
        // 360, and a viewingrange of 73728 (1.125 in 16.16).
        viewingrange = divscale16(xdimen, ww);
        if (viewingrange != 0) viewingrangerecip = divscale32(1, viewingrange);
        xyaspect = divscale32(1, yxaspect);
        xdimenscale = scale(xdimen, yxaspect, 320);
        xdimscale = scale(320, xyaspect, xdimen);
    }
    const int32_t band = stereopixelwidth << 1;
    const int32_t end = windowx2 + 1 + band;
    // Leaves before the limits are written past MAXXDIM; the eye is then not shifted either.
    if (band < 0 || end > MAXXDIM) return;
    int32_t shift;
    // The parity of activepage picks the eye, and a mirror view swaps the two. For window columns
    // 0 to 319 and a band of 40, this branch closes 0 to 39 and the other closes 320 to 359.
    if ((((activepage & 1) == 0) && inpreparemirror == 0) || (((activepage & 1) == 1) && inpreparemirror != 0)) {
        int32_t i = windowx1;
        for (; i < windowx1 + band; i++) startumost[i] = 1, startdmost[i] = 0;
        for (; i < end; i++) startumost[i] = (int16_t)windowy1, startdmost[i] = (int16_t)(windowy2 + 1);
        // Moved left by the band, so that the first open column still lands on frame column
        // windowx1.
        viewoffset = wsub(wadd(wmul(windowy1, bytesperline), windowx1), band);
        shift = stereowidth;
    } else {
        int32_t i = windowx1;
        for (; i < windowx2 + 1; i++) startumost[i] = (int16_t)windowy1, startdmost[i] = (int16_t)(windowy2 + 1);
        for (; i < end; i++) startumost[i] = 1, startdmost[i] = 0;
        viewoffset = wadd(wmul(windowy1, bytesperline), windowx1);
        shift = wneg(stereowidth);
    }
    // The shift is at right angles to the view direction, hence sine for x and negated cosine for
    // y.
    globalposx = wadd(globalposx, mulscale24(singlobalang, shift));
    globalposy = wsub(globalposy, mulscale24(cosglobalang, shift));
}

void closecolumn(int32_t x)
{
    // Without this test a column closed twice would be taken off numhits twice.
    if (columnopen(x)) {
        umost[x] = 1;
        dmost[x] = 0;
        numhits--;
    }
}

// Drawing a mirror: only the screen range of the portals seen from the
// mirrored eye stays open, and the nearest bunch is drawn at once.
void preparemirrorview()
{
    inpreparemirror = 0;
    // The range starts inside out so that any portal narrows it properly. Outside stereo, if no
    // portal was scanned, the two loops below close all columns of a view at least two wide.
    mirrorsx1 = xdimen - 1;
    mirrorsx2 = 0;
    for (int32_t i = numscans - 1; i >= 0; i--) {
        if (wall[thewall[i]].nextsector < 0) continue;
        if (xb1[i] < mirrorsx1) mirrorsx1 = xb1[i];
        if (xb2[i] > mirrorsx2) mirrorsx2 = xb2[i];
    }
    if (stereomode != 0) {
        mirrorsx1 += stereopixelwidth << 1;
        mirrorsx2 += stereopixelwidth << 1;
    }
    if (mirrorsx1 < 0) mirrorsx1 = 0;
    if (mirrorsx2 > xdimen - 1) mirrorsx2 = xdimen - 1;
    for (int32_t i = 0; i < mirrorsx1; i++) closecolumn(i);
    for (int32_t i = mirrorsx2 + 1; i < xdimen; i++) closecolumn(i);

    if (numbunches > 0) {
        drawalls(0);
        // The last bunch moves into slot 0, and what remains goes through the loop in drawrooms.
        removebunch(0);
    }
    mirrorsy1 = umost[mirrorsx1] < umost[mirrorsx2] ? umost[mirrorsx1] : umost[mirrorsx2];
    mirrorsy2 = dmost[mirrorsx1] > dmost[mirrorsx2] ? dmost[mirrorsx1] : dmost[mirrorsx2];
}

}  // namespace

void drawrooms(int32_t daposx, int32_t daposy, int32_t daposz, int16_t daang, int32_t dahoriz, int16_t dacursectnum)
{
    beforedrawrooms = 0;

    globalposx = daposx;
    globalposy = daposy;
    globalposz = daposz;
    globalang = daang & 2047;
    // A full turn is 2048 units, so adding 512, a quarter turn, reads the cosine from the sine
    // table.
    cosglobalang = sintable[(globalang + 512) & 2047];
    singlobalang = sintable[globalang & 2047];
    cosviewingrangeglobalang = mulscale16(cosglobalang, viewingrange);
    sinviewingrangeglobalang = mulscale16(singlobalang, viewingrange);

    if (stereomode != 0 || vidoption == 6) {
        setupstereo();
        // setupstereo may have changed viewingrange, which makes the products above stale.
        cosviewingrangeglobalang = mulscale16(cosglobalang, viewingrange);
        sinviewingrangeglobalang = mulscale16(singlobalang, viewingrange);
    }

    // A dahoriz of 100 puts the horizon at mid-window. With 200 rows and an xdimenscale of 65536,
    // 140 puts it at row 140.
    globalhoriz = wadd(ydimen >> 1, mulscale16(wsub(dahoriz, 100), xdimenscale));
    globaluclip = wmul(wneg(globalhoriz), xdimscale);
    globaldclip = wmul(wsub(ydimen, globalhoriz), xdimscale);

    const int32_t v = mulscale16(xdimenscale, viewingrangerecip);
    globalvisibility = mulscale16(visibility, v);
    globalhisibility = mulscale16(globalvisibility, xyaspect);
    globalcisibility = mulscale8(globalhisibility, 320);
    globalpisibility = mulscale16(parallaxvisibility, v);

    globalcursectnum = dacursectnum;
    totalclocklock = totalclock.load(std::memory_order_relaxed);
    totalarea = wadd(totalarea, wmul(windowx2 - windowx1 + 1, windowy2 - windowy1 + 1));

    // Without a frame, or with a window the per-column tables cannot hold,
    // there is nothing to draw into.
    if (frameplace == 0 || horizlookup == nullptr || horizlookup2 == nullptr) return;
    if (xdimen < 1 || xdimen >= MAXVIEWCOLS || ydimen < 1 || ydimen > MAXVIEWROWS) return;

    if (xyaspect != oxyaspect) {
        oxyaspect = xyaspect;
        makehorizlookup();
    }
    if (xdimen != oxdimen || viewingrange != oviewingrange) {
        oxdimen = xdimen;
        oviewingrange = viewingrange;
        makeradarang2();
    }

    frameoffset = frameplace + viewoffset;
    // One bit per sector, rounded up to whole bytes: 9 sectors clear 2. scansector sets the bits
    // again as it visits sectors.
    memset(gotsector, 0, (size_t)((numsectors + 7) >> 3));

    numhits = windowlimits(umost, dmost, 1);
    smostwallcnt = 0;
    smostcnt = 0;
    spritesortcnt = 0;
    maskwallcnt = 0;
    numscans = 0;
    numbunches = 0;
    // Goes with numbunches = 0: otherwise the search tree would keep last frame's ranges for slots
    // that are about to be reused.
    resetbunchorder();

    // A sector number raised by MAXSECTORS is taken as given, without the position lookup below.
    if (dacursectnum >= MAXSECTORS) {
        globalcursectnum = (int16_t)(dacursectnum - MAXSECTORS);
    } else {
        const int16_t given = globalcursectnum;
        updatesector(globalposx, globalposy, &globalcursectnum);
        // When the lookup finds no sector for the eye, the caller's sector is kept.
        if (globalcursectnum < 0) globalcursectnum = given;
    }
    if (globalcursectnum < 0 || globalcursectnum >= numsectors) return;

    globparaceilclip = 1;
    globparaflorclip = 1;
    int32_t cz, fz;
    getzsofslope(globalcursectnum, globalposx, globalposy, &cz, &fz);
    // z grows downward, so a smaller z than the ceiling's means the eye is above it.
    if (globalposz < cz) globparaceilclip = 0;
    if (globalposz > fz) globparaflorclip = 0;

    scansector(globalcursectnum);

    // Needs the columns scansector has just stored, and must close columns before the loop tests
    // numhits.
    if (inpreparemirror != 0) preparemirrorview();

    while (numbunches > 0 && numhits > 0) {
        const int32_t closest = closestbunch();
        drawalls(closest);

        // Must come before removebunch, which overwrites this bunch's slot with the last one. The
        // p2 chain ends at -1.
        if (automapping)
            for (int32_t z = bunchfirst[closest]; z >= 0; z = p2[z])
                show2dwall[thewall[z] >> 3] |= pow2char[thewall[z] & 7];

        removebunch(closest);
    }
}

// Fills up and down for the xdimen columns in window rows and returns how many are open. Closed
// columns get closedup and 0.
int32_t windowlimits(int16_t *up, int16_t *down, int16_t closedup)
{
    // While the view is rendered into a tile, the frame is that tile: rows
    // of the row pitch the tile set (ylookup[1]), as many as the window has.
    const bool tile = vidoption == 2;
    const int32_t framew = tile ? ylookup[1] : xdim, frameh = tile ? windowy2 + 1 : ydim;
    const int32_t pitch = tile ? ylookup[1] : bytesperline;
    // Negative when the stereo band reaches off the frame's left edge: windowx1 0 and a band of 40
    // give -40, so columns 0 to 39 are closed.
    const int32_t left = wsub(viewoffset, wmul(windowy1, pitch));  // frame x of column 0
    const int32_t top = windowy1 < 0 ? -windowy1 : 0;
    const int32_t bottom = (frameh - windowy1 < ydimen) ? frameh - windowy1 : ydimen;
    // The columns first .. last - 1 are those whose frame column and window
    // column both exist; the others are closed.
    const int64_t lo = std::max<int64_t>({0, -(int64_t)left, -(int64_t)windowx1});
    const int64_t hi = std::min<int64_t>({xdimen, (int64_t)framew - left, (int64_t)MAXXDIM - windowx1});
    // Keeps 0 <= first <= last <= xdimen, so the three loops write each column exactly once, even
    // when nothing is visible.
    const int32_t first = (int32_t)std::min<int64_t>(lo, xdimen), last = (int32_t)std::max<int64_t>(hi, first);
    for (int32_t i = 0; i < first; i++) up[i] = closedup, down[i] = 0;
    int32_t open = 0;
    for (int32_t i = first; i < last; i++) {
        // The start tables hold frame rows; subtracting windowy1 makes them window rows. A closed
        // pair 1, 0 stays closed, as clamping only raises u and lowers d.
        int32_t u = startumost[windowx1 + i] - windowy1, d = startdmost[windowx1 + i] - windowy1;
        u = u < top ? top : u;
        d = d > bottom ? bottom : d;
        const bool rows = u < d;
        up[i] = (int16_t)(rows ? u : closedup);
        down[i] = (int16_t)(rows ? d : 0);
        open += rows;
    }
    for (int32_t i = last; i < xdimen; i++) up[i] = closedup, down[i] = 0;
    return open;
}
