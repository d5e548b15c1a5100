// The data folders: the working folder, the player's folder and the
// installed data, tried in the order the program set them.
#include "files/searchpath.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

char folders[MAXSEARCHFOLDERS][MAXFOLDERNAME];
int32_t numfolders = 0;
int32_t lastfound = -1;

bool known(const char *folder)
{
    for (int32_t i = 0; i < numfolders; i++)
        if (strcmp(folders[i], folder) == 0) return true;
    return false;
}

}  // namespace

void setsearchfolders(const char *const *list, int32_t count)
{
    numfolders = 0;
    lastfound = -1;
    for (int32_t i = 0; i < count && numfolders < MAXSEARCHFOLDERS; i++) {
        const char *f = list[i];
        // A name cut to the buffer would be another folder.
        if (f == nullptr || f[0] == '\0' || strlen(f) >= MAXFOLDERNAME || known(f)) continue;
        snprintf(folders[numfolders], MAXFOLDERNAME, "%s", f);
        numfolders++;
    }
}

int32_t searchfoldercount() { return numfolders; }

const char *searchfolder(int32_t index) { return index >= 0 && index < numfolders ? folders[index] : nullptr; }

int openinsearchfolders(const char *name)
{
    lastfound = -1;
    if (numfolders == 0 || name[0] == '/' || strncmp(name, "./", 2) == 0) return open(name, O_RDONLY);
    char path[MAXFOLDERNAME * 2];
    for (int32_t i = 0; i < numfolders; i++) {
        const int n = snprintf(path, sizeof(path), "%s/%s", folders[i], name);
        if (n < 0 || (size_t)n >= sizeof(path)) continue;
        const int fd = open(path, O_RDONLY);
        if (fd >= 0) {
            lastfound = i;
            return fd;
        }
    }
    return -1;
}

const char *foundfolder() { return lastfound >= 0 ? folders[lastfound] : nullptr; }
