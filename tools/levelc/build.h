// Turns a checked level into the engine's world tables through the board
// builder: sectors from the loops, portals from shared edges, sprites, and
// the start position with its sector.
#pragma once
#include <vector>

#include "tools/levelc/mapfile.h"
#include "tools/levelc/source.h"

namespace levelc {

// Fills the world tables and `start`; false (with problems added) when a
// sprite or the start lies outside every sector, a sprite names a sector
// that does not exist, or the builder refuses something.
bool buildlevel(const level &lv, boardstart &start, std::vector<problem> &problems);

}  // namespace levelc
