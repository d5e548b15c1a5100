// Saving and loading a slot; Ctrl+S and Ctrl+L use the quick slot, whose
// first one is "save0000.gam".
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
#include <ctime>

#include "files/cache1d.h"
#include "game/save/saveslots.h"
#include "game/save/savestate.h"
#include "platform/sdl_driver.h"

namespace {

// The slot's file and its temporary, set before every save or load; and
// the file as loaded: from the folder saves are written to, never from
// another data folder.
char SAVENAME[32];
char SAVETEMP[40];
char SAVEHERE[40];

void nameslot(int32_t slot)
{
    slotname(slot, SAVENAME, sizeof SAVENAME);
    snprintf(SAVETEMP, sizeof SAVETEMP, "%s.tmp", SAVENAME);
    snprintf(SAVEHERE, sizeof SAVEHERE, "./%s", SAVENAME);
}

bool slotok(int32_t slot) { return slot >= 0 && slot < NUMSAVESLOTS; }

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

// The slot's file read and checked into staged: false when there is none
// (missing is true then), or it is not a whole, well-formed save.
bool readstaged(bool &missing)
{
    missing = false;
    if (notregular(SAVENAME)) return false;
    const int32_t fil = kopen4load(SAVEHERE, 0);
    if (fil == -1) {
        missing = true;
        return false;
    }
    const bool ok = readsave(staged, fil) && checksave(staged);
    kclose(fil);
    return ok;
}

}  // namespace

int32_t quickslot = 0;

void slotname(int32_t slot, char *buf, size_t n) { snprintf(buf, n, "save%04d.gam", (int)slot); }

int32_t savegame() { return saveslot(quickslot); }

int32_t loadgame() { return loadslot(quickslot); }

int32_t saveslot(int32_t slot)
{
    if (!slotok(slot)) return -1;
    nameslot(slot);
    if (!writetemp()) {
        showmessage("Game could not be saved.");
        return -1;
    }
    quickslot = slot;
    showmessage("Game saved.");
    wsay("game_saved.wav", 4096, 255, 255);
    return 0;
}

int32_t loadslot(int32_t slot)
{
    if (!slotok(slot)) return -1;
    nameslot(slot);
    bool missing = false;
    if (!readstaged(missing)) {
        if (missing) return -1;  // no file: nothing happens, and nothing is said
        showmessage("Saved game could not be loaded.");
        return -1;
    }
    quickslot = slot;
    restoresave(staged);
    recordbreak();
    numinterpolations = 0;
    startofdynamicinterpolations = 0;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) initplayersprite(p);
    ototalclock = lockclock;
    totalclock.store(lockclock, std::memory_order_relaxed);
    showmessage("Game loaded.");
    wsay("game_loaded.wav", 4096, 255, 255);
    return 0;
}

void readslotinfo(int32_t slot, slotinfo &info)
{
    info = slotinfo{};
    info.state = slotstate::empty;
    if (!slotok(slot)) return;
    nameslot(slot);
    bool missing = false;
    const bool ok = readstaged(missing);
    if (missing) return;
    info.state = ok ? slotstate::game : slotstate::damaged;
    if (ok) snprintf(info.board, sizeof info.board, "%s", staged[boardfilename]);
    struct stat st;
    struct tm t;
    if (stat(SAVENAME, &st) == 0 && localtime_r(&st.st_mtime, &t) != nullptr)
        strftime(info.when, sizeof info.when, "%Y-%m-%d %H:%M", &t);
}
