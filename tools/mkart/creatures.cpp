// Living and dead things, modelled from lit balls: the monster, the player
// (in the player colour range, which the game remaps per player), their
// remains, and the skull of the death screen.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/sculpt.h"

namespace mkart {

namespace {

// Scales a coordinate given for a 64-unit design to the canvas.
struct design {
    int32_t w, h;
    int32_t x(int32_t v) const { return v * w / 64; }
    int32_t y(int32_t v) const { return v * h / 64; }
};

}  // namespace

// A horned brute standing on two legs: the monster, facing the viewer.
void genmonster(canvas &c, args &a)
{
    int32_t skin = a.ramp("ramp", violet), eye = a.ramp("eyes", lava);
    design d{c.w, c.h};
    sculpt s(c.w, c.h);
    auto X = [&](int32_t v) { return d.x(v); };
    auto Y = [&](int32_t v) { return d.y(v); };
    int32_t u = c.w / 32 > 0 ? c.w / 32 : 1;  // radius unit, 2 at 64 wide
    // Legs and feet, behind the body.
    for (int32_t side = -1; side <= 1; side += 2) {
        s.limb(X(32 + side * 9), Y(42), 0, X(32 + side * 11), Y(58), 2, 3 * u, 2 * u + 1, skin, 9, 5);
        s.ball(X(32 + side * 12), Y(60), 6, 4 * u, 2 * u, 3 * u, brown, 8, 5);
    }
    // Torso and a paler belly.
    s.ball(X(32), Y(32), 0, 8 * u, 7 * u, 6 * u, skin, 12, 7);
    s.ball(X(32), Y(37), 4, 5 * u, 4 * u, 5 * u, skin, 17, 5);
    // Arms hanging forward, claws at the ends.
    for (int32_t side = -1; side <= 1; side += 2) {
        s.ball(X(32 + side * 15), Y(25), 2, 4 * u, 3 * u + 1, 4 * u, skin, 12, 6);
        s.limb(X(32 + side * 17), Y(27), 4, X(32 + side * 20), Y(39), 8, 3 * u, 2 * u, skin, 11, 6);
        s.limb(X(32 + side * 20), Y(39), 8, X(32 + side * 18), Y(48), 12, 2 * u, 2 * u, skin, 12, 6);
        for (int32_t k = -1; k <= 1; k++)
            s.limb(X(32 + side * 18 + k * 2), Y(49), 14, X(32 + side * 18 + k * 3), Y(54), 14, u, 0, grey, 24, 4);
    }
    // Head with horns.
    s.ball(X(32), Y(15), 4, 5 * u, 5 * u, 5 * u, skin, 13, 7);
    for (int32_t side = -1; side <= 1; side += 2) {
        s.limb(X(32 + side * 7), Y(11), 2, X(32 + side * 12), Y(5), 0, 2 * u, u, brown, 19, 6);
        s.limb(X(32 + side * 12), Y(5), 0, X(32 + side * 11), Y(1), 0, u, 0, brown, 24, 4);
    }
    // Brow, glowing eyes and a mouth of teeth.
    for (int32_t side = -1; side <= 1; side += 2) {
        s.paint(X(32 + side * 4), Y(14), u + 1, u, col(eye, 28));
        s.paint(X(32 + side * 4), Y(14), 0, 0, col(eye, 31));
        s.paint(X(32 + side * 4), Y(12), u + 1, 0, col(skin, 5));
    }
    s.paint(X(32), Y(20), 3 * u, u, col(red, 3));
    for (int32_t k = -2; k <= 2; k++) s.paint(X(32 + k * 2), Y(19), 0, 0, col(grey, 29));
    canvas r = s.result(col(skin, 1));
    c = r;
}

// A player in a suit of the player colour range (192..223), with a helmet,
// a visor, boots and a pack on the back.
void genplayer(canvas &c, args &a)
{
    int32_t suit = a.ramp("ramp", lava);
    sculpt s(c.w, c.h);
    int32_t cx = c.w / 2;
    int32_t hy = c.h / 8 + 1;  // head centre
    // Legs and boots.
    for (int32_t side = -1; side <= 1; side += 2) {
        s.limb(cx + side * 3, c.h * 5 / 8, 0, cx + side * 4, c.h - 5, 0, 3, 2, suit, 10, 6);
        s.ball(cx + side * 4, c.h - 3, 2, 3, 2, 3, grey, 7, 5);
    }
    // Torso with a belt.
    s.ball(cx, c.h * 7 / 16, 0, 6, 7, 5, suit, 13, 7);
    s.ball(cx, c.h * 5 / 8 - 1, 1, 5, 2, 4, grey, 9, 4);
    // Arms.
    for (int32_t side = -1; side <= 1; side += 2) {
        s.ball(cx + side * 7, c.h * 5 / 16, 1, 3, 3, 3, suit, 14, 6);
        s.limb(cx + side * 8, c.h * 5 / 16 + 2, 2, cx + side * 9, c.h * 9 / 16, 4, 2, 2, suit, 12, 6);
        s.ball(cx + side * 9, c.h * 9 / 16 + 2, 5, 2, 2, 2, grey, 14, 5);
    }
    // Helmet and visor.
    s.ball(cx, hy + 2, 2, 5, 5, 5, grey, 17, 8);
    s.paint(cx, hy + 2, 3, 1, col(cyan, 22));
    s.paint(cx - 1, hy + 1, 1, 0, col(cyan, 29));
    // Chest badge.
    s.paint(cx, c.h * 7 / 16 - 1, 1, 1, col(suit, 26));
    c = s.result(col(grey, 1));
}

// A fallen player: lying on the floor in a pool.
void gendeadplayer(canvas &c, args &a)
{
    int32_t suit = a.ramp("ramp", lava);
    uint32_t seed = a.seed();
    canvas pool(c.w, c.h, clear);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = c.h / 2; y < c.h; y++) {
            int32_t dx = x - c.w / 2, dy = (y - (c.h - 4)) * 3;
            int32_t n = fractal(x, y, 64, 64, 8, 2, seed);
            if (dx * dx + dy * dy < (c.w * c.w) / 6 + (n - 128) * 4) pool.set(x, y, col(red, 6 + (n >> 6)));
        }
    sculpt s(c.w, c.h);
    int32_t by = c.h - 6;
    s.limb(c.w / 2 - 12, by, 0, c.w / 2 + 6, by, 0, 4, 4, suit, 11, 6);          // body
    s.limb(c.w / 2 + 6, by + 1, 0, c.w / 2 + 16, by + 2, 0, 2, 2, suit, 10, 6);  // legs
    s.limb(c.w / 2 + 6, by - 1, 1, c.w / 2 + 16, by - 3, 1, 2, 2, suit, 10, 6);
    s.ball(c.w / 2 - 16, by, 2, 4, 4, 4, grey, 15, 7);                          // helmet
    s.limb(c.w / 2 - 8, by - 3, 3, c.w / 2 - 3, by - 8, 3, 2, 1, suit, 12, 6);  // a raised arm
    canvas body = s.result(col(grey, 1));
    c = pool;
    paste(c, body, 0, 0);
}

// What is left of a monster: a heap of its skin with a horn sticking out,
// in a pool of blood.
void gendeadmonster(canvas &c, args &a)
{
    int32_t skin = a.ramp("ramp", violet);
    uint32_t seed = a.seed();
    canvas pool(c.w, c.h, clear);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t dx = x - c.w / 2, dy = (y - (c.h - 5)) * 3;
            int32_t n = fractal(x, y, 64, 64, 8, 3, seed);
            if (dx * dx + dy * dy < (c.w * c.w) / 5 + (n - 128) * 6) pool.set(x, y, col(red, 5 + (n >> 5)));
        }
    sculpt s(c.w, c.h);
    int32_t by = c.h - 7;
    s.ball(c.w / 2 - 2, by, 0, c.w / 4, c.h / 4, 6, skin, 11, 7);
    s.ball(c.w / 2 + 8, by + 1, 2, c.w / 6, c.h / 6, 5, skin, 13, 6);
    s.ball(c.w / 2 - 10, by + 2, 3, 5, 4, 4, skin, 14, 6);
    s.limb(c.w / 2 - 6, by - 4, 4, c.w / 2 - 12, by - 11, 4, 2, 0, brown, 20, 6);
    s.limb(c.w / 2 + 10, by, 6, c.w / 2 + 18, by + 3, 6, 2, 1, skin, 12, 6);  // an arm
    for (int32_t k = 0; k < 3; k++) s.limb(c.w / 2 + 18, by + 3, 7, c.w / 2 + 21, by + 1 + k * 2, 7, 1, 0, grey, 24, 3);
    s.paint(c.w / 2 - 9, by + 1, 1, 1, col(lava, 10));  // a dimmed eye
    canvas body = s.result(col(skin, 1));
    c = pool;
    paste(c, body, 0, 0);
}

// A skull with burning eye sockets: the death picture.
void genskull(canvas &c, args &a)
{
    int32_t bone = a.ramp("ramp", brown), glow = a.ramp("glow", lava);
    design d{c.w, c.h};
    auto X = [&](int32_t v) { return d.x(v); };
    auto Y = [&](int32_t v) { return d.y(v); };
    sculpt s(c.w, c.h);
    s.ball(X(32), Y(26), 0, X(22), Y(22), X(18), bone, 24, 6);  // cranium
    s.ball(X(32), Y(44), 2, X(14), Y(10), X(12), bone, 22, 6);  // jaw
    for (int32_t side = -1; side <= 1; side += 2)
        s.ball(X(32 + side * 13), Y(38), 6, X(7), Y(7), X(6), bone, 23, 6);  // cheekbones
    for (int32_t side = -1; side <= 1; side += 2) {
        s.paint(X(32 + side * 10), Y(30), X(7), Y(7), col(bone, 2));
        s.paint(X(32 + side * 10), Y(31), X(4), Y(4), col(glow, 22));
        s.paint(X(32 + side * 10), Y(31), X(2), Y(2), col(glow, 30));
    }
    s.paint(X(32), Y(40), X(3), Y(4), col(bone, 3));  // nose
    // Teeth: a row of light blocks between dark gaps.
    for (int32_t k = -5; k <= 5; k++) {
        s.paint(X(32 + k * 2), Y(49), 0, Y(3), col(bone, 28));
        s.paint(X(32 + k * 2) + 1, Y(49), 0, Y(3), col(bone, 4));
    }
    s.paint(X(32), Y(49) + Y(4), X(12), 0, col(bone, 4));
    // Cracks across the cranium.
    canvas r = s.result(col(bone, 1));
    line(r, X(30), Y(5), X(27), Y(12), col(bone, 6));
    line(r, X(27), Y(12), X(30), Y(17), col(bone, 6));
    line(r, X(27), Y(12), X(22), Y(15), col(bone, 6));
    c = r;
}

}  // namespace mkart
