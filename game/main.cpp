// The program: start-up, the main loop until Escape, shut-down.
#include <csignal>

#include "game/demofile.h"
#include "game/game.h"
#include "game/sound/sound.h"

int main(int argc, char **argv)
{
    // Under a file-size limit a write that would pass it fails with EFBIG,
    // which every writer of the game reports, instead of the signal ending
    // the program and losing the game in play.
    signal(SIGXFSZ, SIG_IGN);
#ifdef QUELBRIN_SOUND
    setsounddriver(sdlaudio());
#endif
    startup(argc, argv);
    demorun();
    mainloop();
    demorecordend();
    shutdowngame(1, 10);
    return 0;
}
