// The view's aspect, clearing the window, rendering into a tile and back,
// and mirrors: the reflected camera and the flip of the mirrored render.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

constexpr int16_t WALLTILE = 20, FLOORTILE = 21, CEILTILE = 22, FARTILE = 23;
constexpr uint8_t WALLTEX = 40, FLOORTEX = 80, CEILTEX = 120, FARTEX = 160;

class Views : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        maketile(WALLTILE, 64, 64, WALLTEX);
        maketile(FLOORTILE, 64, 64, FLOORTEX);
        maketile(CEILTILE, 64, 64, CEILTEX);
        maketile(FARTILE, 64, 64, FARTEX);
        noshading();
        bb::clear();
    }

    // Rows of column x showing colour c.
    int32_t rowsof(int32_t x, uint8_t c)
    {
        int32_t n = 0;
        for (int32_t y = 0; y < ydim; y++) n += at(x, y) == c;
        return n;
    }
    // Columns of row y showing colour c.
    int32_t colsof(int32_t y, uint8_t c)
    {
        int32_t n = 0;
        for (int32_t x = 0; x < xdim; x++) n += at(x, y) == c;
        return n;
    }
    std::vector<uint8_t> snapshot() { return {frame(), frame() + (size_t)bytesperline * ydim}; }
};

// A closed room; its east wall shows FARTILE between y = -256 and 256.
void farwallroom()
{
    sectortype sf{};
    sf.floorpicnum = FLOORTILE;
    sf.ceilingpicnum = CEILTILE;
    walltype wf{};
    wf.picnum = WALLTILE;
    wf.xrepeat = wf.yrepeat = 8;
    const int32_t s = bb::addsector(
        {{{-1024, -1024}, {1024, -1024}, {1024, -256}, {1024, 256}, {1024, 1024}, {-1024, 1024}}}, -16384, 0, &sf, &wf);
    ASSERT_EQ(s, 0);
    const int32_t w = bb::wallat(s, 0, 2);
    ASSERT_GE(w, 0);
    wall[w].picnum = FARTILE;
}

TEST_F(Views, AspectScalesTheWallsProjectedHeightAndRangeItsWidth)
{
    farwallroom();
    setview(0, 0, 319, 199);
    const uint8_t far = colour(FARTEX);

    setaspect(65536, 65536);
    draw(-800, 0, -8192, 0, 100, 0);
    const int32_t h1 = rowsof(160, far), w1 = colsof(100, far);
    ASSERT_GT(h1, 20);
    ASSERT_GT(w1, 20);

    // Half the vertical aspect: half as tall, as wide as before.
    setaspect(65536, 32768);
    draw(-800, 0, -8192, 0, 100, 0);
    EXPECT_NEAR(rowsof(160, far), h1 / 2, 2);
    EXPECT_NEAR(colsof(100, far), w1, 1);

    // Twice the viewing range: a field of view twice as wide, so the wall
    // is half as wide and half as tall on the screen.
    setaspect(131072, 65536);
    draw(-800, 0, -8192, 0, 100, 0);
    EXPECT_NEAR(colsof(100, far), w1 / 2, 2);
    EXPECT_NEAR(rowsof(160, far), h1 / 2, 2);

    // Values that would divide by zero are refused.
    setaspect(0, 65536);
    setaspect(65536, -1);
    EXPECT_EQ(viewingrange, 131072);
    EXPECT_EQ(yxaspect, 65536);
}

TEST_F(Views, ClearViewFillsExactlyTheWindow)
{
    const struct {
        int32_t x1, y1, x2, y2;
    } windows[] = {{0, 0, 319, 199}, {17, 9, 250, 101}, {319, 199, 319, 199}, {5, 0, 5, 199}};
    for (const auto &w : windows) {
        setview(w.x1, w.y1, w.x2, w.y2);
        fill(3);
        clearview(200);
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) {
                const bool inside = x >= w.x1 && x <= w.x2 && y >= w.y1 && y <= w.y2;
                ASSERT_EQ(at(x, y), inside ? 200 : 3) << x << "," << y;
            }
    }
}

// Every value that says where and how the view is drawn.
struct frameglobals {
    intptr_t place;
    uint8_t vid;
    int32_t v[20];
    int16_t um[1600], dm[1600];
    int32_t yl[MAXYDIM + 1];
    int16_t tx, ty;

    static frameglobals take(int16_t tile)
    {
        frameglobals g{};
        g.place = frameplace;
        g.vid = vidoption;
        const int32_t v[20] = {windowx1,
                               windowy1,
                               windowx2,
                               windowy2,
                               wx1,
                               wy1,
                               wx2,
                               wy2,
                               xdimen,
                               ydimen,
                               halfxdimen,
                               xdimenrecip,
                               viewoffset,
                               yxaspect,
                               xyaspect,
                               viewingrange,
                               viewingrangerecip,
                               xdimenscale,
                               xdimscale,
                               setviewcnt};
        memcpy(g.v, v, sizeof(v));
        memcpy(g.um, startumost, sizeof(g.um));
        memcpy(g.dm, startdmost, sizeof(g.dm));
        memcpy(g.yl, ylookup, sizeof(g.yl));
        g.tx = tilesizx[tile];
        g.ty = tilesizy[tile];
        return g;
    }
};

void expectsame(const frameglobals &a, const frameglobals &b)
{
    EXPECT_EQ(a.place, b.place);
    EXPECT_EQ(a.vid, b.vid);
    for (int32_t i = 0; i < 20; i++) EXPECT_EQ(a.v[i], b.v[i]) << "value " << i;
    EXPECT_EQ(memcmp(a.um, b.um, sizeof(a.um)), 0);
    EXPECT_EQ(memcmp(a.dm, b.dm, sizeof(a.dm)), 0);
    EXPECT_EQ(memcmp(a.yl, b.yl, sizeof(a.yl)), 0);
}

TEST_F(Views, AViewDrawnIntoATileFillsItLeavesTheFrameAndComesBackExactly)
{
    ASSERT_GE(room(-1024, -1024, 1024, 1024, -16384, 0, WALLTILE, FLOORTILE, CEILTILE), 0);
    constexpr int16_t T = 9214;
    const struct {
        int32_t xsiz, ysiz;
    } sizes[] = {{64, 64}, {48, 80}, {80, 33}};
    for (const auto &s : sizes) {
        // A block larger than the view: what lies past xsiz * ysiz must stay.
        const int32_t spare = 256;
        const intptr_t p = allocatepermanenttile(T, s.xsiz, s.ysiz + spare / s.xsiz + 1);
        ASSERT_NE(p, 0);
        uint8_t *tile = (uint8_t *)p;
        const size_t used = (size_t)s.xsiz * s.ysiz;
        memset(tile, 255, used + spare);

        // The same view drawn on the screen in a window of the tile view's
        // size, whose aspect is the tile's: square pixels, full range.
        setview(0, 0, s.ysiz - 1, s.xsiz - 1);
        ASSERT_EQ(yxaspect, 65536);
        drawrooms(100, -50, -8192, 300, 100, 0);
        const std::vector<uint8_t> onscreen = snapshot();

        setview(30, 20, 289, 179);
        setaspect(70000, 60000);  // the tile target has its own aspect; this one comes back
        fill(77);
        const frameglobals before = frameglobals::take(T);

        setviewtotile(T, s.xsiz, s.ysiz);
        EXPECT_EQ(setviewcnt, 1);
        EXPECT_EQ(frameplace, p);
        EXPECT_EQ(vidoption, 2);
        EXPECT_EQ(xdimen, s.ysiz);  // transposed: the tile's height is the view's width
        EXPECT_EQ(ydimen, s.xsiz);
        EXPECT_EQ(tilesizx[T], s.xsiz);
        EXPECT_EQ(tilesizy[T], s.ysiz);
        EXPECT_EQ(yxaspect, 65536);
        EXPECT_EQ(viewingrange, 65536);

        drawrooms(100, -50, -8192, 300, 100, 0);
        size_t left = 0;
        for (size_t i = 0; i < used; i++) left += tile[i] == 255;
        EXPECT_EQ(left, 0u) << s.xsiz << "x" << s.ysiz;
        for (size_t i = used; i < used + spare; i++) ASSERT_EQ(tile[i], 255) << "past the view at " << i;

        // The tile holds that view transposed: view pixel (X, Y) at tile
        // column Y, row X.
        int32_t wrong = 0;
        for (int32_t y = 0; y < s.xsiz; y++)
            for (int32_t x = 0; x < s.ysiz; x++)
                wrong += tile[(size_t)y * s.ysiz + x] != onscreen[(size_t)y * bytesperline + x];
        EXPECT_EQ(wrong, 0) << s.xsiz << "x" << s.ysiz;

        setviewback();
        const frameglobals after = frameglobals::take(T);
        expectsame(before, after);
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) ASSERT_EQ(at(x, y), 77) << x << "," << y;
    }
}

TEST_F(Views, TileTargetsNestAndUnwindAndBadRequestsChangeNothing)
{
    ASSERT_GE(room(-1024, -1024, 1024, 1024, -16384, 0, WALLTILE, FLOORTILE, CEILTILE), 0);
    setview(0, 0, 319, 199);
    const frameglobals screen = frameglobals::take(0);

    // Nothing pushed: nothing happens.
    setviewback();
    expectsame(screen, frameglobals::take(0));

    // Refused: out of range, not resident, larger than its block, too large a view.
    const intptr_t a = allocatepermanenttile(9210, 32, 32);
    ASSERT_NE(a, 0);
    waloff[9211] = 0;
    setviewtotile(-1, 32, 32);
    setviewtotile(9211, 32, 32);
    setviewtotile(9210, 32, 33);
    setviewtotile(9210, 0, 32);
    expectsame(screen, frameglobals::take(0));

    // Four levels, each coming back to the one below; a fifth is refused.
    frameglobals levels[4];
    for (int32_t k = 0; k < 4; k++) {
        const int16_t t = (int16_t)(9200 + k);
        ASSERT_NE(allocatepermanenttile(t, 40 + k, 50 - k), 0);
        levels[k] = frameglobals::take(0);
        setviewtotile(t, 40 + k, 50 - k);
        ASSERT_EQ(setviewcnt, k + 1);
    }
    const frameglobals top = frameglobals::take(0);
    ASSERT_NE(allocatepermanenttile(9204, 16, 16), 0);
    setviewtotile(9204, 16, 16);
    expectsame(top, frameglobals::take(0));
    for (int32_t k = 3; k >= 0; k--) {
        setviewback();
        expectsame(levels[k], frameglobals::take(0));
    }
    expectsame(screen, frameglobals::take(0));
}

TEST(Mirror, TheCameraIsReflectedInTheWallsLine)
{
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    loadtables();
    const struct {
        int32_t x1, y1, x2, y2;  // the wall
        int32_t x, y;
        int16_t ang;
        int32_t rx, ry;
        int16_t rang;
    } cases[] = {
        {1024, -512, 1024, 512, 0, 0, 0, 2048, 0, 1024},         // vertical, facing it
        {1024, 512, 1024, -512, 100, 200, 300, 1948, 200, 724},  // the other way round
        {-512, 300, 512, 300, 7, -50, 100, 7, 650, 1948},        // horizontal
        {0, 0, 1024, 1024, 100, 0, 0, 0, 100, 512},              // diagonal
        {0, 0, 1024, 1024, 512, 0, 700, 0, 512, 1860},
        {1024, -512, 1024, 512, 1024, 77, 512, 1024, 77, 512},  // on the line itself
    };
    for (const auto &c : cases) {
        bb::clear();
        // Only the wall's two points are read.
        ASSERT_EQ(bb::addsector({{{0, 0}, {1000, 0}, {1000, 1000}}}, -8192, 0), 0);
        const int16_t w = 0;
        wall[w].x = c.x1, wall[w].y = c.y1;
        wall[wall[w].point2].x = c.x2, wall[wall[w].point2].y = c.y2;
        inpreparemirror = 0;
        int32_t tx = -1, ty = -1;
        int16_t ta = -1;
        preparemirror(c.x, c.y, -100, c.ang, 100, w, 0, &tx, &ty, &ta);
        EXPECT_EQ(tx, c.rx) << c.x1 << "," << c.y1 << " " << c.x << "," << c.y;
        EXPECT_EQ(ty, c.ry) << c.x1 << "," << c.y1 << " " << c.x << "," << c.y;
        EXPECT_EQ(ta, c.rang) << c.x1 << "," << c.y1 << " " << c.x << "," << c.y;
        EXPECT_EQ(inpreparemirror, 1);
    }

    // A wall of zero length: the outputs stay and no mirror is prepared.
    bb::clear();
    ASSERT_EQ(bb::addsector({{{0, 0}, {1000, 0}, {1000, 1000}}}, -8192, 0), 0);
    wall[1].x = wall[0].x;
    wall[1].y = wall[0].y;
    inpreparemirror = 0;
    int32_t tx = 5, ty = 6;
    int16_t ta = 7;
    preparemirror(300, 300, 0, 0, 100, 0, 0, &tx, &ty, &ta);
    EXPECT_EQ(tx, 5);
    EXPECT_EQ(ty, 6);
    EXPECT_EQ(ta, 7);
    EXPECT_EQ(inpreparemirror, 0);
}

// A room with a mirror in its east wall: the portal into a thin mirror
// sector, overpicnum 165 and bit 5 of cstat set, as the game makes them.
class MirrorRoom : public Views {
protected:
    int16_t mirrorwall = -1;
    int32_t mirrorsect = -1;

    void SetUp() override
    {
        Views::SetUp();
        sectortype sf{};
        sf.floorpicnum = FLOORTILE;
        sf.ceilingpicnum = CEILTILE;
        walltype wf{};
        wf.picnum = WALLTILE;
        wf.xrepeat = wf.yrepeat = 8;
        const int32_t s =
            bb::addsector({{{-1024, -1024}, {1024, -1024}, {1024, -384}, {1024, 384}, {1024, 1024}, {-1024, 1024}}},
                          -16384, 0, &sf, &wf);
        ASSERT_EQ(s, 0);
        // A marker on the north wall, so that the reflection is not symmetric.
        wall[bb::wallat(s, 0, 0)].picnum = FARTILE;
        mirrorsect = bb::addsector({{{1024, -384}, {1088, -384}, {1088, 384}, {1024, 384}}}, -16384, 0, &sf, &wf);
        ASSERT_EQ(mirrorsect, 1);
        ASSERT_EQ(bb::link(), 2);
        mirrorwall = (int16_t)bb::wallat(s, 0, 2);
        ASSERT_EQ(wall[mirrorwall].nextsector, mirrorsect);
        wall[mirrorwall].overpicnum = 165;
        wall[mirrorwall].cstat |= 32;
    }
};

TEST_F(MirrorRoom, CompleteMirrorFlipsTheMirroredViewInsideItsSpanOnly)
{
    const struct {
        int32_t x1, y1, x2, y2;
        int32_t x, y;
        int16_t ang;
    } cases[] = {
        {0, 0, 319, 199, -300, 100, 60},
        {0, 0, 319, 199, 200, -300, 1900},
        {41, 13, 270, 180, -600, 0, 0},
        {41, 13, 270, 180, 500, 200, 2000},
    };
    for (const auto &c : cases) {
        setview(c.x1, c.y1, c.x2, c.y2);
        // The normal view first, then the mirrored one over it.
        draw(c.x, c.y, -8192, c.ang, 100, 0);
        int32_t tx, ty;
        int16_t ta;
        preparemirror(c.x, c.y, -8192, c.ang, 100, mirrorwall, (int16_t)mirrorsect, &tx, &ty, &ta);
        ASSERT_EQ(inpreparemirror, 1);
        drawrooms(tx, ty, -8192, ta, 100, (int16_t)(mirrorsect + MAXSECTORS));
        ASSERT_EQ(inpreparemirror, 0) << "the mirrored render takes the flag";
        const std::vector<uint8_t> mirrored = snapshot();
        const int32_t w = windowx2 - windowx1 + 1;
        ASSERT_LE(mirrorsx1, mirrorsx2) << "the mirror is in view";

        // The span as completemirror widens it.
        const int32_t s1 = mirrorsx1 > 0 ? mirrorsx1 - 1 : mirrorsx1;
        const int32_t s2 = mirrorsx2 < w - 1 ? mirrorsx2 + 1 : mirrorsx2;
        const int32_t r1 = mirrorsy1, r2 = mirrorsy2 < ydimen - 1 ? mirrorsy2 : ydimen - 1;
        completemirror();

        int32_t changed = 0;
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) {
                const int32_t vx = x - windowx1, vy = y - windowy1;
                const uint8_t was = mirrored[(size_t)ylookup[y] + x];
                uint8_t want = was;
                if (vy >= r1 && vy <= r2 && vx >= w - 1 - s2 && vx <= w - 1 - s1) {
                    // Mirrored about the window's centre, one column over;
                    // the first column repeats its neighbour.
                    int32_t src = w - vx;
                    if (vx == w - 1 - s2) src = w - vx - 1;
                    want = mirrored[(size_t)ylookup[y] + windowx1 + src];
                }
                if (at(x, y) != want) changed++;
            }
        EXPECT_EQ(changed, 0) << "window " << c.x1 << " eye " << c.x << "," << c.y;
    }
}

TEST_F(MirrorRoom, TheFlippedSpanIsTheViewFromTheReflectedEyeFlipped)
{
    const struct {
        int32_t x, y;
        int16_t ang;
    } eyes[] = {{-200, 0, 0}, {-500, 150, 30}, {300, -100, 2030}};
    for (const auto &e : eyes) {
        setview(0, 0, 319, 199);
        int32_t tx, ty;
        int16_t ta;
        inpreparemirror = 0;
        preparemirror(e.x, e.y, -8192, e.ang, 100, mirrorwall, (int16_t)mirrorsect, &tx, &ty, &ta);
        // The reflected eye's own view, with no mirror prepared.
        inpreparemirror = 0;
        draw(tx, ty, -8192, ta, 100, mirrorsect + MAXSECTORS);
        const std::vector<uint8_t> reflected = snapshot();

        draw(e.x, e.y, -8192, e.ang, 100, 0);
        preparemirror(e.x, e.y, -8192, e.ang, 100, mirrorwall, (int16_t)mirrorsect, &tx, &ty, &ta);
        drawrooms(tx, ty, -8192, ta, 100, (int16_t)(mirrorsect + MAXSECTORS));
        ASSERT_LE(mirrorsx1, mirrorsx2);
        const int32_t s1 = mirrorsx1, s2 = mirrorsx2, r1 = mirrorsy1, r2 = mirrorsy2;
        completemirror();

        // Inside the span (less the column that repeats its neighbour) each
        // pixel is the reflected eye's pixel mirrored about the centre.
        int32_t wrong = 0, compared = 0;
        for (int32_t y = r1; y < r2; y++)
            for (int32_t x = 320 - s2; x <= 319 - s1; x++) {
                compared++;
                wrong += at(x, y) != reflected[(size_t)ylookup[y] + 320 - x];
            }
        EXPECT_GT(compared, 1000);
        EXPECT_EQ(wrong, 0) << "eye " << e.x << "," << e.y;
    }
}

TEST_F(MirrorRoom, CompleteMirrorWithoutAMirroredRenderOnlyClearsTheFlag)
{
    setview(0, 0, 319, 199);
    draw(-200, 0, -8192, 0, 100, 0);
    const std::vector<uint8_t> before = snapshot();
    int32_t tx, ty;
    int16_t ta;
    preparemirror(-200, 0, -8192, 0, 100, mirrorwall, (int16_t)mirrorsect, &tx, &ty, &ta);
    mirrorsx1 = 10, mirrorsx2 = 200, mirrorsy1 = 0, mirrorsy2 = 199;
    completemirror();
    EXPECT_EQ(inpreparemirror, 0);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
