// The polygon machinery of the top-down map view: clipping a polygon of one
// or more loops against the view window, and filling it scanline by
// scanline. Private to mapview*.cpp.
//
// A polygon lives in rx1/ry1/xb1 (screen points in 1/4096 pixel and the
// index of the next point of the same loop); clippoly also uses the second
// set rx2/ry2/xb2 and p2, all of them the scan's scratch arrays.
#pragma once
#include <cstdint>

#include "engine/internal.h"

// Clips the polygon in rx1/ry1/xb1 with clip mask clipstat against the
// window; the result is left in rx1/ry1/xb1. Returns its number of points,
// 0 when fewer than 3 are left.
int32_t clippoly(int32_t npoints, int32_t clipstat);

// Fills the polygon in rx1/ry1/xb1 with the span drawer globalpolytype
// selects and the texture state in the engine's globals.
void fillpolygon(int32_t npoints);

// The clip mask of a screen point: low nibble the window edges it is
// outside of (8 left, 4 right, 2 top, 1 bottom), high nibble the ones it is
// inside of.
inline int32_t mapclipmask(int32_t sx, int32_t sy)
{
    return getclipmask(wsub(sx, windowx1 << 12), wsub((windowx2 << 12) + 4095, sx), wsub(sy, windowy1 << 12),
                       wsub((windowy2 << 12) + 4095, sy));
}

// log2 of a tile's width and height as the span drawers address it; a side
// of one texel is 0 bits, so that no texel past the tile is read.
inline int32_t maptilelogx(int32_t t)
{
    const int32_t b = picsiz[t] & 15;
    return (1 << b) > tilesizx[t] ? 0 : b;
}
inline int32_t maptilelogy(int32_t t)
{
    const int32_t b = picsiz[t] >> 4;
    return (1 << b) > tilesizy[t] ? 0 : b;
}

// v << s or v >> -s, wrapping modulo 2^32: texture shifts go negative for
// tiles of more than 256 texels a side.
inline int32_t mapshift(int32_t v, int32_t s)
{
    if (s >= 0) return s > 31 ? 0 : (int32_t)((uint32_t)v << s);
    return s < -31 ? (v >> 31) : (v >> -s);
}
