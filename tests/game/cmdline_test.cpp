// The command line: what each form starts, what it refuses and with what
// message, and the help that lists it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/cmdline.h"
#include "game/game.h"
#include "game/playfolders.h"
#include "tests/testkit.h"

namespace {

// What one run of the parser gave back: its result and the whole text it wrote to each stream. The
// chosen board and window mode are not kept here; the tests read those from the globals cmdboard
// and cmdwindowed right after the call.
struct parsed {
    int32_t result;
    std::string out, err;
};

// Hands the parser an argument list shaped like the one main gets, with two memory streams in
// place of the terminal. The list is taken by value, so adding the program name leaves the
// caller's table alone.
parsed parse(std::vector<const char *> args)
{
    args.insert(args.begin(), "quelbrin");
    std::vector<char *> argv;
    for (const char *a : args) argv.push_back(const_cast<char *>(a));
    // C promises that argv[argc] is null. The extra entry is not in args.size(), so {"room",
    // "hall"} gives an argc of 3 and four pointers.
    argv.push_back(nullptr);
    char *outbuf = nullptr, *errbuf = nullptr;
    size_t outlen = 0, errlen = 0;
    FILE *out = open_memstream(&outbuf, &outlen);
    FILE *err = open_memstream(&errbuf, &errlen);
    parsed p;
    p.result = parsecommandline((int)args.size(), argv.data(), out, err);
    // The buffer pointers can be relied on only after a flush or a close, so both streams are
    // closed before the text is copied. Each buffer ends in a null byte, and a stream nobody wrote
    // to gives "".
    fclose(out);
    fclose(err);
    p.out = outbuf;
    p.err = errbuf;
    // A memory stream leaves its buffer to the caller, and fclose does not release it.
    free(outbuf);
    free(errbuf);
    return p;
}

TEST(CommandLine, TodaysFormsStartTheGame)
{
    const struct {
        std::vector<const char *> args;
        const char *board;  // nullptr: the default board
        // -1 means that neither window option was given; 1 is windowed and 0 is fullscreen.
        int32_t windowed;
    } cases[] = {
        {{}, nullptr, -1},
        {{"room"}, "room", -1},
        {{"-net", "players.txt"}, nullptr, -1},
        {{"/NET", "players.txt"}, nullptr, -1},
        {{"room.map", "-Net", "players.txt"}, "room.map", -1},
        {{"-windowed", "room"}, "room", 1},
        {{"-fullscreen"}, nullptr, 0},
        {{"-fullscreen", "-windowed"}, nullptr, 1},  // the last one counts
        {{"/home/me/boards/x.map"}, "/home/me/boards/x.map", -1},
        {{"-"}, "-", -1},
    };
    // The rows share the parser's globals, so every parse has to start afresh: the row after
    // "room" expects a null board again, and the row after "-fullscreen -windowed" expects -1.
    for (const auto &c : cases) {
        const parsed p = parse(c.args);
        // The first row has no arguments, so args[0] would read past an empty vector.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(p.result, CMD_PLAY) << what << ": " << p.err;
        EXPECT_EQ(p.err, "") << what;
        if (c.board == nullptr)
            EXPECT_EQ(cmdboard, nullptr) << what;
        else
            EXPECT_STREQ(cmdboard, c.board) << what;
        EXPECT_EQ(cmdwindowed, c.windowed) << what;
    }
}

TEST(CommandLine, MistakesAreRefusedWithTheReason)
{
    const struct {
        std::vector<const char *> args;
        const char *message;
    } cases[] = {
        {{"-network"}, "quelbrin: unknown option \"-network\" (see quelbrin --help)\n"},
        {{"room", "--verbose"}, "quelbrin: unknown option \"--verbose\" (see quelbrin --help)\n"},
        {{"room", "hall"}, "quelbrin: two boards named, \"room\" and \"hall\" (see quelbrin --help)\n"},
        {{"-net"}, "quelbrin: -net needs FILE (see quelbrin --help)\n"},
        {{"-net", ""}, "quelbrin: -net : an empty file name\n"},
        // Refused before the help is printed: nothing plays by accident.
        {{"--help", "-bogus"}, "quelbrin: unknown option \"-bogus\" (see quelbrin --help)\n"},
    };
    // Errors go to err alone. The empty out matters most in the --help row, where the option comes
    // before the mistake.
    for (const auto &c : cases) {
        const parsed p = parse(c.args);
        EXPECT_EQ(p.result, CMD_BAD) << c.args[0];
        EXPECT_EQ(p.err, c.message);
        EXPECT_EQ(p.out, "") << c.args[0];
    }
}

TEST(CommandLine, HelpAndVersionPrintAndEnd)
{
    const parsed v = parse({"--version"});
    EXPECT_EQ(v.result, CMD_DONE);
    EXPECT_EQ(v.out, std::string("quelbrin ") + gameversion() + "\n");
    // The line above would also pass if both sides said "unknown", so that value is ruled out
    // here.
    EXPECT_STRNE(gameversion(), "unknown");

    const parsed h = parse({"room", "--help"});
    EXPECT_EQ(h.result, CMD_DONE);
    EXPECT_EQ(h.err, "");
    // Looks for fragments, not the full text, so the help can be reworded freely. The spaces
    // around an option tie it to its own row in the list.
    for (const char *line : {"Usage: quelbrin [OPTION]... [BOARD]\n", "  -net FILE ", "  -windowed ", "  -fullscreen ",
                             "  --version ", "TORVA_WINDOWED", "XDG_DATA_HOME", "save0000.gam"})
        EXPECT_NE(h.out.find(line), std::string::npos) << line;
    EXPECT_EQ(h.out.find("/net"), std::string::npos) << "the old spelling is accepted, not listed";
}

TEST(PlayFolders, ThePlayersFolderFollowsTheXdgLayout)
{
    const struct {
        const char *xdg, *home, *folder;
    } cases[] = {
        {"/data", "/home/me", "/data/quelbrin"},
        {nullptr, "/home/me", "/home/me/.local/share/quelbrin"},
        {"", "/home/me", "/home/me/.local/share/quelbrin"},
        {"relative/dir", "/home/me", "/home/me/.local/share/quelbrin"},  // only an absolute path counts
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // Both values are passed in as arguments, so the test leaves the real environment alone. With
    // no usable home the answer is an empty string, not a path starting at the root.
    for (const auto &c : cases) {
        char out[MAXFOLDERNAME];
        playerfolder(c.xdg, c.home, out);
        EXPECT_STREQ(out, c.folder) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(PlayFolders, SavesGoToThePlayersFolderUnlessTheWorkingFolderServes)
{
    const struct {
        bool writable, installed, holdsdata;
        const char *player, *play;
    } cases[] = {
        {true, false, true, "/p", "/w"},  // a folder with its own data: as it always was
        {false, false, true, "/p", "/p"}, {true, true, true, "/p", "/p"},
        {true, false, false, "/p", "/p"},  // an empty folder, the data installed
        {false, false, true, "", "/w"},    // nowhere else to go
    };
    // The working folder is chosen when it is writable, holds data and is not the installed one,
    // or when there is no player folder at all. Each middle row breaks one of those three
    // conditions.
    for (const auto &c : cases) {
        playfolders f{};
        snprintf(f.working, sizeof f.working, "/w");
        snprintf(f.player, sizeof f.player, "%s", c.player);
        chooseplayfolder(f, c.writable, c.installed, c.holdsdata);
        EXPECT_STREQ(f.play, c.play) << c.writable << c.installed << c.holdsdata << c.player;
    }
}

TEST(PlayFolders, TheSetupFileComesFromTheFirstFolderHoldingOne)
{
    testkit::scratchdir working(testkit::enter), player, installed;
    // The two files differ in a single byte, 8 against 9, which tells which of them was read.
    testkit::bytes mine(SETUPSIZE, 0), theirs(SETUPSIZE, 0);
    mine[OPT_RESOLUTION] = 8;
    theirs[OPT_RESOLUTION] = 9;
    testkit::writefile(player / "setup.dat", mine);
    testkit::writefile(installed / "setup.dat", theirs);
    // The working folder comes first but has no setup.dat, so the search must pass over it and
    // stop at the player's folder before the installed one.
    const char *const list[] = {working.path().c_str(), player.path().c_str(), installed.path().c_str()};
    setsearchfolders(list, 3);
    EXPECT_EQ(readsetup("setup.dat"), 0);
    EXPECT_EQ(option[OPT_RESOLUTION], 8);
    // The search list outlasts this test while the scratch folders do not, so it is emptied for
    // the tests that follow.
    setsearchfolders(nullptr, 0);
}

}  // namespace
