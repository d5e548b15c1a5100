// The weapons and pickups: what each weapon creates, the machine gun's hits
// (glass, lava, a monster worn down to death, a box creature), a bomb's
// blast by distance and behind walls, the mover's results, and what each
// pickup gives, within the limits, and how it hides and comes back.
#include "game/screen/hud.h"
#include "tests/game/actors_fixture.h"

namespace {

using namespace actortest;

// Adds nothing to World; it only gives the tests that build their own rooms a suite name of their
// own.
class Weapons : public World {};

TEST_F(Weapons, EachGuntypeThrowsItsProjectile)
{
    // Angle 0 points along +x, 512 along +y, 1024 along -x and 1536 along -y. Height speed follows
    // the distance of horiz from 100: a bullet at 90 gets 10 * 64 = 640 downward, and a missile,
    // twice as fast, gets -10 * 128 = -1280 at 110. A bomb has an extra -1280 upward, so at 150 it
    // gets -50 * 64 - 1280 = -4480.
    struct row {
        uint8_t guntype;
        int16_t daang;
        int32_t horiz;
        int16_t pic, cstat;
        uint8_t clipdist, repeat;
        int16_t xvel, yvel, zvel;
    } rows[] = {
        {1, 0, 100, PIC_BULLET, 0x81, 16, 64, 512, 0, 0},
        {1, 1536, 90, PIC_BULLET, 0x81, 16, 64, 0, -512, 640},
        {2, 0, 100, PIC_BOMB, 0x80, 12, 16, 320, 0, -1280},
        {2, 1536, 150, PIC_BOMB, 0x80, 12, 16, 0, -320, -4480},
        {3, 512, 110, PIC_MISSILE, 0x81, 16, 32, 0, 1024, -1280},
        {4, 1024, 0, PIC_GRABBER, 0x81, 16, 64, -512, 0, 6400},
    };
    int16_t s = room(0, 0, 4096, 4096);
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "guntype " << int(r.guntype) << " angle " << r.daang);
        shootgun(3, 1000, 2000, -4000, r.daang, r.horiz, s, r.guntype);
        // The shot is found at the head of its list, which works because each round deletes its
        // projectile before the next one.
        int32_t j = headspritestat[STAT_PROJECTILE];
        ASSERT_GE(j, 0);
        const spritetype &p = sprite[j];
        EXPECT_EQ(p.picnum, r.pic);
        EXPECT_EQ(p.cstat, r.cstat);
        EXPECT_EQ(p.clipdist, r.clipdist);
        EXPECT_EQ(p.xrepeat, r.repeat);
        EXPECT_EQ(p.yrepeat, r.repeat);
        EXPECT_EQ(p.xvel, r.xvel);
        EXPECT_EQ(p.yvel, r.yvel);
        EXPECT_EQ(p.zvel, r.zvel);
        // A player's shots carry his number plus 4096 as owner; player 3 gives 4099.
        EXPECT_EQ(p.owner, 3 + 4096);
        EXPECT_EQ(p.ang, r.daang);
        EXPECT_EQ(p.lotag, 0);
        EXPECT_EQ(p.sectnum, s);
        EXPECT_EQ(p.x, 1000);
        EXPECT_EQ(p.y, 2000);
        EXPECT_EQ(p.z, -4000);
        // The old position must start at the muzzle too, or a reused sprite slot would keep the
        // one of its former sprite.
        EXPECT_EQ(osprite[j].x, 1000);
        deletesprite((int16_t)j);
    }
    shootgun(0, 1000, 2000, -4000, 0, 100, s, 5);  // not a weapon
    EXPECT_EQ(count(STAT_PROJECTILE), 0);
}

TEST_F(Weapons, AFullWorldOrNoSectorCreatesNothing)
{
    int16_t s = room(0, 0, 4096, 4096);
    shootgun(0, 1000, 1000, -4000, 0, 100, -1, 1);
    shootgun(0, 1000, 1000, -4000, 0, 100, -1, 0);
    EXPECT_EQ(count(STAT_PROJECTILE) + count(STAT_SPARK), 0);
    fillworld(s);
    // Gun type 0 would leave a spark and types 1 to 4 a projectile, so both lists are counted.
    for (uint8_t g = 0; g <= 4; g++) shootgun(0, 1000, 1000, -4000, 0, 100, s, g);
    EXPECT_EQ(count(STAT_PROJECTILE) + count(STAT_SPARK), 0);
}

// The machine gun from the middle of a tall room toward its east wall.
class MachineGun : public World {
protected:
    int16_t s = -1;
    void SetUp() override
    {
        // The override replaces World's own set-up, so that has to be called first; the room is
        // then built on what it prepared.
        World::SetUp();
        s = room(0, 0, 2048, 2048, -16384, 16384);
    }
    void fire(int32_t z = 0, int32_t dahoriz = 100) { shootgun(0, 1024, 1024, z, 0, dahoriz, s, 0); }
};

TEST_F(MachineGun, GlassBreaksOnlyWhenTheBrokenPictureExistsAndLeavesNoSpark)
{
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "tile 9215 present" : "no tile 9215");
        // All walls become glass again in each round, so the result doesn't depend on the round
        // before. A tile of size 0 stands for a picture that isn't there.
        for (int32_t w = 0; w < numwalls; w++) wall[w].picnum = PIC_GLASS;
        tilesizx[PIC_BROKENGLASS] = tilesizy[PIC_BROKENGLASS] = exists ? 64 : 0;
        fire();
        int32_t broken = 0;
        // The comparison adds 1 for each broken wall, so a shot that broke more than the one it
        // hit would show.
        for (int32_t w = 0; w < numwalls; w++) broken += wall[w].picnum == PIC_BROKENGLASS;
        EXPECT_EQ(broken, exists ? 1 : 0);
        EXPECT_EQ(count(STAT_SPARK), 0);
    }
}

TEST_F(MachineGun, AWallHitLeavesASparkPulledBackTowardTheShooter)
{
    fire();
    ASSERT_EQ(count(STAT_SPARK), 1);
    const spritetype &k = sprite[headspritestat[STAT_SPARK]];
    EXPECT_EQ(k.picnum, PIC_SPARK);
    EXPECT_EQ(k.cstat, 2);
    EXPECT_EQ(k.lotag, 63);
    EXPECT_EQ(k.xrepeat, 16);
    EXPECT_EQ(k.owner, 4096);
    // The wall is at x 2048; the spark is pulled back by 48 units.
    EXPECT_LE(k.x, 2048 - 48 + 1);
    EXPECT_GT(k.x, 1900);
    EXPECT_EQ(count(STAT_SPLASH) + count(STAT_EXPLOSION), 0);
}

TEST_F(MachineGun, ShotsIntoALavaFloorSplash)
{
    sector[s].floorpicnum = PIC_LAVA;
    fire(12288, 0);  // steeply down, near the floor
    ASSERT_EQ(count(STAT_SPLASH), 1);
    const spritetype &k = sprite[headspritestat[STAT_SPLASH]];
    EXPECT_EQ(k.picnum, PIC_SPLASH);
    EXPECT_EQ(k.z, 16384);
    EXPECT_EQ(k.lotag, 63);
    EXPECT_EQ(k.xrepeat, 64);
    EXPECT_EQ(count(STAT_SPARK), 0);
}

TEST_F(MachineGun, AMonsterOfSize64DiesOnTheThirteenthHit)
{
    int32_t m = addmonster(1536, 1024, 16384, s, STAT_MONSTER);
    sprite[m].cstat |= 0x100;  // hit by traces
    // Each hit takes 10 from the strength in lotag: 128 falls to 28 after ten hits, to 18 after
    // eleven, which is the first value below 26, and to 8 after twelve. The thirteenth uses up the
    // rest.
    ASSERT_EQ(sprite[m].lotag, 128);
    int32_t z = sprite[m].z;
    for (int32_t hit = 1; hit <= 12; hit++) fire(sprite[m].z);
    EXPECT_EQ(sprite[m].picnum, PIC_MONSTER);
    EXPECT_EQ(sprite[m].lotag, 8);
    EXPECT_NE(sprite[m].cstat & 2, 0) << "below 26 it turns translucent";
    EXPECT_EQ(count(STAT_EXPLOSION), 0);
    fire(sprite[m].z);
    EXPECT_EQ(sprite[m].picnum, PIC_DEADMONSTER);
    EXPECT_EQ(sprite[m].statnum, STAT_LOOT);
    EXPECT_EQ(sprite[m].cstat & 0x83, 0);
    // Heights grow downward, so the corpse ends up 8192 lower than the living monster was.
    EXPECT_EQ(sprite[m].z, z + 64 * 64 * 2);
    EXPECT_EQ(count(STAT_EXPLOSION), 1);
    // One spark for each hit, the killing one included.
    EXPECT_EQ(count(STAT_SPARK), 13);
}

TEST_F(MachineGun, ABoxCreatureHitFallsApartAndAPlayerLosesTen)
{
    int32_t c = add(1536, 1024, 16384, s, STAT_CREATURE, fields(PIC_CREATURE, 0x101));
    // 4096 above the floor, so the level shot meets the creature's body; the same height is
    // halfway up to the eye of the player placed below.
    fire(12288);
    EXPECT_EQ(sprite[c].picnum, PIC_DEBRIS);
    EXPECT_EQ(sprite[c].statnum, STAT_DEBRIS);
    EXPECT_EQ(count(STAT_EXPLOSION), 1);

    // The debris goes first, so that the player can take its place in the line of fire. He is
    // player 0, whose number the shot also carries: it starts from the given point, not from him,
    // and still costs him health.
    deletesprite((int16_t)c);
    placeplayer(0, 1536, 1024, 16384 - 8192, s);
    fire(12288);
    EXPECT_EQ(health[0], 90);
}

// The fire button through a player's tick, as the game's tick runs it
// (three clock units a tick, the previous tick's buttons kept).
class Firing : public World {
protected:
    int16_t s = -1;
    // A fresh room with the player standing in its middle, facing east.
    void ready()
    {
        // Drops the room and the sprites of the row before, so the shots are counted from zero.
        bb::clear();
        s = room(0, 0, 8192, 8192);
        posx[0] = posy[0] = 4096;
        posz[0] = -8192;
        ang[0] = 0;
        horiz[0] = 100;
        cursectnum[0] = s;
        playersprite[0] = -1;
        health[0] = 100;
        // With the last shot at 0 and the clock at 300, the machine gun is due at once. Clearing
        // oflags makes the first tick with the fire button count as a new press.
        hvel[0] = flytime[0] = lastchaingun[0] = 0;
        oflags[0] = 0;
        waterfountainwall[0] = -1;
        dimensionmode[0] = 3;
        numbombs[0] = nummissiles[0] = numgrabbers[0] = 1;
        lockclock = 300;
    }
    // Ticks of the player with these buttons held.
    void hold(int32_t ticks, uint16_t bits)
    {
        for (int32_t t = 0; t < ticks; t++) {
            _sync[0] = input{0, 0, 0, 0, bits};
            processinput(0);
            lockclock += 3;
        }
    }
};

TEST_F(Firing, EachWeaponFiresByItsRuleAndSpendsItsOwnAmmunition)
{
    // Two presses of 9 ticks each, one tick apart, with one of each
    // ammunition. The machine gun fires every third tick while held; the
    // others once a press, and only with ammunition, falling back to
    // another weapon when it runs out.
    struct row {
        int32_t weapon;
        int16_t stat, pic, xvel;  // what each shot leaves (xvel facing east)
        // The machine gun gets 3 shots out of each 9-tick press, 6 in all. Weapon 1 uses no
        // ammunition and fires on both presses. Weapons 2 to 4 spend their single round on the
        // first press, so the second finds none. Weapon 5 fires nothing and stays selected.
        int32_t shots;
        int16_t bombs, missiles, grabbers;
        int32_t selected;  // locselectedgun afterwards
    } rows[] = {
        {0, STAT_SPARK, PIC_SPARK, 0, 6, 1, 1, 1, 0},          {1, STAT_PROJECTILE, PIC_BULLET, 512, 2, 1, 1, 1, 1},
        {2, STAT_PROJECTILE, PIC_BOMB, 320, 1, 0, 1, 1, 0},    {3, STAT_PROJECTILE, PIC_MISSILE, 1024, 1, 1, 0, 1, 1},
        {4, STAT_PROJECTILE, PIC_GRABBER, 512, 1, 1, 1, 0, 1}, {5, STAT_PROJECTILE, 0, 0, 0, 1, 1, 1, 5},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "weapon " << r.weapon);
        ready();
        locselectedgun = r.weapon;
        // Bit 2048 is the fire button and the weapon number sits in the top three bits, so numbers
        // up to 7 fit: weapon 5 gives 40960 + 2048. The shift binds tighter than the or.
        uint16_t fire = (uint16_t)(2048 | r.weapon << 13);
        hold(9, fire);
        // Only the fire bit is let go; the weapon bits stay, so this tick doesn't change the
        // weapon.
        hold(1, (uint16_t)(r.weapon << 13));
        hold(9, fire);
        // The total over both lists and the count in the expected list must agree, so a shot that
        // landed in the wrong list fails here.
        EXPECT_EQ(count(STAT_SPARK) + count(STAT_PROJECTILE), r.shots);
        EXPECT_EQ(count(r.stat), r.shots);
        for (int32_t i = headspritestat[r.stat]; i >= 0; i = nextspritestat[i]) {
            EXPECT_EQ(sprite[i].picnum, r.pic);
            if (r.stat == STAT_PROJECTILE) {
                EXPECT_EQ(sprite[i].xvel, r.xvel);
            }
            EXPECT_EQ(sprite[i].owner, 4096);
        }
        EXPECT_EQ(numbombs[0], r.bombs);
        EXPECT_EQ(nummissiles[0], r.missiles);
        EXPECT_EQ(numgrabbers[0], r.grabbers);
        EXPECT_EQ(locselectedgun, r.selected);
    }
}

// A bomb in room a; room b beyond a solid wall.
class Blast : public World {
protected:
    int16_t a = -1, b = -1;
    void SetUp() override
    {
        World::SetUp();
        a = room(0, 0, 4096, 4096);
        b = room(4096, 0, 8192, 4096);  // not linked: a solid wall between
    }
    int32_t bomb(int32_t x, int32_t y, int32_t z, int16_t sect)
    {
        // The same picture, flags and size as a thrown bomb, but lying still; the tests call
        // bombexplode themselves instead of waiting for it.
        spritetype f = fields(PIC_BOMB, 0x80, 16);
        f.owner = 4096;
        return add(x, y, z, sect, STAT_PROJECTILE, f);
    }
};

TEST_F(Blast, KillsAMonsterInReachAndNotOneBehindAWall)
{
    // The bomb at x 4000 is 400 from this monster and 500 from the one behind the wall at 4096, so
    // it's the wall and not the distance that spares the second. The third is 3000 away, beyond
    // the blast's reach of 2048.
    int32_t in = addmonster(3600, 2048, 0, a, STAT_IDLE);
    int32_t behind = addmonster(4500, 2048, 0, b, STAT_MONSTER);
    int32_t far = addmonster(1000, 2048, 0, a, STAT_MONSTER);
    int32_t box = add(3800, 2400, 0, a, STAT_CREATURE, fields(PIC_CREATURE, 0x101));
    int32_t i = bomb(4000, 2048, -256, a);
    bombexplode(i);
    EXPECT_EQ(sprite[in].picnum, PIC_DEADMONSTER);
    EXPECT_EQ(sprite[in].statnum, STAT_LOOT);
    EXPECT_EQ(sprite[behind].picnum, PIC_MONSTER);
    EXPECT_EQ(sprite[behind].statnum, STAT_MONSTER);
    EXPECT_EQ(sprite[far].picnum, PIC_MONSTER);
    EXPECT_EQ(sprite[box].statnum, STAT_DEBRIS);
    EXPECT_EQ(sprite[i].statnum, MAXSTATUS) << "the bomb is gone";
    EXPECT_EQ(count(STAT_EXPLOSION), 1);
    EXPECT_EQ(count(STAT_PARTICLE), 12);
    EXPECT_EQ(count(STAT_LOOT), 1) << "no explosion sprite per monster";
}

TEST_F(Blast, DamageAndPushFollowTheDistance)
{
    struct row {
        int32_t dx;
        // The damage is 32768 / (dx * dx / 65536 + 4) / 32, rounded down at each step. At 1024
        // that is 32768 / 20 = 1638, then 51; at 2047 it is 32768 / 67 = 489, then 15. At 2048 it
        // would still give 15, so the 0 there comes from the limit of the reach.
        int32_t damage;
    } rows[] = {{0, 256}, {1024, (32768 / (16 + 4)) >> 5}, {2047, 15}, {2048, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "distance " << r.dx);
        bb::clear();
        a = room(0, 0, 8192, 4096);
        placeplayer(0, 1000 + r.dx, 2048, -8192, a);
        // More than the largest damage of 256, so the player survives each row and the loss can be
        // read in full.
        health[0] = 500;
        fvel = svel = 0;
        bombexplode(bomb(1000, 2048, -8192, a));
        EXPECT_EQ(health[0], 500 - r.damage);
        // Facing away from the bomb (angle 0), the push is all forward.
        if (r.dx > 0) {
            EXPECT_EQ(fvel, r.damage);
            EXPECT_EQ(svel, 0);
        }
    }
}

TEST_F(Blast, APlayerBehindAWallOrOnAnotherMachineIsNotPushed)
{
    twoplayers();
    // He is 1000 from the bomb and within its reach, so only the wall protects him. Player 1
    // stands 500 away on the open side and must be hurt.
    placeplayer(0, 4500, 2048, -8192, b);
    placeplayer(1, 3000, 2048, -8192, a);
    health[0] = health[1] = 500;
    bombexplode(bomb(3500, 2048, -8192, a));
    EXPECT_EQ(health[0], 500);
    EXPECT_LT(health[1], 500);
    EXPECT_EQ(fvel, 0) << "the push only reaches this machine's own player";
}

TEST_F(Weapons, MoveSpriteReportsWhatStoppedIt)
{
    int16_t s = room(0, 0, 2048, 2048, -16384, 0);
    spritetype f = fields(PIC_BULLET, 0x80, 16);
    f.clipdist = 16;
    int32_t i = add(1024, 1024, -4096, s, STAT_PROJECTILE, f);
    // The sideways move is in units shifted left by 14, while the height step is added as it is: x
    // goes from 1024 to 1124 and z from -4096 to -3840. A free move returns 0.
    EXPECT_EQ(movesprite((int16_t)i, 100 << 14, 0, 256, 1024, 1024, CLIPMASK_WALK), 0);
    EXPECT_EQ(sprite[i].x, 1124);
    EXPECT_EQ(sprite[i].z, -4096 + 256);
    EXPECT_EQ(globloz, 0);
    EXPECT_EQ(globhiz, -16384);

    int32_t wallhit = movesprite((int16_t)i, 2000 << 14, 0, 0, 1024, 1024, CLIPMASK_WALK);
    // The top two bits tell what was hit, 0x8000 for a wall and 0x4000 for a floor or ceiling; the
    // low bits hold the number of the wall or sector.
    EXPECT_EQ(wallhit & 0xC000, 0x8000);
    EXPECT_EQ(wall[wallhit & 8191].x, 2048) << "the east wall";

    // Below the floor the height stays and the sector is reported.
    sprite[i].x = 1024;
    // From -3840 a step of 8192 would end at 4352, below the floor at 0, so the whole step is
    // refused.
    int32_t z = sprite[i].z;
    EXPECT_EQ(movesprite((int16_t)i, 0, 0, 8192, 1024, 1024, CLIPMASK_WALK), 0x4000 + s);
    EXPECT_EQ(sprite[i].z, z);

    // Outside every sector.
    sprite[i].x = 50000;
    EXPECT_EQ(movesprite((int16_t)i, 10 << 14, 0, 0, 1024, 1024, CLIPMASK_WALK), -1);
    EXPECT_EQ(sprite[i].sectnum, s);
}

// ---- pickups --------------------------------------------------------------------

class Pickups : public World {
protected:
    int16_t s = -1;
    void SetUp() override
    {
        World::SetUp();
        s = room(0, 0, 4096, 4096);
        placeplayer(0, 2048, 2048, -8192, s);
    }
    // A pickup right at the player's eye (the reach test passes).
    int32_t pickup(int16_t pic, uint8_t xr, uint8_t yr, int16_t stat = STAT_PLACED, int32_t dx = 0)
    {
        spritetype f = fields(pic, 0, xr);
        // Set apart from the width, because several amounts and delays depend on both sizes.
        f.yrepeat = yr;
        return add(2048 + dx, 2048, -8192, s, stat, f);
    }
};

TEST_F(Pickups, EachGivesItsAmountAndHidesForItsDelay)
{
    // Bombs, missiles and grabbers give half the sum of the two sizes: 30 and 34 make 32. A dead
    // monster gives their product over 256: 64 * 64 / 256 = 16, while 8 * 8 / 256 rounds to 0 and
    // is raised to 1. Flight is stored as an end time on lockclock, 300 + 3840, and 3840 at 120
    // units a second is 32 seconds.
    struct row {
        int16_t pic;
        uint8_t xr, yr;
        int32_t health, bombs, missiles, grabbers, flytime;
        int32_t delay, key;
        const char *notice;
    } rows[] = {
        {PIC_SMALLHEALTH, 32, 32, 105, 0, 0, 0, 0, 7200, -1, "Picked up 5 health"},
        {PIC_LARGEHEALTH, 32, 32, 125, 0, 0, 0, 0, 21600, -1, "Picked up 25 health"},
        {PIC_MEDIUMHEALTH, 32, 32, 115, 0, 0, 0, 0, 14400, -1, "Picked up 15 health"},
        {PIC_DEADMONSTER, 64, 64, 116, 0, 0, 0, 0, 128 * 90, -1, "Picked up 16 health"},
        {PIC_DEADMONSTER, 8, 8, 101, 0, 0, 0, 0, 16 * 90, -1, "Picked up 1 health"},  // at least 1
        {PIC_BOMBPICKUP, 30, 34, 100, 32, 0, 0, 0, 64 * 60, 4, "Picked up 32 bombs"},
        {PIC_MISSILEPICKUP, 16, 16, 100, 0, 16, 0, 0, 32 * 90, 5, "Picked up 16 missiles"},
        {PIC_GRABBERPICKUP, 20, 10, 100, 0, 0, 15, 0, 30 * 120, 6, "Picked up 15 grabbers"},
        {PIC_FLIGHT, 32, 32, 100, 0, 0, 0, 300 + 64 * 60, 64 * 120, -1, "Flight for 32 seconds"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "picture " << r.pic);
        health[0] = 100;
        numbombs[0] = nummissiles[0] = numgrabbers[0] = 0;
        flytime[0] = 0;
        lockclock = 300;
        keystatus[4] = keystatus[5] = keystatus[6] = 0;
        int32_t i = pickup(r.pic, r.xr, r.yr);
        // Empties the notice, so the text checked below can't be left over from the row before.
        notice("%s", "");
        checktouchsprite(0, s);
        EXPECT_STREQ(noticetext(), r.notice);
        EXPECT_EQ(health[0], r.health);
        EXPECT_EQ(numbombs[0], r.bombs);
        EXPECT_EQ(nummissiles[0], r.missiles);
        EXPECT_EQ(numgrabbers[0], r.grabbers);
        EXPECT_EQ(flytime[0], r.flytime);
        if (r.key >= 0) {
            EXPECT_EQ(keystatus[r.key], 1);
        }
        EXPECT_EQ(sprite[i].statnum, STAT_HIDDEN);
        EXPECT_EQ(sprite[i].extra, r.delay);
        EXPECT_NE(sprite[i].cstat & 0x8000, 0);
        checktouchsprite(0, s);  // hidden: nothing more
        EXPECT_EQ(health[0], r.health);
        // Leaves the next row's pickup as the only one within reach.
        deletesprite((int16_t)i);
    }
}

TEST_F(Pickups, LimitsOutOfReachLootAndOtherMachines)
{
    // 990 + 25 would be 1015; the limit holds it at 999.
    health[0] = 990;
    int32_t big = pickup(PIC_LARGEHEALTH, 32, 32);
    int32_t far = pickup(PIC_SMALLHEALTH, 32, 32, STAT_PLACED, 512);
    int32_t loot = pickup(PIC_DEADMONSTER, 32, 32, STAT_LOOT);
    // Picture 15 isn't a pickup, so it must stay in its list although it is within reach.
    int32_t switcher = pickup(15, 32, 32);
    checktouchsprite(0, s);
    EXPECT_EQ(health[0], 999);
    EXPECT_EQ(sprite[big].statnum, STAT_HIDDEN);
    EXPECT_EQ(sprite[far].statnum, STAT_PLACED);
    EXPECT_EQ(sprite[loot].statnum, MAXSTATUS) << "loot is deleted";
    EXPECT_EQ(sprite[switcher].statnum, STAT_PLACED);

    health[0] = 0;  // dead: nothing gained, the pickup still goes
    int32_t small = pickup(PIC_SMALLHEALTH, 32, 32);
    checktouchsprite(0, s);
    EXPECT_EQ(health[0], 0);
    EXPECT_EQ(sprite[small].statnum, STAT_HIDDEN);

    numbombs[0] = 990;
    myconnectindex = screenpeek = 1;  // the player is on another machine
    option[OPT_NETWORK] = 1;
    keystatus[4] = 0;
    notice("%s", "");
    pickup(PIC_BOMBPICKUP, 32, 32);
    checktouchsprite(0, s);
    // The ammunition is counted for a player on another machine as well, 990 + 32 held at 999, but
    // the key press and the notice are left out here.
    EXPECT_EQ(numbombs[0], 999);
    EXPECT_EQ(keystatus[4], 0);
    EXPECT_STREQ(noticetext(), "") << "his own machine tells him";
    // Put back so that the checks below and later tests run as a single game again.
    option[OPT_NETWORK] = 0;
    myconnectindex = screenpeek = 0;

    // Sector numbers just outside the valid range; there is nothing to compare, the calls only
    // have to return.
    checktouchsprite(0, -1);
    checktouchsprite(0, (int16_t)numsectors);
}

TEST_F(Pickups, AHiddenPickupComesBackInThe2401stTick)
{
    int32_t i = pickup(PIC_SMALLHEALTH, 32, 32);
    checktouchsprite(0, s);
    ASSERT_EQ(sprite[i].extra, 7200);
    // 7200 clock units at 3 a tick last 2400 ticks. The count is then 0 and the pickup still
    // hidden; it takes one more tick to bring it back.
    for (int32_t t = 1; t <= 2400; t++) statuslistcode();
    EXPECT_EQ(sprite[i].statnum, STAT_HIDDEN);
    statuslistcode();
    EXPECT_EQ(sprite[i].statnum, STAT_PLACED);
    EXPECT_EQ(sprite[i].cstat & 0x8000, 0);
    EXPECT_EQ(sprite[i].extra, -1);
}

TEST_F(Pickups, AGrabberBringsItsCatchToItsThrowerUnlessItHasBounced)
{
    twoplayers();
    // Far from the pickup, so player 1 can gain health only through his grabber. Player 0 stands
    // right at it and must gain nothing.
    placeplayer(1, 100, 100, -8192, s);
    health[1] = 50;
    spritetype g = fields(PIC_GRABBER, 0x81);
    g.owner = 4096 + 1;
    int32_t grabber = add(2048, 2048, -8192, s, STAT_PROJECTILE, g);
    int32_t i = pickup(PIC_MEDIUMHEALTH, 32, 32);
    checkgrabbertouchsprite((int16_t)grabber, s);
    EXPECT_EQ(health[1], 65);
    EXPECT_EQ(health[0], 100);
    EXPECT_EQ(sprite[i].statnum, STAT_HIDDEN);

    // An owner of -1 marks a grabber that has bounced: there is no thrower left to credit, so the
    // second pickup stays where it is.
    sprite[grabber].owner = -1;
    int32_t j = pickup(PIC_MEDIUMHEALTH, 32, 32);
    checkgrabbertouchsprite((int16_t)grabber, s);
    EXPECT_EQ(sprite[j].statnum, STAT_PLACED);
    EXPECT_EQ(health[1], 65);
}

}  // namespace
