// mkpalette: builds "palette.dat" from the ramp design.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artlib/artlib.h"
#include "tools/mkpalette/ramps.h"
#include "tools/mkpalette/tables.h"

namespace {

void usage(FILE *f)
{
    std::fputs(
        "usage: mkpalette RAMPS OUTPUT [--swatch PPM]\n"
        "  Builds palette.dat: the 256 colours of the ramp design RAMPS, the shade\n"
        "  rows fading to black and the translucency table, by nearest colour.\n"
        "  --swatch PPM  also writes a picture of the colours (16 x 16 squares)\n"
        "                above the shade table (256 columns, one row per shade).\n",
        f);
}

// Lays out the colour squares in the top 256 lines, then a gap of 8 lines left black by the zero
// fill, then 4 lines per shade row. With 32 shades the picture is 256 + 8 + 128 = 392 lines high.
artlib::image swatch(const artlib::palette &pal)
{
    artlib::image img;
    img.w = 256;
    img.h = 256 + 8 + pal.numpalookups * 4;
    img.rgb.assign(static_cast<size_t>(img.w * img.h) * 3, 0);
    auto put = [&](int32_t x, int32_t y, int32_t c) {
        for (int32_t k = 0; k < 3; k++)
            img.rgb[(static_cast<size_t>(y * img.w + x)) * 3 + static_cast<size_t>(k)] =
                artlib::level8(pal.rgb[c * 3 + k]);
    };
    // Shifting by 4 makes squares of 16 pixels: x = 40, y = 20 falls in column 2 of row 1, colour
    // 18.
    for (int32_t y = 0; y < 256; y++)
        for (int32_t x = 0; x < 256; x++) put(x, y, (y >> 4) * 16 + (x >> 4));
    for (int32_t s = 0; s < pal.numpalookups; s++)
        for (int32_t y = 0; y < 4; y++)
            for (int32_t x = 0; x < 256; x++) put(x, 264 + s * 4 + y, pal.shades[static_cast<size_t>(s * 256 + x)]);
    return img;
}

}  // namespace

// Returns 2 for a wrong command line, and 1 when a file cannot be read or written or the design is
// rejected. No output is written before the design has passed its checks.
int main(int argc, char **argv)
{
    std::string in, out, swatchfile;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        }
        // A --swatch with no argument after it fails this test and is reported as an unknown
        // option by the next branch.
        if (!std::strcmp(argv[i], "--swatch") && i + 1 < argc) {
            swatchfile = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "mkpalette: unknown option '%s'\n", argv[i]);
            usage(stderr);
            return 2;
        } else if (in.empty()) {
            in = argv[i];
        } else if (out.empty()) {
            out = argv[i];
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (in.empty() || out.empty()) {
        usage(stderr);
        return 2;
    }
    std::string err;
    std::vector<uint8_t> src;
    if (!artlib::loadfile(in, src, err)) {
        std::fprintf(stderr, "mkpalette: %s\n", err.c_str());
        return 1;
    }
    mkpal::design d;
    if (!mkpal::parseramps(std::string(src.begin(), src.end()), in, d, err)) {
        std::fprintf(stderr, "mkpalette: %s\n", err.c_str());
        return 1;
    }
    // Every colour must be distinct, or a blend of a colour with itself
    // could come out as its twin.
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = 0; j < i; j++)
            if (!std::memcmp(d.rgb + i * 3, d.rgb + j * 3, 3)) {
                std::fprintf(stderr, "mkpalette: %s: colours %d and %d are the same\n", in.c_str(), j, i);
                return 1;
            }
    artlib::palette pal;
    // 768 is 256 colours of 3 bytes. The copy comes first because both tables below are computed
    // from pal.rgb.
    std::memcpy(pal.rgb, d.rgb, 768);
    pal.numpalookups = static_cast<int16_t>(d.shades);
    pal.shades = mkpal::makeshades(pal.rgb, d.shades);
    pal.transluc = mkpal::maketransluc(pal.rgb);
    // The palette is saved first, and the swatch is built only if that worked. A failed swatch
    // still returns 1, with the palette already written.
    if (!artlib::savefile(out, artlib::writepalette(pal), err) ||
        (!swatchfile.empty() && !artlib::savefile(swatchfile, artlib::writeppm(swatch(pal)), err))) {
        std::fprintf(stderr, "mkpalette: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
