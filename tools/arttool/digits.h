// A tiny digit font for labelling contact sheets: 3 x 5 pixels a digit.
#pragma once
#include <cstdint>

namespace arttool {

constexpr int32_t digitw = 3, digith = 5;

// Whether pixel (x, y) of digit d (0..9) is set; false outside the glyph.
bool digitpixel(int32_t d, int32_t x, int32_t y);

}  // namespace arttool
