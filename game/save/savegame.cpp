// Ctrl+S and Ctrl+L: the one saved game, "save0000.gam".
//
// A save is written to a temporary file beside the old one and renamed
// over it only when every byte is out, so a failed save never destroys the
// previous one. A load reads and checks the whole file before it changes
// anything: a truncated, damaged or foreign file is refused and the game
// goes on as it was, with a message saying so. Either failure is told on
// the message line.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "files/cache1d.h"
#include "game/save/savestate.h"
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

// While it lives, a write past the file-size limit fails with EFBIG
// instead of ending the program by SIGXFSZ.
struct nofilesizesignal {
    struct sigaction old {};
    bool saved = false;
    nofilesizesignal()
    {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        saved = sigaction(SIGXFSZ, &ign, &old) == 0;
    }
    ~nofilesizesignal()
    {
        if (saved) sigaction(SIGXFSZ, &old, nullptr);
    }
};

// The temporary file, always made anew: whatever stood under its name (a
// file left by a save that was cut off, a FIFO, a link) is removed first,
// so the save never writes into something else or waits for a reader.
FILE *createtemp()
{
    unlink(SAVETEMP);
    const int fd = open(SAVETEMP, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) return nullptr;
    FILE *fil = fdopen(fd, "wb");
    if (fil == nullptr) close(fd);
    return fil;
}

bool writetemp()
{
    const nofilesizesignal guard;
    FILE *fil = createtemp();
    if (fil == nullptr) return false;
    capturesave(staged);
    bool ok = writesave(staged, fil, SAVETEMP);
    ok = (fflush(fil) == 0) && ok;
    ok = (fsync(fileno(fil)) == 0) && ok;
    ok = (fclose(fil) == 0) && ok;
    if (ok && rename(SAVETEMP, SAVENAME) == 0) return true;
    remove(SAVETEMP);
    return false;
}

// A name on disk that is no regular file (a FIFO, a device, a folder)
// would make reading it wait for a writer or never end: opened without
// waiting and looked at before anything is read.
bool notregular(const char *name)
{
    const int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;  // not on disk: it may come from a group file
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return !regular;
}

}  // namespace

int32_t savegame()
{
    if (!writetemp()) {
        showmessage("Game could not be saved.");
        return -1;
    }
    showmessage("Game saved.");
    wsay("game_saved.wav", 4096, 255, 255);
    return 0;
}

int32_t loadgame()
{
    if (notregular(SAVENAME)) {
        showmessage("Saved game could not be loaded.");
        return -1;
    }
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
    wsay("game_loaded.wav", 4096, 255, 255);
    return 0;
}
