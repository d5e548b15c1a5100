// Paletted pictures written byte by byte: PCX (run-length coded, palette
// at the end) and BMP (8 bits per pixel, uncompressed).
#pragma once
#include <cstdint>
#include <string>

namespace render {

// 256 colours of red, green, blue in 0..255.
struct picture {
    int32_t width = 0, height = 0;
    const uint8_t *pixels = nullptr;  // width * height, rows top to bottom
    int32_t pitch = 0;                // bytes from one row to the next
    uint8_t rgb[768] = {};
};

// The picture in the format its extension names (.pcx or .bmp, either
// case). False, with the reason in *why, when the name has another
// extension or the file cannot be written whole.
bool writepicture(const std::string &path, const picture &pic, std::string *why);

}  // namespace render
