// The program: start-up, the main loop until Escape, shut-down.
#include <csignal>
#include <cstdio>

#include "game/cmdline.h"
#include "game/demofile.h"
#include "game/game.h"
#include "game/sound/sound.h"
#include "game/screenmode.h"

int main(int argc, char **argv)
{
    // Under a file-size limit a write that would pass it fails with EFBIG,
    // which every writer of the game reports, instead of the signal ending
    // the program and losing the game in play.
    signal(SIGXFSZ, SIG_IGN);
#ifdef QUELBRIN_SOUND
    setsounddriver(sdlaudio());
#endif
    char why[160];
    argc = takescreenargs(argc, argv, why, sizeof why);
    if (argc < 0) {
        fprintf(stderr, "quelbrin: %s\n", why);
        return EXITUSAGE;
    }
    startup(argc, argv);
    demorun();
    mainloop();
    demorecordend();
    shutdowngame(1, 10);
    return 0;
}
