// The demo options of the command line, taken out of it before the rest of
// start-up reads the board name and the network options.
#include <cstdio>

#include "game/demofile.h"
#include "platform/compat/unixcompat.h"

int32_t demomode = DEMO_NONE;
const char *demofilename = nullptr;

namespace {

struct demooption {
    const char *name;
    int32_t mode;
};
constexpr demooption OPTIONS[] = {{"-record", DEMO_RECORD}, {"-playdemo", DEMO_PLAY}, {"-timedemo", DEMO_TIME}};

char message[128];

}  // namespace

const char *demoargs(int *argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < *argc; i++) {
        int32_t mode = DEMO_NONE;
        const char *name = nullptr;
        for (const demooption &o : OPTIONS)
            if (stricmp(argv[i], o.name) == 0) mode = o.mode, name = o.name;
        if (mode == DEMO_NONE) {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= *argc) {
            snprintf(message, sizeof message, "%s needs the name of a demo file", name);
            return message;
        }
        if (demomode != DEMO_NONE) {
            snprintf(message, sizeof message, "%s: only one of -record, -playdemo and -timedemo", name);
            return message;
        }
        demomode = mode;
        demofilename = argv[++i];
    }
    argv[kept] = nullptr;
    *argc = kept;
    return nullptr;
}
