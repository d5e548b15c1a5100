// The working folder comes first, so that a folder holding its own data
// (a build tree, a device folder, a player's mod) plays that data; the
// player's folder, where `make play` and a player's own setup.dat live,
// comes next; the installed data last.
#include "game/playfolders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUELBRIN_DATAREL
#define QUELBRIN_DATAREL "../share/games/quelbrin"
#endif

namespace {

playfolders folders;

void copyname(char *out, const char *in) { snprintf(out, MAXFOLDERNAME, "%s", in); }

// The installed data beside the program: the data folder's place relative
// to the program's own (for /usr/games/quelbrin, /usr/share/games/quelbrin).
void installedfolder(char *out)
{
    out[0] = '\0';
    char exe[MAXFOLDERNAME];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0) return;
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    if (slash == nullptr) return;
    *slash = '\0';
    char joined[MAXFOLDERNAME * 2];
    snprintf(joined, sizeof(joined), "%s/%s", exe, QUELBRIN_DATAREL);
    char real[PATH_MAX];
    if (realpath(joined, real) != nullptr) copyname(out, real);
}

// mkdir -p, new folders private to the player as the XDG layout asks.
bool makefolder(const char *path)
{
    char part[MAXFOLDERNAME];
    copyname(part, path);
    for (char *p = part + 1;; p++) {
        if (*p != '/' && *p != '\0') continue;
        const char c = *p;
        *p = '\0';
        if (mkdir(part, 0700) != 0 && errno != EEXIST) return false;
        *p = c;
        if (c == '\0') break;
    }
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void playerfolder(const char *xdgdatahome, const char *home, char *out)
{
    out[0] = '\0';
    if (xdgdatahome != nullptr && xdgdatahome[0] == '/')
        snprintf(out, MAXFOLDERNAME, "%s/quelbrin", xdgdatahome);
    else if (home != nullptr && home[0] == '/')
        snprintf(out, MAXFOLDERNAME, "%s/.local/share/quelbrin", home);
}

void chooseplayfolder(playfolders &f, bool workingwritable, bool workingisinstalled, bool workingholdsdata)
{
    const bool away = !workingwritable || workingisinstalled || !workingholdsdata;
    copyname(f.play, away && f.player[0] != '\0' ? f.player : f.working);
}

void setupplayfolders()
{
    if (getcwd(folders.working, sizeof(folders.working)) == nullptr) copyname(folders.working, ".");
    playerfolder(getenv("XDG_DATA_HOME"), getenv("HOME"), folders.player);
    installedfolder(folders.installed);
    copyname(folders.play, folders.working);
    const char *const list[] = {folders.working, folders.player, folders.installed};
    setsearchfolders(list, 3);
}

void sayplayfolders()
{
    const char *data = foundfolder();
    if (data == nullptr) data = folders.working;
    const bool writable = access(folders.working, W_OK) == 0;
    const bool installed = folders.installed[0] != '\0' && strcmp(folders.working, folders.installed) == 0;
    chooseplayfolder(folders, writable, installed, strcmp(data, folders.working) == 0);
    printf("Playing in %s, with the data in %s\n", folders.play, data);
    fflush(stdout);
}

const char *playfoldername() { return folders.play; }

void enterplayfolder()
{
    if (strcmp(folders.play, folders.working) == 0) return;
    if (!makefolder(folders.play) || chdir(folders.play) != 0) {
        fprintf(stderr, "Cannot enter %s (%s): saves and screenshots go to %s\n", folders.play, strerror(errno),
                folders.working);
        copyname(folders.play, folders.working);
    }
}
