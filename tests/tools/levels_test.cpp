// The level compiler: every board of data/levels/ survives compile, load,
// dump and compile unchanged and starts inside a sector; malformed sources
// fail at the right line; loops come out turned the engine's way whichever
// way they were written; the dump refuses what the text cannot express;
// and the program's command line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/boardbuild/boardbuild.h"
#include "tools/levelc/levelc.h"
#include "tests/testkit.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

std::string sourcedir()
{
    // Without the variable the paths are relative to the current folder, so a run by hand has to
    // start at the top of the source tree.
    const char *d = std::getenv("QUELBRIN_SOURCE_DIR");
    return d ? d : ".";
}

using testkit::readtext;
using testkit::writetext;

const artlib::manifest &manifest()
{
    // Parsed on first use and then shared by the tests of this process. A parse error is reported
    // once, in the test that came first, because done is set either way. EXPECT is used since
    // ASSERT cannot return from a function with a result.
    static artlib::manifest m;
    static bool done = false;
    if (!done) {
        std::string err, path = sourcedir() + "/data/art/tiles.txt";
        EXPECT_TRUE(artlib::parsemanifest(readtext(path), path, m, err)) << err;
        done = true;
    }
    return m;
}

// A file in the process's own working folder, which the test main removes
// with everything in it.
std::string scratch(const std::string &name) { return testkit::testfolder() + "/" + name; }

// A null manifest suits sources that give tiles as bare numbers. On failure the test is marked
// failed but the bytes are still returned, so the caller continues with whatever compile left in
// b.
bytes compileok(const std::string &text, const artlib::manifest *man = nullptr)
{
    bytes b;
    std::vector<std::string> errors;
    bool ok = levelc::compile(text, "t.txt", man, b, errors);
    EXPECT_TRUE(ok) << (errors.empty() ? "" : errors[0]);
    return b;
}

// Loads board bytes through the engine's loader.
levelc::boardstart load(const bytes &b)
{
    // The loader takes a file name, not memory, so the bytes make a detour through a scratch file.
    std::string path = scratch("load.map");
    writetext(path, std::string(b.begin(), b.end()));
    // loadboard is given a writable, zero-terminated copy of the path rather than the string's own
    // storage.
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    loadtables();  // the square roots of the slope functions
    levelc::boardstart s;
    // The board itself lands in the engine's globals (numsectors, numwalls, sector, wall, sprite)
    // and replaces the one before; only the start position comes back in s. Tests must therefore
    // finish with one board before they load the next.
    EXPECT_EQ(loadboard(name.data(), &s.x, &s.y, &s.z, &s.ang, &s.sectnum), 0);
    return s;
}

std::vector<std::string> levelfiles()
{
    std::vector<std::string> v;
    for (const auto &e : fs::directory_iterator(sourcedir() + "/data/levels"))
        if (e.path().extension() == ".txt") v.push_back(e.path().string());
    // directory_iterator gives no fixed order; sorting makes the runs and their traces repeatable.
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Boards, EveryBoardLoadsDumpsAndCompilesBackToTheSameBytes)
{
    std::vector<std::string> files = levelfiles();
    // Guards against a wrong or empty folder, with which the loop below would pass without
    // checking anything.
    ASSERT_GE(files.size(), 5u);
    for (const std::string &f : files) {
        SCOPED_TRACE(f);
        // These bytes are the reference for the whole round: the built file, and both recompiled
        // dumps, must equal them exactly.
        bytes a = compileok(readtext(f), &manifest());
        // The build's copy is this very board.
        std::string built = std::string(LEVELS_DATA) + "/" + fs::path(f).stem().string() + ".map";
        std::string onfile = readtext(built);
        EXPECT_EQ(bytes(onfile.begin(), onfile.end()), a) << built;

        levelc::boardstart s = load(a);
        // The sector number is checked before it is used as an index by the calls below.
        ASSERT_GE(s.sectnum, 0);
        ASSERT_LT(s.sectnum, numsectors);
        EXPECT_EQ(inside(s.x, s.y, s.sectnum), 1);
        int32_t cz, fz;
        getzsofslope(s.sectnum, s.x, s.y, &cz, &fz);
        // z grows downwards, so a start position within the room has a z greater than the
        // ceiling's and less than the floor's. Both heights are taken at the start point itself,
        // as either surface may slope.
        EXPECT_LT(cz, s.z);
        EXPECT_GT(fz, s.z);

        // With names and with bare numbers.
        for (const artlib::manifest *m : {&manifest(), (const artlib::manifest *)nullptr}) {
            // The dump reads the board from the engine's globals, not from a, so each pass loads
            // it afresh and does not depend on what the previous dump and compile left there.
            load(a);
            std::string text, err;
            ASSERT_TRUE(levelc::dumpchecked(s, m, f, "dump.txt", text, err)) << err;
            // The text must be compiled with the manifest it was dumped with: names need the
            // table, bare numbers do not.
            EXPECT_EQ(compileok(text, m), a);
        }
    }
}

TEST(Boards, CinderholtHasRoomForTheGame)
{
    bytes a = compileok(readtext(sourcedir() + "/data/levels/cinderholt.txt"), &manifest());
    load(a);
    int32_t portals = 0, sky = 0, sloped = 0, holes = 0, sprites = 0;
    // An opening is counted once from each side, which is why the minimum below is written as 2 *
    // 20 for twenty openings.
    for (int32_t w = 0; w < numwalls; w++) portals += wall[w].nextwall >= 0;
    for (int32_t s = 0; s < numsectors; s++) {
        // Bit 0 of ceilingstat marks an open sky; bit 1 of either stat word marks a sloped
        // surface.
        sky += sector[s].ceilingstat & 1;
        sloped += (sector[s].floorstat & 2) != 0 || (sector[s].ceilingstat & 2) != 0;
        // The last wall of a sector belongs to its last loop. A loop number above 0 there means
        // that the sector has more than its outer loop, so it contains a hole.
        holes += loopnumofsector((int16_t)s, (int16_t)(sector[s].wallptr + sector[s].wallnum - 1)) > 0;
    }
    // Unused sprite slots carry the status MAXSTATUS, so the whole array is scanned and only lower
    // values count.
    for (int32_t i = 0; i < MAXSPRITES; i++) sprites += sprite[i].statnum < MAXSTATUS;
    EXPECT_GE(numsectors, 20);
    EXPECT_GE(portals, 2 * 20);
    EXPECT_GE(sky, 1);
    EXPECT_GE(sloped, 1);
    EXPECT_GE(holes, 1);
    EXPECT_GE(sprites, 5);
    // Every sector can be reached from the start: the map reveal and the
    // respawn search both walk portals.
    std::vector<bool> seen((size_t)numsectors, false);
    // A breadth-first walk in which the queue is never shortened: q moves through it while new
    // sectors are added at the end. Indexing is needed, because push_back may move the elements
    // and would invalidate an iterator.
    std::vector<int16_t> queue;
    levelc::boardstart st = load(a);
    queue.push_back(st.sectnum);
    seen[(size_t)st.sectnum] = true;
    for (size_t q = 0; q < queue.size(); q++) {
        const sectortype &s = sector[queue[q]];
        for (int32_t w = s.wallptr; w < s.wallptr + s.wallnum; w++) {
            int16_t n = wall[w].nextsector;
            // Marking a sector as it is queued, not as it is visited, lets it in only once even
            // when several walls lead to it. The final queue length is thus the number of sectors
            // reached.
            if (n >= 0 && !seen[(size_t)n]) seen[(size_t)n] = true, queue.push_back(n);
        }
    }
    EXPECT_EQ((int32_t)queue.size(), (int32_t)numsectors);
}

// The example of the format's documentation is a level that compiles.
TEST(Boards, TheDocumentedExampleCompiles)
{
    std::string doc = readtext(sourcedir() + "/docs/levels.md");
    size_t at = doc.find("## An example");
    ASSERT_NE(at, std::string::npos);
    // The opening fence with its newline is 4 characters, so the example starts at open + 4. The
    // search for the closing fence starts there too, or it would find the opening one again.
    size_t open = doc.find("```\n", at), close = doc.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    load(compileok(doc.substr(open + 4, close - open - 4), &manifest()));
    EXPECT_EQ(numsectors, 2);
    int32_t portals = 0;
    for (int32_t w = 0; w < numwalls; w++) portals += wall[w].nextsector >= 0;
    // One shared edge between the two sectors, seen from both sides.
    EXPECT_EQ(portals, 2);
}

// One room with a hole; both loops in each direction. The walls must have
// the room on their right (y grows downwards) and the void on their left.
TEST(Orientation, LoopsComeOutWithTheInsideOnTheRightOfEveryWall)
{
    const char *outer[2] = {"loop -1024,-1024 1024,-1024 1536,0 1024,1024 -1024,1024",
                            "loop -1024,-1024 -1024,1024 1024,1024 1536,0 1024,-1024"};
    const char *hole[2] = {"loop -256,-256 -256,256 256,256 256,-256", "loop -256,-256 256,-256 256,256 -256,256"};
    for (int32_t o = 0; o < 2; o++) {
        for (int32_t h = 0; h < 2; h++) {
            SCOPED_TRACE(std::to_string(o) + std::to_string(h));
            std::string text = std::string("start -512,0,-8192 0\nsector\nceiling -16384 0\nfloor 0 0\n") + outer[o] +
                               "\n" + hole[h] + "\n";
            load(compileok(text));
            ASSERT_EQ(numwalls, 9);
            EXPECT_EQ(inside(-512, 0, 0), 1);
            EXPECT_EQ(inside(0, 0, 0), 0);
            for (int32_t w = 0; w < numwalls; w++) {
                const walltype &a = wall[w], &b = wall[a.point2];
                int32_t dx = b.x - a.x, dy = b.y - a.y;
                int32_t mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
                int32_t rx = -((dy > 0) - (dy < 0)) * 8, ry = ((dx > 0) - (dx < 0)) * 8;
                EXPECT_EQ(inside(mx + rx, my + ry, 0), 1) << "wall " << w;
                EXPECT_EQ(inside(mx - rx, my - ry, 0), 0) << "wall " << w;
            }
            // The first wall lies between the first two points as written,
            // in whichever direction it runs now.
            const walltype &f = wall[0], &g = wall[f.point2];
            int32_t second = o == 0 ? 1024 : -1024, secondy = o == 0 ? -1024 : 1024;
            bool forward = f.x == -1024 && f.y == -1024 && g.x == second && g.y == secondy;
            bool backward = g.x == -1024 && g.y == -1024 && f.x == second && f.y == secondy;
            EXPECT_TRUE(forward || backward);
        }
    }
}

// The slope's reference line is the wall between the first two points, so a
// loop written either way gives the same floor.
TEST(Orientation, SlopeLeansAlongTheSameLineEitherWay)
{
    const char *loops[2] = {"loop -1024,1024 -1024,-1024 1024,-1024 1024,1024",
                            "loop -1024,-1024 -1024,1024 1024,1024 1024,-1024"};
    int32_t z[2][3];
    for (int32_t k = 0; k < 2; k++) {
        std::string text =
            std::string("start 0,0,-20000 0\nsector\nceiling -40000 0\nfloor 0 0 slope=-1024\n") + loops[k] + "\n";
        load(compileok(text));
        z[k][0] = getflorzofslope(0, -1000, 0);
        z[k][1] = getflorzofslope(0, 0, 500);
        z[k][2] = getflorzofslope(0, 1000, -700);
    }
    EXPECT_EQ(z[0][0], z[1][0]);
    EXPECT_EQ(z[0][1], z[1][1]);
    EXPECT_EQ(z[0][2], z[1][2]);
    // 4 z units higher per unit eastwards of the west wall.
    EXPECT_NEAR(z[0][1], -1024 * 4, 8);
    EXPECT_LT(z[0][2], z[0][1]);
}

// At the edges of the coordinate range inside() still answers right for
// points beside a long diagonal wall: its cross products do not wrap.
TEST(Orientation, InsideStaysExactAcrossTheWholeRange)
{
    load(
        compileok("start -15000,15000,-8192 0\nsector\nceiling -16384 0\nfloor 0 0\n"
                  "loop -15360,-15360 15360,15360 -15360,15360\n"));
    for (int32_t t : {-15000, -7001, 0, 9999, 15000}) {
        EXPECT_EQ(inside(t - 1, t + 1, 0), 1) << t;
        EXPECT_EQ(inside(t + 1, t - 1, 0), 0) << t;
    }
}

// A line of 0 stands for a fault that belongs to no line, reported with the file name alone. The
// message is only a part of the expected text.
struct badcase {
    const char *what;
    std::string text;
    int32_t line;
    const char *message;
};

const char *room = "sector\nceiling -16384 0\nfloor 0 0\n";  // lines 1-3 when first

// Repeats fmt n times on a grid of perrow columns. It must take six ints: the corners of a
// triangle 64 units wide in a 128-unit cell, so that neighbours never touch. With perrow 32, i =
// 33 starts at 128,128. Each expanded copy has to fit in buf, or snprintf cuts it short.
std::string lots(const char *fmt, int32_t n, int32_t perrow)
{
    std::string s;
    char buf[128];
    for (int32_t i = 0; i < n; i++) {
        snprintf(buf, sizeof(buf), fmt, (i % perrow) * 128, (i / perrow) * 128, (i % perrow) * 128 + 64,
                 (i / perrow) * 128, (i % perrow) * 128 + 64, (i / perrow) * 128 + 64);
        s += buf;
    }
    return s;
}

std::vector<badcase> badcases()
{
    std::string r = room;
    std::string ok = r + "loop 0,0 1024,0 1024,1024 0,1024\n";  // lines 1-4
    std::string manypoints = r + "loop";
    for (int32_t i = 0; i <= MAXWALLS; i++) manypoints += " " + std::to_string(i % 100) + "," + std::to_string(i / 100);
    std::string manysprites;
    for (int32_t i = 0; i <= MAXSPRITES; i++) manysprites += "sprite 512,512,0 0\n";
    return {
        {"open loop", r + "loop 0,0 1024,0\nstart 512,512,0 0\n", 4, "loop has 2 points (a loop needs at least 3)"},
        {"closing point repeated", r + "loop\n0,0\n1024,0\n1024,1024\n0,0\nstart 10,5,0 0\n", 8,
         "last point repeats the first"},
        {"zero-length wall", r + "loop 0,0 1024,0 1024,0 0,1024\nstart 10,5,0 0\n", 4, "repeats the one before"},
        {"collinear loop", r + "loop 0,0 512,0 1024,0\nstart 10,5,0 0\n", 4, "encloses no area"},
        {"walls cross within a sector", r + "loop\n0,0\n1024,0\n0,1024\n512,1024\nstart 10,5,0 0\n", 8, "crosses"},
        {"walls cross between sectors", ok + r + "loop 512,512 2048,512 2048,2048 512,2048\nstart 10,5,0 0\n", 8,
         "crosses wall"},
        {"walls overlap", ok + r + "loop 1024,256 2048,256 2048,2048 1024,2048\nstart 10,5,0 0\n", 8, "overlaps wall"},
        {"point on another wall", ok + r + "loop 1024,512 2048,0 2048,1024\nstart 10,5,0 0\n", 8,
         "in the middle of wall"},
        {"same sector twice", ok + r + "loop 0,0 1024,0 1024,1024 0,1024\nstart 10,5,0 0\n", 8, "same direction"},
        {"hole outside its sector", ok + "loop 2048,0 3072,0 3072,1024\nstart 10,5,0 0\n", 5, "hole lies outside"},
        {"hole inside a hole",
         ok + "loop 100,100 900,100 900,900 100,900\nloop 200,200 300,200 300,300\nstart 10,5,0 0\n", 6,
         "inside another hole"},
        {"sector inside a sector", ok + r + "loop 256,256 512,256 512,512\nstart 10,5,0 0\n", 5,
         "sector overlaps the sector of line 1"},
        {"sectors overlap, meeting only at corners", ok + r + "loop 0,0 1024,1024 2048,-1024\nstart 10,5,0 0\n", 5,
         "sector overlaps the sector of line 1"},
        {"too many sectors",
         lots("sector\nceiling -16384 0\nfloor 0 0\nloop %d,%d %d,%d %d,%d\n", MAXSECTORS + 1, 32) + "start 10,5,0 0\n",
         MAXSECTORS * 4 + 1, "too many sectors (at most 1024)"},
        {"too many walls", manypoints + "\nstart 10,5,0 0\n", 4, "too many walls (at most 8192)"},
        {"too many sprites", ok + "start 512,512,0 0\n" + manysprites, 5 + MAXSPRITES + 1,
         "too many sprites (at most 4096)"},
        {"coordinate out of range", r + "loop 0,0 15361,0 0,1024\nstart 10,5,0 0\n", 4,
         "coordinate 15361 is outside -15360..15360"},
        {"height out of range", "sector\nceiling -4194305 0\nfloor 0 0\nloop 0,0 1024,0 0,1024\nstart 10,5,0 0\n", 2,
         "height -4194305 is outside"},
        {"unknown tile name",
         "sector\nceiling -16384 no_such_tile\nfloor 0 0\nloop 0,0 1024,0 0,1024\nstart 10,5,0 0\n", 2,
         "unknown tile name 'no_such_tile'"},
        {"start outside every sector", ok + "start 2000,512,0 0\n", 5,
         "start position (2000,512) lies outside every sector"},
        {"sprite outside every sector", ok + "start 512,512,0 0\nsprite -5,512,0 0\n", 6, "lies outside every sector"},
        {"shade out of range", ok + "walls shade=200\nstart 512,512,0 0\n", 5, "shade 200 is outside -128..127"},
        {"angle out of range", ok + "start 512,512,0 2048\n", 5, "angle 2048 is outside 0..2047"},
        {"unknown flag", r + "loop\n0,0 flags=sticky\n1024,0\n0,1024\nstart 10,5,0 0\n", 5, "unknown flag 'sticky'"},
        {"unknown keyword", ok + "lamp 1,2\nstart 512,512,0 0\n", 5, "unknown keyword 'lamp'"},
        {"key given twice", ok + "start 512,512,0 0\nsprite 512,512,0 0 ang=1 ang=2\n", 6, "'ang' is given twice"},
        {"point before any loop", r + "0,0\nloop 0,0 1024,0 0,1024\nstart 10,5,0 0\n", 4, "must follow a 'loop' line"},
        {"sector without loop", r + "start 10,5,0 0\n", 1, "sector has no loop"},
        {"floor above ceiling", "sector\nceiling 0 0\nfloor -100 0\nloop 0,0 1024,0 0,1024\nstart 10,5,0 0\n", 3,
         "floor is above the ceiling"},
        {"no start", ok, 0, "no start position"},
        {"unknown sprite sector", ok + "start 512,512,0 0\nsprite 512,512,0 0 sector=hall\n", 6, "no sector 'hall'"},
        {"skill out of range", ok + "start 512,512,0 0\nsprite 512,512,0 0 skills=14\n", 6, "the digits 1 (easy)"},
        {"skill given twice", ok + "start 512,512,0 0\nsprite 512,512,0 0 skills=22\n", 6, "names skill 2 twice"},
        {"no skill", ok + "start 512,512,0 0\nsprite 512,512,0 0 skills=\n", 6, "expected key=value"},
    };
}

TEST(Errors, MalformedSourcesFailAtTheRightLine)
{
    for (const badcase &c : badcases()) {
        SCOPED_TRACE(c.what);
        bytes b;
        std::vector<std::string> errors;
        ASSERT_FALSE(levelc::compile(c.text, "bad.txt", &manifest(), b, errors));
        ASSERT_FALSE(errors.empty());
        // The first complaint is at the line of the fault; a line may draw
        // several (a wall that overlaps another also ends on it), one of
        // which names the fault.
        std::string where = c.line ? "bad.txt:" + std::to_string(c.line) + ": " : "bad.txt: ";
        EXPECT_EQ(errors[0].substr(0, where.size()), where) << errors[0];
        bool named = false;
        for (const std::string &e : errors)
            named = named || (e.substr(0, where.size()) == where && e.find(c.message) != std::string::npos);
        EXPECT_TRUE(named) << errors[0];
    }
}

TEST(Errors, SeveralLinesAreReportedAtOnceInLineOrder)
{
    std::string text = "sector\nceiling -16384 nope\nfloor 0 0 shade=999\nloop 0,0 1024,0 0,1024\nstart 10,5,0 0 9\n";
    bytes b;
    std::vector<std::string> errors;
    ASSERT_FALSE(levelc::compile(text, "x.txt", &manifest(), b, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].substr(0, 8), "x.txt:2:");
    EXPECT_EQ(errors[1].substr(0, 8), "x.txt:3:");
    EXPECT_EQ(errors[2].substr(0, 8), "x.txt:5:");
}

// skills= says at which skills a sprite appears; the board keeps the
// skills it is not at as cstat bits, beside its other flags, and the dump
// writes them back as skills=.
TEST(Skills, TheSkillsKeyBecomesTheNotAtSkillBits)
{
    constexpr int32_t N1 = CSTAT_SPRITE_NOTSKILL1, N2 = CSTAT_SPRITE_NOTSKILL2, N3 = CSTAT_SPRITE_NOTSKILL3;
    const std::string ok = "sector\nceiling -16384 0\nfloor 0 0\nloop 0,0 1024,0 1024,1024 0,1024\nstart 512,512,0 0\n";
    struct skillcase {
        const char *sprites;  // the source's sprite lines
        int32_t cstat;        // the first sprite's flags on the board
    } cases[] = {
        {"sprite 512,512,0 0\n", 0},
        {"sprite 512,512,0 0 skills=123\n", 0},
        {"sprite 512,512,0 0 skills=1\n", N2 | N3},
        {"sprite 512,512,0 0 skills=23\n", N1},
        {"sprite 512,512,0 0 skills=31\n", N2},
        {"sprite 512,512,0 0 skills=3 flags=blocking\n", N1 | N2 | 1},
        {"sprite 512,512,0 0 flags=blocking skills=2\n", N1 | N3 | 1},
        // The defaults' skills survive a sprite's own flags= and give way
        // to its own skills=.
        {"default sprites skills=3\nsprite 512,512,0 0 flags=hitscan\n", N1 | N2 | 256},
        {"default sprites skills=3\nsprite 512,512,0 0 skills=12\n", N3},
        // Numbers among the flags set the bits too: a sprite at no skill.
        {"sprite 512,512,0 0 flags=14336\n", N1 | N2 | N3},
    };
    for (const skillcase &c : cases) {
        SCOPED_TRACE(c.sprites);
        const bytes a = compileok(ok + c.sprites);
        const levelc::boardstart s = load(a);
        ASSERT_EQ(sprite[0].statnum, 0);  // on the board
        EXPECT_EQ(sprite[0].cstat, c.cstat);
        std::string text, err;
        ASSERT_TRUE(levelc::dumpchecked(s, nullptr, "t", "dump.txt", text, err)) << err;
        EXPECT_EQ(compileok(text), a);
    }
}

// A board whose shared edge is a solid wall on one side cannot come from
// the text, where shared edges always become portals: the dump says so.
TEST(Dump, RefusesWhatTheTextCannotExpress)
{
    bb::clear();
    // Two squares side by side, sharing the edge at x = 1024.
    ASSERT_EQ(bb::addsector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -16384, 0), 0);
    ASSERT_EQ(bb::addsector({{{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}}, -16384, 0), 1);
    ASSERT_EQ(bb::link(), 2);
    levelc::boardstart s{512, 512, -8192, 0, 0};
    std::string text, err;
    // First the linked board, which the text can express: this shows that the refusal below comes
    // from the changed walls alone.
    EXPECT_TRUE(levelc::dumpchecked(s, nullptr, "a", "a.txt", text, err)) << err;
    for (int32_t w = 0; w < numwalls; w++) {
        // Both sides of the shared edge become solid while the points stay put. Compiling the
        // dumped text would join them again, so the result would differ from the board in memory.
        if (wall[w].nextwall >= 0) wall[w].nextwall = wall[w].nextsector = -1;
    }
    EXPECT_FALSE(levelc::dumpchecked(s, nullptr, "a", "a.txt", text, err));
    EXPECT_NE(err.find("wall"), std::string::npos) << err;
    // The text is filled in even when the dump is refused.
    EXPECT_NE(text.find("loop 1024,0 2048,0"), std::string::npos) << text;
}

// Runs levelc; returns its exit status and its error output.
int32_t levelc(const std::string &args, std::string &err)
{
    std::string errfile = scratch("err.txt");
    std::string cmd =
        std::string(LEVELS_EMULATOR) + " '" + LEVELS_LEVELC + "' " + args + " 2>'" + errfile + "' >/dev/null";
    int32_t st = std::system(cmd.c_str());
    err = readtext(errfile);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(Program, CompileDumpAndErrors)
{
    std::string err, tiles = "--manifest '" + sourcedir() + "/data/art/tiles.txt'";
    std::string src = sourcedir() + "/data/levels/pillar.txt";
    std::string map = scratch("p.map"), txt = scratch("p.txt"), again = scratch("again.map");
    ASSERT_EQ(levelc("compile '" + src + "' -o '" + map + "' " + tiles, err), 0) << err;
    // Dumped without a manifest, so the text holds bare tile numbers and the next compile needs no
    // manifest either.
    ASSERT_EQ(levelc("dump '" + map + "' -o '" + txt + "'", err), 0) << err;
    ASSERT_EQ(levelc("compile '" + txt + "' -o '" + again + "'", err), 0) << err;
    EXPECT_EQ(readtext(again), readtext(map));
    bytes lib = compileok(readtext(src), &manifest());
    // The program has to write the same bytes as the library call.
    EXPECT_EQ(readtext(map), std::string(lib.begin(), lib.end()));

    // A failed compile leaves the old output alone and no temporary file.
    std::string bad = scratch("bad.txt");
    writetext(bad, "start 0,0,0 0\nsector\nceiling 0 0\nfloor 0 0\nloop 0,0 1,0\n");
    EXPECT_EQ(levelc("compile '" + bad + "' -o '" + again + "'", err), 1);
    EXPECT_EQ(err, bad + ":5: loop has 2 points (a loop needs at least 3)\n");
    EXPECT_EQ(readtext(again), readtext(map));
    // The search covers the full path, not just the file name, so the scratch folder's own path
    // must not contain '.tmp' either.
    for (const auto &e : fs::directory_iterator(fs::path(again).parent_path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

    // A text file given as a board is refused by the version check, and the message begins with
    // the file's name.
    EXPECT_EQ(levelc("dump '" + txt + "' -o '" + scratch("x.txt") + "'", err), 1);
    EXPECT_EQ(err.find(txt + ": board version"), 0u) << err;
    EXPECT_EQ(levelc("dump '" + scratch("none.map") + "' -o '" + scratch("x.txt") + "'", err), 1);
    EXPECT_NE(err.find("cannot be read as a board"), std::string::npos) << err;
    EXPECT_EQ(levelc("--help", err), 0);
    // Status 2 is for a wrong command line, here a missing -o and then an unknown command; status
    // 1 above is for work that failed.
    EXPECT_EQ(levelc("compile '" + src + "'", err), 2);
    EXPECT_EQ(levelc("build x -o y", err), 2);
}

}  // namespace
