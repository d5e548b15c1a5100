// The data tools and the packed data: grouptool's create, list and extract,
// stuff.dat read back through the file layer, setup.dat, the two voxel models
// (decoded here by a reader of our own, independent of the generator) and
// repeatable output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/cache1d.h"
#include "tests/testkit.h"

namespace fs = std::filesystem;

namespace {

using testkit::bytes;
using testkit::readfile;
using testkit::writefile;
using testkit::writetext;

const std::string bindir = PACK_BIN;
const std::string datadir = PACK_DATA;

std::string text(const bytes &b) { return std::string(b.begin(), b.end()); }

// Appends the low byte first: 300, which is 0x012C, becomes 2C 01 00 00. The expected group files
// are built with it, so they do not depend on the byte order of the host.
void le32(bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

// The bytes are joined as unsigned, because shifting a high byte into the sign bit of an int is
// not portable. The result is signed: FE FF FF FF reads as -2, which lets the callers reject
// negative sizes and offsets.
int32_t get32(const bytes &b, size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

std::string basename(const std::string &p) { return fs::path(p).filename().string(); }

// Changes ASCII letters only and ignores the locale, so names compare the same on every host.
std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// The packed data files named by the build, '|' between them.
std::vector<std::string> datafiles()
{
    std::vector<std::string> v;
    std::string all = PACK_DATAFILES, cur;
    for (char c : all) {
        if (c == '|') {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last name has no '|' after it and is still in cur when the loop ends. An empty list, or
    // one ending in a separator, adds no empty name here.
    if (!cur.empty()) v.push_back(cur);
    return v;
}

std::string sourcedir()
{
    const char *s = std::getenv("QUELBRIN_SOURCE_DIR");
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    // The caller tests for the empty string instead.
    return s ? s : "";
}

// A fresh folder for each test, removed afterwards.
class Pack : public ::testing::Test {
protected:
    std::string at(const std::string &name) const { return dir / name; }

    struct result {
        // The value std::system returned, not a decoded exit code. The tests compare it with zero
        // only.
        int status;
        std::string out, err;
    };

    // Runs one of the tools with the given arguments (each quoted).
    result run(const std::string &tool, const std::vector<std::string> &args) const
    {
        // Single quotes keep spaces in paths together, as in the "with space" input. An argument
        // that itself holds a single quote would break the command line.
        std::string cmd = std::string(PACK_EMULATOR) + " '" + bindir + "/" + tool + "'";
        for (const auto &a : args) cmd += " '" + a + "'";
        cmd += " >'" + at(".out") + "' 2>'" + at(".err") + "'";
        int st = std::system(cmd.c_str());
        // Both streams are read before the files are deleted. They have to go, because tests list
        // the scratch folder afterwards and compare the names with an exact set.
        result r{st, text(readfile(at(".out"))), text(readfile(at(".err")))};
        fs::remove(at(".out"));
        fs::remove(at(".err"));
        return r;
    }

    // Files in the folder, apart from the given ones.
    std::vector<std::string> listing(const std::string &d) const
    {
        std::vector<std::string> v;
        for (const auto &e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
        // directory_iterator gives no particular order, so the names are sorted to make them
        // comparable with a fixed list.
        std::sort(v.begin(), v.end());
        return v;
    }

    testkit::scratchdir dir;
};

// ---- grouptool --------------------------------------------------------------

TEST_F(Pack, GroupCreateListExtractRoundTrip)
{
    // Creates a group from four files and compares it byte for byte with one assembled by hand,
    // then lists it and extracts it in full, by name and with an unknown name. The inputs cover
    // the edges: an empty file, a name of full length and one in mixed case.
    fs::create_directory(at("in"));
    bytes alpha;
    // 300 bytes make a size that does not fit in one byte, so a wrong byte order in the directory
    // would show. The values wrap around at 256.
    for (uint32_t i = 0; i < 300; i++) alpha.push_back(uint8_t(i * 7 + 3));
    writefile(at("in/alpha.dat"), alpha);
    writefile(at("in/empty"), {});
    writefile(at("in/abcdefgh.xyz"), {1, 2, 3});  // exactly 12 characters
    writefile(at("in/Mixed.Case"), {9, 8});

    // Entries keep the order given, not an alphabetical one.
    result r = run("grouptool", {"create", at("g.dat"), at("in/alpha.dat"), at("in/empty"), at("in/abcdefgh.xyz"),
                                 at("in/Mixed.Case")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const char *names[4] = {"ALPHA.DAT", "EMPTY", "ABCDEFGH.XYZ", "MIXED.CASE"};
    const bytes *contents[4];
    bytes empty, abc = {1, 2, 3}, mixed = {9, 8};
    contents[0] = &alpha;
    contents[1] = &empty;
    contents[2] = &abc;
    contents[3] = &mixed;
    // The expected file: 12 bytes of signature, the entry count, then 16 bytes per entry, and the
    // contents back to back. That is 16 + 4 * 16 = 80 bytes before the first content and 80 + 305
    // = 385 in all.
    bytes want = {'H', 'a', 'l', 'v', 'e', 's', 't', 'r', 'o', 'm', 'y', 'n'};
    le32(want, 4);
    for (int i = 0; i < 4; i++) {
        std::string n = names[i];
        // Short names are padded with zeros to 12 bytes. ABCDEFGH.XYZ fills the field, so it has
        // no terminator and its size follows at once.
        for (int j = 0; j < 12; j++) want.push_back(j < int(n.size()) ? uint8_t(n[size_t(j)]) : 0);
        le32(want, uint32_t(contents[i]->size()));
    }
    for (const bytes *c : contents) want.insert(want.end(), c->begin(), c->end());
    EXPECT_EQ(readfile(at("g.dat")), want);

    r = run("grouptool", {"list", at("g.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string listed;
    for (int i = 0; i < 4; i++) {
        char line[64];
        std::snprintf(line, sizeof line, "%-12s %10ld\n", names[i], long(contents[i]->size()));
        listed += line;
    }
    EXPECT_EQ(r.out, listed);

    fs::create_directory(at("all"));
    r = run("grouptool", {"extract", at("g.dat"), "-C", at("all")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Names are stored in upper case and extracted in lower case, so the capitals of Mixed.Case do
    // not survive the round trip.
    EXPECT_EQ(listing(at("all")), (std::vector<std::string>{"abcdefgh.xyz", "alpha.dat", "empty", "mixed.case"}));
    EXPECT_EQ(readfile(at("all/alpha.dat")), alpha);
    EXPECT_EQ(readfile(at("all/empty")), empty);
    EXPECT_EQ(readfile(at("all/abcdefgh.xyz")), abc);
    EXPECT_EQ(readfile(at("all/mixed.case")), mixed);

    // Names are matched ignoring case; -C may come before them.
    fs::create_directory(at("one"));
    r = run("grouptool", {"extract", at("g.dat"), "-C", at("one"), "Alpha.Dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listing(at("one")), std::vector<std::string>{"alpha.dat"});
    EXPECT_EQ(readfile(at("one/alpha.dat")), alpha);

    // An unknown name writes nothing, not even the names that were found.
    fs::create_directory(at("none"));
    // The good name comes first on purpose: a tool that extracted as it went would already have
    // written alpha.dat when it met beta.dat. Here -C also follows the names.
    r = run("grouptool", {"extract", at("g.dat"), "alpha.dat", "beta.dat", "-C", at("none")});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, at("g.dat") + ": no entry named beta.dat\n");
    EXPECT_TRUE(listing(at("none")).empty());
}

TEST_F(Pack, GroupExtractTakesTheLaterOfTwoEntriesWithOneName)
{
    // Another tool may write duplicates; the game reads the later one.
    bytes g = {'H', 'a', 'l', 'v', 'e', 's', 't', 'r', 'o', 'm', 'y', 'n'};
    le32(g, 2);
    // The two names differ in case only and must count as one. Their contents are "1" and "2", so
    // the text extracted tells which entry won.
    for (const char *n : {"A.DAT", "a.dat"}) {
        for (int j = 0; j < 12; j++) g.push_back(j < 5 ? uint8_t(n[j]) : 0);
        le32(g, 1);
    }
    g.push_back('1');
    g.push_back('2');
    writefile(at("g.dat"), g);
    fs::create_directory(at("x"));
    result r = run("grouptool", {"extract", at("g.dat"), "-C", at("x")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listing(at("x")), std::vector<std::string>{"a.dat"});
    EXPECT_EQ(text(readfile(at("x/a.dat"))), "2");
}

TEST_F(Pack, GroupCreateRefusesBadInputsAndKeepsTheOldFile)
{
    fs::create_directory(at("a"));
    fs::create_directory(at("b"));
    writefile(at("a/ok.dat"), {1});
    writefile(at("a/thirteen.char"), {1});
    writefile(at("a/x.dat"), {2});
    writefile(at("b/X.DAT"), {3});
    writefile(at("a/with space"), {4});
    struct bad {
        std::vector<std::string> inputs;
        std::string culprit, message;
    };
    // In the first three cases a good input precedes the bad one, so the error is met after work
    // could have begun. x.dat and X.DAT clash because entry names are stored in upper case.
    const bad cases[] = {
        {{at("a/ok.dat"), at("a/thirteen.char")},
         at("a/thirteen.char"),
         "entry name \"thirteen.char\" is longer than 12 characters"},
        {{at("a/x.dat"), at("b/X.DAT")}, at("b/X.DAT"), "entry name X.DAT is already taken by " + at("a/x.dat")},
        {{at("a/ok.dat"), at("a/missing.dat")}, at("a/missing.dat"), "No such file or directory"},
        {{at("a/with space")}, at("a/with space"), "holds a character other than printable ASCII"},
    };
    for (const bad &c : cases) {
        // Written anew for each case, so that an output file damaged by one case cannot affect the
        // next.
        writetext(at("out.dat"), "old");
        std::vector<std::string> args = {"create", at("out.dat")};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        result r = run("grouptool", args);
        EXPECT_NE(r.status, 0) << c.message;
        // The message has to start with the input at fault, not with the output file or the first
        // input.
        EXPECT_EQ(r.err.rfind(c.culprit + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(text(readfile(at("out.dat"))), "old");
        EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"a", "b", "out.dat"})) << "a temporary file was left";
    }
}

TEST_F(Pack, GroupListAndExtractRefuseMalformedFiles)
{
    // A valid two-entry file, then one fault at a time.
    bytes good = {'H', 'a', 'l', 'v', 'e', 's', 't', 'r', 'o', 'm', 'y', 'n'};
    // Offsets used by the edits below: the count is at 12, entry 0 at 16 with its size at 28,
    // entry 1 at 32 with its size at 44, and the contents at 48 to 53.
    le32(good, 2);
    for (const char *n : {"ONE.DAT", "TWO.DAT"}) {
        for (int j = 0; j < 12; j++) good.push_back(j < 7 ? uint8_t(n[j]) : 0);
        le32(good, 3);
    }
    for (uint8_t i = 0; i < 6; i++) good.push_back(i);
    writefile(at("good.dat"), good);
    // Shows that the unedited file is accepted, so each refusal below is due to its one fault.
    ASSERT_EQ(run("grouptool", {"list", at("good.dat")}).status, 0);

    // Both helpers take the file by value and return the edited copy, which leaves good intact for
    // the other cases.
    auto count = [](bytes b, uint32_t n) {
        b[12] = uint8_t(n), b[13] = uint8_t(n >> 8), b[14] = uint8_t(n >> 16), b[15] = uint8_t(n >> 24);
        return b;
    };
    auto size1 = [](bytes b, uint32_t n) {
        for (int i = 0; i < 4; i++) b[44 + size_t(i)] = uint8_t(n >> (8 * i));
        return b;
    };
    bytes badmagic = good, shortheader(good.begin(), good.begin() + 10), truncated(good.begin(), good.end() - 1),
          trailing = good, slash = good, padding = good;
    badmagic[0] = 'h';
    trailing.push_back(0);
    // Turns ONE.DAT into ../.DAT, a name that would lead out of the target folder when extracted.
    slash[16] = '.', slash[17] = '.', slash[18] = '/';
    padding[26] = 'X';  // a byte after the name's terminator
    struct bad {
        const char *what;
        bytes file;
        const char *message;
    };
    // The figures follow from the 54-byte file. Three entries need 3 * 16 = 48 bytes of directory,
    // but 38 are left after the header. With the last byte cut off, entry 1 still needs 3 bytes at
    // 51 and the file ends at 53. The counts and sizes with the top bit set read as negative
    // numbers.
    const bad cases[] = {
        {"short header", shortheader, "too short for a group file"},
        {"bad magic", badmagic, "does not start with \"Halvestromyn\""},
        {"count too large", count(good, 3), "entry count 3 needs a directory of 48 bytes"},
        {"huge count", count(good, 0x7fffffff), "entry count 2147483647"},
        {"negative count", count(good, 0xffffffff), "negative entry count -1"},
        {"truncated contents", truncated, "entry 1 (TWO.DAT) needs 3 bytes at offset 51"},
        {"size beyond the end", size1(good, 1000), "entry 1 (TWO.DAT) needs 1000 bytes"},
        {"negative size", size1(good, 0xfffffffe), "entry 1 (TWO.DAT) has a negative size -2"},
        {"stray bytes", trailing, "1 stray bytes after the last entry"},
        {"path in a name", slash, "entry 0 has a malformed name"},
        {"junk after a name", padding, "entry 0 has a malformed name"},
    };
    fs::create_directory(at("x"));
    for (const bad &c : cases) {
        writefile(at("bad.dat"), c.file);
        result r = run("grouptool", {"list", at("bad.dat")});
        EXPECT_NE(r.status, 0) << c.what;
        // Nothing may be printed even when the fault is in the second entry, so the whole
        // directory has to be checked before the first line is written.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(r.err.rfind(at("bad.dat") + ": ", 0), 0u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;

        r = run("grouptool", {"extract", at("bad.dat"), "-C", at("x")});
        EXPECT_NE(r.status, 0) << c.what;
        // The folder is shared by the cases and must stay empty throughout; a file left by one
        // would also fail those after it.
        EXPECT_TRUE(listing(at("x")).empty()) << c.what << ": something was extracted";
    }
}

TEST_F(Pack, ToolsExplainThemselves)
{
    // Help that was asked for goes to standard output with status 0. The same usage text after a
    // call without arguments is an error and goes to standard error.
    for (const char *tool : {"grouptool", "mkvoxel", "mksetup"}) {
        result r = run(tool, {"--help"});
        EXPECT_EQ(r.status, 0) << tool;
        EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << tool;
        r = run(tool, {});
        EXPECT_NE(r.status, 0) << tool;
        EXPECT_NE(r.err.find("usage: "), std::string::npos) << tool;
    }
    result r = run("grouptool", {"frobnicate"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("unknown command"), std::string::npos);
}

// ---- stuff.dat --------------------------------------------------------------

TEST_F(Pack, StuffDatReadsBackThroughTheFileLayer)
{
    // Takes the names from the list the build used, then opens the group with the file layer and
    // compares every entry with the file it was packed from.
    std::vector<std::string> files = datafiles();
    std::vector<std::string> names;
    for (const auto &f : files) names.push_back(upper(basename(f)));
    for (const char *must : {"VOXEL000.KVX", "VOXEL001.KVX"})
        EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
    EXPECT_EQ(std::find(names.begin(), names.end(), "SETUP.DAT"), names.end()) << "setup.dat must stay a plain file";

    // The packing step sorts by name.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());

    // Run from an empty folder, so that nothing on disk overrides an entry.
    dir.enter();
    ASSERT_GE(initgroupfile((datadir + "/stuff.dat").c_str()), 0);
    ASSERT_EQ(gnumfiles[0], int32_t(files.size()));
    // An entry takes 16 bytes in the list, and its name is read up to a zero byte. VOXEL000.KVX
    // has 12 characters, so the byte after them has to be zero in memory, although in the file the
    // size begins there.
    for (size_t i = 0; i < sorted.size(); i++)
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(gfilelist[0] + 16 * i)), sorted[i]);

    for (const auto &f : files) {
        bytes want = readfile(f);
        ASSERT_FALSE(want.empty()) << f;
        std::string lower = basename(f);
        // The lower-case name is looked up although the entries are in upper case, so this also
        // checks that the search ignores case.
        int32_t h = kopen4load(lower.c_str(), 0);
        ASSERT_GE(h, 0) << lower;
        // Group 0 is the one opened above. A handle that belongs to anything else means the
        // contents came from another place and would prove nothing about stuff.dat.
        EXPECT_EQ(filegrp[h], 0) << lower << " was not read from the group file";
        EXPECT_EQ(kfilelength(h), int32_t(want.size())) << lower;
        // Asks for 16 bytes more than the entry has. The read must stop at the end of the entry
        // and report the true length, not run on into the next one.
        bytes got(want.size() + 16);
        EXPECT_EQ(kread(h, got.data(), int32_t(got.size())), int32_t(want.size())) << lower;
        got.resize(want.size());
        EXPECT_EQ(got, want) << lower;
        kclose(h);
    }
    uninitgroupfile();
    // Leaves the scratch folder again, so that the process is not standing in it when it is
    // removed.
    EXPECT_EQ(chdir(".."), 0);
}

// ---- setup.dat --------------------------------------------------------------

TEST_F(Pack, SetupDatHoldsTheDefaultsWithMouseAnd640x480)
{
    bytes s = readfile(datadir + "/setup.dat");
    // 8 bytes of settings and 19 key bindings of one byte each.
    ASSERT_EQ(s.size(), 27u);
    // video mode 1, mouse on, one machine, resolution row 8 (640 x 480)
    EXPECT_EQ(bytes(s.begin(), s.begin() + 8), (bytes{1, 0, 0, 1, 0, 0, 8, 0}));
    // The game's own bindings: arrows, shift, right/left ctrl, space, A, Z,
    // page down/up, comma, period, keypad enter, enter, =, -, tab.
    EXPECT_EQ(bytes(s.begin() + 8, s.end()), (bytes{0xC8, 0xD0, 0xCB, 0xCD, 0x2A, 0x9D, 0x1D, 0x39, 0x1E, 0x2C, 0xD1,
                                                    0xC9, 0x33, 0x34, 0x9C, 0x1C, 0x0D, 0x0C, 0x0F}));
}

TEST_F(Pack, SetupSourceErrorsNameTheLine)
{
    std::string keys;
    // 18 of the 19 bindings, without chat, so that each case can supply, omit or misspell the last
    // one.
    for (const char *k :
         {"forward up", "backward down", "turnleft left", "turnright right", "run leftshift", "strafe rightctrl",
          "fire leftctrl", "use space", "jump a", "crouch z", "lookdown pagedown", "lookup pageup", "strafeleft comma",
          "straferight period", "mapview kpenter", "nextview enter", "zoomin equals", "zoomout minus"})
        keys += std::string("key ") + k + "\n";
    // Five lines here and 18 of keys make 23, so a line added after them is number 24 and a second
    // one 25. The cases below depend on that.
    std::string head = "video 1\nmouse on\nnetwork 0\nnetoption 0\nresolution 640x480\n";
    // The complete source, with the last binding given as a scan code.
    writetext(at("ok.txt"), head + keys + "key chat 0x0f\n");
    result r = run("mksetup", {at("ok.txt"), at("ok.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(at("ok.dat")), readfile(datadir + "/setup.dat"));

    struct bad {
        std::string source, message;
    };
    // A missing binding can only be noticed at the end of the source, so its message has no line
    // number, unlike the others.
    const bad cases[] = {
        {head + keys, ": no key for chat given"},
        {head + keys + "key chat tab\nkey fire x\n", ":25: key fire given twice"},
        {head + keys + "key chat teb\n", ":24: unknown key teb"},
        {head + keys + "key talk tab\n", ":24: unknown action talk"},
        {"video 1\nmouse yes\n", ":2: mouse is on or off"},
        {"resolution 640x481\n", ":1: resolution 640x481 is not one the game offers (320x200 ... 1600x1200)"},
        {"video 256\n", ":1: \"256\" is not a number 0..255"},
        {"colour 3\n", ":1: unknown setting colour"},
    };
    for (const bad &c : cases) {
        writetext(at("bad.txt"), c.source);
        r = run("mksetup", {at("bad.txt"), at("bad.dat")});
        EXPECT_NE(r.status, 0) << c.message;
        // The whole error text is compared, so a second message after the first fault would fail
        // the test.
        EXPECT_EQ(r.err, at("bad.txt") + c.message + "\n");
        EXPECT_FALSE(fs::exists(at("bad.dat")));
    }
}

// ---- voxel models -----------------------------------------------------------

// One level of a model, decoded from its level data.
struct voxlevel {
    // The sizes in cells, then the pivot in 1/256 of a cell: a pivot of 384 is one and a half
    // cells from the edge.
    int32_t xs = 0, ys = 0, zs = 0, px = 0, py = 0, pz = 0;
    std::vector<int16_t> colour;  // stored cells: their colour; others -1
    std::vector<uint8_t> solid;   // stored cells and the enclosed cells the face bits imply
    // z runs fastest, then y, then x, so the cells of a column lie together. The caller must pass
    // coordinates inside the grid.
    size_t index(int32_t x, int32_t y, int32_t z) const { return size_t((x * ys + y) * zs + z); }
    // Positions outside the grid count as empty. The neighbour checks can therefore step over an
    // edge without a test of their own, and faces on the border come out as exposed.
    bool full(int32_t x, int32_t y, int32_t z) const
    {
        return x >= 0 && y >= 0 && z >= 0 && x < xs && y < ys && z < zs && solid[index(x, y, z)];
    }
};

// Records the failure without ending the test and returns false, so that a check in decodelevel()
// can report and leave in one statement.
bool fail(const std::string &why)
{
    ADD_FAILURE() << why;
    return false;
}

// Decodes and checks one level: the offset tables must tile the slab area
// exactly, slabs must lie inside their column and the grid, only exposed
// cells may be stored, and the face bits (1 -x, 2 +x, 4 -y, 8 +y, 16 top,
// 32 bottom) must name exactly the faces exposed along each slab. Returns
// false when the level cannot be decoded at all.
bool decodelevel(const bytes &d, voxlevel &v)
{
    // The header is six 32-bit values, three sizes and three pivots.
    if (d.size() < 24) return fail("level shorter than its header");
    v.xs = get32(d, 0), v.ys = get32(d, 4), v.zs = get32(d, 8);
    v.px = get32(d, 12), v.py = get32(d, 16), v.pz = get32(d, 20);
    if (v.xs < 1 || v.ys < 1 || v.zs < 1 || v.xs > 256 || v.ys > 256 || v.zs > 255)
        return fail("sizes " + std::to_string(v.xs) + " " + std::to_string(v.ys) + " " + std::to_string(v.zs));
    // There are xs + 1 offsets of 4 bytes, then for each x a row of ys + 1 offsets of 2 bytes. The
    // extra one in each row marks the end of the last item. A 3 x 3 grid has 4 * 4 + 2 * 3 * 4 =
    // 40 bytes of tables.
    size_t tables = 4 * size_t(v.xs + 1) + 2 * size_t(v.xs) * size_t(v.ys + 1);
    if (24 + tables > d.size()) return fail("offset tables run past the level");
    std::vector<int32_t> off(size_t(v.xs + 1));
    for (int32_t x = 0; x <= v.xs; x++) off[size_t(x)] = get32(d, 24 + 4 * size_t(x));
    // Offsets count from byte 24, just after the header, so the first slab's offset equals the
    // size of the tables.
    if (off[0] != int32_t(tables)) return fail("slabs do not follow the tables");
    if (off[size_t(v.xs)] != int32_t(d.size() - 24)) return fail("slabs do not end with the level");
    v.colour.assign(size_t(v.xs) * size_t(v.ys) * size_t(v.zs), -1);
    v.solid.assign(v.colour.size(), 0);

    struct slab {
        int32_t x, y, z, len, faces;
    };
    std::vector<slab> slabs;
    for (int32_t x = 0; x < v.xs; x++) {
        const size_t t2 = 24 + 4 * size_t(v.xs + 1) + 2 * size_t(x) * size_t(v.ys + 1);
        auto col = [&](int32_t y) { return uint32_t(d[t2 + 2 * size_t(y)] | d[t2 + 2 * size_t(y) + 1] << 8); };
        // The column offsets of one x start at 0 and must end where the next x begins, so no bytes
        // lie between the groups. The difference is taken in 64 bits because the file's offsets
        // could overflow 32.
        if (col(0) != 0 || int64_t(col(v.ys)) != int64_t(off[size_t(x + 1)]) - off[size_t(x)])
            return fail("column group " + std::to_string(x) + " does not match its offsets");
        for (int32_t y = 0; y < v.ys; y++) {
            const std::string here = std::to_string(x) + "," + std::to_string(y);
            // A column's slabs lie between its own offset and the next one. When the two are equal
            // the column is empty and the loop below does not run.
            size_t p = 24 + size_t(off[size_t(x)]) + col(y), end = 24 + size_t(off[size_t(x)]) + col(y + 1);
            if (end < p || end > d.size()) return fail("column " + here + " out of bounds");
            int32_t below = 0;       // first z no slab has covered yet
            bool prevbottom = true;  // nothing lies above the first slab
            while (p < end) {
                if (end - p < 3) return fail("slab header cut off in column " + here);
                int32_t z = d[p], len = d[p + 1], f = d[p + 2];
                // The order of z against below keeps slabs sorted and free of overlap, the limit
                // of 63 allows just the six face bits, and the last test makes sure that the
                // colours are present before they are read.
                if (len < 1 || z < below || z + len > v.zs || f > 63 || end - p < size_t(3 + len))
                    return fail("bad slab in column " + here + " at z " + std::to_string(z));
                bool top = f & 16;
                // Slabs may touch, for instance where the side faces change along a column. A slab
                // at z 0 has none before it and takes the other branch, where its top has to be
                // exposed.
                if (z == below && below > 0) {
                    // resting directly on the slab before: both faces hidden
                    EXPECT_FALSE(top || prevbottom) << "column " << here << " z " << z;
                } else {
                    // The gap above is enclosed solid exactly when both faces
                    // bordering it are hidden.
                    EXPECT_EQ(top, prevbottom) << "column " << here << " z " << z;
                    // Enclosed cells are not stored, so they are recovered from the gap. In a
                    // solid 5 x 5 x 5 cube the middle column has slabs at z 0 and z 4 with their
                    // inner faces hidden; cells 1 to 3 become solid, while their colour stays -1.
                    for (int32_t g = below; g < z; g++) v.solid[v.index(x, y, g)] = !prevbottom;
                }
                for (int32_t i = 0; i < len; i++) {
                    v.colour[v.index(x, y, z + i)] = d[p + 3 + size_t(i)];
                    v.solid[v.index(x, y, z + i)] = 1;
                }
                slabs.push_back({x, y, z, len, f});
                below = z + len;
                prevbottom = f & 32;
                p += 3 + size_t(len);
            }
            // A hidden bottom would mean solid cells below, and no later slab would be there to
            // close them off. An empty column passes, as prevbottom is still true.
            EXPECT_TRUE(prevbottom) << "column " << here << ": the last slab has a hidden bottom";
        }
    }
    // This has to wait until every column is decoded, because the neighbours of a cell lie in
    // other columns. A cell must have a colour exactly when it is solid and at least one of its
    // six neighbours is empty.
    for (int32_t x = 0; x < v.xs; x++)
        for (int32_t y = 0; y < v.ys; y++)
            for (int32_t z = 0; z < v.zs; z++) {
                bool exposed =
                    v.full(x, y, z) && (!v.full(x - 1, y, z) || !v.full(x + 1, y, z) || !v.full(x, y - 1, z) ||
                                        !v.full(x, y + 1, z) || !v.full(x, y, z - 1) || !v.full(x, y, z + 1));
                EXPECT_EQ(v.colour[v.index(x, y, z)] >= 0, exposed) << "cell " << x << "," << y << "," << z;
            }
    // A side bit is wanted when any cell of the slab is open on that side; top and bottom depend
    // on the cells just beyond its ends. A corner column of a solid cube, stored as one slab,
    // gives 1 + 4 + 16 + 32 = 53.
    for (const slab &s : slabs) {
        int32_t want = 0;
        for (int32_t z = s.z; z < s.z + s.len; z++) {
            if (!v.full(s.x - 1, s.y, z)) want |= 1;
            if (!v.full(s.x + 1, s.y, z)) want |= 2;
            if (!v.full(s.x, s.y - 1, z)) want |= 4;
            if (!v.full(s.x, s.y + 1, z)) want |= 8;
        }
        if (!v.full(s.x, s.y, s.z - 1)) want |= 16;
        if (!v.full(s.x, s.y, s.z + s.len)) want |= 32;
        EXPECT_EQ(s.faces, want) << "face bits of the slab at " << s.x << "," << s.y << "," << s.z;
    }
    return true;
}

// Reads a model file the way the engine's loader walks it: up to five
// counted blocks, stopping once they reach the file length minus the palette.
std::vector<voxlevel> readmodel(const std::string &path)
{
    std::vector<voxlevel> levels;
    bytes f = readfile(path);
    // The smallest size that has room for one level count and the 768 bytes of palette. It also
    // keeps the subtraction below from wrapping around.
    if (f.size() < 768 + 4) {
        fail(path + ": too short for a model");
        return levels;
    }
    size_t pos = 0, body = f.size() - 768;
    while (levels.size() < 5 && pos < body) {
        // Fewer than 4 bytes left cannot hold a count; -1 sends that case down the same error path
        // as a negative one.
        int32_t n = body - pos < 4 ? -1 : get32(f, pos);
        if (n < 0 || size_t(n) > body - pos - 4) {
            fail(path + ": bad level count at " + std::to_string(pos));
            return levels;
        }
        voxlevel v;
        // On a level that cannot be decoded, the levels read so far are returned. Callers check
        // the number of levels before they index into them.
        if (!decodelevel(bytes(f.begin() + long(pos + 4), f.begin() + long(pos + 4 + size_t(n))), v)) return levels;
        levels.push_back(v);
        pos += 4 + size_t(n);
    }
    EXPECT_EQ(pos, body) << path << ": the levels do not end where the palette begins";
    return levels;
}

TEST_F(Pack, VoxelModelsDecodeWithEveryLevelMadeFromTheFullOne)
{
    for (const char *name : {"voxel000.kvx", "voxel001.kvx"}) {
        SCOPED_TRACE(name);
        std::vector<voxlevel> lv = readmodel(datadir + "/" + name);
        ASSERT_EQ(lv.size(), 5u);
        const voxlevel &l0 = lv[0];
        EXPECT_TRUE(l0.px >= 0 && l0.px <= l0.xs * 256 && l0.py >= 0 && l0.py <= l0.ys * 256 && l0.pz >= 0 &&
                    l0.pz <= l0.zs * 256);
        for (int32_t k = 1; k < 5; k++) {
            const voxlevel &m = lv[size_t(k)];
            int32_t b = 1 << k;
            // Rounds up, so that a partly filled block at the edge still gets a cell. A size of 5
            // becomes 3, 2, 1 and 1 on the four coarser levels.
            ASSERT_EQ(m.xs, (l0.xs + b - 1) / b);
            ASSERT_EQ(m.ys, (l0.ys + b - 1) / b);
            ASSERT_EQ(m.zs, (l0.zs + b - 1) / b);
            EXPECT_EQ(m.px, l0.px >> k);
            EXPECT_EQ(m.py, l0.py >> k);
            EXPECT_EQ(m.pz, l0.pz >> k);
            // A coarse cell is filled when its block holds a filled cell, and
            // its colour is one found in the block (when the block's colours
            // are all known, i.e. none of its cells is enclosed).
            for (int32_t x = 0; x < m.xs; x++)
                for (int32_t y = 0; y < m.ys; y++)
                    for (int32_t z = 0; z < m.zs; z++) {
                        bool any = false, known = true, seen = false;
                        int16_t c = m.colour[m.index(x, y, z)];
                        // The block is cut off at the edge of the full model, where it can be
                        // smaller than b.
                        for (int32_t i = x * b; i < std::min(l0.xs, x * b + b); i++)
                            for (int32_t j = y * b; j < std::min(l0.ys, y * b + b); j++)
                                for (int32_t l = z * b; l < std::min(l0.zs, z * b + b); l++) {
                                    if (!l0.full(i, j, l)) continue;
                                    any = true;
                                    int16_t fc = l0.colour[l0.index(i, j, l)];
                                    known = known && fc >= 0;
                                    seen = seen || fc == c;
                                }
                        ASSERT_EQ(m.full(x, y, z), any) << "level " << k << " cell " << x << "," << y << "," << z;
                        // A coarse cell that is itself enclosed has no stored colour to compare.
                        // If the block holds an enclosed fine cell, the coarse colour may have
                        // come from that cell, so a mismatch would prove nothing.
                        if (c >= 0 && known) {
                            EXPECT_TRUE(seen) << "level " << k << " colour " << c;
                        }
                    }
        }
        for (const voxlevel &v : lv)
            for (int16_t c : v.colour) EXPECT_NE(c, 255) << "the transparent colour in a model";
        // The file ends with the game's palette.
        bytes f = readfile(datadir + "/" + name), pal = readfile(datadir + "/palette.dat");
        ASSERT_GE(pal.size(), 768u);
        // The last 768 bytes of the model against the first 768 of palette.dat, which may be
        // longer.
        EXPECT_TRUE(std::equal(f.end() - 768, f.end(), pal.begin()));
    }
}

TEST_F(Pack, PlayerModelIsMostlyInThePlayerColourRange)
{
    // Each player's colour table remaps 192..223; a player model mostly
    // outside that range would look the same for everybody.
    std::vector<voxlevel> lv = readmodel(datadir + "/voxel000.kvx");
    ASSERT_FALSE(lv.empty());
    int32_t cells = 0, ranged = 0;
    for (int16_t c : lv[0].colour) {
        // Empty and enclosed cells have no stored colour and are left out, so the share is one of
        // visible cells.
        if (c < 0) continue;
        cells++;
        ranged += c >= 192 && c <= 223;
    }
    ASSERT_GT(cells, 0);
    // More than three quarters, without a division: 75 of 100 gives 300 > 300 and fails, 76
    // passes.
    EXPECT_GT(ranged * 4, cells * 3) << ranged << " of " << cells << " visible cells in 192..223";
}

TEST_F(Pack, VoxelSourceShapesAndErrors)
{
    // A 3 x 3 x 3 box with the centre carved out again: every cell is exposed
    // (the carved one is empty), one slab per column except the middle one,
    // which holds two around the hole.
    writetext(at("cube.txt"), "size 3 3 3\ncolour c 7\nbox 0 0 0 2 2 2 c\nbox 1 1 1 1 1 1 empty\n");
    result r = run("mkvoxel", {at("cube.txt"), at("cube.kvx")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<voxlevel> lv = readmodel(at("cube.kvx"));
    ASSERT_EQ(lv.size(), 5u);
    int32_t filled = 0;
    for (uint8_t s : lv[0].solid) filled += s;
    // 27 cells less the carved one. The enclosed cells are counted too, so a hole mistaken for
    // solid would give 27.
    EXPECT_EQ(filled, 26);
    EXPECT_FALSE(lv[0].full(1, 1, 1));
    EXPECT_EQ(lv[0].pz, 3 * 256) << "default pivot: bottom centre";
    EXPECT_EQ(lv[0].px, 3 * 128);
    // On the next level the grid is 2 x 2 x 2, then a single cell. Every block holds a filled cell
    // and none of the coarse cells is enclosed, so each has the one colour used.
    for (size_t k = 1; k < 5; k++) EXPECT_EQ(lv[k].colour, (std::vector<int16_t>(lv[k].colour.size(), 7))) << k;

    // An ellipsoid inscribed in a 5-cell cube: the centre slice is a disc
    // without its four corners, the top slice the middle 3 x 3. The cylinder
    // in the same box keeps the full disc on every slice.
    writetext(at("ball.txt"), "size 5 5 5\nellipsoid 0 0 0 4 4 4 9\n");
    ASSERT_EQ(run("mkvoxel", {at("ball.txt"), at("ball.kvx")}).status, 0);
    writetext(at("can.txt"), "size 5 5 5\ncylinder 0 0 0 4 4 4 9\n");
    ASSERT_EQ(run("mkvoxel", {at("can.txt"), at("can.kvx")}).status, 0);
    std::vector<voxlevel> ball = readmodel(at("ball.kvx")), can = readmodel(at("can.kvx"));
    ASSERT_FALSE(ball.empty());
    ASSERT_FALSE(can.empty());
    // Counts the filled cells of one z layer. The 5 x 5 extent is fixed, to suit the two models
    // above.
    auto slice = [](const voxlevel &v, int32_t z) {
        int32_t n = 0;
        for (int32_t x = 0; x < 5; x++)
            for (int32_t y = 0; y < 5; y++) n += v.full(x, y, z);
        return n;
    };
    // The figures fit cell centres measured against a radius of 2.5. In the middle slice a corner
    // is at 2² + 2² = 8, beyond 6.25, and its neighbour at 2² + 1² = 5 is inside, so 25 - 4 = 21.
    // In the top slice 2² is already used up by z, which leaves the 3 x 3 with at most 4 + 2 = 6.
    EXPECT_EQ(slice(ball[0], 2), 21);
    EXPECT_EQ(slice(ball[0], 0), 9);
    EXPECT_FALSE(ball[0].full(0, 0, 2));
    for (int32_t z = 0; z < 5; z++) EXPECT_EQ(slice(can[0], z), 21) << z;

    struct bad {
        std::string source, message;
    };
    // Blank lines and remarks count in the line numbers, hence :4: for skin. The pivot limit is 4
    // cells * 256 = 1024. Faults of the source as a whole, no size or no filled cells, are
    // reported without a line.
    const bad cases[] = {
        {"colour c 7\n", ":1: the first command must be size"},
        {"size 4 4 256\n", ":1: z size 256 is outside 1..255"},
        {"size 4 4 4\nbox 0 0 0 4 3 3 5\n", ":2: x1 4 is outside 0..3"},
        {"size 4 4 4\nbox 2 0 0 1 3 3 5\n", ":2: x0 is beyond x1"},
        {"size 4 4 4\n\n# note\nbox 0 0 0 1 1 1 skin\n", ":4: unknown colour skin"},
        {"size 4 4 4\ncolour c 255\n", ":2: colour index 255 is outside 0..254"},
        {"size 4 4 4\nsphere 0 0 0 1 1 1 5\n", ":2: unknown command sphere"},
        {"size 4 4 4\npivot 0 0 1025\n", ":2: z pivot 1025 is outside 0..1024"},
        {"size 4 4 4\nbox 0 0 0 1 1 x 5\n", ":2: z1 \"x\" is not a number"},
        {"size 4 4 4\nbox 0 0 0 1 1 1 empty\n", ": the model has no filled cells"},
        {"# nothing\n", ": no size given"},
    };
    for (const bad &c : cases) {
        writetext(at("bad.txt"), c.source);
        r = run("mkvoxel", {at("bad.txt"), at("bad.kvx")});
        EXPECT_NE(r.status, 0) << c.message;
        EXPECT_EQ(r.err, at("bad.txt") + c.message + "\n");
        // A refused source must leave no output file, not even a partial one.
        EXPECT_FALSE(fs::exists(at("bad.kvx")));
    }
}

// ---- repeatable output --------------------------------------------------------

TEST_F(Pack, TwoBuildsOfTheDataGiveIdenticalBytes)
{
    const std::string src = sourcedir();
    ASSERT_FALSE(src.empty()) << "QUELBRIN_SOURCE_DIR is not set";
    // Builds everything twice into separate folders, so that output depending on the folder or on
    // a previous run would differ. The variable has an underscore because the plain name would
    // hide run().
    for (const char *run_ : {"one", "two"}) {
        std::string d = at(run_);
        fs::create_directory(d);
        const std::string pal = datadir + "/palette.dat";
        ASSERT_EQ(run("mkvoxel", {"--palette", pal, src + "/data/voxels/player.txt", d + "/voxel000.kvx"}).status, 0);
        ASSERT_EQ(run("mkvoxel", {"--palette", pal, src + "/data/voxels/monster.txt", d + "/voxel001.kvx"}).status, 0);
        ASSERT_EQ(run("mksetup", {src + "/data/setup/setup.txt", d + "/setup.dat"}).status, 0);
        // The models are given in reverse order, which the tool has to keep.
        ASSERT_EQ(run("grouptool", {"create", d + "/pack.dat", d + "/voxel001.kvx", d + "/voxel000.kvx"}).status, 0);
    }
    for (const char *f : {"voxel000.kvx", "voxel001.kvx", "setup.dat", "pack.dat"}) {
        bytes one = readfile(at(std::string("one/") + f));
        EXPECT_FALSE(one.empty()) << f;
        EXPECT_EQ(one, readfile(at(std::string("two/") + f))) << f;
        // pack.dat is made for this test and has no counterpart among the data of the build, so it
        // is compared between the two runs only.
        if (std::string(f) != "pack.dat") {
            EXPECT_EQ(one, readfile(datadir + "/" + f)) << f << " differs from the build's";
        }
    }

    // Packing the build's data files in name order gives the build's stuff.dat.
    std::vector<std::string> files = datafiles();
    // The files may come from different folders, so they are sorted by the upper-case base name,
    // as it is stored in the group. Sorting by full path could give another order and therefore
    // other bytes.
    std::sort(files.begin(), files.end(),
              [](const std::string &a, const std::string &b) { return upper(basename(a)) < upper(basename(b)); });
    std::vector<std::string> args = {"create", at("stuff.dat")};
    args.insert(args.end(), files.begin(), files.end());
    ASSERT_EQ(run("grouptool", args).status, 0);
    EXPECT_EQ(readfile(at("stuff.dat")), readfile(datadir + "/stuff.dat"));
}

}  // namespace
