// Board files: layout, load/save round trips, start-sector correction, the
// first-group-file rule, and refusal of malformed or unwritable boards.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "tools/boardbuild/boardbuild.h"
#include "tests/testkit.h"

namespace {

// Builds small boards in memory, saves them into a scratch folder, loads them back and compares
// the engine's global tables byte for byte. For the refusal tests a saved file is patched or cut
// at computed offsets, and the load must fail with the start position and the tables as they were.
// The fixture resets the shared globals (board, filler seed, map version) before each test,
// because the save and load calls work on those globals and not on arguments. The saving tests
// look at the folder instead: the mode and size of the new file, the old board after a failure,
// and temporary files left behind.
static_assert(sizeof(sectortype) == 40 && sizeof(walltype) == 32 && sizeof(spritetype) == 44,
              "records without padding: whole-record comparisons below rely on it");

using bb::rect;
using testkit::bytes;
using testkit::readfile;
using testkit::writefile;

// Overwrites two bytes in place, low byte first, and never grows the buffer, so at + 1 must lie
// inside it. The value is cut to 16 bits: -1 is stored as ff ff.
void put16(bytes &b, size_t at, int32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

// Reads from the highest byte down, so the first byte in the file ends up lowest. The result is
// not sign-extended: a 16-bit -3 reads as 0xfffd, which is why expected values are written as bit
// patterns. At most four bytes fit the result.
uint32_t le(const bytes &b, size_t at, int32_t size)
{
    uint32_t v = 0;
    for (int32_t i = size - 1; i >= 0; i--) v = (v << 8) | b[at + i];
    return v;
}

// Everything a load may change, as one byte string.
bytes worldstate()
{
    // The arrays are taken whole, unused entries included, so a refused load that touched even a
    // free slot shows up. The map version is left out on purpose of the comparisons: a refused
    // load may still change it, and tests check it separately.
    bytes r;
    auto add = [&](const void *p, size_t n) { r.insert(r.end(), (const uint8_t *)p, (const uint8_t *)p + n); };
    add(sector, sizeof(sector));
    add(wall, sizeof(wall));
    add(sprite, sizeof(sprite));
    add(&numsectors, sizeof(numsectors));
    add(&numwalls, sizeof(numwalls));
    add(headspritesect, sizeof(headspritesect));
    add(headspritestat, sizeof(headspritestat));
    add(prevspritesect, sizeof(prevspritesect));
    add(nextspritesect, sizeof(nextspritesect));
    add(prevspritestat, sizeof(prevspritestat));
    add(nextspritestat, sizeof(nextspritestat));
    add(show2dsector, sizeof(show2dsector));
    add(show2dwall, sizeof(show2dwall));
    add(show2dsprite, sizeof(show2dsprite));
    return r;
}

// Deterministic filler for record fields.
uint32_t seed = 12345;
// The multiplication wraps modulo 2^32, which is well defined for unsigned numbers. The byte comes
// from bits 16 to 23 of the new state, and since SetUp restores the seed, a test gets the same
// bytes on each run.
uint8_t nextbyte()
{
    seed = seed * 1103515245u + 12345u;
    return (uint8_t)(seed >> 16);
}

// Overwrites the structural fields too, so a caller that needs links or wall ranges to stay valid
// must copy the record first and put them back, as buildboard does.
template <class T>
void scramble(T &rec)
{
    uint8_t *p = (uint8_t *)&rec;
    for (size_t i = 0; i < sizeof(T); i++) p[i] = nextbyte();
}

// Sector 0, a room with a hole in which pillar sector 2 stands, and room 1
// east of it; every field other than the structure holds arbitrary bytes.
// Sprites 0..4 on status lists 5, 0, 5, 2, 0; sprite 5 deleted again.
void buildboard()
{
    bb::clear();
    // A failing ASSERT here returns from buildboard only; the test that called it carries on. The
    // two loops give sector 0 the walls 0-3 (outline) and 4-7 (hole).
    ASSERT_EQ(bb::addsector({rect(0, 0, 1000, 1000), rect(400, 400, 600, 600)}, 0, 0), 0);
    ASSERT_EQ(bb::addsector({rect(1000, 0, 2000, 1000)}, 0, 0), 1);
    ASSERT_EQ(bb::addsector({rect(400, 400, 600, 600)}, 0, 0), 2);
    // Ten wall sides have a partner: four of the hole and four of the pillar, plus the two sides
    // of the edge at x = 1000 between sectors 0 and 1.
    ASSERT_EQ(bb::link(), 10);
    for (int32_t s = 0; s < numsectors; s++) {
        // The wall range must survive the scrambling, since a load refuses a sector whose walls
        // fall outside the table.
        sectortype keep = sector[s];
        scramble(sector[s]);
        sector[s].wallptr = keep.wallptr;
        sector[s].wallnum = keep.wallnum;
    }
    for (int32_t w = 0; w < numwalls; w++) {
        // The point and the three links are put back for the same reason; the remaining fields may
        // hold any bytes, because the board format only carries them.
        walltype keep = wall[w];
        scramble(wall[w]);
        wall[w].x = keep.x;
        wall[w].y = keep.y;
        wall[w].point2 = keep.point2;
        wall[w].nextwall = keep.nextwall;
        wall[w].nextsector = keep.nextsector;
    }
    // The sprites go to sectors 0, 1, 2, 0, 1, 2 by i % numsectors. Number 5 is the only one on
    // status list 7 and is deleted below, so five sprites are left to save.
    const int32_t stats[] = {5, 0, 5, 2, 0, 7};
    for (int32_t i = 0; i < 6; i++) {
        spritetype f;
        scramble(f);
        ASSERT_EQ(bb::addsprite(100 * i, 100, -50, i % numsectors, stats[i], &f), i);
    }
    deletesprite(5);
}

// Each test works in a scratch folder of its own, removed with whatever
// the test left in it.
class Board : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadtables();
        bb::clear();
        seed = 12345;
        mapversion = 7;  // saves write the version of the last load
        // The name is relative, for example StartSectorIsCorrected.map, so it lands in the scratch
        // folder entered on the next line.
        name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".map";
        scratch.enter();
    }
    testkit::scratchdir scratch;
    std::string name;

    // The position comes in by value because saveboard wants addresses; passing the copies lets
    // tests use plain constants.
    int32_t save(const std::string &file, int32_t x, int32_t y, int32_t z, int16_t ang, int16_t sect)
    {
        return saveboard(file.c_str(), &x, &y, &z, &ang, &sect);
    }
    // The defaults of -1 make a fresh start recognisable, and the defaulted comparison covers all
    // five fields, so one EXPECT_EQ shows whether a refused load left the caller's position alone.
    struct start {
        int32_t x = -1, y = -1, z = -1;
        int16_t ang = -1, sect = -1;
        bool operator==(const start &) const = default;
    };
    // loadboard gets a writable, terminated copy of the name because it may alter it: a trailing
    // byte 255 is replaced by 0, as the group file test shows.
    int32_t load(const std::string &file, start *s)
    {
        std::vector<char> buf(file.begin(), file.end());
        buf.push_back(0);
        return loadboard(buf.data(), &s->x, &s->y, &s->z, &s->ang, &s->sect);
    }
};

// ---- layout ----------------------------------------------------------------

TEST_F(Board, RecordsAreLittleEndianAtTheirOffsets)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    // The fields get unlike values, with different high and low bytes where they are wider than
    // one byte, so swapped fields or a wrong byte order cannot pass. Negative numbers and bytes
    // above 0x7f check that the sign bits are kept.
    sectortype &s = sector[0];
    s.ceilingz = 0x11223344;
    s.floorz = -2;
    s.ceilingstat = 0x0102;
    s.floorstat = 0x0304;
    s.ceilingpicnum = 0x0506;
    s.ceilingheinum = -3;
    s.ceilingshade = -4;
    s.ceilingpal = 0x81;
    s.ceilingxpanning = 0x82;
    s.ceilingypanning = 0x83;
    s.floorpicnum = 0x0708;
    s.floorheinum = 0x090a;
    s.floorshade = 0x0b;
    s.floorpal = 0x84;
    s.floorxpanning = 0x85;
    s.floorypanning = 0x86;
    s.visibility = 0x87;
    s.filler = 0x88;
    s.lotag = 0x0c0d;
    s.hitag = -5;
    s.extra = 0x0e0f;
    walltype &w = wall[1];
    w.x = 100;  // the wall's real point
    w.y = 0;
    w.cstat = 0x1112;
    w.picnum = 0x1314;
    w.overpicnum = 0x1516;
    w.shade = -6;
    w.pal = 0x91;
    w.xrepeat = 0x92;
    w.yrepeat = 0x93;
    w.xpanning = 0x94;
    w.ypanning = 0x95;
    w.lotag = 0x1718;
    w.hitag = 0x191a;
    w.extra = -7;
    spritetype f{};
    f.cstat = 0x2122;
    f.picnum = 0x2324;
    f.shade = -8;
    f.pal = 0xa1;
    f.clipdist = 0xa2;
    f.filler = 0xa3;
    f.xrepeat = 0xa4;
    f.yrepeat = 0xa5;
    f.xoffset = -9;
    f.yoffset = 0x26;
    f.ang = 0x0727;
    f.owner = -10;
    f.xvel = 0x2829;
    f.yvel = 0x2a2b;
    f.zvel = -11;
    f.lotag = 0x2c2d;
    f.hitag = 0x2e2f;
    f.extra = 0x3031;
    ASSERT_EQ(bb::addsprite(0x01020304, -12, 0x7fffffff, 0, 0x0203, &f), 0);
    ASSERT_EQ(save(name, 0x0a0b0c0d, -13, 0x31323334, 0x0405, 0), 0);

    bytes b = readfile(name);
    // The header takes 22 bytes: four 32-bit values and three 16-bit ones. wal skips wall 0 and
    // points at wall 1, the one filled in above: 22 + 40 + 2 + 32 = 96. The sprite starts at 22 +
    // 40 + 2 + 128 + 2 = 194, which makes the file 238 bytes long.
    const size_t sec = 22, wal = sec + 40 + 2 + 32, spr = sec + 40 + 2 + 4 * 32 + 2;
    ASSERT_EQ(b.size(), spr + 44);
    struct {
        size_t at;
        int32_t size;
        uint32_t value;
    } fields[] = {
        // header
        {0, 4, 7},
        {4, 4, 0x0a0b0c0d},
        {8, 4, (uint32_t)-13},
        {12, 4, 0x31323334},
        {16, 2, 0x0405},
        {18, 2, 0},
        {20, 2, 1},
        // sector
        {sec + 0, 2, 0},
        {sec + 2, 2, 4},
        {sec + 4, 4, 0x11223344},
        {sec + 8, 4, (uint32_t)-2},
        {sec + 12, 2, 0x0102},
        {sec + 14, 2, 0x0304},
        {sec + 16, 2, 0x0506},
        {sec + 18, 2, 0xfffd},
        {sec + 20, 1, 0xfc},
        {sec + 21, 1, 0x81},
        {sec + 22, 1, 0x82},
        {sec + 23, 1, 0x83},
        {sec + 24, 2, 0x0708},
        {sec + 26, 2, 0x090a},
        {sec + 28, 1, 0x0b},
        {sec + 29, 1, 0x84},
        {sec + 30, 1, 0x85},
        {sec + 31, 1, 0x86},
        {sec + 32, 1, 0x87},
        {sec + 33, 1, 0x88},
        {sec + 34, 2, 0x0c0d},
        {sec + 36, 2, 0xfffb},
        {sec + 38, 2, 0x0e0f},
        // wall count and wall 1
        {sec + 40, 2, 4},
        {wal + 0, 4, 100},
        {wal + 4, 4, 0},
        {wal + 8, 2, 2},
        {wal + 10, 2, 0xffff},
        {wal + 12, 2, 0xffff},
        {wal + 14, 2, 0x1112},
        {wal + 16, 2, 0x1314},
        {wal + 18, 2, 0x1516},
        {wal + 20, 1, 0xfa},
        {wal + 21, 1, 0x91},
        {wal + 22, 1, 0x92},
        {wal + 23, 1, 0x93},
        {wal + 24, 1, 0x94},
        {wal + 25, 1, 0x95},
        {wal + 26, 2, 0x1718},
        {wal + 28, 2, 0x191a},
        {wal + 30, 2, 0xfff9},
        // sprite count and sprite 0
        {spr - 2, 2, 1},
        {spr + 0, 4, 0x01020304},
        {spr + 4, 4, (uint32_t)-12},
        {spr + 8, 4, 0x7fffffff},
        {spr + 12, 2, 0x2122},
        {spr + 14, 2, 0x2324},
        {spr + 16, 1, 0xf8},
        {spr + 17, 1, 0xa1},
        {spr + 18, 1, 0xa2},
        {spr + 19, 1, 0xa3},
        {spr + 20, 1, 0xa4},
        {spr + 21, 1, 0xa5},
        {spr + 22, 1, 0xf7},
        {spr + 23, 1, 0x26},
        {spr + 24, 2, 0},
        {spr + 26, 2, 0x0203},
        {spr + 28, 2, 0x0727},
        {spr + 30, 2, 0xfff6},
        {spr + 32, 2, 0x2829},
        {spr + 34, 2, 0x2a2b},
        {spr + 36, 2, 0xfff5},
        {spr + 38, 2, 0x2c2d},
        {spr + 40, 2, 0x2e2f},
        {spr + 42, 2, 0x3031},
    };
    for (auto &f : fields) EXPECT_EQ(le(b, f.at, f.size), f.value) << "offset " << f.at;

    // And back: the loaded records are the ones saved.
    bytes saved = worldstate();
    // These copies are taken before the tables are cleared, so that a mismatch can be pinned to
    // one record; the comparison of the whole world that follows would only tell that something
    // differs.
    sectortype s0 = sector[0];
    walltype w1 = wall[1];
    spritetype p0 = sprite[0];
    bb::clear();
    start st;
    ASSERT_EQ(load(name, &st), 0);
    EXPECT_EQ(st, (start{0x0a0b0c0d, -13, 0x31323334, 0x0405, -1}));  // (x, -13) is in no sector
    EXPECT_EQ(memcmp(&s0, &sector[0], sizeof(sectortype)), 0);
    EXPECT_EQ(memcmp(&w1, &wall[1], sizeof(walltype)), 0);
    EXPECT_EQ(memcmp(&p0, &sprite[0], sizeof(spritetype)), 0);
    EXPECT_EQ(worldstate(), saved);
}

// ---- round trips -----------------------------------------------------------

TEST_F(Board, LoadSaveLoadKeepsTheTablesAndRenumbersSpritesInStatusOrder)
{
    buildboard();
    // The stored sector 0 is deliberately wrong for the point (1500, 500), which lies in sector 1.
    ASSERT_EQ(save(name, 1500, 500, -100, 1024, 0), 0);
    std::vector<sectortype> sectors(sector, sector + numsectors);
    std::vector<walltype> walls(wall, wall + numwalls);
    std::vector<spritetype> sprites(sprite, sprite + 5);

    bb::clear();
    start st;
    ASSERT_EQ(load(name, &st), 0);
    EXPECT_EQ(st, (start{1500, 500, -100, 1024, 1}));  // stored 0, corrected to the room containing it
    ASSERT_EQ(numsectors, 3);
    ASSERT_EQ(numwalls, 16);
    EXPECT_EQ(memcmp(sectors.data(), sector, sectors.size() * sizeof(sectortype)), 0);
    EXPECT_EQ(memcmp(walls.data(), wall, walls.size() * sizeof(walltype)), 0);

    // Status list 0 held 4 then 1, list 2 held 3, list 5 held 2 then 0.
    const int32_t order[] = {4, 1, 3, 2, 0};
    // Entry i of order is the old number of the sprite that comes back as i. Sprites are written
    // list by list from status 0 upwards, each list from its head, so old sprite 4 is first in the
    // file and old sprite 0 last.
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ(memcmp(&sprites[order[i]], &sprite[i], sizeof(spritetype)), 0) << "sprite " << i;
    // Each came back onto its lists, inserted in file order.
    EXPECT_EQ(sprite[5].statnum, MAXSTATUS);
    EXPECT_EQ(sprite[5].sectnum, MAXSECTORS);
    // Each sprite is inserted at the head, so a list comes back reversed: file sprites 0 and 1
    // both have status 0, and 1, inserted later, now leads to 0.
    EXPECT_EQ(headspritestat[0], 1);
    EXPECT_EQ(nextspritestat[1], 0);
    EXPECT_EQ(nextspritestat[0], -1);
    EXPECT_EQ(headspritestat[2], 2);
    EXPECT_EQ(headspritestat[5], 4);
    EXPECT_EQ(nextspritestat[4], 3);
    // The free list begins right after the last loaded sprite.
    EXPECT_EQ(headspritestat[MAXSTATUS], 5);
    for (int32_t i = 0; i < 5; i++) {
        bool found = false;
        // Only membership is checked here, by walking the sector's chain to its -1 end; the order
        // within the sector list is left open.
        for (int32_t j = headspritesect[sprite[i].sectnum]; j >= 0; j = nextspritesect[j]) found |= j == i;
        EXPECT_TRUE(found) << "sprite " << i << " on its sector list";
    }

    // A second round trip changes nothing in the sector and wall tables.
    std::string again = "again." + name;
    // Sprites are not compared after this trip, since reading reverses the status lists again and
    // so renumbers them.
    ASSERT_EQ(save(again, st.x, st.y, st.z, st.ang, st.sect), 0);
    bb::clear();
    start st2;
    ASSERT_EQ(load(again, &st2), 0);
    EXPECT_EQ(st2, st);
    EXPECT_EQ(memcmp(sectors.data(), sector, sectors.size() * sizeof(sectortype)), 0);
    EXPECT_EQ(memcmp(walls.data(), wall, walls.size() * sizeof(walltype)), 0);
}

// A sprite count of zero must still rebuild the lists: all are emptied and every slot goes back to
// the free list.
TEST_F(Board, BoardWithoutSpritesFreesEverySprite)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    ASSERT_EQ(bb::addsector({rect(100, 0, 200, 100)}, 0, 0), 1);
    bb::link();
    // The board is saved before the sprites are added, so the file holds none and the hundred
    // below exist in memory only.
    ASSERT_EQ(save(name, 150, 50, 0, 0, 0), 0);
    // Fill the lists and the map bitmaps: the load must reset both.
    for (int32_t i = 0; i < 100; i++) ASSERT_EQ(bb::addsprite(10, 10, 0, 0, i), i);
    memset(show2dsector, 0xff, sizeof(show2dsector));
    memset(show2dwall, 0xff, sizeof(show2dwall));
    memset(show2dsprite, 0xff, sizeof(show2dsprite));

    start st;
    ASSERT_EQ(load(name, &st), 0);
    EXPECT_EQ(st.sect, 1);
    for (int32_t i = 0; i < MAXSTATUS; i++) ASSERT_EQ(headspritestat[i], -1);
    for (int32_t i = 0; i < MAXSECTORS; i++) ASSERT_EQ(headspritesect[i], -1);
    // Slot 0 heads both free lists. The status chain then runs upwards through all the slots, and
    // the last one, MAXSPRITES - 1, ends it with -1.
    EXPECT_EQ(headspritestat[MAXSTATUS], 0);
    EXPECT_EQ(headspritesect[MAXSECTORS], 0);
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        ASSERT_EQ(sprite[i].statnum, MAXSTATUS);
        ASSERT_EQ(sprite[i].sectnum, MAXSECTORS);
        ASSERT_EQ(nextspritestat[i], i + 1 < MAXSPRITES ? i + 1 : -1);
    }
    for (uint8_t b : show2dsector) ASSERT_EQ(b, 0);
    for (uint8_t b : show2dwall) ASSERT_EQ(b, 0);
    for (uint8_t b : show2dsprite) ASSERT_EQ(b, 0);
}

// The stored sector is only a hint: the loaded one must contain the point, whether the hint was
// right, a neighbour, unconnected or out of range.
TEST_F(Board, StartSectorIsCorrected)
{
    // Rooms 0 and 1 side by side (a portal), room 2 apart.
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    ASSERT_EQ(bb::addsector({rect(100, 0, 200, 100)}, 0, 0), 1);
    ASSERT_EQ(bb::addsector({rect(500, 0, 600, 100)}, 0, 0), 2);
    bb::link();
    // Stored 900 is outside the table of three sectors, and x = 300 falls in the gap between 200
    // and 500, where the answer is -1 even if the stored number was valid.
    struct {
        int32_t x, y, stored, expected;
    } cases[] = {
        {50, 50, 0, 0},   {150, 50, 0, 1},  {150, 50, 2, 1},  {550, 50, 0, 2},
        {550, 50, -1, 2}, {50, 50, 900, 0}, {300, 50, 1, -1}, {300, 50, -1, -1},
    };
    for (auto &c : cases) {
        ASSERT_EQ(save(name, c.x, c.y, 0, 0, (int16_t)c.stored), 0);
        start st;
        ASSERT_EQ(load(name, &st), 0);
        EXPECT_EQ(st.sect, c.expected) << c.x << "," << c.y << " stored " << c.stored;
    }
}

// ---- refusals --------------------------------------------------------------

TEST_F(Board, MissingFileAndWrongVersion)
{
    buildboard();
    ASSERT_EQ(save(name, 50, 50, 0, 0, 0), 0);
    start st;
    // The world is recorded after a load and not after buildboard, because loading renumbers the
    // sprites.
    ASSERT_EQ(load(name, &st), 0);
    bytes world = worldstate();
    start before = st;

    // 123 is a value no load here would produce, so the check below proves that a missing file
    // sets the version to 7 instead of leaving it alone.
    mapversion = 123;
    EXPECT_EQ(load("nosuchboard.map", &st), -1);
    EXPECT_EQ(mapversion, 7);
    EXPECT_EQ(st, before);
    EXPECT_EQ(worldstate(), world);

    bytes b = readfile(name);
    // The version is stored low byte first, so changing byte 0 turns 7 into 6.
    b[0] = 6;
    writefile("v6." + name, b);
    EXPECT_EQ(load("v6." + name, &st), -1);
    // The version is taken over from the file even though the board is refused; the tables and the
    // start position are not.
    EXPECT_EQ(mapversion, 6);
    EXPECT_EQ(st, before);
    EXPECT_EQ(worldstate(), world);
    // A later save writes that version.
    ASSERT_EQ(save("resaved." + name, 50, 50, 0, 0, 0), 0);
    EXPECT_EQ(le(readfile("resaved." + name), 0, 4), 6u);
}

TEST_F(Board, MalformedBoardsAreRefusedAndTheWorldStays)
{
    // Sector 0 (walls 0-7, hole at 4-7), 1 (8-11), 2 (12-15); file offsets:
    buildboard();
    ASSERT_EQ(save(name, 50, 50, 0, 0, 0), 0);
    const bytes good = readfile(name);
    // With 3 sectors, 16 walls and 5 sprites the offsets are: sectors 22, wall count 142, walls
    // 144, sprite count 656, sprites 658, end 878.
    const size_t sec = 22, nwalls = sec + 3 * 40, wal = nwalls + 2, nspr = wal + 16 * 32, spr = nspr + 2;
    ASSERT_EQ(good.size(), spr + 5 * 44);
    // Gives the file offset of a field within wall w, for example 144 + 3 * 32 + 8 = 248 for
    // point2 of wall 3. The fields used below are point2 at 8, nextwall at 10 and nextsector at
    // 12.
    auto wallat = [&](int32_t w, size_t field) { return wal + (size_t)w * 32 + field; };

    // A different board is loaded when the bad ones are tried.
    bb::clear();
    ASSERT_EQ(bb::addsector({rect(0, 0, 64, 64)}, 1, 2), 0);
    ASSERT_EQ(bb::addsprite(3, 3, 0, 0, 9), 0);
    ASSERT_EQ(save("other." + name, 32, 32, 5, 6, 0), 0);
    start st;
    ASSERT_EQ(load("other." + name, &st), 0);
    // A successful load clears these bitmaps, so the marks must be set after it. They reveal a
    // refused load that had already begun resetting the map.
    show2dsector[0] = 0x5a;
    show2dwall[3] = 0xa5;
    show2dsprite[7] = 0x3c;
    const bytes world = worldstate();
    const start before = st;

    struct edit {
        size_t at;
        int32_t value;
    };
    // Each case breaks one rule of an otherwise good file. Sector 2 starts at wall 12, so a count
    // of 5 reaches 17 of 16 walls. Wall 0 is an outer wall with both links -1, so setting one link
    // leaves half a pair; wall 1 borders sector 1, so its other link stays valid and only the
    // edited number is out of range.
    struct {
        const char *what;
        std::vector<edit> edits;
    } cases[] = {
        {"too many sectors", {{20, MAXSECTORS + 1}}},
        {"negative sector count", {{20, -1}}},
        {"too many walls", {{nwalls, MAXWALLS + 1}}},
        {"negative wall count", {{nwalls, -1}}},
        {"too many sprites", {{nspr, MAXSPRITES + 1}}},
        {"negative sprite count", {{nspr, -1}}},
        {"more sprites than the file holds", {{nspr, 6}}},
        {"negative wallptr", {{sec + 40 + 0, -1}}},
        {"no walls", {{sec + 40 + 2, 0}}},
        {"walls past the table", {{sec + 80 + 2, 5}}},
        {"point2 into another sector", {{wallat(3, 8), 8}}},
        {"point2 before the sector", {{wallat(9, 8), 7}}},
        {"point2 negative", {{wallat(0, 8), -1}}},
        {"nextwall without nextsector", {{wallat(0, 10), 9}}},
        {"nextsector without nextwall", {{wallat(0, 12), 1}}},
        {"nextwall past numwalls", {{wallat(1, 10), 16}}},
        {"nextwall below -1", {{wallat(1, 10), -2}}},
        {"nextsector past numsectors", {{wallat(1, 12), 3}}},
        {"nextsector below -1", {{wallat(1, 12), -2}}},
    };
    for (auto &c : cases) {
        // Starting from the good bytes each time keeps the edits of one case out of the next.
        bytes b = good;
        for (const edit &e : c.edits) put16(b, e.at, e.value);
        writefile("bad." + name, b);
        EXPECT_EQ(load("bad." + name, &st), -1) << c.what;
        EXPECT_EQ(st, before) << c.what;
        EXPECT_TRUE(worldstate() == world) << c.what;
    }

    // Cut at every record boundary, inside every field of the header, and
    // one byte short of the end.
    std::vector<size_t> cuts = {0, 1, 2, 3, 4, 6, 10, 16, 17, 19, 20, 21};
    // The end is included on purpose: a file cut at nwalls has all its sectors but no wall count.
    // The extra cut one byte later splits that count in two.
    for (size_t at = sec; at <= nwalls; at += 40) cuts.push_back(at);
    cuts.push_back(nwalls + 1);
    for (size_t at = wal; at <= nspr; at += 32) cuts.push_back(at);
    cuts.push_back(nspr + 1);
    // The full size is excluded here, because that file is whole and would load. The cut at spr
    // announces five sprites and holds none.
    for (size_t at = spr; at < good.size(); at += 44) cuts.push_back(at);
    cuts.push_back(good.size() - 1);
    for (size_t cut : cuts) {
        writefile("cut." + name, bytes(good.begin(), good.begin() + (ptrdiff_t)cut));
        EXPECT_EQ(load("cut." + name, &st), -1) << "cut at " << cut;
        EXPECT_EQ(st, before) << "cut at " << cut;
        EXPECT_TRUE(worldstate() == world) << "cut at " << cut;
    }

    // The untouched file, and one with bytes after the last sprite, load.
    bytes longer = good;
    // Trailing bytes are ignored, since the counts alone decide how much is read.
    longer.insert(longer.end(), 100, 0xee);
    writefile("long." + name, longer);
    EXPECT_EQ(load("long." + name, &st), 0);
    EXPECT_EQ(numsectors, 3);
    EXPECT_EQ(load(name, &st), 0);
}

// A sprite record naming a sector the board does not have, or a status
// list outside the table, cannot be put on the lists without shifting every
// later sprite's number or hanging it on a list nobody walks: the board is
// refused, wherever in the file that sprite stands.
TEST_F(Board, ASpriteOutsideTheListsRefusesTheBoard)
{
    buildboard();  // 3 sectors, 5 sprites saved
    ASSERT_EQ(save(name, 50, 50, 0, 0, 0), 0);
    const bytes good = readfile(name);
    const size_t spr = 22 + 3 * 40 + 2 + 16 * 32 + 2;
    ASSERT_EQ(good.size(), spr + 5 * 44);
    // Offsets within the 44-byte sprite record, the same ones the layout test checks for sectnum
    // and statnum.
    const size_t sectfield = 24, statfield = 26;

    bb::clear();
    ASSERT_EQ(bb::addsector({rect(0, 0, 64, 64)}, 1, 2), 0);
    ASSERT_EQ(bb::addsprite(3, 3, 0, 0, 9), 0);
    ASSERT_EQ(save("other." + name, 32, 32, 5, 6, 0), 0);
    start st;
    ASSERT_EQ(load("other." + name, &st), 0);
    const bytes world = worldstate();
    const start before = st;

    // MAXSECTORS and MAXSTATUS deserve their own cases: they are valid indices of the list heads,
    // but those lists hold the free sprites, so a check for the array bounds alone would let them
    // through.
    struct {
        const char *what;
        size_t field;
        int32_t value;
    } bad[] = {
        {"sector -1", sectfield, -1},
        {"sector numsectors", sectfield, 3},
        {"sector 1023", sectfield, 1023},
        {"sector 1024 (free)", sectfield, MAXSECTORS},
        {"sector -30000", sectfield, -30000},
        {"status -1", statfield, -1},
        {"status 1024 (free)", statfield, MAXSTATUS},
        {"status 30000", statfield, 30000},
    };
    const struct {
        const char *where;
        size_t index;
    } places[] = {{"first", 0}, {"middle", 2}, {"last", 4}};
    // Each bad value is tried at three places, 24 files in all, because a fault in the last sprite
    // is met only after the earlier ones were read; the world must be untouched even then.
    for (const auto &b : bad) {
        for (const auto &p : places) {
            SCOPED_TRACE(testing::Message() << b.what << ", " << p.where << " sprite");
            bytes f = good;
            // For the middle sprite and its sector field this patches offset 658 + 88 + 24 = 770.
            put16(f, spr + p.index * 44 + b.field, b.value);
            writefile("bad." + name, f);
            EXPECT_EQ(load("bad." + name, &st), -1);
            EXPECT_EQ(st, before);
            EXPECT_TRUE(worldstate() == world);
        }
    }

    // The highest sector and status numbers the board has are taken.
    bytes f = good;
    put16(f, spr + 2 * 44 + sectfield, 2);
    put16(f, spr + 2 * 44 + statfield, MAXSTATUS - 1);
    writefile("edge." + name, f);
    ASSERT_EQ(load("edge." + name, &st), 0);
    EXPECT_EQ(sprite[2].sectnum, 2);
    // Sprite 2 is alone on the highest status list, so it is the head and has no follower.
    EXPECT_EQ(headspritestat[MAXSTATUS - 1], 2);
    EXPECT_EQ(nextspritestat[2], -1);
}

// Walls outside all sectors have no range for point2 to stay in, so any wall below numwalls will
// do: wall 5 may point to wall 0 of sector 0.
TEST_F(Board, WallsOfNoSectorNeedOnlyAPoint2InTheTable)
{
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    numwalls = 6;  // walls 4 and 5 belong to no sector
    wall[4] = wall[0];
    wall[4].point2 = 5;
    wall[5] = wall[1];
    wall[5].point2 = 0;
    ASSERT_EQ(save(name, 50, 50, 0, 0, 0), 0);
    start st;
    EXPECT_EQ(load(name, &st), 0);
    EXPECT_EQ(numwalls, 6);

    bytes b = readfile(name);
    // Patches point2 of wall 5, at offset 22 + 40 + 2 + 160 + 8 = 232, to 6. That equals numwalls
    // and is the first number past the table.
    put16(b, 22 + 40 + 2 + 5 * 32 + 8, 6);
    writefile("bad." + name, b);
    EXPECT_EQ(load("bad." + name, &st), -1);
}

// ---- the first group file --------------------------------------------------

TEST_F(Board, NameEndingIn255IsOpenedFromTheFirstGroupFileOnly)
{
    // The group entry GRP.MAP holds a one-room board, the disk file grp.map
    // (same name) a two-room board.
    ASSERT_EQ(bb::addsector({rect(0, 0, 100, 100)}, 0, 0), 0);
    ASSERT_EQ(save("entry.tmpboard", 50, 50, 0, 0, 0), 0);
    bytes entry = readfile("entry.tmpboard");
    // The second room is added after the group's copy was read back, so the number of sectors
    // tells which file a load opened: 1 for the group, 2 for the disk.
    ASSERT_EQ(bb::addsector({rect(100, 0, 200, 100)}, 0, 0), 1);
    ASSERT_EQ(save("grp.map", 50, 50, 0, 0, 0), 0);
    ASSERT_EQ(save("disk.map", 50, 50, 0, 0, 0), 0);

    // The group starts with twelve signature bytes and the number of files, 1, as 32 bits with the
    // low byte first.
    bytes group = {'H', 'a', 'l', 'v', 'e', 's', 't', 'r', 'o', 'm', 'y', 'n', 1, 0, 0, 0};
    // The name field is exactly 12 bytes without a required terminator; the initialiser fills the
    // five after GRP.MAP with zeros.
    const char entryname[12] = {'G', 'R', 'P', '.', 'M', 'A', 'P'};
    group.insert(group.end(), entryname, entryname + 12);
    // The entry's length follows its name, again low byte first, and the contents come after this
    // directory.
    for (int32_t i = 0; i < 4; i++) group.push_back((uint8_t)(entry.size() >> (8 * i)));
    group.insert(group.end(), entry.begin(), entry.end());
    writefile("board.grp", group);
    ASSERT_GE(initgroupfile("board.grp"), 0);

    int32_t x, y, z;
    int16_t ang, sect;
    // The name must be a writable array, as loadboard replaces the 255 at index 7 by 0. The
    // lower-case name still finds the upper-case entry.
    char grpname[] = "grp.map\xff";
    ASSERT_EQ(loadboard(grpname, &x, &y, &z, &ang, &sect), 0);
    EXPECT_EQ(numsectors, 1);
    EXPECT_STREQ(grpname, "grp.map");
    EXPECT_EQ(grpname[7], 0);

    // Without the mark the disk file wins, although the group is open and holds the same name.
    char diskname[] = "grp.map";
    ASSERT_EQ(loadboard(diskname, &x, &y, &z, &ang, &sect), 0);
    EXPECT_EQ(numsectors, 2);

    // On disk only: not found through the group file.
    char diskonly[] = "disk.map\xff";
    // The refused load leaves the two-room board of the previous one in place.
    EXPECT_EQ(loadboard(diskonly, &x, &y, &z, &ang, &sect), -1);
    EXPECT_EQ(mapversion, 7);
    EXPECT_EQ(numsectors, 2);
    // The open group is global state, so it is closed here; otherwise later tests could find its
    // entry.
    uninitgroupfile();
}

// ---- saving ----------------------------------------------------------------

bool leftovers(const std::string &dir, const std::string &prefix)
{
    bool found = false;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            // Matches names that start with the prefix and end in .tmp, such as x.map.123.tmp for
            // the prefix x.map. The length test comes before the subtraction, which would wrap
            // round for shorter names.
            if (n.rfind(prefix, 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) found = true;
        }
        closedir(d);
    }
    return found;
}

// The old file differs in both length and mode, so a save that wrote into it in place would keep
// the mode 0600 and fail the check.
TEST_F(Board, SaveWritesAFreshFileWithMode0644)
{
    buildboard();
    // The umask is fixed so the expected mode does not depend on who runs the test, and it is
    // restored after the save because it belongs to the whole process.
    mode_t old = umask(022);
    writefile(name, bytes(1000000, 0x77));  // a longer old file is replaced, not overwritten
    chmod(name.c_str(), 0600);
    ASSERT_EQ(save(name, 50, 50, 0, 0, 0), 0);
    umask(old);
    struct stat stt;
    ASSERT_EQ(stat(name.c_str(), &stt), 0);
    EXPECT_EQ(stt.st_mode & 0777, 0644u);
    // The sum is 878 bytes, far below the million of the old file.
    EXPECT_EQ(stt.st_size, 22 + 3 * 40 + 2 + 16 * 32 + 2 + 5 * 44);
    EXPECT_FALSE(leftovers(".", name));
}

// Each block makes the save fail at a different stage, then checks that the target is as before.
// The in-memory board is changed first, so an unnoticed write could not produce the same bytes.
TEST_F(Board, FailedSavesLeaveTheOldBoard)
{
    buildboard();
    ASSERT_EQ(save(name, 50, 50, 0, 0, 0), 0);
    const bytes old = readfile(name);
    ASSERT_FALSE(old.empty());
    numsectors = 1;  // what a successful save would write instead

    // A directory as the target: nothing written, no temporary left.
    std::string dir = "dir." + name;
    mkdir(dir.c_str(), 0755);
    EXPECT_EQ(save(dir, 50, 50, 0, 0, 0), -1);
    struct stat stt;
    ASSERT_EQ(stat(dir.c_str(), &stt), 0);
    EXPECT_TRUE(S_ISDIR(stt.st_mode));
    EXPECT_FALSE(leftovers(".", dir));

    // No such folder.
    EXPECT_EQ(save("nosuchfolder/" + name, 50, 50, 0, 0, 0), -1);

    // The file system refuses the bytes (a file size limit): the old board stays.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim, small = {200, 200};
    getrlimit(RLIMIT_FSIZE, &lim);
    // Only the soft limit is lowered to 200 bytes, too few for the 878 of this board. A lowered
    // hard limit could not be raised again without privileges.
    small.rlim_max = lim.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_EQ(save(name, 50, 50, 0, 0, 0), -1);
    // The limit holds for the whole process, so it is lifted before the test writes more files.
    setrlimit(RLIMIT_FSIZE, &lim);
    EXPECT_EQ(readfile(name), old);
    EXPECT_FALSE(leftovers(".", name));

    // The temporary cannot be made (its name is taken by a folder that
    // cannot be removed): the old board stays.
    std::string blocker = name + "." + std::to_string((long)getpid()) + ".tmp";
    mkdir(blocker.c_str(), 0755);
    // The file inside keeps the folder from being removed, as a folder must be empty for that. The
    // clean-up below therefore deletes the file first.
    writefile(blocker + "/keep", bytes(1, 0));
    EXPECT_EQ(save(name, 50, 50, 0, 0, 0), -1);
    EXPECT_EQ(readfile(name), old);
    remove((blocker + "/keep").c_str());
    rmdir(blocker.c_str());

    // A read-only folder (does not hold for root, who may write anyway).
    if (geteuid() != 0) {
        std::string ro = "ro." + name;
        mkdir(ro.c_str(), 0755);
        writefile(ro + "/b.map", old);
        // Write permission is taken away only after the old board is in the folder, and given back
        // at the end so that the scratch folder can be emptied.
        chmod(ro.c_str(), 0555);
        EXPECT_EQ(save(ro + "/b.map", 50, 50, 0, 0, 0), -1);
        EXPECT_EQ(readfile(ro + "/b.map"), old);
        chmod(ro.c_str(), 0755);
    }
}

}  // namespace
