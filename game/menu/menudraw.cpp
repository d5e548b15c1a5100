// Drawing the menu: a panel of the background pattern in the middle of the
// area above the status bar, the page's title and rows in the game's 8 x 8
// font, enlarged by a whole factor on large screens. Only the frame is
// drawn on; nothing of the game changes.
#include <cstring>

#include "engine/engine.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "game/menu/menurows.h"
#include "platform/sdl_driver.h"

namespace {

constexpr int16_t PIC_FONT = 73;        // the game's 8 x 8 font: 16 x 16 glyphs
constexpr int16_t PIC_BACKGROUND = 37;  // the pattern around a small view
constexpr int32_t GLYPHBACK = 8;        // the glyph that is a cell's background
constexpr int32_t LINEROWS = 10;        // pixels from one line to the next (unenlarged)
constexpr int8_t PANELSHADE = 20;
constexpr int8_t DIMSHADE = 10;      // the rows not highlighted
constexpr uint8_t TOPLEFT = 8 | 16;  // not limited to the view window, (x, y) the top-left corner
constexpr uint8_t OPAQUE = 64;
constexpr int32_t MAXCOLUMNS = 48;

// The whole factor the font is enlarged by: about 300 rows of text height.
int32_t enlarge()
{
    int32_t f = ydim / 300;
    if (xdim / 320 < f) f = xdim / 320;
    return f < 1 ? 1 : f;
}

// The bottom row the menu may draw on: above the status bar when it shows.
int32_t areabottom() { return screensize <= xdim ? ydim - 33 : ydim - 1; }

void text(int32_t x, int32_t y, const char *s, int32_t f, int8_t shade)
{
    const int32_t cell = 8 * f, z = 65536 * f;
    for (; *s; s++, x += cell) {
        if (x + cell > xdim) return;
        const int32_t k = (uint8_t)*s;
        const int32_t x2 = x + cell - 1, y2 = y + cell - 1;
        rotatesprite((x - GLYPHBACK * cell) << 16, y << 16, z, 0, PIC_FONT, shade, 0, TOPLEFT | OPAQUE, x, y, x2, y2);
        rotatesprite((x - cell * (k & 15)) << 16, (y - cell * (k >> 4)) << 16, z, 0, PIC_FONT, shade, 0, TOPLEFT, x, y,
                     x2, y2);
    }
}

void centred(const char *s, int32_t y, int32_t f, int8_t shade)
{
    text((xdim - 8 * f * (int32_t)strlen(s)) / 2, y, s, f, shade);
}

void page()
{
    const int32_t f = enlarge(), line = LINEROWS * f;
    const int32_t n = menurows(menuat);
    char row[MAXCOLUMNS + 1];
    int32_t cols = (int32_t)strlen(menutitle(menuat));
    for (int32_t i = 0; i < n; i++) {
        menurowtext(menuat, i, row, sizeof row);
        const int32_t c = (int32_t)strlen(row) + 2;
        if (c > cols) cols = c;
    }
    const int32_t w = (cols + 4) * 8 * f, h = (n + 3) * line + 8 * f;
    const int32_t bottom = areabottom();
    const int32_t x1 = (xdim - w) / 2 > 0 ? (xdim - w) / 2 : 0;
    const int32_t y1 = (bottom + 1 - h) / 2 > 0 ? (bottom + 1 - h) / 2 : 0;
    const int32_t x2 = x1 + w - 1 < xdim - 1 ? x1 + w - 1 : xdim - 1;
    const int32_t y2 = y1 + h - 1 < bottom ? y1 + h - 1 : bottom;
    drawtilebackground(0, 0, PIC_BACKGROUND, PANELSHADE, x1, y1, x2, y2, 0);

    centred(menutitle(menuat), y1 + line, f, 0);
    const int32_t tx = x1 + 2 * 8 * f;
    for (int32_t i = 0; i < n; i++) {
        const int32_t y = y1 + (i + 3) * line;
        if (y + 8 * f - 1 > y2) break;
        const bool lit = i == menuitem;
        row[0] = lit ? '>' : ' ';
        row[1] = ' ';
        menurowtext(menuat, i, row + 2, sizeof row - 2);
        text(tx, y, row, f, lit ? 0 : DIMSHADE);
    }
}

}  // namespace

void drawmenu()
{
    if (menuat != menupage::closed) {
        page();
    } else if (gamepaused()) {
        const int32_t f = enlarge();
        centred("Paused", windowy1 + 8 * f, f, 0);
    }
}

void redrawaroundview()
{
    if (screensize > xdim || xdim <= 0) return;  // the view covers the whole screen
    const int32_t bottom = areabottom();
    drawtilebackground(0, 0, PIC_BACKGROUND, 8, 0, 0, xdim - 1, windowy1 - 1, 0);
    drawtilebackground(0, 0, PIC_BACKGROUND, 8, 0, windowy2 + 1, xdim - 1, bottom, 0);
    drawtilebackground(0, 0, PIC_BACKGROUND, 8, 0, windowy1, windowx1 - 1, windowy2, 0);
    drawtilebackground(0, 0, PIC_BACKGROUND, 8, windowx2 + 1, windowy1, xdim - 1, windowy2, 0);
}
