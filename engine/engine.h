// The engine's public interface: what the game, the tools and the platform
// use of the world tables, the lookup tables and the functions over them.
// The engine's own working state (the renderer's tables, the cache's
// bookkeeping, the clipping scratch lists) is in engine/internal.h.
#pragma once
#include <cstdint>

#include "engine/pragmas.h"
#include "platform/sdl_driver.h"
#include "engine/worldflags.h"

// ---- limits ---------------------------------------------------------------

constexpr int32_t MAXSECTORS = 1024;
constexpr int32_t MAXWALLS = 8192;
constexpr int32_t MAXSPRITES = 4096;
constexpr int32_t MAXSTATUS = 1024;
constexpr int32_t MAXTILES = 9216;
constexpr int32_t MAXSPRITESONSCREEN = 1024;

// ---- records (field order is the on-disk order) ---------------------------

struct sectortype {
    int16_t wallptr, wallnum;
    int32_t ceilingz, floorz;
    int16_t ceilingstat, floorstat;
    int16_t ceilingpicnum, ceilingheinum;
    int8_t ceilingshade;
    uint8_t ceilingpal, ceilingxpanning, ceilingypanning;
    int16_t floorpicnum, floorheinum;
    int8_t floorshade;
    uint8_t floorpal, floorxpanning, floorypanning;
    uint8_t visibility, filler;
    int16_t lotag, hitag, extra;
};

struct walltype {
    int32_t x, y;
    int16_t point2, nextwall, nextsector, cstat;
    int16_t picnum, overpicnum;
    int8_t shade;
    uint8_t pal, xrepeat, yrepeat, xpanning, ypanning;
    int16_t lotag, hitag, extra;
};

struct spritetype {
    int32_t x, y, z;
    int16_t cstat, picnum;
    int8_t shade;
    uint8_t pal, clipdist, filler;
    uint8_t xrepeat, yrepeat;
    int8_t xoffset, yoffset;
    int16_t sectnum, statnum;
    int16_t ang, owner, xvel, yvel, zvel;
    int16_t lotag, hitag, extra;
};

// ---- world tables ---------------------------------------------------------

extern sectortype sector[MAXSECTORS];
extern walltype wall[MAXWALLS];
extern spritetype sprite[MAXSPRITES];
extern spritetype tsprite[MAXSPRITESONSCREEN];
extern int16_t numsectors, numwalls;
extern int32_t spritesortcnt;

// Sprite lists; entry MAXSECTORS / MAXSTATUS of a head table is the free chain.
extern int16_t headspritesect[MAXSECTORS + 1], headspritestat[MAXSTATUS + 1];
extern int16_t prevspritesect[MAXSPRITES], nextspritesect[MAXSPRITES];
extern int16_t prevspritestat[MAXSPRITES], nextspritestat[MAXSPRITES];

// One bit per record, bit k in byte k >> 3 (mask pow2char[k & 7]).
extern uint8_t gotsector[(MAXSECTORS + 7) >> 3];
extern uint8_t show2dsector[(MAXSECTORS + 7) >> 3];
extern uint8_t show2dwall[(MAXWALLS + 7) >> 3];
extern uint8_t show2dsprite[(MAXSPRITES + 7) >> 3];

// ---- lookup tables --------------------------------------------------------

extern int16_t sintable[2048];
extern const uint8_t pow2char[8];
extern int32_t randomseed;

// Builds the square-root and reciprocal tables and reads "tables.dat"
// (sine, arctangent, fonts, brightness) once per process; later calls do
// nothing. A missing "tables.dat" leaves those tables zero.
void loadtables();
// Why "tables.dat" was not read whole, as "tables.dat: what is wrong"; null
// when it was.
const char *tableserror();

int32_t getangle(int32_t xvect, int32_t yvect);
int32_t krand();

// ---- sprite lists ---------------------------------------------------------

void initspritelists();
int32_t insertsprite(int16_t sectnum, int16_t statnum);
int32_t deletesprite(int16_t spritenum);
int32_t changespritesect(int16_t spritenum, int16_t newsectnum);
int32_t changespritestat(int16_t spritenum, int16_t newstatnum);
int32_t setsprite(int16_t spritenum, int32_t newx, int32_t newy, int32_t newz);

// ---- geometry -------------------------------------------------------------

int32_t inside(int32_t x, int32_t y, int16_t sectnum);
void updatesector(int32_t x, int32_t y, int16_t *sectnum);
int32_t getceilzofslope(int16_t sectnum, int32_t dax, int32_t day);
int32_t getflorzofslope(int16_t sectnum, int32_t dax, int32_t day);
void getzsofslope(int16_t sectnum, int32_t dax, int32_t day, int32_t *ceilz, int32_t *florz);
int32_t lastwall(int16_t point);
int32_t loopnumofsector(int16_t sectnum, int16_t wallnum);
int32_t nextsectorneighborz(int16_t sectnum, int32_t thez, int16_t topbottom, int16_t direction);
void rotatepoint(int32_t xpivot, int32_t ypivot, int32_t x, int32_t y, int16_t daang, int32_t *x2, int32_t *y2);
void dragpoint(int16_t pointhighlight, int32_t dax, int32_t day);

// ---- boards ---------------------------------------------------------------

extern int32_t mapversion;

// 0 on success, -1 when the file is missing, of another version, or not a
// well-formed board (then the world tables are left as they were).
int32_t loadboard(char *filename, int32_t *daposx, int32_t *daposy, int32_t *daposz, int16_t *daang,
                  int16_t *dacursectnum);
int32_t saveboard(const char *filename, const int32_t *daposx, const int32_t *daposy, const int32_t *daposz,
                  const int16_t *daang, const int16_t *dacursectnum);

// ---- palette, shade tables and start-up -----------------------------------

constexpr int32_t MAXPALOOKUPS = 256;
constexpr int32_t MAXPSKYTILES = 256;
constexpr int32_t MAXVOXELS = 512;
constexpr int32_t MAXVOXMIPS = 5;

extern uint8_t palette[768];             // 256 x (red, green, blue), levels 0..63
extern int16_t numpalookups;             // shade rows in every shade table
extern uint8_t *palookup[MAXPALOOKUPS];  // numpalookups rows of 256; null until made
extern int32_t curbrightness;
extern uint8_t paletteloaded;

extern uint8_t parallaxtype;
extern int32_t parallaxyoffs;
extern int16_t pskyoff[MAXPSKYTILES];
extern int16_t pskybits;
extern int32_t visibility, parallaxvisibility;
extern uint8_t automapping;
extern intptr_t voxoff[MAXVOXELS][MAXVOXMIPS];  // a model level in the cache, 0 if not loaded

// Start-up: resets every engine-wide default, builds the lookup tables the
// first time and (re)loads "palette.dat". A palette whose shade-row count is
// not positive, or whose file is shorter than that count promises, is
// refused: paletteloaded stays 0.
void initengine();
void uninitengine();
int32_t setgamemode(uint8_t davidoption, int32_t daxdim, int32_t daydim);

// Why the last loadpalette refused "palette.dat", as "palette.dat: what is
// wrong"; null when the palette is loaded.
const char *paletteerror();
// A null remapbuf stands for the identity.
void makepalookup(int32_t palnum, const uint8_t *remapbuf, int8_t r, int8_t g, int8_t b, uint8_t dastat);
void setbrightness(uint8_t dabrightness, const uint8_t *dapal);

// ---- tiles ----------------------------------------------------------------

extern int16_t tilesizx[MAXTILES], tilesizy[MAXTILES];
extern int32_t picanm[MAXTILES];
extern intptr_t waloff[MAXTILES];  // the tile's pixels when resident, else 0
extern uint8_t walock[MAXTILES];
extern uint8_t gotpic[(MAXTILES + 7) >> 3];
extern int32_t numtilefiles;

// 0, or -1 for an art file of another version (then no cache is made) or
// too little memory for a cache of 64 KiB. An art file whose tile range
// leaves 0..9215, whose directory or pixels run past its end or that has a
// negative tile size is skipped whole, and the scan goes on with the next.
int32_t loadpics(const char *filename);
// The first art file the last loadpics refused, as "name: what is wrong";
// null when it took every art file it found.
const char *arterror();
void loadtile(int16_t tilenume);
intptr_t allocatepermanenttile(int16_t tilenume, int32_t xsiz, int32_t ysiz);
void copytilepiece(int32_t tilenume1, int32_t sx1, int32_t sy1, int32_t xsiz, int32_t ysiz, int32_t tilenume2,
                   int32_t sx2, int32_t sy2);

// ---- view window and the end of a frame -----------------------------------

extern int32_t windowx1, windowy1, windowx2, windowy2;
extern int32_t ydimen, halfxdimen;  // the view window's height, half its width
extern int32_t yxaspect;
extern int16_t startumost[MAXXDIM], startdmost[MAXXDIM];
extern int32_t stereomode, stereowidth, stereopixelwidth;
extern int32_t numframes;

// A window that is empty or leaves MAXXDIM x MAXYDIM is refused.
void setview(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void clearallviews(int32_t dacol);
void flushperms();
void nextpage();

// ---- aspect, clearing, render-to-tile and mirrors ---------------------------

extern int32_t setviewcnt;  // render-to-tile levels in use

// A range or aspect that is not positive is refused.
void setaspect(int32_t daxrange, int32_t daaspect);
// The view window in colour dacol (3D mode only), kept inside the frame.
void clearview(int32_t dacol);
// Tile tilenume (resident, its cache block at least xsiz x ysiz bytes) is
// the target until setviewback: the view is ysiz wide and xsiz high, stored
// transposed. Refused (nothing changes) for a tile that is not resident or
// too small, a view past MAXXDIM x MAXYDIM, or a fifth level. setviewback puts
// back every frame, window, aspect and row-table value the level replaced.
void setviewtotile(int16_t tilenume, int32_t xsiz, int32_t ysiz);
void setviewback();
// The camera reflected in wall dawall's line; a wall of zero length leaves
// the outputs untouched and no mirror prepared.
void preparemirror(int32_t dax, int32_t day, int32_t daz, int16_t daang, int32_t dahoriz, int16_t dawall,
                   int16_t dasector, int32_t *tposx, int32_t *tposy, int16_t *tang);
void completemirror();
// The camera reflected in wall dawall's line, as preparemirror works it
// out, without preparing a mirror; false (outputs untouched) for a wall of
// zero length.
bool mirroreye(int32_t dax, int32_t day, int16_t daang, int16_t dawall, int32_t *tposx, int32_t *tposy, int16_t *tang);
// A floor reflection drawn from the eye mirrored in the floor, made into the
// picture seen in the floor: the view window turned upside down, row pair by
// row pair, each row through the row of shade table shades (null: as it is)
// that grows darker every four rows from the window's middle moved by the
// horizon, the lower row of each pair shifted sideways by up to two pixels
// in a wave that moves with clock.
void flipreflection(int32_t horizon, const uint8_t *shades, int32_t clock);
// The same flip for the part r of the window alone (window rows and columns,
// inclusive): every pixel of r gets the value the whole flip gives it, and
// nothing else changes.
struct reflectrect {
    int32_t x1, y1, x2, y2;  // empty when x1 > x2 or y1 > y2
};
void flipreflectionrect(int32_t horizon, const uint8_t *shades, int32_t clock, const reflectrect &r);
// The part of the window where the floors of the n sectors sects[] can show
// in the view from the eye (x, y, z, ang, horiz) with the current window and
// aspect: conservative, empty when no floor can show, the whole window when
// the floors cannot be projected with confidence (a sloped floor, the eye
// just above one, two eyes side by side).
reflectrect floormirrorrect(const int16_t *sects, int32_t n, int32_t x, int32_t y, int32_t z, int16_t ang,
                            int32_t horiz);
// The part of the window where the floors can show through wall mirror
// dawall, drawn from the eye reflected in its line and turned about the
// window's middle by completemirror: the floors seen in its picture, the
// mirror's own part of the view (whose edges can show what its picture
// left undrawn) and the floors of the view itself, each turned or not.
reflectrect floormirrorrectinmirror(const int16_t *sects, int32_t n, int32_t x, int32_t y, int32_t z, int16_t ang,
                                    int32_t horiz, int16_t dawall);
// The smallest part holding both.
reflectrect joinrect(const reflectrect &a, const reflectrect &b);
// The part of the window the floor reflection must be right in for the
// view from the eye, with the wall mirrors mirrors[] drawn after it and
// before the view: the floors' part joined with each mirror's, the whole
// window for an eye in the room behind one of the mirrors.
reflectrect reflectionpart(const int16_t *floors, int32_t nfloors, const int16_t *mirrors, int32_t nmirrors, int32_t x,
                           int32_t y, int32_t z, int16_t ang, int32_t horiz);
// A floor reflection for the view from the eye: the view from the eye
// mirrored in the floor of sector mirror (horizon 201 - horiz, sprite
// hidden left out of it), sprites(x, y) given the visible sprites before
// drawmasks, then flipped with flipreflection (shades, clock). Drawn and
// flipped only where part r of the window needs it; the rest of the window
// is left alone.
struct reflectview {
    int32_t x, y, z, horiz;
    int16_t ang, sectnum;
    int16_t mirror;  // the sector whose floor mirrors the eye
    int16_t hidden;  // a sprite the reflection leaves out, or -1
    const uint8_t *shades;
    int32_t clock;
    void (*sprites)(int32_t x, int32_t y);  // or null
};
void drawfloorreflection(const reflectview &v, const reflectrect &r);

// ---- 3D view --------------------------------------------------------------
//
// drawrooms draws the opaque world of one view into the view window, front
// to back and without a depth buffer, and leaves the visible sprites
// (tsprite, spritesortcnt) and the masked walls for drawmasks.
//
// drawmasks draws, after drawrooms, the visible sprites (tsprite, which the
// caller may edit in between) and the masked walls of the frame back to
// front, each clipped to the window and to the walls drawn in front of it,
// and empties both lists (spritesortcnt is 0 afterwards).

extern int32_t oxyaspect, oxdimen, oviewingrange;  // what the per-view tables were made for
extern int32_t transarea;                          // statistics: pixels of translucent spans

void drawrooms(int32_t daposx, int32_t daposy, int32_t daposz, int16_t daang, int32_t dahoriz, int16_t dacursectnum);
void drawmasks();

// ---- screen sprites, text and voxel models --------------------------------

// A tile at (sx, sy) (16.16), zoom z (65536 = one texel a pixel) and angle a,
// shaded by a row of palette dapalnum's shade table, inside the clip
// rectangle cx1..cx2, cy1..cy2 (inclusive) and never outside the frame.
// dastat: 1 translucent (32: reverse order), 2 placed on a 320 x 200
// screen, 4 flipped vertically, 8 not limited to the view window, 16 (sx,
// sy) is the top-left corner, 64 opaque (colour 255 drawn), 128 permanent.
void rotatesprite(int32_t sx, int32_t sy, int32_t z, int16_t a, int16_t picnum, int8_t dashade, uint8_t dapalnum,
                  uint8_t dastat, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2);

// Text in the built-in fonts (fontsize 0: 8 x 8 cells, else 4 x 8), col on
// backcol, or on what is there for a negative backcol; clipped to the frame.
// printext256 also presents the rectangle it covered.
void printext256(int32_t xpos, int32_t ypos, int16_t col, int16_t backcol, const char *name, uint8_t fontsize);
// The same without presenting: for text over a frame that is presented whole.
void printext256_noupdate(int32_t xpos, int32_t ypos, int16_t col, int16_t backcol, const char *name, uint8_t fontsize);

// Loads a model file's levels of detail into the cache as model voxindex,
// locked for the whole run. A missing file, a model number outside 0..511,
// no cache yet, or a file whose sizes or offsets do not hold together
// leaves the model as it was.
void qloadkvx(int32_t voxindex, const char *filename);

// ---- map views ------------------------------------------------------------
//
// Both drawers take screen points in 1/4096 pixel and draw into the view
// window. drawmapview fills the floors of the sectors marked in
// show2dsector and their floor sprites, seen from straight above with the
// view centre (dax, day) at the screen centre and the view angle pointing
// up; at zoome 16384 one world unit is one pixel across. It leaves gotsector
// holding the sectors whose floor reached the window.

void drawmapview(int32_t dax, int32_t day, int32_t zoome, int16_t ang);
void drawline256(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t col);

// ---- movement clipping and traces -----------------------------------------
//
// Bodies are squares of half-size walldist in plan, with clearances ceildist
// above and flordist below their height z. A cliptype carries a wall mask
// in its low 16 bits and a sprite mask in its high 16 bits (a wall or a
// sprite takes part when its cstat shares a bit with its mask). Object
// codes: 16384 + sector, 32768 + wall, 49152 + sprite. All of these share
// the engine's scratch lists and are not reentrant.

// Does the segment pass through the square of half-size walldist around
// (x, y)? 0 no, 1 with (x, y) in front of it, 2 with (x, y) behind it.
int32_t clipinsidebox(int32_t x, int32_t y, int16_t wallnum, int32_t walldist);

// Moves (x, y) by (xvect, yvect) / 16384, sliding along what blocks, and
// finds the sector it ends in (-1 when none holds it). Returns the object
// code of the first thing hit, as a 16-bit value (so a wall reads negative),
// or 0.
int32_t clipmove(int32_t *x, int32_t *y, int32_t z, int16_t *sectnum, int32_t xvect, int32_t yvect, int32_t walldist,
                 int32_t ceildist, int32_t flordist, uint32_t cliptype);
// Pushes a body out of the walls it overlaps: 0 when it is clear, -1 when
// it could not be freed or sectnum is not a sector.
int32_t pushmove(int32_t *x, int32_t *y, int32_t z, int16_t *sectnum, int32_t walldist, int32_t ceildist,
                 int32_t flordist, uint32_t cliptype);

// The lowest ceiling and highest floor a body of radius walldist at
// (x, y, z) touches, with the object codes of what gave them.
void getzrange(int32_t x, int32_t y, int32_t z, int16_t sectnum, int32_t *ceilz, int32_t *ceilhit, int32_t *florz,
               int32_t *florhit, int32_t walldist, uint32_t cliptype);
// The first wall, ceiling, floor or sprite on the ray from (xs, ys, zs)
// along (vx, vy, vz). 0, or -1 for an invalid start sector.
int32_t hitscan(int32_t xs, int32_t ys, int32_t zs, int16_t sectnum, int32_t vx, int32_t vy, int32_t vz,
                int16_t *hitsect, int16_t *hitwall, int16_t *hitsprite, int32_t *hitx, int32_t *hity, int32_t *hitz,
                uint32_t cliptype);
// While the game's actors take their turn (from beginclipindex to
// endclipindex) clipmove and getzrange find the sprites of a crowded sector
// through a grid over the map instead of walking the sector's whole list;
// they meet the same sprites in the same order either way. The grid follows
// the sprite-list calls and setsprite; code that changes a sprite's x, y,
// clipdist or kind (cstat & CSTAT_SPRITE_KIND) directly in that time reports
// it with movedsprite (a sprite inserted in that time may have its fields
// set freely until then). Outside that time, and for sectors with few
// sprites, the lists are walked as always.
void beginclipindex();
void endclipindex();
void movedsprite(int16_t spritenum);
// How the clip passes find sprites: CLIPINDEX_OFF walks the lists only,
// CLIPINDEX_CHECKED asks the grid and compares it with the list walk, which
// it then uses, counting each query where the two differ in
// clipindexmisses. clipindexanswers counts the queries of a sector the grid
// answered (and, when checking, that agreed with the list).
constexpr int32_t CLIPINDEX_OFF = 0, CLIPINDEX_ON = 1, CLIPINDEX_CHECKED = 2;
extern int32_t clipindexmode;
extern int32_t clipindexmisses, clipindexanswers;
// The nearest tagged sector (through its portal), wall and sprite within
// neartagrange along angle ange. tagsearch: 1 lotag, 2 hitag, 3 either.
void neartag(int32_t xs, int32_t ys, int32_t zs, int16_t sectnum, int16_t ange, int16_t *neartagsector,
             int16_t *neartagwall, int16_t *neartagsprite, int32_t *neartaghitdist, int32_t neartagrange,
             uint8_t tagsearch);
// 1 when the two points see each other through open portals, else 0.
int32_t cansee(int32_t x1, int32_t y1, int32_t z1, int16_t sect1, int32_t x2, int32_t y2, int32_t z2, int16_t sect2);
