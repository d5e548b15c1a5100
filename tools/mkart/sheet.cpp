/*
 * Draws a range of tiles from an art file onto one picture and saves it as a PPM. sheet loads the
 * palette and the art, gives each non-empty tile a place, and only then allocates the picture and
 * draws, because the height is known once the last tile is placed. label writes each number
 * straight into the pixels above its tile. A failed load or save ends the run with status 1.
 */
#include "tools/mkart/sheet.h"

#include <cstdio>

#include "tools/artlib/artlib.h"

namespace mkart {

namespace {

// 3 x 5 digits for the labels.
const uint16_t digits[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// n must not be negative, as every character of it indexes digits.
void label(artlib::image &img, int32_t x, int32_t y, int32_t n)
{
    std::string s = std::to_string(n);
    for (size_t k = 0; k < s.size(); k++) {
        uint16_t g = digits[s[k] - '0'];
        // Bit 14 is the top left pixel and bit 0 the bottom right, three bits to a row.
        for (int32_t r = 0; r < 5; r++)
            for (int32_t cc = 0; cc < 3; cc++)
                if (g & (1 << (14 - r * 3 - cc))) {
                    int32_t px = x + static_cast<int32_t>(k) * 4 + cc, py = y + r;
                    if (px >= 0 && py >= 0 && px < img.w && py < img.h)
                        for (int32_t ch = 0; ch < 3; ch++)
                            img.rgb[(static_cast<size_t>(py) * static_cast<size_t>(img.w) + static_cast<size_t>(px)) *
                                        3 +
                                    static_cast<size_t>(ch)] = 255;
                }
    }
}

}  // namespace

int sheet(const std::string &palfile, const std::string &artfile, const std::string &out, int32_t scale, int32_t lo,
          int32_t hi)
{
    std::string err;
    std::vector<uint8_t> pd, ad;
    artlib::palette pal;
    artlib::artfile art;
    // The chain stops at the first step that fails, so err describes that step.
    if (!artlib::loadfile(palfile, pd, err) || !artlib::readpalette(pd, pal, err) ||
        !artlib::loadfile(artfile, ad, err) || !artlib::readart(ad, art, err)) {
        std::fprintf(stderr, "mkart: %s\n", err.c_str());
        return 1;
    }
    // Shelf packing: tiles left to right in rows no wider than 1024 pixels.
    const int32_t width = 1024, pad = 4, labelh = 8;
    struct place {
        int32_t tile, x, y;
    };
    std::vector<place> places;
    int32_t x = pad, y = pad, rowh = 0;
    for (int32_t t = lo; t <= hi; t++) {
        const artlib::tile *tl = artlib::findtile(art, t);
        if (!tl || tl->sizx == 0 || tl->sizy == 0) continue;
        int32_t w = tl->sizx * scale, h = tl->sizy * scale + labelh;
        // Five digits at 4 pixels each take 20, so the label of a narrow tile stays clear of its
        // neighbour.
        w = w < 20 ? 20 : w;
        // The test x > pad keeps a tile wider than the sheet from leaving an empty row above
        // itself.
        if (x + w + pad > width && x > pad) {
            x = pad;
            y += rowh + pad;
            rowh = 0;
        }
        places.push_back({t, x, y});
        x += w + pad;
        rowh = h > rowh ? h : rowh;
    }
    artlib::image img;
    img.w = width;
    img.h = y + rowh + pad;
    img.rgb.assign(static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 3, 40);
    for (const place &p : places) {
        label(img, p.x, p.y, p.tile);
        artlib::blittile(img, *artlib::findtile(art, p.tile), pal, p.x, p.y + labelh, scale);
    }
    if (!artlib::savefile(out, artlib::writeppm(img), err)) {
        std::fprintf(stderr, "mkart: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace mkart
