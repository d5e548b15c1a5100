// The command-line table and its reader. The network reads its own
// argument ("-net FILE") from the command line again when it starts; the
// table accepts it here so that it is listed and checked like any other.
#include "game/cmdline.h"

#include <cstring>

#include "platform/compat/unixcompat.h"

#ifndef QUELBRIN_VERSION
// Used only when the build does not define the version itself; --version then prints "quelbrin
// unknown".
#define QUELBRIN_VERSION "unknown"
#endif

const char *cmdboard = nullptr;
int32_t cmdwindowed = -1;
// Read only after a handler has returned false. The parser puts a general reason here before each
// handler runs, so a handler need only set it when it has a better one.
const char *cmdrefusal = nullptr;

const char *gameversion() { return QUELBRIN_VERSION; }

namespace {

// The handlers of --help and --version only raise these flags; the printing waits until the whole
// line has been read, so "--help -bogus" is refused with CMD_BAD and prints no help.
bool askedhelp = false, askedversion = false;

bool help(const char *) { return askedhelp = true; }
bool version(const char *) { return askedversion = true; }
// This and fullscreen write the same variable, so the last one typed wins: "-windowed -fullscreen"
// leaves 0.
bool windowed(const char *)
{
    cmdwindowed = 1;
    return true;
}
bool fullscreen(const char *)
{
    cmdwindowed = 0;
    return true;
}
// Checks the name without keeping it. arg cannot be nullptr here, because both rows that use this
// handler name an argument and the parser refuses the line when none follows.
bool netfile(const char *arg)
{
    if (arg[0] != '\0') return true;
    cmdrefusal = "an empty file name";
    return false;
}

// The rows appear in --help in this order. A row with an argument name makes the parser consume
// the next word; a row without help text is a second spelling of another row.
const cmdoption options[] = {
    {"--help", nullptr, "print this help and end", help},
    {"-h", nullptr, nullptr, help},
    {"--version", nullptr, "print the version and end", version},
    {"-windowed", nullptr, "play in a window", windowed},
    {"-fullscreen", nullptr, "play full screen", fullscreen},
    {"-net", "FILE", "play over the network with the players FILE lists", netfile},
    {"/net", "FILE", nullptr, netfile},
};

// Compares whole names, so an abbreviation such as "-win" finds nothing. The result points into
// the static table and stays valid.
const cmdoption *findoption(const char *name)
{
    for (const cmdoption &o : options)
        if (stricmp(o.name, name) == 0) return &o;
    return nullptr;
}

void printhelp(FILE *out, const char *program)
{
    fprintf(out, "Usage: %s [OPTION]... [BOARD]\n", program);
    fprintf(out, "Plays BOARD (\".map\" is added to a name without a dot; the default is cinderholt.map).\n\n");
    fprintf(out, "Options:\n");
    for (const cmdoption &o : options) {
        if (o.help == nullptr) continue;
        char left[40];
        // An option and its argument share one column: "-net" and "FILE" become "-net FILE",
        // padded to 18 characters so that the descriptions line up with the fixed text below.
        snprintf(left, sizeof(left), "%s%s%s", o.name, o.arg != nullptr ? " " : "", o.arg != nullptr ? o.arg : "");
        fprintf(out, "  %-18s %s\n", left, o.help);
    }
    // Taken out of the command line before the table reads it (see
    // demoargs, skillargs and takescreenargs).
    fprintf(out,
            "  -record FILE       record the game from the board's start into the demo FILE\n"
            "  -playdemo FILE     play the demo FILE back, then end\n"
            "  -timedemo FILE     play the demo FILE as fast as frames are drawn, print the frame rate, end\n"
            "  -screen WxH        the frame size for this run, up to 5120x2880\n"
            "  -scale N           show each frame pixel as N x N display pixels (0: as large as fits)\n"
            "  -aspect43          show 320x200 and 640x400 frames at 4:3\n"
            "  -skill N           1 easy, 2 medium (the default), 3 hard\n");
    fprintf(out,
            "\nEnvironment:\n"
            "  TORVA_WINDOWED     set: play in a window (-fullscreen overrides it)\n"
            "  TORVA_NOMOUSEGRAB  set: leave the mouse free\n"
            "  TORVA_MAXSCREENRES WxH: the largest video mode offered\n"
            "  TORVA_USERSCREENRES WxH: one more video mode to offer\n"
            "  TORVA_SDLDEBUG     a log of the display layer (\"-\": standard output)\n"
            "  TORVA_HALLOFMIRRORS, TORVA_RENDERER, TORVA_SDLJOYSTICK: see quelbrin(6)\n"
            "  XDG_DATA_HOME      the player's folder is $XDG_DATA_HOME/quelbrin\n"
            "                     (default ~/.local/share/quelbrin)\n"
            "\nFiles:\n"
            "  stuff.dat, setup.dat, *.map are looked for in the working folder, then in\n"
            "  the player's folder, then in the installed data folder. Saved games\n"
            "  (save0000.gam) and screenshots (captNNNN.pcx) are written to the working\n"
            "  folder when stuff.dat was found there, it can be written and it is not\n"
            "  the installed data folder; otherwise to the player's folder.\n");
}

}  // namespace

int32_t parsecommandline(int argc, char **argv, FILE *out, FILE *err)
{
    // Messages name the program as a player knows it, without its folder.
    const char *program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "quelbrin";
    // "/usr/games/quelbrin" becomes "quelbrin"; a name that ends in a slash is kept whole, since
    // nothing would be left of it.
    if (const char *slash = strrchr(program, '/'); slash != nullptr && slash[1] != '\0') program = slash + 1;
    cmdboard = nullptr;
    cmdwindowed = -1;
    askedhelp = askedversion = false;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const cmdoption *o = findoption(a);
        // Only a leading '-' marks a mistyped option. A word starting with '/' that is not in the
        // table may be a board's full path, and a lone "-" also counts as a board.
        if (o == nullptr && a[0] == '-' && a[1] != '\0') {
            fprintf(err, "%s: unknown option \"%s\" (see %s --help)\n", program, a, program);
            return CMD_BAD;
        }
        if (o == nullptr) {
            if (cmdboard != nullptr) {
                fprintf(err, "%s: two boards named, \"%s\" and \"%s\" (see %s --help)\n", program, cmdboard, a,
                        program);
                return CMD_BAD;
            }
            // Keeps the pointer, not a copy: argv must outlive every use of cmdboard.
            cmdboard = a;
            continue;
        }
        const char *arg = nullptr;
        if (o->arg != nullptr) {
            if (i + 1 >= argc) {
                fprintf(err, "%s: %s needs %s (see %s --help)\n", program, a, o->arg, program);
                return CMD_BAD;
            }
            // The next word is taken whatever it looks like: "-net -windowed" makes "-windowed"
            // the FILE. Advancing i keeps it from being read again as an option or a board.
            arg = argv[++i];
        }
        cmdrefusal = "a value it cannot take";
        if (!o->handler(arg)) {
            fprintf(err, "%s: %s %s: %s\n", program, a, arg != nullptr ? arg : "", cmdrefusal);
            return CMD_BAD;
        }
    }
    // Help comes before version when both were asked for; either one ends the run even if a board
    // was named.
    if (askedhelp) {
        printhelp(out, program);
        return CMD_DONE;
    }
    if (askedversion) {
        fprintf(out, "quelbrin %s\n", gameversion());
        return CMD_DONE;
    }
    return CMD_PLAY;
}
