// Contact sheets: many tiles on one picture, each in a cell of its own under
// its tile number, for looking over an art file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artlib/artlib.h"
#include "tools/arttool/colourmatch.h"
#include "tools/arttool/picture.h"

namespace arttool {

struct sheettile {
    int32_t num = 0;
    const artlib::tile *t = nullptr;  // has pixels
};

constexpr int32_t mincell = 16, maxcell = 1024;

// Lays the tiles out left to right, `columns` to a row, in cells of
// cell x cell pixels under a label strip. A tile is magnified by the largest
// whole factor that fits its cell, or shrunk to fit it keeping its shape;
// transparent pixels show a grey checkerboard. The result is RGBA, opaque.
bool makesheet(const std::vector<sheettile> &tiles, const palette8 &pal, int32_t cell, int32_t columns, picture &out,
               std::string &err);

}  // namespace arttool
