// Nearest palette colours, and the conversions between tiles and pictures.
#include "tools/arttool/colourmatch.h"

#include <unordered_map>

namespace arttool {

// Moves pixels between column-major tiles and row-major pictures, and maps colours onto the game's
// palette. expandpalette prepares the 8-bit colours that the other functions compare with or copy.
// tilepicture keeps indices as they are, while picturetile translates them, asking nearest for
// colours that do not match in place.
palette8 expandpalette(const artlib::palette &pal)
{
    palette8 p{};
    for (int32_t i = 0; i < 256; i++)
        for (int32_t k = 0; k < 3; k++) p.rgb[i][k] = level8(pal.rgb[i * 3 + k]);
    return p;
}

uint8_t nearest(const palette8 &pal, uint8_t r, uint8_t g, uint8_t b)
{
    // Larger than any real distance, which is at most 3 * 255 * 255 = 195075, so index 0 always
    // replaces it.
    uint32_t best = 0xFFFFFFFFu;
    uint8_t bi = 0;
    for (int32_t i = 0; i < 255; i++) {
        const int32_t dr = static_cast<int32_t>(r) - pal.rgb[i][0];
        const int32_t dg = static_cast<int32_t>(g) - pal.rgb[i][1];
        const int32_t db = static_cast<int32_t>(b) - pal.rgb[i][2];
        const uint32_t d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
        // The strict comparison is what leaves a tie with the lower index.
        if (d < best) {
            best = d;
            bi = static_cast<uint8_t>(i);
        }
    }
    return bi;
}

picture tilepicture(const artlib::tile &t, const palette8 &pal)
{
    picture pic;
    pic.w = t.sizx;
    pic.h = t.sizy;
    pic.indexed = true;
    for (int32_t i = 0; i < 256; i++) {
        for (int32_t k = 0; k < 3; k++) pic.pal[i][k] = pal.rgb[i][k];
        pic.pal[i][3] = i == artlib::transparent ? 0 : 255;
    }
    const size_t w = static_cast<size_t>(pic.w), h = static_cast<size_t>(pic.h);
    pic.pix.resize(w * h);
    // Swaps the two orders: in a tile 2 wide and 3 high, pixel (1, 0) moves from position 3 to
    // position 1.
    for (size_t x = 0; x < w; x++)
        for (size_t y = 0; y < h; y++) pic.pix[y * w + x] = t.pixels[x * h + y];
    return pic;
}

void picturetile(const picture &pic, const palette8 &pal, artlib::tile &t)
{
    const size_t w = static_cast<size_t>(pic.w), h = static_cast<size_t>(pic.h);
    t.sizx = static_cast<int16_t>(pic.w);
    t.sizy = static_cast<int16_t>(pic.h);
    t.pixels.assign(w * h, 0);
    if (pic.indexed) {
        // Each index is decided once, so the pixel loop is a plain lookup however large the
        // picture is.
        uint8_t map[256];
        for (int32_t i = 0; i < 256; i++) {
            const uint8_t *c = pic.pal[i];
            // Alpha is tested first, so a transparent entry becomes 255 whatever its colour. An
            // opaque entry 255 may not keep its number, since it would turn transparent in the
            // tile, and goes to nearest instead.
            if (c[3] < alphacut)
                map[i] = artlib::transparent;
            else if (i != artlib::transparent && c[0] == pal.rgb[i][0] && c[1] == pal.rgb[i][1] &&
                     c[2] == pal.rgb[i][2])
                map[i] = static_cast<uint8_t>(i);
            else
                map[i] = nearest(pal, c[0], c[1], c[2]);
        }
        for (size_t y = 0; y < h; y++)
            for (size_t x = 0; x < w; x++) t.pixels[x * h + y] = map[pic.pix[y * w + x]];
        return;
    }
    // Pictures of many pixels repeat few colours: remember each answer.
    std::unordered_map<uint32_t, uint8_t> seen;
    for (size_t y = 0; y < h; y++)
        for (size_t x = 0; x < w; x++) {
            const uint8_t *c = &pic.pix[(y * w + x) * 4];
            uint8_t v = artlib::transparent;
            if (c[3] >= alphacut) {
                // Alpha is left out of the key because it only decides whether the pixel is
                // matched at all; nearest depends on r, g and b alone.
                const uint32_t key = static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
                auto it = seen.find(key);
                if (it == seen.end()) it = seen.emplace(key, nearest(pal, c[0], c[1], c[2])).first;
                v = it->second;
            }
            t.pixels[x * h + y] = v;
        }
}

}  // namespace arttool
