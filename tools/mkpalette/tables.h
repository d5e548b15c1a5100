// The shade rows and the translucency table computed from the colours.
#pragma once
#include <cstdint>
#include <vector>

namespace mkpal {

// Weighted squared distance (30, 59, 11 for red, green, blue).
int32_t coldist(const uint8_t *a, int32_t r, int32_t g, int32_t b);
// Palette index 0..254 nearest to (r, g, b); the lowest index on a tie.
// Colour 255 is never chosen: it is the transparent colour.
uint8_t nearest(const uint8_t *rgb, int32_t r, int32_t g, int32_t b);
// 30r + 59g + 11b of colour i.
int32_t brightness(const uint8_t *rgb, int32_t i);

// rows x 256 bytes: row 0 is the colours themselves, later rows fade towards
// black and never grow brighter than the row above.
std::vector<uint8_t> makeshades(const uint8_t *rgb, int32_t rows);
// 65536 bytes: entry [i * 256 + j] is the colour nearest to the mean of i and j.
std::vector<uint8_t> maketransluc(const uint8_t *rgb);

}  // namespace mkpal
