// The 3D view over the headless platform with the default data (its
// palette never yields colour 255, so a frame filled with 255 shows every
// pixel the view did not draw), small boards from the board builder, and
// tiles of one texel value made in memory, whose colours are recognisable.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace view {

struct counts {
    int32_t unwritten = 0;             // 255 left inside the window
    int32_t outsidewrites = 0;         // pixels changed outside the window
    int32_t firstx = -1, firsty = -1;  // the first unwritten pixel
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { start(320, 200); }

    void start(int32_t w, int32_t h)
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        ASSERT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
        initengine();
        ASSERT_EQ(paletteloaded, 1);
        // The sentinel: no shade row yields colour 255, so a pixel of 255
        // left in the window is one the view did not draw.
        for (int32_t i = 0; i < numpalookups * 256; i++) ASSERT_NE(palookup[0][i], 255) << "shade entry " << i;
        ASSERT_EQ(loadpics("tiles000.art"), 0);
        ASSERT_EQ(setgamemode(1, w, h), 0);
        ASSERT_EQ(xdim, w);
        ASSERT_EQ(ydim, h);
    }

    uint8_t *frame() { return (uint8_t *)frameplace; }
    uint8_t at(int32_t x, int32_t y) { return frame()[ylookup[y] + x]; }

    void fill(uint8_t c) { memset(frame(), c, (size_t)bytesperline * ydim); }

    // Fills the frame with 255, draws, and counts what the view missed
    // inside the window and what it touched outside it.
    counts draw(int32_t x, int32_t y, int32_t z, int32_t ang, int32_t horiz, int32_t sect)
    {
        fill(255);
        drawrooms(x, y, z, (int16_t)ang, horiz, (int16_t)sect);
        counts c;
        for (int32_t py = 0; py < ydim; py++)
            for (int32_t px = 0; px < xdim; px++) {
                const bool inside = px >= windowx1 && px <= windowx2 && py >= windowy1 && py <= windowy2;
                const uint8_t v = at(px, py);
                if (inside && v == 255) {
                    if (c.unwritten++ == 0) c.firstx = px, c.firsty = py;
                }
                if (!inside && v != 255) c.outsidewrites++;
            }
        return c;
    }

    // A resident tile of w x h texels, all of value texel.
    void maketile(int32_t t, int32_t w, int32_t h, uint8_t texel)
    {
        const intptr_t p = allocatepermanenttile((int16_t)t, w, h);
        ASSERT_NE(p, 0);
        memset((void *)p, texel, (size_t)w * h);
    }

    // Without distance shading (visibility 0) a surface of shade 0 shows
    // its texels through shade row 0 of palette 0 alone.
    static void noshading() { visibility = parallaxvisibility = 0; }
    static uint8_t colour(uint8_t texel) { return palookup[0][texel]; }
};

// A rectangular room [x1, x2] x [y1, y2] with the given heights, its walls
// of tile walltile and its floor and ceiling of their own tiles.
inline int32_t room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cz, int32_t fz, int16_t walltile = 1,
                    int16_t floortile = 2, int16_t ceiltile = 3)
{
    sectortype sf{};
    sf.floorpicnum = floortile;
    sf.ceilingpicnum = ceiltile;
    walltype wf{};
    wf.picnum = walltile;
    wf.xrepeat = 8;
    wf.yrepeat = 8;
    return bb::addsector({{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, cz, fz, &sf, &wf);
}

// splitmix64: a fixed seed gives the same sweep on every run and machine.
class rng {
public:
    explicit rng(uint64_t seed) : s(seed) {}
    uint64_t next()
    {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [lo, hi] for a sweep (hi - lo well below 2^32).
    int32_t in(int32_t lo, int32_t hi)
    {
        const uint64_t span = (uint64_t)((int64_t)hi - lo + 1);
        return (int32_t)((int64_t)lo + (int64_t)(next() % span));
    }
    // True once in n draws, on average.
    bool one(int32_t n) { return in(0, n - 1) == 0; }

private:
    uint64_t s;
};

// A frame size of a sweep, and how many views per board it draws.
struct framesize {
    int32_t w, h, views;
};

// Half the time the whole frame, half a random window of at least a
// quarter of each side.
inline void randomwindow(rng &r, const framesize &fs, int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    *x1 = 0, *y1 = 0, *x2 = fs.w - 1, *y2 = fs.h - 1;
    if (r.in(0, 1) == 1) {
        *x1 = r.in(0, fs.w * 3 / 4 - 1);
        *y1 = r.in(0, fs.h * 3 / 4 - 1);
        *x2 = r.in(*x1 + fs.w / 4 - 1, fs.w - 1);
        *y2 = r.in(*y1 + fs.h / 4 - 1, fs.h - 1);
    }
}

// A point inside sector s by a margin of 16 units all round, with at least
// minheight units between its floor and ceiling there (returned in *cz and
// *fz); false when none turns up in 64 tries (a shut door, a sliver).
inline bool pointinsector(rng &r, int32_t s, int32_t minheight, int32_t *px, int32_t *py, int32_t *cz, int32_t *fz)
{
    const int32_t w0 = sector[s].wallptr, w1 = w0 + sector[s].wallnum;
    int32_t minx = wall[w0].x, maxx = minx, miny = wall[w0].y, maxy = miny;
    for (int32_t w = w0; w < w1; w++) {
        minx = wall[w].x < minx ? wall[w].x : minx;
        maxx = wall[w].x > maxx ? wall[w].x : maxx;
        miny = wall[w].y < miny ? wall[w].y : miny;
        maxy = wall[w].y > maxy ? wall[w].y : maxy;
    }
    for (int32_t tries = 0; tries < 64; tries++) {
        const int32_t x = r.in(minx, maxx), y = r.in(miny, maxy);
        bool ok = true;
        for (int32_t dx = -1; dx <= 1 && ok; dx++)
            for (int32_t dy = -1; dy <= 1 && ok; dy++) ok = inside(x + dx * 16, y + dy * 16, (int16_t)s) == 1;
        if (!ok) continue;
        getzsofslope((int16_t)s, x, y, cz, fz);
        if (*fz - *cz < minheight) continue;
        *px = x;
        *py = y;
        return true;
    }
    return false;
}

}  // namespace view
