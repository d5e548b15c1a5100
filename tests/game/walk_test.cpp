// A long scripted walk through the tick on a small board of rooms, stairs,
// a narrow corridor, a slope and a ledge: on every tick the player stands
// in a sector whose floor and ceiling enclose his eye, and his move from the
// previous tick crosses no solid wall. Also a wall switch used twice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <set>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

void walkboard()
{
    bb::clear();
    auto add = [](std::vector<bb::loop> loops, int32_t c, int32_t f, const sectortype *fields = nullptr) {
        ASSERT_GE(bb::addsector(loops, c, f, fields), 0) << bb::error();
    };
    // A hall, three steps up to a raised room, a corridor 512 wide down to
    // a sloped room with a high ledge in it.
    add({{{0, 0}, {4096, 0}, {4096, 1024}, {4096, 3072}, {4096, 4096}, {2304, 4096}, {1792, 4096}, {0, 4096}}}, -32768,
        0);
    add({{{4096, 1024}, {4608, 1024}, {4608, 3072}, {4096, 3072}}}, -32768, -1024);
    add({{{4608, 1024}, {5120, 1024}, {5120, 3072}, {4608, 3072}}}, -32768, -2048);
    add({{{5120, 1024}, {5632, 1024}, {5632, 3072}, {5120, 3072}}}, -32768, -3072);
    add({{{5632, 0}, {8192, 0}, {8192, 4096}, {5632, 4096}, {5632, 3072}, {5632, 1024}}}, -32768, -3072);
    add({{{1792, 4096}, {2304, 4096}, {2304, 8192}, {1792, 8192}}}, -12288, 0);
    sectortype slope{};
    slope.floorstat = 2;
    slope.floorheinum = -256;  // the floor rises 4096 over the room's 4096 units
    add({{{0, 8192}, {1792, 8192}, {2304, 8192}, {4096, 8192}, {4096, 12288}, {0, 12288}},
         {{1024, 10240}, {2048, 10240}, {2048, 11264}, {1024, 11264}}},
        -32768, 0, &slope);
    add({{{1024, 10240}, {2048, 10240}, {2048, 11264}, {1024, 11264}}}, -32768, -9216);
    ASSERT_GT(bb::link(), 0);
}

// Does segment a-b cross segment c-d (touching counts)?
bool crosses(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx, int64_t dy)
{
    auto side = [](int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
        int64_t v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return (v > 0) - (v < 0);
    };
    int64_t s1 = side(ax, ay, bx, by, cx, cy), s2 = side(ax, ay, bx, by, dx, dy);
    int64_t s3 = side(cx, cy, dx, dy, ax, ay), s4 = side(cx, cy, dx, dy, bx, by);
    return s1 * s2 <= 0 && s3 * s4 <= 0 && !(s1 == 0 && s2 == 0);
}

class Walk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        // The art gives the player's own (blocking) sprite its size.
        static const int32_t art = loadpics("tiles000.art");
        ASSERT_EQ(art, 0);
        ASSERT_GT(tilesizy[120], 0);
        walkboard();
        screensize = (int16_t)(xdim + 1);
        lockclock = 0;
        movefifoplc = 0;
        movefifoend[0] = 0;
        posx[0] = 1024, posy[0] = 2048, posz[0] = -8192;
        ang[0] = 0;
        horiz[0] = 100;
        cursectnum[0] = 0;
        health[0] = 100;
        flytime[0] = 0;
        hvel[0] = 0;
        oflags[0] = 0;
        dimensionmode[0] = 3;
        waterfountainwall[0] = -1;
        spritetype me{};
        me.cstat = 0x101;
        me.picnum = 120;
        me.clipdist = 32;
        me.xrepeat = me.yrepeat = 64;
        me.owner = 4096;
        playersprite[0] = (int16_t)bb::addsprite(posx[0], posy[0], posz[0] + 8192, 0, 8, &me);
        ASSERT_GE(playersprite[0], 0);
    }
    void TearDown() override { playersprite[0] = -1; }

    void tick(const input &in)
    {
        ffsync[0] = in;
        movethings();
        domovethings();
    }
};

TEST_F(Walk, ThousandsOfTicksStayInsideTheWorld)
{
    uint32_t seed = 12345;
    auto rnd = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % n);
    };
    std::set<int16_t> visited;
    input in{};
    int32_t left = 0;
    for (int32_t t = 0; t < 12000; t++) {
        if (t == 6000) {
            // The second half starts in the sloped room.
            posx[0] = 512, posy[0] = 9000, posz[0] = -8192;
            cursectnum[0] = 6;
        }
        if (left-- <= 0) {
            // A new stretch: mostly forward, sometimes back or sideways,
            // turning now and then, running, jumping or crouching.
            left = 10 + rnd(80);
            in.fvel = (int8_t)(rnd(4) ? 119 : -rnd(120));
            in.svel = (int8_t)(rnd(3) ? 0 : rnd(240) - 120);
            in.avel = (int8_t)(rnd(2) ? 0 : rnd(160) - 80);
            in.bits = (uint16_t)((rnd(2) ? 256 : 0) | (rnd(5) ? 0 : 1) | (rnd(6) ? 0 : 2));
        }
        int32_t ox = posx[0], oy = posy[0];
        tick(in);
        SCOPED_TRACE(t);
        int16_t s = cursectnum[0];
        ASSERT_GE(s, 0);
        ASSERT_LT(s, numsectors);
        ASSERT_EQ(inside(posx[0], posy[0], s), 1) << posx[0] << "," << posy[0];
        int32_t cz, fz;
        getzsofslope(s, posx[0], posy[0], &cz, &fz);
        ASSERT_LE(cz, posz[0]);
        ASSERT_LE(posz[0], fz);
        for (int32_t w = 0; w < numwalls; w++) {
            if (wall[w].nextsector >= 0) continue;
            const walltype &a = wall[w], &b = wall[a.point2];
            ASSERT_FALSE(crosses(ox, oy, posx[0], posy[0], a.x, a.y, b.x, b.y))
                << "wall " << w << " from " << ox << "," << oy << " to " << posx[0] << "," << posy[0];
        }
        ASSERT_EQ(health[0], 100) << "nothing crushes or pushes him out of the world";
        visited.insert(s);
    }
    EXPECT_GE(visited.size(), 7u) << "the walk reached all but the ledge";
    EXPECT_EQ(visited.count(6), 1u);
}

TEST_F(Walk, AOnceSwitchTogglesOnlyOnceAndAPairBackAndForth)
{
    // The hall's north wall, 512 ahead of a player facing north.
    int16_t w = (int16_t)bb::wallat(0, 0, 0);
    ASSERT_GE(w, 0);
    posx[0] = 2048, posy[0] = 512;
    ang[0] = 1536;
    struct {
        int16_t pic, after1, after2, lotag1;
    } cases[] = {{15, 78, 78, 0}, {78, 15, 15, 0}, {66, 69, 66, 2}, {146, 147, 146, 2}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.pic);
        wall[w].lotag = 2;
        wall[w].hitag = 7;
        wall[w].overpicnum = c.pic;
        tick(input{0, 0, 0, 0, 1024});
        EXPECT_EQ(wall[w].overpicnum, c.after1);
        EXPECT_EQ(wall[w].lotag, c.lotag1);
        tick(input{0, 0, 0, 0, 1024});  // held: nothing more
        EXPECT_EQ(wall[w].overpicnum, c.after1);
        tick(input{});
        tick(input{0, 0, 0, 0, 1024});
        EXPECT_EQ(wall[w].overpicnum, c.after2);
        tick(input{});
    }
}

TEST_F(Walk, DrinkingAtAFountainWhileTheUseKeyIsHeld)
{
    int16_t w = (int16_t)bb::wallat(0, 0, 0);
    posx[0] = 2048, posy[0] = 512;
    ang[0] = 1536;
    wall[w].lotag = 7;
    wall[w].overpicnum = 90;
    health[0] = 50;
    waterfountaincnt[0] = 0;
    tick(input{0, 0, 0, 0, 1024});
    EXPECT_EQ(wall[w].overpicnum, 91);
    EXPECT_EQ(health[0], 52) << "at once";
    for (int32_t t = 0; t < 39; t++) tick(input{0, 0, 0, 0, 1024});
    EXPECT_EQ(health[0], 52);
    tick(input{0, 0, 0, 0, 1024});
    EXPECT_EQ(health[0], 54) << "then every 40 ticks";
    tick(input{});
    EXPECT_EQ(wall[w].overpicnum, 90);
    EXPECT_EQ(waterfountainwall[0], -1);
    wall[w].lotag = 0;
}

}  // namespace
