// A player's tick: standing, crouching and low-ceiling heights, the walking
// step with running and flight, turning without moving, dying under gravity,
// the weapon fallback on an empty weapon; and the world helpers: the sector
// that holds a point in three dimensions, warping and neighbouring sectors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"
#include "tools/mksetup/setuptext.h"

namespace {

class Player : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        room(-32768);
        lockclock = 0;
        myconnectindex = 0;
        locselectedgun = 0;
        for (int32_t i = 0; i < MAXPLAYERS; i++) {
            playersprite[i] = -1;
            health[i] = 100;
            flytime[i] = 0;
            hvel[i] = 0;
            oflags[i] = 0;
            dimensionmode[i] = 3;
            horiz[i] = 100;
            zoom[i] = 768;
            numbombs[i] = nummissiles[i] = numgrabbers[i] = 0;
            waterfountainwall[i] = -1;
            _sync[i] = input{};
        }
        place(4096, 4096, -8192);
        screensize = (int16_t)(xdim + 1);  // no status bar to draw on
    }

    // One square room 8192 wide with its floor at 0.
    void room(int32_t ceilingz)
    {
        bb::clear();
        ASSERT_EQ(bb::addsector({{{0, 0}, {8192, 0}, {8192, 8192}, {0, 8192}}}, ceilingz, 0), 0);
    }
    void place(int32_t x, int32_t y, int32_t z)
    {
        posx[0] = x, posy[0] = y, posz[0] = z;
        ang[0] = 0;
        cursectnum[0] = 0;
    }
    void run(int32_t ticks, input in)
    {
        for (int32_t t = 0; t < ticks; t++) {
            _sync[0] = in;
            processinput(0);
            lockclock += 3;
        }
    }
    static input bits(uint16_t b) { return input{0, 0, 0, 0, b}; }
};

TEST_F(Player, HeightSettlesStandingCrouchingAndUnderALowCeiling)
{
    struct {
        int32_t ceilingz;
        uint16_t bits;
        int32_t z;
    } cases[] = {
        {-32768, 0, -8192},        // standing: 8192 above the floor
        {-32768, 2, -5120},        // crouching
        {-32768, 2 | 256, -2048},  // crouching while running
        {-10240, 0, -5120},        // ceiling less than 4096 above the standing height: midway
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.ceilingz + c.bits);
        room(c.ceilingz);
        place(4096, 4096, c.ceilingz + 2048);
        hvel[0] = 0;
        run(400, bits(c.bits));
        EXPECT_EQ(globloz, 0);
        EXPECT_EQ(posz[0], c.z);
        EXPECT_EQ(hvel[0], 0);
    }
}

TEST_F(Player, JumpingLiftsOnlyFromTheGround)
{
    run(200, bits(0));
    ASSERT_EQ(posz[0], -8192);
    run(1, bits(1));
    EXPECT_LT(hvel[0], 0);
    int32_t top = posz[0];
    for (int32_t t = 0; t < 30; t++) {
        run(1, bits(1));
        if (posz[0] < top) top = posz[0];
    }
    EXPECT_LT(top, -8192 - 1024);
    run(300, bits(0));
    EXPECT_EQ(posz[0], -8192);
}

TEST_F(Player, RunningDoublesTheStepAndFlightDoublesItAgain)
{
    auto step = [&](uint16_t b, bool fly) {
        place(1024, 4096, -8192);
        flytime[0] = fly ? lockclock + 10000 : 0;
        _sync[0] = input{16, 0, 0, 0, b};  // a whole number of units: 16 * 3 / 8
        processinput(0);
        EXPECT_EQ(revolvedoorstat[0], 1);
        EXPECT_EQ(posy[0], 4096);  // facing east: no sideways drift
        return posx[0] - 1024;
    };
    int32_t walk = step(0, false);
    EXPECT_EQ(walk, 6);
    EXPECT_EQ(step(256, false), 2 * walk);
    EXPECT_EQ(step(256, true), 4 * walk);

    // Strafing left (positive svel) while facing east moves north (-y).
    place(4096, 4096, -8192);
    flytime[0] = 0;
    _sync[0] = input{0, 16, 0, 0, 0};
    processinput(0);
    EXPECT_EQ(posx[0], 4096);
    EXPECT_EQ(posy[0], 4096 - walk);
}

TEST_F(Player, TurningAloneDoesNotMove)
{
    revolvedoorstat[0] = 1;
    _sync[0] = input{0, 0, 64, 0, 0};
    processinput(0);
    EXPECT_EQ(revolvedoorstat[0], 0);
    EXPECT_EQ(posx[0], 4096);
    EXPECT_EQ(posy[0], 4096);
    EXPECT_EQ(ang[0], (64 * 3) >> 4);
    _sync[0] = input{0, 0, -64, 0, 256};  // running turns faster, the other way
    processinput(0);
    EXPECT_EQ(ang[0], (12 - 16) & 2047);
}

TEST_F(Player, ADyingPlayerFallsAndLooksButCannotJumpOrFly)
{
    run(200, bits(0));
    health[0] = -1;
    flytime[0] = lockclock + 100000;
    int32_t h0 = horiz[0];
    run(5, bits(1 | 8));  // up and look down
    EXPECT_EQ(health[0], -16);
    EXPECT_GE(hvel[0], 0) << "no lift while dying";
    EXPECT_LT(horiz[0], h0);
    // Until respawn the body sinks to the floor; it then stands again with
    // full health, one more death and no weapons.
    numbombs[0] = 5;
    run(60, bits(0));
    EXPECT_EQ(health[0], 100);
    EXPECT_EQ(deaths[0], 1);
    EXPECT_EQ(numbombs[0], 0);
    EXPECT_EQ(flytime[0], 0);
    EXPECT_EQ(horiz[0], 100);
}

TEST_F(Player, FiringAnEmptyWeaponSelectsAnotherOnTheOwnMachineOnly)
{
    struct {
        int32_t weapon, player, gun;
    } cases[] = {{3, 0, 1}, {4, 0, 1}, {2, 0, 0}, {3, 1, 7}};
    numplayers = 2;
    connectpoint2[0] = 1;
    connectpoint2[1] = -1;
    for (auto &c : cases) {
        SCOPED_TRACE(c.weapon * 10 + c.player);
        locselectedgun = 7;
        cursectnum[1] = 0;
        posx[1] = posy[1] = 2048;
        _sync[c.player] = input{0, 0, 0, 0, (uint16_t)(2048 | c.weapon << 13)};
        processinput((int16_t)c.player);
        EXPECT_EQ(locselectedgun, c.gun);
    }
    numplayers = 1;
    connectpoint2[0] = -1;
}

TEST_F(Player, MapKeyCyclesOncePerPressAndZoomsWithinLimits)
{
    uint8_t seen[5];
    for (int32_t i = 0; i < 5; i++) {
        run(1, bits(4096));
        run(1, bits(4096));  // held: no second step
        seen[i] = dimensionmode[0];
        run(1, bits(0));
    }
    EXPECT_EQ(std::vector<int>(seen, seen + 5), (std::vector<int>{1, 2, 3, 1, 2}));
    run(200, bits(16));
    EXPECT_GE(zoom[0], 4096);
    EXPECT_LT(zoom[0], 4096 + (4096 >> 4) + 1);
    run(400, bits(32));
    EXPECT_LE(zoom[0], 48);
    EXPECT_GT(zoom[0], 44);
}

TEST(PlayerWorld, UpdatesectorzNeedsTheHeightToFit)
{
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    loadtables();
    bb::clear();
    // A low room beside a tall one.
    ASSERT_EQ(bb::addsector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -4096, 0), 0);
    ASSERT_EQ(bb::addsector({{{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}}, -16384, 0), 1);
    ASSERT_EQ(bb::link(), 2);
    struct {
        int32_t x, z;
        int16_t from, to;
    } cases[] = {
        {512, -2048, 0, 0},  {512, -4096, 0, 0},   {512, 0, 0, 0},  // inside, both limits included
        {512, -8192, 0, -1}, {1536, -8192, 0, 1},  {1536, -8192, -1, 1},
        {512, -2048, 1, 0},  {3000, -2048, 0, -1}, {512, 100, 0, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.x * 100 + c.z);
        int16_t s = c.from;
        updatesectorz(c.x, 512, c.z, &s);
        EXPECT_EQ(s, c.to);
    }
    EXPECT_EQ(testneighborsectors(0, 1), 1);
    EXPECT_EQ(testneighborsectors(1, 0), 1);
    ASSERT_EQ(bb::addsector({{{4096, 0}, {5120, 0}, {5120, 1024}, {4096, 1024}}}, -4096, 0), 2);
    EXPECT_EQ(testneighborsectors(0, 2), 0);
}

TEST(PlayerWorld, WarpGoesToThePartnerFacingItsWayOut)
{
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    loadtables();
    bb::clear();
    sectortype tag{};
    tag.lotag = 10;
    tag.hitag = 5;
    // Pad A at x 0..1024 and pad B at x 8192..9216, each with a corridor to
    // its east; a pad with another hitag lies between them in the list.
    ASSERT_EQ(bb::addsector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -8192, 0, &tag), 0);
    ASSERT_EQ(bb::addsector({{{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}}, -8192, 0), 1);
    sectortype other = tag;
    other.hitag = 6;
    ASSERT_EQ(bb::addsector({{{4096, 0}, {5120, 0}, {5120, 1024}, {4096, 1024}}}, -8192, 0, &other), 2);
    ASSERT_EQ(bb::addsector({{{8192, 0}, {9216, 0}, {9216, 1024}, {8192, 1024}}}, -8192, -1024, &tag), 3);
    ASSERT_EQ(bb::addsector({{{9216, 0}, {10240, 0}, {10240, 1024}, {9216, 1024}}}, -8192, 0), 4);
    ASSERT_EQ(bb::link(), 4);
    warpsectorcnt = 3;
    warpsectorlist[0] = 0, warpsectorlist[1] = 2, warpsectorlist[2] = 3;

    int32_t x = 100, y = 100, z = 0;
    int16_t a = 1000, s = 0;
    warp(&x, &y, &z, &a, &s);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(x, 8704);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(z, -1024 - 8192);
    EXPECT_EQ(a, 0) << "facing the corridor to the east";

    warp(&x, &y, &z, &a, &s);  // and back, round the end of the list
    EXPECT_EQ(s, 0);
    EXPECT_EQ(x, 512);
    s = 1;  // not a warp sector: stays, placed at its middle
    warp(&x, &y, &z, &a, &s);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(x, 1536);
    EXPECT_EQ(a, 1024) << "facing the pad to the west";
    warpsectorcnt = 0;
}

// The look keys as a player meets them: the key bound to each action the
// set-up tool names, pressed through the input sample and the player's tick,
// and the view drawn from where the player then looks.
class LookKeys : public view::ViewTest {
protected:
    static constexpr uint8_t walltexel = 40, floortexel = 80, ceilingtexel = 120;

    void SetUp() override
    {
        view::ViewTest::SetUp();
        maketile(1, 16, 16, walltexel);
        maketile(2, 16, 16, floortexel);
        maketile(3, 16, 16, ceilingtexel);
        ASSERT_NE(colour(ceilingtexel), colour(walltexel));
        ASSERT_NE(colour(ceilingtexel), colour(floortexel));
        noshading();
        bb::clear();
        ASSERT_EQ(view::room(0, 0, 8192, 8192, -32768, 0), 0);

        myconnectindex = 0;
        typemode = 0;
        lockclock = 0;
        playersprite[0] = -1;
        health[0] = 100;
        flytime[0] = hvel[0] = 0;
        oflags[0] = 0;
        dimensionmode[0] = 3;
        horiz[0] = 100;
        waterfountainwall[0] = -1;
        posx[0] = posy[0] = 4096;
        posz[0] = -8192;
        ang[0] = 0;
        cursectnum[0] = 0;
        memset(keystatus, 0, sizeof(keystatus));
    }

    static int32_t slot(const char *action)
    {
        for (int32_t i = 0; i < NUMKEYS; i++)
            if (strcmp(setupactions[i], action) == 0) return i;
        ADD_FAILURE() << action;
        return 0;
    }

    void hold(const char *action, int32_t ticks)
    {
        const uint8_t key = keys[slot(action)];
        keystatus[key] = 1;
        for (int32_t t = 0; t < ticks; t++) {
            getinput();
            _sync[0] = loc;
            processinput(0);
            lockclock += 3;
        }
        keystatus[key] = 0;
    }

    // The ceiling's pixels in the view from the player's eye at his pitch.
    int32_t ceilingseen()
    {
        draw(posx[0], posy[0], posz[0], ang[0], horiz[0], cursectnum[0]);
        int32_t n = 0;
        for (int32_t y = 0; y < ydim; y++)
            for (int32_t x = 0; x < xdim; x++) n += at(x, y) == colour(ceilingtexel);
        return n;
    }
};

TEST_F(LookKeys, EachLooksTheWayItsNameSays)
{
    EXPECT_EQ(keys[slot("lookup")], 0xc9);    // Page Up
    EXPECT_EQ(keys[slot("lookdown")], 0xd1);  // Page Down
    const int32_t level = ceilingseen();
    ASSERT_GT(level, 0);

    hold("lookup", 10);
    EXPECT_EQ(horiz[0], 140);
    EXPECT_GT(ceilingseen(), level) << "looking up shows more of the ceiling";

    hold("lookdown", 20);
    EXPECT_EQ(horiz[0], 60);
    EXPECT_LT(ceilingseen(), level) << "looking down shows less of it";
}

// Mouse look carried by the input record: the mouse pushed forward looks up
// as far as the keys do, and no further than they may; End levels the view.
TEST_F(LookKeys, MouseLookTiltsWithinTheLimitsAndEndLevelsTheView)
{
    moustat = 1;
    mouselook = 1;
    const int32_t level = ceilingseen();
    auto move = [&](int32_t dy, int32_t samples) {
        for (int32_t t = 0; t < samples; t++) {
            mouse_relative_y = dy;
            getinput();
            _sync[0] = loc;
            processinput(0);
            lockclock += 3;
        }
    };
    move(-2, 5);  // 4 steps a sample
    EXPECT_EQ(horiz[0], 120);
    EXPECT_GT(ceilingseen(), level);
    move(-30, 10);
    EXPECT_EQ(horiz[0], 200);
    move(30, 20);
    EXPECT_EQ(horiz[0], 0);
    keystatus[SC_END] = 1;
    move(0, 1);
    keystatus[SC_END] = 0;
    EXPECT_EQ(horiz[0], 100);
    EXPECT_EQ(ceilingseen(), level);
    mouselook = 0;
    moustat = 0;
}

}  // namespace
