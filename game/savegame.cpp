// Ctrl+S and Ctrl+L: the one saved game, "save0000.gam".
//
// A save is written to a temporary file beside the old one and renamed
// over it only when every byte is out, so a failed save never destroys the
// previous one. A load reads and checks the whole file before it changes
// anything: a truncated, damaged or foreign file is refused and the game
// goes on as it was, with a message saying so.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "files/cache1d.h"
#include "game/savestate.h"
#include "platform/sdl_driver.h"

namespace {

const char SAVENAME[] = "save0000.gam";
const char SAVETEMP[] = "save0000.gam.tmp";

savestate staged;

void showmessage(const char *text)
{
    const size_t n = strlen(text);
    memcpy(getmessage, text, n + 1);
    getmessageleng = (uint8_t)n;
    getmessagetimeoff = totalclock.load(std::memory_order_relaxed) + 360 + 16 * (int32_t)n;
}

}  // namespace

int32_t savegame()
{
    FILE *fil = fopen(SAVETEMP, "wb");
    if (fil == nullptr) return -1;
    capturesave(staged);
    bool ok = writesave(staged, fil, SAVETEMP);
    ok = (fflush(fil) == 0) && ok;
    ok = (fsync(fileno(fil)) == 0) && ok;
    ok = (fclose(fil) == 0) && ok;
    if (!ok || rename(SAVETEMP, SAVENAME) != 0) {
        remove(SAVETEMP);
        return -1;
    }
    showmessage("Game saved.");
    return 0;
}

int32_t loadgame()
{
    const int32_t fil = kopen4load(SAVENAME, 0);
    if (fil == -1) return -1;
    const bool ok = readsave(staged, fil) && checksave(staged);
    kclose(fil);
    if (!ok) {
        showmessage("Saved game could not be loaded.");
        return -1;
    }
    restoresave(staged);
    numinterpolations = 0;
    startofdynamicinterpolations = 0;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) initplayersprite(p);
    ototalclock = lockclock;
    totalclock.store(lockclock, std::memory_order_relaxed);
    showmessage("Game loaded.");
    return 0;
}
