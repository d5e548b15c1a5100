// PNG pictures through libpng. In a build without libpng both calls fail
// with "built without PNG support".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/arttool/picture.h"

namespace arttool {

// Paletted PNGs come back indexed, with the alpha of their tRNS chunk; every
// other kind is expanded to 8-bit RGBA.
bool readpng(const std::vector<uint8_t> &data, picture &out, std::string &err);
// Indexed pictures are written paletted (with a tRNS chunk when an entry is
// not opaque), others as 8-bit RGB, or RGBA when some pixel is not opaque.
bool writepng(const picture &pic, std::vector<uint8_t> &out, std::string &err);

}  // namespace arttool
