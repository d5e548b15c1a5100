// The lava surface: the leaning blur and its wrap-around, the drops' rings,
// their strength and clamping, how many drops fall in, and the frame that
// repaints tile 34 only after showing it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

// Every operator new of this test program is counted, so that a test can
// show that one step of the lava allocates nothing.
namespace {
std::atomic<int32_t> newcount{0};
}
void *operator new(std::size_t n)
{
    newcount++;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) { return operator new(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

uint8_t pic[128 * 128];

uint8_t &px(int32_t x, int32_t y) { return pic[(x & 127) * 128 + (y & 127)]; }

class Lava : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From the data folder, so that the tables are whole (a later test
        // in the same process draws with them).
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        initlava();
        memset(pic, 200, sizeof(pic));
    }

    static void drop(int32_t slot, int32_t x, int32_t y, int32_t siz)
    {
        lavadropx[slot] = x;
        lavadropy[slot] = y;
        lavadropsiz[slot] = siz;
    }

    // The pixels that differ from value v.
    static std::set<std::pair<int32_t, int32_t>> changed(uint8_t v)
    {
        std::set<std::pair<int32_t, int32_t>> s;
        for (int32_t x = 0; x < 128; x++)
            for (int32_t y = 0; y < 128; y++)
                if (px(x, y) != v) s.insert({x, y});
        return s;
    }
};

TEST_F(Lava, TheBlurOfAUniformPictureClimbsTo201AndStaysThere)
{
    memset(pic, 192, sizeof(pic));
    const uint8_t want[9] = {194, 195, 196, 197, 198, 199, 200, 201, 201};
    for (int32_t pass = 0; pass < 9; pass++) {
        blurlava(pic);
        EXPECT_EQ(changed(want[pass]).size(), 0u) << "pass " << pass + 1;
    }

    // Only the value's offset in the lava range counts: a uniform offset k
    // becomes 2 + 7k/8, whatever range the value came from.
    const struct {
        uint8_t from, to;
    } cases[] = {{192, 194}, {200, 201}, {223, 221}, {226, 195}, {0, 194}, {31, 221}, {255, 221}, {168, 201}};
    for (const auto &c : cases) {
        memset(pic, c.from, sizeof(pic));
        blurlava(pic);
        EXPECT_EQ(changed(c.to).size(), 0u) << int(c.from) << " should blur to " << int(c.to);
    }
}

TEST_F(Lava, TheBlurWrapsAroundAndLeavesOutTheNeighbourBelowRight)
{
    // One bright pixel in a dark picture lights exactly the seven pixels that
    // read it: around it, across both edges, but neither itself nor the one
    // above and to the left (which would read it as its missing neighbour).
    const int32_t spots[][2] = {{0, 0}, {127, 127}, {5, 127}, {64, 0}};
    for (const auto &s : spots) {
        memset(pic, 192, sizeof(pic));
        px(s[0], s[1]) = 223;
        blurlava(pic);
        std::set<std::pair<int32_t, int32_t>> want;
        for (int32_t dx = -1; dx <= 1; dx++)
            for (int32_t dy = -1; dy <= 1; dy++)
                if ((dx || dy) && !(dx == -1 && dy == -1)) want.insert({(s[0] + dx) & 127, (s[1] + dy) & 127});
        EXPECT_EQ(changed(194), want) << "bright pixel at " << s[0] << "," << s[1];
        for (const auto &p : want) EXPECT_EQ(px(p.first, p.second), 194 + (31 >> 3));
    }
}

TEST_F(Lava, ADropOfSize1TouchesTheEightWrappedNeighboursAndGrows)
{
    const int32_t spots[][2] = {{0, 0}, {5, 127}, {127, 64}};
    for (const auto &s : spots) {
        memset(pic, 200, sizeof(pic));
        lavanumdrops = 1;
        drop(0, s[0], s[1], 1);
        movelavadrops(pic);
        std::set<std::pair<int32_t, int32_t>> want;
        for (int32_t dx = -1; dx <= 1; dx++)
            for (int32_t dy = -1; dy <= 1; dy++)
                if (dx || dy) want.insert({(s[0] + dx) & 127, (s[1] + dy) & 127});
        EXPECT_EQ(changed(200), want) << "drop at " << s[0] << "," << s[1];
        for (const auto &p : want) EXPECT_EQ(px(p.first, p.second), 196) << "slot 0 lowers by 4";
        EXPECT_EQ(lavanumdrops, 1);
        EXPECT_EQ(lavadropsiz[0], 2);
    }
    // The same, written out for the corner drop.
    memset(pic, 200, sizeof(pic));
    lavanumdrops = 1;
    drop(0, 0, 0, 1);
    movelavadrops(pic);
    const std::set<std::pair<int32_t, int32_t>> corner = {{127, 127}, {0, 127}, {1, 127}, {127, 0},
                                                          {1, 0},     {127, 1}, {0, 1},   {1, 1}};
    EXPECT_EQ(changed(200), corner);
}

TEST_F(Lava, DropStrengthSignAndTheFloorOfTheLavaRange)
{
    const struct {
        uint8_t before;
        int32_t slot, siz;
        uint8_t after;
    } cases[] = {
        {193, 0, 1, 192},                    // even, strength 4: 189 is below the range
        {222, 1, 1, 226},                    // odd, strength 4: above 223 is kept
        {200, 2, 3, 196},                    // sizes 1..3 have strength 4
        {200, 3, 4, 202},                    // from size 4 on, strength 2
        {193, 0, 4, 192}, {254, 1, 1, 192},  // 258 wraps to 2, below the range
        {2, 0, 1, 254},                      // 2 - 4 wraps to 254, which is not below 192
    };
    for (const auto &c : cases) {
        memset(pic, c.before, sizeof(pic));
        // The lower slots only fill the list: they act far from the pixel
        // checked, on the ring around (64, 64).
        lavanumdrops = c.slot + 1;
        for (int32_t i = 0; i < c.slot; i++) drop(i, 64, 64, 1);
        drop(c.slot, 0, 0, c.siz);
        movelavadrops(pic);
        const int32_t r = c.siz;
        EXPECT_EQ(px(lavaradx[r][0], lavarady[r][0]), c.after)
            << int(c.before) << " under slot " << c.slot << " size " << c.siz;
    }

    // A 222 raised to 226 reads as offset 2 in the next blur.
    memset(pic, 222, sizeof(pic));
    lavanumdrops = 2;
    drop(0, 64, 64, 1);
    drop(1, 0, 0, 1);
    movelavadrops(pic);
    ASSERT_EQ(px(1, 1), 226);
    memset(pic, 226, sizeof(pic));
    blurlava(pic);
    EXPECT_EQ(px(10, 10), 195);
}

TEST_F(Lava, NewDropsFillTheListToThirtyTwoFourAtATime)
{
    const struct {
        int32_t before, after;
    } cases[] = {{0, 4}, {27, 31}, {28, 32}, {30, 32}, {31, 32}, {32, 32}};
    for (const auto &c : cases) {
        for (int32_t i = 0; i < MAXLAVADROPS; i++) drop(i, 100, 100, 7);
        lavanumdrops = c.before;
        srand(77);
        newlavadrops();
        EXPECT_EQ(lavanumdrops, c.after) << c.before << " active";
        // The new drops take rand() in pairs, x then y, and start at size 1;
        // the next draw shows that nothing more was taken.
        srand(77);
        for (int32_t i = c.before; i < c.after; i++) {
            const int32_t x = rand() & 127, y = rand() & 127;
            EXPECT_EQ(lavadropx[i], x);
            EXPECT_EQ(lavadropy[i], y);
            EXPECT_EQ(lavadropsiz[i], 1);
        }
        const int32_t next = rand();
        srand(77);
        for (int32_t i = c.before; i < c.after; i++) rand(), rand();
        EXPECT_EQ(rand(), next);
        for (int32_t i = 0; i < c.before; i++) EXPECT_EQ(lavadropsiz[i], 7) << "old drops untouched";
    }
}

TEST_F(Lava, ADropEndsAfterRingTenAndTheLastTakesItsPlace)
{
    lavanumdrops = 4;
    drop(0, 10, 10, 10);
    drop(1, 20, 20, 3);
    drop(2, 30, 30, 10);
    drop(3, 40, 40, 10);
    movelavadrops(pic);
    // Slots 3 and 2 end, each the last of the list then; slot 1 grows; slot
    // 0 ends last of all and takes slot 1's drop.
    ASSERT_EQ(lavanumdrops, 1);
    EXPECT_EQ(lavadropx[0], 20);
    EXPECT_EQ(lavadropy[0], 20);
    EXPECT_EQ(lavadropsiz[0], 4);
}

TEST_F(Lava, StepsStayInTheLavaColoursAndAllocateNothing)
{
    srand(1);
    for (int32_t i = 0; i < 128 * 128; i++) pic[i] = (uint8_t)rand();
    int32_t maxdrops = 0;
    const int32_t before = newcount.load();
    for (int32_t step = 0; step < 60; step++) {
        movelava(pic);
        int32_t outside = 0;
        for (uint8_t v : pic) outside += v < 194 || v > 221;
        ASSERT_EQ(outside, 0) << "step " << step;
        ASSERT_GE(lavanumdrops, 0);
        ASSERT_LE(lavanumdrops, MAXLAVADROPS);
        for (int32_t i = 0; i < lavanumdrops; i++) {
            ASSERT_GE(lavadropsiz[i], 2);
            ASSERT_LE(lavadropsiz[i], 10);
        }
        if (lavanumdrops > maxdrops) maxdrops = lavanumdrops;
    }
    EXPECT_EQ(newcount.load(), before);
    // Four drops a frame, each living ten frames: the list fills up.
    EXPECT_EQ(maxdrops, MAXLAVADROPS);
}

// The frame drawing: a view that shows tile 34 repaints it once and clears
// its drawn bit; a view that does not show it leaves it alone.
TEST(LavaFrame, OnlyAFrameThatShowedTheLavaMovesIt)
{
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    ASSERT_EQ(_platform_init(0, nullptr, "t", "t"), 0);
    initengine();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    ASSERT_EQ(setgamemode(1, 320, 200), 0);
    uint8_t *lava = (uint8_t *)allocatepermanenttile(34, 128, 128);
    ASSERT_NE(lava, nullptr);
    memset(lava, 192, 128 * 128);
    initlava();

    bb::clear();
    sectortype lavaroom{};
    lavaroom.floorpicnum = 34;
    lavaroom.ceilingpicnum = 34;
    sectortype plainroom{};
    plainroom.floorpicnum = 2;
    plainroom.ceilingpicnum = 3;
    walltype w{};
    w.picnum = 1;
    w.xrepeat = w.yrepeat = 8;
    ASSERT_EQ(bb::addsector({{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}}}, -16384, 0, &lavaroom, &w), 0);
    ASSERT_EQ(bb::addsector({{{8192, 0}, {12288, 0}, {12288, 4096}, {8192, 4096}}}, -16384, 0, &plainroom, &w), 1);

    posx[0] = 8192 + 2048;
    posy[0] = 2048;
    posz[0] = -8192;
    ang[0] = 0;
    horiz[0] = 100;
    cursectnum[0] = 1;
    gotpic[34 >> 3] = 0;
    drawscreen(0, 65536);
    EXPECT_EQ(lavanumdrops, 0) << "the lava moved after a frame without it";
    EXPECT_EQ(lava[0], 192);

    posx[0] = 2048;
    cursectnum[0] = 0;
    drawscreen(0, 65536);
    EXPECT_EQ(gotpic[34 >> 3] & (1 << (34 & 7)), 0) << "the drawn bit is cleared";
    EXPECT_EQ(lavanumdrops, 4) << "one step: four new drops";
    int32_t outside = 0;
    for (int32_t i = 0; i < 128 * 128; i++) outside += lava[i] < 194 || lava[i] > 221;
    EXPECT_EQ(outside, 0) << "the picture was blurred once";
}

}  // namespace
