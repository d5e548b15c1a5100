// Movement clipping over small boards: stopping at walls, sliding, corners,
// portals and steps, blocking sprites, pushing out of walls, the box test,
// and the line and sector lists staying inside their tables, also for moves
// that meet more than those lists hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "engine/internal.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using bb::loop;
using bb::rect;

constexpr int32_t WD = 128, CD = 1024, FD = 1024;
constexpr int32_t TILE = 0;  // 32 x 32

class Clip : public ::testing::Test {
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

    // One room 0..1024 on both axes, ceiling -8192, floor 0.
    int32_t room()
    {
        int32_t s = bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0);
        EXPECT_EQ(s, 0) << bb::error();
        return s;
    }

    // Room a (0..1024) and room b (1024..2048) east of it, linked.
    void tworooms(int32_t bceil, int32_t bfloor, int16_t bfloorstat = 0)
    {
        sectortype f{};
        f.floorstat = bfloorstat;
        ASSERT_EQ(bb::addsector({rect(0, 0, 1024, 1024)}, -8192, 0), 0) << bb::error();
        ASSERT_EQ(bb::addsector({rect(1024, 0, 2048, 1024)}, bceil, bfloor, &f), 1) << bb::error();
        ASSERT_EQ(bb::link(), 2);
    }

    int32_t move(int32_t *x, int32_t *y, int32_t z, int16_t *s, int32_t dx, int32_t dy, int32_t wd = WD)
    {
        return clipmove(x, y, z, s, dx * 16384, dy * 16384, wd, CD, FD, CLIPMASK_WALK);
    }
};

// The 16-bit code a wall hit comes back as.
int32_t wallcode(int32_t w) { return (int16_t)(32768 + w); }
int32_t spritecode(int32_t s) { return (int16_t)(49152 + s); }

TEST_F(Clip, NothingMovesWithoutVelocityOrSector)
{
    room();
    int32_t x = 512, y = 512;
    int16_t s = 0;
    EXPECT_EQ(clipmove(&x, &y, -4096, &s, 0, 0, WD, CD, FD, CLIPMASK_WALK), 0);
    s = -1;
    EXPECT_EQ(move(&x, &y, -4096, &s, 100, 0), 0);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(s, -1);
}

TEST_F(Clip, StopsWalldistBeforeAWallAndNamesIt)
{
    int32_t s = room();
    int32_t east = bb::wallat(s, 0, 1);  // (1024, 0) -> (1024, 1024)
    int32_t x = 512, y = 512;
    int16_t sect = 0;
    int32_t r = move(&x, &y, -4096, &sect, 2000, 0);
    EXPECT_EQ(r, wallcode(east));
    EXPECT_LT(r, 0);
    EXPECT_EQ(r & 49152, 32768);
    EXPECT_EQ(r & 16383, east);
    // In front of the wall moved out by walldist, by the keep-away steps.
    EXPECT_LT(x, 1024 - WD);
    EXPECT_GE(x, 1024 - WD - 3);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(sect, 0);
}

TEST_F(Clip, SlidesAlongAWallHitAtAnAngle)
{
    int32_t s = room();
    int32_t east = bb::wallat(s, 0, 1);
    int32_t x = 512, y = 200;
    int16_t sect = 0;
    EXPECT_EQ(move(&x, &y, -4096, &sect, 1000, 300), wallcode(east));
    EXPECT_LT(x, 1024 - WD);
    EXPECT_GE(x, 1024 - WD - 3);
    // All of the motion along the wall is kept.
    EXPECT_NEAR(y, 500, 3);
}

TEST_F(Clip, StopsInACornerWhoseWallsLieOnBothSidesOfTheMove)
{
    int32_t s = room();
    int32_t east = bb::wallat(s, 0, 1);
    int32_t x = 600, y = 600;
    int16_t sect = 0;
    // East first (at y about 600 + 295 * 0.8); the slide then meets the
    // south wall, whose direction lies on the other side of the velocity:
    // the move ends where it touched the east wall.
    EXPECT_EQ(move(&x, &y, -4096, &sect, 1000, 800), wallcode(east));
    EXPECT_LT(x, 1024 - WD);
    EXPECT_GE(x, 1024 - WD - 3);
    EXPECT_NEAR(y, 836, 3);
    EXPECT_EQ(sect, 0);
}

TEST_F(Clip, PassesAPortalIntoTheNextSector)
{
    tworooms(-8192, 0);
    int32_t x = 900, y = 512;
    int16_t sect = 0;
    EXPECT_EQ(move(&x, &y, -4096, &sect, 400, 0), 0);
    EXPECT_EQ(x, 1300);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(sect, 1);
}

TEST_F(Clip, StepsAndLowCeilingsBlockAtThePortal)
{
    struct step {
        const char *what;
        int32_t bceil, bfloor;
        int16_t bfloorstat;
        int32_t z;
        bool blocks;
    };
    const step steps[] = {
        {"floor 256 higher", -8192, -256, 0, -100, false},
        {"floor 257 higher", -8192, -257, 0, -100, true},
        {"floor 257 higher, feet above it", -8192, -257, 0, -257 - FD, false},
        {"floor 4096 higher, sky", -8192, -4096, 1, -100, false},
        {"ceiling 257 lower, head under it", -8192 + 257, 0, 0, -8192 + 257 + CD - 1, true},
        {"ceiling 257 lower, head clears it", -8192 + 257, 0, 0, -8192 + 257 + CD, false},
        {"ceiling 256 lower", -8192 + 256, 0, 0, -8192 + 300, false},
    };
    for (const step &t : steps) {
        SCOPED_TRACE(t.what);
        bb::clear();
        tworooms(t.bceil, t.bfloor, t.bfloorstat);
        int32_t portal = bb::wallat(0, 0, 1);
        ASSERT_EQ(wall[portal].nextsector, 1);
        int32_t x = 700, y = 512;
        int16_t sect = 0;
        int32_t r = move(&x, &y, t.z, &sect, 600, 0);
        if (t.blocks) {
            EXPECT_EQ(r, wallcode(portal));
            EXPECT_LT(x, 1024 - WD);
            EXPECT_EQ(sect, 0);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(x, 1300);
            EXPECT_EQ(sect, 1);
        }
    }
}

TEST_F(Clip, BlockingWallFlagClosesAPortal)
{
    tworooms(-8192, 0);
    int32_t portal = bb::wallat(0, 0, 1);
    wall[portal].cstat = 1;
    int32_t x = 700, y = 512;
    int16_t sect = 0;
    EXPECT_EQ(move(&x, &y, -4096, &sect, 600, 0), wallcode(portal));
    EXPECT_EQ(sect, 0);
}

TEST_F(Clip, FaceSpriteBlocksWhenMaskedAndAtTheBodysHeight)
{
    struct sp {
        const char *what;
        int16_t cstat;
        int32_t z;  // bottom; the sprite is 32 * 8 * 4 = 1024 high
        bool blocks;
    };
    const sp cases[] = {
        {"blocking, body beside it", 1, 0, true},
        {"not blocking", 0, 0, false},
        {"blocking, far above the body", 1, -6000, false},
    };
    for (const sp &c : cases) {
        SCOPED_TRACE(c.what);
        bb::clear();
        room();
        spritetype f{};
        f.cstat = c.cstat;
        f.picnum = TILE;
        f.xrepeat = f.yrepeat = 8;
        f.clipdist = 16;  // 64 units
        int32_t sp = bb::addsprite(600, 512, c.z, 0, 0, &f);
        ASSERT_GE(sp, 0);
        int32_t x = 200, y = 512;
        int16_t sect = 0;
        // Body at z -500 with clearance 1024 below: its feet reach the floor.
        int32_t r = move(&x, &y, -500, &sect, 500, 0);
        if (c.blocks) {
            EXPECT_EQ(r, spritecode(sp));
            EXPECT_EQ(r & 49152, 49152);
            EXPECT_LT(x, 600 - 64 - WD);
            EXPECT_GE(x, 600 - 64 - WD - 3);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(x, 700);
        }
    }
}

TEST_F(Clip, OneSidedWallSpriteBlocksFromItsFrontOnly)
{
    // A wall sprite at angle 0 runs along y (from y 768 to 256 at x 512);
    // its front faces east.
    for (bool onesided : {false, true}) {
        SCOPED_TRACE(onesided ? "one-sided" : "two-sided");
        bb::clear();
        room();
        spritetype f{};
        f.cstat = (int16_t)(1 | 16 | (onesided ? 64 : 0));
        f.picnum = TILE;
        f.xrepeat = 64;
        f.yrepeat = 8;
        int32_t sp = bb::addsprite(512, 512, 0, 0, 0, &f);
        ASSERT_GE(sp, 0);

        int32_t x = 800, y = 512;
        int16_t sect = 0;
        EXPECT_EQ(move(&x, &y, -500, &sect, -600, 0), spritecode(sp));
        EXPECT_GT(x, 512);
        EXPECT_LE(x, 512 + WD + 3);

        x = 200;
        y = 512;
        int32_t r = move(&x, &y, -500, &sect, 600, 0);
        if (onesided) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(x, 800);
        } else {
            EXPECT_EQ(r, spritecode(sp));
            EXPECT_LT(x, 512);
            EXPECT_GE(x, 512 - WD - 3);
        }
    }
}

TEST_F(Clip, FloorSpriteBlocksABodyAtItsHeight)
{
    // A 32 x 32 floor sprite at xrepeat 32 is 256 units square, centred on
    // (600, 512); a body whose height range holds the sprite's z is stopped
    // at its edge, one above it walks over.
    for (int32_t bodyz : {-500, -3000}) {
        SCOPED_TRACE(bodyz);
        bb::clear();
        room();
        spritetype f{};
        f.cstat = 1 | 32;
        f.picnum = TILE;
        f.xrepeat = f.yrepeat = 32;
        int32_t sp = bb::addsprite(600, 512, -200, 0, 0, &f);
        ASSERT_GE(sp, 0);
        int32_t x = 200, y = 512;
        int16_t sect = 0;
        int32_t r = move(&x, &y, bodyz, &sect, 800, 0);
        if (bodyz == -500) {
            EXPECT_EQ(r, spritecode(sp));
            EXPECT_LT(x, 600 - 128);
            EXPECT_GE(x, 600 - 128 - WD - 3);
        } else {
            // Over the sprite, on to the east wall.
            EXPECT_EQ(r, wallcode(bb::wallat(0, 0, 1)));
            EXPECT_LT(x, 1024 - WD);
            EXPECT_GE(x, 1024 - WD - 3);
        }
    }
}

TEST_F(Clip, PushmoveFreesABodyOverlappingAWall)
{
    int32_t s = room();
    (void)s;
    // The box half-size is walldist - 4 = 124; the body overlaps the east
    // wall by 20 and goes back out along the normal 8 units a move.
    int32_t x = 1024 - 124 + 20, y = 512;
    int16_t sect = 0;
    EXPECT_EQ(pushmove(&x, &y, -4096, &sect, WD, CD, FD, CLIPMASK_WALK), 0);
    EXPECT_EQ(x, 1024 - 124 + 20 - 3 * 8);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(sect, 0);
    EXPECT_EQ(clipinsidebox(x, y, (int16_t)bb::wallat(0, 0, 1), WD - 4), 0);

    // A clear body stays where it is.
    x = 512;
    EXPECT_EQ(pushmove(&x, &y, -4096, &sect, WD, CD, FD, CLIPMASK_WALK), 0);
    EXPECT_EQ(x, 512);
}

TEST_F(Clip, PushmoveGivesUpInAGapNarrowerThanTheBody)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 200, 2048)}, -8192, 0), 0);
    int32_t x = 100, y = 1024;
    int16_t sect = 0;
    EXPECT_EQ(pushmove(&x, &y, -4096, &sect, WD, CD, FD, CLIPMASK_WALK), -1);
    sect = -1;
    EXPECT_EQ(pushmove(&x, &y, -4096, &sect, WD, CD, FD, CLIPMASK_WALK), -1);
}

TEST_F(Clip, PushmoveLeavesAnOpenPortalAloneButNotAHighStep)
{
    for (int32_t bfloor : {0, -2048}) {
        SCOPED_TRACE(bfloor);
        bb::clear();
        tworooms(-8192, bfloor);
        int32_t x = 1024 - 100, y = 512;
        int16_t sect = 0;
        EXPECT_EQ(pushmove(&x, &y, -500, &sect, WD, CD, FD, CLIPMASK_WALK), 0);
        if (bfloor == 0)
            EXPECT_EQ(x, 1024 - 100);
        else
            EXPECT_LE(x, 1024 - 124);
    }
}

TEST_F(Clip, BoxTestSaysWhichSideThePointIsOn)
{
    // Segment from (0, 0) to (1000, 0): its front is +y.
    struct c {
        int32_t x, y, r;
        int32_t want;
    };
    const c cases[] = {
        {500, 50, 100, 1},    // in front, the square reaches it
        {500, -50, 100, 2},   // behind, the square reaches it
        {500, 150, 100, 0},   // in front, too far
        {500, -150, 100, 0},  // behind, too far
        {1150, 0, 100, 0},    // beyond the end
        {1050, 50, 100, 1},   // the square reaches the end point
    };
    for (const c &t : cases) {
        SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
        EXPECT_EQ(clipinsideboxline(t.x, t.y, 0, 0, 1000, 0, t.r), t.want);
    }
    room();
    int32_t north = bb::wallat(0, 0, 0);  // (0, 0) -> (1024, 0)
    EXPECT_EQ(clipinsidebox(500, 50, (int16_t)north, 100), 1);
    EXPECT_EQ(clipinsidebox(500, 500, (int16_t)north, 100), 0);
    EXPECT_EQ(clipinsidebox(500, 50, (int16_t)-1, 100), 0);
}

// A room of n walls on the circle of radius r around (cx, cy).
bb::loop ring(int32_t n, int32_t cx, int32_t cy, int32_t r)
{
    loop l;
    for (int32_t i = 0; i < n; i++) {
        int32_t a = (int32_t)((int64_t)i * 2048 / n);
        l.push_back({cx + mulscale14(sintable[(a + 512) & 2047], r), cy + mulscale14(sintable[a & 2047], r)});
    }
    return l;
}

// A blocking face sprite 1024 high standing on the floor, 4 clipdist
// units wide each way (a creature); a body at z -500 meets it.
int32_t creature(int32_t x, int32_t y, int32_t sect, uint8_t clipdist = 16)
{
    spritetype f{};
    f.cstat = 1;
    f.picnum = TILE;
    f.xrepeat = f.yrepeat = 8;
    f.clipdist = clipdist;
    return bb::addsprite(x, y, 0, sect, 0, &f);
}

// 320 creatures in a block of 16 columns from x0 and 20 rows from y0.
void crowd(int32_t x0, int32_t dx, int32_t y0, int32_t dy, int32_t sect)
{
    for (int32_t i = 0; i < 16; i++)
        for (int32_t j = 0; j < 20; j++) ASSERT_GE(creature(x0 + i * dx, y0 + j * dy, sect), 0);
}

TEST_F(Clip, ManyShortWallsFillTheLineListWithoutOverflow)
{
    // A 400-sided room: every wall blocks and would give five lines.
    ASSERT_EQ(bb::addsector({ring(400, 1024, 1024, 600)}, -8192, 0), 0) << bb::error();
    int32_t x = 1024, y = 1024;
    int16_t sect = 0;
    int32_t r = move(&x, &y, -4096, &sect, 3000, 100, 32);
    EXPECT_EQ(clipnum, MAXCLIPNUM);
    EXPECT_EQ(r & 49152, 32768);
    EXPECT_EQ(sect, 0);
    EXPECT_EQ(inside(x, y, 0), 1);
}

TEST_F(Clip, ARoundRoomHoldsABodyInEveryDirectionWhenTheLinesOverflow)
{
    // 160 walls give 800 lines. From 500 units off the centre a 400-unit
    // move outwards ends against the wall, whichever way it goes: walldist
    // in front of it at least, walldist times the square's diagonal at most.
    constexpr int32_t R = 900, BODY = 164;
    ASSERT_EQ(bb::addsector({ring(160, 0, 0, R)}, -8192, 0), 0) << bb::error();
    for (int32_t d = 0; d < 32; d++) {
        SCOPED_TRACE(d);
        int32_t a = d * 64, c = sintable[(a + 512) & 2047], s = sintable[a];
        int32_t x = mulscale14(c, 500), y = mulscale14(s, 500);
        int16_t sect = 0;
        int32_t r = clipmove(&x, &y, -4096, &sect, c * 400, s * 400, BODY, CD, FD, CLIPMASK_WALK);
        ASSERT_EQ(clipnum, MAXCLIPNUM);
        EXPECT_EQ(sect, 0);
        EXPECT_EQ(inside(x, y, 0), 1);
        EXPECT_EQ(r & 49152, 32768);
        int32_t dist = ksqrt(x * x + y * y);
        EXPECT_LE(dist, R - BODY);
        EXPECT_GE(dist, R - BODY * 1415 / 1000 - 8);
    }
}

TEST_F(Clip, RandomMovesInACrowdedRoundRoomNeverLeaveIt)
{
    // 160 walls and 200 creatures: every move overflows the line list,
    // from anywhere in the room, any way, up to 1500 units, bodies of
    // every size. None ends outside the room or nearer its wall than
    // walldist (and a rounding step).
    constexpr int32_t R = 900;
    ASSERT_EQ(bb::addsector({ring(160, 0, 0, R)}, -8192, 0), 0) << bb::error();
    uint32_t seed = 1;
    auto rnd = [&seed](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % (uint32_t)n);
    };
    auto polar = [](int32_t a, int32_t r, int32_t *x, int32_t *y) {
        *x = mulscale14(sintable[(a + 512) & 2047], r);
        *y = mulscale14(sintable[a & 2047], r);
    };
    for (int32_t k = 0; k < 200; k++) {
        int32_t x, y;
        polar(rnd(2048), rnd(700), &x, &y);
        ASSERT_GE(creature(x, y, 0), 0);
    }
    for (int32_t t = 0; t < 1000; t++) {
        int32_t body = 16 + rnd(200), x, y, vx, vy;
        polar(rnd(2048), rnd(R - body - 20), &x, &y);
        int32_t a = rnd(2048), len = rnd(1500);
        vx = sintable[(a + 512) & 2047] * len;
        vy = sintable[a] * len;
        SCOPED_TRACE(testing::Message() << "from " << x << "," << y << " by " << vx << "," << vy << " body " << body);
        int16_t sect = 0;
        clipmove(&x, &y, -500, &sect, vx, vy, body, CD, FD, CLIPMASK_WALK);
        ASSERT_EQ(clipnum, MAXCLIPNUM);
        ASSERT_EQ(sect, 0);
        ASSERT_EQ(inside(x, y, 0), 1);
        ASSERT_LE(ksqrt(x * x + y * y), R - body + 2);
    }
}

TEST_F(Clip, AWallPastAPortalStopsABodyComingFromACrowdedRoom)
{
    // Room a (0..2048) holds 320 creatures, behind the body; the body walks
    // through the portal into the narrow room b (2048..2400) and must stop
    // at b's far wall.
    ASSERT_EQ(bb::addsector({rect(0, 0, 2048, 2048)}, -8192, 0), 0) << bb::error();
    ASSERT_EQ(bb::addsector({rect(2048, 0, 2400, 2048)}, -8192, 0), 1) << bb::error();
    ASSERT_EQ(bb::link(), 2);
    crowd(200, 88, 200, 84, 0);
    int32_t far = bb::wallat(1, 0, 1);  // (2400, 0) -> (2400, 2048)
    int32_t x = 1900, y = 1024;
    int16_t sect = 0;
    EXPECT_EQ(move(&x, &y, -500, &sect, 600, 0), wallcode(far));
    ASSERT_EQ(clipnum, MAXCLIPNUM);
    EXPECT_LT(x, 2400 - WD);
    EXPECT_GE(x, 2400 - WD - 3);
    EXPECT_EQ(y, 1024);
    EXPECT_EQ(sect, 1);
}

TEST_F(Clip, ACreatureMetLastStopsAMoveThroughACrowdThatStillMoves)
{
    // The creature ahead is inserted first, so its sector list gives it
    // last, after a crowd of 320 off to the side; the move must end at it
    // exactly as it does with the crowd gone.
    int32_t end[2][3];
    for (int32_t withcrowd = 0; withcrowd < 2; withcrowd++) {
        SCOPED_TRACE(withcrowd);
        bb::clear();
        ASSERT_EQ(bb::addsector({rect(0, 0, 4096, 4096)}, -8192, 0), 0) << bb::error();
        int32_t ahead = creature(2600, 2048, 0);
        ASSERT_GE(ahead, 0);
        if (withcrowd) crowd(600, 53, 1200, 88, 0);
        int32_t x = 2000, y = 2048;
        int16_t sect = 0;
        int32_t r = move(&x, &y, -500, &sect, 800, 0);
        if (withcrowd) {
            ASSERT_EQ(clipnum, MAXCLIPNUM);
        }
        EXPECT_EQ(r, spritecode(ahead));
        EXPECT_LT(x, 2600 - 64 - WD);
        EXPECT_GE(x, 2600 - 64 - WD - 3);
        EXPECT_EQ(sect, 0);
        end[withcrowd][0] = x;
        end[withcrowd][1] = y;
        end[withcrowd][2] = r;
    }
    EXPECT_EQ(end[1][0], end[0][0]);
    EXPECT_EQ(end[1][1], end[0][1]);
    EXPECT_EQ(end[1][2], end[0][2]);
}

TEST_F(Clip, ASlideBeyondWhatAFullListCoversStopsShortOfAWallItLeftOut)
{
    // The body starts among 300 creatures piled on its spot (their lines
    // all lie behind it, 16 + 128 from its path), runs east into a slanting
    // wall and slides along it north, through a portal, towards a thin
    // wall in the next sector. The creatures fill the list first and are
    // nearer the path than the thin wall, which is left out: the slide
    // must end where the kept lines stop covering it, short of that wall.
    //
    // The slanting wall runs from (2048, 0) to (1024, 2048); sector 0 lies
    // south of y 1000, sector 1 north of it with the thin wall.
    ASSERT_EQ(bb::addsector({{{0, 1000}, {1548, 1000}, {1024, 2048}, {0, 2048}}}, -8192, 0), 0) << bb::error();
    loop thin = rect(1250, 780, 1450, 800);
    ASSERT_EQ(bb::addsector({{{0, 0}, {2048, 0}, {1548, 1000}, {0, 1000}}, thin}, -8192, 0), 1) << bb::error();
    ASSERT_EQ(bb::link(), 2);
    for (int32_t k = 0; k < 300; k++) ASSERT_GE(creature(1000, 1200, 0, 4), 0);
    int32_t x = 1000, y = 1200;
    int16_t sect = 0;
    move(&x, &y, -500, &sect, 2000, 0);
    ASSERT_EQ(clipnum, MAXCLIPNUM);
    EXPECT_GT(y, 800 + WD);  // short of the thin wall
    EXPECT_LT(y, 1200);      // but it did slide
    ASSERT_GE(sect, 0);
    EXPECT_EQ(inside(x, y, sect), 1);
}

TEST_F(Clip, AMoveAcrossMoreSectorsThanTheListHoldsStaysInASector)
{
    // 600 slices 2 units wide, each a sector, in a corridor taller than the
    // search box; the body walks east past where the corridor ends.
    constexpr int32_t SLICES = 600, BODY = 64;
    for (int32_t i = 0; i < SLICES; i++)
        ASSERT_EQ(bb::addsector({rect(i * 2, -4096, i * 2 + 2, 4096)}, -8192, 0), i) << bb::error();
    ASSERT_EQ(bb::link(), 2 * (SLICES - 1));
    int32_t x = 101, y = 0;
    int16_t sect = 50;
    move(&x, &y, -4096, &sect, 1400, 0, BODY);
    ASSERT_EQ(clipsectnum, MAXCLIPSECTORS);
    ASSERT_GE(sect, 0);
    EXPECT_EQ(inside(x, y, sect), 1);
    EXPECT_LT(x, SLICES * 2 - BODY);
}

TEST_F(Clip, ASpriteListThatLoopsDoesNotHangTheMove)
{
    room();
    spritetype f{};
    f.cstat = 1;
    f.picnum = TILE;
    f.xrepeat = f.yrepeat = 8;
    int32_t sp = bb::addsprite(700, 512, 0, 0, 0, &f);
    ASSERT_GE(sp, 0);
    nextspritesect[sp] = (int16_t)sp;  // a chain that never ends
    int32_t x = 300, y = 512;
    int16_t sect = 0;
    EXPECT_EQ(move(&x, &y, -500, &sect, 600, 0), spritecode(sp));
    EXPECT_LE(clipnum, MAXCLIPNUM);
}

}  // namespace
