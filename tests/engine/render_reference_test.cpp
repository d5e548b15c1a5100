// Fixed sets of views of every built board at the four frame sizes, each
// frame hashed whole: the opaque view, the sprites and masked walls over
// it, and now and then a mirror drawn first and flipped. The hashes were
// taken from the renderer as it drew before its inner workings were sped
// up (and taken again, with the renderer's output checked unchanged on the
// old art, when the skies and the monster's model were redrawn, and for
// the default board's views that see its exit); any change
// to a single pixel of any of these frames fails here. A change that is
// meant to alter the picture updates the table with the values the failure
// prints.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/gridboard.h"
#include "tests/engine/renderfixture.h"

using namespace view;

namespace {

struct reference {
    const char *board;  // "+crowd": the board's start sector filled with sprites
    int32_t w, h;
    uint64_t hash;
};

// clang-format off
constexpr reference REFERENCES[] = {
    {"cinderholt.map", 320, 200, 0xe1978ea3135f5dabull},
    {"cinderholt.map+crowd", 320, 200, 0x3987b3e3b4f5c984ull},
    {"stress.map", 320, 200, 0xc6050f77f1d8b3feull},
    {"room.map", 320, 200, 0xb3f802c1997179e7ull},
    {"pillar.map", 320, 200, 0x5fcbb24080176af2ull},
    {"slope.map", 320, 200, 0x8dbdcc85b66c4950ull},
    {"tworooms.map", 320, 200, 0xfc7a99649c162ed6ull},
    {"grid", 320, 200, 0x5dedae8369956d42ull},
    {"cinderholt.map", 640, 480, 0xcb401296006fd3dcull},
    {"cinderholt.map+crowd", 640, 480, 0x5efd9570b67b28f5ull},
    {"stress.map", 640, 480, 0xee216672b1c30ba0ull},
    {"room.map", 640, 480, 0x6ebe7e998e884163ull},
    {"pillar.map", 640, 480, 0x134e8010ebcc06d2ull},
    {"slope.map", 640, 480, 0xace93d57996f93afull},
    {"tworooms.map", 640, 480, 0x0a0dcbeea5a0e042ull},
    {"grid", 640, 480, 0x04bc15e3cdff6dd9ull},
    {"cinderholt.map", 1024, 768, 0x332a3784b504847full},
    {"cinderholt.map+crowd", 1024, 768, 0x64a7c1aff5e6190full},
    {"stress.map", 1024, 768, 0x68a734a0a331f8c2ull},
    {"room.map", 1024, 768, 0x861e642eeb28139dull},
    {"pillar.map", 1024, 768, 0x2fc012698b64ce4bull},
    {"slope.map", 1024, 768, 0x8143b7927f576b49ull},
    {"tworooms.map", 1024, 768, 0x74eb51668823494aull},
    {"grid", 1024, 768, 0xef61ffce0585bad8ull},
    {"cinderholt.map", 1600, 1200, 0xf7ff6b55e20970a5ull},
    {"cinderholt.map+crowd", 1600, 1200, 0x851d5994e2f8e902ull},
    {"stress.map", 1600, 1200, 0xe82651edf33e7851ull},
    {"room.map", 1600, 1200, 0xc683f1ffeb99b8cfull},
    {"pillar.map", 1600, 1200, 0x8a48712de9227effull},
    {"slope.map", 1600, 1200, 0x3b9fb19d4df2382dull},
    {"tworooms.map", 1600, 1200, 0x0686e2b9b9e85e8dull},
    {"grid", 1600, 1200, 0xa27289dfea4a6688ull},
};
// clang-format on

struct sizecase {
    int32_t w, h, views;
};
constexpr sizecase SIZES[] = {{320, 200, 200}, {640, 480, 60}, {1024, 768, 24}, {1600, 1200, 16}};
constexpr const char *BOARDS[] = {"cinderholt.map", "cinderholt.map+crowd", "stress.map", "room.map", "pillar.map",
                                  "slope.map",      "tworooms.map",         "grid"};

// FNV-1a over bytes, carried from one frame to the next.
uint64_t fnv(uint64_t h, const uint8_t *p, size_t n)
{
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

class ReferenceViews : public ViewTest {
protected:
    // 384 sprites on a grid over the start sector: face, wall, floor and
    // voxel sprites in turn, some translucent, some one-sided, some
    // flipped, with the tiles of the board's own sprites.
    void addcrowd(int32_t sx, int32_t sy, int16_t ssect)
    {
        int16_t pics[64];
        int32_t npics = 0;
        for (int32_t i = 0; i < MAXSPRITES && npics < 64; i++)
            if (sprite[i].statnum < MAXSTATUS && sprite[i].xrepeat > 0) pics[npics++] = sprite[i].picnum;
        if (npics == 0) pics[npics++] = 0;
        int32_t n = 0;
        for (int32_t dy = -1536; dy <= 1536 && n < 384; dy += 128)
            for (int32_t dx = -1536; dx <= 1536 && n < 384; dx += 128) {
                const int32_t x = sx + dx, y = sy + dy;
                if (inside(x, y, ssect) != 1) continue;
                const int32_t k = insertsprite(ssect, 0);
                ASSERT_GE(k, 0);
                spritetype &s = sprite[k];
                s.x = x, s.y = y;
                s.z = getflorzofslope(ssect, x, y) - (n % 3) * 1024;
                s.cstat = (int16_t)(((n & 3) << 4) | ((n & 12) == 0 ? 2 : 0) | ((n & 16) ? 4 : 0) |
                                    ((n % 7) == 0 ? 64 : 0) | ((n % 5) == 0 ? 128 : 0));
                s.picnum = (n & 3) == 3 ? (int16_t)((n >> 2) & 1) : pics[n % npics];
                s.xrepeat = (uint8_t)(16 + (n % 4) * 8);
                s.yrepeat = (uint8_t)(16 + (n % 3) * 12);
                s.ang = (int16_t)((n * 160) & 2047);
                s.shade = (int8_t)(n % 24 - 4);
                s.pal = 0;
                s.owner = -1;
                n++;
            }
    }

    // A portal of the board to reflect in, or -1.
    static int32_t someportal(rng &r)
    {
        for (int32_t tries = 0; tries < 256; tries++) {
            const int32_t w = r.in(0, numwalls - 1);
            if (wall[w].nextsector >= 0) return w;
        }
        return -1;
    }

    // Hashes the views of one board at one frame size.
    uint64_t views(const char *board, const sizecase &fs)
    {
        std::string name = board;
        const bool crowd = name.size() > 6 && name.compare(name.size() - 6, 6, "+crowd") == 0;
        if (crowd) name.resize(name.size() - 6);
        int32_t sx = 0, sy = 0, sz = 0;
        int16_t sang = 0, ssect = 0;
        if (name == "grid") {
            // 1024 sectors, seen from a corner across the whole board.
            if (!gridboard::make(32)) {
                ADD_FAILURE() << "cannot build the grid board";
                return 0;
            }
            sx = sy = gridboard::CELL / 2, sang = 256, ssect = 0;
            sz = sector[0].floorz - 8192;
        } else if (loadboard(name.data(), &sx, &sy, &sz, &sang, &ssect) != 0 || numsectors <= 0) {
            ADD_FAILURE() << board << ": cannot load the board";
            return 0;
        }
        if (crowd) addcrowd(sx, sy, ssect);

        rng r(fnv(0xcbf29ce484222325ull, (const uint8_t *)board, name.size() + (crowd ? 6 : 0)) ^
              (uint64_t)(fs.w * 10000 + fs.h));
        uint64_t h = 0xcbf29ce484222325ull;
        const size_t bytes = (size_t)bytesperline * ydim;
        for (int32_t v = 0; v < fs.views; v++) {
            int32_t x = sx, y = sy, z = sz, ang = sang, horiz = 100, sect = ssect;
            int32_t x1 = 0, y1 = 0, x2 = fs.w - 1, y2 = fs.h - 1;
            if (v > 0) {
                sect = r.in(0, numsectors - 1);
                int32_t cz, fz;
                if (!pointinsector(r, sect, 512, &x, &y, &cz, &fz)) continue;
                z = r.in(cz + 128, fz - 128);
                ang = r.in(0, 2047);
                horiz = r.in(-100, 300);
                const framesize f{fs.w, fs.h, 0};
                randomwindow(r, f, &x1, &y1, &x2, &y2);
            }
            setview(x1, y1, x2, y2);
            totalclock.store(v * 37, std::memory_order_relaxed);
            fill(255);
            const int32_t mw = v > 0 && r.one(3) ? someportal(r) : -1;
            if (mw >= 0) {
                int32_t tx = x, ty = y;
                int16_t ta = (int16_t)ang;
                preparemirror(x, y, z, (int16_t)ang, horiz, (int16_t)mw, wall[mw].nextsector, &tx, &ty, &ta);
                drawrooms(tx, ty, z, ta, horiz, (int16_t)(wall[mw].nextsector | MAXSECTORS));
                drawmasks();
                completemirror();
            }
            drawrooms(x, y, z, (int16_t)ang, horiz, (int16_t)sect);
            drawmasks();
            h = fnv(h, frame(), bytes);
        }
        return h;
    }

    void expectsize(int32_t si)
    {
        const sizecase &fs = SIZES[si];
        start(fs.w, fs.h);
        qloadkvx(0, "voxel000.kvx");
        qloadkvx(1, "voxel001.kvx");
        for (const char *b : BOARDS) {
            const uint64_t got = views(b, fs);
            bool found = false;
            for (const reference &ref : REFERENCES) {
                if (std::string(ref.board) != b || ref.w != fs.w || ref.h != fs.h) continue;
                found = true;
                EXPECT_EQ(got, ref.hash) << b << " at " << fs.w << "x" << fs.h;
            }
            if (!found) ADD_FAILURE() << b << " at " << fs.w << "x" << fs.h << ": no reference";
            if (!found || HasFailure()) std::printf("    {\"%s\", %d, %d, 0x%016" PRIx64 "ull},\n", b, fs.w, fs.h, got);
        }
    }
};

}  // namespace

TEST_F(ReferenceViews, At320x200EveryFrameIsUnchanged) { expectsize(0); }
TEST_F(ReferenceViews, At640x480EveryFrameIsUnchanged) { expectsize(1); }
TEST_F(ReferenceViews, At1024x768EveryFrameIsUnchanged) { expectsize(2); }
TEST_F(ReferenceViews, At1600x1200EveryFrameIsUnchanged) { expectsize(3); }
