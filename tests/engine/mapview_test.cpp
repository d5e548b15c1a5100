// The top-down map views: which pixels drawmapview fills for rooms, pillars,
// rotations and window edges, its floor sprites (kinds, order, the list
// limit), the default board at several zooms, and drawline256's pixels and
// clipping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using pixelset = std::set<std::pair<int32_t, int32_t>>;  // (column, row)

struct rect {
    int32_t x1, y1, x2, y2;  // inclusive
    bool has(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

constexpr int32_t FLOORTILE = 1, SPRITETILE = 2, SPRITETILE2 = 3, HALFTILE = 4;

// A 320 x 200 frame filled with 255 between guard bytes, shade tables that
// never yield 255, and a few tiles made in memory.
class Mapview : public ::testing::Test {
protected:
    static constexpr int32_t W = 320, H = 200, GUARD = 4096;

    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        mem.assign(GUARD * 2 + W * H, 0xEE);
        frame = mem.data() + GUARD;
        memset(frame, 255, W * H);
        frameplace = (intptr_t)frame;
        xdim = W;
        ydim = H;
        bytesperline = W;
        vidoption = 1;
        for (int32_t y = 0; y <= H; y++) ylookup[y] = y * W;
        setview(0, 0, W - 1, H - 1);

        // Shade row r maps texel t to (t + r) % 255.
        numpalookups = 2;
        for (int32_t r = 0; r < 2; r++)
            for (int32_t t = 0; t < 256; t++) shades[r * 256 + t] = (uint8_t)((t + r) % 255);
        palookup[0] = shades;
        globalpalwritten = nullptr;
        for (int32_t i = 0; i < 65536; i++) trans[i] = (uint8_t)(i % 251);
        fixtransluscence(trans);

        maketile(FLOORTILE, 64, 64, [](int32_t x, int32_t y) { return (x * 3 + y) & 127; });
        maketile(SPRITETILE, 16, 16, [](int32_t, int32_t) { return 10; });
        maketile(SPRITETILE2, 16, 16, [](int32_t, int32_t) { return 20; });
        maketile(HALFTILE, 16, 16, [](int32_t x, int32_t) { return x < 8 ? 255 : 30; });
        bb::clear();
    }
    void TearDown() override { checkguards(); }

    template <class F>
    void maketile(int32_t t, int32_t w, int32_t h, F texel)
    {
        std::vector<uint8_t> &p = tiles[t];
        p.resize((size_t)w * h);
        for (int32_t x = 0; x < w; x++)
            for (int32_t y = 0; y < h; y++) p[(size_t)x * h + y] = (uint8_t)texel(x, y);
        tilesizx[t] = (int16_t)w;
        tilesizy[t] = (int16_t)h;
        int32_t lx = 0, ly = 0;
        while ((2 << lx) <= w) lx++;
        while ((2 << ly) <= h) ly++;
        picsiz[t] = (uint8_t)(lx + (ly << 4));
        picanm[t] = 0;
        waloff[t] = (intptr_t)p.data();
        walock[t] = 255;
    }

    void checkguards()
    {
        for (int32_t i = 0; i < GUARD; i++) {
            ASSERT_EQ(mem[i], 0xEE) << "written before the frame";
            ASSERT_EQ(mem[GUARD + W * H + i], 0xEE) << "written after the frame";
        }
    }

    void clearframe() { memset(frame, 255, W * H); }
    uint8_t px(int32_t x, int32_t y) const { return frame[y * W + x]; }

    int32_t writtenoutside(const rect &window) const
    {
        int32_t n = 0;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) n += !window.has(x, y) && px(x, y) != 255;
        return n;
    }

    pixelset written() const
    {
        pixelset s;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++)
                if (px(x, y) != 255) s.insert({x, y});
        return s;
    }

    // A sector of axis-aligned loops, shown on the map.
    int32_t room(const std::vector<bb::loop> &loops, int16_t floorstat = 0)
    {
        sectortype f{};
        f.floorpicnum = FLOORTILE;
        f.floorstat = floorstat;
        const int32_t s = bb::addsector(loops, -8192, 0, &f);
        EXPECT_GE(s, 0) << bb::error();
        show2dsector[s >> 3] |= pow2char[s & 7];
        return s;
    }

    int32_t floorsprite(int32_t x, int32_t y, int32_t z, int32_t sect, int16_t cstat, int16_t picnum,
                        uint8_t repeat = 16)
    {
        spritetype f{};
        f.cstat = cstat;
        f.picnum = picnum;
        f.xrepeat = f.yrepeat = repeat;
        f.owner = -1;
        const int32_t i = bb::addsprite(x, y, z, sect, 0, &f);
        EXPECT_GE(i, 0) << bb::error();
        return i;
    }

    std::vector<uint8_t> mem;
    uint8_t *frame = nullptr;
    uint8_t shades[512];
    uint8_t trans[65536];
    std::vector<uint8_t> tiles[8];
};

// The pixels whose centre lies inside any of the loops (even-odd), seen at
// zoom 16384 from (0, 0) with angle 0: world (x, y) is screen (160 + y,
// 100 - x). Only for loops whose screen corners are whole pixels.
pixelset expectedfill(const std::vector<bb::loop> &loops, const rect &window)
{
    pixelset s;
    for (int32_t r = window.y1; r <= window.y2; r++)
        for (int32_t c = window.x1; c <= window.x2; c++) {
            // Screen centre back to the world: x = 100 - row, y = column - 160.
            const double wx = 100.0 - (r + 0.5), wy = (c + 0.5) - 160.0;
            bool in = false;
            for (const bb::loop &l : loops)
                for (size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
                    const double xi = l[i].x, yi = l[i].y, xj = l[j].x, yj = l[j].y;
                    if ((yi > wy) != (yj > wy) && wx < (xj - xi) * (wy - yi) / (yj - yi) + xi) in = !in;
                }
            if (in) s.insert({c, r});
        }
    return s;
}

}  // namespace

// ---- floors -----------------------------------------------------------------

TEST_F(Mapview, FloorsFillExactlyTheirAreaInsideTheWindow)
{
    const bb::loop square = {{-64, -64}, {64, -64}, {64, 64}, {-64, 64}};
    const struct {
        const char *what;
        std::vector<bb::loop> loops;
        bool reaches;
    } cases[] = {
        {"room inside the window", {square}, true},
        {"room with a pillar", {square, {{-16, -16}, {16, -16}, {16, 16}, {-16, 16}}}, true},
        {"room larger than the window on every side", {{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}}, true},
        {"room spanning the window from left to right", {{{-10, -200}, {10, -200}, {10, 200}, {-10, 200}}}, true},
        {"room left of the window", {{{-10, -200}, {10, -200}, {10, -140}, {-10, -140}}}, false},
        {"concave room cut by the left edge into two pieces",
         {{{-60, -200}, {60, -200}, {60, -100}, {30, -100}, {30, -140}, {-30, -140}, {-30, -100}, {-60, -100}}},
         true},
        {"concave room cut by the top edge",
         {{{60, -50}, {90, -50}, {90, 50}, {60, 50}, {60, 20}, {80, 20}, {80, -20}, {60, -20}}},
         true},
    };
    const rect window = {40, 30, 279, 169};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bb::clear();
        clearframe();
        const int32_t s = room(c.loops);
        setview(window.x1, window.y1, window.x2, window.y2);
        drawmapview(0, 0, 16384, 0);
        const pixelset want = expectedfill(c.loops, window);
        EXPECT_EQ(written(), want);
        EXPECT_EQ(want.empty(), !c.reaches);
        EXPECT_EQ((gotsector[s >> 3] & pow2char[s & 7]) != 0, c.reaches);
        checkguards();
    }
}

TEST_F(Mapview, RotationTurnsTheFilledArea)
{
    // x 0..96, y -32..32 seen from (0, 0): the view direction points up the
    // screen and turning by 512 turns the picture a quarter.
    room({{{0, -32}, {96, -32}, {96, 32}, {0, 32}}});
    const struct {
        int16_t ang;
        rect area;
    } cases[] = {
        {0, {128, 4, 191, 99}},
        {512, {64, 68, 159, 131}},
        {1024, {128, 100, 191, 195}},
        {1536, {160, 68, 255, 131}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ang);
        clearframe();
        drawmapview(0, 0, 16384, c.ang);
        pixelset want;
        for (int32_t y = c.area.y1; y <= c.area.y2; y++)
            for (int32_t x = c.area.x1; x <= c.area.x2; x++) want.insert({x, y});
        EXPECT_EQ(written(), want);
    }
}

TEST_F(Mapview, FloorsOfUnseenParallaxedOrEmptySectorsAreNotDrawn)
{
    const bb::loop square = {{-64, -64}, {64, -64}, {64, 64}, {-64, 64}};
    const int32_t s = room({square});
    show2dsector[s >> 3] = 0;
    drawmapview(0, 0, 16384, 0);
    EXPECT_TRUE(written().empty()) << "not seen";
    EXPECT_EQ(gotsector[0], 0);

    show2dsector[s >> 3] |= pow2char[s & 7];
    sector[s].floorstat = 1;
    drawmapview(0, 0, 16384, 0);
    EXPECT_TRUE(written().empty()) << "parallaxed";
    EXPECT_NE(gotsector[0] & 1, 0) << "a parallaxed floor still reaches the window";

    sector[s].floorstat = 0;
    drawmapview(0, 0, 0, 0);
    EXPECT_TRUE(written().empty()) << "zoom 0";
}

TEST_F(Mapview, FloorTextureFollowsPanningFlipsAndSwap)
{
    // At zoom 16384 a texel is 16 pixels across. Against the plain picture
    // of the room (columns 96..223, rows 36..163), one texel of x panning
    // moves the picture 16 rows, one of y panning 16 columns, the flips
    // mirror it and the swap transposes it about the room's diagonal.
    const int32_t s = room({{{-64, -64}, {64, -64}, {64, 64}, {-64, 64}}});
    auto picture = [&](int16_t stat, uint8_t xpan, uint8_t ypan) {
        sector[s].floorstat = stat;
        sector[s].floorxpanning = xpan;
        sector[s].floorypanning = ypan;
        clearframe();
        drawmapview(0, 0, 16384, 0);
        EXPECT_EQ(written().size(), 128u * 128u) << stat;
        return std::vector<uint8_t>(frame, frame + W * H);
    };
    const std::vector<uint8_t> plain = picture(0, 0, 0);
    const struct {
        const char *what;
        int16_t stat;
        uint8_t xpan, ypan;
        rect where;                      // the pixels compared
        int32_t ax, bx, cx, ay, by, cy;  // plain pixel: (ax x + bx y + cx, ay x + by y + cy)
    } cases[] = {
        {"x panning", 0, 4, 0, {96, 52, 223, 163}, 1, 0, 0, 0, 1, -16},
        {"y panning", 0, 0, 4, {112, 36, 223, 163}, 1, 0, -16, 0, 1, 0},
        {"x-flip", 16, 0, 0, {96, 36, 223, 162}, 1, 0, 0, 0, -1, 198},
        {"y-flip", 32, 0, 0, {96, 36, 222, 163}, -1, 0, 318, 0, 1, 0},
        {"swap", 4, 0, 0, {96, 36, 223, 163}, 0, 1, 60, 1, 0, -60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> got = picture(c.stat, c.xpan, c.ypan);
        int32_t wrong = 0;
        for (int32_t y = c.where.y1; y <= c.where.y2; y++)
            for (int32_t x = c.where.x1; x <= c.where.x2; x++) {
                const int32_t px0 = c.ax * x + c.bx * y + c.cx, py0 = c.ay * x + c.by * y + c.cy;
                wrong += got[y * W + x] != plain[py0 * W + px0];
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_NE(got, plain);
    }
    // Double density and alignment to the first wall still cover the room.
    picture(8, 0, 0);
    picture(64, 0, 0);
}

// ---- floor sprites ----------------------------------------------------------

TEST_F(Mapview, FloorSpriteKinds)
{
    // A 16-texel tile at repeat 16 is 64 units across: a 64 x 64 square
    // around the sprite. The sector's floor is parallaxed so only the sprite
    // draws.
    const rect area = {128, 68, 191, 131};
    const struct {
        int16_t cstat;
        bool drawn;
    } cases[] = {
        {32, true},     {32 | 2, true},       {32 | 64, true}, {32 | 8, true},
        {32 | 4, true}, {32 | 64 | 8, false}, {16, false},     {0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cstat);
        bb::clear();
        clearframe();
        const int32_t s = room({{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}}, 1);
        floorsprite(0, 0, 0, s, c.cstat, SPRITETILE);
        drawmapview(0, 0, 16384, 0);
        const pixelset got = written();
        if (!c.drawn) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        pixelset want;
        for (int32_t y = area.y1; y <= area.y2; y++)
            for (int32_t x = area.x1; x <= area.x2; x++) want.insert({x, y});
        EXPECT_EQ(got, want);
        // Texel 10 under shade row 1 (sector shade 0 + 6, clamped), or its
        // blend with the 255 beneath.
        const uint8_t colour = (c.cstat & 2) != 0 ? trans[255 * 256 + 11] : 11;
        EXPECT_EQ(px(160, 100), colour);
    }
}

TEST_F(Mapview, MaskedTexelsOfFloorSpritesLeaveThePixel)
{
    const int32_t s = room({{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}}, 1);
    floorsprite(0, 0, 0, s, 32, HALFTILE);
    drawmapview(0, 0, 16384, 0);
    const pixelset got = written();
    const rect area = {128, 68, 191, 131};
    for (const auto &p : got) EXPECT_TRUE(area.has(p.first, p.second));
    // Half of the tile is see-through: about half of the square is drawn.
    EXPECT_GT(got.size(), 64u * 28u);
    EXPECT_LT(got.size(), 64u * 36u);
}

TEST_F(Mapview, HigherFloorSpritesCoverLowerOnes)
{
    // Two overlapping sprites; whichever was added first, the one with the
    // smaller z (higher in the world) is on top.
    for (bool higherfirst : {true, false}) {
        SCOPED_TRACE(higherfirst);
        bb::clear();
        clearframe();
        const int32_t s = room({{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}}, 1);
        if (higherfirst) floorsprite(0, 0, -4096, s, 32, SPRITETILE);
        floorsprite(16, 16, 0, s, 32, SPRITETILE2);
        if (!higherfirst) floorsprite(0, 0, -4096, s, 32, SPRITETILE);
        drawmapview(0, 0, 16384, 0);
        EXPECT_EQ(px(160, 100), 11) << "the higher sprite where both overlap";
        EXPECT_EQ(px(200, 60), 21) << "the lower sprite where only it lies";
    }
}

TEST_F(Mapview, FloorSpritesOnlyOfSectorsThatReachTheWindow)
{
    // The sprite sits on screen, but its sector lies far off: not drawn.
    const int32_t near = room({{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}}, 1);
    const int32_t far = room({{{-100, 5000}, {100, 5000}, {100, 5200}, {-100, 5200}}});
    floorsprite(0, 0, 0, far, 32, SPRITETILE);
    drawmapview(0, 0, 16384, 0);
    EXPECT_TRUE(written().empty());
    EXPECT_NE(gotsector[near >> 3] & pow2char[near & 7], 0);
    EXPECT_EQ(gotsector[far >> 3] & pow2char[far & 7], 0);
}

TEST_F(Mapview, FloorSpriteCollectionStopsAtTheListLimit)
{
    // 1100 sprites of 4 x 4 pixels on a grid, each with a pixel of its own:
    // the first 1024 of the sector's list are drawn, the rest are not.
    const int32_t s = room({{{-100, -150}, {100, -150}, {100, 150}, {-100, 150}}}, 1);
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < 1100; k++)
        ids.push_back(floorsprite(-80 + (k / 40) * 6, -120 + (k % 40) * 6, k, s, 32, SPRITETILE, 1));
    drawmapview(0, 0, 16384, 0);
    std::set<int32_t> walked;
    for (int32_t i = headspritesect[s]; i >= 0 && walked.size() < 1024; i = nextspritesect[i]) walked.insert(i);
    int32_t drawn = 0;
    for (int32_t k = 0; k < 1100; k++) {
        const spritetype &spr = sprite[ids[(size_t)k]];
        const bool on = px(160 + spr.y, 100 - spr.x) != 255;
        drawn += on;
        EXPECT_EQ(on, walked.count(ids[(size_t)k]) == 1) << k;
    }
    EXPECT_EQ(drawn, MAXSPRITESONSCREEN);
}

// ---- the default board ------------------------------------------------------

TEST_F(Mapview, DefaultBoardWritesOnlyInsideTheWindow)
{
    initengine();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    char name[] = "cinderholt.map";
    int32_t x, y, z;
    int16_t ang, sect;
    ASSERT_EQ(loadboard(name, &x, &y, &z, &ang, &sect), 0);
    memset(show2dsector, 0xff, sizeof(show2dsector));
    const rect window = {24, 16, 295, 183};
    setview(window.x1, window.y1, window.x2, window.y2);
    for (int32_t zoom : {256, 1024, 4096, 16384, 65536, 300000}) {
        for (int16_t a : {ang, (int16_t)((ang + 300) & 2047)}) {
            SCOPED_TRACE(zoom);
            clearframe();
            drawmapview(x, y, zoom, a);
            int32_t inside = 0;
            for (int32_t r = 0; r < H; r++)
                for (int32_t c = 0; c < W; c++) {
                    if (window.has(c, r))
                        inside += px(c, r) != 255;
                    else
                        ASSERT_EQ(px(c, r), 255) << c << "," << r;
                }
            EXPECT_GT(inside, 0);
            checkguards();
        }
    }
    // Extreme zooms and centres far off the board: whatever they draw stays
    // inside the window.
    const int32_t far = 1 << 30;
    for (int32_t zoom : {1, -16384, 1 << 24, INT32_MAX, INT32_MIN})
        for (int32_t cx : {x, far, -far}) {
            SCOPED_TRACE(zoom);
            SCOPED_TRACE(cx);
            clearframe();
            drawmapview(cx, cx == x ? y : -cx, zoom, ang);
            EXPECT_EQ(writtenoutside(window), 0);
            checkguards();
        }
    uninitengine();
}

TEST_F(Mapview, WildPolygonsAndSpritesWriteOnlyInsideTheWindow)
{
    // Self-crossing loops of many points far around the window, with floor
    // sprites of every kind, size and angle: the clipper and the filler must
    // keep every pixel inside the window and the frame.
    std::mt19937 rng(12345);
    auto any = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    const rect window = {30, 20, 289, 179};
    for (int32_t round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        bb::clear();
        clearframe();
        const int32_t range = round < 20 ? 400 : 1 << 20;
        numsectors = 1;
        const int32_t n = any(3, 300);
        numwalls = (int16_t)n;
        sector[0].wallptr = 0;
        sector[0].wallnum = (int16_t)n;
        sector[0].floorpicnum = FLOORTILE;
        sector[0].floorstat = (int16_t)any(0, 127) & ~1;
        sector[0].floorheinum = (int16_t)any(-32768, 32767);
        for (int32_t w = 0; w < n; w++) {
            wall[w].x = any(-range, range);
            wall[w].y = any(-range, range);
            wall[w].point2 = (int16_t)((w + 1) % n);
        }
        show2dsector[0] = 1;
        for (int32_t k = 0; k < 20; k++) {
            spritetype f{};
            f.cstat = (int16_t)(32 | (any(0, 15) & ~1));
            f.picnum = (int16_t)any(SPRITETILE, HALFTILE);
            f.xrepeat = (uint8_t)any(0, 255);
            f.yrepeat = (uint8_t)any(0, 255);
            f.xoffset = (int8_t)any(-128, 127);
            f.yoffset = (int8_t)any(-128, 127);
            f.ang = (int16_t)any(0, 2047);
            f.shade = (int8_t)any(-128, 127);
            const int32_t x = any(-range, range), y = any(-range, range);
            ASSERT_GE(bb::addsprite(x, y, any(-9999, 9999), 0, 0, &f), 0);
        }
        setview(window.x1, window.y1, window.x2, window.y2);
        const int32_t cx = any(-200, 200), cy = any(-200, 200), zoom = any(1, 1 << 17);
        drawmapview(cx, cy, zoom, (int16_t)any(0, 2047));
        EXPECT_EQ(writtenoutside(window), 0);
        checkguards();
    }
}

// ---- lines ------------------------------------------------------------------

namespace {

constexpr int32_t P = 4096;  // one pixel in line coordinates

// The pixels of a line whose slope steps exactly (horizontal, vertical or
// diagonal), drawn without any window: the reference for clipped lines.
pixelset unclippedline(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    pixelset s;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return s;
    if (std::llabs(dx) < std::llabs(dy)) {
        if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
        const int64_t step = dx * P / dy;
        int64_t x = x1 + ((((2047 - y1) & 4095) * step) >> 12);
        for (int64_t r = (y1 + 2048) >> 12; r < (y2 + 2048) >> 12; r++, x += step)
            s.insert({(int32_t)(x >> 12), (int32_t)r});
    } else {
        if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
        const int64_t step = dy * P / dx;
        int64_t y = y1 + ((((2047 - x1) & 4095) * step) >> 12);
        for (int64_t c = (x1 + 2048) >> 12; c < (x2 + 2048) >> 12; c++, y += step)
            s.insert({(int32_t)c, (int32_t)(y >> 12)});
    }
    return s;
}

}  // namespace

TEST_F(Mapview, ShortLinesDrawExactlyTheirPixels)
{
    const struct {
        const char *what;
        int32_t x1, y1, x2, y2;
        pixelset want;
    } cases[] = {
        {"flat", 10 * P + 2048, 5 * P + 2048, 14 * P + 2048, 7 * P + 2048, {{11, 5}, {12, 6}, {13, 6}, {14, 7}}},
        {"flat, given backwards",
         14 * P + 2048,
         7 * P + 2048,
         10 * P + 2048,
         5 * P + 2048,
         {{11, 5}, {12, 6}, {13, 6}, {14, 7}}},
        {"steep", 5 * P + 2048, 2 * P + 2048, 6 * P + 2048, 6 * P + 2048, {{5, 3}, {5, 4}, {6, 5}, {6, 6}}},
        {"horizontal",
         20 * P + 100,
         9 * P + 5,
         25 * P + 3000,
         9 * P + 5,
         {{20, 9}, {21, 9}, {22, 9}, {23, 9}, {24, 9}, {25, 9}}},
        {"single pixel", 10 * P, 5 * P, 11 * P, 5 * P, {{10, 5}}},
        {"both ends the same", 10 * P, 5 * P, 10 * P, 5 * P, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clearframe();
        drawline256(c.x1, c.y1, c.x2, c.y2, 40);
        EXPECT_EQ(written(), c.want);
        for (const auto &p : c.want) EXPECT_EQ(px(p.first, p.second), 40);
    }

    // The colour goes through shade row 0 of palette 0.
    shades[77] = 99;
    clearframe();
    drawline256(10 * P, 5 * P, 11 * P, 5 * P, 77);
    EXPECT_EQ(px(10, 5), 99);
}

TEST_F(Mapview, LinesAreClippedToTheWindowAndTheColumnLimits)
{
    const rect window = {40, 30, 279, 169};
    setview(window.x1, window.y1, window.x2, window.y2);
    const int32_t c = 2048;  // pixel centres
    const struct {
        const char *what;
        int32_t x1, y1, x2, y2;
    } cases[] = {
        {"inside", 100 * P + c, 50 * P + c, 200 * P + c, 50 * P + c},
        {"across the left edge", 10 * P + c, 60 * P + c, 100 * P + c, 60 * P + c},
        {"across the right edge", 250 * P + c, 60 * P + c, 310 * P + c, 60 * P + c},
        {"across the top edge", 90 * P + c, 5 * P + c, 90 * P + c, 100 * P + c},
        {"across the bottom edge", 90 * P + c, 100 * P + c, 90 * P + c, 195 * P + c},
        {"diagonal across the left and top edges", 0 * P + c, 0 * P + c, 100 * P + c, 100 * P + c},
        {"diagonal across the right and bottom edges", 250 * P + c, 140 * P + c, 310 * P + c, 200 * P + c},
        {"steep across the top and bottom edges", 60 * P + c, 0 * P + c, 110 * P + c, 200 * P + c},
        {"across the whole window", -1000 * P, 100 * P, 2000 * P, 100 * P},
        {"far outside on both sides", -(1 << 30), 50 * P, (1 << 30), 50 * P},
        {"wholly left", 0, 50 * P, 30 * P, 60 * P},
        {"wholly right", 300 * P, 50 * P, 319 * P, 60 * P},
        {"wholly above", 50 * P, 0, 200 * P, 20 * P},
        {"wholly below", 50 * P, 180 * P, 200 * P, 199 * P},
        {"vertical inside", 200 * P + c, 40 * P, 200 * P + c, 160 * P},
        {"vertical on the last column", 279 * P + c, 40 * P, 279 * P + c, 160 * P},
        {"vertical just right of the window", 280 * P + c, 40 * P, 280 * P + c, 160 * P},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        clearframe();
        drawline256(k.x1, k.y1, k.x2, k.y2, 40);
        pixelset want;
        for (const auto &p : unclippedline(k.x1, k.y1, k.x2, k.y2))
            if (window.has(p.first, p.second)) want.insert(p);
        EXPECT_EQ(written(), want);
    }

    // A column whose upper limit is below the line keeps its pixel.
    clearframe();
    startumost[120] = 60;
    drawline256(100 * P + c, 50 * P + c, 200 * P + c, 50 * P + c, 40);
    EXPECT_EQ(px(120, 50), 255);
    EXPECT_EQ(px(119, 50), 40);
    EXPECT_EQ(px(121, 50), 40);
}
