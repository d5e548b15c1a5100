// Which texel each pixel shows. Tiles whose texels name their own column
// and row are drawn on walls, steps, floors and ceilings, and every pixel
// that clearly falls inside one texel is compared with the texel the
// geometry puts there, worked out here from the eye, the surface and a
// plain pinhole view: the 320 x 200 window with a 90 degree field of view,
// a point d units ahead and l units to the right showing in column
// 160 + 160 l / d, a height h z units below the eye in row 100 + 8 h / d.
// A pixel whose neighbours up to 2 pixels away would show another texel
// (or another surface) is not checked: rounding there is the renderer's
// business.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

constexpr int16_t walltile = 40, othertile = 41, floortile = 42;
constexpr int32_t side = 8;  // the patterned tiles are 8 x 8

// The patterned tiles' texels: column c, row r. The other tile's codes
// differ from the wall tile's, so a part drawn with the wrong one shows.
uint8_t wallcode(int32_t c, int32_t r) { return (uint8_t)(1 + c * 16 + r); }
uint8_t othercode(int32_t c, int32_t r) { return (uint8_t)(129 + c * 16 + r); }
uint8_t floorcode(int32_t c, int32_t r) { return (uint8_t)(9 + c * 16 + r); }

int32_t wrap(int64_t v, int32_t n) { return (int32_t)(((v % n) + n) % n); }
int32_t floorof(double v) { return (int32_t)std::floor(v); }

// What a pixel should show: shade row * 256 + texel, or -1 where the
// surface under test is not seen. Arguments are the pixel's centre, in
// pixels.
using model = std::function<int32_t(double px, double py)>;

class Texels : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        noshading();
        ASSERT_EQ(xdimen, 320);
        ASSERT_EQ(ydimen, 200);
        ASSERT_EQ(viewingrange, 65536);
        ASSERT_EQ(xdimenscale, 65536);
        pattern(walltile, wallcode);
        pattern(othertile, othercode);
        pattern(floortile, floorcode);
        // Unshaded, every code shows as a colour of its own (darker rows
        // merge some).
        std::set<uint8_t> seen;
        for (int32_t c = 0; c < side; c++)
            for (int32_t r = 0; r < side; r++)
                for (uint8_t t : {wallcode(c, r), othercode(c, r), floorcode(c, r)})
                    ASSERT_TRUE(seen.insert(palookup[0][t]).second) << "texel " << (int)t;
        bb::clear();
    }

    void pattern(int16_t t, uint8_t (*code)(int32_t, int32_t))
    {
        const intptr_t p = allocatepermanenttile(t, side, side);
        ASSERT_NE(p, 0);
        for (int32_t c = 0; c < side; c++)
            for (int32_t r = 0; r < side; r++) ((uint8_t *)p)[c * side + r] = code(c, r);
    }

    // Draws the view and compares every clearly decided pixel with the
    // model; at least minchecked pixels must be decided.
    void expectview(const std::string &what, int32_t x, int32_t y, int32_t z, int32_t ang, const model &m,
                    int32_t minchecked)
    {
        fill(255);
        drawrooms(x, y, z, (int16_t)ang, 100, 0);
        int32_t checked = 0, wrong = 0;
        std::string first;
        const double o = 2;
        const double around[8][2] = {{-o, -o}, {0, -o}, {o, -o}, {-o, 0}, {o, 0}, {-o, o}, {0, o}, {o, o}};
        for (int32_t py = 0; py < 200; py++)
            for (int32_t px = 0; px < 320; px++) {
                const double cx = px + 0.5, cy = py + 0.5;
                const int32_t want = m(cx, cy);
                if (want < 0) continue;
                bool clear = true;
                for (const auto &d : around) clear = clear && m(cx + d[0], cy + d[1]) == want;
                if (!clear) continue;
                checked++;
                if (at(px, py) != palookup[0][want] && wrong++ == 0)
                    first = "(" + std::to_string(px) + ", " + std::to_string(py) + ") shows colour " +
                            std::to_string(at(px, py)) + ", the geometry puts texel " + std::to_string(want & 255) +
                            " in shade row " + std::to_string(want >> 8);
            }
        EXPECT_GE(checked, minchecked) << what;
        EXPECT_EQ(wrong, 0) << what << ": " << wrong << " of " << checked << " pixels wrong, first " << first;
    }
};

// The eye at (0, 0, eyez) looking east at a wall d units ahead that runs
// from y = -len / 2 (its first point, at the left) to y = len / 2, between
// heights top and bottom. Columns: xrepeat * 8 texels along the wall, plus
// xpanning texels, reversed by the x-flip. Rows: yrepeat / 2048 texels per
// z unit below the anchor height, plus ypanning / 256 of the tile, upside
// down with the y-flip. The shade row is the wall's shade plus
// d * visibility / 2^19.
struct wallsight {
    int32_t eyez, d, len, top, bottom;
    int32_t anchor, xrepeat, yrepeat, xpanning, ypanning;
    bool xflip, yflip;
    int32_t shade;
    uint8_t (*code)(int32_t, int32_t);
};

int32_t wallcolour(const wallsight &w, double px, double py)
{
    const double across = (px - 160) * w.d / 160 + w.len / 2.0;
    const double z = w.eyez + (py - 100) * w.d / 8;
    if (across <= 0 || across >= w.len || z <= w.top || z >= w.bottom) return -1;
    int32_t c = floorof(across / w.len * w.xrepeat * 8);
    if (w.xflip) c = w.xrepeat * 8 - 1 - c;
    c = wrap((int64_t)c + w.xpanning, side);
    int32_t r = wrap(floorof((z - w.anchor) * w.yrepeat / 2048 + w.ypanning * side / 256.0), side);
    if (w.yflip) r = side - 1 - r;
    int32_t s = w.shade + floorof((double)w.d * visibility / 524288.0);
    if (s > numpalookups - 1) s = numpalookups - 1;
    return s * 256 + w.code(c, r);
}

// The eye at (ex, ey), height h z units above a floor (or below a
// ceiling), looking along angle ang. A floor's texture lies on the map
// with its columns along +x and its rows along -y, 16 units a texel (8
// with stat bit 3); bit 2 swaps the two, bit 4 reverses the columns and
// bit 5 the rows, then the panning moves them by panning / 256 of the tile.
// Aligned to the first wall (bit 6) the columns run along that wall from
// its first point and the rows into the sector. The shade row is the
// surface's shade plus depth * visibility / 2^19, as on walls.
struct flatsight {
    double ex, ey;
    int32_t h, ang;
    bool ceiling;
    int16_t stat;
    int32_t xpanning, ypanning, shade;
    double fx, fy, fdx, fdy;  // the first wall's first point and direction
    double x1, y1, x2, y2;    // the room
};

int32_t flatcolour(const flatsight &f, double px, double py)
{
    const double k = f.ceiling ? 100 - py : py - 100;
    if (k <= 0) return -1;
    const double d = 8.0 * f.h / k, l = (px - 160) * d / 160;
    const double a = f.ang * 3.14159265358979323846 / 1024;
    const double wx = f.ex + d * std::cos(a) - l * std::sin(a), wy = f.ey + d * std::sin(a) + l * std::cos(a);
    if (wx <= f.x1 || wx >= f.x2 || wy <= f.y1 || wy >= f.y2) return -1;
    double u = wx / 16, v = -wy / 16;
    if ((f.stat & 64) != 0) {
        u = ((wx - f.fx) * f.fdx + (wy - f.fy) * f.fdy) / 16;
        v = ((wy - f.fy) * f.fdx - (wx - f.fx) * f.fdy) / 16;
    }
    if ((f.stat & 4) != 0) std::swap(u, v);
    if ((f.stat & 8) != 0) u *= 2, v *= 2;
    if ((f.stat & 16) != 0) u = -u;
    if ((f.stat & 32) != 0) v = -v;
    const int32_t c = wrap(floorof(u + f.xpanning * side / 256.0), side);
    const int32_t r = wrap(floorof(v + f.ypanning * side / 256.0), side);
    int32_t s = f.shade + floorof(d * visibility / 524288.0);
    if (s > numpalookups - 1) s = numpalookups - 1;
    return s * 256 + floorcode(c, r);
}

}  // namespace

TEST_F(Texels, WallsShowTheirTexelsWhereTheirAnchorPanningAndFlipsPutThem)
{
    // A room 2048 units square, its east wall 1024 units ahead of the eye
    // and 7680 z units high: 3.75 texel rows at yrepeat 1, so the rows
    // anchored at the ceiling and at the floor fall apart.
    struct wallcase {
        const char *what;
        int16_t cstat;
        uint8_t xrepeat, ypanning, xpanning;
        int8_t shade;
        int32_t vis;
        int32_t anchor;  // where the rows start
    };
    const wallcase cases[] = {
        {"anchored at the ceiling", 0, 1, 0, 0, 0, 0, -7680},
        {"anchored at the floor (cstat 4)", 4, 1, 0, 0, 0, 0, 0},
        {"y-flipped (cstat 256)", 256, 1, 0, 0, 0, 0, -7680},
        {"y-panned by a quarter", 0, 1, 64, 0, 0, 0, -7680},
        {"y-flipped and panned at the floor", 256 | 4, 1, 96, 0, 0, 0, 0},
        {"x-flipped (cstat 8), panned 3 texels", 8, 1, 0, 3, 0, 0, -7680},
        {"two repeats across", 0, 2, 0, 0, 0, 0, -7680},
        {"shade 2 and 3.5 rows of distance shading", 0, 1, 0, 0, 2, 1792, -7680},
    };
    for (const wallcase &c : cases) {
        bb::clear();
        ASSERT_EQ(room(-1024, -1024, 1024, 1024, -7680, 0, walltile, floortile, floortile), 0);
        const int32_t w = bb::wallat(0, 0, 1);
        ASSERT_EQ(wall[w].x, 1024);
        ASSERT_EQ(wall[w].y, -1024);
        wall[w].cstat = c.cstat;
        wall[w].xrepeat = c.xrepeat;
        wall[w].yrepeat = 1;
        wall[w].xpanning = c.xpanning;
        wall[w].ypanning = c.ypanning;
        wall[w].shade = c.shade;
        visibility = c.vis;
        const wallsight ws{-3840,
                           1024,
                           2048,
                           -7680,
                           0,
                           c.anchor,
                           c.xrepeat,
                           1,
                           c.xpanning,
                           c.ypanning,
                           (c.cstat & 8) != 0,
                           (c.cstat & 256) != 0,
                           c.shade,
                           wallcode};
        expectview(
            c.what, 0, 0, -3840, 0, [&](double px, double py) { return wallcolour(ws, px, py); }, 5000);
    }
}

TEST_F(Texels, AStepShowsTheTextureItsWallsChooseAnchoredWhereTheyChoose)
{
    // The room ahead has its floor 2560 z units higher: the step between
    // them is the lower part of the portal 1024 units ahead. Drawn with
    // cstat 2 it takes the other side's tile, flags and panning (but this
    // side's repeats); its rows start at the higher floor, or at this
    // sector's ceiling when the flags in force have bit 2.
    struct stepcase {
        const char *what;
        int16_t cstat, othercstat;
        uint8_t ypanning, otherypanning;
        bool other;
        int32_t anchor;
        bool yflip;
    };
    const stepcase cases[] = {
        {"its own tile, anchored at the next floor", 0, 0, 0, 0, false, -2560, false},
        {"its own tile and panning", 0, 0, 128, 64, false, -2560, false},
        {"the other side's tile and panning (cstat 2)", 2, 0, 128, 64, true, -2560, false},
        {"the other side's bit 2 anchors it at the ceiling", 2, 4, 0, 0, true, -7680, false},
        {"the other side's y-flip", 2, 256, 0, 0, true, -2560, true},
        {"its own bit 2 does not count under cstat 2", 2 | 4, 0, 0, 0, true, -2560, false},
    };
    for (const stepcase &c : cases) {
        bb::clear();
        ASSERT_EQ(room(-1024, -1024, 1024, 1024, -7680, 0, walltile, floortile, floortile), 0);
        ASSERT_EQ(room(1024, -1024, 3072, 1024, -7680, -2560, walltile, floortile, floortile), 1);
        ASSERT_EQ(bb::link(), 2);
        const int32_t w = bb::wallat(0, 0, 1);
        ASSERT_EQ(wall[w].nextsector, 1);
        walltype &own = wall[w], &other = wall[own.nextwall];
        own.cstat = c.cstat;
        own.ypanning = c.ypanning;
        own.yrepeat = 1;
        own.xrepeat = 1;
        other.picnum = othertile;
        other.cstat = c.othercstat;
        other.ypanning = c.otherypanning;
        other.xrepeat = 3;  // not used: the repeats are this side's
        other.yrepeat = 5;
        const wallsight ws{-3840, 1024,
                           2048,  -2560,
                           0,     c.anchor,
                           1,     1,
                           0,     c.other ? c.otherypanning : c.ypanning,
                           false, c.yflip,
                           0,     c.other ? othercode : wallcode};
        expectview(
            c.what, 0, 0, -3840, 0, [&](double px, double py) { return wallcolour(ws, px, py); }, 2000);
    }
}

TEST_F(Texels, FloorsAndCeilingsShowTheirTexelsWhereTheirOrientationAndPanningPutThem)
{
    struct flatcase {
        const char *what;
        bool ceiling;
        int16_t stat;
        uint8_t xpanning, ypanning;
        int8_t shade;
        int32_t vis;
        int32_t ex, ey, ang;
        bool firstwallsouth;  // the room's first wall runs south, else east
    };
    const flatcase cases[] = {
        {"a floor", false, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"a floor seen from elsewhere at an angle", false, 0, 0, 0, 0, 0, 300, -200, 300, false},
        {"a floor, columns reversed (16)", false, 16, 0, 0, 0, 0, 300, -200, 0, false},
        {"a floor, rows reversed (32)", false, 32, 0, 0, 0, 0, -120, 250, 0, false},
        {"a floor, swapped (4)", false, 4, 0, 0, 0, 0, 70, 130, 0, false},
        {"a floor, swapped and reversed both ways", false, 4 | 16 | 32, 0, 0, 0, 0, 40, -70, 1800, false},
        {"a floor of 8-unit texels (8)", false, 8, 0, 0, 0, 0, 0, 0, 0, false},
        {"a floor panned", false, 0, 96, 160, 0, 0, 0, 0, 0, false},
        {"a floor swapped and panned", false, 4, 96, 160, 0, 0, 0, 0, 0, false},
        {"a floor aligned to an east wall (64)", false, 64, 0, 0, 0, 0, 0, 0, 0, false},
        {"a floor aligned to a south wall (64)", false, 64, 0, 0, 0, 0, 0, 0, 0, true},
        // Aligned, the texture's axes are the first wall's turned by the
        // view's sines: exact only at right angles.
        {"a floor aligned, swapped and panned", false, 64 | 4, 32, 64, 0, 0, 7900, -7900, 512, true},
        {"a floor with distance shading", false, 0, 0, 0, 1, 24576, 0, 0, 0, false},
        {"a ceiling", true, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"a ceiling, reversed and panned", true, 16 | 32, 64, 32, 0, 0, 90, 45, 0, false},
        {"a ceiling aligned to a south wall", true, 64, 0, 0, 0, 0, 7900, -7900, 1024, true},
    };
    // Eye 512 z units from the surface: near the eye a texel covers dozens
    // of pixels.
    constexpr int32_t h = 512;
    for (const flatcase &c : cases) {
        bb::clear();
        // A room 16384 units square, its corners half a texel off the
        // texture's grid. Its first wall runs 32 units east from the
        // north-west corner, or south from the north-east one: short enough
        // for the square root that scales an aligned texture to be exact.
        const int32_t x1 = -8192 + 40, x2 = 8192 + 40, y1 = -8192 + 24, y2 = 8192 + 24;
        const int32_t cz = c.ceiling ? -h : -h - 8192, fz = c.ceiling ? 8192 : 0;
        sectortype sf{};
        sf.floorpicnum = sf.ceilingpicnum = floortile;
        walltype wf{};
        wf.picnum = walltile;
        wf.xrepeat = wf.yrepeat = 8;
        if (c.firstwallsouth)
            ASSERT_EQ(bb::addsector({{{x2, y1}, {x2, y1 + 32}, {x2, y2}, {x1, y2}, {x1, y1}}}, cz, fz, &sf, &wf), 0);
        else
            ASSERT_EQ(bb::addsector({{{x1, y1}, {x1 + 32, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, cz, fz, &sf, &wf), 0);
        sectortype &s = sector[0];
        ASSERT_EQ(wall[s.wallptr].x, c.firstwallsouth ? x2 : x1);
        if (c.ceiling) {
            s.ceilingstat = c.stat;
            s.ceilingxpanning = c.xpanning;
            s.ceilingypanning = c.ypanning;
            s.ceilingshade = c.shade;
        } else {
            s.floorstat = c.stat;
            s.floorxpanning = c.xpanning;
            s.floorypanning = c.ypanning;
            s.floorshade = c.shade;
        }
        visibility = c.vis;
        flatsight fs{(double)c.ex, (double)c.ey, h, c.ang, c.ceiling, c.stat, c.xpanning,
                     c.ypanning,   c.shade,      0, 0,     0,         0,      x1,
                     y1,           x2,           y2};
        fs.fx = c.firstwallsouth ? x2 : x1;
        fs.fy = y1;
        fs.fdx = c.firstwallsouth ? 0 : 1;
        fs.fdy = c.firstwallsouth ? 1 : 0;
        const int32_t ez = c.ceiling ? 0 : -h;
        expectview(
            c.what, c.ex, c.ey, ez, c.ang, [&](double px, double py) { return flatcolour(fs, px, py); }, 5000);
    }
}

TEST_F(Texels, WallTilesOfOneColumnOrOfAnyHeightAreDrawnWhole)
{
    // A tile whose height is no power of two is read through rows up to
    // the next power of two: a column runs on into the next one, and the
    // last column on into the tile's first texels, as if the tile's
    // texels, column after column, went round and round. A tile of one
    // column is all last column.
    struct size {
        int32_t w, h;
    };
    for (const size &t : {size{1, 3}, size{1, 5}, size{1, 1}, size{5, 3}, size{2, 6}}) {
        const int16_t tile = 50;
        const intptr_t p = allocatepermanenttile(tile, t.w, t.h);
        ASSERT_NE(p, 0);
        const int32_t total = t.w * t.h;
        for (int32_t i = 0; i < total; i++) ((uint8_t *)p)[i] = (uint8_t)(20 + 13 * i);
        int32_t period = 1;
        while (period < t.h) period *= 2;
        bb::clear();
        ASSERT_EQ(room(-1024, -1024, 1024, 1024, -8192, 0, tile, floortile, floortile), 0);
        const int32_t w = bb::wallat(0, 0, 1);
        wall[w].xrepeat = 1;
        wall[w].yrepeat = 1;
        const std::string what = std::to_string(t.w) + "x" + std::to_string(t.h);
        const counts n = draw(0, 0, -4096, 0, 100, 0);
        EXPECT_EQ(n.unwritten, 0) << what << ": first pixel left at " << n.firstx << ", " << n.firsty;
        // Texel rows are 2048 z units apart from the ceiling down.
        const model m = [&](double px, double py) {
            const double across = (px - 160) * 1024 / 160 + 1024;
            const double z = -4096 + (py - 100) * 1024 / 8;
            if (across <= 0 || across >= 2048 || z <= -8192 || z >= 0) return -1;
            const int32_t c = wrap(floorof(across / 2048 * 8), t.w);
            const int32_t r = wrap(floorof((z + 8192) / 2048), period);
            return 20 + 13 * ((c * t.h + r) % total);
        };
        expectview(what, 0, 0, -4096, 0, m, 3000);
    }
}
