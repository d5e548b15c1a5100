// Tiles in memory: art file directories, the cache they size, loading on
// demand with eviction, animation frames, tiles made and edited in memory,
// and the art this build generates.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"
#include "tests/engine/assetfixture.h"

using namespace fixture;

// This suite provides the game's callbacks itself, to see the engine give
// the network its chance during long loads.
static int32_t fakecalls;
void keyhandler() {}
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() { fakecalls++; }

namespace {

class Tiles : public tempfolder {};

std::vector<uint8_t> tilebytes(int32_t t)
{
    const uint8_t *p = (const uint8_t *)waloff[t];
    return std::vector<uint8_t>(p, p + tilesizx[t] * tilesizy[t]);
}

std::vector<uint8_t> expectedbytes(int32_t t, int32_t xs, int32_t ys)
{
    std::vector<uint8_t> v;
    for (int32_t x = 0; x < xs; x++)
        for (int32_t y = 0; y < ys; y++) v.push_back(tilepixel(t, x, y));
    return v;
}

// Two files with a gap in the tile numbers, and a third file beyond a
// missing one that must never be read.
void twofiles()
{
    artfile a;
    a.tiles = {{5, 3, 0x01020304}, {0, 0, 0}, {1, 7, -1}, {64, 2, 0x00000085}};
    writefile(artname(0), a.build());
    artfile b;
    b.start = 9214;
    b.tiles = {{2, 2, 0x7f00ff40}, {3, 1, 0}};
    writefile(artname(1), b.build());
    artfile c;
    c.start = 20;
    c.tiles = {{8, 8, 0}};
    writefile(artname(3), c.build());
}

}  // namespace

TEST_F(Tiles, LoadpicsReadsEveryDirectoryUpToTheFirstMissingFile)
{
    twofiles();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    EXPECT_EQ(numtilefiles, 2);
    EXPECT_EQ(tilesizx[20], 0) << "file 003 lies beyond the missing 002";

    const struct {
        int32_t t, x, y, anm, file, offs;
    } want[] = {
        {0, 5, 3, 0x01020304, 0, 16 + 32}, {1, 0, 0, 0, 0, 16 + 32 + 15},        {2, 1, 7, -1, 0, 16 + 32 + 15},
        {3, 64, 2, 0x85, 0, 16 + 32 + 22}, {9214, 2, 2, 0x7f00ff40, 1, 16 + 16}, {9215, 3, 1, 0, 1, 16 + 16 + 4},
    };
    for (const auto &w : want) {
        EXPECT_EQ(tilesizx[w.t], w.x) << w.t;
        EXPECT_EQ(tilesizy[w.t], w.y) << w.t;
        EXPECT_EQ(picanm[w.t], w.anm) << w.t;
        EXPECT_EQ(tilefilenum[w.t], w.file) << w.t;
        EXPECT_EQ(tilefileoffs[w.t], w.offs) << w.t;
    }
    // Each tile rounded up to 16 bytes: 15, 0, 7, 128, 4, 3.
    EXPECT_EQ(artsize, 16 + 0 + 16 + 128 + 16 + 16);
    EXPECT_EQ(artfil, -1);
    EXPECT_EQ(artfilnum, -1);
    EXPECT_STREQ(artfilename, "tiles002.art") << "the last name tried";
}

TEST_F(Tiles, PicsizIsTheLog2OfEachSideWithAFloorOfOne)
{
    artfile a;
    const int16_t sides[] = {0, 1, 2, 3, 4, 5, 7, 8, 255, 256, 1000, 32767};
    const int32_t logs[] = {1, 1, 1, 1, 2, 2, 2, 3, 7, 8, 9, 14};
    for (int16_t s : sides) a.tiles.push_back({s, (int16_t)(s == 0 ? 0 : 1), 0});
    // Heights on their own, with a width of 1.
    for (int16_t s : sides) a.tiles.push_back({(int16_t)(s == 0 ? 0 : 1), s, 0});
    writefile(artname(0), a.build());
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    const int32_t n = (int32_t)(sizeof(sides) / sizeof(sides[0]));
    for (int32_t i = 0; i < n; i++) {
        EXPECT_EQ(picsiz[i] & 15, logs[i]) << sides[i];
        EXPECT_EQ(picsiz[n + i] >> 4, logs[i]) << sides[i];
    }
}

TEST_F(Tiles, TheCacheHoldsAllArtOrOneMebibyte)
{
    twofiles();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(cachestart % 16, 0);
    EXPECT_GE(cachestart, (intptr_t)pic);
    EXPECT_LT(cachestart - (intptr_t)pic, 16);
    EXPECT_EQ(cachesize, (1048576 - (int32_t)(cachestart - (intptr_t)pic)) & ~15);
    EXPECT_EQ(cacnum, 1);

    // Art larger than 1 MiB: the cache takes its size. A width of 1 makes
    // each tile's size a multiple of 16 only where the height is.
    artfile big;
    big.tiles = {{1, 30000, 0}, {1, 30001, 0}};
    for (int32_t i = 0; i < 40; i++) big.tiles.push_back({32, 1000, 0});
    writefile(artname(0), big.build());
    std::remove(artname(1).c_str());
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    const int32_t want = 30000 + 30016 + 40 * 32000;
    EXPECT_EQ(artsize, want);
    EXPECT_EQ(cachesize, (want - (int32_t)(cachestart - (intptr_t)pic)) & ~15);

    // No art at all is not an error: 1 MiB and every tile empty.
    std::remove(artname(0).c_str());
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    EXPECT_EQ(numtilefiles, 0);
    EXPECT_EQ(tilesizx[0], 0);
    EXPECT_GE(cachesize, 1048576 - 16);
}

// With less memory than the art needs, the cache shrinks in steps of
// 64 KiB until the allocation succeeds. The art is one tile of nearly 1 GiB
// in a sparse file; the address space is limited to somewhat less.
TEST_F(Tiles, TheCacheShrinksInStepsOf64KiBWhenMemoryIsShort)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#else
    bytes head;
    for (int32_t v : {1, 1, 0, 0}) put32(head, v);
    put16(head, 32767);
    put16(head, 32767);
    put32(head, 0);
    const int64_t pixels = (int64_t)32767 * 32767;
    writefile(artname(0), head);
    ASSERT_EQ(truncate(artname(0).c_str(), (off_t)(24 + pixels)), 0);

    long pages = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    ASSERT_GT(pages, 0);
    rlimit old, lim;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    lim = old;
    lim.rlim_cur = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + (rlim_t)pixels - ((rlim_t)32 << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lim), 0);
    const int32_t r = loadpics("tiles000.art");
    setrlimit(RLIMIT_AS, &old);

    ASSERT_EQ(r, 0);
    const int32_t want = (int32_t)((pixels + 15) & ~15);
    EXPECT_EQ(artsize, want);
    EXPECT_LT(cachesize, want);
    EXPECT_GT(cachesize, 1048576);
    const int32_t skipped = (int32_t)(cachestart - (intptr_t)pic);
    // Rounding the start up to 16 bytes costs 16 bytes of length, if any.
    EXPECT_EQ((want - cachesize - (skipped != 0 ? 16 : 0)) % 65536, 0) << "a whole number of 64 KiB steps";
#endif
}

TEST_F(Tiles, MalformedArtFilesAreSkippedWhole)
{
    artfile good;
    good.start = 100;
    good.tiles = {{2, 3, 7}};

    struct variant {
        const char *what;
        int32_t start;
        int32_t end;  // as written in the header
        int16_t x;
        int32_t cut;  // bytes removed from the end
        const char *why;
    };
    const variant variants[] = {
        {"range starts below 0", -1, 0, 2, 0, "tiles000.art: its tiles -1..0 are not within 0..9215"},
        {"range ends past 9215", 9215, 9216, 2, 0, "tiles000.art: its tiles 9215..9216 are not within 0..9215"},
        {"range ends before it starts", 10, 8, 2, 0, "tiles000.art: its tiles 10..8 are not within 0..9215"},
        {"directory longer than the file", 0, 4000, 2, 0,
         "tiles000.art: its tile directory runs past the end of the file"},
        {"pixels past the end", 0, 1, 2, 1, "tiles000.art: its tile pictures run past the end of the file"},
        {"negative width", 0, 1, -2, 0, "tiles000.art: tile 0 has a negative size"},
        {"header cut short", 0, 1, 2, 45, "tiles000.art: too short for an art file"},
    };
    for (const variant &v : variants) {
        SCOPED_TRACE(v.what);
        bytes b;
        put32(b, 1);
        put32(b, 2);
        put32(b, v.start);
        put32(b, v.end);
        const int32_t n = v.end - v.start + 1 > 2 ? 2 : (v.end - v.start + 1 < 0 ? 0 : v.end - v.start + 1);
        for (int32_t i = 0; i < n; i++) put16(b, v.x);
        for (int32_t i = 0; i < n; i++) put16(b, 4);
        for (int32_t i = 0; i < n; i++) put32(b, 0x55);
        if (v.x > 0) b.insert(b.end(), (size_t)(n * v.x * 4), 9);
        b.resize(b.size() - (size_t)v.cut);
        writefile(artname(0), b);
        writefile(artname(1), good.build());

        ASSERT_EQ(loadpics("tiles000.art"), 0);
        for (int32_t t : {0, 1, 9215}) {
            EXPECT_EQ(tilesizx[t], 0) << t;
            EXPECT_EQ(picanm[t], 0) << t;
        }
        EXPECT_EQ(numtilefiles, 2);
        EXPECT_EQ(tilesizx[100], 2) << "the file after the refused one is still read";
        EXPECT_EQ(tilefilenum[100], 1);
        EXPECT_EQ(artsize, 16);
        EXPECT_STREQ(arterror(), v.why);
    }
    // A scan that takes every file it finds has nothing to say.
    writefile(artname(0), good.build());
    std::remove(artname(1).c_str());
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    EXPECT_EQ(arterror(), nullptr);
}

TEST_F(Tiles, AnotherVersionFailsWithoutACache)
{
    artfile a;
    a.version = 2;
    a.tiles = {{2, 2, 0}};
    writefile(artname(0), a.build());
    EXPECT_EQ(loadpics("tiles000.art"), -1);
    EXPECT_EQ(pic, nullptr);
    EXPECT_EQ(tilesizx[0], 0);
    EXPECT_STREQ(arterror(), "tiles000.art: version 2, this game reads version 1");
}

TEST_F(Tiles, LoadtileReadsOnDemandInFileOrderWithoutSeeking)
{
    twofiles();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    ASSERT_EQ(waloff[0], 0);

    // Opening the file, seeking past its directory, reading.
    fakecalls = 0;
    loadtile(0);
    EXPECT_EQ(fakecalls, 3);
    ASSERT_NE(waloff[0], 0);
    EXPECT_EQ(walock[0], 199);
    EXPECT_EQ(tilebytes(0), expectedbytes(0, 5, 3));

    // The next tiles of the file follow without a seek: one call each.
    fakecalls = 0;
    loadtile(2);
    loadtile(3);
    EXPECT_EQ(fakecalls, 2);
    EXPECT_EQ(tilebytes(2), expectedbytes(2, 1, 7));
    EXPECT_EQ(tilebytes(3), expectedbytes(3, 64, 2));
    EXPECT_EQ(artfilplc, tilefileoffs[3] + 128);

    // Backwards in the same file, over the resident copy: a seek and a read.
    memset((void *)waloff[0], 0, 15);
    fakecalls = 0;
    loadtile(0);
    EXPECT_EQ(fakecalls, 2);
    EXPECT_EQ(tilebytes(0), expectedbytes(0, 5, 3));

    // Another file: open, seek, read.
    fakecalls = 0;
    loadtile(9215);
    EXPECT_EQ(fakecalls, 3);
    EXPECT_EQ(artfilnum, 1);
    EXPECT_EQ(tilebytes(9215), expectedbytes(9215, 3, 1));
}

TEST_F(Tiles, LoadtileIgnoresEmptyAndOutOfRangeTiles)
{
    twofiles();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    const int32_t before = cachecount;
    fakecalls = 0;
    for (int16_t t : {(int16_t)-1, (int16_t)1, (int16_t)-32768, (int16_t)9216, (int16_t)32767}) loadtile(t);
    EXPECT_EQ(cachecount, before);
    EXPECT_EQ(fakecalls, 0);
    EXPECT_EQ(waloff[1], 0);
    EXPECT_EQ(artfil, -1);
}

TEST_F(Tiles, EvictedTilesReloadAndLockedOnesStay)
{
    // Three tiles of 300000 bytes in a cache of 1 MiB, a third of which a
    // permanent tile holds: at most two of them fit beside it.
    artfile a;
    a.tiles = {{300, 1000, 0}, {300, 1000, 0}, {300, 1000, 0}};
    writefile(artname(0), a.build());
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    ASSERT_LT(cachesize, 1048577);
    ASSERT_NE(allocatepermanenttile(100, 400, 1000), 0);

    loadtile(0);
    walock[0] = 200;  // in use: never evicted
    loadtile(1);
    loadtile(2);
    EXPECT_NE(waloff[0], 0);
    EXPECT_EQ(waloff[1], 0) << "tile 1 made room for tile 2";
    ASSERT_NE(waloff[2], 0);
    EXPECT_EQ(tilebytes(2), expectedbytes(2, 300, 1000));

    walock[0] = 199;
    walock[2] = 200;
    loadtile(1);
    EXPECT_EQ(waloff[0], 0);
    ASSERT_NE(waloff[1], 0);
    EXPECT_EQ(tilebytes(1), expectedbytes(1, 300, 1000));
    EXPECT_EQ(tilebytes(2), expectedbytes(2, 300, 1000));
}

TEST_F(Tiles, ATileWhoseFileVanishedReadsAsZeros)
{
    twofiles();
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    std::remove(artname(1).c_str());
    loadtile(9214);
    ASSERT_NE(waloff[9214], 0);
    EXPECT_EQ(tilebytes(9214), std::vector<uint8_t>(4, 0));
    // The file that is still there keeps working.
    loadtile(0);
    EXPECT_EQ(tilebytes(0), expectedbytes(0, 5, 3));
}

TEST(Animateoffs, EveryTypeFollowsTheClock)
{
    auto anm = [](int32_t frames, int32_t type, int32_t speed) {
        return frames | (type << 6) | (speed << 24) | (0x7f << 8);
    };
    struct row {
        int32_t picanm;
        std::vector<int32_t> clocks, want;
    };
    const row rows[] = {
        {anm(3, 1, 0), {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 2, 1, 0, 1}},
        {anm(3, 2, 0), {0, 1, 2, 3, 4, 5, 9}, {0, 1, 2, 3, 0, 1, 1}},
        {anm(3, 3, 0), {0, 1, 2, 3, 4, 9}, {0, -1, -2, -3, 0, -1}},
        {anm(0, 2, 0), {0, 5, 123}, {0, 0, 0}},
        {anm(5, 0, 0), {0, 3, 7}, {0, 0, 0}},
        // Speed 2: the clock counts in fours.
        {anm(2, 2, 2), {0, 3, 4, 8, 12, 13}, {0, 0, 1, 2, 0, 0}},
        // A negative clock gives the remainders of signed division.
        {anm(3, 2, 0), {-1, -4, -5}, {-1, 0, -1}},
        {anm(2, 1, 0), {-1, -3}, {-1, -3}},
        {anm(63, 2, 15), {32768 * 63, 32768 * 64}, {63, 0}},
    };
    for (const row &r : rows) {
        picanm[77] = r.picanm;
        for (size_t i = 0; i < r.clocks.size(); i++) {
            totalclocklock = r.clocks[i];
            EXPECT_EQ(animateoffs(77, 0), r.want[i]) << std::hex << r.picanm << std::dec << " at " << r.clocks[i];
        }
    }
    EXPECT_EQ(animateoffs(-1, 0), 0);
    EXPECT_EQ(animateoffs(9216, 0), 0);
}

TEST(Setgotpic, MarksTheTileAndRefreshesItsLock)
{
    walock[0] = 0;
    walock[9] = 150;
    walock[10] = 200;
    walock[9215] = 255;
    for (uint32_t t : {0u, 9u, 10u, 9215u, 9216u, 0xffffffffu}) setgotpic(t);
    EXPECT_EQ(gotpic[0], 1);
    EXPECT_EQ(gotpic[1], 2 | 4);
    EXPECT_EQ(gotpic[1151], 128);
    EXPECT_EQ(walock[0], 199);
    EXPECT_EQ(walock[9], 199);
    EXPECT_EQ(walock[10], 200);
    EXPECT_EQ(walock[9215], 255);
    int32_t bits = 0;
    for (uint8_t b : gotpic) bits += __builtin_popcount(b);
    EXPECT_EQ(bits, 4);
}

TEST_F(Tiles, PermanentTilesAreSizedLockedAndRefusedOutOfRange)
{
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    picanm[40] = 0x123;
    const intptr_t p = allocatepermanenttile(40, 5, 64);
    ASSERT_NE(p, 0);
    EXPECT_EQ(p, waloff[40]);
    EXPECT_EQ(tilesizx[40], 5);
    EXPECT_EQ(tilesizy[40], 64);
    EXPECT_EQ(picanm[40], 0);
    EXPECT_EQ(picsiz[40], 2 + (6 << 4));
    EXPECT_EQ(walock[40], 255);

    // Made again, the tile gives its old block back.
    const int32_t entries = cacnum;
    ASSERT_NE(allocatepermanenttile(40, 8, 8), 0);
    EXPECT_EQ(cacnum, entries);
    int32_t owners = 0;
    for (int32_t i = 0; i < cacnum; i++) owners += cac[i].hand == &waloff[40];
    EXPECT_EQ(owners, 1);

    const struct {
        int32_t t, x, y;
    } refused[] = {{9216, 8, 8}, {-1, 8, 8}, {41, 0, 8}, {41, 8, 0}, {41, -8, 8}, {41, 32768, 1}};
    for (const auto &r : refused) {
        EXPECT_EQ(allocatepermanenttile((int16_t)r.t, r.x, r.y), 0) << r.t << " " << r.x << "x" << r.y;
    }
    EXPECT_EQ(tilesizx[41], 0);
    EXPECT_EQ(waloff[41], 0);
    EXPECT_EQ(cacnum, entries);
}

TEST_F(Tiles, CopytilepieceRepeatsTheSourceAndClipsTheDestination)
{
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    // A 3 x 2 source with one transparent pixel, a 4 x 4 destination.
    uint8_t *src = (uint8_t *)allocatepermanenttile(1, 3, 2);
    uint8_t *dst = (uint8_t *)allocatepermanenttile(2, 4, 4);
    const uint8_t s[3][2] = {{10, 11}, {20, 255}, {30, 31}};
    for (int32_t x = 0; x < 3; x++)
        for (int32_t y = 0; y < 2; y++) src[x * 2 + y] = s[x][y];

    struct call {
        int32_t sx1, sy1, xsiz, ysiz, sx2, sy2;
    };
    const call calls[] = {
        {0, 0, 3, 2, 0, 0},                    // inside
        {0, 0, 3, 2, 2, 3},                    // hanging over the right and bottom edges
        {1, 1, 6, 5, -2, -1},                  // from before the top-left, wrapping the source
        {-1, -3, 2, 2, 0, 0},                  // source start before the source
        {0, 0, 0x7fffffff, 0x7fffffff, 1, 1},  // huge: clipped, not walked
        {0, 0, 4, 4, 4, 0},                    // entirely outside
    };
    for (const call &c : calls) {
        SCOPED_TRACE(testing::Message() << c.sx1 << "," << c.sy1 << " " << c.xsiz << "x" << c.ysiz << " to " << c.sx2
                                        << "," << c.sy2);
        memset(dst, 0, 16);
        copytilepiece(1, c.sx1, c.sy1, c.xsiz, c.ysiz, 2, c.sx2, c.sy2);
        uint8_t want[16] = {};
        for (int32_t x = 0; x < 4; x++)
            for (int32_t y = 0; y < 4; y++) {
                const int64_t i = (int64_t)x - c.sx2, j = (int64_t)y - c.sy2;
                if (i < 0 || j < 0 || i >= c.xsiz || j >= c.ysiz) continue;
                const int32_t sx = (int32_t)((((c.sx1 + i) % 3) + 3) % 3);
                const int32_t sy = (int32_t)((((c.sy1 + j) % 2) + 2) % 2);
                if (s[sx][sy] != 255) want[x * 4 + y] = s[sx][sy];
            }
        EXPECT_EQ(std::vector<uint8_t>(dst, dst + 16), std::vector<uint8_t>(want, want + 16));
    }

    // Nothing happens when either tile is empty or out of range.
    memset(dst, 0, 16);
    copytilepiece(3, 0, 0, 2, 2, 2, 0, 0);
    copytilepiece(1, 0, 0, 2, 2, 9216, 0, 0);
    copytilepiece(-1, 0, 0, 2, 2, 2, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 16), std::vector<uint8_t>(16, 0));
}

TEST_F(Tiles, CopytilepieceLoadsBothTiles)
{
    artfile a;
    a.tiles = {{4, 4, 0}, {4, 4, 0}};
    writefile(artname(0), a.build());
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    copytilepiece(0, 0, 0, 2, 2, 1, 1, 1);
    ASSERT_NE(waloff[0], 0);
    ASSERT_NE(waloff[1], 0);
    std::vector<uint8_t> want = expectedbytes(1, 4, 4);
    for (int32_t x = 0; x < 2; x++)
        for (int32_t y = 0; y < 2; y++) want[(x + 1) * 4 + y + 1] = tilepixel(0, x, y);
    EXPECT_EQ(tilebytes(1), want);
}

TEST_F(Tiles, SquarerotatetileTransposesSquareTilesOnly)
{
    ASSERT_EQ(loadpics("tiles000.art"), 0);
    uint8_t *sq = (uint8_t *)allocatepermanenttile(7, 3, 3);
    for (int32_t i = 0; i < 9; i++) sq[i] = (uint8_t)i;
    squarerotatetile(7);
    const uint8_t want[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    EXPECT_EQ(std::vector<uint8_t>(sq, sq + 9), std::vector<uint8_t>(want, want + 9));

    uint8_t *wide = (uint8_t *)allocatepermanenttile(8, 64, 32);
    for (int32_t i = 0; i < 64 * 32; i++) wide[i] = (uint8_t)(i * 7);
    squarerotatetile(8);
    for (int32_t i = 0; i < 64 * 32; i++) ASSERT_EQ(wide[i], (uint8_t)(i * 7)) << i;

    squarerotatetile(-1);
    squarerotatetile(9216);
}

// The art and palette this build generates: every tile loads at the size
// its file's directory gives, with the pixels that follow the directory.
TEST(GeneratedArt, EveryTileLoadsAtItsDirectorySize)
{
    const std::string dir = QUELBRIN_DATA_DIR;
    FILE *f = std::fopen((dir + "/tiles000.art").c_str(), "rb");
    if (f == nullptr || access((dir + "/palette.dat").c_str(), R_OK) != 0) {
        if (f) std::fclose(f);
        GTEST_SKIP() << "no generated data in " << dir;
    }
    std::vector<uint8_t> art;
    for (int c; (c = std::fgetc(f)) != EOF;) art.push_back((uint8_t)c);
    std::fclose(f);
    ASSERT_GE(art.size(), 16u);
    auto le = [&](size_t at, int32_t n) {
        uint32_t v = 0;
        for (int32_t i = n - 1; i >= 0; i--) v = (v << 8) | art[at + i];
        return v;
    };
    const int32_t start = (int32_t)le(8, 4), end = (int32_t)le(12, 4);
    ASSERT_EQ(le(0, 4), 1u);
    ASSERT_GE(start, 0);
    ASSERT_LT(end, MAXTILES);
    const int32_t n = end - start + 1;

    ASSERT_EQ(chdir(dir.c_str()), 0);
    initengine();
    ASSERT_EQ(paletteloaded, 1);
    ASSERT_GT(numpalookups, 0);
    ASSERT_EQ(loadpics("tiles000.art"), 0);

    size_t offs = 16 + 8 * (size_t)n;
    int32_t loaded = 0;
    for (int32_t i = 0; i < n; i++) {
        const int32_t t = start + i;
        const int16_t xs = (int16_t)le(16 + 2 * (size_t)i, 2), ys = (int16_t)le(16 + 2 * (size_t)(n + i), 2);
        ASSERT_EQ(tilesizx[t], xs) << t;
        ASSERT_EQ(tilesizy[t], ys) << t;
        ASSERT_EQ(picanm[t], (int32_t)le(16 + 4 * (size_t)(n + i), 4)) << t;
        const size_t size = (size_t)xs * (size_t)ys;
        if (size > 0) {
            loadtile((int16_t)t);
            ASSERT_NE(waloff[t], 0) << t;
            ASSERT_LE(offs + size, art.size()) << t;
            ASSERT_EQ(memcmp((const void *)waloff[t], &art[offs], size), 0) << t;
            loaded++;
        }
        offs += size;
    }
    EXPECT_GT(loaded, 0);
    // All art fits the cache at once: nothing was evicted on the way.
    for (int32_t t = start; t <= end; t++) {
        if (tilesizx[t] > 0 && tilesizy[t] > 0) {
            EXPECT_NE(waloff[t], 0) << t;
        }
    }
}
