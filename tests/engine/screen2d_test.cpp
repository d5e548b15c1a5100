// Screen sprites and text: where a tile's texels land for each origin, flip
// and quarter angle, masking and the opaque flag, shade rows, translucency in
// both orders, the clip rectangle, the view window's columns and 320 x 200
// placement; the built-in fonts' exact pixels; and nothing ever written
// outside the clip rectangle or the frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"
#include "tests/engine/assetfixture.h"

namespace {

// The tests draw with rotatesprite, printext256, printext256_noupdate and plotpixel into a frame
// held in ordinary memory, then compare its pixels with a prediction worked out separately in the
// test. SetUp points the engine's globals at a small test tile and at made-up shade and
// translucency tables. mode() then builds a fresh frame of 255, and the tests call it again before
// each case so that no earlier drawing is left. Many tests take a snapshot, write the expected
// pixels into it and pass it to expectframe; the others inspect the frame directly. Guard bytes
// around the frame and in its row padding show stray writes.
constexpr int32_t TILE = 300, TX = 8, TY = 6;

// Texel (c, r) of the test tile; two of them are transparent.
uint8_t tex(int32_t c, int32_t r)
{
    // These two holes sit off the tile's symmetry axes, so a wrong flip or turn moves them
    // visibly.
    if ((c == 1 && r == 1) || (c == 5 && r == 3)) return 255;
    // Every other texel has a value of its own, from 2 at (0, 0) to 7 * 20 + 5 + 2 = 147 at (7,
    // 5), so a misplaced texel is recognised by its colour and none can be mistaken for the
    // transparent 255.
    return (uint8_t)(c * 20 + r + 2);
}

// Backs the cache that SetUp starts before it allocates the test tile; it is static, so it
// outlives each fixture object.
alignas(16) uint8_t cachemem[1 << 20];
uint8_t shades[4 * 256];
uint8_t trans[65536];

// Each test gets its own frame buffer, while the tile, the tables and the engine's globals are
// shared, which is why SetUp sets them all again.
class Screen2d : public ::testing::Test {
protected:
    // GUARD bytes lie before and after the frame, and PAD bytes end each row, so the row pitch
    // differs from the width and code that confuses the two is caught.
    static constexpr int32_t GUARD = 256, PAD = 16;

    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        // A full turn is 2048 units, so the sine peaks at 512 and is lowest at 1536. Stopping here
        // keeps a bad table from showing up later as puzzling rotation failures.
        ASSERT_EQ(sintable[0], 0);
        ASSERT_EQ(sintable[512], 16384);
        ASSERT_EQ(sintable[1024], 0);
        ASSERT_EQ(sintable[1536], -16384);
        initcache((intptr_t)cachemem, sizeof(cachemem));
        uint8_t *t = (uint8_t *)allocatepermanenttile(TILE, TX, TY);
        ASSERT_NE(t, nullptr);
        // Tiles are stored column by column: texel (2, 3) lies at 2 * 6 + 3 = 15 and holds 45.
        for (int32_t c = 0; c < TX; c++)
            for (int32_t r = 0; r < TY; r++) t[c * TY + r] = tex(c, r);
        for (int32_t s = 0; s < 4; s++)
            for (int32_t k = 0; k < 256; k++) shades[s * 256 + k] = fixture::shadebyte(s, k);
        for (int32_t i = 0; i < 256; i++)
            for (int32_t j = 0; j < 256; j++) trans[i * 256 + j] = fixture::translucbyte(i, j);
        // Only palette 0 keeps a shade table. The case that draws with palette 5 depends on its
        // entry being null.
        for (auto &p : palookup) p = nullptr;
        palookup[0] = shades;
        numpalookups = 4;
        transluc = trans;
        mode(320, 200);
    }
    void TearDown() override
    {
        // Looks at the guards once more, for tests whose last draw was not followed by a check.
        checkguards();
        transluc = nullptr;
        palookup[0] = nullptr;
    }

    // A w x h frame whose rows are PAD bytes wider than the picture, filled
    // with 255, with guard bytes around it and in every row's padding.
    void mode(int32_t w, int32_t h)
    {
        W = w;
        H = h;
        P = w + PAD;
        // At 320 x 200 this is 512 + 336 * 200 = 67712 bytes, all 0xEE at first; only the visible
        // part of each row is then set to 255, which leaves the padding as guard bytes.
        mem.assign((size_t)(GUARD * 2 + P * H), 0xEE);
        for (int32_t y = 0; y < H; y++) memset(&mem[(size_t)(GUARD + y * P)], 255, (size_t)W);
        // Taken after the assign, which may move the buffer when the size grows.
        frameplace = (intptr_t)&mem[GUARD];
        xdim = W;
        ydim = H;
        bytesperline = P;
        for (int32_t y = 0; y <= H; y++) ylookup[y] = y * P;
        // Opens the view window to the whole frame again, after a case that narrowed it.
        setview(0, 0, W - 1, H - 1);
    }

    // There is no range check; checkguards uses x from W to P - 1 to reach the padding.
    uint8_t &at(int32_t x, int32_t y) { return mem[(size_t)(GUARD + y * P + x)]; }

    // A failed ASSERT leaves only this helper, so the calling test carries on after the failure is
    // recorded.
    void checkguards()
    {
        for (int32_t i = 0; i < GUARD; i++) {
            ASSERT_EQ(mem[(size_t)i], 0xEE) << "before the frame";
            ASSERT_EQ(mem[mem.size() - 1 - (size_t)i], 0xEE) << "after the frame";
        }
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = W; x < P; x++) ASSERT_EQ(at(x, y), 0xEE) << "padding of row " << y;
    }

    // Sets visible pixels only, so the padding keeps its guard value.
    void fill(const std::function<uint8_t(int32_t, int32_t)> &f)
    {
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) at(x, y) = f(x, y);
    }

    // The frame as it should be: the background with the listed changes.
    std::vector<uint8_t> snapshot()
    {
        // The rows are packed without padding, so pixel (40, 30) is entry 30 * 320 + 40 = 9640
        // here but byte 256 + 30 * 336 + 40 = 10376 of mem. Expected pixels must therefore be
        // indexed with W, not P.
        std::vector<uint8_t> v;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) v.push_back(at(x, y));
        return v;
    }

    void expectframe(const std::vector<uint8_t> &want)
    {
        // Counts every wrong pixel but prints only the first eight, so a wholly wrong frame does
        // not flood the log.
        int32_t bad = 0;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++)
                if (at(x, y) != want[(size_t)(y * W + x)] && bad++ < 8)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << (int)at(x, y) << ", expected "
                                  << (int)want[(size_t)(y * W + x)];
        EXPECT_EQ(bad, 0);
        checkguards();
    }

    int32_t W = 0, H = 0, P = 0;
    std::vector<uint8_t> mem;
};

// ---- where the texels land ----------------------------------------------------

TEST_F(Screen2d, UnitZoomPlacesEveryTexelForEachOriginFlipAndQuarterAngle)
{
    // picanm offsets: x +3, y -2, so the centred pivot is texel (7, 1).
    const int32_t anm = (3 << 8) | (0xfe << 16);
    using place = std::function<void(int32_t c, int32_t r, int32_t * x, int32_t * y)>;
    // where gives the pixel each texel must land on for a sprite placed at (40, 30). Without bit
    // 16 the pivot texel (7, 1) falls on that point, so texel (0, 0) lands at (33, 29). With bit
    // 16 the tile's corner is the origin: flipping makes it stand above the point, in rows 24 to
    // 29, and half a turn puts it up and to the left, ending at (39, 29).
    const struct {
        const char *what;
        int16_t a;
        uint8_t dastat;
        int8_t shade;
        uint8_t pal;
        // Shades are clamped to the four rows there are: 9 reads row 3 and -4 reads row 0.
        int32_t row;  // the shade row expected
        place where;
    } cases[] = {
        {"top-left, opaque", 0, 16 | 64, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 30 + r; }},
        {"top-left, masked", 0, 16, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 30 + r; }},
        {"centre moved by the offsets", 0, 0, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 33 + c, *y = 29 + r; }},
        {"top-left, flipped", 0, 16 | 4, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 24 + 5 - r; }},
        {"centre, flipped", 0, 4, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 33 + c, *y = 25 + 5 - r; }},
        {"upside down", 1024, 16, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 39 - c, *y = 29 - r; }},
        {"quarter turn", 512, 16, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 39 - r, *y = 30 + c; }},
        {"quarter turn, opaque", 512, 16 | 64, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 39 - r, *y = 30 + c; }},
        {"three quarters", 1536, 16, 0, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + r, *y = 29 - c; }},
        {"shade past the last row", 0, 16, 9, 0, 3,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 30 + r; }},
        {"negative shade", 0, 16, -4, 0, 0,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 30 + r; }},
        {"shade row 2", 0, 16, 2, 0, 2, [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 30 + r; }},
        {"palette without a shade table", 0, 16, 1, 5, 1,
         [](int32_t c, int32_t r, int32_t *x, int32_t *y) { *x = 40 + c, *y = 30 + r; }},
    };
    // The offsets stay set for all the cases, so those with bit 16 also show that a top-left
    // origin ignores them.
    picanm[TILE] = anm;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        mode(320, 200);
        std::vector<uint8_t> want = snapshot();
        for (int32_t c = 0; c < TX; c++)
            for (int32_t r = 0; r < TY; r++) {
                int32_t x, y;
                k.where(c, r, &x, &y);
                // A transparent texel leaves the background alone unless bit 64 makes the sprite
                // opaque; then 255 goes through the shade row like any other value.
                if (tex(c, r) != 255 || (k.dastat & 64))
                    want[(size_t)(y * W + x)] = fixture::shadebyte(k.row, tex(c, r));
            }
        // Positions and zoom are 16.16 fixed point, so 65536 draws one pixel for each texel.
        rotatesprite(40 << 16, 30 << 16, 65536, k.a, TILE, k.shade, k.pal, k.dastat, 0, 0, W - 1, H - 1);
        expectframe(want);
    }
}

TEST_F(Screen2d, RotatedSpritesShowTheTexelUnderEachPixelCentre)
{
    // Each pixel is compared with the texel an exact rotation puts under its
    // sample point; points within a hair of a texel edge may go either way.
    for (int16_t a : {0, 256, 700, 1024, 1300, 1800}) {
        // Opaque, masked, and flipped opaque, all with the top-left origin.
        for (uint8_t dastat : {16 | 64, 16, 16 | 4 | 64}) {
            SCOPED_TRACE(testing::Message() << "angle " << a << " dastat " << (int)dastat);
            mode(320, 200);
            const double zoom = 4, sx = 160, sy = 100, th = a * M_PI / 1024;
            rotatesprite((int32_t)sx << 16, (int32_t)sy << 16, 4 << 16, a, TILE, 0, 0, dastat, 0, 0, W - 1, H - 1);
            checkguards();
            // Corner 0 of a flipped sprite is the tile's bottom-left.
            const bool flip = dastat & 4;
            int32_t drawn = 0;
            for (int32_t y = 0; y < H; y++)
                for (int32_t x = 0; x < W; x++) {
                    // The sample point is 65535/65536 of a pixel right of and below the pixel's
                    // top-left corner, so pixel 160 has a dx just under 1.
                    const double dx = x + 65535.0 / 65536 - sx, dy = y + 65535.0 / 65536 - sy;
                    // Turns the screen offset back by the sprite's angle and divides by the zoom,
                    // which gives the position in texels. At angle 512 this becomes u = dy / 4 and
                    // v = -dx / 4.
                    const double u = (dx * std::cos(th) + dy * std::sin(th)) / zoom;
                    double v = (-dx * std::sin(th) + dy * std::cos(th)) / zoom;
                    if (flip) v += TY;
                    const double eps = 0.01;
                    // The margin is in texels: 0.01 of a texel is 0.04 of a pixel at this zoom.
                    if (std::fabs(u - std::round(u)) < eps || std::fabs(v - std::round(v)) < eps) continue;
                    const bool in = u > 0 && u < TX && v > 0 && v < TY;
                    int32_t c = (int32_t)std::floor(u), r = (int32_t)std::floor(v);
                    // A flipped tile rises from its origin with row 0 lowest: half a texel above
                    // the origin v is -0.5, becomes 5.5 after adding TY, floors to 5 and mirrors
                    // to row 0.
                    if (flip) r = TY - 1 - r;
                    const bool shows = in && (tex(c, r) != 255 || (dastat & 64));
                    if (!shows) {
                        EXPECT_EQ(at(x, y), 255) << "pixel " << x << "," << y;
                        continue;
                    }
                    drawn++;
                    EXPECT_EQ(at(x, y), fixture::shadebyte(0, tex(c, r)))
                        << "pixel " << x << "," << y << " texel " << c << "," << r;
                }
            // Makes sure the skipped points did not empty the test. The tile covers 32 x 24 = 768
            // pixels and half of that is asked for. At angle 0 the edge rule drops every fourth
            // column and row, leaving 24 * 18 = 432, or 414 when the two holes are masked.
            EXPECT_GT(drawn, TX * TY * 16 / 2);
        }
    }
}

TEST_F(Screen2d, TranslucentSpritesBlendInBothTableOrdersAndSkipTransparentTexels)
{
    // Stays below 200, so the background never equals 255, and it differs between neighbours, so a
    // blend with the wrong pixel shows up.
    auto bg = [](int32_t x, int32_t y) { return (uint8_t)((x * 7 + y * 13) % 200); };
    for (int16_t a : {0, 512}) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "angle " << a << (reverse ? " reverse" : " normal"));
            mode(320, 200);
            fill(bg);
            std::vector<uint8_t> want = snapshot();
            for (int32_t c = 0; c < TX; c++)
                for (int32_t r = 0; r < TY; r++) {
                    // Bit 64 is set in the call below, yet transparent texels are still expected
                    // to be left out of a translucent sprite.
                    if (tex(c, r) == 255) continue;
                    const int32_t x = a == 0 ? 40 + c : 39 - r, y = a == 0 ? 30 + r : 30 + c;
                    const uint8_t s = fixture::shadebyte(1, tex(c, r)), d = bg(x, y);
                    // Normally the background picks the table row and the shaded texel the column;
                    // bit 32 swaps them. The fixture's table has to be asymmetric for the two to
                    // be told apart.
                    want[(size_t)(y * W + x)] = reverse ? fixture::translucbyte(s, d) : fixture::translucbyte(d, s);
                }
            rotatesprite(40 << 16, 30 << 16, 65536, a, TILE, 1, 0, (uint8_t)(1 | 16 | 64 | (reverse ? 32 : 0)), 0, 0,
                         W - 1, H - 1);
            expectframe(want);
        }
    }
}

TEST_F(Screen2d, PlacementOn320x200ScalesToTheClipRectangleOrTheWholeScreen)
{
    // On a 640 x 400 frame a 320 x 200 position doubles, and so does the zoom.
    for (uint8_t dastat : {2 | 16 | 64, 2 | 8 | 16 | 64}) {
        SCOPED_TRACE((int)dastat);
        mode(640, 400);
        std::vector<uint8_t> want = snapshot();
        for (int32_t x = 0; x < 2 * TX; x++)
            for (int32_t y = 0; y < 2 * TY; y++)
                want[(size_t)((100 + y) * W + 200 + x)] = fixture::shadebyte(0, tex(x / 2, y / 2));
        // The clip rectangle is the whole frame, so scaling to the rectangle and, with bit 8, to
        // the screen must give the same picture: (100, 50) becomes (200, 100) and each texel a 2 x
        // 2 block.
        rotatesprite(100 << 16, 50 << 16, 65536, 0, TILE, 0, 0, dastat, 0, 0, W - 1, H - 1);
        expectframe(want);
    }
}

// ---- the clip rectangle and the frame ----------------------------------------

TEST_F(Screen2d, NothingIsWrittenOutsideTheClipRectangleOrTheFrame)
{
    // covers means every pixel of the rectangle that lies in the frame; some means at least one,
    // or exactly count when that is not negative.
    enum { none, covers, some };
    // The extremes try the limits of the fixed-point arithmetic, and zooms 16 and 17 stand on
    // either side of the smallest zoom that draws. At (-3, -2) columns 3 to 7 and rows 2 to 5 of
    // the tile remain visible, which makes 5 * 4 pixels, the hole at (5, 3) included because the
    // sprite is opaque.
    const struct {
        const char *what;
        int32_t sx, sy, z;
        int16_t a;
        uint8_t dastat;
        int32_t cx1, cy1, cx2, cy2;
        int32_t expect;
        int32_t count;  // pixels written, when known
    } cases[] = {
        {"huge zoom covers the rectangle", 160 << 16, 100 << 16, 0x7fffffff, 0, 64, 10, 20, 200, 150, covers, 0},
        {"huge zoom, quarter turn, rectangle past the frame", 160 << 16, 100 << 16, 0x7fffffff, 512, 64, -100, -100,
         5000, 5000, covers, 0},
        {"huge zoom, upside down, far left of the frame", -(1 << 30), 100 << 16, 1 << 26, 1024, 64, 0, 0, 319, 199,
         none, 0},
        {"huge zoom, rotated, centre far below", 100 << 16, 900 << 16, 1 << 24, 300, 64, 0, 0, 319, 199, some, -1},
        {"negative position, partly visible", -3 << 16, -2 << 16, 65536, 0, 16 | 64, -20, -20, 319, 199, some, 5 * 4},
        {"rotated inside a small rectangle", 70 << 16, 60 << 16, 3 << 16, 300, 64, 50, 40, 90, 80, some, -1},
        {"rotated, cut by every side", 70 << 16, 60 << 16, 9 << 16, 700, 64, 60, 50, 80, 70, covers, 0},
        {"smallest zoom", 70 << 16, 60 << 16, 17, 0, 64, 0, 0, 319, 199, some, -1},
        {"zoom 16 draws nothing", 70 << 16, 60 << 16, 16, 0, 64, 0, 0, 319, 199, none, 0},
        {"empty rectangle", 70 << 16, 60 << 16, 65536, 0, 64, 100, 0, 99, 199, none, 0},
        {"outside its rectangle", 70 << 16, 60 << 16, 65536, 0, 64, 100, 100, 200, 150, none, 0},
        {"rectangle wholly outside the frame", 70 << 16, 60 << 16, 0x7fffffff, 0, 64, 400, 0, 500, 199, none, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        mode(320, 200);
        rotatesprite(k.sx, k.sy, k.z, k.a, TILE, 0, 0, k.dastat, k.cx1, k.cy1, k.cx2, k.cy2);
        // The count below sees only the picture, so writes beyond it have to be caught here.
        checkguards();
        int32_t written = 0, inside = 0;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) {
                const bool in = x >= k.cx1 && x <= k.cx2 && y >= k.cy1 && y <= k.cy2;
                // Counts only pixels of the frame, so the rectangle from -100 to 5000 comes to 320
                // * 200 = 64000.
                inside += in;
                if (at(x, y) == 255) continue;
                written++;
                EXPECT_TRUE(in) << "pixel " << x << "," << y;
            }
        if (k.expect == none) {
            EXPECT_EQ(written, 0);
        } else if (k.expect == covers) {
            EXPECT_EQ(written, inside);
        } else if (k.count < 0) {
            EXPECT_GT(written, 0);
        } else {
            EXPECT_EQ(written, k.count);
        }
    }
}

TEST_F(Screen2d, TheViewWindowLimitsSpritesThatDoNotIgnoreIt)
{
    // Bit 8 makes a sprite ignore the view window.
    for (uint8_t dastat : {64, 64 | 8}) {
        SCOPED_TRACE((int)dastat);
        mode(320, 200);
        setview(100, 50, 199, 149);
        // At this zoom the sprite would cover the whole frame, so any pixel left at 255 was held
        // back by the window.
        rotatesprite(160 << 16, 100 << 16, 0x7fffffff, 0, TILE, 0, 0, dastat, 0, 0, W - 1, H - 1);
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) {
                const bool inwindow = x >= 100 && x <= 199 && y >= 50 && y <= 149;
                const bool drawn = at(x, y) != 255;
                ASSERT_EQ(drawn, (dastat & 8) != 0 || inwindow) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(Screen2d, ColumnLimitsThatDifferFromColumnToColumnCutEachColumnAlone)
{
    // Upright sprites draw aligned groups of four columns together; here
    // every column of a group has its own first and last row.
    for (uint8_t dastat : {16 | 64, 16, 16 | 4 | 64}) {
        for (int16_t a : {0, 1024}) {
            SCOPED_TRACE(testing::Message() << "dastat " << (int)dastat << " angle " << a);
            mode(320, 200);
            for (int32_t x = 0; x < W; x++) {
                // The first four columns start at rows 10, 15, 13 and 11 and end before rows 80,
                // 77, 74 and 71, so no two columns of that group can share a run.
                startumost[x] = (int16_t)(10 + (x * 5) % 7);
                startdmost[x] = (int16_t)(80 - (x * 3) % 11);
            }
            std::vector<uint8_t> want = snapshot();
            // Zoom 16: texel (c, r) covers 16 x 16 pixels, in a box at (3, 2)
            // whichever way the tile is turned or flipped.
            const bool flip = (dastat & 4) != 0;
            // Half a turn puts the origin at the box's far side, one past its last column: 3 + 128
            // = 131.
            const int32_t sx = a == 0 ? 3 : 3 + 16 * TX;
            // A turn or a flip alone puts the origin below the box, at row 98; together they
            // cancel out and it is back at the top.
            const int32_t sy = (a == 1024) != flip ? 2 + 16 * TY : 2;
            for (int32_t x = 0; x < 16 * TX; x++)
                for (int32_t y = 0; y < 16 * TY; y++) {
                    const int32_t c = a == 1024 ? TX - 1 - x / 16 : x / 16;
                    int32_t r = y / 16;
                    if (a == 1024) r = TY - 1 - r;
                    // Turn and flip each mirror the rows, so both together restore their order,
                    // while the columns are mirrored by the turn alone.
                    if (flip) r = TY - 1 - r;
                    const int32_t X = 3 + x, Y = 2 + y;
                    // The first limit is inclusive and the second exclusive: a column with limits
                    // 10 and 80 shows rows 10 to 79.
                    if (Y < startumost[X] || Y >= startdmost[X]) continue;
                    if (tex(c, r) == 255 && !(dastat & 64)) continue;
                    want[(size_t)(Y * W + X)] = fixture::shadebyte(0, tex(c, r));
                }
            rotatesprite(sx << 16, sy << 16, 16 << 16, a, TILE, 0, 0, dastat, 0, 0, W - 1, H - 1);
            expectframe(want);
        }
    }
}

// ---- text and single pixels -------------------------------------------------------

TEST_F(Screen2d, TextDrawsTheGlyphBitsOfBothFontsInForegroundAndBackground)
{
    const char *text = "Ag";
    // Any font size other than 0 selects the small font, hence the case with 3. A background of -1
    // leaves the pixels behind the clear bits as they were.
    const struct {
        uint8_t fontsize;
        int16_t backcol;
    } cases[] = {{0, 9}, {0, -1}, {1, 9}, {1, -1}, {3, 9}};
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "font " << (int)k.fontsize << " back " << k.backcol);
        mode(320, 200);
        const bool small = k.fontsize != 0;
        const uint8_t *font = small ? smalltextfont : textfont;
        // The glyphs must have both set and clear bits where they are read.
        int32_t set = 0, clear = 0;
        std::vector<uint8_t> want = snapshot();
        for (int32_t n = 0; n < 2; n++)
            for (int32_t r = 0; r < 8; r++)
                for (int32_t j = 0; j < (small ? 4 : 8); j++) {
                    // The large font uses all eight bits from bit 7 down, the small one only bits
                    // 6 to 3.
                    const int32_t bit = small ? 6 - j : 7 - j;
                    const bool on = (font[text[n] * 8 + r] >> bit) & 1;
                    (on ? set : clear)++;
                    // Small text begins one pixel left of the given x, so its second glyph fills
                    // columns 23 to 26; in the large font it fills 28 to 35.
                    const int32_t x = small ? 20 - 1 + 4 * n + j : 20 + 8 * n + j;
                    if (on || k.backcol >= 0) want[(size_t)((30 + r) * W + x)] = on ? 7 : 9;
                }
        // A blank or solid font would let the comparison pass while proving little.
        ASSERT_GT(set, 4);
        ASSERT_GT(clear, 4);
        printext256(20, 30, 7, k.backcol, text, k.fontsize);
        expectframe(want);
    }
}

TEST_F(Screen2d, TextIsClippedAtTheFramesEdges)
{
    for (uint8_t fontsize : {0, 1}) {
        for (const auto &pos : {std::pair<int32_t, int32_t>{-5, -3}, {300, 195}, {-4000, 100}}) {
            SCOPED_TRACE(testing::Message() << "font " << (int)fontsize << " at " << pos.first << "," << pos.second);
            mode(320, 200);
            // With a background colour every pixel of a cell is written, so the whole box can be
            // checked without knowing the glyphs.
            printext256_noupdate(pos.first, pos.second, 7, 9, "WWWWWWWW", fontsize);
            checkguards();
            // Every pixel of the text's cells that lies in the frame is drawn.
            const int32_t adv = fontsize ? 4 : 8, x1 = pos.first - (fontsize ? 1 : 0);
            for (int32_t y = 0; y < H; y++)
                for (int32_t x = 0; x < W; x++) {
                    // Large text at (-5, -3) must fill columns 0 to 58 and rows 0 to 4; at x =
                    // -4000 no cell reaches the frame and nothing may be drawn.
                    const bool incell = x >= x1 && x < x1 + 8 * adv && y >= pos.second && y < pos.second + 8;
                    ASSERT_EQ(at(x, y) != 255, incell) << "pixel " << x << "," << y;
                }
        }
    }
}

TEST_F(Screen2d, SinglePixelsAreReadAndWrittenOnlyInsideTheFrame)
{
    // Two opposite corners, one step past each side, and the extreme integers, which would
    // overflow if an offset were computed before the range check.
    const struct {
        int32_t x, y;
        bool in;
    } cases[] = {{0, 0, true},    {319, 199, true}, {-1, 0, false},    {0, -1, false},
                 {320, 5, false}, {5, 200, false},  {319, 200, false}, {-2147483647 - 1, 2147483647, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        mode(320, 200);
        std::vector<uint8_t> want = snapshot();
        if (k.in) want[(size_t)(k.y * W + k.x)] = 42;
        plotpixel(k.x, k.y, 42);
        expectframe(want);
        // Outside the frame a read gives 0, which differs from the 255 that fills the frame.
        EXPECT_EQ(getpixel(k.x, k.y), k.in ? 42 : 0);
    }
}

}  // namespace
