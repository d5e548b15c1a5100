// The engine's own working state and the stages of its pipelines: the
// renderer's tables and scanners, the cache's and the palette's
// bookkeeping, the clipping scratch lists. Private to engine/ (and to the
// tests, benchmarks and fuzz targets that check its internals); the game,
// the tools and the platform see engine/engine.h alone.
#pragma once
#include <cstdint>

#include "engine/engine.h"

// ---- lookup tables --------------------------------------------------------

extern int16_t radarang[1280];
extern int32_t lowrecip[1024];
extern const int32_t pow2long[32];
extern uint8_t textfont[1024], smalltextfont[1024];
extern uint8_t britable[16][64];
extern uint8_t tablesloaded;

// ---- sprite lists ---------------------------------------------------------

int32_t insertspritesect(int16_t sectnum);
int32_t insertspritestat(int16_t statnum);
int32_t deletespritesect(int16_t deleteme);
int32_t deletespritestat(int16_t deleteme);

// ---- geometry -------------------------------------------------------------

void alignceilslope(int16_t dasect, int32_t x, int32_t y, int32_t z);
void alignflorslope(int16_t dasect, int32_t x, int32_t y, int32_t z);
int32_t sectorofwall(int16_t theline);
void setfirstwall(int16_t sectnum, int16_t newfirstwall);
int32_t lintersect(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t x3, int32_t y3,
                   int32_t x4, int32_t y4, int32_t *intx, int32_t *inty, int32_t *intz);
int32_t rintersect(int32_t x1, int32_t y1, int32_t z1, int32_t vx, int32_t vy, int32_t vz, int32_t x3, int32_t y3,
                   int32_t x4, int32_t y4, int32_t *intx, int32_t *inty, int32_t *intz);

// ---- palette, shade tables and start-up -----------------------------------

extern uint8_t *transluc;          // 256 x 256: [i * 256 + j] = i blended with j
extern int32_t globalpal;          // the palette start-up selects
extern uint8_t *globalpalwritten;  // the shade table last handed to the primitives
extern uint8_t permanentlock;      // 255: a cache lock that is never evicted

// The colour-matching grid: 8 x 8 x 8 cells of 8 levels, with a border cell
// on every side so that all 27 neighbours of a cell have valid indices.
extern int32_t rdist[129], gdist[129], bdist[129];
extern uint8_t colhere[125];
extern uint8_t colhead[1000];
extern int32_t colnext[256];
extern int32_t colscan[27];
extern const uint8_t coldist[8];

extern uint8_t initengine_called, dommxoverlay;
extern int32_t parallaxyscale;
extern uint8_t showinvisibility;
extern uint8_t voxlock[MAXVOXELS][MAXVOXMIPS];  // each model level's cache lock byte

void setmmxoverlay(int32_t isenabled);
int32_t getmmxoverlay();

void loadpalette();
void initfastcolorlookup(int32_t rscale, int32_t gscale, int32_t bscale);
// Levels outside 0..63 are taken as the nearest of 0 and 63.
int32_t getclosestcol(int32_t r, int32_t g, int32_t b);

// Shade row for a visibility product and a shade.
inline int32_t getpalookup(int32_t davis, int32_t dashade)
{
    int64_t s = (int64_t)dashade + (davis >> 8);
    if (s > numpalookups - 1) s = numpalookups - 1;
    if (s < 0) s = 0;
    return (int32_t)s;
}

// The tables' own release paths (start-up, shut-down, and a cache that
// goes away under them).
void resetpalookups();
void releasetransluc();
void forgetcachedtables();

// ---- tiles ----------------------------------------------------------------

extern uint8_t picsiz[MAXTILES];  // log2 width + 16 * log2 height
extern uint8_t tilefilenum[MAXTILES];
extern int32_t tilefileoffs[MAXTILES];
extern char artfilename[20];
extern int32_t artfil, artfilnum, artfilplc;
extern int32_t artversion, numtiles, artsize;
extern uint8_t *pic;            // the cache's memory
extern int32_t totalclocklock;  // the clock latched for this frame's animations

int32_t animateoffs(int16_t tilenum, int16_t fakevar);
void setgotpic(uint32_t param);
void squarerotatetile(int16_t tilenume);
// Every cache owner loses its block and the cache's memory is released.
void dropcache();

// ---- view window and the end of a frame -----------------------------------

extern int32_t wx1, wy1, wx2, wy2;  // the window in 1/4096 pixel
extern int32_t xdimen, xdimenrecip;
extern int32_t viewoffset;
extern int32_t xyaspect;
extern int32_t viewingrange, viewingrangerecip;
extern int32_t xdimenscale, xdimscale;
extern int32_t ostereopixelwidth;
extern uint8_t beforedrawrooms;
extern int32_t lastageclock;
extern int32_t permhead, permtail;

// ---- render-to-tile -------------------------------------------------------

constexpr int32_t MAXVIEWTILELEVELS = 4;

// What each level of the render-to-tile stack replaced.
extern intptr_t bakframeplace[MAXVIEWTILELEVELS];
extern uint8_t bakvidoption[MAXVIEWTILELEVELS];
extern int32_t bakxsiz[MAXVIEWTILELEVELS], bakysiz[MAXVIEWTILELEVELS];
extern int32_t bakwindowx1[MAXVIEWTILELEVELS], bakwindowy1[MAXVIEWTILELEVELS];
extern int32_t bakwindowx2[MAXVIEWTILELEVELS], bakwindowy2[MAXVIEWTILELEVELS];
extern int16_t bakumost[MAXVIEWTILELEVELS][MAXXDIM], bakdmost[MAXVIEWTILELEVELS][MAXXDIM];

// ---- 3D view: scanning, walls, floors, ceilings and sky -------------------
//
// drawrooms leaves, besides the visible sprites, the masked walls and the
// per-column occlusion records for the masked pass. Columns are window
// columns 0..xdimen-1, rows are relative to windowy1.

constexpr int32_t MAXWALLSB = 2048;           // bunch-wall slots; the last is the masked pass's scratch
constexpr int32_t MAXSECTORBORDER = 256;      // depth of the sector stack of scansector
constexpr int32_t MAXYSAVES = 32 * MAXXDIM;   // the smost pool: 32 records of the widest view
constexpr int32_t MAXVIEWCOLS = MAXXDIM + 1;  // per-column arrays
constexpr int32_t MAXVIEWROWS = MAXYDIM;      // per-row arrays
constexpr int32_t SLOPALOOKUPSIZ = 16384;

// The view of this frame.
extern int32_t globalposx, globalposy, globalposz, globalang, globalhoriz;
extern int32_t cosglobalang, singlobalang, cosviewingrangeglobalang, sinviewingrangeglobalang;
extern int32_t globaluclip, globaldclip;
extern int32_t globalvisibility, globalhisibility, globalcisibility, globalpisibility;
extern int16_t globalcursectnum;
extern intptr_t frameoffset;  // frameplace + viewoffset
extern int32_t globparaceilclip, globparaflorclip;
extern int16_t radarang2[MAXVIEWCOLS];
extern int32_t distrecip[16384];
extern int32_t nytooclose, nytoofar;
extern int32_t totalarea;  // statistics: pixels of views

// Open rows umost..dmost-1 of each column; a column with umost > dmost is
// closed. numhits counts the columns not closed.
extern int16_t umost[MAXVIEWCOLS], dmost[MAXVIEWCOLS];
extern int32_t numhits;

// The bunch-walls of the frame and the bunches over them.
extern int16_t thewall[MAXWALLSB], thesector[MAXWALLSB];
extern int32_t xb1[MAXWALLSB], xb2[MAXWALLSB], yb1[MAXWALLSB], yb2[MAXWALLSB];
extern int32_t rx1[MAXWALLSB], ry1[MAXWALLSB], rx2[MAXWALLSB], ry2[MAXWALLSB];
extern int16_t p2[MAXWALLSB];
extern int16_t numscans, numbunches;
extern int16_t bunchfirst[MAXWALLSB], bunchlast[MAXWALLSB];
extern int16_t sectorborder[MAXSECTORBORDER], sectorbordercnt;

// Mirrors: set before a mirrored drawrooms, which leaves the mirror's
// screen rectangle (window coordinates) behind.
extern uint8_t inpreparemirror;
extern int32_t mirrorsx1, mirrorsy1, mirrorsx2, mirrorsy2;

// Wall drawing: the current bunch's ceiling and floor lines, the next
// sector's lines, per-column scale and texture column.
extern int16_t uplc[MAXVIEWCOLS], dplc[MAXVIEWCOLS];
extern int16_t uwall[MAXVIEWCOLS], dwall[MAXVIEWCOLS];
extern int32_t swall[MAXVIEWCOLS], lwall[MAXVIEWCOLS + 3];

// Occlusion records for the masked pass: type 0 hides everything behind the
// bunch-wall, type 1 keeps the umost values after an upper part and type 2
// the dmost values after a lower part, from smost[smoststart[i]] on.
extern int16_t smost[MAXYSAVES];
extern int32_t smostcnt;
extern int32_t smostwall[MAXWALLSB], smoststart[MAXWALLSB];
extern uint8_t smostwalltype[MAXWALLSB];
extern int32_t smostwallcnt;
extern int16_t maskwall[MAXWALLSB];
extern int16_t maskwallcnt;

// Floors, ceilings and sky.
extern int32_t lastx[MAXVIEWROWS];
extern intptr_t slopalookup[SLOPALOOKUPSIZ];
extern int32_t swplc[MAXVIEWCOLS], lplc[MAXVIEWCOLS];

// ---- 3D view: the surfaces the scanners draw -------------------------------
//
// Every scanner takes the surface it draws as one parameter, filled by its
// caller, and reads nothing else of it; the pixel loops (engine/render/pixels/a.h) keep
// their own state. Texture positions wrap modulo 2^32.

// A surface drawn in vertical runs: a wall part, a sky panel, a masked wall,
// a face or a wall sprite. Column x shows texture column lwal[x] + xpanning
// of the tile; its texture position at row y is zd + (y - horiz + 1) *
// swal[x] * yscale, whose top 32 - shiftval bits are the texel row, and its
// shade row is that of swal[x] * vis.
struct columnsurface {
    int32_t picnum;  // the tile
    int32_t pal;     // the palette number of its shade table
    int32_t shade;
    int32_t vis;  // the fog multiplier of the column scale
    int32_t xpanning;
    int32_t shiftval;  // 32 - log2 of the rows a column is addressed as
    int32_t yscale;
    int32_t zd;
    int32_t horiz;  // the row of zd: the horizon, moved for a scaled sky
};

// A flat ceiling or floor, drawn in horizontal spans: the depth r of a row
// is constant along it. At the column the surface is stepped to, a row's
// texture position is (y1 * r + xpanning, x2 * r + ypanning); it changes
// by (x1 * r, y2 * r) a column, so the scanner steps y1 by x1 and x2 by y2.
struct flatsurface {
    const uint8_t *bufplc;  // the tile's pixels
    const uint8_t *pal;     // its shade table (the one hlineasm4 reads)
    int32_t picnum;         // the tile, resident
    int32_t orientation;    // the sector's ceilingstat or floorstat
    int32_t shade;
    int32_t vis;  // the fog multiplier
    int32_t zd;   // minus the eye's distance from the plane (never positive)
    int32_t x1, y1, x2, y2;
    int32_t xpanning, ypanning;
};

// A sloped ceiling or floor, drawn in vertical runs with true perspective
// every 8 pixels (slopevlin). At the scanner's first column the texture
// position per unit of reciprocal depth is (x2, y2) and the depth value of
// the horizon row is zx; each column steps them by x, y and z. x1, y1 are
// the texture position at the eye, zd the depth step of a row.
struct slopesurface {
    const uint8_t *pal;  // the tile's shade table
    int32_t picnum;      // the tile, resident
    int32_t shade;
    int32_t vis;  // the fog multiplier of the depth
    int32_t x, y, x1, y1, x2, y2, z, zx, zd;
};

// The surfaces of a sector's ceiling (dastat 0) or floor (1) as the view
// of this frame sees them. setupflat and setupslope are false when the
// surface faces away from the eye or has no tile to draw; setupslope's
// texture position is that of column dax1.
bool setupflat(flatsurface *f, int32_t sectnum, uint8_t dastat);
bool setupslope(slopesurface *s, int32_t sectnum, uint8_t dastat, int32_t dax1);
columnsurface setupsky(int32_t sectnum, uint8_t dastat);

void scansector(int16_t sectnum);
int32_t wallfront(int32_t l1, int32_t l2);
int32_t bunchfront(int32_t b1, int32_t b2);
void drawalls(int32_t bunch);
void prepwall(int32_t z, const walltype *wal);
int32_t wallmost(int16_t *mostbuf, int32_t w, int32_t sectnum, uint8_t dastat);
int32_t owallmost(int16_t *mostbuf, int32_t w, int32_t z);
void wallscan(int32_t x1, int32_t x2, const columnsurface &s, const int16_t *uwal, const int16_t *dwal,
              const int32_t *swal, const int32_t *lwal);
void ceilscan(int32_t x1, int32_t x2, const flatsurface &f);
void florscan(int32_t x1, int32_t x2, const flatsurface &f);
// The span of row yp from column lastx[yp] to xr, with f stepped to column xr.
void hline(int32_t xr, int32_t yp, const flatsurface &f);
void slowhline(int32_t xr, int32_t yp, const flatsurface &f);
void grouscan(int32_t dax1, int32_t dax2, const slopesurface &s, uint8_t dastat);
// The sky of the bunch's sector, one run of columns per panel.
void parascan(int32_t dax1, int32_t dax2, const columnsurface &sky, uint8_t dastat, int32_t bunch);

// ---- 3D view: sprites and masked walls ------------------------------------
//
// drawmasks leaves maskwallcnt 0 as well as spritesortcnt.

void drawsprite(int32_t snum);
void drawmaskwall(int16_t damaskwallcnt);
void maskwallscan(int32_t x1, int32_t x2, const columnsurface &s, const int16_t *uwal, const int16_t *dwal,
                  const int32_t *swal, const int32_t *lwal);
// The translucent columns x1..x2 of uwall, dwall, swall and lwall.
void transmaskwallscan(int32_t x1, int32_t x2, const columnsurface &s);
void transmaskvline(int32_t x, const columnsurface &s);
void transmaskvline2(int32_t x, const columnsurface &s);

// ---- screen sprites and text ----------------------------------------------

void dorotatesprite(int32_t sx, int32_t sy, int32_t z, int16_t a, int16_t picnum, int8_t dashade, uint8_t dapalnum,
                    uint8_t dastat, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2);
// One frame pixel; outside the frame getpixel gives 0 and plotpixel does nothing.
uint8_t getpixel(int32_t x, int32_t y);
void plotpixel(int32_t x, int32_t y, uint8_t col);

// ---- map views ------------------------------------------------------------

extern uint8_t globalpolytype;  // fill of the map view: 0 floor, 1 masked, 2 translucent sprite

// The surface the map view fills.
extern int32_t globalpicnum, globalorientation, globalshade;
extern int32_t globalx1, globaly1, globalx2, globaly2;
extern int32_t globalxshift, globalyshift;
extern const uint8_t *globalbufplc;

// ---- movement clipping and traces -----------------------------------------
//
// The scratch lists every clipping and trace call shares.

constexpr int32_t MAXCLIPNUM = 512;      // lines one move collects
constexpr int32_t MAXCLIPSECTORS = 512;  // sectors one query visits

struct linetype {
    int32_t x1, y1, x2, y2;
};

extern linetype clipit[MAXCLIPNUM];
extern int16_t clipobjectval[MAXCLIPNUM];  // object code of each line (as 16 bits)
extern int16_t clipnum;
extern int16_t clipsectorlist[MAXCLIPSECTORS];  // the start sector first
extern int16_t clipsectnum;
extern int16_t hitwalls[4];                 // the line hit on each slide step
extern int32_t clipmoveboxtracenum;         // slide steps (3; at most 3 are taken)
extern int32_t rxi[8], ryi[8];              // corners of the last floor sprite
extern int32_t hitscangoalx, hitscangoaly;  // where a trace that hits nothing ends
extern uint8_t editstatus;                  // non-zero: steps between sectors never block

int32_t clipinsideboxline(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t walldist);
