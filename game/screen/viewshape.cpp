// The shape of the 3D view from the frame's shape. The engine's own aspect
// keeps the view 90 degrees wide whatever the frame, which is right for 4:3
// frames and for the low modes that 4:3 screens showed with tall pixels;
// any other frame gets square pixels and the vertical view of a 4:3 frame,
// with the viewing range widened (or narrowed) to the frame's width.
#include "engine/engine.h"
#include "game/screenmode.h"

namespace {

// The aspect of a 4:3 frame with square pixels: 65536 * 240/200, which is
// what the engine gives every 4:3 frame.
constexpr int32_t SQUAREASPECT = 78643;
// The range at which the engine's column angles still lie inside its
// arctangent table: four times the 90-degree view.
constexpr int32_t MAXRANGE = 4 << 16;

struct size2 {
    int32_t w, h;
};
// Modes made for 4:3 screens, their pixels taller than wide.
constexpr size2 TALLPIXELMODES[] = {{320, 200}, {360, 200}, {320, 400}, {360, 400}, {640, 350}, {640, 400}};

}  // namespace

viewshape frameviewshape(int32_t w, int32_t h)
{
    viewshape v{true, 65536, SQUAREASPECT};
    if (w < 1 || h < 1 || (int64_t)w * 3 == (int64_t)h * 4) return v;
    for (const size2 &m : TALLPIXELMODES)
        if (m.w == w && m.h == h) return v;
    // The vertical view of a 4:3 frame of the same height: a range of
    // (w / h) / (4 / 3) times the 90-degree one.
    const int64_t range = ((int64_t)w * 3 << 16) / ((int64_t)h * 4);
    v.keep = false;
    v.range = range < 1 ? 1 : range > MAXRANGE ? MAXRANGE : (int32_t)range;
    return v;
}

int32_t viewhoriz(int32_t horiz, int32_t w, int32_t h)
{
    const viewshape v = frameviewshape(w, h);
    if (v.keep) return horiz;
    const int64_t d = (int64_t)(horiz - 100) * 65536;
    // Rounded to the nearest step, halves away from the level view.
    const int64_t q = (d >= 0 ? d + v.range / 2 : d - v.range / 2) / v.range;
    return (int32_t)(100 + q);
}

int32_t framehoriz(int32_t horiz) { return stereomode != 0 ? horiz : viewhoriz(horiz, xdim, ydim); }

void setframeaspect()
{
    if (stereomode != 0) return;
    const viewshape v = frameviewshape(xdim, ydim);
    if (!v.keep) setaspect(v.range, v.aspect);
}
