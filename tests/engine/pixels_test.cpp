// The pixel primitives: exactly which pixels each run writes (count, start,
// end, direction), how texture positions step and wrap, masking of texel
// 255, translucency in both table orders, shade rows, the four-column block
// continuing single columns, and the sanitizer build's frame check.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/pixels/a.h"
#include "engine/render/pixels/astate.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/assetfixture.h"

namespace {

// A 64 x 48 frame whose rows are 80 bytes apart (so that a drawer using the
// width instead of the pitch shows), filled with 255 and surrounded by guard
// bytes that must survive every test.
class Pixels : public ::testing::Test {
protected:
    // A guard of 512 bytes spans six whole rows of 80, so a column that overruns the frame by a
    // few rows still lands inside mem, where checkguards can find it.
    static constexpr int32_t W = 64, H = 48, PITCH = 80, GUARD = 512;

    // The first reset finds mem empty, so its guard check passes at once. Later resets within a
    // test check the case just finished, and TearDown covers the last one.
    void SetUp() override { reset(); }
    void TearDown() override { checkguards(); }

    // A fresh frame and fresh tables, for the next case of a table.
    void reset()
    {
        // This has to come before the refill: assign puts fresh 0xEE into the guards and would
        // wipe out the trace of a stray write by the previous case.
        checkguards();
        mem.assign(GUARD * 2 + PITCH * H, 0xEE);
        frame = mem.data() + GUARD;
        // 255 stands for "not written" in changed(), so the texels and shade rows in these tests
        // are picked to give other values. Row 0 gives 255 for texel 254, row 1 for texel 154.
        memset(frame, 255, PITCH * H);
        frameplace = (intptr_t)frame;
        bytesperline = PITCH;
        xdim = W;
        ydim = H;
        // The tile test at the end of the file switches this to 2 and other tests change the
        // pitch, so the engine globals are put back for each case.
        vidoption = 1;
        for (int32_t y = 0; y <= H; y++) ylookup[y] = y * PITCH;
        setvlinebpl(PITCH);
        // Shade row r maps texel t to t + 1 + 100 r: distinct per row, and
        // texel 255 under row 0 becomes 0, which shows when it is drawn.
        for (int32_t r = 0; r < 2; r++)
            for (int32_t t = 0; t < 256; t++) shade[r][t] = (uint8_t)(t + 1 + 100 * r);
        for (int32_t i = 0; i < 256; i++)
            for (int32_t j = 0; j < 256; j++) trans[i * 256 + j] = fixture::translucbyte(i, j);
        fixtransluscence(trans);
        // Tests that call settransreverse leave that order switched on. Because reset returns to
        // the normal order, they must select the reverse order after calling it, not before.
        settransnormal();
        // A column of 16 rows, and a 4 x 8 tile stored column by column
        // whose texel at (c, r) is 16 c + r.
        for (int32_t r = 0; r < 16; r++) column[r] = (uint8_t)(r * 3 + 2);
        // The sizes 4 and 8 are 2^2 and 2^3, which is why the span tests pass 2 and 3 to the size
        // set-up calls. Column 2, row 3 is byte 19 and holds 35.
        for (int32_t c = 0; c < 4; c++)
            for (int32_t r = 0; r < 8; r++) tile[c * 8 + r] = (uint8_t)(c * 16 + r);
    }

    // A failed ASSERT returns from this function only, so the calling test or reset carries on
    // after the failure is recorded.
    void checkguards()
    {
        if (mem.empty()) return;
        for (int32_t i = 0; i < GUARD; i++) {
            ASSERT_EQ(mem[i], 0xEE) << "written before the frame";
            ASSERT_EQ(mem[GUARD + PITCH * H + i], 0xEE) << "written after the frame";
        }
    }

    uint8_t *at(int32_t x, int32_t y) { return frame + y * PITCH + x; }
    // Counts over the full pitch, including the 16 bytes to the right of the visible width, so a
    // pixel written into that gap is noticed too. A pixel written as 255 would not be counted.
    int32_t changed() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < PITCH * H; i++) n += frame[i] != 255;
        return n;
    }
    // d is the pixel already in the frame and s the texel after shading. For d = 40 and s = 120
    // the normal order reads entry 40 * 256 + 120 = 10360, the reverse order entry 120 * 256 + 40
    // = 30760.
    uint8_t blend(uint8_t d, uint8_t s, bool reverse) const
    {
        return reverse ? trans[s * 256 + d] : trans[d * 256 + s];
    }

    std::vector<uint8_t> mem;
    uint8_t *frame = nullptr;
    uint8_t shade[2][256];
    uint8_t trans[65536];
    uint8_t column[16];
    uint8_t tile[32];
};

// The set-up calls get 28 as the shift, so the top four bits of a position are the row. Sixteen
// rows make exactly 2^32, and the wrap from row 15 to row 0 is plain 32-bit overflow: 14 * ROW + 2
// * ROW is 0.
constexpr uint32_t ROW = 1u << 28;  // one row of a 16-row column

// ---- single columns ---------------------------------------------------------

using columnfn = uint32_t (*)(int32_t, const uint8_t *, int32_t, uint32_t, const uint8_t *, uint8_t *);
using setupfn = void (*)(int32_t);

// Each drawer is paired with the set-up call it depends on; vlineasm1 and prevlineasm1 share one.
struct columncase {
    const char *name;
    setupfn setup;
    columnfn draw;
};
const columncase columndrawers[] = {
    {"vlineasm1", setupvlineasm, vlineasm1},
    {"prevlineasm1", setupvlineasm, prevlineasm1},
    {"mvlineasm1", setupmvlineasm, mvlineasm1},
};

TEST_F(Pixels, ColumnsDrawCountPlusOnePixelsDownwardsAndReturnThePositionAfter)
{
    struct {
        int32_t count;
        uint32_t start, step;
        std::vector<int32_t> rows;  // texture rows of the pixels, top down
    } cases[] = {
        {-1, 3 * ROW, ROW, {}},
        {0, 3 * ROW, ROW, {3}},
        {4, 3 * ROW, ROW, {3, 4, 5, 6, 7}},
        {3, 3 * ROW, ROW / 2, {3, 3, 4, 4}},
        {3, 14 * ROW, ROW, {14, 15, 0, 1}},                  // wraps to the top
        {2, 0xFFFFFFFFu, ROW, {15, 0, 1}},                   // just below 2^32
        {2, 2 * ROW, (uint32_t)(-(int32_t)ROW), {2, 1, 0}},  // a negative step
    };
    for (const columncase &d : columndrawers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << d.name << " count " << c.count);
            reset();
            d.setup(28);
            uint32_t end = d.draw((int32_t)c.step, shade[1], c.count, c.start, column, at(5, 10));
            EXPECT_EQ(end, c.start + (uint32_t)(c.count + 1) * c.step);
            EXPECT_EQ(changed(), (int32_t)c.rows.size());
            for (size_t k = 0; k < c.rows.size(); k++)
                EXPECT_EQ(*at(5, 10 + (int32_t)k), shade[1][column[c.rows[k]]]) << "row " << k;
        }
    }
}

TEST_F(Pixels, OpaqueColumnsDrawTexel255MaskedOnesSkipItButStillAdvance)
{
    // The middle one of the three texels read from row 3. Row 0 of the shade table turns it into
    // 0, so an opaque drawer leaves a 0 there and a masked one leaves the background 255.
    column[4] = 255;
    setupvlineasm(28);
    EXPECT_EQ(vlineasm1((int32_t)ROW, shade[0], 2, 3 * ROW, column, at(1, 0)), 6 * ROW);
    EXPECT_EQ(*at(1, 1), shade[0][255]);

    setupmvlineasm(28);
    EXPECT_EQ(mvlineasm1((int32_t)ROW, shade[0], 2, 3 * ROW, column, at(2, 0)), 6 * ROW);
    EXPECT_EQ(*at(2, 0), shade[0][column[3]]);
    EXPECT_EQ(*at(2, 1), 255);
    EXPECT_EQ(*at(2, 2), shade[0][column[5]]);
    // Three pixels from the opaque column and two from the masked one.
    EXPECT_EQ(changed(), 5);
}

TEST_F(Pixels, TranslucentColumnBlendsInEitherTableOrderAndSkips255)
{
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "normal");
        reset();
        // reset rebuilds the column, so the transparent texel has to be planted again in each
        // pass.
        column[5] = 255;
        if (reverse) settransreverse();
        // Blending reads the frame, so the four pixels get different backgrounds. A blend with the
        // wrong row's pixel, or a skipped pixel that was written after all, then shows.
        for (int32_t y = 0; y < 4; y++) *at(7, y) = (uint8_t)(40 + y);
        setuptvlineasm(28);
        EXPECT_EQ(tvlineasm1((int32_t)ROW, shade[1], 3, 4 * ROW, column, at(7, 0)), 8 * ROW);
        EXPECT_EQ(*at(7, 0), blend(40, shade[1][column[4]], reverse));
        EXPECT_EQ(*at(7, 1), 41) << "texel 255 leaves the pixel";
        EXPECT_EQ(*at(7, 2), blend(42, shade[1][column[6]], reverse));
        EXPECT_EQ(*at(7, 3), blend(43, shade[1][column[7]], reverse));
        EXPECT_EQ(*at(7, 4), 255);
    }
}

TEST_F(Pixels, ColumnsFollowTheRowPitchOfSetvlinebpl)
{
    // Rendering into a tile: rows 16 bytes apart.
    setvlinebpl(16);
    setupvlineasm(28);
    // bytesperline is still 80 here. Pixels at offsets 0, 16 and 32 show that the drawer steps by
    // the value given to setvlinebpl.
    vlineasm1((int32_t)ROW, shade[0], 2, 0, column, frame);
    EXPECT_EQ(frame[0], shade[0][column[0]]);
    EXPECT_EQ(frame[16], shade[0][column[1]]);
    EXPECT_EQ(frame[32], shade[0][column[2]]);
    EXPECT_EQ(changed(), 3);
}

// ---- four columns -------------------------------------------------------------

TEST_F(Pixels, FourColumnBlocksUseEachColumnsOwnParametersAndAdvanceVplce)
{
    uint8_t cols[4][16];
    for (int32_t k = 0; k < 4; k++)
        for (int32_t r = 0; r < 16; r++) cols[k][r] = (uint8_t)(k * 20 + r);
    // Column 2 starts at row 6, so this is its first texel. With a step of three rows it goes on
    // to 9 and 12 and does not meet the texel again.
    cols[2][6] = 255;
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "mvlineasm4" : "vlineasm4");
        reset();
        // Shade row, step and start differ between neighbours, so a block that used one column's
        // values for another would draw wrong pixels or leave a wrong vplce.
        for (int32_t k = 0; k < 4; k++) {
            bufplce[k] = cols[k];
            palookupoffse[k] = shade[k & 1];
            vince[k] = (int32_t)(ROW * (uint32_t)(k + 1));
            vplce[k] = (uint32_t)(4 + k) * ROW;
        }
        // The block takes the number of rows itself, while the single-column drawers take that
        // number minus one.
        const int32_t rows = 3;
        if (masked) {
            setupmvlineasm(28);
            mvlineasm4(rows, at(8, 20));
        } else {
            setupvlineasm(28);
            vlineasm4(rows, at(8, 20));
        }
        int32_t skipped = 0;
        for (int32_t k = 0; k < 4; k++) {
            // Column 3 starts at row 7 and moves 3 * 4 rows, to 19, which wraps to row 3. The
            // product wraps in 32 bits in the same way, so no masking is needed.
            EXPECT_EQ(vplce[k], (uint32_t)(4 + k + rows * (k + 1)) * ROW) << "column " << k;
            for (int32_t y = 0; y < rows; y++) {
                uint8_t t = cols[k][(4 + k + y * (k + 1)) & 15];
                if (masked && t == 255) {
                    EXPECT_EQ(*at(8 + k, 20 + y), 255);
                    skipped++;
                } else {
                    EXPECT_EQ(*at(8 + k, 20 + y), shade[k & 1][t]) << k << "," << y;
                }
            }
        }
        EXPECT_EQ(skipped, masked ? 1 : 0) << "the 255 texel is met once";
        EXPECT_EQ(changed(), 4 * rows - skipped);
    }
}

TEST_F(Pixels, FourColumnBlocksWithNoRowsDrawNothing)
{
    setupvlineasm(28);
    for (int32_t k = 0; k < 4; k++) {
        bufplce[k] = column;
        palookupoffse[k] = shade[0];
        vince[k] = (int32_t)ROW;
        vplce[k] = 0;
    }
    vlineasm4(0, at(0, 0));
    mvlineasm4(0, at(0, 0));
    vlineasm4(1, at(0, 0));
    EXPECT_EQ(changed(), 4);
    // One ROW is the advance of the single one-row call. Had either call with zero rows moved the
    // positions, the sum would be larger.
    for (int32_t k = 0; k < 4; k++) EXPECT_EQ(vplce[k], ROW);
}

// The wall drawer's pattern: each column's rows above the shared block are
// drawn singly, the returned position goes into vplce, the block follows,
// and the rest again singly. The result is the same as four whole columns.
TEST_F(Pixels, SingleColumnsAndTheFourColumnBlockJoinSeamlessly)
{
    const int32_t top[4] = {2, 5, 3, 4}, bottom[4] = {30, 27, 29, 31};  // inclusive
    const uint32_t step[4] = {ROW / 3, ROW / 2 + 12345, ROW, 3 * ROW + 7};
    const uint32_t start[4] = {0xF0000000u, 7, 5 * ROW, 0x7FFFFFFFu};
    setupvlineasm(28);

    for (int32_t k = 0; k < 4; k++)
        vlineasm1((int32_t)step[k], shade[k & 1], bottom[k] - top[k], start[k], column, at(12 + k, top[k]));
    std::vector<uint8_t> whole(frame, frame + PITCH * H);

    reset();
    setupvlineasm(28);
    const int32_t u4 = 5, d4 = 27;
    for (int32_t k = 0; k < 4; k++) {
        bufplce[k] = column;
        palookupoffse[k] = shade[k & 1];
        vince[k] = (int32_t)step[k];
        vplce[k] = prevlineasm1((int32_t)step[k], shade[k & 1], u4 - top[k] - 1, start[k], column, at(12 + k, top[k]));
    }
    vlineasm4(d4 - u4 + 1, at(12, u4));
    for (int32_t k = 0; k < 4; k++)
        vlineasm1((int32_t)step[k], shade[k & 1], bottom[k] - d4 - 1, vplce[k], column, at(12 + k, d4 + 1));

    EXPECT_EQ(memcmp(whole.data(), frame, PITCH * H), 0);
}

// A block whose columns cover different rows draws what four single
// columns over those rows would, each column's position at the block's
// first row, and leaves every other pixel of the block's rows as it was:
// ragged ends around shared rows, columns sharing no row, an empty column.
TEST_F(Pixels, ABlockWithRaggedColumnsDrawsWhatItsSingleColumnsWould)
{
    struct rowcase {
        const char *name;
        int32_t first[4], last[4];  // rows of the block, inclusive
    };
    const rowcase cases[] = {
        {"ragged ends", {2, 0, 3, 1}, {20, 25, 21, 25}},
        {"no shared row", {0, 9, 4, 12}, {5, 15, 8, 25}},
        {"an empty column", {3, 1, 6, 0}, {10, 25, 5, 24}},
    };
    const uint32_t step[4] = {ROW / 3, ROW / 2 + 12345, ROW, 3 * ROW + 7};
    const uint32_t start[4] = {0xF0000000u, 7, 5 * ROW, 0x7FFFFFFFu};
    const int32_t rows = 26, y0 = 4;
    for (const rowcase &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        setupvlineasm(28);
        for (int32_t k = 0; k < 4; k++)
            vlineasm1((int32_t)step[k], shade[k & 1], c.last[k] - c.first[k], start[k] + (uint32_t)c.first[k] * step[k],
                      column, at(12 + k, y0 + c.first[k]));
        std::vector<uint8_t> singles(frame, frame + PITCH * H);

        reset();
        setupvlineasm(28);
        for (int32_t k = 0; k < 4; k++) {
            bufplce[k] = column;
            palookupoffse[k] = shade[k & 1];
            vince[k] = (int32_t)step[k];
            vplce[k] = start[k];
        }
        vlineasm4rows(rows, at(12, y0), c.first, c.last);
        EXPECT_EQ(memcmp(singles.data(), frame, PITCH * H), 0);
        for (int32_t k = 0; k < 4; k++) EXPECT_EQ(vplce[k], start[k] + (uint32_t)rows * step[k]) << "column " << k;
    }
}

// ---- translucent pairs ----------------------------------------------------------

TEST_F(Pixels, TranslucentPairsDrawDownToTheRowOfAsm2AndHandBackBothPositions)
{
    uint8_t left[16], right[16];
    for (int32_t r = 0; r < 16; r++) {
        left[r] = (uint8_t)(r + 1);
        right[r] = (uint8_t)(r + 50);
    }
    left[2] = 255;
    right[5] = 255;
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "normal");
        reset();
        if (reverse) settransreverse();
        for (int32_t y = 0; y < H; y++) *at(20, y) = *at(21, y) = (uint8_t)(60 + y);
        setuptvlineasm2(28, shade[0], shade[1]);
        asm1 = (int32_t)(2 * ROW);                                 // the right column's step
        asm2 = (intptr_t)at(21, 7);                                // its pixel in the last row
        tvlineasm2(ROW, (int32_t)ROW, left, right, 0, at(20, 3));  // rows 3 .. 7

        EXPECT_EQ((uint32_t)asm1, 5 * ROW) << "left position after the last row";
        EXPECT_EQ((uint32_t)asm2, 11 * ROW) << "right position after the last row";
        for (int32_t y = 0; y < H; y++) {
            uint8_t d = (uint8_t)(60 + y);
            uint8_t el = d, er = d;
            if (y >= 3 && y <= 7) {
                int32_t k = y - 3;
                if (left[k] != 255) el = blend(d, shade[0][left[k]], reverse);
                if (right[1 + 2 * k] != 255) er = blend(d, shade[1][right[1 + 2 * k]], reverse);
            }
            EXPECT_EQ(*at(20, y), el) << "left row " << y;
            EXPECT_EQ(*at(21, y), er) << "right row " << y;
        }
    }
}

TEST_F(Pixels, TranslucentPairsEndingAboveTheirFirstRowDrawNothing)
{
    setuptvlineasm2(28, shade[0], shade[1]);
    asm1 = (int32_t)ROW;
    // The last row, 2, lies above the first row, 3. The call must still replace asm1 and asm2 with
    // positions, here the unchanged starts 9 for the left column and 7 for the right.
    asm2 = (intptr_t)at(21, 2);
    tvlineasm2(7, (int32_t)ROW, column, column, 9, at(20, 3));
    EXPECT_EQ(changed(), 0);
    EXPECT_EQ(asm1, 9);
    EXPECT_EQ(asm2, 7);

    asm1 = (int32_t)ROW;
    asm2 = (intptr_t)at(21, 3);  // the first row is the last
    tvlineasm2(0, (int32_t)ROW, column, column, 0, at(20, 3));
    EXPECT_EQ(changed(), 2);
}

// ---- floor spans ------------------------------------------------------------

TEST_F(Pixels, Hlineasm4DrawsCountPlusOnePixelsRightToLeftThroughTheShadeRow)
{
    // One tile column and one tile row per pixel, from column 3, row 7.
    for (int32_t cnt : {-1, 0, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "count " << cnt);
        reset();
        setpalookupaddress(&shade[0][0]);
        sethlinesizes(2, 3, tile);
        // One column of a tile four wide is 2^32 / 4 and one row of a tile eight high is 2^32 / 8,
        // so both positions wrap by overflow.
        asm1 = 1 << 30;
        asm2 = 1 << 29;
        // The third argument selects the shade row by its bits from 8 up: 256 is row 1, and the
        // low byte 0x37 must have no effect.
        hlineasm4(cnt, 0, 256 + 0x37, 7u << 29, 3u << 30, at(30, 5));
        EXPECT_EQ(changed(), cnt + 1);
        for (int32_t k = 0; k <= cnt; k++) {
            // Positions are stepped backwards as the run goes left. Pixel 4 is at column 3 again
            // and at row 3, which is texel 51.
            int32_t c = (3 - k) & 3, r = (7 - k) & 7;  // both wrap
            EXPECT_EQ(*at(30 - k, 5), shade[1][c * 16 + r]) << "pixel " << k;
        }
    }
}

TEST_F(Pixels, SpansOfATileOneTexelWideReadColumnZero)
{
    // With a width of 2^0 the column index has no bits. Taking it with a shift by 32 - 0 is
    // undefined in C++, so this size is a case of its own; the column position with all bits set
    // would expose a stray index.
    uint8_t narrow[8];
    for (int32_t r = 0; r < 8; r++) narrow[r] = (uint8_t)(r + 10);
    setpalookupaddress(shade[0]);
    sethlinesizes(0, 3, narrow);
    asm1 = 0x12345678;
    asm2 = 1 << 29;
    hlineasm4(2, 0, 0, 5u << 29, 0xFFFFFFFFu, at(4, 4));
    EXPECT_EQ(*at(4, 4), shade[0][15]);
    EXPECT_EQ(*at(3, 4), shade[0][14]);
    EXPECT_EQ(*at(2, 4), shade[0][13]);

    msethlineshift(0, 3);
    asm3 = (intptr_t)shade[1];
    // asm2 still holds one row per pixel from the span above. The count 1 << 16 means two pixels,
    // and they go rightwards: rows 0 and 1.
    mhline(narrow, 0xFFFFFFFFu, 1 << 16, 0, 0, at(4, 8));
    EXPECT_EQ(*at(4, 8), shade[1][10]);
    EXPECT_EQ(*at(5, 8), shade[1][11]);
}

TEST_F(Pixels, LongSpansOfEveryTileShapeShowTheTexelOfEachPixel)
{
    // The frame block read as one long run of bytes: a span may cross rows,
    // so lengths of several hundred pixels fit. The tile sizes are the
    // square ones drawn with constant shifts and a few others, and the steps
    // are odd, so that the coordinates of neighbouring pixels differ in
    // every bit and wrap many times.
    const struct {
        int32_t xbits, ybits;
    } shapes[] = {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {6, 5}, {0, 4}, {3, 0}, {4, 6}};
    std::vector<uint8_t> big(1 << 16);
    for (size_t i = 0; i < big.size(); i++) big[i] = (uint8_t)((i * 2654435761u) >> 13);
    for (const auto &sh : shapes) {
        for (int32_t n : {1, 2, 3, 4, 5, 127, 128, 129, 131, 256, 600}) {
            SCOPED_TRACE(testing::Message() << sh.xbits << " x " << sh.ybits << " bits, " << n << " pixels");
            reset();
            setpalookupaddress(&shade[0][0]);
            sethlinesizes(sh.xbits, sh.ybits, big.data());
            const uint32_t xinc = 0x0AB1C2D3u, yinc = 0xF3579BDFu, bx = 0x89ABCDEFu, by = 0x13579BDFu;
            asm1 = (int32_t)xinc;
            asm2 = (int32_t)yinc;
            uint8_t *end = at(W - 1, H - 1);
            hlineasm4(n - 1, 0, 256, by, bx, end);
            std::vector<uint8_t> want(PITCH * H, 255);
            for (int32_t k = 0; k < n; k++) {
                const uint32_t x = bx - (uint32_t)k * xinc, y = by - (uint32_t)k * yinc;
                const uint32_t col = sh.xbits == 0 ? 0 : x >> (32 - sh.xbits);
                const uint32_t row = sh.ybits == 0 ? 0 : y >> (32 - sh.ybits);
                want[end - frame - k] = shade[1][big[(col << sh.ybits) | row]];
            }
            for (int32_t i = 0; i < PITCH * H; i++) ASSERT_EQ(frame[i], want[i]) << "byte " << i;
        }
    }
}

struct spancase {
    const char *name;
    bool translucent;
};

TEST_F(Pixels, MaskedAndTranslucentSpansDrawLeftToRightAndSkip255)
{
    const spancase cases[] = {{"mhline", false}, {"thline", true}};
    for (const spancase &sc : cases) {
        for (bool reverse : {false, true}) {
            // mhline does not blend, so the table order makes no difference to it and a second
            // pass would prove nothing.
            if (!sc.translucent && reverse) continue;
            SCOPED_TRACE(testing::Message() << sc.name << (reverse ? " reverse" : ""));
            reset();
            tile[2 * 8 + 3] = 255;  // met by the second pixel
            if (reverse) settransreverse();
            // Each background pixel holds its own x, so a blend that read a neighbouring pixel
            // gives a different result.
            for (int32_t x = 0; x < W; x++) *at(x, 6) = (uint8_t)x;
            asm1 = 1 << 30;
            asm2 = 1 << 29;
            asm3 = (intptr_t)shade[1];
            // From column 1, row 2, four pixels.
            if (sc.translucent) {
                tsethlineshift(2, 3);
                thline(tile, 1u << 30, 3 << 16, 0, 2u << 29, at(10, 6));
            } else {
                msethlineshift(2, 3);
                mhline(tile, 1u << 30, 3 << 16, 0, 2u << 29, at(10, 6));
            }
            for (int32_t x = 0; x < W; x++) {
                uint8_t d = (uint8_t)x, e = d;
                if (x >= 10 && x <= 13) {
                    int32_t k = x - 10;
                    // The column wraps after 3 and the row after 7. The fourth pixel, k = 3, reads
                    // column 0, row 5.
                    uint8_t t = tile[((1 + k) & 3) * 8 + ((2 + k) & 7)];
                    if (t != 255) e = sc.translucent ? blend(d, shade[1][t], reverse) : shade[1][t];
                }
                EXPECT_EQ(*at(x, 6), e) << "x " << x;
            }
        }
    }
}

TEST_F(Pixels, SpanCountsComeFromTheUpperHalfOfI3)
{
    msethlineshift(2, 3);
    tsethlineshift(2, 3);
    asm1 = asm2 = 0;
    asm3 = (intptr_t)shade[0];
    const struct {
        // The count is i3 shifted right by 16 with its sign, plus one. 0xFFFF shifts to 0 and
        // gives one pixel; -1 stays -1 and gives none.
        int32_t cntup16, pixels;
    } cases[] = {{0, 1}, {0xFFFF, 1}, {1 << 16, 2}, {-(1 << 16), 0}, {-1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "i3 " << c.cntup16);
        reset();
        asm3 = (intptr_t)shade[0];
        mhline(tile, 0, c.cntup16, 0, 0, at(0, 1));
        thline(tile, 0, c.cntup16, 0, 0, at(0, 2));
        EXPECT_EQ(changed(), 2 * c.pixels);
        if (c.pixels > 0) {
            EXPECT_EQ(*at(0, 1), shade[0][tile[0]]);
        }
    }
}

TEST_F(Pixels, SkipmodifySpansUseWhatTheLastFullCallOfTheirKindSaved)
{
    msethlineshift(2, 3);
    tsethlineshift(2, 3);
    asm1 = 1 << 30;
    asm2 = 0;
    asm3 = (intptr_t)shade[1];
    // This span steps along columns and the thline below along rows, with different shade rows, so
    // the two saved sets of values cannot be mistaken for each other.
    mhline(tile, 0, 3 << 16, 0, 0, at(0, 1));
    asm1 = 0;
    asm2 = 1 << 29;
    asm3 = (intptr_t)shade[0];
    thline(tile, 0, 3 << 16, 0, 0, at(0, 3));
    // Everything the skipmodify calls could read afresh now differs.
    asm1 = asm2 = 12345;
    asm3 = (intptr_t)trans;
    // The null tile pointer shows that the tile is remembered as well. thline ran after mhline, so
    // this also fails if both kinds share one saved set.
    mhlineskipmodify(nullptr, 0, 3 << 16, 0, 0, at(0, 2));
    thlineskipmodify(nullptr, 0, 3 << 16, 0, 0, at(0, 4));
    EXPECT_EQ(memcmp(at(0, 1), at(0, 2), 4), 0);
    EXPECT_EQ(*at(1, 2), shade[1][tile[8]]) << "mhline's step and shade row";
    EXPECT_EQ(memcmp(at(0, 3), at(0, 4), 4), 0);
    EXPECT_EQ(*at(1, 4), blend(255, shade[0][tile[1]], false)) << "thline's";
}

// ---- rotated-sprite rows ------------------------------------------------------

using rsetupfn = void (*)(int32_t, int32_t, int32_t, const uint8_t *, int32_t);
using rdrawfn = void (*)(int32_t, const uint8_t *, int32_t, uint32_t, uint32_t, uint8_t *);

TEST_F(Pixels, RotatedRowsDrawLeftFromTheEndAndWalkTheSourceByBorrows)
{
    uint8_t src[64];
    for (int32_t i = 0; i < 64; i++) src[i] = (uint8_t)(i + 1);
    // Byte 27 of the source, which the walk reaches on the third pixel. It is the one pixel the
    // masked drawer leaves out.
    src[40 - 13] = 255;
    const struct {
        const char *name;
        rsetupfn setup;
        rdrawfn draw;
        bool masked;
    } cases[] = {
        {"rhlineasm4", setuprhlineasm4, rhlineasm4, false},
        {"qrhlineasm4", setupqrhlineasm4, qrhlineasm4, false},
        {"rmhlineasm4", setuprmhlineasm4, rmhlineasm4, true},
    };
    // Steps of half the fraction: x borrows on pixels 1 and 3, y on pixel 2
    // and 4. Source steps: 2 whole, +1 on a y borrow, +8 on an x borrow.
    const int32_t srcoff[4] = {0, -10, -13, -23};
    for (const auto &c : cases) {
        for (int32_t cnt : {-1, 0, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << " count " << cnt);
            reset();
            c.setup((int32_t)0x80000000u, (int32_t)0x80000000u, 2, &shade[0][0], 8);
            // The count is the exact number of pixels here, and the first one goes to x 19, just
            // left of the address passed. The walk reads source bytes 40, 30, 27 and 17: back by 2
            // + 8, then 2 + 1, then 2 + 8.
            c.draw(cnt, src + 40, 256 + 0x5A, 0x40000000u, 0xC0000000u, at(20, 9));
            int32_t drawn = 0;
            for (int32_t k = 0; k < (cnt > 0 ? cnt : 0); k++) {
                uint8_t t = src[40 + srcoff[k]];
                if (c.masked && t == 255) {
                    EXPECT_EQ(*at(19 - k, 9), 255);
                } else {
                    EXPECT_EQ(*at(19 - k, 9), shade[1][t]) << "pixel " << k;
                    drawn++;
                }
            }
            EXPECT_EQ(*at(20, 9), 255) << "the end address itself is not written";
            EXPECT_EQ(changed(), drawn);
            if (cnt == 4) {
                EXPECT_EQ(drawn, c.masked ? 3 : 4);
            }
        }
    }
}

// ---- sloped planes -----------------------------------------------------------

// With asm3 = 2^20 the float's reciprocal is exactly 8192; the run before
// had 8191, so the first run steps one tile column (globalx3 = 2^30) and one
// row (globaly3 = 2^29) per pixel, and the next run, at the same depth,
// does not step at all. The start offsets (8191 * 8 * step) vanish mod 2^32.
TEST_F(Pixels, SlopedColumnsWalkUpWithAShadeRowPerPixelInRunsOf8)
{
    // The drawer gets a pointer to the last entry and moves down one entry per pixel, so the array
    // must hold at least as many entries as the longest run. Count 11 uses entries 15 down to 5.
    intptr_t slopal[16];
    for (int32_t i = 0; i < 16; i++) slopal[i] = (intptr_t)shade[i & 1];
    for (int32_t count : {0, 1, 8, 11}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        reset();
        // Set before the set-up call, which is when the depth step is taken. Zero keeps the second
        // run at the same depth as the first.
        asm1 = 0;
        setupslopevlin(2 | (3 << 8), tile, -PITCH);
        globalx3 = 1 << 30;
        globaly3 = 1 << 29;
        asm3 = 1 << 20;
        // Cleared so that the check below proves the call stored the value, even for a count of 0.
        fpuasm = 0;
        slopevlin(at(30, 40), 8191, &slopal[15], count, 0, 0);
        EXPECT_EQ((uint32_t)fpuasm, 0x49800000u) << "the bits of 2^20 as a float";
        EXPECT_EQ(changed(), count);
        for (int32_t k = 0; k < count; k++) {
            // Pixel 5 reads column 1, row 5, texel 21. After eight steps both positions have
            // wrapped to 0, and the second run stays on texel 0.
            int32_t texel = k < 8 ? (k & 3) * 16 + (k & 7) : 0;
            EXPECT_EQ(*at(30, 40 - k), shade[(15 - k) & 1][texel]) << "pixel " << k;
        }
    }
}

TEST_F(Pixels, SlopedRunsStepTheDepthByAsm1AsItWasAtSetUp)
{
    intptr_t slopal[24];
    for (intptr_t &e : slopal) e = (intptr_t)shade[0];
    asm1 = 1 << 20;
    setupslopevlin(2 | (3 << 8), tile, -PITCH);
    // If the drawer read asm1 during the run, the depth would stay at 2^20 and fpuasm would end as
    // 0x49800000.
    asm1 = 0;
    globalx3 = globaly3 = 0;
    asm3 = 1 << 20;
    // Seventeen pixels make runs of 8, 8 and 1. The depth is stepped once in each, ending at 2^22.
    slopevlin(at(2, 30), 4096, &slopal[23], 17, 0, 0);
    EXPECT_EQ((uint32_t)fpuasm, 0x4A800000u) << "third run: 2^20 + 3 * 2^20";
    EXPECT_EQ(changed(), 17);
}

TEST_F(Pixels, SlopedColumnsOfEveryTileShapeShowTheTexelOfEachPixel)
{
    // The reciprocal table filled with values of our own, so that every
    // run of 8 has its own steps; the expected pixels are worked out here
    // from the float sum, the table and the per-run steps.
    for (int32_t i = 0; i < 2048; i++) reciptable[i] = (int32_t)(0x40000000u + ((uint32_t)i * 2654435761u >> 3));
    const struct {
        int32_t xbits, ybits;
    } shapes[] = {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {4, 6}, {6, 0}, {0, 5}};
    std::vector<uint8_t> big(1 << 16);
    for (size_t i = 0; i < big.size(); i++) big[i] = (uint8_t)((i * 40503u) >> 5);
    intptr_t slopal[H];
    for (int32_t i = 0; i < H; i++) slopal[i] = (intptr_t)shade[(i * 7 >> 2) & 1];
    for (const auto &sh : shapes) {
        for (int32_t count : {1, 3, 7, 8, 9, 16, 17, 31, 45}) {
            SCOPED_TRACE(testing::Message() << sh.xbits << " x " << sh.ybits << " bits, " << count << " pixels");
            reset();
            asm1 = -(3 << 14);
            setupslopevlin(sh.xbits | (sh.ybits << 8), big.data(), -PITCH);
            globalx3 = 0x01234567;
            globaly3 = -0x0765432;
            asm3 = (1 << 23) + 12345;
            const int32_t i2 = 777;
            const uint32_t x0 = 0x9ABCDEF0u, y0 = 0x13572468u;
            slopevlin(at(20, H - 1), i2, &slopal[H - 1], count, x0, y0);

            std::vector<uint8_t> want(PITCH * H, 255);
            uint32_t x = x0 + (uint32_t)i2 * 8u * (uint32_t)globalx3, y = y0 + (uint32_t)i2 * 8u * (uint32_t)globaly3;
            float u = (float)(int32_t)asm3 + (float)-(3 << 14);
            int32_t r0 = i2;
            uint32_t dxstep = 0, dystep = 0;
            for (int32_t k = 0; k < count; k++) {
                if (k % 8 == 0) {
                    if (k > 0) u += (float)-(3 << 14);
                    uint32_t b;
                    memcpy(&b, &u, 4);
                    const int32_t r =
                        (reciptable[(b >> 12) & 2047] >> ((((b << 1) >> 24) - 2) & 31)) ^ ((int32_t)b >> 31);
                    const uint32_t d = (uint32_t)(r - r0);
                    if (k > 0) {
                        x += 8 * dxstep;
                        y += 8 * dystep;
                    }
                    dxstep = (d * (uint32_t)globalx3) & ~255u;
                    dystep = d * (uint32_t)globaly3;
                    r0 = r;
                }
                const uint32_t kx = x + (uint32_t)(k % 8) * dxstep, ky = y + (uint32_t)(k % 8) * dystep;
                const uint32_t col = sh.xbits == 0 ? 0 : kx >> (32 - sh.xbits);
                const uint32_t row = sh.ybits == 0 ? 0 : ky >> (32 - sh.ybits);
                const uint8_t *pal = (const uint8_t *)slopal[H - 1 - k];
                want[(H - 1 - k) * PITCH + 20] = pal[big[(col << sh.ybits) + row]];
            }
            for (int32_t i = 0; i < PITCH * H; i++) ASSERT_EQ(frame[i], want[i]) << "byte " << i;
        }
    }
}

// ---- sprite columns ------------------------------------------------------------

using ssetupfn = void (*)(const uint8_t *, int32_t, int32_t, int32_t, int32_t);
using sdrawfn = void (*)(int32_t, uint32_t, int32_t, uint32_t, const uint8_t *, uint8_t *);

TEST_F(Pixels, SpriteColumnsDrawCountMinusOneRowsWalkingTheSourceByCarries)
{
    uint8_t src[64];
    for (int32_t i = 0; i < 64; i++) src[i] = (uint8_t)(i + 1);
    src[23] = 255;
    enum { opaque, masked, translucent };
    const struct {
        const char *name;
        ssetupfn setup;
        sdrawfn draw;
        int kind;
        bool reverse;
    } cases[] = {
        {"spritevline", setupspritevline, spritevline, opaque, false},
        {"mspritevline", msetupspritevline, mspritevline, masked, false},
        {"tspritevline", tsetupspritevline, tspritevline, translucent, false},
        {"tspritevline reverse", tsetupspritevline, tspritevline, translucent, true},
    };
    // y steps 1.5 texels a row, x half a column (16 texels): the source
    // moves 0 -> 4 (y carry) -> 23 (x carry) -> 27 (y carry).
    const int32_t srcoff[4] = {0, 4, 23, 27};
    for (const auto &c : cases) {
        for (int32_t cnt : {0, 1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << c.name << " count " << cnt);
            reset();
            if (c.reverse) settransreverse();
            c.setup(shade[1], 2, (int32_t)0x80000000u, 16, 0x18000);
            c.draw(0, 0x80000000u, cnt, 0, src, at(40, 3));
            int32_t drawn = 0;
            // Counts 0 and 1 both mean no rows, so the loop is empty and the frame must be
            // untouched.
            for (int32_t k = 0; k < cnt - 1; k++) {
                uint8_t t = src[srcoff[k]], e = 255;
                if (c.kind == opaque || t != 255) {
                    e = c.kind == translucent ? blend(255, shade[1][t], c.reverse) : shade[1][t];
                    drawn++;
                }
                EXPECT_EQ(*at(40, 3 + k), e) << "row " << k;
            }
            EXPECT_EQ(changed(), drawn);
        }
    }
}

// ---- start-up reaches the set-up calls ------------------------------------------

class PixelsStartup : public fixture::tempfolder {};

TEST_F(PixelsStartup, PaletteLoadingHandsTheShadeAndTranslucencyTablesToThePrimitives)
{
    fixture::writefile("palette.dat", fixture::palettefile().build());
    initengine();
    ASSERT_EQ(paletteloaded, 1);
    // Compares addresses, not contents: the primitives have to use the engine's own tables, so
    // that later changes to those tables reach them.
    EXPECT_EQ(pal_eax, palookup[0]);
    EXPECT_EQ(tmach, transluc);
    uninitengine();
}

// ---- the frame check -------------------------------------------------------------

using PixelsDeathTest = Pixels;

TEST_F(PixelsDeathTest, AWriteOutsideTheFrameStopsTheProgramNamingThePrimitive)
{
    if (!framecheck_enabled) GTEST_SKIP() << "the frame check is part of the sanitizer build";
    setupvlineasm(28);
    // The last row and the last byte of the frame are fine.
    vlineasm1((int32_t)ROW, shade[0], 1, 0, column, at(PITCH - 1, H - 2));
    EXPECT_EQ(*at(PITCH - 1, H - 1), shade[0][column[1]]);
    // Three pixels from row 46 end in row 48, one past the last. EXPECT_DEATH runs the statement
    // in a child process, so this process goes on with its frame unchanged.
    EXPECT_DEATH(vlineasm1((int32_t)ROW, shade[0], 2, 0, column, at(3, H - 2)), "vlineasm1");
    setpalookupaddress(shade[0]);
    sethlinesizes(2, 3, tile);
    asm1 = asm2 = 0;
    // Spans run leftwards: the first pixel is the first byte of the frame and the second falls
    // just before it.
    EXPECT_DEATH(hlineasm4(1, 0, 0, 0, 0, frame), "hlineasm4");
    // A masked texel is no write: a run that only skips outside is fine.
    column[2] = 255;
    setupmvlineasm(28);
    mvlineasm1((int32_t)ROW, shade[0], 2, 0, column, at(3, H - 2));
}

TEST_F(PixelsDeathTest, WhileRenderingToATileTheFrameIsThatTile)
{
    if (!framecheck_enabled) GTEST_SKIP() << "the frame check is part of the sanitizer build";
    // A tile 8 rows of 16 bytes seen as the view: rows of the view window
    // times the pitch.
    vidoption = 2;
    // Rows 0 to 7 of 16 bytes make 128 bytes. From offset 15, eight pixels end on byte 127, the
    // last one. A ninth would go to byte 143, still inside the test's buffer, so the guard bytes
    // could not catch it and the frame check must.
    windowy2 = 7;
    setvlinebpl(16);
    setupvlineasm(28);
    vlineasm1((int32_t)ROW, shade[0], 7, 0, column, frame + 15);
    EXPECT_EQ(frame[127], shade[0][column[7]]);
    EXPECT_DEATH(vlineasm1((int32_t)ROW, shade[0], 8, 0, column, frame + 15), "vlineasm1");
}

}  // namespace
