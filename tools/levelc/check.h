// Geometry checks of a parsed level, before it is built: loops that are
// real polygons, walls that neither cross nor overlap anywhere on the
// board, holes inside their sector and sectors that do not overlap.
#pragma once
#include <vector>

#include "tools/levelc/source.h"

namespace levelc {

// Whether the loop, as written, turns clockwise on the map (y grows
// downwards), which is the engine's order for an outer loop.
bool clockwise(const srcloop &l);

// Adds a problem for every fault found. Coordinates and point counts are
// checked first; the checks that need well-formed loops run only when
// those pass.
void checkgeometry(const level &lv, std::vector<problem> &problems);

}  // namespace levelc
