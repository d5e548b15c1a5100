/*
 * Moves whole files between disk and byte vectors, reporting errors on stderr. Reading collects
 * blocks until a short one; writing fills a temporary file, closes it and only then renames it
 * over the target. The two functions share no state.
 */
#include "tools/grouptool/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool readfile(const char *path, std::vector<uint8_t> &out)
{
    out.clear();
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
        return false;
    }
    uint8_t buf[65536];
    for (;;) {
        size_t got = std::fread(buf, 1, sizeof buf, f);
        out.insert(out.end(), buf, buf + got);
        // A short block means end of file or an error; ferror tells which after the loop.
        if (got < sizeof buf) break;
    }
    bool bad = std::ferror(f) != 0;
    // Saved first because fclose may change errno.
    int err = errno;
    std::fclose(f);
    if (bad) {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(err));
        return false;
    }
    return true;
}

bool writefile(const char *path, const std::vector<uint8_t> &data)
{
    // Being in the target's directory keeps the rename within one file system; mkstemp replaces
    // the X's in place.
    std::string tmp = std::string(path) + ".tmpXXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot create a temporary file: %s\n", path, std::strerror(errno));
        return false;
    }
    // mkstemp creates the file readable by its owner alone.
    fchmod(fd, 0644);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::fprintf(stderr, "%s: %s\n", path, n < 0 ? std::strerror(errno) : "short write");
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // Some write errors surface only at close, so it is checked before the old file is replaced.
    if (close(fd) != 0) {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
        unlink(tmp.c_str());
        return false;
    }
    if (rename(tmp.c_str(), path) != 0) {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
        unlink(tmp.c_str());
        return false;
    }
    return true;
}
