// Nearest-colour search in integers, so that every host computes the same
// tables.
#include "tools/mkpalette/tables.h"

#include <cstddef>

namespace mkpal {

int32_t coldist(const uint8_t *a, int32_t r, int32_t g, int32_t b)
{
    // The differences are signed. For 6-bit levels the largest sum is 100 * 63 * 63 = 396900, well
    // inside 32 bits.
    int32_t dr = a[0] - r, dg = a[1] - g, db = a[2] - b;
    return 30 * dr * dr + 59 * dg * dg + 11 * db * db;
}

uint8_t nearest(const uint8_t *rgb, int32_t r, int32_t g, int32_t b)
{
    int32_t best = 0, bestd = coldist(rgb, r, g, b);
    for (int32_t i = 1; i < 255; i++) {
        int32_t d = coldist(rgb + i * 3, r, g, b);
        if (d < bestd) {
            bestd = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

int32_t brightness(const uint8_t *rgb, int32_t i)
{
    return 30 * rgb[i * 3] + 59 * rgb[i * 3 + 1] + 11 * rgb[i * 3 + 2];
}

std::vector<uint8_t> makeshades(const uint8_t *rgb, int32_t rows)
{
    std::vector<uint8_t> t(static_cast<std::size_t>(rows) * 256);
    for (int32_t k = 0; k < 256; k++) {
        const uint8_t *c = rgb + k * 3;
        // Row 0 keeps each index as it is; a search would merge equal colours into the lowest one.
        // Colour 255 can't be a result, so it gets its nearest neighbour.
        t[static_cast<std::size_t>(k)] = k == 255 ? nearest(rgb, c[0], c[1], c[2]) : static_cast<uint8_t>(k);
        for (int32_t s = 1; s < rows; s++) {
            // Linear fade: row s keeps (rows - s) / rows of the colour.
            int32_t f = rows - s;
            // Half of rows is added to round: with 32 rows, level 63 in row 16 becomes (63 * 16 +
            // 16) / 32 = 32.
            uint8_t v =
                nearest(rgb, (c[0] * f + rows / 2) / rows, (c[1] * f + rows / 2) / rows, (c[2] * f + rows / 2) / rows);
            // The nearest match to a darker target can still be brighter than the row above, which
            // is then reused. Rows must therefore be filled from the top down.
            uint8_t above = t[static_cast<std::size_t>((s - 1) * 256 + k)];
            if (brightness(rgb, v) > brightness(rgb, above)) v = above;
            t[static_cast<std::size_t>(s * 256 + k)] = v;
        }
    }
    return t;
}

std::vector<uint8_t> maketransluc(const uint8_t *rgb)
{
    std::vector<uint8_t> t(65536);
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = i; j < 256; j++) {
            // The mean is the same both ways round, so each pair is searched once and stored
            // twice. Halves are dropped: 63 and 0 give 31.
            const uint8_t *a = rgb + i * 3, *b = rgb + j * 3;
            uint8_t v = nearest(rgb, (a[0] + b[0]) >> 1, (a[1] + b[1]) >> 1, (a[2] + b[2]) >> 1);
            t[static_cast<std::size_t>(i * 256 + j)] = v;
            t[static_cast<std::size_t>(j * 256 + i)] = v;
        }
    return t;
}

}  // namespace mkpal
