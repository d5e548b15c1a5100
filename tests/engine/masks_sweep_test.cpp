// A sweep of random views over every built board after it has been filled
// with sprites of every kind and flag (face, wall, floor and voxel;
// translucent, flipped, one-sided, centred; odd tiles, palettes, repeats and
// offsets; the voxel sprites mostly with the build's two models) and with masked walls (translucent and flipped too), at the four
// frame sizes the game offers, through random windows: each frame is
// drawn with the opaque pass and the masked pass, and each map view with
// drawmapview. Nothing may be written outside the window and the masked
// lists must end empty. Run under the sanitizers this is the search for
// stray reads and writes and for overflow in the masked pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"

using namespace view;

namespace {

class MaskSweep : public ViewTest {
protected:
    std::vector<int16_t> tiles;  // tiles with pixels

    void listtiles()
    {
        tiles.clear();
        for (int32_t t = 0; t < MAXTILES; t++)
            if (tilesizx[t] > 0 && tilesizy[t] > 0) tiles.push_back((int16_t)t);
    }

    static bool pointin(rng &r, int32_t s, int32_t *px, int32_t *py)
    {
        int32_t cz, fz;
        return pointinsector(r, s, 0, px, py, &cz, &fz);
    }

    int16_t tile(rng &r)
    {
        if (r.one(40)) return (int16_t)r.in(-100, 32767);  // outside the table or without pixels
        return tiles[(size_t)r.in(0, (int32_t)tiles.size() - 1)];
    }

    // Sprites of every kind all over the board, and every portal masked
    // now and then.
    void furnish(rng &r, int32_t count)
    {
        static const int16_t kinds[] = {0, 16, 32, 48};
        for (int32_t k = 0; k < count; k++) {
            const int32_t s = r.in(0, numsectors - 1);
            int32_t x, y;
            if (!pointin(r, s, &x, &y)) continue;
            int32_t cz, fz;
            getzsofslope((int16_t)s, x, y, &cz, &fz);
            spritetype f{};
            f.cstat = (int16_t)(kinds[r.in(0, 3)] | (r.in(0, 1) * 2) | (r.in(0, 1) * 4) | (r.in(0, 1) * 8) |
                                (r.in(0, 1) * 64) | (r.in(0, 1) * 128) | (r.in(0, 1) * 512));
            f.picnum = tile(r);
            // Voxel sprites mostly name the two models the build makes.
            if ((f.cstat & 48) == 48 && !r.one(8)) f.picnum = (int16_t)r.in(0, 1);
            f.shade = (int8_t)r.in(-128, 127);
            f.pal = (uint8_t)(r.one(4) ? r.in(0, 255) : 0);
            f.xrepeat = (uint8_t)(r.one(10) ? r.in(0, 255) : r.in(8, 64));
            f.yrepeat = (uint8_t)(r.one(10) ? r.in(0, 255) : r.in(8, 64));
            f.xoffset = (int8_t)r.in(-128, 127);
            f.yoffset = (int8_t)r.in(-128, 127);
            f.ang = (int16_t)r.in(0, 2047);
            f.owner = -1;
            const int32_t z = r.one(10) ? r.in(cz - 65536, fz + 65536) : r.in(cz, fz);
            const int32_t n = bb::addsprite(x, y, z, s, r.in(0, 9), &f);
            if (n < 0) break;
        }
        for (int32_t w = 0; w < numwalls; w++) {
            if (wall[w].nextsector < 0 || !r.one(3)) continue;
            wall[w].cstat = (int16_t)((wall[w].cstat & ~(16 | 32)) | 16 | (r.in(0, 1) * 4) | (r.in(0, 1) * 128) |
                                      (r.in(0, 1) * 256) | (r.in(0, 1) * 512));
            wall[w].overpicnum = tile(r);
        }
    }

    int32_t outsidewrites()
    {
        int32_t n = 0;
        for (int32_t py = 0; py < ydim; py++)
            for (int32_t px = 0; px < xdim; px++) {
                const bool in = px >= windowx1 && px <= windowx2 && py >= windowy1 && py <= windowy2;
                if (!in && at(px, py) != 255) n++;
            }
        return n;
    }

    // Views per board at each frame size; returns the views drawn.
    int32_t sweep(const std::vector<const char *> &boards, uint64_t seed)
    {
        const framesize sizes[] = {{320, 200, 60}, {640, 480, 24}, {1024, 768, 10}, {1600, 1200, 6}};
        rng r(seed);
        int32_t views = 0;
        for (const framesize &fs : sizes) {
            start(fs.w, fs.h);
            qloadkvx(0, "voxel000.kvx");
            qloadkvx(1, "voxel001.kvx");
            if (voxoff[0][0] == 0 || voxoff[1][0] == 0) {
                ADD_FAILURE() << "the build's voxel models did not load";
                return views;
            }
            listtiles();
            if (tiles.empty()) {
                ADD_FAILURE() << "no tiles";
                return views;
            }
            for (const char *b : boards) {
                std::string name = b;
                int32_t sx, sy, sz;
                int16_t sang, ssect;
                if (loadboard(name.data(), &sx, &sy, &sz, &sang, &ssect) != 0 || numsectors <= 0) {
                    ADD_FAILURE() << b << ": cannot load the board";
                    return views;
                }
                furnish(r, 600);
                for (int32_t done = 0, misses = 0; done < fs.views;) {
                    const int32_t s = r.in(0, numsectors - 1);
                    int32_t x, y;
                    if (!pointin(r, s, &x, &y)) {
                        if (++misses < 1000) continue;
                        ADD_FAILURE() << b << ": no room to stand found";
                        return views;
                    }
                    int32_t cz, fz;
                    getzsofslope((int16_t)s, x, y, &cz, &fz);
                    if (fz - cz < 512) continue;
                    const int32_t z = r.in(cz + 128, fz - 128), ang = r.in(0, 2047), horiz = r.in(-100, 300);
                    int32_t x1, y1, x2, y2;
                    randomwindow(r, fs, &x1, &y1, &x2, &y2);
                    setview(x1, y1, x2, y2);
                    const std::string where = std::string(b) + " " + std::to_string(fs.w) + "x" + std::to_string(fs.h) +
                                              " eye " + std::to_string(x) + "," + std::to_string(y) + "," +
                                              std::to_string(z) + " angle " + std::to_string(ang) + " horizon " +
                                              std::to_string(horiz);

                    fill(255);
                    automapping = 1;
                    drawrooms(x, y, z, (int16_t)ang, horiz, (int16_t)s);
                    drawmasks();
                    EXPECT_EQ(spritesortcnt, 0) << where;
                    EXPECT_EQ(maskwallcnt, 0) << where;
                    EXPECT_EQ(outsidewrites(), 0) << where;

                    // The map of what the view saw, at a random zoom and turn.
                    fill(255);
                    drawmapview(x, y, r.in(256, 65536), (int16_t)ang);
                    EXPECT_EQ(outsidewrites(), 0) << "map view of " << where;
                    automapping = 0;
                    done++;
                    views++;
                }
            }
        }
        return views;
    }
};

}  // namespace

TEST_F(MaskSweep, SpritesAndMaskedWallsNeverDrawOutsideTheWindow)
{
    EXPECT_GE(
        sweep({"room.map", "tworooms.map", "pillar.map", "slope.map", "cinderholt.map", "stress.map"}, 0x3a5c5eedull),
        500);
}
