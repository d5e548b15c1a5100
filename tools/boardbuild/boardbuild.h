// Board builder: makes a world in the engine's global tables (sector, wall,
// sprite and the sprite lists) from loops of points, for tests and for the
// level compiler.
//
// Typical use:
//
//     bb::clear();
//     int32_t a = bb::addsector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -8192, 0);
//     int32_t b = bb::addsector({{{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}}, -8192, 0);
//     bb::link();                       // the shared edge becomes a portal
//     bb::addsprite(512, 512, 0, a, 0);
//
// Every call that can fail returns -1 and leaves the tables as they were;
// bb::error() then says why. Nothing here runs per frame, so the interface
// takes std::vector freely.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace bb {

struct point {
    int32_t x, y;
};

using loop = std::vector<point>;

// The rectangle with corners (x0, y0) and (x1, y1), clockwise on the map
// when x0 < x1 and y0 < y1.
inline loop rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Empties the world: numsectors and numwalls become 0, the sector, wall and
// sprite tables are zeroed, the sprite lists are reset (initspritelists)
// and the overhead-map bitmaps cleared.
void clear();

// Appends a sector made of the given loops: loops[0] is the outer boundary,
// any further loops are holes (pillars) inside it. Points may be given in
// either turning direction: each loop is stored the way the engine needs it
// (the inside to the right of every wall going to its point2, y growing
// downwards: the outer loop clockwise as seen on the map, holes
// anticlockwise). The first point of a loop always starts the loop's first
// wall; a loop given the other way round is walked backwards from it, so
// loop {p0, p1, p2, p3} becomes walls p0->p3, p3->p2, p2->p1, p1->p0.
//
// The walls of the new sector follow all walls stored so far, loop after
// loop; wall[wallptr] (the slope reference line) starts at loops[0][0].
// The new walls are solid (nextwall and nextsector -1) until link().
//
// `fields`, when given, supplies every sector field except wallptr,
// wallnum, ceilingz and floorz; without it they are 0. `wallfields`, when
// given, supplies every wall field except x, y, point2, nextwall and
// nextsector; without it they are 0 except xrepeat and yrepeat, which are 8.
//
// Returns the new sector's number. Fails (-1) when there is no loop, a loop
// has fewer than 3 points, a loop encloses no area (all its points on one
// line), or the sector or wall table would overflow.
int32_t addsector(const std::vector<loop> &loops, int32_t ceilingz, int32_t floorz, const sectortype *fields = nullptr,
                  const walltype *wallfields = nullptr);

// The index of the wall that starts at loops[loopnum][pointnum] of sector
// sectnum as it was given to addsector (the reordering of a reversed loop
// is taken into account); -1 when there is no such wall. Meant for callers
// that want to set fields of one particular wall.
int32_t wallat(int32_t sectnum, int32_t loopnum, int32_t pointnum);

// Turns shared edges into portals: every wall whose end points are the end
// points of a wall of another sector, running the other way, gets that wall
// as its nextwall and that sector as its nextsector (both sides). Existing
// links are recomputed from scratch. Returns the number of walls linked
// (twice the number of portals), or -1 when an edge is shared by more than
// one wall running the other way (nothing is changed then).
int32_t link();

// Adds a sprite at (x, y, z) on sector list sectnum and status list statnum
// through insertsprite. `fields`, when given, supplies every other field;
// without it they are 0 except xrepeat and yrepeat (8), clipdist (32) and
// owner (-1). Returns the sprite's number; fails (-1) when sectnum is not a
// sector of the board, statnum is outside 0..MAXSTATUS-1, or every sprite
// is in use.
int32_t addsprite(int32_t x, int32_t y, int32_t z, int32_t sectnum, int32_t statnum,
                  const spritetype *fields = nullptr);

// The reason for the last failure of any call above ("" after a success).
const char *error();

}  // namespace bb
