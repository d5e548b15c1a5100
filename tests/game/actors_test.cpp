// The actors' tick: monsters waking, aiming and keeping off ledges;
// projectiles against walls, floors, their own shooter, boxes and
// lotag-5 sprites, and leaving every sector; grabbers steering; bombs
// slowing down; box creatures growing, breeding in a full world, and their
// genes; sprites in no sector of the board; and the lifetimes of the
// short-lived effects.
#include <cmath>

#include "tests/game/actors_fixture.h"

namespace {

using namespace actortest;

class Actors : public World {
protected:
    // The sector that projectile() puts its sprite in. A test that calls bb::clear() must assign
    // it again before adding anything, since the old sector number means nothing on the new board.
    int16_t s = -1;
    void SetUp() override
    {
        World::SetUp();
        s = room(0, 0, 16384, 16384, -65536, 0);
    }
    // Adds a moving shot to sector s. An owner of 4096 stands for player 0, a smaller non-negative
    // one is the sprite that fired, and -1 means no shooter. A bomb gets cstat 0x80 and the rest
    // 0x81, so a bomb lacks the blocking bit.
    int32_t projectile(int16_t pic, int32_t x, int32_t y, int32_t z, int16_t xvel, int16_t yvel, int16_t zvel,
                       int16_t owner, uint8_t repeat = 64)
    {
        spritetype f = fields(pic, pic == PIC_BOMB ? 0x80 : 0x81, repeat);
        f.clipdist = 16;
        f.xvel = xvel;
        f.yvel = yvel;
        f.zvel = zvel;
        f.owner = owner;
        return add(x, y, z, s, STAT_PROJECTILE, f);
    }
    // Ticks until sprite i is gone (at most limit); the number of ticks.
    static int32_t ticksuntilgone(int32_t i, int32_t limit)
    {
        for (int32_t t = 1; t <= limit; t++) {
            nummoves++;
            statuslistcode();
            // A deleted sprite sits on the MAXSTATUS list, so the end shows right after the tick
            // that caused it; a sprite deleted in the first tick gives 1.
            if (sprite[i].statnum == MAXSTATUS) return t;
        }
        // Still alive at the limit. The value is negative so that a caller's check for a count
        // above 0 fails.
        return -1;
    }
};

// Waking needs the player both in front and in clear view. The monster faces east, so x 12000 is
// ahead of it and x 4000 is behind.
TEST_F(Actors, AnIdleMonsterWakesWhenItSeesAPlayerInFront)
{
    struct row {
        int32_t px;        // player's x; the monster stands at 8192 facing east
        bool wall;         // a pillar between them
        int16_t expected;  // its list afterwards
    } rows[] = {{12000, false, STAT_MONSTER}, {4000, false, STAT_IDLE}, {12000, true, STAT_IDLE}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "player at " << r.px << (r.wall ? " behind a pillar" : ""));
        bb::clear();
        // The second rectangle is a hole in the sector. It covers y 7000 to 9000, so it cuts the
        // straight line along y 8192 from the monster to the player.
        if (r.wall)
            s = (int16_t)bb::addsector({rect(0, 0, 16384, 16384), rect(9000, 7000, 10000, 9000)}, -65536, 0);
        else
            s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, r.px, 8192, -8192, s);
        int32_t m = addmonster(8192, 8192, 0, s, STAT_IDLE, 0);
        actorsturn(m + 1);  // not its turn
        EXPECT_EQ(sprite[m].statnum, STAT_IDLE);
        actorsturn(m);
        EXPECT_EQ(sprite[m].statnum, r.expected);
    }
}

TEST_F(Actors, AMonstersShotsCycleThroughItsAimingModes)
{
    // The player runs south, 4096 east of the monster: full lead aims ahead
    // of him, mode 1 half as far behind, mode 3 straight at him.
    placeplayer(0, 8192, 8192, -8192, s, 512);
    _sync[0] = input{100, 0, 0, 0, 256};
    int32_t m = addmonster(4096, 8192, 0, s, STAT_MONSTER, 0);
    int32_t expect[4] = {1, -1, 1, 0};  // the shot's side of straight east
    for (int32_t shot = 0; shot < 4; shot++) {
        SCOPED_TRACE(testing::Message() << "shot " << shot);
        EXPECT_EQ((sprite[m].extra >> 11) & 3, shot);
        forcekrand([] { return (krand() & 63) == 23; });
        actorsturn(m);
        int32_t b = headspritestat[STAT_PROJECTILE];
        ASSERT_GE(b, 0);
        const spritetype &k = sprite[b];
        EXPECT_EQ(k.picnum, PIC_BULLET);
        EXPECT_EQ(k.owner, m);
        EXPECT_EQ(k.cstat, 0x80);
        EXPECT_EQ(k.xrepeat, 64);
        int32_t side = ((k.ang + 1024) & 2047) - 1024;  // signed angle from east
        if (expect[shot] > 0) {
            EXPECT_GT(side, 100);
        }
        if (expect[shot] < 0) {
            EXPECT_LT(side, -50);
        }
        if (expect[shot] == 0) {
            EXPECT_LE(std::abs(side), 4);
        }
        EXPECT_EQ(k.xvel, sinof(k.ang + 512) >> 6);
        EXPECT_EQ(sprite[m].extra & 2047, 0) << "the goal angle is cleared";
        deletesprite((int16_t)b);
    }
    EXPECT_EQ((sprite[m].extra >> 11) & 3, 0);
}

TEST_F(Actors, AMonsterDoesNotWalkOffAHighLedgeButTurns)
{
    bb::clear();
    s = room(0, 0, 4096, 4096, -65536, 0);
    room(4096, 0, 8192, 4096, -65536, 20000);  // 20000 lower
    // The rooms share the edge at x 4096, one wall on each side, hence 2. If the edge stayed
    // solid, the wall alone would stop the monster and the drop would never be tested.
    ASSERT_EQ(bb::link(), 2);
    placeplayer(0, 2048, 2048, -8192, s);
    int32_t m = addmonster(4000, 2048, 0, s, STAT_MONSTER, 0);
    int32_t z = sprite[m].z;
    // Eight steps of 32 would take it to 4256, over the low floor.
    for (int32_t t = 0; t < 8; t++) statuslistcode();
    // The monster may lean a little over the edge, so up to 96 beyond it is accepted; an
    // unhindered walk would end 160 beyond.
    EXPECT_LE(sprite[m].x, 4096 + 96) << "it stays above the ledge";
    EXPECT_EQ(sprite[m].z, z);
    EXPECT_NE(sprite[m].ang, 0) << "blocked, it turns";
}

TEST_F(Actors, AProjectileLeavingEverySectorEndsCleanly)
{
    struct row {
        int16_t pic;
        bool explodes;
    } rows[] = {{PIC_BULLET, false}, {PIC_GRABBER, false}, {PIC_MISSILE, true}, {PIC_BOMB, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "picture " << r.pic);
        bb::clear();
        s = room(0, 0, 4096, 4096, -65536, 0);
        // The sprite is filed under sector s but stands at x 50000, far outside the 4096-square
        // room, so its move ends in no sector.
        int32_t i = projectile(r.pic, 50000, 2048, -4096, 256, 0, 0, 4096);
        actorsturn(i);
        EXPECT_EQ(sprite[i].statnum, MAXSTATUS);
        EXPECT_EQ(count(STAT_EXPLOSION), r.explodes ? 1 : 0);
        // Explosive shots must still go off when they end this way, with one explosion and its 12
        // particles; the others just vanish.
        EXPECT_EQ(count(STAT_PARTICLE), r.explodes ? 12 : 0);
    }
}

TEST_F(Actors, GrabberSteeringSkipsAZeroDistanceOrAZeroSpeed)
{
    ASSERT_EQ(ksqrt(4096 * 4096), 4096);
    struct row {
        int16_t xvel;
        int32_t dx;  // the target player's place beyond the grabber after its move
        int16_t xvel2, yvel2, zvel2;
    } rows[] = {
        {0, 0, 0, 0, 0},           // the target at distance 0
        {-128, 4096, -128, 0, 0},  // the pull cancels the speed
        {0, 4096, 512, 0, 0},      // steered toward him
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << r.xvel << " target " << r.dx);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        twoplayers();
        int32_t i = projectile(PIC_GRABBER, 4000, 8192, -8192, r.xvel, 0, 0, 4096);
        int32_t after = 4000 + ((r.xvel * 12288) >> 14);
        placeplayer(0, 100, 100, -8192, s);  // the thrower is never a target
        placeplayer(1, after + r.dx, 8192, -8192, s);
        playersprite[1] = -1;
        deletesprite(headspritestat[STAT_PLAYER]);
        actorsturn(i);
        ASSERT_EQ(sprite[i].statnum, STAT_PROJECTILE);
        EXPECT_EQ(sprite[i].x, after);
        EXPECT_EQ(sprite[i].xvel, r.xvel2);
        EXPECT_EQ(sprite[i].yvel, r.yvel2);
        EXPECT_EQ(sprite[i].zvel, r.zvel2);
    }
}

TEST_F(Actors, ABulletHitsItsOwnMonsterOnlyAfterABounce)
{
    struct row {
        bool bounced;
        bool stays;
        int16_t health;
    } rows[] = {{false, true, 128}, {true, false, 112}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.bounced ? "bounced" : "fresh");
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        int32_t m = addmonster(8192, 8192, 0, s, STAT_IDLE, 0);
        // A speed of 512 carries the bullet 384, from 7800 to 8184, right up to the monster at
        // 8192. With the monster as owner it passes through; with owner -1 it hits and takes 16 of
        // the 128 health.
        int32_t b = projectile(PIC_BULLET, 7800, 8192, sprite[m].z, 512, 0, 0, (int16_t)(r.bounced ? -1 : m));
        actorsturn(b);
        EXPECT_EQ(sprite[b].statnum == STAT_PROJECTILE, r.stays);
        EXPECT_EQ(sprite[m].lotag, r.health);
    }
}

TEST_F(Actors, ProjectilesAgainstWallsAndFloors)
{
    struct row {
        const char *what;
        int16_t wallpic, walllotag, pic;
        int32_t z;
        int16_t zvel;
        // afterwards
        bool gone;
        int16_t xvel, zvel2, wallpic2;
        int32_t explosions;
    } rows[] = {
        {"bouncing wall", 0, 8, PIC_BULLET, -8192, 0, false, -512, 0, 0, 0},
        {"bomb off a bouncing wall", 0, 8, PIC_BOMB, -8192, 0, false, -448, 0, 0, 0},
        {"glass", PIC_GLASS, 0, PIC_BULLET, -8192, 0, true, 0, 0, PIC_BROKENGLASS, 0},
        {"missile into a wall", 0, 0, PIC_MISSILE, -8192, 0, true, 0, 0, 0, 1},
        {"off the floor", 0, 0, PIC_BULLET, -300, 4000, false, 64, -4000, 0, 0},
    };
    tilesizx[PIC_BROKENGLASS] = tilesizy[PIC_BROKENGLASS] = 64;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        bb::clear();
        walltype w{};
        w.picnum = r.wallpic;
        w.lotag = r.walllotag;
        w.xrepeat = w.yrepeat = 8;
        s = room(0, 0, 4096, 4096, -65536, 0, nullptr, &w);
        int16_t xvel = r.zvel != 0 ? 64 : 512;
        int32_t i = projectile(r.pic, r.zvel != 0 ? 2048 : 3900, 2048, r.z, xvel, 0, r.zvel, 4096);
        forcekrand([] { return krand() >= 4096; });  // a fast bomb does not slow down
        actorsturn(i);
        EXPECT_EQ(sprite[i].statnum == MAXSTATUS, r.gone);
        EXPECT_EQ(count(STAT_EXPLOSION), r.explosions);
        if (!r.gone) {
            EXPECT_EQ(sprite[i].xvel, r.xvel);
            if (r.pic != PIC_BOMB) {
                EXPECT_EQ(sprite[i].zvel, r.zvel2);
            }
            EXPECT_EQ(sprite[i].owner, -1) << "a bounce frees it from its shooter";
        }
        if (r.wallpic2 != 0) {
            int32_t broken = 0;
            for (int32_t k = 0; k < numwalls; k++) broken += wall[k].picnum == r.wallpic2;
            EXPECT_EQ(broken, 1);
        }
    }
}

TEST_F(Actors, ProjectilesAgainstSprites)
{
    struct row {
        const char *what;
        int16_t targetpic, targetcstat, targetlotag, pic;
        // afterwards
        bool gone;
        int16_t xvel;  // when it stays
        int32_t explosions;
        int16_t targetpic2;
    } rows[] = {
        {"face reflector", PIC_REFLECTOR, 0x101, 0, PIC_BULLET, false, -512, 0, PIC_REFLECTOR},
        {"floor reflector", PIC_REFLECTOR, 0x121, 0, PIC_MISSILE, false, 512, 0, PIC_REFLECTOR},
        {"missile on lotag 5", 15, 0x101, 5, PIC_MISSILE, true, 0, 0, 15},
        {"bomb on anything else", 15, 0x101, 0, PIC_BOMB, true, 0, 1, 15},
        {"bullet on a creature", PIC_CREATURE, 0x101, 96, PIC_BULLET, true, 0, 0, PIC_DEBRIS},
        {"bullet on anything else", 15, 0x101, 0, PIC_BULLET, true, 0, 0, 15},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        spritetype f = fields(r.targetpic, r.targetcstat, 32);
        f.lotag = r.targetlotag;
        // A flat sprite has no height, so it has to lie at the projectile's own z of -2048 to be
        // met; an upright one stands on the floor and reaches up into the path.
        int32_t k = add(8192, 8192, (r.targetcstat & 0x20) ? -2048 : 0, s, STAT_PLACED, f);
        int32_t i = projectile(r.pic, 7900, 8192, -2048, 512, 0, 0, 4096);
        forcekrand([] { return krand() >= 4096; });  // a fast bomb does not slow down
        actorsturn(i);
        EXPECT_EQ(sprite[i].statnum == MAXSTATUS, r.gone);
        EXPECT_EQ(count(STAT_EXPLOSION), r.explosions);
        EXPECT_EQ(sprite[k].picnum, r.targetpic2);
        if (!r.gone) {
            EXPECT_EQ(sprite[i].xvel, r.xvel);
            EXPECT_EQ(sprite[i].owner, -1);
        }
    }
}

TEST_F(Actors, APlayersShotLeavesHimUnharmed)
{
    placeplayer(0, 8192, 8192, -8192, s);
    for (uint8_t g = 1; g <= 4; g++) {
        shootgun(0, posx[0], posy[0], posz[0], 0, 100, s, g);
        for (int32_t t = 0; t < 8; t++) {
            nummoves++;
            statuslistcode();
        }
        EXPECT_EQ(health[0], 100) << "guntype " << int(g);
    }
    // This backs up the health check: a shot that had struck its shooter would have left the
    // projectile list.
    EXPECT_EQ(count(STAT_PROJECTILE), 4) << "all still flying";
}

TEST_F(Actors, ABoxHatchesOnTheThirdHitAndGrowsUpIn26Ticks)
{
    spritetype f = fields(PIC_BOX, 0x101, 32);
    f.lotag = 96;
    int32_t box = add(4000, 8192, 0, s, STAT_PLACED, f);
    for (int32_t hit = 1; hit <= 3; hit++) {
        EXPECT_EQ(sprite[box].picnum, PIC_BOX);
        shootgun(0, 2048, 8192, -2048, 0, 100, s, 1);
        // Each shot must be gone before the next is fired, so that the size below reflects exactly
        // one more hit.
        ASSERT_GT(ticksuntilgone(headspritestat[STAT_PROJECTILE], 40), 0);
        // Every hit adds 2, so the box hatches at 32 + 6 = 38. Growing by 1 a tick, it then needs
        // 26 ticks to reach 64, and stands at 63 after 25.
        EXPECT_EQ(sprite[box].yrepeat, 32 + 2 * hit);
    }
    EXPECT_EQ(sprite[box].picnum, PIC_CREATURE);
    EXPECT_EQ(sprite[box].statnum, STAT_CREATURE);
    for (int32_t t = 1; t <= 25; t++) statuslistcode();
    EXPECT_EQ(sprite[box].yrepeat, 63);
    statuslistcode();
    EXPECT_EQ(sprite[box].yrepeat, 64);
}

TEST_F(Actors, AGrabberCaughtOnALotag5SpriteMayComeBackAsLoot)
{
    struct row {
        int32_t m;
        int16_t loot;  // 0: it is deleted
    } rows[] = {{0, PIC_SMALLHEALTH},
                {9, PIC_SMALLHEALTH},
                {10, PIC_MEDIUMHEALTH},
                {19, PIC_LARGEHEALTH},
                {23, PIC_DEADMONSTER},
                {25, PIC_GRABBERPICKUP},
                {27, PIC_MISSILEPICKUP},
                {30, PIC_BOMBPICKUP},
                {31, PIC_FLIGHT},
                {32, 0},
                {63, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "m " << r.m);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        spritetype f = fields(15, 0x101, 32);
        f.lotag = 5;
        add(8192, 8192, 0, s, STAT_PLACED, f);
        int32_t g = projectile(PIC_GRABBER, 7900, 8192, -2048, 512, 0, 0, 4096);
        forcekrand([&r] { return (krand() & 63) == r.m; });
        actorsturn(g);
        if (r.loot == 0) {
            EXPECT_EQ(sprite[g].statnum, MAXSTATUS);
            continue;
        }
        EXPECT_EQ(sprite[g].statnum, STAT_LOOT);
        EXPECT_EQ(sprite[g].picnum, r.loot);
        EXPECT_EQ(sprite[g].cstat & 0x83, 0);
        EXPECT_EQ(sprite[g].xvel | sprite[g].yvel | sprite[g].zvel, 0);
    }
}

// Compare the bullet here with the one in the monster test: at 64 x 64 it takes 16, at 32 x 32
// only 4, a quarter of the damage for a quarter of the area.
TEST_F(Actors, ProjectileDamageFollowsItsSize)
{
    twoplayers();
    placeplayer(0, 100, 100, -8192, s);
    placeplayer(1, 8192, 8192, -8192, s);
    // Starting at 50 leaves room for the 24 gained, so no limit at 100 can hide part of it.
    health[0] = 50;
    // A grabber takes 24 from its target and brings it to its thrower.
    int32_t g = projectile(PIC_GRABBER, 7900, 8192, -4096, 512, 0, 0, 4096);
    actorsturn(g);
    EXPECT_EQ(sprite[g].statnum, MAXSTATUS);
    EXPECT_EQ(health[1], 100 - 24);
    EXPECT_EQ(health[0], 50 + 24);
    // A box creature's bullet (32 x 32) takes 4.
    int32_t b = projectile(PIC_BULLET, 7900, 8192, -4096, 512, 0, 0, 4000, 32);
    actorsturn(b);
    EXPECT_EQ(health[1], 100 - 24 - 4);
}

TEST_F(Actors, ABombSwellsAsItSlowsAndGoesOffNearlyStopped)
{
    struct row {
        int16_t xvel, yvel;
        bool explodes;
        uint8_t repeat;
    } rows[] = {{16, 0, true, 0},
                {22, 0, true, 0},
                {23, 0, false, 98304 / (529 + 2048)},
                {32, 32, false, 24},
                {64, 0, false, 16}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << r.xvel << ", " << r.yvel);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        int32_t i = projectile(PIC_BOMB, 8192, 8192, -(tilesizy[PIC_BOMB] << 6), r.xvel, r.yvel, 0, 4096, 16);
        actorsturn(i);
        EXPECT_EQ(sprite[i].statnum == MAXSTATUS, r.explodes);
        EXPECT_EQ(count(STAT_EXPLOSION), r.explodes ? 1 : 0);
        if (!r.explodes) {
            EXPECT_EQ(sprite[i].xrepeat, r.repeat);
        }
    }
}

// Positions span the whole 32-bit range: a bomb going off at one end
// reaches nothing at the other, however far the squares of the distance
// would run. (An overflow there shows under the sanitizers.)
TEST_F(Actors, ABombGoingOffReachesNothingAcrossTheCoordinateRange)
{
    const int32_t far[][2] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, 8192}};
    for (const auto &f : far) {
        SCOPED_TRACE(testing::Message() << "at " << f[0] << ", " << f[1]);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, f[0], f[1], -8192, s);
        int32_t m = addmonster(f[0], f[1], 0, s, STAT_MONSTER, 0);
        int32_t b = projectile(PIC_BOMB, 8192, 8192, -(tilesizy[PIC_BOMB] << 6), 0, 0, 0, 4096, 16);
        actorsturn(b);
        ASSERT_EQ(sprite[b].statnum, MAXSTATUS) << "it went off";
        EXPECT_EQ(health[0], 100);
        EXPECT_EQ(sprite[m].picnum, PIC_MONSTER);
        EXPECT_EQ(sprite[m].statnum, STAT_MONSTER);
    }
}

// Heights span the whole 32-bit range too: a room from the lowest ceiling
// to the deepest floor, a grabber near its top, and in its sight a monster
// near the bottom and one 3000 south of it at its own height. The squared
// distance to the deep one passes 64 bits; the grabber still steers toward
// the nearer one. (An overflow shows under the sanitizers.)
TEST_F(Actors, AGrabberSteersTowardTheNearestTargetInARoomOfEveryHeight)
{
    bb::clear();
    s = room(0, 0, 16384, 16384, INT32_MIN, INT32_MAX);
    const int32_t gz = INT32_MIN + 100000;
    int32_t g = projectile(PIC_GRABBER, 8192, 4096, gz, 0, 0, 0, 4096);
    addmonster(13192, 4096, INT32_MAX, s, STAT_IDLE, 0);
    addmonster(8192, 4096 + 3000, gz + tilesizy[PIC_MONSTER] * 64 * 2, s, STAT_IDLE, 0);
    actorsturn(g);
    ASSERT_EQ(sprite[g].statnum, STAT_PROJECTILE);
    EXPECT_EQ(sprite[g].xvel, 0);
    EXPECT_EQ(sprite[g].yvel, 512);
    EXPECT_EQ(sprite[g].ang, 512) << "toward the near monster, due south";
}

TEST_F(Actors, ABreedingCreatureInAFullWorldMakesNoChildAndLivesOn)
{
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full world" : "room to spare");
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, 12000, 8192, -8192, s);
        spritetype f = fields(PIC_CREATURE, 0x101, 64);
        f.lotag = 96;  // fertile, breeds unseen
        int32_t c = add(8192, 8192, 0, s, STAT_CREATURE, f);
        // The world is filled last, so the creature already has its slot and only the child fails
        // to get one.
        if (full) fillworld(s);
        // It breeds (r 0), and no mutation changes its walk.
        forcekrand([full] {
            // The draws must come in the game's order: whether to breed, the child's angle, then
            // the mutation. In a full world no child is made and its angle is never drawn, so the
            // mutation draw comes one earlier.
            if ((krand() & 255) != 0) return false;
            if (!full) krand();  // the child's angle
            return (krand() & 31) >= 9;
        });
        actorsturn(c);
        EXPECT_EQ(count(STAT_CREATURE), full ? 1 : 2);
        EXPECT_EQ(sprite[c].statnum, STAT_CREATURE);
        if (full) {
            EXPECT_EQ(sprite[c].x, 8192 + 512) << "it still walks";
            continue;
        }
        // New sprites go to the head of their list, so the child comes before its parent.
        int32_t child = headspritestat[STAT_CREATURE];
        ASSERT_NE(child, c);
        // A child starts at 38, the same size as a creature fresh out of its box.
        EXPECT_EQ(sprite[child].yrepeat, 38);
        EXPECT_EQ(sprite[child].owner, c);
        EXPECT_EQ(sprite[child].picnum, PIC_CREATURE);
        EXPECT_EQ(sprite[child].y, 8192);
    }
}

// An adult box creature's think, one draw after another: r, the mutation
// m and its own draws, then the shot's and the turn's. The creature stands
// at (8192, 8192) facing east and walks 512 (genes 0) in its think; the
// player is in sight due south of where that step takes it.
class Genes : public Actors {
protected:
    static constexpr int32_t CX = 8192, CY = 8192, PX = CX + 512, PY = 12000;
    int32_t creature(int16_t genes)
    {
        spritetype f = fields(PIC_CREATURE, 0x101, 64);
        f.lotag = genes;
        return add(CX, CY, 0, s, STAT_CREATURE, f);
    }
    // Seeds krand so that r and m pass the checks given; more() checks the
    // draws after them.
    static void draws(
        const std::function<bool(int32_t)> &rok, const std::function<bool(int32_t)> &mok,
        const std::function<bool()> &more = [] { return true; })
    {
        forcekrand([&] { return rok(krand() & 255) && mok(krand() & 31) && more(); });
    }
    static void draws(int32_t r)
    {
        draws([r](int32_t v) { return v == r; }, nomutation);
    }
    static bool nomutation(int32_t m) { return m >= 9; }
    static bool noshot(int32_t r) { return r < 208; }
};

TEST_F(Genes, EachMutationChangesWhatItsNumberSays)
{
    struct row {
        int32_t m;
        int32_t draw;  // the mutation's own draw (-1: none)
        int16_t cstat, lotag;
        int8_t shade;
        uint8_t pal;
        int32_t x;  // after the walk, which takes the mutated genes
    } rows[] = {
        {0, -1, 0x103, 0, 0, 0, CX + 512},  {1, -1, 0x301, 0, 0, 0, CX + 512},
        {2, -1, 0x101, 0, 1, 0, CX + 512},  {3, -1, 0x101, 0, -1, 0, CX + 512},
        {4, -1, 0x101, 0, 0, 16, CX + 512}, {5, 2, 0x101, 4, 0, 0, CX - 512},  // walks backwards
        {6, 0, 0x101, 1, 0, 0, CX + 768},   {7, 7, 0x101, 128, 0, 0, CX + 512},
        {8, 3, 0x101, 3, 0, 0, CX + 1280},  {9, -1, 0x101, 0, 0, 0, CX + 512},
        {31, -1, 0x101, 0, 0, 0, CX + 512},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "m " << r.m);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, PX, PY, -8192, s);
        int32_t c = creature(0);
        draws(
            noshot, [&r](int32_t m) { return m == r.m; },
            [&r] {
                if (r.m >= 5 && r.m <= 7) return (krand() & 7) == r.draw;
                if (r.m == 8) return (krand() & 255) == r.draw;
                return true;
            });
        actorsturn(c);
        const spritetype &k = sprite[c];
        ASSERT_EQ(k.statnum, STAT_CREATURE);
        EXPECT_EQ(k.cstat, r.cstat);
        EXPECT_EQ(k.lotag, r.lotag);
        EXPECT_EQ(k.shade, r.shade);
        EXPECT_EQ(k.pal, r.pal);
        EXPECT_EQ(k.x, r.x);
        EXPECT_EQ(k.y, CY);
    }
}

TEST_F(Genes, AHunterTurnsTowardThePlayerItSeesAtTimes)
{
    struct row {
        const char *what;
        int16_t genes;
        int32_t r;
        bool pillar;  // between the player and the creature after its step
        int32_t ang;
    } rows[] = {
        {"hunter, its time, in sight", 16, 124, false, 512},  // due south of where it now stands
        {"hunter, just its time, in sight", 16, 120, false, 512},
        {"hunter, its time, hidden", 16, 120, true, -1},  // -1: the angle drawn next
        {"hunter, not its time", 16, 116, false, -1},     // (r and 0x7C) below 120
        {"no hunter", 0, 124, false, 0},                  // keeps its heading
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        bb::clear();
        if (r.pillar)
            s = (int16_t)bb::addsector({rect(0, 0, 16384, 16384), rect(PX - 200, 9500, PX + 200, 10500)}, -65536, 0);
        else
            s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, PX, PY, -8192, s);
        int32_t c = creature(r.genes);
        draws(r.r);
        int32_t seed = randomseed;
        krand(), krand();  // r and m
        int32_t drawn = krand() & 2047;
        randomseed = seed;
        actorsturn(c);
        ASSERT_EQ(sprite[c].statnum, STAT_CREATURE);
        EXPECT_EQ(sprite[c].x, PX);
        EXPECT_EQ(sprite[c].ang, r.ang >= 0 ? r.ang : drawn);
    }
}

TEST_F(Genes, AShyCreatureShootsLessOften)
{
    struct row {
        int16_t genes;
        int32_t r;
        bool shoots;
    } rows[] = {{0, 200, false},   {0, 208, true},   {0, 220, true},  {128, 220, false},
                {128, 239, false}, {128, 240, true}, {128, 245, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "genes " << r.genes << ", r " << r.r);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, PX, PY, -8192, s);
        int32_t c = creature(r.genes);
        draws(r.r);
        actorsturn(c);
        ASSERT_EQ(count(STAT_PROJECTILE), r.shoots ? 1 : 0);
        if (!r.shoots) continue;
        // From where it stood before its step, toward the player, within
        // the spread of 8 either way.
        const spritetype &b = sprite[headspritestat[STAT_PROJECTILE]];
        double toward = std::atan2((double)PY - CY, (double)PX - CX) * 1024 / M_PI;
        EXPECT_NEAR(b.ang, toward, 9);
        EXPECT_EQ(b.owner, c);
        EXPECT_EQ(b.z, -6144) << "from 6144 above its floor";
    }
}

TEST_F(Genes, AFragileCreatureFallsApartByItself)
{
    struct row {
        int16_t genes;
        int32_t r;
        bool fallsapart;
    } rows[] = {{8, 30, true}, {8, 31, true}, {8, 29, false}, {8, 94, true}, {0, 31, false}, {0, 30, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "genes " << r.genes << ", r " << r.r);
        bb::clear();
        s = room(0, 0, 16384, 16384, -65536, 0);
        placeplayer(0, PX, PY, -8192, s);
        int32_t c = creature(r.genes);
        draws(r.r);
        actorsturn(c);
        if (!r.fallsapart) {
            EXPECT_EQ(sprite[c].statnum, STAT_CREATURE);
            continue;
        }
        EXPECT_EQ(sprite[c].statnum, STAT_DEBRIS);
        EXPECT_EQ(sprite[c].picnum, PIC_DEBRIS);
        EXPECT_EQ(sprite[c].lotag, r.genes - 3) << "its genes are the debris' life, already counted down once";
    }
}

// Creatures in sight of a player breed until the sprite table is full,
// shoot, bump and fall apart; every list walk survives the table filling
// and emptying under it, and the lists always account for every slot. Most
// of the table is taken by sprites that do nothing, so that the limit
// comes soon.
TEST_F(Actors, ABreedingColonyFillsTheWorldAndNothingBreaks)
{
    placeplayer(0, 8192, 8192, -8192, s);
    for (int32_t k = 0; k < 8; k++) {
        spritetype f = fields(PIC_CREATURE, 0x101, 64);
        f.lotag = 32 + 64 + 16;  // fertile, breeds unseen, hunts
        f.clipdist = 8;
        add(4096 + 1024 * k, 4096, 0, s, STAT_CREATURE, f);
    }
    // This list must lie outside 0 to STAT_LOOT: those lists are summed separately below, and an
    // overlap would count the fillers twice.
    constexpr int16_t INERT = 100;
    for (int32_t k = 0; k < MAXSPRITES - 200; k++) insertsprite(s, INERT);
    int32_t most = 0;
    for (int32_t t = 0; t < 800; t++) {
        nummoves++;
        statuslistcode();
        // Topped up after every tick so that the player outlives the 800 ticks of shooting and
        // stays in sight.
        health[0] = 999;
        int32_t used = count(INERT);
        for (int16_t stat = 0; stat <= STAT_LOOT; stat++) used += count(stat);
        int32_t free = 0;
        // The bound stops the walk if a damaged list loops back on itself; the count then exceeds
        // MAXSPRITES and the check below fails instead of hanging.
        for (int32_t i = headspritestat[MAXSTATUS]; i >= 0 && free <= MAXSPRITES; i = nextspritestat[i]) free++;
        ASSERT_EQ(used + free, MAXSPRITES) << "tick " << t;
        if (used > most) most = used;
    }
    EXPECT_EQ(most, MAXSPRITES) << "the colony reached the limit";
    EXPECT_GT(count(STAT_CREATURE), 8);
}

// Boards come from outside: a sprite may name a picture beyond the tile
// table. (A read outside the table shows under the sanitizers.)
TEST_F(Actors, PicturesOutsideTheTileTableAreReadAsTileZero)
{
    placeplayer(0, 8192, 8192, -8192, s);
    // Tile zero gets a height of its own, so an out-of-range picture read as tile zero has a real
    // size to work with.
    tilesizy[0] = 16;
    int32_t m = add(8000, 8192, -8192, s, STAT_MONSTER, fields(32000, 0x181));
    int32_t c = add(8400, 8192, 0, s, STAT_CREATURE, fields(-7, 0x101));
    // It lies exactly where the player stands, so the touch check has to deal with its picture
    // number.
    int32_t t = add(8192, 8192, -8192, s, STAT_PLACED, fields(20000, 0));
    int32_t b = projectile(PIC_BOMB, 8192, 8000, -8192, 0, 0, 0, 4096, 16);
    bombexplode(b);
    checktouchsprite(0, s);
    for (int32_t k = 0; k < 32; k++) actorsturn(k);
    EXPECT_EQ(sprite[m].statnum, STAT_MONSTER);
    EXPECT_EQ(sprite[t].statnum, STAT_PLACED);
    EXPECT_EQ(sprite[c].picnum, PIC_DEBRIS) << "caught in the blast";
}

// A sprite may be left with a sector number the board does not have: one
// past the board's sectors through changespritesect, which takes any list
// of the table, or a number outside the table in a damaged record. Such a
// sprite is outside the world: effects vanish, a creature falls apart,
// projectiles end as if they had left every sector, and nothing they would
// make appears. (Reads outside the
// sector table show under the sanitizers.)
TEST_F(Actors, SpritesInNoSectorOfTheBoardLeaveTheWorld)
{
    struct kind {
        const char *what;
        int16_t stat, pic;
        int16_t pic2;  // its picture when it is gone
    } kinds[] = {
        {"particle", STAT_PARTICLE, PIC_SPARK, PIC_SPARK},      {"debris", STAT_DEBRIS, PIC_DEBRIS, PIC_DEBRIS},
        {"creature", STAT_CREATURE, PIC_CREATURE, PIC_DEBRIS},  // falls apart, and the debris is outside too
        {"bullet", STAT_PROJECTILE, PIC_BULLET, PIC_BULLET},    {"bomb", STAT_PROJECTILE, PIC_BOMB, PIC_BOMB},
        {"missile", STAT_PROJECTILE, PIC_MISSILE, PIC_MISSILE}, {"grabber", STAT_PROJECTILE, PIC_GRABBER, PIC_GRABBER},
    };
    const int32_t sectors[] = {1, MAXSECTORS - 1, MAXSECTORS, 30000, -30000};
    for (const kind &k : kinds) {
        for (int32_t sect : sectors) {
            SCOPED_TRACE(testing::Message() << k.what << " in sector " << sect);
            bb::clear();
            s = room(0, 0, 16384, 16384, -65536, 0);
            placeplayer(0, 8192, 8192, -8192, s);
            spritetype f = fields(k.pic, 0, 64);
            f.lotag = 96;
            f.xvel = 64;
            f.zvel = 4000;
            f.owner = 4096;
            int32_t i = add(8192, 4096, -4096, s, k.stat, f);
            if (sect >= 0 && sect < MAXSECTORS) {
                ASSERT_EQ(changespritesect((int16_t)i, (int16_t)sect), 0);
            } else {
                deletespritesect((int16_t)i);  // free on the sector chain, the number damaged
                sprite[i].sectnum = (int16_t)sect;
            }
            actorsturn(i);
            EXPECT_EQ(sprite[i].statnum, MAXSTATUS) << "gone in its first turn";
            EXPECT_EQ(sprite[i].picnum, k.pic2);
            EXPECT_EQ(count(STAT_EXPLOSION) + count(STAT_PARTICLE) + count(STAT_PROJECTILE) + count(STAT_DEBRIS), 0);
        }
    }
}

TEST_F(Actors, EffectsLastTheirLife)
{
    struct row {
        int16_t stat, pic, lotag;
        int32_t ticks;
    } rows[] = {{STAT_SPARK, PIC_SPARK, 63, 22},
                {STAT_SPLASH, PIC_SPLASH, 63, 22},
                {STAT_EXPLOSION, PIC_SPARK, 31, 11},
                {STAT_PARTICLE, PIC_SPARK, 96, 9},
                {STAT_DEBRIS, PIC_DEBRIS, 96, 33}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "list " << r.stat);
        spritetype f = fields(r.pic, 2, 16);
        f.lotag = r.lotag;
        f.zvel = -2000;
        int32_t i = add(8192, 8192, -30000, s, r.stat, f);
        EXPECT_EQ(ticksuntilgone(i, 100), r.ticks);
    }
}

}  // namespace
