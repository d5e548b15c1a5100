// Voxel models: the default models load with the levels, sizes and pivots
// their files hold; a small model built here loads level by level; and
// malformed files are refused without touching the model's slot or the
// cache.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "tests/engine/assetfixture.h"

using namespace fixture;

namespace {

// The cache hands out blocks in multiples of 16 bytes, so a 16-byte aligned base keeps every block
// aligned too.
alignas(16) uint8_t cachemem[1 << 20];

// Puts the cache and the voxel slots back to empty together. Clearing voxoff matters because
// initcache starts the block table over, and an address left from an earlier test would pass for a
// loaded level.
void freshcache()
{
    initcache((intptr_t)cachemem, sizeof(cachemem));
    for (int32_t i = 0; i < MAXVOXELS; i++)
        for (int32_t j = 0; j < MAXVOXMIPS; j++) {
            voxoff[i][j] = 0;
            // Locks of 200 and above are never evicted, so a loaded level stays put while a test
            // compares its bytes.
            voxlock[i][j] = 200;
        }
}

int32_t get32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

// One level of a model xs x ys x zs: grid column (x, y) holds one slab of
// (x + y) % zs + 1 cells from the top, coloured 10 * x + y + cell.
bytes level(int32_t xs, int32_t ys, int32_t zs, int32_t px, int32_t py, int32_t pz)
{
    std::vector<bytes> group((size_t)xs);
    std::vector<int32_t> colstart;
    for (int32_t x = 0; x < xs; x++)
        for (int32_t y = 0; y <= ys; y++) {
            // Offsets count from the start of the column's own group, and the extra entry at y ==
            // ys marks where the last column ends. For level(3, 2, 4) group 0 holds slabs of 4 and
            // 5 bytes, giving 0, 4, 9.
            colstart.push_back((int32_t)group[(size_t)x].size());
            if (y == ys) continue;
            // Runs from 1 to zs, so no column is empty and no slab reaches below the model.
            const int32_t len = (x + y) % zs + 1;
            bytes &g = group[(size_t)x];
            // A slab starts with three bytes, its top cell, its length and a third fixed at 63,
            // followed by one colour byte per cell.
            g.push_back(0);
            g.push_back((uint8_t)len);
            g.push_back(63);
            for (int32_t c = 0; c < len; c++) g.push_back((uint8_t)(10 * x + y + c));
        }
    bytes b;
    for (int32_t v : {xs, ys, zs, px, py, pz}) put32(b, v);
    // Group offsets count from the end of the 24-byte header, so the first equals the size of the
    // two tables. For level(3, 2, 4) that is 16 + 18 = 34, and the table reads 34, 43, 54, 67, the
    // last being the end of the slabs.
    int32_t off = 4 * (xs + 1) + 2 * xs * (ys + 1);
    for (int32_t x = 0; x <= xs; x++) {
        put32(b, off);
        if (x < xs) off += (int32_t)group[(size_t)x].size();
    }
    for (int32_t s : colstart) put16(b, s);
    for (const bytes &g : group) b.insert(b.end(), g.begin(), g.end());
    return b;
}

// Joins the levels into a file image: each is preceded by its byte count, which leaves out the
// count's own 4 bytes, and the palette takes the last 768 bytes.
bytes model(const std::vector<bytes> &levels, int32_t extra = 0)
{
    bytes b;
    for (const bytes &l : levels) {
        put32(b, (int32_t)l.size());
        b.insert(b.end(), l.begin(), l.end());
    }
    b.insert(b.end(), (size_t)extra, 0x5a);
    b.insert(b.end(), 768, 0x21);  // the palette
    return b;
}

class Voxels : public tempfolder {
protected:
    void SetUp() override
    {
        tempfolder::SetUp();
        freshcache();
    }
};

}  // namespace

TEST(VoxelsDefault, LoadTheLevelsSizesAndPivotsTheFilesHold)
{
    // Both qloadkvx and readfile are given bare file names, so the working directory has to be the
    // data folder first.
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    freshcache();
    const struct {
        const char *file, *source;
        int32_t xs, ys, zs, px, py, pz;
    } models[] = {
        {"voxel000.kvx", "player", 20, 24, 56, 2560, 3072, 14336},
        {"voxel001.kvx", "monster", 32, 32, 40, 4096, 4096, 5120},
    };
    for (int32_t m = 0; m < 2; m++) {
        SCOPED_TRACE(models[m].file);
        qloadkvx(m, models[m].file);
        const bytes file = readfile(models[m].file);
        ASSERT_GT(file.size(), 768u);
        // Walk the file's own level blocks and compare each with the cache.
        size_t pos = 0;
        int32_t levels = 0;
        // The last 768 bytes are the palette, so a level block can only start before them.
        while (levels < MAXVOXMIPS && pos + 768 < file.size()) {
            const int32_t n = get32(&file[pos]);
            // Stops the test here if the level is absent, as the memcmp below reads through this
            // address.
            ASSERT_NE(voxoff[m][levels], 0) << "level " << levels;
            EXPECT_EQ(voxlock[m][levels], 200);
            EXPECT_EQ(memcmp((const void *)voxoff[m][levels], &file[pos + 4], (size_t)n), 0);
            pos += 4 + (size_t)n;
            levels++;
        }
        EXPECT_EQ(levels, MAXVOXMIPS) << "the models are built with every level";
        // Each further level halves the grid (rounding up) and the pivot.
        for (int32_t k = 0; k < levels; k++) {
            const uint8_t *d = (const uint8_t *)voxoff[m][k];
            // Adding (1 << k) - 1 before the shift rounds up: a size of 20 gives 20, 10, 5, 3, 2.
            // The pivots below are shifted without it, so 2560 ends at 160.
            EXPECT_EQ(get32(d), (models[m].xs + (1 << k) - 1) >> k) << "level " << k;
            EXPECT_EQ(get32(d + 4), (models[m].ys + (1 << k) - 1) >> k) << "level " << k;
            EXPECT_EQ(get32(d + 8), (models[m].zs + (1 << k) - 1) >> k) << "level " << k;
            EXPECT_EQ(get32(d + 12), models[m].px >> k) << "level " << k;
            EXPECT_EQ(get32(d + 16), models[m].py >> k) << "level " << k;
            EXPECT_EQ(get32(d + 20), models[m].pz >> k) << "level " << k;
        }
    }
}

TEST_F(Voxels, OneLevelLoadsOnlyLevelZeroAndFiveLevelsIgnoreWhatFollows)
{
    const bytes one = level(3, 2, 4, 384, 256, 1024);
    writefile("one.kvx", model({one}));
    qloadkvx(7, "one.kvx");
    ASSERT_NE(voxoff[7][0], 0);
    EXPECT_EQ(memcmp((const void *)voxoff[7][0], one.data(), one.size()), 0);
    // These slots were zeroed in SetUp, so a nonzero value could only come from this load.
    for (int32_t k = 1; k < MAXVOXMIPS; k++) EXPECT_EQ(voxoff[7][k], 0) << "level " << k;

    std::vector<bytes> five;
    // The x sizes run 4, 4, 3, 3, 2, and the z pivot k sets apart levels of equal size, so levels
    // stored in the wrong order would fail the comparison.
    for (int32_t k = 0; k < MAXVOXMIPS; k++) five.push_back(level(4 - (k >> 1), 3, 5, 0, 0, k));
    // A sixth block after the fifth is never read, even a broken one.
    bytes six = model(five, 0);
    // Takes the palette off so the bad count lands right after the fifth level. The 800 zeros then
    // leave 32 bytes beyond a palette's worth, so the sixth block lies in the level area and not
    // in the palette.
    six.resize(six.size() - 768);
    put32(six, -5);
    six.insert(six.end(), 800, 0);
    writefile("five.kvx", six);
    qloadkvx(8, "five.kvx");
    for (int32_t k = 0; k < MAXVOXMIPS; k++) {
        ASSERT_NE(voxoff[8][k], 0) << "level " << k;
        EXPECT_EQ(memcmp((const void *)voxoff[8][k], five[(size_t)k].data(), five[(size_t)k].size()), 0);
    }
}

TEST_F(Voxels, MissingFilesAndModelNumbersOutOfRangeLoadNothing)
{
    writefile("ok.kvx", model({level(2, 2, 2, 0, 0, 0)}));
    const int32_t before = cacnum;
    qloadkvx(0, "nothere.kvx");
    // The file itself is valid, so only the model number, one below or one past the range, can be
    // the reason nothing loads.
    qloadkvx(-1, "ok.kvx");
    qloadkvx(MAXVOXELS, "ok.kvx");
    EXPECT_EQ(cacnum, before);
    EXPECT_EQ(voxoff[0][0], 0);
}

TEST_F(Voxels, MalformedFilesAreRefusedAndTheSlotKeepsWhatItHad)
{
    const bytes good = level(3, 2, 4, 0, 0, 0);
    // For this 3 x 2 x 4 level: 24 header bytes, 16 of group offsets and 18 of column offsets, 58
    // in all.
    const int32_t tables = 24 + 4 * 4 + 2 * 3 * 3;  // where the slabs begin
    // Builds a one-level file from the good level with width bytes at offset at replaced by v, low
    // byte first. Offsets are within the level, not the file, and at() throws if one falls outside
    // it.
    auto with = [&](size_t at, int32_t v, int32_t width) {
        bytes l = good;
        for (int32_t i = 0; i < width; i++) l.at(at + (size_t)i) = (uint8_t)((uint32_t)v >> (8 * i));
        return model({l});
    };
    const bytes two = model({good, good});
    // Cut c bytes from the end: the second level (or, for the last cut, the
    // first) then runs past what is left before the palette.
    auto cut = [&](size_t c) { return bytes(two.begin(), two.end() - (ptrdiff_t)c); };
    const size_t g = good.size();
    // The level is 58 + 33 = 91 bytes long, so its count fits the low byte and the edits below can
    // change it by one through byte 0 alone.
    ASSERT_LT(g + 1, 256u);
    bytes shortcount = model({good});
    shortcount[0] = (uint8_t)(g - 1);  // the last slab loses a byte
    bytes longcount = model({good});
    longcount[0] = (uint8_t)(g + 1);  // runs into the palette
    bytes hugecount = model({good});
    // Byte 3 is the count's top byte: 0x7f makes it huge but still positive, while 0x80 below sets
    // the sign bit.
    hugecount[3] = 0x7f;
    bytes negcount = model({good});
    negcount[3] = 0x80;

    const struct {
        const char *what;
        bytes file;
    } cases[] = {
        {"shorter than its palette", bytes(700, 0)},
        {"nothing but a palette", bytes(768, 0)},
        {"count cut short", bytes(two.begin(), two.begin() + 2 + 768)},
        {"second level cut by a byte", cut(1)},
        {"second level cut in its slabs", cut(5)},
        {"second level cut in its header", cut(g)},
        {"second level cut in its count", cut(g + 2)},
        {"first level cut", cut(g + 10)},
        {"count ends inside a slab", shortcount},
        {"count runs into the palette", longcount},
        {"count past the end", hugecount},
        {"negative count", negcount},
        {"x size 0", with(0, 0, 4)},
        {"x size absurd", with(0, 100000, 4)},
        {"y size negative", with(4, -1, 4)},
        {"z size absurd", with(8, 0x40000000, 4)},
        {"column group past the end", with(24 + 4, 5000, 4)},
        {"column group before the tables", with(24, -30, 4)},
        {"column offset past the end", with(24 + 16 + 2, 30000, 2)},
        {"column offset splits a slab", with(24 + 16 + 2, 7, 2)},
        {"slab longer than the model is high", with((size_t)tables + 1, 9, 1)},
        {"slab below the model's bottom", with((size_t)tables, 4, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writefile("bad.kvx", c.file);
        for (int32_t k = 0; k < MAXVOXMIPS; k++) {
            // Nonzero markers that differ per level, so a slot that was cleared, overwritten or
            // swapped shows up.
            voxoff[5][k] = 0x1230 + k;
            voxlock[5][k] = (uint8_t)(77 + k);
        }
        // The entry count alone could miss a block allocated and then freed, since freeing merges
        // entries back together; cachecount is compared as well.
        const int32_t before = cacnum, count = cachecount;
        qloadkvx(5, "bad.kvx");
        EXPECT_EQ(cacnum, before);
        EXPECT_EQ(cachecount, count);
        for (int32_t k = 0; k < MAXVOXMIPS; k++) {
            EXPECT_EQ(voxoff[5][k], 0x1230 + k) << "level " << k;
            EXPECT_EQ(voxlock[5][k], 77 + k) << "level " << k;
        }
    }
    // The same model whole loads, so each case above is refused for its fault.
    writefile("good.kvx", model({good, good}));
    qloadkvx(5, "good.kvx");
    // The slot still holds the markers from the last case, so a successful load is told by their
    // being replaced, not by a nonzero value. The lock likewise goes from 77 to 200.
    EXPECT_NE(voxoff[5][0], 0x1230);
    EXPECT_NE(voxoff[5][1], 0x1231);
    EXPECT_EQ(voxlock[5][0], 200);
}
