// Signs: a bevelled plate with screws, a word in the game's font and an
// optional arrow.
#include <algorithm>
#include <string>

#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"
#include "tools/mkart/text.h"

namespace mkart {

// text: the words, '_' for a space; arrow=left/right/up/none.
void gensign(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", green), tr = a.ramp("ink", grey);
    int32_t base = a.num("level", 6, 0, 31), ink = a.num("ink_level", 30, 0, 31), scale = a.num("scale", 1, 1, 4);
    std::string text = a.str("text", ""), arrow = a.str("arrow", "none");
    for (char &ch : text)
        if (ch == '_') ch = ' ';
    uint32_t seed = a.seed();
    // The plate is laid down first; words and arrow then overwrite its level and height through
    // one shared mask, before emboss and render run over the whole sign.
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal(x, y, c.w, c.h, 8, 3, seed);
            int32_t ex = x < c.w - 1 - x ? x : c.w - 1 - x, ey = y < c.h - 1 - y ? y : c.h - 1 - y;
            int32_t e = ex < ey ? ex : ey;
            s.level[i] = base * 16 + (n - 128) / 6;
            // e is the distance to the nearest edge, so the height climbs 0, 120, 240 over the
            // outer pixels and stays level from there, which makes the bevel.
            s.height[i] = e < 2 ? e * 120 : 240;
            if (e == 2) {  // a thin inlaid border
                s.rampof[i] = static_cast<uint8_t>(tr);
                s.level[i] = (ink - 6) * 16;
            }
            // Both distances are 4 at one pixel near each corner, which gives four screws standing
            // 60 above the plate.
            if (ex == 4 && ey == 4) {
                s.rampof[i] = grey;
                s.level[i] = 24 * 16;
                s.height[i] = 300;
            }
        }
    // The words, centred, with the arrow after them.
    canvas mask(c.w, c.h, clear);
    // The arrow fills a square of 7 * scale, with a gap of 3 * scale only when words come before
    // it. At scale 2 after a word that is 14 + 6 = 20.
    int32_t aw = arrow == "none" ? 0 : 7 * scale + (text.empty() ? 0 : 3 * scale);
    int32_t tw = text.empty() ? 0 : textwidth(a.ctx.font, text.c_str(), scale, true);
    int32_t x0 = (c.w - tw - aw) / 2, y0 = (c.h - 7 * scale) / 2;
    // Leaves at least 4 pixels on either side, clear of the inlaid border at distance 2.
    if (tw + aw > c.w - 8) a.fail("text does not fit on the sign");
    drawtext(mask, a.ctx.font, x0, y0, text.c_str(), scale, true, 1);
    if (arrow != "none") {
        int32_t ax = x0 + tw + (text.empty() ? 0 : 3 * scale), ay = y0, u = scale;
        // Seven corners as x, y pairs. In each direction the shaft is 3 units thick and the head
        // spans the full 7.
        int32_t pts[14];
        if (arrow == "right") {
            int32_t p[14] = {ax,         ay + 2 * u,     ax + 3 * u, ay + 2 * u, ax + 3 * u, ay,
                             ax + 7 * u, ay + 7 * u / 2, ax + 3 * u, ay + 7 * u, ax + 3 * u, ay + 5 * u,
                             ax,         ay + 5 * u};
            std::copy(p, p + 14, pts);
        } else if (arrow == "left") {
            int32_t p[14] = {ax + 7 * u,     ay + 2 * u, ax + 4 * u, ay + 2 * u, ax + 4 * u, ay,         ax,
                             ay + 7 * u / 2, ax + 4 * u, ay + 7 * u, ax + 4 * u, ay + 5 * u, ax + 7 * u, ay + 5 * u};
            std::copy(p, p + 14, pts);
        } else if (arrow == "up") {
            int32_t p[14] = {ax + 2 * u, ay + 7 * u, ax + 2 * u, ay + 3 * u, ax,         ay + 3 * u, ax + 7 * u / 2,
                             ay,         ax + 7 * u, ay + 3 * u, ax + 5 * u, ay + 3 * u, ax + 5 * u, ay + 7 * u};
            std::copy(p, p + 14, pts);
        } else {
            a.fail("arrow must be left, right, up or none");
            return;
        }
        // Uses the same mask value as the letters, so the loop below colours both alike.
        polygon(mask, pts, 7, 1);
    }
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++)
            if (mask.get(x, y) == 1) {
                size_t i = s.at(x, y);
                s.rampof[i] = static_cast<uint8_t>(tr);
                // The ink darkens downwards: at scale 1, rows 0 to 2 get ink, rows 3 and 4 ink -
                // 1, rows 5 and 6 ink - 2.
                s.level[i] = (ink - (y - y0) * 3 / (7 * scale > 0 ? 7 * scale : 1)) * 16;
                s.height[i] = 300;
            }
    emboss(s, a.num("light", 5, 0, 64), false);
    render(s, c, false);
}

}  // namespace mkart
