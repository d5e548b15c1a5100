// Where a frame lands on the display and how its pixels get there: the
// layout's whole factors, borders and 4:3 rows, and the converters that
// write the display's pixels through the palette table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

TEST(PresentLayout, WholeFactorsBordersAndTallRows)
{
    const struct {
        int32_t w, h, scale;
        bool aspect43, full;
        int32_t deskw, deskh;
        presentlayout want;
    } cases[] = {
        // As it always was: a mode of the frame's own size.
        {640, 480, 1, false, false, 0, 0, {640, 480, 0, 0, 640, 480, 1, false}},
        {640, 480, 1, false, true, 1920, 1080, {640, 480, 0, 0, 640, 480, 1, false}},
        {1920, 1080, 2, false, true, 1920, 1080, {1920, 1080, 0, 0, 1920, 1080, 1, false}},
        // A window of the scaled size.
        {320, 200, 3, false, false, 1920, 1080, {960, 600, 0, 0, 960, 600, 3, false}},
        {320, 200, 3, true, false, 0, 0, {960, 720, 0, 0, 960, 720, 3, true}},
        {640, 400, 1, true, false, 0, 0, {640, 480, 0, 0, 640, 480, 1, true}},
        {800, 600, 1, true, false, 0, 0, {800, 600, 0, 0, 800, 600, 1, false}},
        // The largest factor that fits; unknown desktop: none.
        {320, 200, 0, false, false, 1920, 1080, {1600, 1000, 0, 0, 1600, 1000, 5, false}},
        {320, 200, 0, false, false, 0, 0, {320, 200, 0, 0, 320, 200, 1, false}},
        // A scaled full screen fills the desktop, the picture in its middle.
        {320, 200, 0, false, true, 1920, 1080, {1920, 1080, 160, 40, 1600, 1000, 5, false}},
        {320, 200, 0, true, true, 1920, 1080, {1920, 1080, 320, 60, 1280, 960, 4, true}},
        {320, 200, 8, false, true, 1920, 1080, {1920, 1080, 160, 40, 1600, 1000, 5, false}},
        {640, 400, 1, true, true, 1920, 1080, {1920, 1080, 640, 300, 640, 480, 1, true}},
        // A frame larger than the desktop keeps its own mode.
        {3840, 2160, 2, false, true, 1920, 1080, {7680, 4320, 0, 0, 7680, 4320, 2, false}},
    };
    for (const auto &c : cases) {
        const presentlayout l = fitframe(c.w, c.h, c.scale, c.aspect43, c.full, c.deskw, c.deskh);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.scale << (c.aspect43 ? " 4:3" : "")
                                        << (c.full ? " full" : " window"));
        EXPECT_EQ(l.dispw, c.want.dispw);
        EXPECT_EQ(l.disph, c.want.disph);
        EXPECT_EQ(l.x, c.want.x);
        EXPECT_EQ(l.y, c.want.y);
        EXPECT_EQ(l.w, c.want.w);
        EXPECT_EQ(l.h, c.want.h);
        EXPECT_EQ(l.factor, c.want.factor);
        EXPECT_EQ(l.tall, c.want.tall);
    }
}

TEST(PresentLayout, TallRowsAreSpreadEvenly)
{
    // Every frame row is shown, in order, on factor or factor + 1 display
    // rows, and every 5 frame rows take exactly 6 * factor display rows.
    for (int32_t f = 1; f <= 3; f++) {
        const presentlayout l = fitframe(320, 200, f, true, false, 0, 0);
        ASSERT_TRUE(l.tall);
        std::vector<int32_t> count(200, 0);
        int32_t last = 0;
        for (int32_t r = 0; r < l.h; r++) {
            const int32_t s = layoutsourcerow(l, 200, r);
            ASSERT_GE(s, last) << r;
            ASSERT_LT(s, 200) << r;
            last = s;
            count[s]++;
        }
        for (int32_t s = 0; s < 200; s++) ASSERT_TRUE(count[s] == f || count[s] == f + 1) << f << " " << s;
        for (int32_t s = 0; s < 200; s += 5)
            EXPECT_EQ(count[s] + count[s + 1] + count[s + 2] + count[s + 3] + count[s + 4], 6 * f) << s;
    }
}

namespace {

// A 7 x 3 frame (odd, so the converter's unrolled loop leaves a tail) with
// distinct indices, and a table whose pixels cannot be 0.
struct presentfixture {
    static constexpr int32_t FW = 7, FH = 3;
    uint8_t frame[FH][FW];
    uint32_t t32[256];
    uint16_t t16[256];
    presentfixture()
    {
        for (int32_t y = 0; y < FH; y++)
            for (int32_t x = 0; x < FW; x++) frame[y][x] = (uint8_t)(y * 40 + x * 3 + 1);
        for (int32_t i = 0; i < 256; i++)
            t32[i] = 0x01000000u | (uint32_t)i * 0x10101u, t16[i] = (uint16_t)(0x8000 | i);
    }
    uint32_t expected(int32_t bytes, uint8_t index) const
    {
        return bytes == 4 ? t32[index] : bytes == 2 ? t16[index] : index;
    }
};

uint32_t pixelat(const std::vector<uint8_t> &d, int32_t pitch, int32_t bytes, int32_t x, int32_t y)
{
    const uint8_t *p = d.data() + y * pitch + x * bytes;
    if (bytes == 4) return *(const uint32_t *)p;
    if (bytes == 2) return *(const uint16_t *)p;
    return *p;
}

}  // namespace

TEST(PresentFrame, EveryDepthScalesThroughTheTableWithBlackBorders)
{
    const presentfixture fx;
    for (const int32_t bytes : {1, 2, 4}) {
        for (const int32_t factor : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, factor " << factor);
            presentlayout l{};
            l.factor = factor;
            l.w = presentfixture::FW * factor;
            l.h = presentfixture::FH * factor;
            l.dispw = l.w + 5;
            l.disph = l.h + 4;
            l.x = 2;
            l.y = 1;
            const int32_t pitch = (l.dispw * bytes + 7) & ~3;  // padded rows
            std::vector<uint8_t> d((size_t)pitch * l.disph, 0xab);
            const presenttarget t = {d.data(), pitch, bytes, fx.t16, fx.t32};
            presentframe(t, l, &fx.frame[0][0], presentfixture::FW, presentfixture::FH, 0, 0, presentfixture::FW,
                         presentfixture::FH, true);
            for (int32_t y = 0; y < l.disph; y++)
                for (int32_t x = 0; x < l.dispw; x++) {
                    const bool in = x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h;
                    const uint32_t want = in ? fx.expected(bytes, fx.frame[(y - l.y) / factor][(x - l.x) / factor]) : 0;
                    ASSERT_EQ(pixelat(d, pitch, bytes, x, y), want) << x << "," << y;
                }
        }
    }
}

TEST(PresentFrame, ARectangleWritesOnlyItsOwnPixels)
{
    const presentfixture fx;
    presentlayout l{};
    l.factor = 2;
    l.w = presentfixture::FW * 2;
    l.h = presentfixture::FH * 2;
    l.dispw = l.w;
    l.disph = l.h;
    const int32_t pitch = l.dispw * 4;
    std::vector<uint8_t> d((size_t)pitch * l.disph, 0xab);
    const presenttarget t = {d.data(), pitch, 4, fx.t16, fx.t32};
    // Frame columns 2..4 of row 1, without borders.
    presentframe(t, l, &fx.frame[0][0], presentfixture::FW, presentfixture::FH, 2, 1, 3, 1, false);
    for (int32_t y = 0; y < l.disph; y++)
        for (int32_t x = 0; x < l.dispw; x++) {
            const bool in = x >= 4 && x < 10 && y >= 2 && y < 4;
            const uint32_t want = in ? fx.t32[fx.frame[1][x / 2]] : 0xababababu;
            ASSERT_EQ(pixelat(d, pitch, 4, x, y), want) << x << "," << y;
        }
}
