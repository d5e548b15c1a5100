// Matching picture colours to the game's palette, and turning tiles into
// pictures and back.
#pragma once
#include <cstdint>
#include <string>

#include "tools/arttool/picture.h"
#include "tools/artlib/artlib.h"

namespace arttool {

// A 6-bit palette level (0..63) as an 8-bit level: v * 255 / 63, rounded to
// the nearest integer, so that 0 stays 0 and 63 becomes 255.
inline uint8_t level8(uint8_t v) { return static_cast<uint8_t>((static_cast<uint32_t>(v) * 255 + 31) / 63); }

// The palette of palette.dat in 8-bit levels: 256 x (r, g, b).
struct palette8 {
    uint8_t rgb[256][3];
};
palette8 expandpalette(const artlib::palette &pal);

// The palette index 0..254 nearest to an 8-bit colour, by squared distance
// in RGB; ties go to the lowest index. Never 255, which means transparent.
uint8_t nearest(const palette8 &pal, uint8_t r, uint8_t g, uint8_t b);

// Pixels with alpha below this are transparent when a picture becomes a tile.
constexpr uint8_t alphacut = 128;

// A tile as an indexed picture in the palette's colours, index 255 with
// alpha 0. The tile must have pixels.
picture tilepicture(const artlib::tile &t, const palette8 &pal);

// A picture as tile pixels (column-major). In an indexed picture an index
// whose colour is exactly the palette's colour of that index keeps its
// number (so a tile exported and imported again comes back unchanged even
// where the palette repeats a colour); every other colour goes to its
// nearest palette colour, and transparent pixels become 255.
void picturetile(const picture &pic, const palette8 &pal, artlib::tile &t);

}  // namespace arttool
