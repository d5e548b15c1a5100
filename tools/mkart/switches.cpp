// Wall switches in off and on states, and the drinking fountain.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// A metal switch plate filling the tile, bevelled, screws in the corners.
void plate(surface &s, uint32_t seed, int32_t r, int32_t base)
{
    for (int32_t x = 0; x < s.w; x++)
        for (int32_t y = 0; y < s.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal(x, y, s.w, s.h, 8, 3, seed);
            int32_t ex = x < s.w - 1 - x ? x : s.w - 1 - x, ey = y < s.h - 1 - y ? y : s.h - 1 - y;
            int32_t e = ex < ey ? ex : ey;
            s.rampof[i] = static_cast<uint8_t>(r);
            s.level[i] = base * 16 + (n - 128) / 5;
            s.height[i] = e < 2 ? e * 100 : 200;
            if ((ex == 3) && (ey == 3)) {
                s.level[i] = (base + 8) * 16;
                s.height[i] = 300;
            }
        }
}

void lamp(surface &s, int32_t cx, int32_t cy, int32_t rad, int32_t r, bool on)
{
    for (int32_t y = -rad; y <= rad; y++)
        for (int32_t x = -rad; x <= rad; x++) {
            int32_t d = x * x + y * y;
            if (d > rad * rad + rad / 2) continue;
            size_t i = s.at(cx + x, cy + y);
            s.rampof[i] = static_cast<uint8_t>(r);
            s.level[i] = on ? (31 - d * 8 / (rad * rad + 1)) * 16 : (7 - d * 3 / (rad * rad + 1)) * 16;
            s.height[i] = 260;
        }
}

}  // namespace

// style=button: a big push button that sinks in when used.
// style=lever: a lever up (off) or down (on) beside a lamp.
// style=keypad: a small panel with keys and a lamp, red off, green on.
// lit=0 dims the "on" lamp (for the second frame of a blinking light).
void genswitch(canvas &c, args &a)
{
    std::string style = a.str("style", "lever");
    bool on = a.num("on", 0, 0, 1) != 0;
    bool lit = a.num("lit", 1, 0, 1) != 0;
    int32_t r = a.ramp("ramp", grey), base = a.num("level", 12, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    plate(s, seed, r, base);
    int32_t cx = c.w / 2, cy = c.h / 2;
    if (style == "button") {
        int32_t rad = c.w / 4;
        for (int32_t y = -rad - 2; y <= rad + 2; y++)
            for (int32_t x = -rad - 2; x <= rad + 2; x++) {
                int32_t d = x * x + y * y;
                size_t i = s.at(cx + x, cy + y);
                if (d <= rad * rad) {
                    s.rampof[i] = red;
                    s.level[i] = (on ? 10 : 17) * 16;
                    s.height[i] = on ? 230 : 200 + isqrt((rad * rad - d) * 4096) / 4;
                } else if (d <= (rad + 2) * (rad + 2)) {
                    s.level[i] = (base - 5) * 16;
                    s.height[i] = 170;
                }
            }
    } else if (style == "lever") {
        // Slot, then the handle up or down from the pivot.
        for (int32_t y = 6; y < c.h - 6; y++)
            for (int32_t x = cx - 2; x <= cx + 1; x++) {
                s.lv(x, y) = 2 * 16;
                s.ht(x, y) = 100;
            }
        int32_t ty = on ? c.h - 9 : 8;
        int32_t y0 = ty < cy ? ty : cy, y1 = ty < cy ? cy : ty;
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = cx - 1; x <= cx; x++) {
                s.rampof[s.at(x, y)] = grey;
                s.lv(x, y) = (x == cx - 1 ? 22 : 16) * 16;
                s.ht(x, y) = 400;
            }
        for (int32_t y = -3; y <= 3; y++)
            for (int32_t x = -3; x <= 3; x++)
                if (x * x + y * y <= 9) {
                    size_t i = s.at(cx + x, ty + y);
                    s.rampof[i] = red;
                    s.level[i] = (18 - (x + y)) * 16;
                    s.height[i] = 480 - (x * x + y * y) * 10;
                }
        lamp(s, c.w - 6, 6, 2, on ? green : red, lit);
    } else if (style == "keypad") {
        for (int32_t k = 0; k < 9; k++) {
            int32_t kx = cx - 9 + (k % 3) * 7, ky = cy - 5 + (k / 3) * 6;
            for (int32_t y = 0; y < 4; y++)
                for (int32_t x = 0; x < 5; x++) {
                    s.lv(kx + x, ky + y) = (base + 7 - (x == 4 || y == 3 ? 4 : 0)) * 16;
                    s.ht(kx + x, ky + y) = 320;
                }
        }
        lamp(s, cx, 7, 2, on ? green : red, lit);
    } else {
        a.fail("style must be button, lever or keypad");
    }
    emboss(s, a.num("light", 5, 0, 64), false);
    render(s, c, false);
}

// A drinking fountain set into a stone wall: a basin under a spout; with
// running=1 a stream falls from the spout, shifted by frame.
void genfountain(canvas &c, args &a)
{
    bool running = a.num("running", 0, 0, 1) != 0;
    int32_t frame = a.num("frame", 0, 0, 63);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, grey);
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            // Stone blocks behind.
            int32_t row = y / 16, off = (row & 1) * 16;
            int32_t bx = wrapi(x + off, 32), by = y % 16;
            int32_t n = fractal(x, y, c.w, c.h, 16, 3, seed);
            size_t i = s.at(x, y);
            bool mortar = bx < 1 || by < 1;
            s.level[i] = mortar
                             ? 6 * 16
                             : (13 + static_cast<int32_t>(hash8(row, (x + off) / 32, seed) % 4)) * 16 + (n - 128) / 4;
            s.height[i] = mortar ? 0 : 200;
        }
    int32_t cx = c.w / 2;
    // Basin: a half bowl in the lower third.
    int32_t by0 = c.h * 5 / 8, rw = c.w * 3 / 8, rh = c.h / 4;
    for (int32_t y = by0; y < by0 + rh; y++)
        for (int32_t x = cx - rw; x <= cx + rw; x++) {
            int32_t dx = x - cx, dy = y - by0;
            // Inside the ellipse (dx/rw)^2 + (dy/rh)^2 <= 1.
            if (dx * dx * rh * rh + dy * dy * rw * rw > rw * rw * rh * rh) continue;
            size_t i = s.at(x, y);
            s.level[i] = (20 - dy * 8 / rh) * 16;
            s.height[i] = 500 - dy * 8;
            if (dy < 2) {  // the rim, water showing behind it
                s.rampof[i] = dy == 0 ? blue : grey;
                s.level[i] = (dy == 0 ? 18 : 24) * 16;
            }
        }
    // Spout.
    int32_t sy = c.h / 4;
    for (int32_t y = sy - 4; y <= sy + 2; y++)
        for (int32_t x = cx - 3; x <= cx + 3; x++) {
            size_t i = s.at(x, y);
            s.level[i] = (y < sy ? 18 : 12) * 16;
            s.height[i] = 600;
        }
    if (running)
        for (int32_t y = sy + 3; y < by0; y++)
            for (int32_t x = cx - 1; x <= cx + 1; x++) {
                size_t i = s.at(x, y);
                s.rampof[i] = cyan;
                int32_t ripple = ((y + frame * 3 + (x - cx) * 2) % 6) < 2 ? 6 : 0;
                s.level[i] = (20 + ripple + (x == cx ? 3 : 0)) * 16;
                s.height[i] = 650;
            }
    emboss(s, a.num("light", 4, 0, 64), false);
    render(s, c, false);
}

}  // namespace mkart
