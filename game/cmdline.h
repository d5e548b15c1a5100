// The program's command line: one table of options, each with its argument,
// its line of help and the procedure that takes it. Anything that is not an
// option is the board to play; only one board may be named.
#pragma once
#include <cstdint>
#include <cstdio>

struct cmdoption {
    const char *name;  // as typed; matched in any case ("-NET" is "-net")
    const char *arg;   // the argument's name in the help; nullptr: takes none
    const char *help;  // nullptr: accepted, but left out of --help
    // Takes the argument (nullptr for an option without one); false when
    // the argument is refused, with the reason in cmdrefusal.
    bool (*handler)(const char *arg);
};

// What the start of the program does after reading its command line.
constexpr int32_t CMD_PLAY = 0;  // start the game
constexpr int32_t CMD_DONE = 1;  // the help or the version was printed: end with status 0
constexpr int32_t CMD_BAD = 2;   // the command line was refused (message printed): end with EXITUSAGE

// The status of a refused command line (the BSD EX_USAGE): clear of the
// statuses the game ends with when it cannot start.
constexpr int EXITUSAGE = 64;

// Reads the command line; messages go to out (help, version) and err.
int32_t parsecommandline(int argc, char **argv, FILE *out, FILE *err);

// What the command line asked for.
extern const char *cmdboard;    // the board as named, nullptr: the default board
extern int32_t cmdwindowed;     // -1 not asked, 0 full screen, 1 in a window
extern const char *cmdrefusal;  // why a handler refused its argument

// The version printed by --version.
const char *gameversion();
