// Windows BMP pictures, uncompressed: 8-bit paletted and 24-bit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/arttool/picture.h"

namespace arttool {

// Reads 8-bit paletted pictures (index 255 is transparent, as in the game)
// and 24-bit ones, bottom-up or top-down, with an info header of 40 bytes
// or one of its longer successors.
bool readbmp(const std::vector<uint8_t> &data, picture &out, std::string &err);
// Writes an indexed picture as 8-bit, any other as 24-bit (alpha dropped).
bool writebmp(const picture &pic, std::vector<uint8_t> &out, std::string &err);

}  // namespace arttool
