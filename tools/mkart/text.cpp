/*
 * Measures and draws strings in an 8 x 8 bitmap font at a whole-number magnification. textwidth
 * and drawtext both step by advance, so a measured width fits the drawing only when font, scale
 * and tight are the same in both calls.
 */
#include "tools/mkart/text.h"

#include "tools/glyphs/glyphs.h"

namespace mkart {

namespace {

// Columns [lo, hi] holding ink of glyph k, or lo > hi for a blank glyph.
void inkcolumns(const uint8_t *font, int32_t k, int32_t &lo, int32_t &hi)
{
    lo = 8;
    hi = -1;
    for (int32_t x = 0; x < 8; x++)
        for (int32_t y = 0; y < 8; y++)
            if (glyphpixel(font, textfontlayout, k, x, y)) {
                lo = x < lo ? x : lo;
                hi = x > hi ? x : hi;
            }
}

int32_t advance(const uint8_t *font, int32_t k, bool tight, int32_t &first)
{
    first = 0;
    if (!tight) return 8;
    int32_t lo, hi;
    inkcolumns(font, k, lo, hi);
    if (lo > hi) return 4;  // a space
    first = lo;
    // Ink in columns 2 to 5 gives first = 2 and an advance of 5: four inked columns and a blank
    // one. drawtext subtracts first so that the ink starts at x.
    return hi - lo + 2;
}

}  // namespace

int32_t textwidth(const uint8_t *font, const char *s, int32_t scale, bool tight)
{
    int32_t wsum = 0, first;
    for (; *s; s++) wsum += advance(font, *s & 127, tight, first);
    if (tight && wsum > 0) wsum--;  // no gap after the last glyph
    return wsum * scale;
}

void drawtext(canvas &c, const uint8_t *font, int32_t x, int32_t y, const char *s, int32_t scale, bool tight, uint8_t v)
{
    for (; *s; s++) {
        // The mask keeps the glyph index in 0 to 127 even where char is signed.
        int32_t k = *s & 127, first;
        int32_t adv = advance(font, k, tight, first);
        for (int32_t gx = 0; gx < 8; gx++)
            for (int32_t gy = 0; gy < 8; gy++)
                if (glyphpixel(font, textfontlayout, k, gx, gy))
                    fillrect(c, x + (gx - first) * scale, y + gy * scale, x + (gx - first + 1) * scale - 1,
                             y + (gy + 1) * scale - 1, v);
        x += adv * scale;
    }
}

}  // namespace mkart
