// The floor reflection's flip against the picture worked out pixel by pixel
// from a copy of the frame: each row pair of the window exchanged, the upper
// row through its shade row, the lower one through its own and shifted by
// the wave (its edge pixel repeated where the shift reaches past the
// window), the middle row of an odd window and everything outside it left
// alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/internal.h"
#include "engine/worldflags.h"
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

namespace {

// The floor mirror's marker tile, given no pixels as the game gives it: the
// floor that carries it keeps what was drawn there before.
constexpr int16_t MIRRORFLOORTILE = 166;
// A tile to draw views into, as the game's tilted and half-resolution views do.
constexpr int16_t VIEWTILE = 9214;
// The wall mirrors: a one-way wall over this tile looks into a room behind
// it, which the game gives a tile of no pixels of its own for each mirror.
constexpr int16_t MIRRORTILE = 165, MIRRORROOMTILES = 4000;

// The board's wall mirrors made as the game makes them: the room behind
// each has a sky floor and ceiling of no pixels, and its walls show the
// mirror tile, which has none either; so the room shows what the mirror's
// own view drew there before.
int32_t makewallmirrors(int16_t *walls, int32_t most)
{
    int32_t n = 0;
    tilesizx[MIRRORTILE] = tilesizy[MIRRORTILE] = 0;
    for (int32_t w = 0; w < numwalls && n < most; w++) {
        walltype &wal = wall[w];
        if (wal.nextsector < 0 || wal.overpicnum != MIRRORTILE || (wal.cstat & CSTAT_WALL_ONEWAY) == 0) continue;
        sectortype &room = sector[wal.nextsector];
        const int16_t t = (int16_t)(MIRRORROOMTILES + n);
        tilesizx[t] = tilesizy[t] = 0;
        room.ceilingpicnum = room.floorpicnum = wal.overpicnum = t;
        room.floorstat |= SECTSTAT_PARALLAX;
        for (int32_t k = room.wallptr; k < room.wallptr + room.wallnum; k++)
            wall[k].picnum = wall[k].overpicnum = MIRRORTILE;
        walls[n++] = (int16_t)w;
    }
    return n;
}

bool mirrorseen() { return (gotpic[MIRRORFLOORTILE >> 3] & (1 << (MIRRORFLOORTILE & 7))) != 0; }

struct eyeview {
    int32_t x, y, z, ang, horiz, sect, clock;
    int16_t hidden;  // a sprite left out of the reflection
};

// The game's turn at the visible sprites, standing in: each one darker.
void darken(int32_t, int32_t)
{
    for (int32_t i = 0; i < spritesortcnt; i++) tsprite[i].shade = (int8_t)(tsprite[i].shade + 8);
}

// A frame with the pool in it, drawn over a fixed pattern: the reflection
// of the nearest floor mirror (whole, or limited to r), then the view.
void mirrorframe(const eyeview &e, int16_t mirror, const reflectrect *r, size_t bytes, const int16_t *walls,
                 int32_t nwalls)
{
    uint8_t *f = (uint8_t *)frameplace;
    for (size_t i = 0; i < bytes; i++) f[i] = (uint8_t)(i * 7 + (i >> 8) * 13);
    if (r == nullptr) {
        const int16_t keep = sprite[e.hidden].cstat;
        sprite[e.hidden].cstat = (int16_t)(keep | CSTAT_SPRITE_INVISIBLE);
        drawrooms(e.x, e.y, 2 * sector[mirror].floorz - e.z, (int16_t)e.ang, 201 - e.horiz, (int16_t)e.sect);
        sprite[e.hidden].cstat = keep;
        darken(e.x, e.y);
        drawmasks();
        flipreflection(201 - e.horiz, palookup[0], e.clock);
    } else {
        const reflectview v{e.x,    e.y,      e.z,         e.horiz, (int16_t)e.ang, (int16_t)e.sect,
                            mirror, e.hidden, palookup[0], e.clock, darken};
        drawfloorreflection(v, *r);
    }
    gotpic[MIRRORFLOORTILE >> 3] &= (uint8_t) ~(1 << (MIRRORFLOORTILE & 7));
    // Every wall mirror, as the game draws those it saw.
    for (int32_t i = 0; i < nwalls; i++) {
        int32_t tx = e.x, ty = e.y;
        int16_t ta = (int16_t)e.ang;
        preparemirror(e.x, e.y, e.z, (int16_t)e.ang, e.horiz, walls[i], wall[walls[i]].nextsector, &tx, &ty, &ta);
        drawrooms(tx, ty, e.z, ta, e.horiz, (int16_t)(wall[walls[i]].nextsector | MAXSECTORS));
        drawmasks();
        completemirror();
    }
    drawrooms(e.x, e.y, e.z, (int16_t)e.ang, e.horiz, (int16_t)e.sect);
    drawmasks();
}

}  // namespace

// The reflection drawn and flipped only where the floor mirrors can show
// leaves the same frames as the whole reflection under the whole view, from
// eyes around the default board's pool, in whole and partial windows and
// in tiles, with a sprite left out and the sprites edited on the way, and
// with the wall mirrors drawn after it, whose pictures can show the pool. A
// part of the window a few pixels too small must show in some of them.
TEST_F(Reflection, TheReflectionWhereTheMirrorShowsGivesTheWholeReflectionsFrames)
{
    struct sizecase {
        int32_t w, h, views;
    };
    const sizecase sizes[] = {{320, 200, 600}, {640, 480, 200}, {1024, 768, 60}, {1600, 1200, 30}};
    for (const sizecase &sz : sizes) {
        start(sz.w, sz.h);
        int32_t sx, sy, sz0;
        int16_t sang, ssect;
        ASSERT_EQ(loadboard((char *)"cinderholt.map", &sx, &sy, &sz0, &sang, &ssect), 0);
        tilesizx[MIRRORFLOORTILE] = tilesizy[MIRRORFLOORTILE] = 0;
        int16_t walls[8];
        const int32_t nwalls = makewallmirrors(walls, 8);
        ASSERT_GT(nwalls, 0);
        int16_t mirrors[16];
        int32_t n = 0;
        for (int32_t s = 0; s < numsectors && n < 16; s++)
            if (sector[s].floorpicnum == MIRRORFLOORTILE) mirrors[n++] = (int16_t)s;
        ASSERT_GT(n, 0);
        // The sectors near the pools, where the eye stands.
        std::vector<int32_t> near;
        for (int32_t s = 0; s < numsectors; s++) {
            const walltype &a = wall[sector[s].wallptr];
            for (int32_t m = 0; m < n; m++) {
                const walltype &b = wall[sector[mirrors[m]].wallptr];
                if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < 6000) {
                    near.push_back(s);
                    break;
                }
            }
        }
        ASSERT_FALSE(near.empty());
        // And the pools' own neighbours, where most eyes stand.
        std::vector<int32_t> next;
        for (int32_t m = 0; m < n; m++)
            for (int32_t w = sector[mirrors[m]].wallptr; w < sector[mirrors[m]].wallptr + sector[mirrors[m]].wallnum;
                 w++)
                if (wall[w].nextsector >= 0) next.push_back(wall[w].nextsector);
        ASSERT_FALSE(next.empty());

        std::vector<int16_t> sprites;
        for (int32_t i = 0; i < MAXSPRITES; i++)
            if (sprite[i].statnum < MAXSTATUS) sprites.push_back((int16_t)i);
        ASSERT_FALSE(sprites.empty());
        rng r(sz.w * 31 + sz.h);
        if (waloff[VIEWTILE] == 0) {
            ASSERT_NE(allocatepermanenttile(VIEWTILE, 320, 320), 0);
        }
        int32_t seen = 0, partial = 0, shown = 0;
        for (int32_t v = 0; v < sz.views; v++) {
            eyeview e{};
            const std::vector<int32_t> &from = r.one(3) ? near : next;
            e.sect = from[(size_t)r.in(0, (int32_t)from.size() - 1)];
            int32_t cz, fz;
            if (!pointinsector(r, e.sect, 1024, &e.x, &e.y, &cz, &fz)) continue;
            e.z = r.in(cz + 256, fz - 512);
            e.horiz = r.in(-40, 240), e.clock = r.in(0, 5000);
            e.hidden = sprites[(size_t)r.in(0, (int32_t)sprites.size() - 1)];
            // Most eyes look about towards a pool, the rest anywhere.
            const walltype &aim = wall[sector[mirrors[r.in(0, n - 1)]].wallptr];
            e.ang =
                r.one(4) ? r.in(0, 2047) : (getangle(aim.x + 256 - e.x, aim.y + 256 - e.y) + r.in(-300, 300)) & 2047;
            int32_t x1, y1, x2, y2;
            randomwindow(r, framesize{sz.w, sz.h, 0}, &x1, &y1, &x2, &y2);
            setview(x1, y1, x2, y2);
            // Now and then into a tile, narrowed as a tilted view narrows it.
            const bool intile = r.one(4);
            size_t bytes = (size_t)bytesperline * ydim;
            if (intile) {
                const int32_t tx = r.one(2) ? 100 : 160, ty = 160;
                setviewtotile(VIEWTILE, tx, ty);
                ASSERT_GT(setviewcnt, 0);
                setaspect(r.in(40000, 65536), yxaspect);
                x1 = y1 = 0, x2 = ty - 1, y2 = tx - 1;
                bytes = (size_t)tx * ty;
            }
            // The mirror the game reflects in: the one whose first wall is nearest.
            int16_t mirror = mirrors[0];
            int64_t best = INT64_MAX;
            for (int32_t m = 0; m < n; m++) {
                const walltype &w = wall[sector[mirrors[m]].wallptr];
                const int64_t d = std::abs((int64_t)w.x - e.x) + std::abs((int64_t)w.y - e.y);
                if (d <= best) best = d, mirror = mirrors[m];
            }

            mirrorframe(e, mirror, nullptr, bytes, walls, nwalls);
            const bool inview = mirrorseen();
            const std::vector<uint8_t> want(frame(), frame() + bytes);
            const reflectrect rect = reflectionpart(mirrors, n, walls, nwalls, e.x, e.y, e.z, (int16_t)e.ang, e.horiz);
            mirrorframe(e, mirror, &rect, bytes, walls, nwalls);
            int32_t wrong = 0;
            for (size_t i = 0; i < bytes; i++) wrong += frame()[i] != want[i];
            EXPECT_EQ(wrong, 0) << sz.w << "x" << sz.h << (intile ? " in a tile" : "") << " view " << v << " at " << e.x
                                << "," << e.y << "," << e.z << " angle " << e.ang << " horizon " << e.horiz
                                << " window " << x1 << "," << y1 << ".." << x2 << "," << y2 << ": part " << rect.x1
                                << "," << rect.y1 << ".." << rect.x2 << "," << rect.y2;
            if (!inview) {
                if (intile) setviewback();
                continue;
            }
            seen++;
            if (rect.x2 - rect.x1 < x2 - x1 || rect.y2 - rect.y1 < y2 - y1) partial++;
            // Four pixels off every side: the pool must show there somewhere.
            const reflectrect small{rect.x1 + 4, rect.y1 + 4, rect.x2 - 4, rect.y2 - 4};
            mirrorframe(e, mirror, &small, bytes, walls, nwalls);
            bool differs = false;
            for (size_t i = 0; i < bytes && !differs; i++) differs = frame()[i] != want[i];
            shown += differs;
            if (intile) setviewback();
        }
        EXPECT_GE(seen, sz.views / 8) << sz.w << "x" << sz.h << ": too few views see the pool";
        EXPECT_GT(partial, 0) << sz.w << "x" << sz.h << ": every view took the whole window";
        EXPECT_GT(shown, 0) << sz.w << "x" << sz.h << ": a part too small went unnoticed";
    }
}
