// mkdemo: records the shipped demo, a walk through the default board, by
// starting the game as the program does (over the headless platform, in
// the data folder) with -record and letting the walk play it.
//
//   mkdemo FILE   run in the data folder, with stuff.dat and setup.dat there
#include <cstdio>

#include "engine/engine.h"
#include "game/cmdline.h"
#include "game/demofile.h"
#include "game/demowalk.h"
#include "game/game.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mkdemo FILE (in the data folder)\n");
        return EXITUSAGE;
    }
    static char arg0[] = "mkdemo", record[] = "-record";
    char *args[] = {arg0, record, argv[1], nullptr};
    startup(3, args);
    demorun();
    const demowalkresult r = demowalk(DEMOMAXTICKS);
    fprintf(stderr, "mkdemo: %ld ticks, %ld of %ld sectors reached, %ld given up\n", (long)r.ticks,
            (long)r.sectorsvisited, (long)numsectors, (long)r.givenup);
    fprintf(stderr, "mkdemo: not reached:");
    for (int32_t s = 0; s < numsectors; s++)
        if (!r.visited[s]) fprintf(stderr, " %ld", (long)s);
    fprintf(stderr, "\n");
    demorecordend();
    shutdowngame(1, 10);
    return 0;
}
