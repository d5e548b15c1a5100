// The grid the clip passes use to find the sprites of a crowded sector near
// a point (see beginclipindex in engine/engine.h). Every sprite on a sector
// list is either in the grid, filed by its position, or loose: on a short
// list of its sector that every query of that sector takes whole. Sprites
// that are not face sprites are loose (their shapes reach beyond their
// centre), and so are those inserted since the grid was built, whose
// fields are not yet set. Each also keeps its place in its sector's list as
// a rank that grows from the head, so that what the grid yields can be put
// back into the order of the list.
#pragma once
#include <cstdint>

#include "engine/engine.h"

namespace clipindex {

// The sprite-list calls report here: sprite i is now first on sector s's
// list (fresh: just taken from the free list, its fields not yet set), i has
// left the sector lists, i may have moved.
void linked(int32_t i, int32_t s, bool fresh);
void unlinked(int32_t i);
void moved(int32_t i);

// What a query looks for among the face sprites of a sector: those whose
// centre is in the box [xmin, xmax] x [ymin, ymax] and whose cstat shares a
// bit with mask; with near set, also only those within walldist +
// clipdist * 4 + 1 of (x, y) on both axes. Every other sprite it leaves
// alone, whatever it is.
struct query {
    int64_t xmin, ymin, xmax, ymax;
    int32_t mask;
    bool near;
    int32_t x, y, walldist;
};

// Into out[], in the order of sector s's list, the sprites of s that query
// q may need: every loose one, and those of the grid that q looks for.
// Returns their number, or -1 when the list must be walked instead (no
// grid, few sprites in s, a box the grid cannot take, or, when checking, a
// disagreement with the list).
int32_t gather(int32_t s, const query &q, int16_t *out);

// Is there a grid, and does sector s hold enough sprites for it to be
// asked? When not, the list is walked at no cost beyond this test.
constexpr int32_t CROWDED = 32;
extern bool built;
extern int32_t count[MAXSECTORS];  // sprites on each sector list
inline bool crowded(int32_t s)
{
    return built && clipindexmode != CLIPINDEX_OFF && s >= 0 && s < MAXSECTORS && count[s] >= CROWDED;
}

}  // namespace clipindex
