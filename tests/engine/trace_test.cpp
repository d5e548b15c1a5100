// The height range, hit scans, proximity search and line of sight over
// small boards, and the shared sector list staying inside its table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>

#include "engine/internal.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using bb::loop;
using bb::rect;

constexpr int32_t TILE = 0;  // 32 x 32

class Trace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        ASSERT_EQ(sintable[512], 16384) << "tables.dat not read";
        bb::clear();
        tilesizx[TILE] = 32;
        tilesizy[TILE] = 32;
        picanm[TILE] = 0;
    }

    // Room a (0..1024) and room b (1024..2048) east of it, linked.
    void tworooms(int32_t bceil, int32_t bfloor)
    {
        ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0) << bb::error();
        ASSERT_EQ(bb::addsector({rect(1024, 0, 2048, 1024)}, bceil, bfloor), 1) << bb::error();
        ASSERT_EQ(bb::link(), 2);
    }

    int32_t sprite8(int32_t x, int32_t y, int32_t z, int32_t sect, int16_t cstat)
    {
        spritetype f{};
        f.cstat = cstat;
        f.picnum = TILE;
        f.xrepeat = f.yrepeat = 8;
        f.clipdist = 16;
        return bb::addsprite(x, y, z, sect, 0, &f);
    }
};

struct zrange {
    int32_t ceilz, ceilhit, florz, florhit;
};

zrange zr(int32_t x, int32_t y, int32_t z, int16_t s, int32_t wd = 128)
{
    zrange r;
    getzrange(x, y, z, s, &r.ceilz, &r.ceilhit, &r.florz, &r.florhit, wd, CLIPMASK_WALK);
    return r;
}

// ---- getzrange --------------------------------------------------------------

TEST_F(Trace, ZrangeOfAPlainRoomAndOfNoSector)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    zrange r = zr(512, 512, -4096, 0);
    EXPECT_EQ(r.ceilz, -8192);
    EXPECT_EQ(r.florz, 0);
    EXPECT_EQ(r.ceilhit, 16384);
    EXPECT_EQ(r.florhit, 16384);
    r = zr(512, 512, -4096, -1);
    EXPECT_EQ(r.ceilz, INT32_MIN);
    EXPECT_EQ(r.florz, INT32_MAX);
    EXPECT_EQ(r.ceilhit, -1);
    EXPECT_EQ(r.florhit, -1);
}

TEST_F(Trace, ZrangeTakesAHigherNeighbourFloorWithinReach)
{
    tworooms(-8192, -2048);
    struct c {
        const char *what;
        int32_t x, z;
        int32_t florz, florhit;
    };
    const c cases[] = {
        {"within walldist + 1 of the portal, high above it", 1024 - 128, -4000, -2048, 1 + 16384},
        {"within reach, but within 768 of that floor", 1024 - 128, -2048 - 700, 0, 16384},
        {"walldist + 1 away", 1024 - 129, -4000, 0, 16384},
    };
    for (const c &t : cases) {
        SCOPED_TRACE(t.what);
        zrange r = zr(t.x, 512, t.z, 0);
        EXPECT_EQ(r.florz, t.florz);
        EXPECT_EQ(r.florhit, t.florhit);
        EXPECT_EQ(r.ceilz, -8192);
    }
}

TEST_F(Trace, ZrangeFollowsSlopes)
{
    sectortype f{};
    f.floorstat = 2;
    f.floorheinum = 1024;  // 4 z units per unit away from the first wall
    f.ceilingstat = 2;
    f.ceilingheinum = -512;
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0, &f), 0);
    zrange r = zr(512, 300, -6000, 0);
    EXPECT_EQ(r.florz, getflorzofslope(0, 512, 300));
    EXPECT_EQ(r.ceilz, getceilzofslope(0, 512, 300));
    EXPECT_NEAR(r.florz, 4 * 300, 8);
    EXPECT_NEAR(r.ceilz, -8192 - 2 * 300, 8);
    EXPECT_EQ(r.florhit, 16384);
}

TEST_F(Trace, ZrangeCountsBlockingSpritesAboveAndBelow)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    // A face sprite 1024 high standing on the floor right under the body,
    // one hanging above it, one beside it out of reach, one not blocking.
    int32_t below = sprite8(520, 500, 0, 0, 1);
    int32_t above = sprite8(500, 520, -6000, 0, 1);
    ASSERT_GE(sprite8(900, 900, -4500, 0, 1), 0);
    ASSERT_GE(sprite8(512, 512, -1500, 0, 0), 0);
    zrange r = zr(512, 512, -3000, 0);
    EXPECT_EQ(r.florz, -1024);
    EXPECT_EQ(r.florhit, below + 49152);
    EXPECT_EQ(r.ceilz, -6000);
    EXPECT_EQ(r.ceilhit, above + 49152);
}

TEST_F(Trace, ZrangeFloorSpriteCountsOverItsAreaAndFrontSideOnly)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    spritetype f{};
    f.cstat = 1 | 32 | 64;  // one-sided: its front is its top
    f.picnum = TILE;
    f.xrepeat = f.yrepeat = 32;  // 256 square around (512, 512)
    int32_t sp = bb::addsprite(512, 512, -2000, 0, 0, &f);
    ASSERT_GE(sp, 0);
    zrange r = zr(600, 600, -3000, 0);
    EXPECT_EQ(r.florz, -2000);
    EXPECT_EQ(r.florhit, sp + 49152);
    // Far outside its square (plus walldist + 4): not counted.
    r = zr(900, 900, -3000, 0);
    EXPECT_EQ(r.florz, 0);
    // Under it, the one-sided sprite's back is not a ceiling.
    r = zr(600, 600, -1000, 0);
    EXPECT_EQ(r.ceilz, -8192);
    sprite[sp].cstat = 1 | 32;
    r = zr(600, 600, -1000, 0);
    EXPECT_EQ(r.ceilz, -2000);
    EXPECT_EQ(r.ceilhit, sp + 49152);
}

// ---- hitscan ----------------------------------------------------------------

struct hit {
    int16_t sect, wall, sprite;
    int32_t x, y, z;
    int32_t ret;
};

hit shoot(int32_t xs, int32_t ys, int32_t zs, int16_t s, int32_t vx, int32_t vy, int32_t vz,
          uint32_t mask = CLIPMASK_SHOT)
{
    hit h{};
    h.ret = hitscan(xs, ys, zs, s, vx, vy, vz, &h.sect, &h.wall, &h.sprite, &h.x, &h.y, &h.z, mask);
    return h;
}

TEST_F(Trace, HitscanMeetsFloorCeilingAndWalls)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    hit h = shoot(300, 400, -4096, 0, 0, 0, 65536);
    EXPECT_EQ(h.ret, 0);
    EXPECT_EQ(h.sect, 0);
    EXPECT_EQ(h.wall, -1);
    EXPECT_EQ(h.sprite, -1);
    EXPECT_EQ(h.x, 300);
    EXPECT_EQ(h.y, 400);
    EXPECT_EQ(h.z, 0);

    h = shoot(300, 400, -4096, 0, 0, 0, -65536);
    EXPECT_EQ(h.z, -8192);
    EXPECT_EQ(h.wall, -1);

    h = shoot(300, 400, -4096, 0, 16384, 0, 0);
    EXPECT_EQ(h.sect, 0);
    EXPECT_EQ(h.wall, bb::wallat(0, 0, 1));
    EXPECT_EQ(h.x, 1024);
    EXPECT_EQ(h.y, 400);
    EXPECT_EQ(h.z, -4096);

    // Rising towards the ceiling before the wall.
    h = shoot(100, 400, -4096, 0, 16384, 0, -100000);
    EXPECT_EQ(h.wall, -1);
    EXPECT_EQ(h.z, -8192);
    EXPECT_LT(h.x, 1024);

    h = shoot(300, 400, -4096, -1, 16384, 0, 0);
    EXPECT_EQ(h.ret, -1);
    EXPECT_EQ(h.sect, -1);
    EXPECT_EQ(h.wall, -1);
    EXPECT_EQ(h.sprite, -1);
}

TEST_F(Trace, HitscanPassesAPortalUnlessTheFarSideIsInTheWay)
{
    for (int32_t bfloor : {0, -5000}) {
        SCOPED_TRACE(bfloor);
        bb::clear();
        tworooms(-8192, bfloor);
        hit h = shoot(300, 400, -4096, 0, 16384, 0, 0);
        if (bfloor == 0) {
            EXPECT_EQ(h.sect, 1);
            EXPECT_EQ(h.wall, bb::wallat(1, 0, 1));
            EXPECT_EQ(h.x, 2048);
        } else {
            // The neighbour's floor is above the shot at the portal.
            EXPECT_EQ(h.sect, 0);
            EXPECT_EQ(h.wall, bb::wallat(0, 0, 1));
            EXPECT_EQ(h.x, 1024);
        }
    }
}

TEST_F(Trace, HitscanMeetsSpritesThatTheMaskSelects)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    // A face sprite 1024 high and 64 wide on the floor at (600, 400).
    int32_t sp = sprite8(600, 420, 0, 0, 256);
    ASSERT_GE(sp, 0);
    hit h = shoot(300, 400, -500, 0, 16384, 0, 0);
    EXPECT_EQ(h.sprite, sp);
    EXPECT_EQ(h.wall, -1);
    EXPECT_EQ(h.sect, 0);
    EXPECT_EQ(h.x, 600);
    EXPECT_EQ(h.y, 400);
    // Over its top, or with a mask it does not match: the wall behind.
    EXPECT_EQ(shoot(300, 400, -1500, 0, 16384, 0, 0).sprite, -1);
    EXPECT_EQ(shoot(300, 400, -500, 0, 16384, 0, 0, 64).sprite, -1);
    // Passing beside it.
    EXPECT_EQ(shoot(300, 300, -500, 0, 16384, 0, 0).sprite, -1);

    // A floor sprite under the shot going down.
    spritetype f{};
    f.cstat = 256 | 32;
    f.picnum = TILE;
    f.xrepeat = f.yrepeat = 32;
    int32_t fl = bb::addsprite(200, 800, -1000, 0, 0, &f);
    ASSERT_GE(fl, 0);
    h = shoot(220, 790, -4096, 0, 0, 0, 65536);
    EXPECT_EQ(h.sprite, fl);
    EXPECT_EQ(h.z, -1000);
    h = shoot(500, 790, -4096, 0, 0, 0, 65536);
    EXPECT_EQ(h.sprite, -1);
    EXPECT_EQ(h.z, 0);
}

TEST_F(Trace, HitscanSkipsASlopedCeilingWhoseFirstWallHasNoLength)
{
    // A room whose first wall runs from (0, 0) to itself.
    sectortype f{};
    f.ceilingstat = 2;
    f.ceilingheinum = 2048;
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0, &f), 0);
    hit h = shoot(300, 400, -4096, 0, 16384, 0, -30000);
    EXPECT_EQ(h.sect, 0);
    EXPECT_EQ(h.wall, -1) << "a sloped ceiling is met first when it can be tested";
    EXPECT_EQ(h.z, getceilzofslope(0, h.x, h.y));
    int32_t w0 = sector[0].wallptr;
    wall[wall[w0].point2].x = wall[w0].x;
    wall[wall[w0].point2].y = wall[w0].y;
    h = shoot(300, 400, -4096, 0, 16384, 0, -30000);
    EXPECT_EQ(h.sect, 0);
    EXPECT_NE(h.wall, -1);
}

TEST_F(Trace, HitscanSectorListStopsGrowingWhenFull)
{
    // 600 rooms 16 wide in a row, all linked: a shot along the row would
    // visit more sectors than the list holds.
    for (int32_t i = 0; i < 600; i++)
        ASSERT_EQ(bb::addsector({rect(i * 16, 0, i * 16 + 16, 1024)}, -8192, 0), i) << bb::error();
    ASSERT_GT(bb::link(), 0);
    hit h = shoot(8, 512, -4096, 0, 16384, 0, 0);
    EXPECT_EQ(h.ret, 0);
    EXPECT_EQ(clipsectnum, MAXCLIPSECTORS);
    for (int32_t i = 0; i < clipsectnum; i++) EXPECT_EQ(clipsectorlist[i], i);
    // The other walks share the list and its limit.
    EXPECT_EQ(cansee(8, 512, -4096, 0, 9592, 512, -4096, 599), 0);
    EXPECT_EQ(clipsectnum, MAXCLIPSECTORS);
}

// ---- neartag ----------------------------------------------------------------

struct near {
    int16_t sect, wall, sprite;
    int32_t dist;
};

near look(int32_t x, int32_t y, int32_t z, int16_t s, int16_t ang, int32_t range = 1024, uint8_t tags = 3)
{
    near n{};
    neartag(x, y, z, s, ang, &n.sect, &n.wall, &n.sprite, &n.dist, range, tags);
    return n;
}

TEST_F(Trace, NeartagFindsTaggedThingsInFrontOnly)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    int32_t east = bb::wallat(0, 0, 1);
    wall[east].lotag = 5;
    near n = look(600, 500, -4096, 0, 0);  // facing east
    EXPECT_EQ(n.wall, east);
    EXPECT_EQ(n.sect, -1);
    EXPECT_EQ(n.sprite, -1);
    EXPECT_EQ(n.dist, 424);
    // Facing west: an untagged solid wall in front changes nothing.
    n = look(600, 500, -4096, 0, 1024);
    EXPECT_EQ(n.wall, -1);
    EXPECT_EQ(n.dist, 0);
    // Out of range, another tag, no valid query.
    EXPECT_EQ(look(600, 500, -4096, 0, 0, 300).wall, -1);
    EXPECT_EQ(look(600, 500, -4096, 0, 0, 1024, 2).wall, -1);
    EXPECT_EQ(look(600, 500, -4096, 0, 0, 1024, 0).wall, -1);
    EXPECT_EQ(look(600, 500, -4096, -1, 0).wall, -1);

    // A tagged sprite in front is nearer than the wall; one behind is not seen.
    spritetype f{};
    f.picnum = TILE;
    f.xrepeat = f.yrepeat = 8;
    f.hitag = 9;
    int32_t ahead = bb::addsprite(800, 505, 0, 0, 0, &f);
    int32_t behind = bb::addsprite(300, 500, 0, 0, 0, &f);
    ASSERT_GE(ahead, 0);
    ASSERT_GE(behind, 0);
    n = look(600, 500, -500, 0, 0);
    EXPECT_EQ(n.sprite, ahead);
    EXPECT_EQ(n.dist, 200);
    EXPECT_EQ(n.wall, east);  // met before the sprite shortened the search
    n = look(600, 500, -500, 0, 1024);
    EXPECT_EQ(n.sprite, behind);
    EXPECT_EQ(n.dist, 300);
    // Too high above the sprites to reach them.
    EXPECT_EQ(look(600, 500, -4096, 0, 0).sprite, -1);
}

TEST_F(Trace, NeartagReportsATaggedSectorBehindAPortal)
{
    tworooms(-8192, 0);
    sector[1].lotag = 3;
    near n = look(800, 500, -4096, 0, 0);
    EXPECT_EQ(n.sect, 1);
    EXPECT_EQ(n.wall, -1);
    EXPECT_EQ(n.dist, 224);
    // From inside the tagged sector, looking back, the portal's far side
    // (room 0) has no tag.
    n = look(1200, 500, -4096, 1, 1024);
    EXPECT_EQ(n.sect, -1);
}

// ---- cansee -----------------------------------------------------------------

TEST_F(Trace, CanseeThroughOpenPortalsOnly)
{
    tworooms(-8192, 0);
    int32_t portal = bb::wallat(0, 0, 1);
    EXPECT_EQ(cansee(100, 100, -4096, 0, 900, 900, -4096, 0), 1);
    EXPECT_EQ(cansee(100, 500, -4096, 0, 1900, 500, -4096, 1), 1);
    EXPECT_EQ(cansee(1900, 500, -4096, 1, 100, 500, -4096, 0), 1);
    // Same x and y: only the sectors are compared.
    EXPECT_EQ(cansee(500, 500, -100, 0, 500, 500, -8000, 0), 1);
    EXPECT_EQ(cansee(500, 500, -100, 0, 500, 500, -100, 1), 0);

    wall[portal].cstat = 32;
    EXPECT_EQ(cansee(100, 500, -4096, 0, 1900, 500, -4096, 1), 0);
    wall[portal].cstat = 0;

    // The neighbour's floor rises above the sight line at the portal.
    sector[1].floorz = -5000;
    EXPECT_EQ(cansee(100, 500, -4096, 0, 1900, 500, -5500, 1), 0);
    EXPECT_EQ(cansee(100, 500, -6000, 0, 1900, 500, -6000, 1), 1);

    // A solid wall between two points of different sectors.
    bb::clear();
    ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0);
    ASSERT_EQ(bb::addsector({rect(2048, 0, 3072, 1024)}, -8192, 0), 1);
    EXPECT_EQ(cansee(500, 500, -4096, 0, 2500, 500, -4096, 1), 0);
}

}  // namespace
