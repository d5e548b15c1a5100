// The world tables back as level text.
#pragma once
#include <string>

#include "tools/artlib/manifest.h"
#include "tools/levelc/mapfile.h"

namespace levelc {

// The current world as level text that compiles back to the same tables:
// loops in their stored order and direction, one point a line when any of
// its walls has fields of its own, and only the fields that differ from
// the defaults of the format. Tiles are written by their manifest names
// when a manifest is given, else by number. `source` is named in the
// heading comment.
std::string dumpboard(const boardstart &start, const artlib::manifest *man, const std::string &source);

}  // namespace levelc
