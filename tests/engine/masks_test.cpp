// Sprites and masked walls over the opaque view: the back-to-front order
// (depth, then status number), the walls and masked walls that cover or
// show a sprite, one-sided sprites, the sprites too small to draw,
// translucency in both table orders, and the bad values a game may leave in
// the visible-sprite list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

constexpr uint8_t walltexel = 40, floortexel = 170, ceiltexel = 100;
constexpr int16_t spritetile = 9000, othertile = 9001, masktile = 9002, halvestile = 9003;
constexpr uint8_t spritetexel = 10, othertexel = 20, masktexel = 30, lefttexel = 60, righttexel = 80;

struct eye {
    int32_t x = 512, y = 2048, z = -4096, ang = 0, horiz = 100;
};

class Masks : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        noshading();
        maketile(1, 64, 64, walltexel);
        maketile(2, 64, 64, floortexel);
        maketile(3, 64, 64, ceiltexel);
        maketile(spritetile, 32, 32, spritetexel);
        maketile(othertile, 32, 32, othertexel);
        // Stripes two texels wide, every other one a hole.
        const intptr_t m = allocatepermanenttile(masktile, 64, 64);
        ASSERT_NE(m, 0);
        for (int32_t x = 0; x < 64; x++) memset((uint8_t *)m + x * 64, (x / 2) % 2 == 0 ? masktexel : 255, 64);
        // Left half one colour, right half another: shows a mirrored sprite.
        const intptr_t h = allocatepermanenttile(halvestile, 32, 32);
        ASSERT_NE(h, 0);
        for (int32_t x = 0; x < 32; x++) memset((uint8_t *)h + x * 32, x < 16 ? lefttexel : righttexel, 32);
        bb::clear();
    }

    // One room 8192 x 4096, the eye at its west end looking east.
    void oneroom() { ASSERT_EQ(room(0, 0, 8192, 4096, -8192, 0), 0); }

    // Two rooms side by side joined at x = 4096; the portal seen from the
    // west room is masked with the striped tile when mcstat is not 0.
    void tworooms(int16_t mcstat)
    {
        ASSERT_EQ(room(0, 0, 4096, 4096, -8192, 0), 0);
        ASSERT_EQ(room(4096, 0, 8192, 4096, -8192, 0), 1);
        ASSERT_EQ(bb::link(), 2);
        const int32_t w = bb::wallat(0, 0, 1);
        ASSERT_GE(w, 0);
        ASSERT_EQ(wall[w].nextsector, 1);
        wall[w].cstat = mcstat;
        wall[w].overpicnum = masktile;
    }

    int32_t addsprite(int32_t x, int32_t z, int16_t picnum, int16_t cstat, int32_t statnum = 0, uint8_t xrepeat = 32,
                      uint8_t yrepeat = 32, int16_t ang = 0)
    {
        spritetype f{};
        f.picnum = picnum;
        f.cstat = cstat;
        f.xrepeat = xrepeat;
        f.yrepeat = yrepeat;
        f.ang = ang;
        f.owner = -1;
        int16_t s = 0;
        updatesector(x, 2048, &s);
        return bb::addsprite(x, 2048, z, s, statnum, &f);
    }

    // The whole frame: the opaque world, then the masked pass. Nothing may
    // change outside the window, and both lists are empty afterwards.
    void frame(const eye &e = eye())
    {
        fill(255);
        drawrooms(e.x, e.y, e.z, (int16_t)e.ang, e.horiz, 0);
        drawmasks();
        EXPECT_EQ(spritesortcnt, 0);
        EXPECT_EQ(maskwallcnt, 0);
        int32_t outside = 0;
        for (int32_t py = 0; py < ydim; py++)
            for (int32_t px = 0; px < xdim; px++) {
                const bool in = px >= windowx1 && px <= windowx2 && py >= windowy1 && py <= windowy2;
                if (!in && at(px, py) != 255) outside++;
            }
        EXPECT_EQ(outside, 0) << "pixels written outside the window";
    }

    // The pixel at the window's centre column on the horizon row.
    uint8_t centre() { return at(windowx1 + (xdimen >> 1), windowy1 + globalhoriz); }

    int32_t count(uint8_t c)
    {
        int32_t n = 0;
        for (int32_t py = windowy1; py <= windowy2; py++)
            for (int32_t px = windowx1; px <= windowx2; px++) n += at(px, py) == c;
        return n;
    }
};

}  // namespace

TEST_F(Masks, AFaceSpriteShowsItsTileAndNothingOutsideTheWindow)
{
    oneroom();
    addsprite(2048, -2048, spritetile, 0);
    // Sprites that reach over every edge of a small window.
    addsprite(700, -2048, spritetile, 0, 0, 255, 255);
    setview(40, 30, 279, 169);
    frame();
    EXPECT_EQ(centre(), colour(spritetexel));
    setview(0, 0, 319, 199);
    frame();
    EXPECT_EQ(centre(), colour(spritetexel));
}

TEST_F(Masks, AFaceSpriteAtTheNearLimitIsNotDrawnButAWallSpriteIs)
{
    oneroom();
    // 4 units ahead: the depth is 4 * 16384 / 64 = 1024.
    addsprite(512 + 4, -2048, spritetile, 0);
    frame();
    EXPECT_EQ(count(colour(spritetexel)), 0);
    bb::clear();
    oneroom();
    addsprite(512 + 4, -2048, spritetile, 16);
    frame();
    EXPECT_GT(count(colour(spritetexel)), 0);
}

TEST_F(Masks, OfTwoSpritesAtOnePlaceTheLowerStatusNumberIsOnTop)
{
    struct order {
        int32_t first, second;  // status numbers, in the order added
        uint8_t want;
    };
    const order cases[] = {{5, 3, othertexel}, {3, 5, spritetexel}, {0, 1023, spritetexel}};
    for (const order &c : cases) {
        bb::clear();
        oneroom();
        addsprite(2048, -2048, spritetile, 0, c.first);
        addsprite(2048, -2048, othertile, 0, c.second);
        frame();
        EXPECT_EQ(centre(), colour(c.want)) << "status " << c.first << " then " << c.second;
    }
}

TEST_F(Masks, AMaskedWallShowsASpriteBehindItThroughItsHolesAndASpriteInFrontCoversIt)
{
    struct place {
        const char *what;
        int32_t x;
        bool behind;
    };
    const place cases[] = {{"behind", 5120, true}, {"in front", 3072, false}};
    for (const place &c : cases) {
        // Where the sprite alone lands on screen.
        bb::clear();
        tworooms(0);
        addsprite(c.x, -2048, spritetile, 0, 0, 64, 64);
        frame();
        const int32_t alone = count(colour(spritetexel));
        ASSERT_GT(alone, 100) << c.what;
        std::string where(xdim * ydim, 0);
        for (int32_t py = 0; py < ydim; py++)
            for (int32_t px = 0; px < xdim; px++) where[py * xdim + px] = at(px, py) == colour(spritetexel);

        bb::clear();
        tworooms(16);
        addsprite(c.x, -2048, spritetile, 0, 0, 64, 64);
        frame();
        int32_t sprite = 0, mask = 0, other = 0;
        for (int32_t py = 0; py < ydim; py++)
            for (int32_t px = 0; px < xdim; px++) {
                if (where[py * xdim + px] == 0) continue;
                const uint8_t v = at(px, py);
                if (v == colour(spritetexel))
                    sprite++;
                else if (v == colour(masktexel))
                    mask++;
                else
                    other++;
            }
        EXPECT_EQ(other, 0) << c.what;
        if (c.behind) {
            EXPECT_GT(sprite, alone / 4) << "seen through the holes";
            EXPECT_GT(mask, alone / 4) << "covered by the stripes";
        } else {
            EXPECT_EQ(sprite, alone) << "the sprite covers the masked wall";
        }
        EXPECT_GT(count(colour(masktexel)), 0) << c.what << ": the masked wall is drawn";
    }
}

TEST_F(Masks, ASpriteBehindAMaskedWallIsDrawnBeforeItEvenWhenAFartherSpriteIsInFront)
{
    // A diamond cage in a long room, its north-west face masked. Sprite X
    // stands in the cage behind that face; sprite Y stands outside, on the
    // eye's side of the face's line but deeper than X, so Y comes first in
    // depth order while X must still go before the masked wall.
    const bb::loop cage = {{2560, 2048}, {3072, 1536}, {3584, 2048}, {3072, 2560}};
    for (const bool masked : {false, true}) {
        bb::clear();
        sectortype sf{};
        sf.floorpicnum = 2;
        sf.ceilingpicnum = 3;
        walltype wf{};
        wf.picnum = 1;
        wf.xrepeat = wf.yrepeat = 8;
        ASSERT_EQ(bb::addsector({{{0, 0}, {8192, 0}, {8192, 4096}, {0, 4096}}, cage}, -8192, 0, &sf, &wf), 0);
        ASSERT_EQ(bb::addsector({cage}, -8192, 0, &sf, &wf), 1);
        ASSERT_EQ(bb::link(), 8);
        // The hole runs the other way round: this wall goes from (3072,
        // 1536) to the west tip.
        const int32_t w = bb::wallat(0, 1, 1);
        ASSERT_EQ(wall[wall[w].point2].x, 2560);
        ASSERT_EQ(wall[wall[w].point2].y, 2048);
        if (masked) {
            wall[w].cstat = 16;
            wall[w].overpicnum = masktile;
        }
        addsprite(3072, -2048, spritetile, 0, 0, 32, 32);
        sprite[bb::addsprite(3200, 1300, -2048, 0, 0, nullptr)].picnum = othertile;
        // The first sprite stands at (3072, 1800).
        sprite[0].y = 1800;
        frame();
        EXPECT_GT(count(colour(othertexel)), 0) << "the sprite outside the cage";
        if (!masked) {
            ASSERT_GT(count(colour(spritetexel)), 50);
        } else {
            EXPECT_GT(count(colour(masktexel)), 0);
            // X shows only through the holes: its columns alternate.
            const int32_t row = windowy1 + globalhoriz;
            int32_t changes = 0;
            for (int32_t x = windowx1; x < windowx2; x++)
                changes += (at(x, row) == colour(spritetexel)) != (at(x + 1, row) == colour(spritetexel));
            EXPECT_GE(changes, 4) << "the stripes cross the sprite behind them";
        }
    }
}

TEST_F(Masks, AWallInFrontCutsSpritesAndMaskedWalls)
{
    // A pillar 128 wide on the line of sight, in front of a wide face or
    // wall sprite standing on the floor (its top at eye level) and of the
    // masked wall above it.
    for (const int16_t kind : {0, 16})
        for (const bool pillar : {false, true}) {
            bb::clear();
            sectortype sf{};
            sf.floorpicnum = 2;
            sf.ceilingpicnum = 3;
            walltype wf{};
            wf.picnum = 1;
            wf.xrepeat = wf.yrepeat = 8;
            std::vector<bb::loop> loops = {{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}}};
            if (pillar) loops.push_back({{1472, 1984}, {1600, 1984}, {1600, 2112}, {1472, 2112}});
            ASSERT_EQ(bb::addsector(loops, -8192, 0, &sf, &wf), 0);
            ASSERT_EQ(room(4096, 0, 8192, 4096, -8192, 0), 1);
            ASSERT_EQ(bb::link(), 2);
            const int32_t w = bb::wallat(0, 0, 1);
            wall[w].cstat = 16;
            wall[w].overpicnum = masktile;
            addsprite(3072, 0, spritetile, kind, 0, 128, 32);
            frame();
            const int32_t cx = windowx1 + (xdimen >> 1), low = windowy1 + globalhoriz + 8;
            if (!pillar) {
                EXPECT_EQ(at(cx, low), colour(spritetexel)) << "kind " << kind;
            } else {
                EXPECT_EQ(at(cx, low), colour(walltexel))
                    << "kind " << kind << ": the pillar hides the sprite's middle";
            }
            EXPECT_EQ(at(cx + 18, low), colour(spritetexel))
                << "kind " << kind << ": beside the pillar the sprite shows";
            bool stripes = false;
            for (int32_t dx = -6; dx <= 6; dx++) {
                const uint8_t v = at(cx + dx, windowy1 + globalhoriz - 5);
                if (v == colour(masktexel)) stripes = true;
                if (pillar) {
                    EXPECT_EQ(v, colour(walltexel)) << "column " << dx << " of the pillar";
                }
            }
            EXPECT_EQ(stripes, !pillar) << "the masked wall over the pillar's columns";
        }
}

TEST_F(Masks, OneSidedWallSpritesVanishFromBehindAndTwoSidedOnesShowMirrored)
{
    // Angles 0 and 1024 turn the sprite's face towards and away from the eye.
    uint8_t left[2];
    bool seen[2];
    for (int32_t a = 0; a <= 1; a++) {
        bb::clear();
        oneroom();
        addsprite(2048, -2048, halvestile, 16, 0, 64, 64, (int16_t)(a * 1024));
        frame();
        left[a] = at(windowx1 + (xdimen >> 1) - 10, windowy1 + globalhoriz);
        EXPECT_TRUE(left[a] == colour(lefttexel) || left[a] == colour(righttexel)) << "angle " << a * 1024;

        bb::clear();
        oneroom();
        addsprite(2048, -2048, halvestile, 16 | 64, 0, 64, 64, (int16_t)(a * 1024));
        frame();
        seen[a] = count(colour(lefttexel)) + count(colour(righttexel)) > 0;
    }
    EXPECT_NE(left[0], left[1]) << "seen from behind the halves change sides";
    EXPECT_NE(seen[0], seen[1]) << "a one-sided sprite shows from one side only";
}

TEST_F(Masks, OneSidedFloorSpritesShowOnlyFromTheirSide)
{
    struct side {
        int16_t cstat;
        int32_t eyez;
        bool seen;
    };
    // The sprite lies at z = -3000; the eye is above it at -6000 and below
    // it at -500.
    const side cases[] = {
        {32, -6000, true},           {32, -500, true},          {32 | 64, -6000, true}, {32 | 64, -500, false},
        {32 | 64 | 8, -6000, false}, {32 | 64 | 8, -500, true},
    };
    for (const side &c : cases) {
        bb::clear();
        oneroom();
        addsprite(2048, -3000, spritetile, c.cstat, 0, 128, 128);
        eye e;
        e.z = c.eyez;
        frame(e);
        EXPECT_EQ(count(colour(spritetexel)) > 0, c.seen) << "cstat " << c.cstat << " eye at " << c.eyez;
    }
}

TEST_F(Masks, AFaceSpriteTooSmallToCoverAPixelIsSkipped)
{
    // A tile 64 x 256 at xrepeat 255 and yrepeat 1, 4096 ahead: 127 pixels
    // wide but two rows of 1/256 short of the limit, so nothing is drawn;
    // four times as tall it is drawn.
    const intptr_t p = allocatepermanenttile(9010, 64, 256);
    ASSERT_NE(p, 0);
    memset((void *)p, spritetexel, 64 * 256);
    struct size {
        uint8_t yrepeat;
        bool seen;
    };
    for (const size &c : {size{1, false}, size{4, true}}) {
        bb::clear();
        oneroom();
        spritetype f{};
        f.picnum = 9010;
        f.xrepeat = 255;
        f.yrepeat = c.yrepeat;
        f.cstat = 128;
        f.owner = -1;
        bb::addsprite(512 + 4096, 2048, -4096, 0, 0, &f);
        frame();
        EXPECT_EQ(count(colour(spritetexel)) > 0, c.seen) << "yrepeat " << (int)c.yrepeat;
    }
}

TEST_F(Masks, TranslucencyBlendsInBothTableOrders)
{
    // The palette's own table blends both ways alike: an uneven one tells
    // the orders apart.
    ASSERT_NE(transluc, nullptr);
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = 0; j < 256; j++) transluc[i * 256 + j] = (uint8_t)(i + 2 * j);
    const uint8_t dest = colour(walltexel), src = colour(spritetexel), msrc = colour(masktexel);
    struct blend {
        const char *what;
        bool sprite;
        int16_t cstat;
        uint8_t want;
    };
    const blend cases[] = {
        {"sprite", true, 2, transluc[dest * 256 + src]},
        {"sprite, reverse", true, 2 | 512, transluc[src * 256 + dest]},
        {"masked wall", false, 16 | 128, transluc[dest * 256 + msrc]},
        {"masked wall, reverse", false, 16 | 128 | 512, transluc[msrc * 256 + dest]},
    };
    ASSERT_NE(cases[0].want, cases[1].want);
    ASSERT_NE(cases[2].want, cases[3].want);
    for (const blend &c : cases) {
        bb::clear();
        if (c.sprite) {
            oneroom();
            addsprite(8000, -2048, spritetile, c.cstat, 0, 64, 64);
            frame();
            EXPECT_EQ(centre(), c.want) << c.what;
        } else {
            tworooms(c.cstat);
            frame();
            // Stripes blend over the far wall, holes leave it.
            int32_t blended = 0;
            for (int32_t dx = -6; dx <= 6; dx++) {
                const uint8_t v = at(windowx1 + (xdimen >> 1) + dx, windowy1 + globalhoriz);
                EXPECT_TRUE(v == c.want || v == dest) << c.what << " column " << dx;
                blended += v == c.want;
            }
            EXPECT_GT(blended, 0) << c.what;
        }
    }
}

TEST_F(Masks, BadValuesInTheSpriteListAreDrawnSafely)
{
    // A shade table that was never made: palette 0 instead.
    oneroom();
    ASSERT_EQ(palookup[77], nullptr);
    const int32_t s = addsprite(2048, -2048, spritetile, 0);
    sprite[s].pal = 77;
    frame();
    EXPECT_EQ(centre(), colour(spritetexel));

    // Tile numbers outside the table: tile 0.
    maketile(0, 32, 32, othertexel);
    for (const int16_t pic : {(int16_t)-1, (int16_t)9216, (int16_t)32767}) {
        sprite[s].pal = 0;
        sprite[s].picnum = pic;
        frame();
        EXPECT_EQ(centre(), colour(othertexel)) << "picnum " << pic;
    }

    // A count the game left past the table, a sprite moved out of the
    // board, an owner past the sprite table: nothing is read or written out
    // of bounds, and the lists end empty.
    sprite[s].picnum = spritetile;
    fill(255);
    drawrooms(512, 2048, -4096, 0, 100, 0);
    ASSERT_EQ(spritesortcnt, 1);
    tsprite[1] = tsprite[0];
    tsprite[1].sectnum = (int16_t)(numsectors + 5);
    tsprite[2] = tsprite[0];
    tsprite[2].owner = 30000;
    spritesortcnt = 3;
    automapping = 1;
    drawmasks();
    automapping = 0;
    EXPECT_EQ(spritesortcnt, 0);
    EXPECT_EQ(centre(), colour(spritetexel));
    drawrooms(512, 2048, -4096, 0, 100, 0);
    spritesortcnt = MAXSPRITESONSCREEN + 500;
    maskwallcnt = -3;
    drawmasks();
    EXPECT_EQ(spritesortcnt, 0);
    EXPECT_EQ(maskwallcnt, 0);
}

TEST_F(Masks, TilesOfAnySizeAreReadOnlyWithinThemselves)
{
    // A side that is no power of two is addressed as the next power of two:
    // a floor sprite 48 wide as 64 wide, a masked wall 48 high as 64 high.
    // The texels past the tile must never be read: the tile allocated just
    // after it holds a colour that would show them.
    struct shape {
        const char *what;
        int32_t w, h;
        bool floorsprite;
    };
    for (const shape &c : {shape{"floor sprite", 48, 64, true}, shape{"masked wall", 32, 48, false}}) {
        const intptr_t a = allocatepermanenttile(9020, c.w, c.h);
        const intptr_t b = allocatepermanenttile(9021, 64, 64);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        ASSERT_EQ(b - a, c.w * c.h) << "the two tiles lie side by side in the cache";
        memset((void *)a, spritetexel, (size_t)(c.w * c.h));
        memset((void *)b, othertexel, 64 * 64);
        int32_t stray = 0, drawn = 0;
        for (int32_t ang = 0; ang < 2048; ang += 37) {
            bb::clear();
            eye e;
            if (c.floorsprite) {
                oneroom();
                addsprite(2048, -1024, 9020, 32, 0, 128, 128, (int16_t)ang);
                e.z = -6000;
                e.horiz = 0;
            } else {
                tworooms(16);
                wall[bb::wallat(0, 0, 1)].overpicnum = 9020;
                e.ang = (ang & 511) - 256;
                e.horiz = ang & 255;
            }
            frame(e);
            stray += count(colour(othertexel));
            drawn += count(colour(spritetexel));
        }
        EXPECT_GT(drawn, 0) << c.what;
        EXPECT_EQ(stray, 0) << c.what;
    }
}
