// Effects and the first-person weapon: the burst used for explosions,
// sparks and particles (and laid over glass to break it), the splash
// frames, and the gun held at the bottom of the view.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/sculpt.h"
#include "tools/mkart/surface.h"

namespace mkart {

// A starburst: a ragged fireball, white-hot at its heart, with jagged rays
// like cracks; frame varies the rays and the size.
void genexplosion(canvas &c, args &a)
{
    int32_t frame = a.num("frame", 0, 0, 15), fire = a.ramp("ramp", lava);
    uint32_t seed = a.seed() + static_cast<uint32_t>(frame) * 101u;
    c = canvas(c.w, c.h, clear);
    int32_t cx = c.w / 2, cy = c.h / 2, half = c.w < c.h ? c.w / 2 : c.h / 2;
    int32_t core = half * (8 + frame * 2) / 32;  // fireball radius
    // Rays first, so that the fireball covers their roots.
    int32_t rays = 9 + frame;
    for (int32_t k = 0; k < rays; k++) {
        uint32_t hv = hash(k, 1, seed);
        int32_t ang = static_cast<int32_t>(hv & 1023);
        int32_t len = half * (16 + static_cast<int32_t>((hv >> 10) % 15)) / 32;
        int32_t ux = isin(ang + 256), uy = isin(ang);  // 256 = one pixel
        int32_t px = cx * 256, py = cy * 256;
        for (int32_t t = 0; t < len; t++) {
            // Jag sideways every few pixels.
            int32_t jag = (static_cast<int32_t>(hash(k, t / 3, seed + 2) & 3) - 1) * 96;
            px += ux + (-uy * jag >> 8);
            py += uy + (ux * jag >> 8);
            int32_t lev = 30 - t * 18 / (len > 0 ? len : 1);
            c.set(px >> 8, py >> 8, col(fire, lev));
            if (t < len / 2) c.set((px >> 8) + 1, py >> 8, col(fire, lev - 2));
        }
    }
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy;
            int32_t r = isqrt(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy) * 8;  // 1/16 px
            int32_t n = fractal(x, y, 64, 64, 8, 3, seed + 3);
            int32_t rad = core * 16 + (n - 128) * core / 12;
            if (rad <= 0 || r > rad) continue;
            int32_t t = r * 256 / rad;  // 0 centre .. 256 edge
            int32_t lev = 31 - t * 18 / 256 - ((n & 15) < 3 ? 3 : 0);
            c.set(x, y, col(fire, lev));
        }
}

// A splash of drops thrown up from a point at the bottom and falling back;
// frame 0..3 from the first burst to the last drops.
void gensplash(canvas &c, args &a)
{
    int32_t frame = a.num("frame", 0, 0, 3), r = a.ramp("ramp", cyan);
    uint32_t seed = a.seed();
    c = canvas(c.w, c.h, clear);
    int32_t cx = c.w / 2, base = c.h - 3, t = frame + 1;
    // A crown of water at the foot while the splash is young.
    if (frame < 2) {
        int32_t rw = c.w / 5 + frame * 3, rh = 2 + (1 - frame) * 3;
        for (int32_t x = -rw; x <= rw; x++)
            for (int32_t y = -rh; y <= 0; y++)
                if (x * x * rh * rh + y * y * rw * rw <= rw * rw * rh * rh)
                    c.set(cx + x, base + y, col(r, 18 + (y == -rh ? 8 : 0) + ((x + y) & 1)));
    }
    for (int32_t k = 0; k < 14; k++) {
        uint32_t hv = hash(k, 0, seed);
        int32_t vx = static_cast<int32_t>(hv % 9) - 4;
        int32_t vy = 6 + static_cast<int32_t>((hv >> 8) % 5);
        int32_t x = cx + vx * t, y = base - (vy * t - t * t * 3 / 2);
        if (y > base) continue;
        int32_t rad = frame < 3 ? 2 - frame / 2 : 1;
        // A short trail behind each drop, then the drop with a bright core.
        line(c, x, y, x - vx / 2, y + 3, col(r, 18));
        disc(c, x, y, rad, col(r, 24 - frame));
        c.set(x, y - (rad > 1 ? 1 : 0), col(r, 30));
    }
    if (frame == 0)
        for (int32_t y = base - 14; y <= base; y++)
            for (int32_t x = cx - 2; x <= cx + 2; x++) c.set(x, y, col(r, 22 + (x == cx ? 6 : x == cx - 1 ? 4 : 0)));
    outline(c, col(blue, 6));
}

// The weapon: a launcher held in both hands, its barrel pointing into the
// view, modelled in perspective (the near end large, the muzzle small).
// The game centres it at (160, 184) of the screen; its offset puts the foot
// of the picture on the bottom row.
void genweapon(canvas &c, args &a)
{
    int32_t metal = a.ramp("ramp", grey), glove = a.ramp("gloves", brown), glow = a.ramp("glow", cyan);
    sculpt s(c.w, c.h);
    int32_t cx = c.w / 2;
    auto Y = [&](int32_t v) { return v * c.h / 64; };
    auto X = [&](int32_t v) { return cx + v * c.w / 96; };
    // Side tubes, behind the barrel and wider apart.
    for (int32_t side = -1; side <= 1; side += 2)
        s.limb(X(side * 19), Y(70), 0, X(side * 11), Y(24), 0, 6, 3, metal, 8, 7);
    // The barrel: a cone from below the picture to the muzzle.
    s.limb(X(0), Y(74), 20, X(0), Y(12), 0, 15, 6, metal, 11, 8);
    // Dark rings round the barrel, a collar, and the sight's ridge on top.
    for (int32_t k = 0; k < 4; k++) s.paint(X(0), Y(20 + k * 5), 12, 0, col(metal, 4));
    s.paint(X(0), Y(44), 16, 1, col(metal, 6));
    for (int32_t y = Y(15); y < Y(42); y++) {
        s.paint(X(0), y, 0, 0, col(metal, 24));
        s.paint(X(0) + 1, y, 0, 0, col(metal, 5));
    }
    s.paint(X(0), Y(15), 1, 1, col(glow, 28));
    // Glowing charge stripes on the side tubes.
    canvas out(c.w, c.h, clear);
    // Gloved hands gripping the barrel from both sides, fingers wrapped over.
    for (int32_t side = -1; side <= 1; side += 2) {
        s.ball(X(side * 22), Y(58), 26, 10, 9, 8, glove, 9, 7);
        for (int32_t f = 0; f < 4; f++)
            s.limb(X(side * 20), Y(48 + f * 4), 28, X(side * 9), Y(47 + f * 4), 34, 3, 3, glove, 11, 6);
        s.limb(X(side * 26), Y(52), 28, X(side * 14), Y(42), 32, 3, 2, glove, 12, 6);  // thumb
    }
    out = s.result(col(grey, 1));
    for (int32_t side = -1; side <= 1; side += 2)
        for (int32_t y = Y(30); y < Y(44); y += 3) out.set(X(side * 9) + (y - Y(30)) * side / 8, y, col(glow, 26));
    // The muzzle: a dark bore inside a lit rim.
    disc(out, X(0), Y(12), 4, col(metal, 20));
    disc(out, X(0), Y(12), 3, col(metal, 2));
    out.set(X(0), Y(12), col(glow, 20));
    c = out;
}

}  // namespace mkart

namespace mkart {

// The reflector: a polished round shield in a cyan rim, that projectiles
// bounce off.
void genreflector(canvas &c, args &a)
{
    int32_t rim = a.ramp("rim", cyan);
    sculpt s(c.w, c.h);
    int32_t cx = c.w / 2, cy = c.h / 2, r = (c.w < c.h ? c.w : c.h) / 2 - 2;
    s.ball(cx, cy, 0, r, r, r / 3, rim, 16, 8);
    s.ball(cx, cy, 4, r - 3, r - 3, r / 4, grey, 21, 9);
    // Streaks of reflected light.
    canvas out = s.result(col(rim, 2));
    for (int32_t k = -r; k <= r; k++) {
        int32_t x = cx + k, y = cy - k;
        for (int32_t t = -1; t <= 1; t++)
            if (out.get(x + t < c.w && x + t >= 0 ? x + t : cx, y) != clear &&
                (x + t - cx) * (x + t - cx) + (y - cy) * (y - cy) < (r - 4) * (r - 4))
                out.set(x + t, y, col(grey, 30 - (t == 0 ? 0 : 3)));
    }
    c = out;
}

}  // namespace mkart
