// Engine-internal pieces shared by the movement clipper and the traces:
// the sector list every query walks, bounded walks over the tables, the
// sprite shapes (heights, wall-sprite segments, floor-sprite corners) and
// the step test between two sectors.
//
// The cross products and facing tests are 32-bit and wrap as the engine's
// always did (wmul/wsub); the products the engine formed in 64 bits go
// through the scale family.
#pragma once
#include <cstdint>

#include "engine/collide/clipindex.h"
#include "engine/internal.h"

namespace clipshared {

inline bool validsector(int32_t s) { return s >= 0 && s < numsectors; }

// The sector behind a wall, or -1 for a solid wall (or a link that names no
// sector of the board, which is treated as solid).
inline int32_t nextsect(const walltype &w) { return validsector(w.nextsector) ? w.nextsector : -1; }

// A tile number that indexes the tile tables (bad numbers read tile 0).
inline int32_t safepic(int32_t picnum) { return (picnum >= 0 && picnum < MAXTILES) ? picnum : 0; }

// The tile's signed centre offsets (bytes 1 and 2 of picanm).
inline int32_t picxoff(int32_t picnum) { return (int8_t)((picanm[safepic(picnum)] >> 8) & 255); }
inline int32_t picyoff(int32_t picnum) { return (int8_t)((picanm[safepic(picnum)] >> 16) & 255); }

// Starts the sector list of a query with sectnum alone.
inline void startsectors(int16_t sectnum)
{
    clipsectorlist[0] = sectnum;
    clipsectnum = 1;
}

inline bool listedsector(int32_t s)
{
    for (int32_t i = 0; i < clipsectnum; i++)
        if (clipsectorlist[i] == s) return true;
    return false;
}

// Appends s unless it is listed already or the list is full: a query that
// would reach more sectors than the list holds stops growing it, so every
// walk over the list ends. True when s is on the list afterwards.
inline bool listsector(int32_t s)
{
    if (listedsector(s)) return true;
    if (!validsector(s) || clipsectnum >= MAXCLIPSECTORS) return false;
    clipsectorlist[clipsectnum++] = (int16_t)s;
    return true;
}

inline void addsector(int32_t s) { (void)listsector(s); }

// Calls f(spriteindex) for each sprite on sector s's list. The walk stops at
// an index outside the sprite table and after MAXSPRITES steps, so a broken
// chain cannot run it off the table or round for ever.
template <typename F>
inline void forsectorsprites(int32_t s, F f)
{
    int32_t j = headspritesect[s];
    for (int32_t n = 0; j >= 0 && j < MAXSPRITES && n < MAXSPRITES; n++) {
        int32_t next = nextspritesect[j];
        f(j);
        j = next;
    }
}

// As forsectorsprites, but a query that is left alone by the face sprites
// that q does not look for (see clipindex::query) may be given fewer of
// them: in a crowded sector the grid picks out the rest, in the list's
// order.
template <typename F>
inline void forsectorspritesin(int32_t s, const clipindex::query &q, F f)
{
    // One loop and one call of f for both ways, so that f is inlined as
    // it is into a plain walk of the list.
    static int16_t found[MAXSPRITES];
    const int32_t n = clipindex::crowded(s) ? clipindex::gather(s, q, found) : -1;
    const bool grid = n >= 0;
    int32_t k = 0;
    int32_t j = grid ? (n > 0 ? found[0] : -1) : headspritesect[s];
    for (int32_t steps = 0; j >= 0 && j < MAXSPRITES && steps < MAXSPRITES; steps++) {
        int32_t next = grid ? (++k < n ? found[k] : -1) : nextspritesect[j];
        f(j);
        j = next;
    }
}

// Bottom height and height of a face or wall sprite (z grows downwards, so
// its top is bottom - height).
inline int32_t spritebottom(const spritetype &spr, int32_t *height)
{
    int32_t pic = safepic(spr.picnum);
    int32_t k = tilesizy[pic] * spr.yrepeat * 4;
    int32_t b = spr.z;
    if (spr.cstat & 128) b = wadd(b, k >> 1);
    b = wsub(b, picyoff(pic) * spr.yrepeat * 4);
    *height = k;
    return b;
}

// The two ends of a wall sprite.
void wallspriteends(const spritetype &spr, int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2);

// The four corners of a floor sprite, into rx[0..3], ry[0..3].
void floorspritecorners(const spritetype &spr, int32_t *rx, int32_t *ry);

// Crossing parity of the origin in the quad rx/ry[0..3] (coordinates
// already taken relative to the point): true inside.
bool insidequad(const int32_t *rx, const int32_t *ry);

// Does the step from sector sec into nextsec at (dax, day) stop a body at
// height z: a floor more than 256 higher that the body's feet would not
// clear, or a ceiling more than 256 lower that its head would not pass?
// Sky surfaces never stop it.
bool steptoohigh(int32_t sec, int32_t nextsec, int32_t dax, int32_t day, int32_t z, int32_t ceildist, int32_t flordist);

}  // namespace clipshared
