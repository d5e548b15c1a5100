// Small helpers shared by the renderer's front end (scan, walls, planes):
// shifts that may go either way, tile numbers kept inside the tile table,
// and the column and record bookkeeping of the wall pass. Private to
// scan*.cpp, walls*.cpp, planes*.cpp and masks*.cpp.
#pragma once
#include <cstdint>

#include "engine/internal.h"

// v << s for s >= 0 and v >> -s for s < 0, wrapping modulo 2^32. Texture
// shifts go negative for tiles wider or taller than 256 texels.
inline int32_t shiftby(int32_t v, int32_t s)
{
    if (s >= 0) return s > 31 ? 0 : (int32_t)((uint32_t)v << s);
    return s < -31 ? (v >> 31) : (v >> -s);
}

// v << s on the bits, without signed overflow.
inline int32_t shl(int32_t v, int32_t s) { return (int32_t)((uint32_t)v << (s & 31)); }

// A tile number the tables can hold: anything outside 0..MAXTILES-1 is
// drawn as tile 0.
inline int32_t validtile(int32_t t) { return (t >= 0 && t < MAXTILES) ? t : 0; }

// The tile to draw for a surface's tile number: kept in the table, then
// moved to its animation frame, and kept in the table again.
inline int32_t surfacetile(int32_t picnum, int16_t fakevar)
{
    int32_t t = validtile(picnum);
    if ((picanm[t] & 192) != 0) t = validtile(t + animateoffs((int16_t)t, fakevar));
    return t;
}

// log2 of a tile's width and height as the span drawers address it. A side
// of one texel is 0 bits: the table's 1 would reach a texel past the tile.
inline int32_t tilelogx(int32_t t)
{
    const int32_t b = picsiz[t] & 15;
    return (1 << b) > tilesizx[t] ? 0 : b;
}
inline int32_t tilelogy(int32_t t)
{
    const int32_t b = picsiz[t] >> 4;
    return (1 << b) > tilesizy[t] ? 0 : b;
}

// The multiplier of a sector's fog (visibility 0 keeps the global factor).
inline int32_t sectorvis(int32_t vis, const sectortype *sec)
{
    if (sec->visibility != 0) return mulscale4(vis, (int32_t)(uint8_t)(sec->visibility + 16));
    return vis;
}

// The shade table of a palette number; palette 0's when that one was never
// made. Null when not even palette 0 exists.
inline const uint8_t *shadetable(int32_t pal)
{
    const uint8_t *p = (pal >= 0 && pal < MAXPALOOKUPS) ? palookup[pal] : nullptr;
    return p != nullptr ? p : palookup[0];
}

inline bool sectorseen(int32_t s) { return (gotsector[s >> 3] & pow2char[s & 7]) != 0; }

inline bool columnopen(int32_t x) { return umost[x] <= dmost[x]; }

// The window's column limits, kept inside the frame (or the tile the view
// is drawn into): a window reaching past the frame, or a stereo band
// before its left edge, only has its inside drawn. Column x gets its top
// row up[x] and the limit below it down[x], in window rows, or (closedup,
// 0) when nothing of it is left; returns the columns with rows.
int32_t windowlimits(int16_t *up, int16_t *down, int16_t closedup);

// Some column of x1..x2 still has a row to draw.
inline bool anyrowleft(int32_t x1, int32_t x2)
{
    for (int32_t x = x1; x <= x2; x++)
        if (umost[x] < dmost[x]) return true;
    return false;
}

// The order of bunches (scanorder.cpp): the bunch to draw next, and its
// removal once drawn (the last bunch takes its slot). The reset empties the
// order for a new frame, with no bunches.
void resetbunchorder();
int32_t closestbunch();
void removebunch(int32_t b);

// Occlusion records, each dropped when its table is full.
void addsmostrecord(int32_t z, uint8_t type);
void addsmostcolumns(int32_t z, uint8_t type, const int16_t *most, int32_t x1, int32_t x2);

// ---- the masked pass (masks*.cpp) ------------------------------------------
//
// Drawing order of the visible sprites, each one's screen x (24.8) and depth,
// and the heights that order sprites of one depth.
extern spritetype *tspriteptr[MAXSPRITESONSCREEN];
extern int32_t spritesx[MAXSPRITESONSCREEN], spritesy[MAXSPRITESONSCREEN + 1];
extern int32_t spritesz[MAXSPRITESONSCREEN];

// The open rows of each window column as the frame can hold them (the
// window may reach past the frame, or past a tile the view is drawn into):
// rows maskum[x] .. maskdm[x] - 1, none when maskum[x] >= maskdm[x].
extern int16_t maskum[MAXVIEWCOLS], maskdm[MAXVIEWCOLS];
void masklimits();

// Whether the masked columns of maskwallscan repeat vertically (masked
// walls) or show the tile once (sprites).
extern bool maskrepeat;

// The side of a point against wall w's line, exact: -1, 0 or 1; >= 0 on
// the side the wall is seen from when it is drawn.
int32_t wallside(int32_t w, int32_t px, int32_t py);
inline bool spritewallfront(const spritetype *s, int32_t w) { return wallside(w, s->x, s->y) >= 0; }

// Cuts uwall/dwall of columns lx..rx by the walls drawn in front of the
// object; false when a wall hides the object whole.
bool occludeface(const spritetype *s, int32_t yp, int32_t lx, int32_t rx, bool face);
bool occludefloor(const spritetype *s, int32_t yp, int32_t lx, int32_t rx);
// The wall sprite's two ends in world coordinates (left one on screen
// first) and their depths.
bool occludewallsprite(const spritetype *s, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t lx, int32_t rx);
bool occludemaskwall(int32_t z, int32_t lx, int32_t rx);

// The column surface shared by face and wall sprites: tile, palette and
// shade, no panning, the sector's fog, the vertical shift and scale of the
// sprite's yrepeat; the caller sets zd (and flips yscale).
columnsurface spritecolumnsetup(int32_t tilenum, const spritetype *s);
// Draws columns lx..rx of the sprite, masked or translucent.
void drawspritecolumns(const columnsurface &c, int32_t lx, int32_t rx, int32_t cstat);
void drawfacesprite(int32_t snum, int32_t tilenum);
void drawwallsprite(int32_t snum, int32_t tilenum);
void drawfloorsprite(int32_t snum, int32_t tilenum);
