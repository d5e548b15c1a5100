// The set-up file's text form: every byte survives printing and building
// again, source errors name their line, and the mksetup program's --print,
// its errors and its usage.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mksetup/setuptext.h"
#include "tests/testkit.h"

namespace fs = std::filesystem;

namespace {

using testkit::bytes;
using testkit::readfile;
using testkit::writefile;

bytes text(const std::string &s) { return bytes(s.begin(), s.end()); }

// Bytes 0..7 are the options and 8..26 the 19 keys, starting with forward. Byte 6 is the
// resolution. The volume bytes hold 0 for full loudness, which prints as 255.
const bytes defaults = {1,    0,    0,    1,    0,    0,    8,    0,    0xC8, 0xD0, 0xCB, 0xCD, 0x2A, 0x9D,
                        0x1D, 0x39, 0x1E, 0x2C, 0xD1, 0xC9, 0x33, 0x34, 0x9C, 0x1C, 0x0D, 0x0C, 0x0F};

// Prints the bytes and builds the text again.
bool roundtrip(const bytes &in, bytes &out, std::string &err)
{
    // parsesetup writes through a bare pointer, so the vector must have its full size before the
    // call.
    out.assign(SETUPSIZE, 0);
    return parsesetup("printed", text(printsetup(in.data())), out.data(), err);
}

TEST(SetupText, EveryValueOfEveryByteComesBackFromItsText)
{
    // One byte at a time is changed from the defaults, 27 * 256 = 6912 round trips. Values that
    // have no name of their own must therefore still have some written form that parses back to
    // the same byte.
    for (int32_t at = 0; at < SETUPSIZE; at++)
        for (int32_t v = 0; v < 256; v++) {
            bytes in = defaults, out;
            in[size_t(at)] = uint8_t(v);
            std::string err;
            ASSERT_TRUE(roundtrip(in, out, err)) << "byte " << at << " = " << v << ": " << err;
            ASSERT_EQ(out, in) << "byte " << at << " = " << v;
        }
}

TEST(SetupText, ThePrintedDefaultsNameTheirKeysAndResolution)
{
    const std::string t = printsetup(defaults.data());
    // The leading newline ties each match to the start of a line, and the closing newline or space
    // ends the value. Where it is a space, the rest of the line is left unchecked.
    for (const char *want :
         {"\nresolution 640x480\n", "\nmouse on\n", "\nkey forward     up\n", "\nkey mapview     kpenter ",
          "\nkey chat        tab ", "\nsound on ", "\nsoundvolume 255 ", "\nmusicvolume 255 "})
        EXPECT_NE(t.find(want), std::string::npos) << want << " missing from\n" << t;
}

TEST(SetupText, SourceErrorsNameTheLine)
{
    std::string keys;
    // Binds every action to none, which makes a complete key section whatever the actions are
    // called.
    for (int32_t i = 0; i < NUMKEYS; i++) keys += std::string("key ") + setupactions[i] + " none\n";
    const std::string head = "video 1\nmouse on\nnetwork 0\nnetoption 0\nresolution 640x480\n";  // 5 lines
    const struct {
        std::string source, message;
    } cases[] = {
        {head + keys + "key fire 0x100\n", "src:25: scan code 0x100 is not 0x00..0xff"},
        {head + keys + "key fire 0xg1\n", "src:25: scan code 0xg1 is not 0x00..0xff"},
        {head + keys + "key fire uparrow\n", "src:25: unknown key uparrow"},
        {head + keys + "key fire\n", "src:25: key takes ACTION KEY"},
        {head + keys + "sound off\nsound off\n", "src:26: sound given twice"},
        {head + keys + "sound loud\n", "src:25: sound is on or off"},
        {head + keys + "soundvolume -1\n", "src:25: soundvolume is a loudness 0..255"},
        {head + keys + "musicvolume 256\n", "src:25: musicvolume is a loudness 0..255"},
        {head + keys + "resolution 256\n", "src:25: \"256\" is not a number 0..255"},
        {head + keys + "mouse 300\n", "src:25: mouse is on or off"},
        {head + keys + "video 1 2\n", "src:25: video takes one value"},
        {"mouse on\n" + keys, "src: no video given"},
    };
    for (const auto &c : cases) {
        uint8_t out[SETUPSIZE];
        std::string err;
        EXPECT_FALSE(parsesetup("src", text(c.source), out, err)) << c.message;
        // The whole message is compared, so any change of wording in the parser has to be made
        // here too.
        EXPECT_EQ(err, c.message);
    }

    // The sound options may be left out (on, at full loudness: bytes 0),
    // the volumes are kept as what they fall short of the loudest, and keys
    // may be unbound or given in any case; comments and blank lines count
    // as lines.
    uint8_t out[SETUPSIZE];
    std::string err;
    ASSERT_TRUE(parsesetup("src", text("# comment\n\n" + head + keys + "musicvolume 200\nsound off\n"), out, err))
        << err;
    // 255 - 200 = 55.
    EXPECT_EQ(out[OPT_MUSICVOLUME], 55);
    EXPECT_EQ(out[OPT_SOUND], 1);
    EXPECT_EQ(out[OPT_SOUNDVOLUME], 0);
    // Byte 8 is the first key, forward; none is stored as 0.
    EXPECT_EQ(out[8], 0);
    std::string renamed = head + keys;
    // 16 is the length of "key forward none". The new text also puts a comment after a value on
    // the same line.
    renamed.replace(renamed.find("key forward none"), 16, "key forward UP  # comment");
    ASSERT_TRUE(parsesetup("src", text(renamed), out, err)) << err;
    EXPECT_EQ(out[8], 0xC8);
    // Only the 14 characters of "key forward UP" are replaced, so the comment stays behind the
    // scan code. The byte was 0xC8 after the last parse, so the 0 expected below must have been
    // written by this one.
    renamed.replace(renamed.find("key forward UP"), 14, "key forward 0x00");
    ASSERT_TRUE(parsesetup("src", text(renamed), out, err)) << err;
    EXPECT_EQ(out[8], 0);
}

// ---- the program ------------------------------------------------------------

class Mksetup : public ::testing::Test {
protected:
    std::string at(const std::string &name) const { return dir / name; }

    struct result {
        // The raw value from std::system, so the tests only compare it with 0.
        int status;
        std::string out, err;
    };

    // Runs the program through the shell and waits for it. std::system hands back only a status,
    // so both output streams go to files in the scratch directory, which are read and then
    // removed. Arguments are put in single quotes and must not contain one themselves.
    result run(const std::vector<std::string> &args) const
    {
        // The emulator is left unquoted so that it may be empty or consist of several words.
        std::string cmd = std::string(SETUP_EMULATOR) + " '" + SETUP_MKSETUP + "'";
        for (const auto &a : args) cmd += " '" + a + "'";
        cmd += " >'" + at(".out") + "' 2>'" + at(".err") + "'";
        int st = std::system(cmd.c_str());
        bytes o = readfile(at(".out")), e = readfile(at(".err"));
        fs::remove(at(".out"));
        fs::remove(at(".err"));
        return {st, std::string(o.begin(), o.end()), std::string(e.begin(), e.end())};
    }

    // GoogleTest makes a new fixture object for each test, so tests do not share this member.
    testkit::scratchdir dir;
};

TEST_F(Mksetup, PrintThenBuildGivesTheSameBytes)
{
    // The build's default file, and one with every odd value the text has
    // to carry: unused options set, a mouse byte of 2, a resolution byte
    // past the table, an unbound key and keys without a name.
    bytes odd = defaults;
    odd[1] = 255;
    odd[3] = 2;
    odd[6] = 0x1d;
    odd[8] = 0;
    odd[9] = 0x70;
    // 26 is the last index, so the end of the key list is covered too.
    odd[26] = 0xff;
    writefile(at("odd.dat"), odd);
    for (const std::string &f : {std::string(SETUP_DATA) + "/setup.dat", at("odd.dat")}) {
        // Checked first because --print shows only 27 bytes: a longer file could not come back
        // whole.
        ASSERT_EQ(readfile(f).size(), size_t(SETUPSIZE)) << f;
        result r = run({"--print", f});
        ASSERT_EQ(r.status, 0) << f << ": " << r.err;
        EXPECT_EQ(r.err, "");
        writefile(at("printed.txt"), text(r.out));
        // Builds from the text just printed, so the output of --print must be a valid source as it
        // stands.
        r = run({at("printed.txt"), at("again.dat")});
        ASSERT_EQ(r.status, 0) << f << ": " << r.err;
        EXPECT_EQ(readfile(at("again.dat")), readfile(f)) << f;
    }
    // Pins the built file to the table at the top; a deliberate change of the defaults has to be
    // made in both.
    EXPECT_EQ(readfile(std::string(SETUP_DATA) + "/setup.dat"), defaults) << "the game's default set-up changed";
}

TEST_F(Mksetup, ABadKeyNameStopsTheBuildAndWritesNothing)
{
    result r = run({"--print", std::string(SETUP_DATA) + "/setup.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string src = r.out;
    // The spaces must match the column layout of the printed text. The check that follows keeps
    // replace from being called with npos when they do not.
    const size_t k = src.find("key fire        leftctrl");
    ASSERT_NE(k, std::string::npos) << src;
    src.replace(k, 24, "key fire        leftcontrol");
    int32_t line = 1;
    // Counts the newlines before the changed entry, so the expected line number follows the
    // printed text when its layout changes.
    for (size_t i = 0; i < k; i++) line += src[i] == '\n';
    writefile(at("bad.txt"), text(src));
    r = run({at("bad.txt"), at("bad.dat")});
    EXPECT_NE(r.status, 0);
    // Compares all of the error output, so nothing else may be printed beside this message.
    EXPECT_EQ(r.err, at("bad.txt") + ":" + std::to_string(line) + ": unknown key leftcontrol\n");
    EXPECT_FALSE(fs::exists(at("bad.dat")));
}

TEST_F(Mksetup, FilesThatAreNotASetupFileArePrintedOnlyWhenTheGameWouldReadThem)
{
    // Shorter than 27 bytes: the game keeps its defaults, so there is
    // nothing to show.
    for (size_t n : {size_t(0), size_t(26)}) {
        // The two ends of the too-short range: an empty file and one that lacks a single byte.
        writefile(at("short.dat"), bytes(defaults.begin(), defaults.begin() + long(n)));
        result r = run({"--print", at("short.dat")});
        EXPECT_NE(r.status, 0) << n;
        EXPECT_EQ(r.out, "") << n;
        EXPECT_EQ(r.err, at("short.dat") + ": " + std::to_string(n) +
                             " bytes, a set-up file has 27 (the game would ignore it and use its defaults)\n");
    }
    // Longer: the game reads the first 27 bytes; those are shown, with a
    // warning.
    bytes longer = defaults;
    longer.push_back(7);
    writefile(at("long.dat"), longer);
    result r = run({"--print", at("long.dat")});
    EXPECT_EQ(r.status, 0);
    // The extra byte must leave no trace in the text. The warning goes to the error stream, so the
    // standard output is still a source that can be built.
    EXPECT_EQ(r.out, printsetup(defaults.data()));
    EXPECT_EQ(r.err, at("long.dat") + ": 28 bytes; only the first 27 are read by the game, and shown\n");
    // Missing.
    r = run({"--print", at("none.dat")});
    EXPECT_NE(r.status, 0);
    // Only the file name at the start is fixed, not the reason after it.
    EXPECT_EQ(r.err.rfind(at("none.dat") + ": ", 0), 0u) << r.err;
}

TEST_F(Mksetup, UsageOnHelpAndOnAWrongCommandLine)
{
    result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: mksetup SOURCE OUT\n       mksetup --print FILE\n", 0), 0u) << r.out;
    // No arguments, a missing file name, one argument too many, and an unknown option. The last
    // has two arguments, just like SOURCE OUT, so it must be refused for its dashes and not taken
    // as a source name.
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{}, {"--print"}, {"a", "b", "c"}, {"--frob", "x"}}) {
        r = run(args);
        EXPECT_NE(r.status, 0);
        // On a wrong command line the usage goes to the error stream and the standard output stays
        // empty, the reverse of --help.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("usage: ", 0), 0u) << r.err;
    }
}

}  // namespace
