// Tiles as RGB pictures, for exports and contact sheets.
#include <string>

#include "tools/artlib/artlib.h"

namespace artlib {

// Turns tiles into 8-bit RGB pictures and those into PPM bytes. blittile walks the column-major
// tile and paints each pixel as a scale x scale block in the row-major image, passing palette
// levels through level8. The image must already have w * h * 3 bytes in rgb.
uint8_t level8(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void blittile(image &img, const tile &t, const palette &pal, int32_t dx, int32_t dy, int32_t scale)
{
    for (int32_t x = 0; x < t.sizx; x++)
        for (int32_t y = 0; y < t.sizy; y++) {
            uint8_t c = t.pixels[static_cast<size_t>(x) * static_cast<size_t>(t.sizy) + static_cast<size_t>(y)];
            for (int32_t i = 0; i < scale; i++)
                for (int32_t j = 0; j < scale; j++) {
                    int32_t px = dx + x * scale + i, py = dy + y * scale + j;
                    // Clipping is done for each output pixel, so a tile may hang over any edge,
                    // negative dx and dy included.
                    if (px < 0 || py < 0 || px >= img.w || py >= img.h) continue;
                    uint8_t *o =
                        &img.rgb[(static_cast<size_t>(py) * static_cast<size_t>(img.w) + static_cast<size_t>(px)) * 3];
                    if (c == transparent) {
                        // The squares are 4 x 4 image pixels and follow image coordinates, so the
                        // pattern does not grow with scale and runs on across neighbouring tiles.
                        uint8_t g = ((px >> 2) + (py >> 2)) & 1 ? 96 : 160;
                        o[0] = o[1] = o[2] = g;
                    } else {
                        for (int32_t k = 0; k < 3; k++) o[k] = level8(pal.rgb[c * 3 + k]);
                    }
                }
        }
}

std::vector<uint8_t> writeppm(const image &img)
{
    std::string head = "P6\n" + std::to_string(img.w) + " " + std::to_string(img.h) + "\n255\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), img.rgb.begin(), img.rgb.end());
    return out;
}

}  // namespace artlib
