// Projectiles on slopes: a bomb resting on a sloped floor rolls down it, and
// a projectile striking a sloped floor or ceiling leaves it as off a
// mirror. The rooms' reference walls run in several directions; what is
// downhill, and the surface's normal, are measured from the surface's own
// heights (getzsofslope), never from its reference wall.
#include <cmath>

#include "tests/game/actors_fixture.h"

namespace {

using namespace actortest;

// Rooms 16384 across, given clockwise from different corners so that the
// reference (first) wall runs east, south, west, north, and south-east.
struct shape {
    const char *what;
    bb::loop outer;
};
const shape shapes[] = {
    {"reference wall east", {{0, 0}, {16384, 0}, {16384, 16384}, {0, 16384}}},
    {"reference wall south", {{16384, 0}, {16384, 16384}, {0, 16384}, {0, 0}}},
    {"reference wall west", {{16384, 16384}, {0, 16384}, {0, 0}, {16384, 0}}},
    {"reference wall north", {{0, 16384}, {0, 0}, {16384, 0}, {16384, 16384}}},
    {"reference wall south-east", {{8192, 0}, {16384, 8192}, {8192, 16384}, {0, 8192}}},
};

constexpr int32_t MIDX = 8192, MIDY = 8192;
constexpr int32_t FAR = 1 << 21;  // beyond any slope's reach in these rooms

struct vec {
    double x, y;
};

double dot(vec a, vec b) { return a.x * b.x + a.y * b.y; }
double len(vec a) { return std::sqrt(dot(a, a)); }

class Slopes : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        tilesizy[PIC_BOMB] = 16;  // the game's bomb: it rests within reach of the floor
    }

    // A room of the given shape; its floor or its ceiling sloped by heinum
    // from 0 at the reference wall, the other surface flat and far off.
    int16_t slopedroom(const shape &sh, bool ceiling, int16_t heinum)
    {
        sectortype f{};
        if (ceiling) {
            f.ceilingstat = 2;
            f.ceilingheinum = heinum;
        } else {
            f.floorstat = 2;
            f.floorheinum = heinum;
        }
        int32_t s = bb::addsector({sh.outer}, ceiling ? 0 : -FAR, ceiling ? FAR : 0, &f);
        EXPECT_GE(s, 0) << bb::error();
        return (int16_t)s;
    }

    static int32_t height(int16_t s, int32_t x, int32_t y, bool ceiling)
    {
        int32_t c, f;
        getzsofslope(s, x, y, &c, &f);
        return ceiling ? c : f;
    }

    // How fast the surface's z grows along x and along y at (x, y).
    static vec gradient(int16_t s, int32_t x, int32_t y, bool ceiling)
    {
        const int32_t d = 2048;
        return {(height(s, x + d, y, ceiling) - height(s, x - d, y, ceiling)) / (2.0 * d),
                (height(s, x, y + d, ceiling) - height(s, x, y - d, ceiling)) / (2.0 * d)};
    }

    int32_t projectile(int16_t s, int16_t pic, int32_t z, int16_t xvel, int16_t yvel, int16_t zvel)
    {
        spritetype f = fields(pic, pic == PIC_BOMB ? 0x80 : 0x81, 16);
        f.clipdist = 16;
        f.xvel = xvel;
        f.yvel = yvel;
        f.zvel = zvel;
        f.owner = 4096;
        return add(MIDX, MIDY, z, s, STAT_PROJECTILE, f);
    }
};

TEST_F(Slopes, ABombRestingOnASlopedFloorRollsDownIt)
{
    const int16_t heinum[] = {8192, -8192};
    for (const shape &sh : shapes) {
        for (int16_t h : heinum) {
            SCOPED_TRACE(testing::Message() << sh.what << ", heinum " << h);
            bb::clear();
            int16_t s = slopedroom(sh, false, h);
            const vec down = gradient(s, MIDX, MIDY, false);  // z grows downward
            ASSERT_NEAR(len(down), std::abs(h) / 256.0, 0.01);
            const int32_t floor0 = height(s, MIDX, MIDY, false);
            int32_t i = projectile(s, PIC_BOMB, floor0 - (tilesizy[PIC_BOMB] << 6), 0, 0, 0);

            // Each turn it gains heinum / 256 down the slope, less the odd
            // unit it loses as it slows.
            actorsturn(i);
            ASSERT_EQ(sprite[i].statnum, STAT_PROJECTILE);
            vec v{(double)sprite[i].xvel, (double)sprite[i].yvel};
            EXPECT_GT(dot(v, down) / (len(v) * len(down)), 0.999) << "velocity " << v.x << ", " << v.y;
            EXPECT_LE(len(v), std::abs(h) / 256.0 + 0.01);
            EXPECT_GE(len(v), std::abs(h) / 256.0 - 3);

            // Nine more turns; once faster than the floor falls away under
            // it within reach, it skips down the slope and rolls on where
            // it lands.
            for (int32_t turn = 1; turn < 10; turn++) actorsturn(i + 2 * turn);
            ASSERT_EQ(sprite[i].statnum, STAT_PROJECTILE);
            vec moved{(double)sprite[i].x - MIDX, (double)sprite[i].y - MIDY};
            EXPECT_GT(len(moved), 300);
            EXPECT_GT(dot(moved, down) / (len(moved) * len(down)), 0.99);
            EXPECT_GT(height(s, sprite[i].x, sprite[i].y, false), floor0 + 8000) << "it is lower down";
        }
    }
}

TEST_F(Slopes, ABombInTheAirOverASlopeDoesNotRoll)
{
    int16_t s = slopedroom(shapes[0], false, 8192);  // downhill is along y
    ASSERT_NEAR(gradient(s, MIDX, MIDY, false).x, 0, 0.01);
    int32_t floor0 = height(s, MIDX, MIDY, false);
    int32_t i = projectile(s, PIC_BOMB, floor0 - 8192, 64, 0, 0);
    actorsturn(i);
    ASSERT_EQ(sprite[i].statnum, STAT_PROJECTILE);
    EXPECT_EQ(sprite[i].yvel, 0);
    EXPECT_GE(sprite[i].xvel, 63);
}

// The mirror image of (xvel, yvel, zvel / 16), a projectile's velocity in
// world units, about the plane whose height (in z units) grows by g along
// x and y: returned in the projectile's units again.
struct vel {
    double x, y, z;
};
vel mirrored(vel u, vec g)
{
    double w = u.z / 16;
    vel n{g.x / 16, g.y / 16, -1};
    double k = 2 * (u.x * n.x + u.y * n.y + w * n.z) / (n.x * n.x + n.y * n.y + n.z * n.z);
    return {u.x - k * n.x, u.y - k * n.y, (w - k * n.z) * 16};
}

TEST_F(Slopes, AProjectileBouncesOffASlopedSurfaceAsOffAMirror)
{
    struct row {
        bool ceiling;
        int16_t heinum;
        int16_t xvel, yvel, zvel;
    } rows[] = {
        {false, 4096, 0, 0, 3200},  // straight down on 45 degrees: off sideways, level
        {false, -4096, 40, -30, 3000}, {false, 2000, -50, 20, 2500},
        {true, 4096, 0, 0, -3200},     {true, -3000, 30, 40, -2800},
    };
    for (const row &r : rows) {
        for (const shape &sh : shapes) {
            SCOPED_TRACE(testing::Message() << sh.what << (r.ceiling ? ", ceiling " : ", floor ") << r.heinum
                                            << ", velocity " << r.xvel << " " << r.yvel << " " << r.zvel);
            bb::clear();
            int16_t s = slopedroom(sh, r.ceiling, r.heinum);
            int32_t z = r.ceiling ? height(s, MIDX, MIDY, true) + 1000 : height(s, MIDX, MIDY, false) - 1000;
            int32_t i = projectile(s, PIC_BULLET, z, r.xvel, r.yvel, r.zvel);
            // After its sideways step of 3/4 of its velocity.
            int32_t x1 = MIDX + ((r.xvel * 12288) >> 14), y1 = MIDY + ((r.yvel * 12288) >> 14);
            vel expect = mirrored({(double)r.xvel, (double)r.yvel, (double)r.zvel}, gradient(s, x1, y1, r.ceiling));
            actorsturn(i);
            ASSERT_EQ(sprite[i].statnum, STAT_PROJECTILE);
            EXPECT_EQ(sprite[i].owner, -1) << "it bounced";
            EXPECT_EQ(sprite[i].z, z) << "the height stays where it struck";
            EXPECT_NEAR(sprite[i].xvel, expect.x, 2);
            EXPECT_NEAR(sprite[i].yvel, expect.y, 2);
            EXPECT_NEAR(sprite[i].zvel, expect.z, 32);
        }
    }
}

}  // namespace
