// Wood: planks with grain, knots, joints and nails; crates.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/surface.h"

namespace mkart {

namespace {

// Grain of plank `id` at (u across, v along): dark lines of annual rings
// that wander along the plank, with the odd knot.
int32_t grain(int32_t u, int32_t v, int32_t width, int32_t length, int32_t id, int32_t tw, int32_t th, uint32_t seed)
{
    int32_t wob = fractal2(id * 16 + u, v, tw, th, 2, 32, 3, seed) - 128;
    int32_t ph = u * 1024 * 3 / width + wob * 8 + static_cast<int32_t>(hash8(id, 0, seed) * 4);
    int32_t ring = isin(ph);  // -256..256
    int32_t g = ring > 150 ? (ring - 150) : 0;
    // One knot per plank at most.
    uint32_t hv = hash(id, 1, seed);
    if ((hv & 3) == 0) {
        int32_t kx = static_cast<int32_t>((hv >> 4) % static_cast<uint32_t>(width)),
                ky = static_cast<int32_t>((hv >> 12) % static_cast<uint32_t>(length));
        int32_t dx = u - kx, dy = wrapi(v - ky + length / 2, length) - length / 2;
        int32_t d = dx * dx * 4 + dy * dy;
        if (d < 40)
            g += 120 - d * 2;
        else if (d < 120)
            g += isin(d * 24) > 100 ? 60 : 0;
    }
    return g;
}

}  // namespace

// Planks of width pw running along y (dir=v, walls) or x (dir=h, floors),
// each cut to lengths with butt joints and a nail at each end.
void genplanks(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", brown), base = a.num("level", 13, 0, 31), pw = a.num("pw", 16, 4, 128);
    bool horiz = a.str("dir", "v") == "h";
    int32_t joints = a.num("joints", 1, 0, 1);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    int32_t across = horiz ? c.h : c.w, along = horiz ? c.w : c.h;
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            int32_t u0 = horiz ? y : x, v = horiz ? x : y;
            int32_t id = u0 / pw, u = u0 % pw;
            // Joint position along this plank.
            int32_t jp = static_cast<int32_t>(hash(id, 2, seed) % static_cast<uint32_t>(along));
            int32_t seg = joints && wrapi(v - jp, along) >= along / 2 ? 1 : 0;
            int32_t pid = id * 2 + seg;
            int32_t tint = static_cast<int32_t>(hash8(pid, 3, seed) % 7) - 3;
            int32_t g = grain(u, v, pw, along, pid, across, along, seed);
            int32_t n = fractal2(x, y, c.w, c.h, horiz ? 16 : 2, horiz ? 2 : 16, 3, seed + 4);
            size_t i = s.at(x, y);
            s.level[i] = (base + tint) * 16 - g / 2 + (n - 128) / 4;
            s.height[i] = 200 - g / 4;
            bool seam = u == 0 || (joints && (wrapi(v - jp, along) == 0 || wrapi(v - jp, along) == along / 2));
            if (seam) {
                s.level[i] = (base - 8) * 16;
                s.height[i] = 0;
            }
            // Nails a little way from each joint.
            int32_t dv = wrapi(v - jp, along / 2 > 0 ? along / 2 : 1);
            if ((joints ? dv == 3 : v == 3) && (u == 3 || u == pw - 4)) {
                s.level[i] = 6 * 16;
                s.height[i] = 260;
                s.rampof[i] = grey;
            }
        }
    emboss(s, a.num("light", 5, 0, 64), true);
    render(s, c, false);
}

// A crate: a frame of boards round the edge, a diagonal brace and planks
// behind, with nails at the frame corners.
void gencrate(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", brown), base = a.num("level", 15, 0, 31);
    uint32_t seed = a.seed();
    surface s(c.w, c.h, r);
    int32_t fw = c.w / 8;  // frame board width
    for (int32_t x = 0; x < c.w; x++)
        for (int32_t y = 0; y < c.h; y++) {
            size_t i = s.at(x, y);
            int32_t n = fractal2(x, y, c.w, c.h, 2, 16, 3, seed);
            bool frame = x < fw || y < fw || x >= c.w - fw || y >= c.h - fw;
            int32_t d = x - y;  // brace along the diagonal
            bool brace = !frame && d >= -fw / 2 && d < fw / 2 + 1;
            int32_t g;
            if (frame) {
                bool vert = x < fw || x >= c.w - fw;
                g = grain(vert ? x % fw : y % fw, vert ? y : x, fw, c.w, vert ? (x < fw ? 0 : 1) : (y < fw ? 2 : 3),
                          c.w, c.h, seed);
                s.level[i] = (base + 1) * 16 - g / 2 + (n - 128) / 4;
                s.height[i] = 400;
                bool edge = x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1 || x == fw - 1 || y == fw - 1 ||
                            x == c.w - fw || y == c.h - fw;
                if (edge) {
                    s.level[i] -= 3 * 16;
                    s.height[i] = 340;
                }
            } else if (brace) {
                g = grain(d + fw / 2, x + y, fw + 1, c.w * 2, 5, c.w, c.h, seed);
                s.level[i] = base * 16 - g / 2 + (n - 128) / 4;
                s.height[i] = 300;
            } else {
                int32_t pw = (c.w - 2 * fw) / 3;
                int32_t u = (x - fw) % (pw > 0 ? pw : 1);
                g = grain(u, y, pw, c.h, 10 + (x - fw) / (pw > 0 ? pw : 1), c.w, c.h, seed);
                s.level[i] = (base - 4) * 16 - g / 2 + (n - 128) / 4;
                s.height[i] = u == 0 ? 100 : 150;
                if (u == 0) s.level[i] -= 4 * 16;
            }
            // Nails at the frame corners.
            int32_t cx = x < c.w / 2 ? fw / 2 : c.w - 1 - fw / 2, cy = y < c.h / 2 ? fw / 2 : c.h - 1 - fw / 2;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 1) {
                s.rampof[i] = grey;
                s.level[i] = (x == cx && y == cy ? 22 : 12) * 16;
                s.height[i] = 460;
            }
        }
    emboss(s, a.num("light", 4, 0, 64), false);
    render(s, c, false);
}

}  // namespace mkart
