// Voxel sprites in the 3D view: the slab primitive's blocks, and models
// built here drawn through drawvox after a view set-up: the level of detail
// and shade it picks, where the model stands, which cells cover which, the
// column limits and the window it never leaves, and damaged levels that
// draw nothing and read nothing outside their cache block.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/pixels/a.h"
#include "engine/engine.h"
#include "engine/render/voxeldraw.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

namespace {

using bytes = std::vector<uint8_t>;

void put16(bytes &b, int32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)((uint32_t)v >> 8));
}

void put32(bytes &b, int32_t v)
{
    for (int32_t i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// Colour index of cell (x, y, z), or -1 where the cell is empty.
using cells = std::function<int32_t(int32_t, int32_t, int32_t)>;

// One level of a model: every solid cell stored, as runs down each column,
// with the faces of each run that border an empty cell.
bytes level(int32_t xs, int32_t ys, int32_t zs, int32_t px, int32_t py, int32_t pz, const cells &c)
{
    auto solid = [&](int32_t x, int32_t y, int32_t z) {
        return x >= 0 && y >= 0 && z >= 0 && x < xs && y < ys && z < zs && c(x, y, z) >= 0;
    };
    std::vector<bytes> group((size_t)xs);
    std::vector<int32_t> colstart;
    for (int32_t x = 0; x < xs; x++)
        for (int32_t y = 0; y <= ys; y++) {
            bytes &g = group[(size_t)x];
            colstart.push_back((int32_t)g.size());
            if (y == ys) continue;
            for (int32_t z = 0; z < zs;) {
                if (!solid(x, y, z)) {
                    z++;
                    continue;
                }
                const int32_t top = z;
                uint8_t faces = 0;
                for (; z < zs && solid(x, y, z); z++) {
                    if (!solid(x - 1, y, z)) faces |= 1;
                    if (!solid(x + 1, y, z)) faces |= 2;
                    if (!solid(x, y - 1, z)) faces |= 4;
                    if (!solid(x, y + 1, z)) faces |= 8;
                }
                if (!solid(x, y, top - 1)) faces |= 16;
                if (!solid(x, y, z)) faces |= 32;
                g.push_back((uint8_t)top);
                g.push_back((uint8_t)(z - top));
                g.push_back(faces);
                for (int32_t k = top; k < z; k++) g.push_back((uint8_t)c(x, y, k));
            }
        }
    bytes b;
    for (int32_t v : {xs, ys, zs, px, py, pz}) put32(b, v);
    int32_t off = 4 * (xs + 1) + 2 * xs * (ys + 1);
    for (int32_t x = 0; x <= xs; x++) {
        put32(b, off);
        if (x < xs) off += (int32_t)group[(size_t)x].size();
    }
    for (int32_t s : colstart) put16(b, s);
    for (const bytes &g : group) b.insert(b.end(), g.begin(), g.end());
    return b;
}

// A solid box of one colour, its pivot at the middle of its footprint and
// pz from its top.
bytes box(int32_t xs, int32_t ys, int32_t zs, int32_t pz, int32_t colour)
{
    return level(xs, ys, zs, xs * 128, ys * 128, pz, [=](int32_t, int32_t, int32_t) { return colour; });
}

constexpr int32_t MODEL = 3;

alignas(16) uint8_t cachemem[1 << 20];

class Voxel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        ASSERT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
        initengine();
        ASSERT_EQ(paletteloaded, 1);
        ASSERT_EQ(setgamemode(1, 320, 200), 0);
        initcache((intptr_t)cachemem, sizeof(cachemem));
        numsectors = 0;
        visibility = 0;
        setaspect(65536, 65536);
    }

    void TearDown() override
    {
        for (intptr_t &p : voxoff[MODEL]) p = 0;
        initcache(0, 0);
    }

    static void install(int32_t lvl, const bytes &b)
    {
        voxlock[MODEL][lvl] = 200;
        allocache(&voxoff[MODEL][lvl], (int32_t)b.size(), &voxlock[MODEL][lvl]);
        ASSERT_NE(voxoff[MODEL][lvl], 0);
        memcpy((void *)voxoff[MODEL][lvl], b.data(), b.size());
    }

    // The eye at (x, y, z) looking along ang; no board, so drawrooms only
    // sets the view up. The frame is then all 255, a value no shade row of
    // the default palette yields.
    void look(int32_t x, int32_t y, int32_t z, int32_t ang, int32_t horiz = 100)
    {
        drawrooms(x, y, z, (int16_t)ang, horiz, 0);
        memset((void *)frameplace, 255, (size_t)bytesperline * ydim);
        for (int32_t i = 0; i < xdimen; i++) {
            um[i] = 0;
            dm[i] = (int16_t)ydimen;
        }
    }

    static spritetype voxsprite(int32_t x, int32_t y, int32_t z, int32_t ang = 0, int32_t cstat = 128)
    {
        spritetype s{};
        s.x = x;
        s.y = y;
        s.z = z;
        s.cstat = (int16_t)(48 | cstat);
        s.picnum = MODEL;
        s.xrepeat = s.yrepeat = 64;
        s.ang = (int16_t)ang;
        s.owner = -1;
        s.sectnum = -1;
        return s;
    }

    void draw(const spritetype &s) { drawvox(s, um, dm); }

    uint8_t at(int32_t x, int32_t y) const
    {
        return ((const uint8_t *)frameplace)[ylookup[windowy1 + y] + windowx1 + x];
    }
    uint8_t centre() const { return at(xdimen / 2, ydimen / 2); }
    int32_t countof(uint8_t c) const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < bytesperline * ydim; i++) n += ((const uint8_t *)frameplace)[i] == c;
        return n;
    }
    int32_t drawn() const { return bytesperline * ydim - countof(255); }
    // The first and last drawn row of window column x, or -1.
    void rows(int32_t x, int32_t *first, int32_t *last) const
    {
        *first = *last = -1;
        for (int32_t y = 0; y < ydimen; y++)
            if (at(x, y) != 255) {
                if (*first < 0) *first = y;
                *last = y;
            }
    }

    static uint8_t colour(int32_t texel, int32_t shade = 0) { return palookup[0][shade * 256 + texel]; }

    int16_t um[MAXVIEWCOLS], dm[MAXVIEWCOLS];
};

}  // namespace

// ---- the slab primitive -------------------------------------------------------

TEST_F(Voxel, SlabFillsItsBlockRowByRowThroughTheShadeRow)
{
    static const uint8_t col[4] = {10, 20, 30, 40};
    struct slabcase {
        int32_t dx, dy, v, vi;
        const char *what;
    };
    const slabcase cases[] = {
        {1, 1, 0, 0, "one pixel"},
        {5, 4, 0, 65536, "one colour a row"},
        {3, 8, 0, 32768, "each colour twice"},
        {2, 3, 3 << 16, 0, "a single colour, the last"},
        {4, 3, (1 << 16) + 40000, 50000, "a fractional start and step"},
        {0, 5, 0, 65536, "no width"},
        {5, 0, 0, 65536, "no height"},
        {-2, 5, 0, 65536, "negative width"},
        {5, -1, 0, 65536, "negative height"},
    };
    uint8_t *frame = (uint8_t *)frameplace;
    const uint8_t *pal = palookup[0] + 256 * 2;
    for (const slabcase &c : cases) {
        memset(frame, 255, (size_t)bytesperline * ydim);
        setupdrawslab(bytesperline, pal);
        const int32_t ret = drawslab(c.dx, c.v, c.dy, c.vi, col, frame + ylookup[10] + 20);
        const bool any = c.dx > 0 && c.dy > 0;
        EXPECT_EQ((uint32_t)ret, any ? (uint32_t)c.v + (uint32_t)c.vi * (uint32_t)c.dy : (uint32_t)c.v) << c.what;
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) {
                const bool in = any && x >= 20 && x < 20 + c.dx && y >= 10 && y < 10 + c.dy;
                const uint8_t want = in ? pal[col[((uint32_t)c.v + (uint32_t)c.vi * (uint32_t)(y - 10)) >> 16]] : 255;
                ASSERT_EQ(frame[ylookup[y] + x], want) << c.what << " at " << x << "," << y;
            }
    }
}

// ---- level of detail and shade ------------------------------------------------

// Each level is a cube of the same size in the world (16 cells at level 0,
// one at level 4) in a colour of its own. Seen from straight ahead along
// +x, the depth the levels go by is 256 per world unit, and with repeats of
// 64 the first switch is at depth 1310720, i.e. 5120 units away.
TEST_F(Voxel, LevelOfDetailSwitchesAtItsDepthsAndAMissingLevelDrawsNothing)
{
    const int32_t colours[5] = {40, 70, 100, 130, 160};
    for (int32_t l = 0; l < 5; l++) {
        const int32_t n = 16 >> l;
        install(l, box(n, n, n, n * 128, colours[l]));
    }
    for (int32_t l = 0; l < 5; l++) ASSERT_NE(colour(colours[l]), colour(colours[(l + 1) % 5]));
    setaspect(4096, 65536);  // sixteen times the magnification: the far cube still covers pixels

    struct lodcase {
        int32_t dist, level;
    };
    const lodcase cases[] = {{2000, 0},  {5119, 0},  {5120, 1},  {10239, 1}, {10240, 2},
                             {20479, 2}, {20480, 3}, {40959, 3}, {40960, 4}, {60000, 4}};
    for (const lodcase &c : cases) {
        look(-c.dist, 0, 0, 0);
        draw(voxsprite(0, 0, 0));
        EXPECT_EQ(centre(), colour(colours[c.level])) << "at " << c.dist;
    }

    // Without level 1, a sprite at its depths is not drawn at all, while
    // the neighbouring levels still are.
    voxoff[MODEL][1] = 0;
    look(-6000, 0, 0, 0);
    draw(voxsprite(0, 0, 0));
    EXPECT_EQ(drawn(), 0);
    look(-4000, 0, 0, 0);
    draw(voxsprite(0, 0, 0));
    EXPECT_EQ(centre(), colour(colours[0]));
    look(-12000, 0, 0, 0);
    draw(voxsprite(0, 0, 0));
    EXPECT_EQ(centre(), colour(colours[2]));
}

// Shade row = (mulscale21(depth, globvis) >> 8) + sprite shade, clamped,
// where a sector's visibility v multiplies globvis by (v + 16) / 16. At
// 2048 units the depth is 524288, so globvis 1024 * s gives s rows.
TEST_F(Voxel, ShadeFollowsDepthVisibilityAndPaletteFallback)
{
    install(0, box(8, 8, 8, 1024, 31));
    sector[0].visibility = 16;
    struct shadecase {
        int32_t globvis, sect, shade, pal, row;
        const char *what;
    };
    const shadecase cases[] = {
        {0, -1, 0, 0, 0, "no fog"},
        {5 * 1024, -1, 0, 0, 5, "fog of the depth"},
        {5 * 1024, -1, 3, 0, 8, "plus the sprite's shade"},
        {5 * 1024, 0, 3, 0, 13, "the sector's visibility doubles the fog"},
        {2 * 1024, -1, -9, 0, 0, "clamped at 0"},
        {1024 * 1024, -1, 0, 0, numpalookups - 1, "clamped at the last row"},
        {4 * 1024, -1, 0, 77, 4, "an absent shade table falls back to palette 0"},
    };
    ASSERT_EQ(palookup[77], nullptr);
    for (const shadecase &c : cases) {
        ASSERT_NE(colour(31, c.row), 255) << c.what;
        look(-2048, 0, 0, 0);
        numsectors = 1;
        globalvisibility = c.globvis;
        spritetype s = voxsprite(0, 0, 0);
        s.sectnum = (int16_t)c.sect;
        s.shade = (int8_t)c.shade;
        s.pal = (uint8_t)c.pal;
        draw(s);
        numsectors = 0;
        EXPECT_EQ(centre(), colour(31, c.row)) << c.what;
    }
    // The rows really differ, so the cases tell them apart.
    const int32_t used[] = {0, 4, 5, 8, 13, numpalookups - 1};
    for (int32_t i = 1; i < 6; i++) EXPECT_NE(colour(31, used[i - 1]), colour(31, used[i]));
}

// ---- where the model stands -------------------------------------------------

// A column 16 cells high, its anchor a quarter down from the top, seen at
// the eye's own height: a sprite that is not centred stands on its z (its
// bottom edge on the horizon row), a centred one has its anchor there, and
// y offsets of the sprite and of its owner's tile raise it by that many
// cells' heights.
TEST_F(Voxel, StandsOnItsZOrHangsFromItsAnchorAndOffsetsRaiseIt)
{
    install(0, box(4, 4, 16, 4 * 256, 60));
    sprite[5].picnum = 9;
    const int32_t savedanm = picanm[9];
    const int32_t x = xdimen / 2;
    int32_t top, bottom;

    look(-1024, 0, 0, 0);
    draw(voxsprite(0, 0, 0, 0, 0));
    rows(x, &top, &bottom);
    ASSERT_GE(top, 0);
    const int32_t h = bottom - top + 1;
    EXPECT_EQ(bottom, globalhoriz - 1) << "standing on z";
    ASSERT_GT(h, 20);

    look(-1024, 0, 0, 0);
    draw(voxsprite(0, 0, 0, 0, 128));
    int32_t t2, b2;
    rows(x, &t2, &b2);
    EXPECT_NEAR(globalhoriz - t2, h / 4, 1) << "anchored a quarter down from the top";
    EXPECT_NEAR(b2 - t2 + 1, h, 1);

    // Raised by 16 cells (its whole height) in three ways: the sprite's own
    // y offset, its owner's tile offset, and half of each.
    const int32_t offs[][2] = {{16, 0}, {0, 16}, {8, 8}};
    for (const auto &o : offs) {
        picanm[9] = (int32_t)((uint32_t)(uint8_t)o[1] << 16);
        look(-1024, 0, 0, 0);
        spritetype s = voxsprite(0, 0, 0, 0, 0);
        s.yoffset = (int8_t)o[0];
        s.owner = 5;
        draw(s);
        int32_t t3, b3;
        rows(x, &t3, &b3);
        // Now above the eye, its bottom face shows below it: the top edge
        // tells the height.
        EXPECT_NEAR(t3, top - h, 1) << "offsets " << o[0] << " + " << o[1];
        EXPECT_GE(b3, top - 1) << "offsets " << o[0] << " + " << o[1];
    }
    picanm[9] = savedanm;
}

// ---- which cells show ------------------------------------------------------------

// A 3 x 3 x 3 cube whose outer layers are coloured by the face they form.
// Seen along each axis from either side (and with the sprite turned) the
// middle of the view shows the face turned to the eye, and no pixel of the
// opposite face.
TEST_F(Voxel, EachSideShowsItsOwnFace)
{
    enum { NX = 40, PX = 70, NY = 100, PY = 130, MID = 160 };
    install(0, level(3, 3, 3, 384, 384, 384, [](int32_t x, int32_t y, int32_t) {
                if (x == 0) return (int32_t)NX;
                if (x == 2) return (int32_t)PX;
                if (y == 0) return (int32_t)NY;
                if (y == 2) return (int32_t)PY;
                return (int32_t)MID;
            }));
    struct sidecase {
        int32_t ang;     // sprite's angle
        int32_t ex, ey;  // eye position (the sprite is at the origin)
        int32_t seen, hidden;
    };
    // Model x is along the sprite's angle and model y to its right.
    const sidecase cases[] = {
        {0, 1500, 0, PX, NX},    {0, -1500, 0, NX, PX},   {0, 0, 1500, PY, NY},
        {0, 0, -1500, NY, PY},   {512, 0, 1500, PX, NX},  {512, -1500, 0, PY, NY},
        {1024, 1500, 0, NX, PX}, {1536, 1500, 0, PY, NY}, {1536, 0, -1500, PX, NX},
    };
    for (const sidecase &c : cases) {
        const int32_t viewang = getangle(-c.ex, -c.ey);
        look(c.ex, c.ey, 0, viewang);
        draw(voxsprite(0, 0, 0, c.ang));
        EXPECT_EQ(centre(), colour(c.seen)) << "sprite " << c.ang << " eye " << c.ex << "," << c.ey;
        EXPECT_EQ(countof(colour(c.hidden)), 0) << "sprite " << c.ang << " eye " << c.ex << "," << c.ey;
    }
}

// A wall and a post in front of it, and a ledge over a step: from the side
// of the nearer part, that part shows whole (as many pixels as when it is
// drawn alone); from the other side, the wall hides the post completely.
TEST_F(Voxel, NearerCellsCoverFartherOnesFromEverySide)
{
    enum { WALL = 40, POST = 130 };
    const cells wallpost = [](int32_t x, int32_t y, int32_t z) {
        if (x == 0) return (int32_t)WALL;
        return (x == 2 && y == 1 && z == 1) ? (int32_t)POST : -1;
    };
    const cells postonly = [](int32_t x, int32_t y, int32_t z) {
        return (x == 2 && y == 1 && z == 1) ? (int32_t)POST : -1;
    };
    // One column: a ledge on top, a gap, a step at the bottom.
    const cells ledgestep = [](int32_t, int32_t, int32_t z) {
        return z == 0 ? (int32_t)POST : z == 2 ? (int32_t)WALL : -1;
    };
    const cells ledgeonly = [](int32_t, int32_t, int32_t z) { return z == 0 ? (int32_t)POST : -1; };
    struct ordercase {
        const cells *both, *alone;
        int32_t ang, ex, ey, ez, horiz;
        bool hidden;  // the nearer part is the wall: no post pixel at all
        const char *what;
    };
    const ordercase cases[] = {
        {&wallpost, &postonly, 0, 400, 30, 0, 100, false, "post side"},
        {&wallpost, &postonly, 0, -400, 30, 0, 100, true, "wall side"},
        {&wallpost, &postonly, 512, 30, 400, 0, 100, false, "turned a quarter, post side"},
        {&wallpost, &postonly, 512, -30, -400, 0, 100, true, "turned a quarter, wall side"},
        {&wallpost, &postonly, 1024, -400, -20, -300, 100, false, "turned half, post side"},
        {&wallpost, &postonly, 1536, 30, 400, 200, 100, true, "turned three quarters, wall side"},
        {&ledgestep, &ledgeonly, 0, 100, 0, -3000, -140, false, "ledge seen from above"},
        {&ledgestep, &ledgeonly, 0, -70, 70, -3000, -140, false, "ledge from above, other side"},
    };
    for (const ordercase &c : cases) {
        const int32_t viewang = getangle(-c.ex, -c.ey);
        const int32_t horiz = c.horiz;
        install(0, level(3, 3, 3, 384, 384, 384, *c.alone));
        look(c.ex, c.ey, c.ez, viewang, horiz);
        draw(voxsprite(0, 0, 0, c.ang));
        const int32_t alone = countof(colour(POST));
        ASSERT_GT(alone, 4) << c.what;
        install(0, level(3, 3, 3, 384, 384, 384, *c.both));
        look(c.ex, c.ey, c.ez, viewang, horiz);
        draw(voxsprite(0, 0, 0, c.ang));
        EXPECT_GT(countof(colour(WALL)), 0) << c.what;
        EXPECT_EQ(countof(colour(POST)), c.hidden ? 0 : alone) << c.what;
    }
}

// ---- column limits, the window, and damaged levels -----------------------------

// A big model close by, and far-fetched positions: whatever is drawn lies
// inside the window and inside each column's limits, which here close some
// columns, narrow others and reach past the window in others.
TEST_F(Voxel, NothingOutsideTheColumnLimitsOrTheWindow)
{
    install(0, box(32, 32, 32, 16 * 256, 90));
    install(4, box(2, 2, 2, 256, 90));
    setview(40, 30, 279, 169);
    struct placecase {
        int32_t x, y, z, ang;
    };
    const placecase cases[] = {
        {600, 0, 0, 0},
        {300, 100, -2000, 300},
        {100, 0, 0, 1000},
        {-200, 0, 0, 0},
        {2000000000, 5, 0, 0},
        {400, -2000000000, 2000000000, 77},
        {800, 300, -2147483647, 512},
    };
    int32_t total = 0;
    for (const placecase &c : cases) {
        look(0, 0, 0, 0);
        for (int32_t i = 0; i < xdimen; i++) {
            switch (i % 5) {
            case 0: um[i] = 1, dm[i] = 0; break;  // closed
            case 1: um[i] = 20, dm[i] = 70; break;
            case 2: um[i] = -300, dm[i] = 30000; break;  // past the window
            case 3: um[i] = (int16_t)(i % 37), dm[i] = (int16_t)(i % 37 + 3); break;
            default: um[i] = 0, dm[i] = (int16_t)ydimen; break;
            }
        }
        draw(voxsprite(c.x, c.y, c.z, c.ang));
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) {
                if (((const uint8_t *)frameplace)[ylookup[y] + x] == 255) continue;
                total++;
                const int32_t wx = x - windowx1, wy = y - windowy1;
                ASSERT_TRUE(wx >= 0 && wx < xdimen && wy >= 0 && wy < ydimen)
                    << "outside the window at " << x << "," << y;
                ASSERT_TRUE(wy >= um[wx] && wy < dm[wx]) << "outside column " << wx << "'s limits at row " << wy;
            }
    }
    EXPECT_GT(total, 1000) << "the near placements draw";
}

// A level whose sizes, offsets or slabs point past its cache block draws
// nothing. The block fills a pool of its exact size, so that under the
// address sanitizer any read past it stops the test.
TEST_F(Voxel, ADamagedLevelDrawsNothingAndReadsNothingOutsideItsBlock)
{
    const bytes good = box(4, 4, 4, 512, 90);
    // Offsets of the tables (for a 4 x 4 grid): x offsets at 24, column
    // offsets at 24 + 20, the first slab right after them.
    const int32_t xoffs = 24, yoffs = 24 + 4 * 5, slabs = yoffs + 2 * 4 * 5;
    struct damage {
        const char *what;
        std::function<void(bytes &)> apply;
    };
    const damage cases[] = {
        {"nothing wrong (the control)", [](bytes &) {}},
        {"a column group past the end",
         [&](bytes &b) {
             b[xoffs + 8] = 0xf0;
             b[xoffs + 9] = 0x7f;
         }},
        {"a negative column group", [&](bytes &b) { b[xoffs + 7] = 0x80; }},
        {"a column end past the block",
         [&](bytes &b) {
             b[yoffs + 2 * 4] = 0xff;
             b[yoffs + 2 * 4 + 1] = 0x7f;
         }},
        {"a column starting inside the tables",
         [&](bytes &b) {
             b[yoffs] = 0xc0;
             b[yoffs + 1] = 0xff;
         }},
        {"a slab longer than its column", [&](bytes &b) { b[slabs + 1] = 200; }},
        {"a slab below the model's bottom", [&](bytes &b) { b[slabs] = 3; }},
        {"x size past the tables", [&](bytes &b) { b[0] = 200; }},
        {"y size of zero", [&](bytes &b) { b[4] = 0; }},
        {"z size too big", [&](bytes &b) { b[9] = 1; }},
    };
    for (const damage &d : cases) {
        const bool control = &d == &cases[0];
        bytes b = good;
        d.apply(b);
        b.resize((b.size() + 15) & ~(size_t)15);
        uint8_t *pool = (uint8_t *)std::aligned_alloc(16, b.size());
        ASSERT_NE(pool, nullptr);
        initcache((intptr_t)pool, (int32_t)b.size());
        install(0, b);
        ASSERT_EQ(voxoff[MODEL][0], (intptr_t)pool);
        look(-600, 0, 0, 0);
        draw(voxsprite(0, 0, 0));
        if (control)
            EXPECT_GT(drawn(), 100) << d.what;
        else
            EXPECT_EQ(drawn(), 0) << d.what;
        voxoff[MODEL][0] = 0;
        initcache(0, 0);
        std::free(pool);
    }

    // A block shorter than the header, and a pointer that is no block of
    // the cache: nothing either.
    initcache((intptr_t)cachemem, sizeof(cachemem));
    install(0, bytes(16, 1));
    look(-1500, 0, 0, 0);
    draw(voxsprite(0, 0, 0));
    EXPECT_EQ(drawn(), 0) << "a block shorter than the header";
    static uint8_t stray[4096];
    voxoff[MODEL][0] = (intptr_t)stray;
    memcpy(stray, good.data(), good.size());
    draw(voxsprite(0, 0, 0));
    EXPECT_EQ(drawn(), 0) << "a level outside the cache";
}
