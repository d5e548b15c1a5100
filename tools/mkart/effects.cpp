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
void genexplosion(canvas &c, args &a) {
    int32_t frame = a.num("frame", 0, 0, 15), fire = a.ramp("ramp", lava);
    uint32_t seed = a.seed() + static_cast<uint32_t>(frame) * 101u;
    c = canvas(c.w, c.h, clear);
    int32_t cx = c.w / 2, cy = c.h / 2, half = c.w < c.h ? c.w / 2 : c.h / 2;
    int32_t core = half * (8 + frame * 2) / 32; // fireball radius
    // Rays first, so that the fireball covers their roots.
    int32_t rays = 9 + frame;
    for (int32_t k = 0; k < rays; k++) {
        uint32_t hv = hash(k, 1, seed);
        int32_t ang = static_cast<int32_t>(hv & 1023);
        int32_t len = half * (16 + static_cast<int32_t>((hv >> 10) % 15)) / 32;
        int32_t ux = isin(ang + 256), uy = isin(ang); // 256 = one pixel
        int32_t px = cx * 256, py = cy * 256;
        for (int32_t t = 0; t < len; t++) {
            // Jag sideways every few pixels.
            int32_t jag = (static_cast<int32_t>(hash(k, t / 3, seed + 2) & 3) - 1) * 96;
            px += ux + (-uy * jag >> 8);
            py += uy + (ux * jag >> 8);
            int32_t lev = 30 - t * 18 / (len > 0 ? len : 1);
            c.set(px >> 8, py >> 8, col(fire, lev));
            if (t < len / 2)
                c.set((px >> 8) + 1, py >> 8, col(fire, lev - 2));
        }
    }
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy;
            int32_t r = isqrt(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy) * 8; // 1/16 px
            int32_t n = fractal(x, y, 64, 64, 8, 3, seed + 3);
            int32_t rad = core * 16 + (n - 128) * core / 12;
            if (rad <= 0 || r > rad)
                continue;
            int32_t t = r * 256 / rad; // 0 centre .. 256 edge
            int32_t lev = 31 - t * 18 / 256 - ((n & 15) < 3 ? 3 : 0);
            c.set(x, y, col(fire, lev));
        }
}

// A splash of drops thrown up from a point at the bottom and falling back;
// frame 0..3 from the first burst to the last drops.
void gensplash(canvas &c, args &a) {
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
        if (y > base)
            continue;
        int32_t rad = frame < 2 ? 1 : 0;
        disc(c, x, y, rad, col(r, 26 - frame * 2));
        c.set(x, y - (frame < 2 ? 1 : 0), col(r, 30));
        // A short trail behind each drop.
        c.set(x - vx / 2, y + 2, col(r, 20 - frame * 2));
    }
    if (frame == 0)
        for (int32_t y = base - 12; y <= base; y++)
            for (int32_t x = cx - 1; x <= cx + 1; x++)
                c.set(x, y, col(r, 24 + (x == cx ? 4 : 0)));
}

// The weapon: a launcher held in both hands, its barrel pointing into the
// view. Placed by the game at the bottom of the screen.
void genweapon(canvas &c, args &a) {
    int32_t r = a.ramp("ramp", grey), glove = a.ramp("gloves", brown);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    std::vector<bool> solid(static_cast<size_t>(c.w * c.h), false);
    int32_t cx = c.w / 2;
    for (int32_t y = 0; y < c.h; y++) {
        // Body: widening towards the viewer, with a narrow barrel on top.
        int32_t hw = y < c.h / 4 ? c.w / 12 : c.w / 12 + (y - c.h / 4) * (c.w / 5 - c.w / 12) / (c.h - c.h / 4);
        for (int32_t x = cx - hw; x <= cx + hw; x++) {
            size_t i = s.at(x, y);
            solid[i] = true;
            int32_t dx = x - cx;
            int32_t n = fractal2(x, y, 64, 64, 2, 16, 2, seed);
            int32_t q = hw * hw - dx * dx;
            s.height[i] = isqrt(static_cast<int64_t>(q) * 256);
            s.level[i] = (14 - dx * 6 / (hw > 0 ? hw : 1)) * 16 + (n - 128) / 5;
            if (y < c.h / 4 && y % 6 == 5)
                s.level[i] -= 4 * 16; // cooling rings on the barrel
            if (y >= c.h / 4 && y < c.h / 4 + 3)
                s.level[i] = 6 * 16; // collar
            if (y > c.h / 2 && (dx == -hw / 2 || dx == hw / 2))
                s.level[i] -= 5 * 16; // panel seams
            if (y > c.h / 2 + 4 && y < c.h / 2 + 10 && dx > -3 && dx < 3) {
                s.rampof[i] = lava;
                s.level[i] = (26 - (dx < 0 ? -dx : dx) * 2) * 16; // charge lamp
            }
        }
    }
    // The muzzle: a dark bore at the top.
    for (int32_t x = cx - c.w / 24; x <= cx + c.w / 24; x++)
        for (int32_t y = 0; y < 3; y++)
            s.level[s.at(x, y)] = 1 * 16;
    // Gloved hands gripping the sides.
    for (int32_t side = -1; side <= 1; side += 2)
        for (int32_t y = c.h * 5 / 8; y < c.h; y++)
            for (int32_t x = 0; x < c.w; x++) {
                int32_t hx = cx + side * (c.w / 5 + 2), hy = c.h - 4;
                int32_t dx = x - hx, dy = y - hy;
                int32_t rx = c.w / 9, ry = c.h / 4;
                if (dx * dx * ry * ry + dy * dy * rx * rx > rx * rx * ry * ry)
                    continue;
                size_t i = s.at(x, y);
                solid[i] = true;
                s.rampof[i] = static_cast<uint8_t>(glove);
                s.level[i] = (12 - dx * 4 / rx + (dy < -ry / 2 ? 3 : 0)) * 16;
                s.height[i] = 600;
                if ((dy + ry) % 6 == 0 && dy < 0)
                    s.level[i] -= 4 * 16; // knuckles
            }
    emboss(s, a.num("light", 3, 0, 64), false);
    render(s, c, false);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++)
            if (!solid[static_cast<size_t>(x * c.h + y)])
                c.set(x, y, clear);
    outline(c, col(grey, 1));
}

} // namespace mkart

namespace mkart {

// The reflector: a polished round shield in a cyan rim, that projectiles
// bounce off.
void genreflector(canvas &c, args &a) {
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
            if (out.get(x + t < c.w && x + t >= 0 ? x + t : cx, y) != clear && (x + t - cx) * (x + t - cx) + (y - cy) * (y - cy) < (r - 4) * (r - 4))
                out.set(x + t, y, col(grey, 30 - (t == 0 ? 0 : 3)));
    }
    c = out;
}

} // namespace mkart
