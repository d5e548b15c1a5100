// The engine's own bitmap text and single frame pixels. Both fonts hold 128
// characters of 8 row bytes, the leftmost column in bit 7; the small font's
// glyphs are 4 columns wide and sit in bits 6..3, so a small cell starts one
// pixel left of the text position.
//
// Everything here is clipped to the frame: callers place diagnostic text
// near the edges and must not be able to write past the frame's memory.
#include <cstdint>

#include "engine/internal.h"
#include "platform/sdl_driver.h"

namespace {

bool inframe(int32_t x, int32_t y)
{
    return frameplace != 0 && x >= 0 && y >= 0 && x < xdim && y < ydim && y < MAXYDIM;
}

// Draws the text and returns the number of characters.
int32_t drawtext(int32_t xpos, int32_t ypos, int16_t col, int16_t backcol, const char *name, uint8_t fontsize)
{
    // Any font size but 0 is the small font, drawn as size 1.
    const int32_t small = fontsize != 0 ? 1 : 0;
    const uint8_t *font = small ? smalltextfont : textfont;
    const int32_t cols = small ? 4 : 8;
    int32_t n = 0;
    if (name == nullptr) return 0;
    for (; name[n] != 0; n++) {
        const int32_t k = (uint8_t)name[n];
        const int32_t cellx = (int32_t)(((int64_t)xpos - small) + (int64_t)n * cols);
        for (int32_t r = 0; r < 8; r++) {
            const int64_t y = (int64_t)ypos + r;
            // Codes past the font's 128 characters draw as blank cells.
            const uint8_t bits = k < 128 ? font[k * 8 + r] : 0;
            for (int32_t j = 0; j < cols; j++) {
                const int64_t x = (int64_t)cellx + j;
                if (x < 0 || y < 0 || x >= xdim || y >= ydim || !inframe((int32_t)x, (int32_t)y)) continue;
                const intptr_t p = frameplace + ylookup[y] + (intptr_t)x;
                if (bits & (1 << (7 - small - j)))
                    drawpixel(p, (uint8_t)col);
                else if (backcol >= 0)
                    drawpixel(p, (uint8_t)backcol);
            }
        }
    }
    return n;
}

}  // namespace

void printext256(int32_t xpos, int32_t ypos, int16_t col, int16_t backcol, const char *name, uint8_t fontsize)
{
    const int32_t n = drawtext(xpos, ypos, col, backcol, name, fontsize);
    // The covered rectangle, clipped to the frame like the drawing.
    int64_t x1 = xpos, y1 = ypos;
    int64_t x2 = x1 + (int64_t)n * (fontsize != 0 ? 4 : 8), y2 = y1 + 8;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > xdim) x2 = xdim;
    if (y2 > ydim) y2 = ydim;
    if (x2 <= x1 || y2 <= y1) return;
    _updateScreenRect((int32_t)x1, (int32_t)y1, (int32_t)(x2 - x1), (int32_t)(y2 - y1));
}

void printext256_noupdate(int32_t xpos, int32_t ypos, int16_t col, int16_t backcol, const char *name, uint8_t fontsize)
{
    drawtext(xpos, ypos, col, backcol, name, fontsize);
}

uint8_t getpixel(int32_t x, int32_t y)
{
    if (!inframe(x, y)) return 0;
    return readpixel(frameplace + ylookup[y] + x);
}

void plotpixel(int32_t x, int32_t y, uint8_t col)
{
    if (!inframe(x, y)) return;
    drawpixel(frameplace + ylookup[y] + x, col);
}
