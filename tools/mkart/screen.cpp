// Pictures of the screen: the font tile, the status bar and its side
// fillers, the background pattern, the title banner and the disk icon.
#include <string>

#include "tools/glyphs/glyphs.h"
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"
#include "tools/mkart/text.h"

namespace mkart {

namespace {

// Colours shared by the font's background cell and the status bar, so that
// text cells sit invisibly on the bar's display fields.
uint8_t displaycolour() { return col(blue, 3); }

// Bevelled metal strip rows of the status bar: row y of 32 (rows 0..2 and
// 29..31 are the frame, the rest the display band).
bool frameband(int32_t y) { return y < 3 || y > 28; }

int32_t framelevel(int32_t y)
{
    static const int32_t lev[6] = {22, 17, 12, 9, 6, 3};
    return y < 3 ? lev[y] : lev[y - 26];
}

}  // namespace

// 16 x 16 cells of 8 x 8: cell k holds glyph k in the ink colour on
// transparent, shading from ink_top to ink_bottom down the rows; cell 8 is
// the solid background every text cell is drawn on first.
void genfont(canvas &c, args &a)
{
    int32_t r = a.ramp("ink", lava), top = a.num("ink_top", 30, 0, 31), bottom = a.num("ink_bottom", 23, 0, 31);
    if (c.w != 128 || c.h != 128) {
        a.fail("the font tile must be 128x128");
        return;
    }
    for (int32_t k = 0; k < 128; k++)
        for (int32_t gy = 0; gy < 8; gy++)
            for (int32_t gx = 0; gx < 8; gx++) {
                int32_t x = (k % 16) * 8 + gx, y = (k / 16) * 8 + gy;
                if (k == 8)
                    c.set(x, y, displaycolour());
                else if (glyphpixel(a.ctx.font, textfontlayout, k, gx, gy))
                    c.set(x, y, col(r, top + (bottom - top) * gy / 7));
            }
}

// The status bar: a metal frame with three display fields where the game
// prints its values (ammunition at the left, health and deaths in the
// middle, flight time at the right), riveted plates with indicator lamps
// between them.
void genstatusbar(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    if (c.w != 320 || c.h != 32) {
        a.fail("the status bar must be 320x32");
        return;
    }
    struct field {
        int32_t x0, x1;
    };
    const field fields[3] = {{4, 51}, {100, 219}, {260, 315}};
    auto infield = [&](int32_t x) {
        for (const field &f : fields)
            if (x >= f.x0 - 1 && x <= f.x1 + 1) return true;
        return false;
    };
    surface s(c.w, c.h, grey);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal2(x, y, c.w, c.h, 32, 2, 3, seed);
            if (frameband(y)) {
                s.level[i] = framelevel(y) * 16 + (n - 128) / 6;
                continue;
            }
            s.level[i] = 12 * 16 + (n - 128) / 3;
            s.height[i] = 600;
            if (y == 5 || y == 26) s.height[i] = 200;  // grooves along the plates
        }
    // Rivets and a lamp on each plate between the fields.
    for (int32_t x = 0; x < c.w; x++)
        if (!infield(x) && !infield(x - 3) && !infield(x + 3) && x % 12 == 6)
            for (int32_t row : {10, 21})
                for (int32_t dy = -1; dy <= 1; dy++)
                    for (int32_t dx = -1; dx <= 1; dx++) s.ht(x + dx, row + dy) += dx * dx + dy * dy <= 1 ? 500 : 0;
    emboss(s, a.num("light", 10, 0, 64), false);
    render(s, c, false);
    const int32_t lamps[2][2] = {{76, green}, {240, red}};
    for (const auto &l : lamps) {
        disc(c, l[0], 16, 3, col(grey, 3));
        disc(c, l[0], 16, 2, col(l[1], 20));
        c.set(l[0] - 1, 15, col(l[1], 29));
    }
    // The fields: flat in the font's background colour, sunk into the metal.
    for (const field &f : fields) {
        for (int32_t x = f.x0; x <= f.x1; x++)
            for (int32_t y = 4; y <= 27; y++) c.set(x, y, displaycolour());
        for (int32_t x = f.x0 - 1; x <= f.x1 + 1; x++) {
            c.set(x, 3, col(grey, 3));
            c.set(x, 28, col(grey, 20));
        }
        for (int32_t y = 3; y <= 28; y++) {
            c.set(f.x0 - 1, y, col(grey, 4));
            c.set(f.x1 + 1, y, col(grey, 19));
        }
    }
}

// A filler beside the status bar on screens wider than 320: the bar's frame
// rows over an empty display band.
void genfiller(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    if (c.h != 32) {
        a.fail("a status bar filler must be 32 high");
        return;
    }
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t n = fractal2(x, y, 32, 32, 32, 2, 3, seed);
            c.set(x, y, frameband(y) ? col(grey, framelevel(y) + (n - 128) / 96) : displaycolour());
        }
}

// The pattern round a shrunken view: embossed diamonds.
void genbackground(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", blue), base = a.num("level", 8, 0, 31), cell = a.num("cell", 16, 4, 64);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t cx = x % cell - cell / 2, cy = y % cell - cell / 2;
            int32_t d = (cx < 0 ? -cx : cx) + (cy < 0 ? -cy : cy);
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            s.height[i] = d < cell / 2 - 1 ? 300 + (cell / 2 - d) * 60 : 0;
            s.level[i] = base * 16 + (n - 128) / 3 + (d < 2 ? 64 : 0) - (d >= cell / 2 - 1 ? 48 : 0);
        }
    emboss(s, a.num("light", 10, 0, 64), true);
    render(s, c, false);
}

// The title banner: the game's name large in the font, glowing from yellow
// to red over a dark plate with a gold edge; rounded corners transparent.
void gentitle(canvas &c, args &a)
{
    std::string name = a.str("text", "QUELBRIN"), sub = a.str("subtitle", "");
    for (char &ch : sub)
        if (ch == '_') ch = ' ';
    int32_t scale = a.num("scale", 3, 1, 8);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, violet);
    int32_t rad = 10;
    std::vector<bool> open(static_cast<size_t>(c.w * c.h), false);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t ex = x < c.w - 1 - x ? x : c.w - 1 - x, ey = y < c.h - 1 - y ? y : c.h - 1 - y;
            int32_t qx = rad - ex, qy = rad - ey;
            int32_t e = ex < ey ? ex : ey;
            if (qx > 0 && qy > 0) {
                int32_t d = isqrt(static_cast<int64_t>(qx) * qx + static_cast<int64_t>(qy) * qy);
                if (d > rad) {
                    open[i] = true;
                    continue;
                }
                e = rad - d;
            }
            int32_t n = fractal(x, y, c.w, c.h, 32, 4, seed);
            if (e < 4) {
                s.rampof[i] = brown;
                s.level[i] = (e == 0 ? 14 : e == 1 ? 26 : e == 2 ? 22 : 12) * 16;
            } else {
                s.level[i] = 3 * 16 + (n - 128) / 3 + (y * 3 * 16 / c.h);
            }
        }
    canvas mask(c.w, c.h, clear);
    int32_t tw = textwidth(a.ctx.font, name.c_str(), scale, true);
    int32_t sw = sub.empty() ? 0 : textwidth(a.ctx.font, sub.c_str(), 1, true);
    int32_t th = 7 * scale + (sub.empty() ? 0 : 12);
    if (tw > c.w - 12 || sw > c.w - 12) a.fail("the title does not fit");
    int32_t tx = (c.w - tw) / 2, ty = (c.h - th) / 2;
    drawtext(mask, a.ctx.font, tx, ty, name.c_str(), scale, true, 1);
    // Shadow first, down and right, then the letters.
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t sx = x - 2, sy = y - 2;
            if (sx >= 0 && sy >= 0 && mask.get(sx, sy) == 1 && mask.get(x, y) != 1) {
                s.rampof[s.at(x, y)] = violet;
                s.level[s.at(x, y)] = 0;
            }
        }
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++)
            if (mask.get(x, y) == 1) {
                size_t i = s.at(x, y);
                int32_t t = (y - ty) * 16 / (7 * scale);
                s.rampof[i] = lava;
                s.level[i] = (30 - t) * 16;
                // A bright rim on the upper-left edges of each stroke.
                bool rim = (x > 0 && mask.get(x - 1, y) != 1) || (y > 0 && mask.get(x, y - 1) != 1);
                if (rim) s.level[i] = 31 * 16;
            }
    if (!sub.empty()) {
        canvas sm(c.w, c.h, clear);
        drawtext(sm, a.ctx.font, (c.w - sw) / 2, ty + 7 * scale + 5, sub.c_str(), 1, true, 1);
        for (int32_t x = 0; x < c.w; x++)
            for (int32_t y = 0; y < c.h; y++)
                if (sm.get(x, y) == 1) {
                    s.rampof[s.at(x, y)] = grey;
                    s.level[s.at(x, y)] = 24 * 16;
                }
    }
    render(s, c, false);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++)
            if (open[static_cast<size_t>(x * c.h + y)]) c.set(x, y, clear);
}

// The disk-activity icon: a floppy disk with its shutter and label.
void gendisk(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", blue);
    surface s(c.w, c.h, r);
    std::vector<bool> open(static_cast<size_t>(c.w * c.h), false);
    int32_t w = c.w, h = c.h;
    for (int32_t x = 0; x < w; x++)
        for (int32_t y = 0; y < h; y++) {
            size_t i = s.at(x, y);
            int32_t ex = x < w - 1 - x ? x : w - 1 - x, ey = y < h - 1 - y ? y : h - 1 - y;
            if (ex < 1 || ey < 1 || (x >= w - 5 && y < 4 && x - (w - 5) > y)) {  // outline and the cut corner
                open[i] = ex < 1 || ey < 1 ? false : true;
                s.level[i] = 2 * 16;
                if (open[i]) continue;
            }
            s.level[i] = (ex < 2 || ey < 2 ? 6 : 10) * 16;
            // Shutter at the top, with its window.
            if (y >= 1 && y < h * 3 / 8 && x >= w / 4 && x < w * 3 / 4) {
                s.rampof[i] = grey;
                s.level[i] = (x == w / 4 ? 14 : 20) * 16;
                if (x >= w / 2 && x < w / 2 + w / 8 && y >= 3 && y < h * 3 / 8 - 2) s.level[i] = 4 * 16;
            }
            // Label below.
            if (y >= h / 2 && y < h - 3 && x >= 4 && x < w - 4) {
                s.rampof[i] = grey;
                s.level[i] = 28 * 16;
                if ((y - h / 2) % 4 == 2 && x > 6 && x < w - 7) s.level[i] = 16 * 16;
            }
        }
    render(s, c, false);
    for (int32_t x = 0; x < w; x++)
        for (int32_t y = 0; y < h; y++)
            if (open[static_cast<size_t>(x * h + y)]) c.set(x, y, clear);
}

}  // namespace mkart
