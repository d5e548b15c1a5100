// Props the boards place as sprites: a barrel, a wall torch with a
// flickering flame, and the cannon that switches can fire.
#include "tools/mkart/gen.h"
#include "tools/mkart/noise.h"
#include "tools/mkart/sculpt.h"

namespace mkart {

// A steel drum with two hoops and a hazard band.
void genbarrel(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", green), band = a.ramp("band", lava);
    sculpt s(c.w, c.h);
    int32_t cx = c.w / 2, rx = c.w / 2 - 2;
    for (int32_t y = 2; y < c.h - 1; y++) s.ball(cx, y, 0, rx, 1, rx / 2, r, 12, 8);
    canvas out = s.result(col(r, 1));
    // Hoops and the band, darkened at the edges like the drum's roundness.
    for (int32_t x = 0; x < c.w; x++) {
        int32_t d = x - cx;
        int32_t shade = (d < 0 ? -d : d) * 8 / (rx > 0 ? rx : 1);
        for (int32_t y : {c.h / 5, c.h - c.h / 5})
            for (int32_t k = 0; k < 2; k++)
                if (out.get(x, y + k) != clear) out.set(x, y + k, col(r, (k == 0 ? 20 : 6) - shade));
        for (int32_t y = c.h * 2 / 5; y < c.h * 3 / 5; y++)
            if (out.get(x, y) != clear && x > 1 && x < c.w - 2)
                out.set(x, y, ((x + y) / 3) & 1 ? col(band, 24 - shade) : col(grey, 6 - shade / 2));
    }
    // The lid, seen a little from above.
    for (int32_t x = cx - rx + 1; x <= cx + rx - 1; x++) out.set(x, 2, col(r, 22));
    c = out;
}

// A torch in a bracket: frame 0 and 1 are two shapes of the flame.
void gentorch(canvas &c, args &a)
{
    int32_t frame = a.num("frame", 0, 0, 7);
    uint32_t seed = a.seed() + static_cast<uint32_t>(frame) * 31u;
    sculpt s(c.w, c.h);
    int32_t cx = c.w / 2;
    s.limb(cx, c.h / 2, 0, cx, c.h - 2, 0, 2, 2, brown, 11, 6);  // the stick
    s.ball(cx, c.h / 2 + 1, 2, 4, 2, 3, grey, 12, 6);            // bracket
    canvas out = s.result(col(brown, 1));
    // The flame: a teardrop whose edge wavers with the frame.
    int32_t fy = c.h / 2 - 1, fh = c.h / 2 - 2;
    for (int32_t y = fy - fh; y <= fy; y++) {
        int32_t t = fy - y;  // 0 at the base
        int32_t wob = static_cast<int32_t>(hash8(t / 2, 0, seed) % 3) - 1;
        int32_t hw = (fh - t) * 5 / fh + (t < fh / 3 ? t : 0) / 2;
        for (int32_t x = cx - hw + wob; x <= cx + hw + wob; x++) {
            int32_t d = x - cx - wob;
            int32_t heat = 30 - (d < 0 ? -d : d) * 4 - t * 8 / fh;
            out.set(x, y, col(lava, heat));
        }
    }
    c = out;
}

// A cannon: a barrel on a round mount, muzzle to the front.
void gencannon(canvas &c, args &a)
{
    int32_t r = a.ramp("ramp", grey);
    sculpt s(c.w, c.h);
    int32_t cx = c.w / 2, cy = c.h / 2;
    s.ball(cx, c.h - c.h / 4, 0, c.w / 3, c.h / 5, c.w / 4, brown, 10, 6);  // mount
    s.ball(cx, cy, 4, c.w / 3, c.h / 3, c.w / 4, r, 11, 8);                 // breech
    s.ball(cx, cy, 12, c.w / 5, c.h / 5, c.w / 6, r, 14, 8);                // muzzle ring
    s.paint(cx, cy, c.w / 9, c.h / 9, col(grey, 1));                        // bore
    canvas out = s.result(col(r, 1));
    c = out;
}

}  // namespace mkart
