// The program: start-up, the main loop until Escape, shut-down.
#include "game/game.h"

int main(int argc, char **argv)
{
    startup(argc, argv);
    mainloop();
    shutdowngame(1, 10);
    return 0;
}
