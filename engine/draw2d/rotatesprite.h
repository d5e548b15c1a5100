// Engine-internal: what the placement of a screen sprite hands to its
// drawing paths.
#pragma once
#include <cstdint>

// A screen sprite mapped back onto its tile. The pixel at column X, row Y
// samples at (X * 65536 + 65535, Y * 65536 + 65535) in 16.16 screen units;
// its texel position is u = (tyv2 * PX + txv * PY) >> 16 and
// v = (txv2 * PX + tyv * PY) >> 16 with PX, PY measured from corner 0
// (x0, y0), both 16.16 texels. Down a column u steps by txv and v by tyv.
struct rsmapping {
    const uint8_t *tile;
    int32_t xsiz, ysiz;
    const uint8_t *pal;  // the shade row
    int64_t x0, y0;
    int32_t tyv2, txv, txv2, tyv;
    bool yflip;  // v runs from the tile's bottom
    bool translucent, reverse, opaque, window;
    bool upright;                // u constant down a column, at most 256 rows
    int32_t cx1, cy1, cx2, cy2;  // the clip rectangle, already inside the frame
    int32_t xl, xr;              // the columns that may be touched, inclusive
};

// Draws every pixel of the clip rectangle (and of the view window's column
// limits unless the sprite ignores the window) whose texel lies inside the
// tile.
void rsdrawcolumns(const rsmapping &m);
