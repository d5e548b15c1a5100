// The floor reflection's flip against the picture worked out pixel by pixel
// from a copy of the frame: each row pair of the window exchanged, the upper
// row through its shade row, the lower one through its own and shifted by
// the wave (its edge pixel repeated where the shift reaches past the
// window), the middle row of an odd window and everything outside it left
// alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"

using namespace view;

namespace {

struct flipcase {
    int32_t w, h;                    // frame
    int32_t x1, y1, x2, y2;          // window
    int32_t horizon, clock, shades;  // shades: 0 none, 1 palette 0's table
};

std::vector<uint8_t> expected(const std::vector<uint8_t> &old, int32_t pitch, const flipcase &c, const uint8_t *pal)
{
    std::vector<uint8_t> out = old;
    const int32_t w = c.x2 - c.x1 + 1;
    const int32_t mid = ((c.y1 + c.y2) >> 1) + (int32_t)((int64_t)(c.horizon - 100) * w / 320);
    const int32_t rows = numpalookups > 0 ? numpalookups : 1;
    const auto shaderow = [&](int32_t y) {
        int32_t r = (y > mid ? y - mid : mid - y) / 4;
        if (r > 31) r = 31;
        return r < rows ? r : rows - 1;
    };
    const auto shade = [&](int32_t y, uint8_t v) { return pal ? pal[shaderow(y) * 256 + v] : v; };
    for (int32_t a = c.y1, b = c.y2; a < b; a++, b--) {
        const int32_t wave = sintable[((b * 64) + c.clock * 16) & 2047] >> 13;
        for (int32_t x = 0; x < w; x++) {
            int32_t sx = x + wave;
            sx = sx < 0 ? 0 : sx > w - 1 ? w - 1 : sx;
            out[(size_t)a * pitch + c.x1 + x] = shade(a, old[(size_t)b * pitch + c.x1 + x]);
            out[(size_t)b * pitch + c.x1 + x] = shade(b, old[(size_t)a * pitch + c.x1 + sx]);
        }
    }
    return out;
}

class Reflection : public ViewTest {};

}  // namespace

TEST_F(Reflection, TheFlipMatchesThePictureWorkedOutPixelByPixel)
{
    const flipcase cases[] = {
        {320, 200, 0, 0, 319, 199, 100, 0, 1},       // the whole frame
        {320, 200, 0, 0, 319, 199, 201, 37, 1},      // looking down
        {320, 200, 0, 0, 319, 199, -100, 1000, 1},   // the horizon far above
        {320, 200, 10, 5, 200, 150, 300, 5, 1},      // an odd window inside the frame
        {320, 200, 0, 0, 319, 199, 100, 3, 0},       // no shade table
        {320, 200, 7, 0, 7, 199, 100, 11, 1},        // one column: every shift repeats it
        {320, 200, 100, 20, 101, 21, 150, 2, 1},     // two by two
        {320, 200, 0, 0, 2, 199, 100, 9, 1},         // narrower than the wave
        {640, 480, 0, 0, 639, 479, 90, 123, 1},      // a larger frame
        {1600, 1200, 0, 0, 1599, 1199, 250, 77, 1},  // the widest
    };
    rng r(7);
    for (const flipcase &c : cases) {
        start(c.w, c.h);
        setview(c.x1, c.y1, c.x2, c.y2);
        const int32_t pitch = bytesperline;
        uint8_t *f = frame();
        for (int32_t i = 0; i < pitch * ydim; i++) f[i] = (uint8_t)r.in(0, 255);
        const std::vector<uint8_t> old(f, f + (size_t)pitch * ydim);
        const uint8_t *pal = c.shades ? palookup[0] : nullptr;
        const std::vector<uint8_t> want = expected(old, pitch, c, pal);
        flipreflection(c.horizon, pal, c.clock);
        int32_t wrong = 0, firstx = -1, firsty = -1;
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++)
                if (f[(size_t)y * pitch + x] != want[(size_t)y * pitch + x] && wrong++ == 0) firstx = x, firsty = y;
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " window " << c.x1 << "," << c.y1 << ".." << c.x2 << "," << c.y2
                            << " horizon " << c.horizon << " clock " << c.clock << ": first at " << firstx << ","
                            << firsty;
    }
}
