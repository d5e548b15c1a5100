// "palette.dat": 768 bytes of 6-bit colour, the shade-row count, the shade
// table of palette 0 and the 256 x 256 translucency table.
#include "tools/artlib/artlib.h"
#include "tools/artlib/bytes.h"

namespace artlib {

// Converts palette data between bytes and a palette. readpalette takes the colours first, then the
// shade-row count, and from that count works out the one total size it accepts; only then does it
// cut out the two tables. writepalette joins the same parts in the same order without checking
// them, so the vectors must already have the sizes that numpalookups implies.
bool readpalette(const std::vector<uint8_t> &data, palette &out, std::string &err)
{
    // 768 colour bytes plus the 2-byte row count, the part that is read before the full size is
    // known.
    if (data.size() < 770) {
        err = "too short for a palette";
        return false;
    }
    palette pal;
    for (size_t i = 0; i < 768; i++) {
        if (data[i] > 63) {
            err = "colour level above 63 at byte " + std::to_string(i);
            return false;
        }
        pal.rgb[i] = data[i];
    }
    pal.numpalookups = get16(data.data() + 768);
    if (pal.numpalookups <= 0) {
        err = "shade-row count is not positive";
        return false;
    }
    const size_t shades = static_cast<size_t>(pal.numpalookups) * 256;
    // The size must match exactly, so trailing bytes are refused as well. With 32 rows that is 770
    // + 8192 + 65536 = 74498 bytes.
    if (data.size() != 770 + shades + 65536) {
        err = "size " + std::to_string(data.size()) + " does not match " + std::to_string(pal.numpalookups) +
              " shade rows and a translucency table";
        return false;
    }
    pal.shades.assign(data.begin() + 770, data.begin() + static_cast<std::ptrdiff_t>(770 + shades));
    pal.transluc.assign(data.begin() + static_cast<std::ptrdiff_t>(770 + shades), data.end());
    out = std::move(pal);
    return true;
}

std::vector<uint8_t> writepalette(const palette &pal)
{
    std::vector<uint8_t> out(pal.rgb, pal.rgb + 768);
    put16(out, pal.numpalookups);
    out.insert(out.end(), pal.shades.begin(), pal.shades.end());
    out.insert(out.end(), pal.transluc.begin(), pal.transluc.end());
    return out;
}

}  // namespace artlib
