// PCX pictures, as the game writes its screenshots: version 5, run-length
// encoded, 8 bits per pixel in one plane, a 256-colour palette at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/arttool/picture.h"

namespace arttool {

// Reads 8-bit pictures with a 256-colour palette (index 255 is transparent,
// as in the game) and 24-bit pictures in three planes. A palette whose
// levels are all multiples of 4 up to 252 is taken as 6-bit levels times 4,
// the way the game's screenshots store it, and scaled as palette.dat is.
bool readpcx(const std::vector<uint8_t> &data, picture &out, std::string &err);
// Writes an indexed picture (8-bit, one plane).
bool writepcx(const picture &pic, std::vector<uint8_t> &out, std::string &err);

}  // namespace arttool
