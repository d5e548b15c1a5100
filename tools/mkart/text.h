// Text in the game's 8 x 8 font, for pictures that carry words.
#pragma once
#include <cstdint>

#include "tools/mkart/canvas.h"

namespace mkart {

// Width of the text in pixels at the given magnification. Tight text
// advances by each glyph's inked width plus one blank column instead of 8.
int32_t textwidth(const uint8_t *font, const char *s, int32_t scale, bool tight);
// Draws the ink of the text in colour v, top-left at (x, y).
void drawtext(canvas &c, const uint8_t *font, int32_t x, int32_t y, const char *s, int32_t scale, bool tight,
              uint8_t v);

}  // namespace mkart
