// Level start: boards built in code, saved and prepared as the game does,
// then the effect lists, mirrors, sprites, map reveal and interpolation list
// they leave; the respawn search; the player sprite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "tests/game/tagboard.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using namespace tagboard;

// Sprites are numbered anew when a board is loaded: find one by its place.
int32_t spriteat(int32_t x, int32_t y)
{
    for (int32_t i = 0; i < MAXSPRITES; i++)
        if (sprite[i].statnum < MAXSTATUS && sprite[i].x == x && sprite[i].y == y) return i;
    return -1;
}

class Prepare : public ::testing::Test {
protected:
    void SetUp() override
    {
        loaddatatables();
        if (HasFatalFailure()) return;
        bb::clear();
    }

    // Saves the board built so far and prepares it as the game does, the
    // start in sector `start`.
    void prepare(int16_t start = 0, int32_t x = 512, int32_t y = 512)
    {
        std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".map";
        int32_t z = -1024;
        int16_t a = 0;
        ASSERT_EQ(saveboard(name.c_str(), &x, &y, &z, &a, &start), 0);
        bb::clear();
        snprintf(boardfilename, sizeof(boardfilename), "%s", name.c_str());
        prepareboard(boardfilename);
    }
};

TEST_F(Prepare, PlainSectorTagsFillTheirLists)
{
    // Slime floor, warp, x-panning and floor mirror: one sector each, in a row.
    const sectortype slime = tagged(4), warp = tagged(10, 3), xpan = tagged(11);
    sectortype mirrorfloor{};
    mirrorfloor.floorpicnum = 166;
    ASSERT_EQ(bb::addsector({square(0, 0, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({square(1024, 0, 1024)}, -8192, 0, &slime), 1);
    ASSERT_EQ(bb::addsector({square(2048, 0, 1024)}, -8192, 0, &warp), 2);
    ASSERT_EQ(bb::addsector({square(3072, 0, 1024)}, -8192, 0, &xpan), 3);
    ASSERT_EQ(bb::addsector({square(4096, 0, 1024)}, -8192, 0, &slime), 4);
    ASSERT_EQ(bb::addsector({square(5120, 0, 1024)}, -8192, 0, &mirrorfloor), 5);
    ASSERT_GT(bb::link(), 0);
    wall[bb::wallat(0, 0, 0)].lotag = 1;  // a y-panning wall
    wall[bb::wallat(3, 0, 2)].lotag = 1;
    prepare();

    EXPECT_EQ(floorpanningcnt, 2);
    EXPECT_EQ(floorpanninglist[0], 1);
    EXPECT_EQ(floorpanninglist[1], 4);
    EXPECT_EQ(warpsectorcnt, 1);
    EXPECT_EQ(warpsectorlist[0], 2);
    EXPECT_EQ(xpanningsectorcnt, 1);
    EXPECT_EQ(xpanningsectorlist[0], 3);
    EXPECT_EQ(floormirrorcnt, 1);
    EXPECT_EQ(floormirrorsector[0], 5);
    EXPECT_EQ(tilesizx[166], 0);
    ASSERT_EQ(ypanningwallcnt, 2);
    EXPECT_EQ(wall[ypanningwalllist[0]].lotag, 1);
    EXPECT_LT(ypanningwalllist[0], ypanningwalllist[1]);
    EXPECT_EQ(dragsectorcnt + swingcnt + revolvecnt + subwaytrackcnt + mirrorcnt, 0);

    // The level's start for every player, and a fresh level's state.
    for (int32_t p = 0; p < MAXPLAYERS; p++) {
        EXPECT_EQ(posx[p], 512);
        EXPECT_EQ(cursectnum[p], 0);
        EXPECT_EQ(health[p], 100);
        EXPECT_EQ(playersprite[p], -1);
        EXPECT_EQ(waterfountainwall[p], -1);
        EXPECT_EQ(dimensionmode[p], 3);
    }
    EXPECT_EQ(myx, 512);
    EXPECT_EQ(mycursectnum, 0);
    EXPECT_EQ(lockclock, 0);
    EXPECT_EQ(animatecnt, 0);
    EXPECT_EQ(startofdynamicinterpolations, numinterpolations);
}

TEST_F(Prepare, StartingTheLevelAgainBuildsTheSameLists)
{
    // Demo playback restarts the level: nothing may pile up from the last start.
    const sectortype rev = tagged(14);
    ASSERT_EQ(bb::addsector({square(0, 0, 4096), square(1024, 1024, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({square(1024, 1024, 1024)}, -8192, 0, &rev), 1);
    ASSERT_GT(bb::link(), 0);
    wall[0].lotag = 1;
    prepare(0, 100, 100);
    const int32_t interpolations = numinterpolations;
    ASSERT_EQ(ypanningwallcnt, 1);
    ASSERT_EQ(revolvecnt, 1);
    prepareboard(boardfilename);
    EXPECT_EQ(ypanningwallcnt, 1);
    EXPECT_EQ(revolvecnt, 1);
    EXPECT_EQ(numinterpolations, interpolations);
}

TEST_F(Prepare, MirrorsFacingOneSectorShareItsTile)
{
    // Room 0 has two mirror walls into room 1 and one into room 2.
    ASSERT_EQ(bb::addsector({{{0, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}, {0, 1024}}}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({{{0, 1024}, {1024, 1024}, {2048, 1024}, {2048, 2048}, {0, 2048}}}, -8192, 0), 1);
    ASSERT_EQ(bb::addsector({{{2048, 0}, {3072, 0}, {3072, 1024}, {2048, 1024}}}, -8192, 0), 2);
    ASSERT_GT(bb::link(), 0);
    const int32_t m1 = bb::wallat(0, 0, 2), m2 = bb::wallat(0, 0, 3), m3 = bb::wallat(0, 0, 1);
    for (int32_t w : {m1, m2, m3}) {
        wall[w].overpicnum = 165;
        wall[w].cstat |= 32;
    }
    ASSERT_EQ(wall[m1].nextsector, 1);
    ASSERT_EQ(wall[m3].nextsector, 2);
    // A wall with the picture but without the mirror bit stays a wall.
    wall[bb::wallat(2, 0, 0)].overpicnum = 165;
    prepare();

    ASSERT_EQ(mirrorcnt, 2);
    EXPECT_EQ(mirrorwall[0], m3);
    EXPECT_EQ(mirrorsector[0], 2);
    EXPECT_EQ(mirrorwall[1], m1);
    EXPECT_EQ(mirrorsector[1], 1);
    EXPECT_EQ(wall[m3].overpicnum, 4000);
    EXPECT_EQ(wall[m1].overpicnum, 4001);
    EXPECT_EQ(wall[m2].overpicnum, 4001) << "the second mirror into room 1 shares its tile";
    EXPECT_EQ(sector[1].ceilingpicnum, 4001);
    EXPECT_EQ(sector[1].floorpicnum, 4001);
    EXPECT_EQ(sector[1].floorstat & 1, 1);
    EXPECT_EQ(sector[0].floorstat & 1, 0);
    for (int32_t s : {1, 2})
        for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++) {
            EXPECT_EQ(wall[w].picnum, 165);
            EXPECT_EQ(wall[w].overpicnum, 165);
        }
    EXPECT_EQ(tilesizx[4000], 0);
    EXPECT_EQ(tilesizy[165], 0);
}

TEST_F(Prepare, RevolvingSectorTurnsAboutTheIntegerMeanOfItsPoints)
{
    // Negative sums: the mean is truncated toward zero, as integer division
    // does (-3 / 4 and -1 / 4 are 0, not -1). The revolving sector is a hole
    // of the room, so its points are shared through portals.
    const bb::loop rev = {{-1001, -1000}, {1000, -1000}, {1000, 1000}, {-1002, 999}};
    const sectortype tag = tagged(14);
    ASSERT_EQ(bb::addsector({square(-4096, -4096, 8192), rev}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({rev}, -8192, 0, &tag), 1);
    ASSERT_GT(bb::link(), 0);
    prepare(0, -3000, -3000);

    ASSERT_EQ(revolvecnt, 1);
    EXPECT_EQ(revolvesector[0], 1);
    EXPECT_EQ(revolvepivotx[0], 0);
    EXPECT_EQ(revolvepivoty[0], 0);
    EXPECT_EQ(revolveang[0], 0);
    for (int32_t k = 0; k < 4; k++) {
        const int32_t w = sector[1].wallptr + k;
        EXPECT_EQ(revolvex[0][k], wall[w].x);
        EXPECT_EQ(revolvey[0][k], wall[w].y);
        EXPECT_TRUE(interpolated(&wall[w].x) && interpolated(&wall[w].y));
        ASSERT_GE(wall[w].nextwall, 0);
        EXPECT_TRUE(interpolated(&wall[wall[w].nextwall].x));
    }
    EXPECT_EQ(startofdynamicinterpolations, numinterpolations);
}

TEST_F(Prepare, RevolvingSectorWithMoreWallsThanItsTableIsLeftOut)
{
    bb::loop many;
    for (int32_t k = 0; k < 17; k++)
        many.push_back({(int32_t)(sintable[k * 120 & 2047] >> 4), (int32_t)(sintable[(k * 120 + 512) & 2047] >> 4)});
    const sectortype tag = tagged(14);
    ASSERT_EQ(bb::addsector({square(-4096, -4096, 8192)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({many}, -8192, 0, &tag), 1);
    prepare(0, -3000, -3000);
    EXPECT_EQ(revolvecnt, 0);
}

TEST_F(Prepare, DragSectorRangeAndDirectionFromItsMarker)
{
    // A 1024 square sliding inside a 4096 room; the marker wall's point is
    // the square's bottom-right corner: it starts moving +x and +y.
    const sectortype drag = tagged(12);
    ASSERT_EQ(bb::addsector({square(0, 0, 4096), square(1024, 512, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({square(1024, 512, 1024)}, -8192, -512, &drag), 1);
    ASSERT_GT(bb::link(), 0);
    wall[bb::wallat(1, 0, 2)].lotag = 3;
    ASSERT_EQ(wall[sector[1].wallptr].nextsector, 0);
    prepare(0, 256, 256);

    ASSERT_EQ(dragsectorcnt, 1);
    EXPECT_EQ(dragsectorlist[0], 1);
    EXPECT_EQ(dragxdir[0], 16);
    EXPECT_EQ(dragydir[0], 16);
    // The first point may go from the room's corner to where the square's
    // far corner meets the room's far side.
    EXPECT_EQ(dragx1[0], 0);
    EXPECT_EQ(dragy1[0], 0);
    EXPECT_EQ(dragx2[0], 4096 - 1024);
    EXPECT_EQ(dragy2[0], 4096 - 1024);
    EXPECT_EQ(dragfloorz[0], -512);
    EXPECT_TRUE(interpolated(&sector[0].floorz));
    for (int32_t w = sector[0].wallptr; w < sector[0].wallptr + sector[0].wallnum; w++) {
        EXPECT_TRUE(interpolated(&wall[w].x) && interpolated(&wall[w].y));
        if (wall[w].nextwall >= 0) {
            EXPECT_TRUE(interpolated(&wall[wall[w].nextwall].y));
        }
    }
}

TEST_F(Prepare, DragDirectionsFollowTheMarkersCorner)
{
    struct row {
        int32_t corner;  // point of the marker wall, in the square's loop order
        int16_t xdir, ydir;
    };
    const row rows[] = {{0, -16, -16}, {1, 16, -16}, {2, 16, 16}, {3, -16, 16}};
    for (const row &r : rows) {
        bb::clear();
        const sectortype drag = tagged(12);
        ASSERT_EQ(bb::addsector({square(0, 0, 4096), square(1024, 512, 1024)}, -8192, 0), 0);
        ASSERT_EQ(bb::addsector({square(1024, 512, 1024)}, -8192, 0, &drag), 1);
        ASSERT_GT(bb::link(), 0);
        wall[bb::wallat(1, 0, r.corner)].lotag = 3;
        dragsectorcnt = 0;
        numinterpolations = 0;
        scansectortags();
        ASSERT_EQ(dragsectorcnt, 1);
        EXPECT_EQ(dragxdir[0], r.xdir) << "corner " << r.corner;
        EXPECT_EQ(dragydir[0], r.ydir) << "corner " << r.corner;
    }
}

TEST_F(Prepare, ADragSectorWithNothingAroundItIsLeftOut)
{
    const sectortype drag = tagged(12);
    ASSERT_EQ(bb::addsector({square(0, 0, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({square(2048, 0, 1024)}, -8192, 0, &drag), 1);
    prepare(0, 100, 100);
    EXPECT_EQ(dragsectorcnt, 0);
}

TEST_F(Prepare, SwingDoorsOfBothShapes)
{
    // Sector 0: the door is a notch of the outer loop; the lotag-4 wall is
    // the door's outer edge, hinged at its end point.
    const sectortype swing = tagged(13);
    ASSERT_EQ(
        bb::addsector({{{0, 0}, {1024, 0}, {1024, 64}, {2048, 64}, {2048, 0}, {3072, 0}, {3072, 1024}, {0, 1024}}},
                      -8192, 0, &swing),
        0);
    // Sector 1: a free-standing door, a four-wall pillar inside the room.
    ASSERT_EQ(bb::addsector({square(0, 2048, 4096), {{1024, 3000}, {2048, 3000}, {2048, 3064}, {1024, 3064}}}, -8192, 0,
                            &swing),
              1);
    const int32_t j0 = bb::wallat(0, 0, 2), j1 = bb::wallat(1, 1, 0);
    wall[j0].lotag = 4;
    wall[j1].lotag = 4;
    prepare(0, 512, 512);

    ASSERT_EQ(swingcnt, 2);
    // The notch: hinge at the end of j0, then j0 and the walls before it.
    EXPECT_EQ(swingwall[0][0], wall[j0].point2);
    EXPECT_EQ(swingwall[0][1], j0);
    EXPECT_EQ(swingwall[0][2], lastwall((int16_t)j0));
    EXPECT_EQ(swingwall[0][3], lastwall(swingwall[0][2]));
    EXPECT_EQ(swingwall[0][4], lastwall(swingwall[0][3]));
    EXPECT_EQ(swingangopen[0], 512);
    EXPECT_EQ(swingangopendir[0], 1);
    // The pillar: j1 and the next three walls of its loop.
    EXPECT_EQ(swingwall[1][0], j1);
    EXPECT_EQ(swingwall[1][1], wall[j1].point2);
    EXPECT_EQ(swingwall[1][2], wall[wall[j1].point2].point2);
    EXPECT_EQ(swingangopen[1], 1536);
    EXPECT_EQ(swingangopendir[1], -1);
    for (int32_t i = 0; i < 2; i++) {
        EXPECT_EQ(swingsector[i], i);
        EXPECT_EQ(swingangclosed[i], 0);
        EXPECT_EQ(swingang[i], 0);
        EXPECT_EQ(swinganginc[i], 0);
        for (int32_t k = 0; k < 4; k++) {
            EXPECT_EQ(swingx[i][k], wall[swingwall[i][k]].x);
            EXPECT_EQ(swingy[i][k], wall[swingwall[i][k]].y);
        }
    }
}

TEST_F(Prepare, SubwayTrackStopsTrainsAndInterpolation)
{
    // Track: a long box whose edges carry stop marks at x = 1024, 12288
    // and, walking back along the bottom, 8192; the train (sector 1) is a
    // hole of it, its mark at x = 2560. Sector 2 lies outside the box.
    const sectortype track = tagged(15, 9);
    ASSERT_EQ(bb::addsector({{{0, 0}, {1024, 0}, {12288, 0}, {16384, 0}, {16384, 1024}, {8192, 1024}, {0, 1024}},
                             square(2048, 256, 512)},
                            -8192, 0, &track),
              0);
    ASSERT_EQ(bb::addsector({square(2048, 256, 512)}, -8192, -256), 1);
    ASSERT_EQ(bb::addsector({square(0, 1024, 1024)}, -8192, 0), 2);
    ASSERT_GT(bb::link(), 0);
    for (int32_t p : {1, 2, 5}) wall[bb::wallat(0, 0, p)].lotag = 5;
    wall[bb::wallat(0, 1, 1)].lotag = 5;  // the train's mark, (2560, 256)
    ASSERT_GE(bb::addsprite(2500, 500, 0, 1, 0), 0);
    ASSERT_GE(bb::addsprite(2500, 700, 0, 1, 1), 0);
    const int32_t holewall = bb::wallat(0, 1, 0), edgewall = bb::wallat(0, 0, 1);
    prepare(2, 512, 1500);
    const int32_t cargo = spriteat(2500, 500), refreshed = spriteat(2500, 700);

    ASSERT_EQ(subwaytrackcnt, 1);
    EXPECT_EQ(subwaytracksector[0][0], 0);
    ASSERT_EQ(subwaynumsectors[0], 2);
    EXPECT_EQ(subwaytracksector[0][1], 1);
    EXPECT_EQ(subwaystopcnt[0], 3);
    EXPECT_EQ(subwaystop[0][0], 1024);
    EXPECT_EQ(subwaystop[0][1], 8192);
    EXPECT_EQ(subwaystop[0][2], 12288);
    EXPECT_EQ(subwayx[0], 2560);
    EXPECT_EQ(subwaygoalstop[0], 0) << "1024 is nearer to 2560 than 8192";
    EXPECT_EQ(subwayvel[0], 64);
    EXPECT_EQ(subwaypausetime[0], 720);
    EXPECT_EQ(subwaytrackx1[0], 0);
    EXPECT_EQ(subwaytrackx2[0], 16384);
    EXPECT_EQ(subwaytracky2[0], 1024);
    // The train's floor differs from the track's: its planes align to its first wall.
    EXPECT_EQ(sector[1].floorstat & 64, 64);
    EXPECT_EQ(sector[1].ceilingstat & 64, 64);
    EXPECT_EQ(sector[2].floorstat & 64, 0);
    // Interpolated: the x of the track's walls inside the box (the hole),
    // of every train wall, and of the train's sprites whose list is not
    // refreshed by the tick (status 0 is, status 1 is not).
    for (int32_t w = sector[1].wallptr; w < sector[1].wallptr + 4; w++) EXPECT_TRUE(interpolated(&wall[w].x));
    EXPECT_TRUE(interpolated(&wall[holewall].x));
    EXPECT_FALSE(interpolated(&wall[edgewall].x));
    EXPECT_FALSE(interpolated(&wall[holewall].y));
    EXPECT_TRUE(interpolated(&sprite[cargo].x));
    EXPECT_FALSE(interpolated(&sprite[refreshed].x));
}

TEST_F(Prepare, SpritesAreSetUpByPicture)
{
    ASSERT_EQ(bb::addsector({square(0, 0, 4096)}, -8192, 0), 0);
    spritetype f{};
    f.xrepeat = f.yrepeat = 64;
    f.picnum = 114;
    const int32_t closed = bb::addsprite(100, 100, 0, 0, 5, &f);
    f.picnum = 115;
    const int32_t open = bb::addsprite(200, 100, 0, 0, 0, &f);
    f.picnum = 110;
    f.ang = 300;
    f.xrepeat = 40;
    f.yrepeat = 48;
    const int32_t monster = bb::addsprite(300, 100, 0, 0, 0, &f);
    const int32_t waking = bb::addsprite(400, 100, 0, 0, 1, &f);
    f.cstat = 128;
    const int32_t centred = bb::addsprite(500, 100, 0, 0, 0, &f);
    f = spritetype{};
    f.lotag = 3;
    const int32_t turner = bb::addsprite(600, 100, 0, 0, 0, &f);
    // Without art there is no cache to load tiles into: the sprites' own
    // set-up runs alone, with the monster picture's size as art would give it.
    tilesizx[110] = 32;
    tilesizy[110] = 64;
    preparesprites();
    tilesizx[110] = tilesizy[110] = 0;

    for (int32_t s : {closed, open}) {
        EXPECT_EQ(sprite[s].cstat & 0x101, 0x101);
        EXPECT_EQ(sprite[s].lotag, 96);
    }
    EXPECT_EQ(sprite[closed].statnum, 0);
    EXPECT_EQ(sprite[open].statnum, 10);
    EXPECT_EQ(sprite[monster].statnum, 2);
    EXPECT_EQ(sprite[waking].statnum, 1) << "a monster already awake stays so";
    EXPECT_EQ(sprite[monster].extra, 300);
    EXPECT_EQ(sprite[monster].lotag, (40 * 48) >> 5);
    EXPECT_EQ(sprite[monster].cstat & 0x181, 0x181);
    EXPECT_EQ(sprite[monster].clipdist, (32 * 40) >> 7);
    EXPECT_EQ(sprite[monster].z, -48 * 64 * 2) << "raised to stand centred on its z";
    EXPECT_EQ(sprite[centred].z, 0) << "already centred: not raised again";
    ASSERT_EQ(turnspritecnt, 1);
    EXPECT_EQ(turnspritelist[0], turner);
    EXPECT_EQ(osprite[open].x, 200);
}

TEST_F(Prepare, SearchmapShowsOnlyWhatIsReachable)
{
    ASSERT_EQ(bb::addsector({square(0, 0, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({square(1024, 0, 1024)}, -8192, 0), 1);
    ASSERT_EQ(bb::addsector({square(2048, 0, 1024)}, -8192, 0), 2);
    ASSERT_EQ(bb::addsector({square(8192, 0, 1024)}, -8192, 0), 3);  // apart
    ASSERT_GT(bb::link(), 0);
    ASSERT_GE(bb::addsprite(2500, 500, 0, 2, 0), 0);
    ASSERT_GE(bb::addsprite(8500, 500, 0, 3, 0), 0);
    automapping = 1;
    prepare();
    const int32_t seen = spriteat(2500, 500), unseen = spriteat(8500, 500);
    auto bit = [](const uint8_t *bits, int32_t i) { return (bits[i >> 3] >> (i & 7)) & 1; };
    for (int32_t s = 0; s < 3; s++) EXPECT_EQ(bit(show2dsector, s), 1) << s;
    EXPECT_EQ(bit(show2dsector, 3), 0);
    for (int32_t w = 0; w < 12; w++) EXPECT_EQ(bit(show2dwall, w), 1) << w;
    for (int32_t w = 12; w < 16; w++) EXPECT_EQ(bit(show2dwall, w), 0) << w;
    EXPECT_EQ(bit(show2dsprite, seen), 1);
    EXPECT_EQ(bit(show2dsprite, unseen), 0);
    EXPECT_EQ(automapping, 0);

    searchmap(-1);  // ignored
    searchmap(3);
    EXPECT_EQ(bit(show2dsector, 0), 0);
    EXPECT_EQ(bit(show2dsector, 3), 1);
    EXPECT_EQ(bit(show2dsprite, unseen), 1);
}

// Every list stops at its capacity; one more tagged item than fits is left out.
TEST_F(Prepare, EveryListStopsAtItsCapacity)
{
    struct kind {
        const char *name;
        int32_t capacity, items;
        std::function<void(int32_t)> add;  // adds the n-th tagged item
        std::function<int32_t()> count;
    };
    // Each item is its own small sector (or a hole in one) on a grid.
    auto cell = [](int32_t n) { return bb::point{(n % 32) * 2048, (n / 32) * 2048}; };
    auto plain = [&](int16_t lotag) {
        return [&, lotag](int32_t n) {
            const sectortype t = tagged(lotag);
            ASSERT_GE(bb::addsector({square(cell(n).x, cell(n).y, 1024)}, -8192, 0, &t), 0);
        };
    };
    auto hole = [&](int16_t lotag) {
        return [&, lotag](int32_t n) {
            const bb::point c = cell(n);
            const sectortype t = tagged(lotag);
            ASSERT_GE(bb::addsector({square(c.x, c.y, 1536), square(c.x + 256, c.y + 256, 512)}, -8192, 0), 0);
            ASSERT_GE(bb::addsector({square(c.x + 256, c.y + 256, 512)}, -8192, 0, &t), 0);
        };
    };
    const kind kinds[] = {
        {"floor panning", 64, 65, plain(4), [] { return (int32_t)floorpanningcnt; }},
        {"warp", 64, 65, plain(10), [] { return (int32_t)warpsectorcnt; }},
        {"x-panning", 16, 17, plain(11), [] { return (int32_t)xpanningsectorcnt; }},
        {"drag", 16, 17, hole(12), [] { return (int32_t)dragsectorcnt; }},
        {"revolve", 4, 5, hole(14), [] { return (int32_t)revolvecnt; }},
        {"subway", 4, 5, plain(15), [] { return (int32_t)subwaytrackcnt; }},
        {"floor mirror", 64, 65,
         [&](int32_t n) {
             sectortype t{};
             t.floorpicnum = 166;
             ASSERT_GE(bb::addsector({square(cell(n).x, cell(n).y, 1024)}, -8192, 0, &t), 0);
         },
         [] { return (int32_t)floormirrorcnt; }},
        {"swing door", 32, 9,
         [&](int32_t n) {
             const sectortype t = tagged(13);
             walltype w{};
             w.lotag = 4;
             w.xrepeat = w.yrepeat = 8;
             ASSERT_GE(bb::addsector({square(cell(n).x, cell(n).y, 1024)}, -8192, 0, &t, &w), 0);
         },
         [] { return (int32_t)swingcnt; }},
        {"y-panning wall", 64, 17,
         [&](int32_t n) {
             walltype w{};
             w.lotag = 1;
             ASSERT_GE(bb::addsector({square(cell(n).x, cell(n).y, 1024)}, -8192, 0, nullptr, &w), 0);
         },
         [] { return (int32_t)ypanningwallcnt; }},
        {"mirror", 64, 65,
         [&](int32_t n) {
             const bb::point c = cell(n);
             ASSERT_GE(bb::addsector({square(c.x, c.y, 1024)}, -8192, 0), 0);
             const int32_t s = bb::addsector({square(c.x + 1024, c.y, 1024)}, -8192, 0);
             ASSERT_GE(s, 0);
             const int32_t w = bb::wallat(s - 1, 0, 1);
             wall[w].overpicnum = 165;
             wall[w].cstat = 32;
         },
         [] { return (int32_t)mirrorcnt; }},
        {"turning sprite", 16, 17,
         [&](int32_t n) {
             if (numsectors == 0) {
                 ASSERT_EQ(bb::addsector({square(0, 0, 65536)}, -8192, 0), 0);
             }
             spritetype f{};
             f.lotag = 3;
             ASSERT_GE(bb::addsprite(100 + n, 100, 0, 0, 0, &f), 0);
         },
         [] { return (int32_t)turnspritecnt; }},
    };
    for (const kind &k : kinds) {
        bb::clear();
        // Swing doors and y-panning walls come four to a cell.
        for (int32_t n = 0; n < k.items; n++) k.add(n);
        ASSERT_GE(bb::link(), 0);
        prepare(0, 100, 100);
        EXPECT_EQ(k.count(), k.capacity) << k.name;
    }
}

TEST_F(Prepare, FindrandomspotTakesTheMeanPointOfARoomySector)
{
    // Only sector 1 qualifies: 0 is tagged, 2 has no headroom, 3 a sky floor.
    const sectortype t = tagged(0, 4);
    sectortype sky{};
    sky.floorstat = 1;
    ASSERT_EQ(bb::addsector({square(0, 0, 1024)}, -8192, 0, &t), 0);
    ASSERT_EQ(bb::addsector({{{1024, 0}, {2048, 0}, {2048, 1000}, {1024, 1001}}}, -8192, 0), 1);
    ASSERT_EQ(bb::addsector({square(2048, 0, 1024)}, -1024, 0), 2);
    ASSERT_EQ(bb::addsector({square(3072, 0, 1024)}, -8192, 0, &sky), 3);
    int32_t x = 7, y = 8;
    int16_t s = 0;
    findrandomspot(&x, &y, &s);
    EXPECT_EQ(x, (1024 + 2048 + 2048 + 1024) / 4);
    EXPECT_EQ(y, (0 + 0 + 1000 + 1001) / 4);
    EXPECT_EQ(s, 1);
}

TEST_F(Prepare, FindrandomspotGivesUpAfter257Tries)
{
    // Every sector passes the first test but is too small: each draw is a
    // try, so the search draws exactly 257 times and changes nothing.
    for (int32_t n = 0; n < 8; n++) ASSERT_GE(bb::addsector({square(n * 1024, 0, 256)}, -8192, 0), 0);
    randomseed = 99;
    for (int32_t i = 0; i < 257; i++) krand();
    const int32_t after257 = randomseed;
    randomseed = 99;
    int32_t x = 7, y = 8;
    int16_t s = 5;
    findrandomspot(&x, &y, &s);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(randomseed, after257);
}

TEST_F(Prepare, FindrandomspotOnABoardWithNoCandidateReturns)
{
    const sectortype t = tagged(6);
    for (int32_t n = 0; n < 3; n++) ASSERT_GE(bb::addsector({square(n * 1024, 0, 1024)}, -8192, 0, &t), 0);
    int32_t x = 7, y = 8;
    int16_t s = 2;
    findrandomspot(&x, &y, &s);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(s, 2);
}

TEST_F(Prepare, InitplayerspriteMakesOneSpritePerPlayer)
{
    ASSERT_EQ(bb::addsector({square(0, 0, 4096)}, -8192, 0), 0);
    prepare(0, 1000, 2000);
    ang[3] = 700;
    initplayersprite(3);
    const int16_t i = playersprite[3];
    ASSERT_GE(i, 0);
    EXPECT_EQ(sprite[i].x, 1000);
    EXPECT_EQ(sprite[i].y, 2000);
    EXPECT_EQ(sprite[i].z, -1024 + 8192);
    EXPECT_EQ(sprite[i].statnum, 8);
    EXPECT_EQ(sprite[i].sectnum, 0);
    EXPECT_EQ(sprite[i].cstat, 0x101);
    EXPECT_EQ(sprite[i].picnum, 120);
    EXPECT_EQ(sprite[i].pal, 3);
    EXPECT_EQ(sprite[i].owner, 4096 + 3);
    EXPECT_EQ(sprite[i].ang, 700);
    EXPECT_EQ(osprite[i].z, sprite[i].z);
    EXPECT_EQ((show2dsprite[i >> 3] >> (i & 7)) & 1, 1) << "its sector is shown on the map";
    initplayersprite(3);
    EXPECT_EQ(playersprite[3], i);
    EXPECT_EQ(headspritestat[8], i);
    EXPECT_EQ(nextspritestat[i], -1) << "a second call adds nothing";
}

TEST_F(Prepare, EachPlayerSeesTheColourRangeInHisOwnColours)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    initengine();
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(paletteloaded, 1);
    ASSERT_EQ(bb::addsector({square(0, 0, 4096)}, -8192, 0), 0);
    prepare();
    const int32_t start[8] = {192, 128, 32, 224, 64, 96, 160, 192};
    for (int16_t p = 0; p < 8; p++) {
        initplayersprite(p);
        ASSERT_NE(palookup[p], nullptr);
        for (int32_t row : {0, numpalookups - 1}) {
            const uint8_t *own = palookup[p] + row * 256, *base = palookup[0] + row * 256;
            for (int32_t k = 0; k < 32; k++) ASSERT_EQ(own[192 + k], base[start[p] + k]) << p << " " << row << " " << k;
            EXPECT_EQ(own[10], base[10]);
            EXPECT_EQ(own[191], base[191]);
            EXPECT_EQ(own[224], base[224]);
        }
    }
    uninitengine();
}

}  // namespace
