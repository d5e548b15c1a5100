// Group files and file handles: lookup order and matching, reads and seeks
// inside entries, handle numbering, refused group files and fatal exits.
#include "files/cache1d.h"
#include "filetest.h"
#include "platform/compat/fatal.h"

#include <cstring>
#include <fcntl.h>

namespace {

bytes pattern(int32_t n, uint8_t seed)
{
    bytes b((size_t)n);
    for (int32_t i = 0; i < n; i++) b[(size_t)i] = (uint8_t)(seed + i * 7);
    return b;
}

std::string readall(int32_t h)
{
    char buf[256];
    const int32_t n = kread(h, buf, (int32_t)sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

using GroupFile = filetest;

TEST_F(GroupFile, LookupOrderDiskAndGroups)
{
    writefile("first.dat", groupfile({{"TILES000.ART", textbytes("first tiles")},
                                      {"PALETTE.DAT", textbytes("first palette")},
                                      {"lower.txt", textbytes("lower entry")}}));
    writefile("second.dat", groupfile({{"TILES000.ART", textbytes("second tiles")}}));
    writefile("tiles000.art", textbytes("disk tiles"));
    ASSERT_GE(initgroupfile("first.dat"), 0);
    ASSERT_GE(initgroupfile("second.dat"), 0);
    EXPECT_EQ(numgroupfiles, 2);

    struct {
        const char *name;
        char searchfirst;
        const char *contents;
    } cases[] = {
        {"tiles000.art", 0, "disk tiles"},    // a loose file overrides every group
        {"tiles000.art", 1, "first tiles"},   // only the first group, never disk
        {"TILES000.ART", 0, "second tiles"},  // no such disk name: later group wins
        {"palette.dat", 0, "first palette"},  // lower-case request, upper-case entry
        {"LOWER.TXT", 0, "lower entry"},      // upper-case request, lower-case entry
        {"Lower.Txt", 1, "lower entry"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " searchfirst " + std::to_string(c.searchfirst));
        const int32_t h = kopen4load(c.name, c.searchfirst);
        ASSERT_EQ(h, 63);  // every case closes its handle, so 63 comes back
        EXPECT_EQ(readall(h), c.contents);
        EXPECT_EQ(kfilelength(h), (int32_t)strlen(c.contents));
        kclose(h);
    }

    // Not found anywhere: -1, and no handle is used up.
    EXPECT_EQ(kopen4load("missing.dat", 0), -1);
    EXPECT_EQ(kopen4load("missing.dat", 1), -1);
    EXPECT_EQ(kopen4load("PALETTE.DAT", 0), 63);
}

TEST_F(GroupFile, PrefixMatchAndTwelveCharacterNames)
{
    // 0x0141 = 321 bytes: the low byte of the size is the one that is
    // overwritten to terminate a 12-character name.
    writefile("g.dat", groupfile({{"TILES000.ART", textbytes("t0")},
                                  {"ABCDEFGHIJKL", pattern(0x141, 3)},
                                  {"TILES001.ART", textbytes("t1")},
                                  {"OTHER", textbytes("other")}}));
    ASSERT_GE(initgroupfile("g.dat"), 0);

    struct {
        const char *request;
        int32_t entry;  // expected entry index, -1 for not found
    } cases[] = {
        {"TILES", 2},
        {"tiles000", 0},
        {"TILES000.ART", 0},
        {"tiles001.art", 2},
        {"ABCDEFGHIJKL", 1},
        {"abcdefghijkl", 1},
        {"ABCDEFGHIJKLM", -1},
        {"TILES000.ARTX", -1},
        {"OTHERS", -1},
        {"TILES002.ART", -1},
        {"O", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const int32_t h = kopen4load(c.request, 0);
        if (c.entry < 0) {
            EXPECT_EQ(h, -1);
            continue;
        }
        ASSERT_GE(h, 0);
        EXPECT_EQ(filegrp[h], 0);
        EXPECT_EQ(filehan[h], c.entry);
        kclose(h);
    }
    const int32_t h = kopen4load("abcdefghijkl", 0);
    EXPECT_EQ(kfilelength(h), 0x141);
    bytes got(0x141);
    EXPECT_EQ(kread(h, got.data(), 1000), 0x141);
    EXPECT_EQ(got, pattern(0x141, 3));
}

TEST_F(GroupFile, SeeksOnlyWhenTheReadPositionMoves)
{
    const bytes a = pattern(100, 1), b = pattern(100, 50);
    writefile("g.dat", groupfile({{"A", a}, {"B", b}}));
    ASSERT_GE(initgroupfile("g.dat"), 0);
    const int32_t ha = kopen4load("A", 0), hb = kopen4load("B", 0);
    ASSERT_EQ(ha, 63);
    ASSERT_EQ(hb, 62);

    struct {
        int32_t handle, leng;
        const bytes *entry;
        int32_t from;   // where in the entry the bytes must come from
        int32_t seeks;  // OS seeks this read may cost
    } steps[] = {
        {ha, 10, &a, 0, 0},  {ha, 10, &a, 10, 0},  // consecutive: no seek
        {hb, 10, &b, 0, 1},  {ha, 10, &a, 20, 1},  // every switch seeks
        {hb, 10, &b, 10, 1}, {ha, 70, &a, 30, 1}, {hb, 80, &b, 20, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(std::to_string(s.handle) + " from " + std::to_string(s.from));
        const int32_t before = groupseekcount;
        uint8_t buf[100];
        ASSERT_EQ(kread(s.handle, buf, s.leng), s.leng);
        EXPECT_EQ(bytes(buf, buf + s.leng), bytes(s.entry->begin() + s.from, s.entry->begin() + s.from + s.leng));
        EXPECT_EQ(groupseekcount - before, s.seeks);
    }

    // Reading A to its end and then B from the start costs no seek: the
    // entries lie back to back.
    kclose(ha);
    kclose(hb);
    const int32_t h1 = kopen4load("A", 0), h2 = kopen4load("B", 0);
    uint8_t buf[100];
    ASSERT_EQ(kread(h1, buf, 100), 100);
    const int32_t before = groupseekcount;
    ASSERT_EQ(kread(h2, buf, 100), 100);
    EXPECT_EQ(bytes(buf, buf + 100), b);
    EXPECT_EQ(groupseekcount - before, 0);
}

TEST_F(GroupFile, SeekingAndReadingAtTheEdgesOfAnEntry)
{
    const bytes e = pattern(100, 9);
    writefile("g.dat", groupfile({{"FIRST", pattern(33, 0)}, {"E", e}, {"LAST", pattern(5, 0)}}));
    ASSERT_GE(initgroupfile("g.dat"), 0);
    const int32_t h = kopen4load("E", 0);
    uint8_t buf[16];

    EXPECT_EQ(klseek(h, -4, 2), 96);
    EXPECT_EQ(kread(h, buf, 10), 4);
    EXPECT_EQ(bytes(buf, buf + 4), bytes(e.begin() + 96, e.end()));
    EXPECT_EQ(kread(h, buf, 10), 0);  // at the end
    EXPECT_EQ(filepos[h], 100);

    EXPECT_EQ(klseek(h, 200, 0), 200);
    EXPECT_EQ(kread(h, buf, 10), 0);  // past the end: nothing, nothing moves
    EXPECT_EQ(filepos[h], 200);

    EXPECT_EQ(klseek(h, -10, 0), -10);
    EXPECT_EQ(kread(h, buf, 10), 0);  // before the start: nothing
    EXPECT_EQ(klseek(h, 15, 1), 5);
    EXPECT_EQ(kread(h, buf, 3), 3);
    EXPECT_EQ(bytes(buf, buf + 3), bytes(e.begin() + 5, e.begin() + 8));
    EXPECT_EQ(klseek(h, 50, 7), 8);  // an unknown whence leaves the position
    EXPECT_EQ(kread(h, buf, 0), 0);
    EXPECT_EQ(kread(h, buf, -5), 0);
    EXPECT_EQ(filepos[h], 8);

    // Disk files go straight to the OS.
    writefile("disk.bin", e);
    const int32_t d = kopen4load("disk.bin", 0);
    EXPECT_EQ(filegrp[d], 255);
    EXPECT_EQ(kfilelength(d), 100);
    EXPECT_EQ(klseek(d, -4, 2), 96);
    EXPECT_EQ(kread(d, buf, 10), 4);
    EXPECT_EQ(bytes(buf, buf + 4), bytes(e.begin() + 96, e.end()));
    kclose(d);
}

TEST_F(GroupFile, AnOSReadErrorReadsNothingAndSeeksNextTime)
{
    const bytes e = pattern(50, 4);
    writefile("g.dat", groupfile({{"E", e}}));
    const int32_t fd = initgroupfile("g.dat");
    ASSERT_GE(fd, 0);
    const int32_t h = kopen4load("E", 0);
    uint8_t buf[10];
    ASSERT_EQ(kread(h, buf, 10), 10);

    // Put a write-only descriptor where the group file was: reads fail.
    const int32_t saved = dup(fd);
    writefile("w.bin", {});
    const int32_t wfd = open("w.bin", O_WRONLY);
    ASSERT_EQ(dup2(wfd, fd), fd);
    EXPECT_EQ(kread(h, buf, 10), 0);
    EXPECT_EQ(filepos[h], 10);

    // With the file back, the next read seeks and gets the right bytes.
    ASSERT_EQ(dup2(saved, fd), fd);
    lseek(fd, 0, SEEK_SET);
    const int32_t before = groupseekcount;
    ASSERT_EQ(kread(h, buf, 10), 10);
    EXPECT_EQ(groupseekcount - before, 1);
    EXPECT_EQ(bytes(buf, buf + 10), bytes(e.begin() + 10, e.begin() + 20));
    close(saved);
    close(wfd);
}

TEST_F(GroupFile, ValueReadersAssembleLittleEndian)
{
    const bytes e = {0x01, 0x02, 0x03, 0x04, 0xfe, 0xff, 0x80, 0x11, 0x22, 0x33};
    writefile("g.dat", groupfile({{"V", e}}));
    ASSERT_GE(initgroupfile("g.dat"), 0);
    const int32_t h = kopen4load("V", 0);

    int32_t v32 = 0;
    EXPECT_EQ(kread32(h, &v32), 1);
    EXPECT_EQ(v32, 0x04030201);
    int16_t v16 = 0;
    EXPECT_EQ(kread16(h, &v16), 1);
    EXPECT_EQ(v16, -2);
    uint8_t v8 = 0;
    EXPECT_EQ(kread8(h, &v8), 1);
    EXPECT_EQ(v8, 0x80);

    // Three bytes left: they are stored as the low bytes of the value.
    uint32_t partial = 0xaaaaaaaa;
    EXPECT_EQ(kread32(h, &partial), 0);
    EXPECT_EQ(partial, 0xaa332211u);
    EXPECT_EQ(kread32(h, &partial), 0);  // nothing left: unchanged
    EXPECT_EQ(partial, 0xaa332211u);
    EXPECT_EQ(klseek(h, -1, 2), 9);
    uint16_t p16 = 0xaaaa;
    EXPECT_EQ(kread16(h, &p16), 0);
    EXPECT_EQ(p16, 0xaa33);
}

TEST_F(GroupFile, HandlesAreNumberedDownwardsAndReused)
{
    writefile("a.bin", textbytes("x"));
    EXPECT_EQ(kopen4load("a.bin", 0), 63);
    EXPECT_EQ(kopen4load("a.bin", 0), 62);
    kclose(63);
    EXPECT_EQ(kopen4load("a.bin", 0), 63);
    EXPECT_EQ(kopen4load("a.bin", 0), 61);

    // Handles outside the table or not open are refused quietly.
    uint8_t buf[4];
    for (int32_t bad : {-1, 64, 1000, 0, 60}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(kread(bad, buf, 4), 0);
        EXPECT_EQ(klseek(bad, 0, 0), -1);
        EXPECT_EQ(kfilelength(bad), -1);
        EXPECT_EQ(kread32(bad, buf), 0);
        kclose(bad);
    }
    EXPECT_EQ(filehan[60], -1);
    EXPECT_NE(filehan[61], -1);
}

TEST_F(GroupFile, HandlesOfAClosedGroupFileReadNothing)
{
    writefile("g.dat", groupfile({{"E", pattern(20, 0)}}));
    ASSERT_GE(initgroupfile("g.dat"), 0);
    const int32_t h = kopen4load("E", 0);
    uninitgroupfile();
    EXPECT_EQ(groupfil[0], -1);
    EXPECT_EQ(numgroupfiles, 1);
    uint8_t buf[4];
    EXPECT_EQ(kread(h, buf, 4), 0);
    EXPECT_EQ(klseek(h, 0, 0), -1);
    EXPECT_EQ(kopen4load("E", 0), -1);
    kclose(h);
    EXPECT_EQ(filehan[h], -1);
}

TEST_F(GroupFile, MalformedGroupFilesAreRefused)
{
    writefile("good.dat", groupfile({{"KEEP", textbytes("still readable")}}));
    ASSERT_GE(initgroupfile("good.dat"), 0);

    const bytes valid = groupfile({{"A", pattern(10, 0)}, {"B", pattern(6, 0)}});
    auto with32 = [&](size_t at, int32_t v) {
        bytes b = valid;
        for (size_t k = 0; k < 4; k++) b.at(at + k) = (uint8_t)((uint32_t)v >> (8 * k));
        return b;
    };
    auto withcount = [&](int32_t n) { return with32(12, n); };
    auto withsize = [&](size_t entry, int32_t size) { return with32(16 + 16 * entry + 12, size); };
    bytes badmagic = valid;
    badmagic.at(0) = 'h';

    const std::string shortfile = "bad.dat: too short for a group file",
                      pastend = "bad.dat: its directory runs past the end of the file",
                      entriespastend = "bad.dat: its entries run past the end of the file";
    struct {
        const char *what;
        bytes file;
        std::string why;
    } cases[] = {
        {"empty", {}, shortfile},
        {"short header", bytes(valid.begin(), valid.begin() + 14), shortfile},
        {"magic only", bytes(valid.begin(), valid.begin() + 12), shortfile},
        {"bad magic", badmagic, "bad.dat: not a group file"},
        {"negative count", withcount(-1), "bad.dat: its entry count is negative"},
        {"count beyond the file", withcount(4), pastend},
        {"huge count", withcount(0x7fffffff), pastend},
        {"directory cut short", bytes(valid.begin(), valid.begin() + 40), pastend},
        {"negative size", withsize(0, -1), "bad.dat: an entry has a negative size"},
        {"size beyond the file", withsize(1, 7), entriespastend},
        {"size overflowing the sum", withsize(1, 0x7ffffffc), entriespastend},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writefile("bad.dat", c.file);
        EXPECT_EQ(initgroupfile("bad.dat"), -1);
        EXPECT_EQ(numgroupfiles, 1);
        EXPECT_EQ(groupfil[1], -1);
        ASSERT_NE(groupfileerror(), nullptr);
        EXPECT_EQ(groupfileerror(), c.why);
    }

    // The group file opened before still works, and the refused slot is
    // taken by the next good one.
    const int32_t h = kopen4load("keep", 0);
    EXPECT_EQ(readall(h), "still readable");
    kclose(h);
    writefile("next.dat", valid);
    EXPECT_GE(initgroupfile("next.dat"), 0);
    EXPECT_EQ(groupfileerror(), nullptr);
    EXPECT_EQ(numgroupfiles, 2);
    EXPECT_EQ(gnumfiles[1], 2);
    EXPECT_EQ(gfileoffs[1][2], 16);

    // An entry count of 0 and entries that end exactly at the end of the
    // file are fine.
    writefile("empty.dat", groupfile({}));
    EXPECT_GE(initgroupfile("empty.dat"), 0);
    EXPECT_EQ(gnumfiles[2], 0);
}

TEST_F(GroupFile, AFifthGroupFileIsRefused)
{
    for (int32_t i = 0; i < 4; i++) {
        const std::string name = "g" + std::to_string(i) + ".dat";
        writefile(name, groupfile({{"E" + std::to_string(i), textbytes(name)}}));
        ASSERT_GE(initgroupfile(name.c_str()), 0);
    }
    // Refused before any attempt to open, so a missing name does not exit.
    EXPECT_EQ(initgroupfile("no such file.dat"), -1);
    EXPECT_EQ(numgroupfiles, 4);
    const int32_t h = kopen4load("e3", 0);
    EXPECT_EQ(readall(h), "g3.dat");
}

TEST_F(GroupFile, FatalExits)
{
    exitoutput r = expectexit(baddatastatus, [] { initgroupfile("absent.dat"); });
    EXPECT_EQ(r.err, "Unable to open absent.dat\n");
    EXPECT_EQ(r.out, "");

    writefile("a.bin", textbytes("x"));
    r = expectexit(noroomstatus, [] {
        for (int32_t i = 0; i < 65; i++) kopen4load("a.bin", 0);
    });
    EXPECT_EQ(r.out, "TOO MANY FILES OPEN IN FILE GROUPING SYSTEM!");
    EXPECT_EQ(r.err, "");
}

// An open group file registers its closing with the way out.
TEST_F(GroupFile, TheWayOutClosesTheGroupFiles)
{
    writefile("g.dat", groupfile({{"E", textbytes("x")}}));
    ASSERT_GE(initgroupfile("g.dat"), 0);
    const int32_t fd = groupfil[0];
    runshutdown();
    EXPECT_EQ(groupfil[0], -1);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
}

}  // namespace
