// The breeding boxes: a closed box, the box creature that hatches from it,
// and the splinters it falls apart into.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// A wooden box on a transparent ground, seen from the front and a little
// above: a lid face at the top, the front below. gap opens the lid.
void drawbox(surface &s, std::vector<bool> &solid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t lid,
             int32_t gap, uint32_t seed)
{
    for (int32_t x = x0; x <= x1; x++)
        for (int32_t y = y0; y <= y1; y++) {
            size_t i = s.at(x, y);
            solid[i] = true;
            int32_t n = fractal2(x, y, 64, 64, 2, 16, 3, seed);
            int32_t ring = isin((x - x0) * 90 + (n - 128) * 6);
            bool top = y < y0 + lid;
            s.rampof[i] = brown;
            s.level[i] = (top ? 19 : 14) * 16 - (ring > 150 ? ring - 150 : 0) / 2 + (n - 128) / 4;
            s.height[i] = 200;
            bool edge = x == x0 || x == x1 || y == y1 || y == y0 || y == y0 + lid;
            if (edge) {
                s.level[i] = 6 * 16;
                s.height[i] = 100;
            }
            // Metal corner brackets.
            bool corner = (x - x0 < 3 || x1 - x < 3) && (y1 - y < 3 || (y >= y0 + lid && y - (y0 + lid) < 3));
            if (corner && !edge) {
                s.rampof[i] = grey;
                s.level[i] = 16 * 16;
                s.height[i] = 300;
            }
            // The lid gap: a dark slit with a green glow inside.
            if (gap > 0 && y >= y0 + lid && y < y0 + lid + gap && x > x0 + 1 && x < x1 - 1) {
                s.rampof[i] = green;
                s.level[i] = (y == y0 + lid ? 4 : 14) * 16;
                s.height[i] = 0;
            }
        }
}

void finish(canvas &c, surface &s, const std::vector<bool> &solid, uint8_t outlinecolour)
{
    emboss(s, 5, false);
    render(s, c, false);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++)
            if (!solid[static_cast<size_t>(x * c.h + y)]) c.set(x, y, clear);
    outline(c, outlinecolour);
}

}  // namespace

void genbox(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    surface s(c.w, c.h, brown);
    std::vector<bool> solid(static_cast<size_t>(c.w * c.h), false);
    drawbox(s, solid, 2, c.h / 4, c.w - 3, c.h - 2, c.h / 6, 2, seed);
    finish(c, s, solid, col(brown, 1));
}

// The hatched box: the lid raised, eyes peering out of the gap, teeth along
// its edge and little legs underneath.
void genboxcreature(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    surface s(c.w, c.h, brown);
    std::vector<bool> solid(static_cast<size_t>(c.w * c.h), false);
    int32_t y0 = c.h / 6, y1 = c.h - 7;
    drawbox(s, solid, 2, y0, c.w - 3, y1, c.h / 6, c.h / 6, seed);
    int32_t gy = y0 + c.h / 6;
    for (int32_t side = -1; side <= 1; side += 2) {
        int32_t ex = c.w / 2 + side * c.w / 6, ey = gy + c.h / 12;
        for (int32_t y = -2; y <= 2; y++)
            for (int32_t x = -2; x <= 2; x++)
                if (x * x + y * y <= 5) {
                    size_t i = s.at(ex + x, ey + y);
                    s.rampof[i] = grey;
                    s.level[i] = (x == 0 && y == 0 ? 1 : 29) * 16;
                    s.height[i] = 250;
                }
        // Legs.
        for (int32_t k = 0; k < 2; k++) {
            int32_t lx = c.w / 2 + side * (c.w / 6 + k * c.w / 6);
            for (int32_t y = y1 + 1; y < c.h - 1; y++) {
                size_t i = s.at(lx + (y - y1) * side / 3, y);
                solid[i] = true;
                s.rampof[i] = violet;
                s.level[i] = 12 * 16;
                s.height[i] = 200;
            }
        }
    }
    // Teeth hanging from the lid.
    for (int32_t x = 4; x < c.w - 4; x += 3) {
        size_t i = s.at(x, gy), j = s.at(x + 1, gy);
        s.rampof[i] = s.rampof[j] = grey;
        s.level[i] = s.level[j] = 28 * 16;
        size_t k = s.at(x, gy + 1);
        s.rampof[k] = grey;
        s.level[k] = 24 * 16;
    }
    finish(c, s, solid, col(brown, 1));
}

// Splinters of the box: broken boards and a bent bracket.
void gendebris(canvas &c, args &a)
{
    uint32_t seed = a.seed();
    c = canvas(c.w, c.h, clear);
    for (int32_t k = 0; k < 5; k++) {
        uint32_t hv = hash(k, 0, seed);
        int32_t x0 = static_cast<int32_t>(hv % static_cast<uint32_t>(c.w)),
                y0 = static_cast<int32_t>((hv >> 8) % static_cast<uint32_t>(c.h));
        int32_t dx = static_cast<int32_t>((hv >> 16) % 9) - 4, dy = static_cast<int32_t>((hv >> 20) % 9) - 4;
        uint8_t v = k == 4 ? col(grey, 17) : col(brown, 12 + static_cast<int32_t>((hv >> 24) % 8));
        line(c, x0, y0, x0 + dx, y0 + dy, v);
        line(c, x0 + 1, y0, x0 + dx + 1, y0 + dy, k == 4 ? col(grey, 10) : col(brown, 8));
    }
    outline(c, col(brown, 1));
}

}  // namespace mkart
