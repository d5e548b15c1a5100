// The program: start-up, the main loop until Escape, shut-down.
#include <csignal>

#include "game/cmdline.h"
#include "game/game.h"

int main(int argc, char **argv)
{
    // Under a file-size limit a write that would pass it fails with EFBIG,
    // which every writer of the game reports, instead of the signal ending
    // the program and losing the game in play.
    signal(SIGXFSZ, SIG_IGN);
    // Nothing has started yet: the help, the version and a refused command
    // line end here without opening a window.
    const int32_t cmd = parsecommandline(argc, argv, stdout, stderr);
    if (cmd == CMD_DONE) return 0;
    if (cmd == CMD_BAD) return EXITUSAGE;
    startup(argc, argv);
    mainloop();
    shutdowngame(1, 10);
    return 0;
}
