// Screenshots: the frame as a run-length coded 8-bit PCX file with the
// palette at the end, under the first free name of a numbered series. The
// file is created exclusively, so an existing picture is never overwritten.
// An inverted shot (Shift+F12) is the same picture in the negative colours.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

static uint8_t pcxheader[128];
static uint8_t tempbuf[8192];
static int32_t bufplc;

static void put16(uint8_t *p, int32_t v)
{
    p[0] = (uint8_t)(v & 255);
    p[1] = (uint8_t)((v >> 8) & 255);
}

static void makeheader(int32_t w, int32_t h)
{
    memset(pcxheader, 0, sizeof pcxheader);
    pcxheader[0] = 10;
    pcxheader[1] = 5;
    pcxheader[2] = 1;
    pcxheader[3] = 8;
    put16(pcxheader + 8, w - 1);
    put16(pcxheader + 10, h - 1);
    put16(pcxheader + 12, w);
    put16(pcxheader + 14, h);
    for (int32_t i = 0; i < 16; i++) {
        pcxheader[16 + i * 3 + 0] = (uint8_t)(8 * i);
        pcxheader[16 + i * 3 + 1] = (uint8_t)(8 * i);
        pcxheader[16 + i * 3 + 2] = (uint8_t)(8 * i);
    }
    pcxheader[65] = 1;
    put16(pcxheader + 66, w);
}

// Writes what is buffered; false when the file takes fewer bytes.
static bool flushbuf(int fd)
{
    int32_t done = 0;
    while (done < bufplc) {
        ssize_t n = write(fd, tempbuf + done, (size_t)(bufplc - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (int32_t)n;
    }
    bufplc = 0;
    return true;
}

static bool putbyte(int fd, uint8_t b)
{
    tempbuf[bufplc++] = b;
    return bufplc < 4096 || flushbuf(fd);
}

// The first name of the series that can be created: the four characters
// before the template's last four become 0000, 0001, ... 9999.
static int opennext(const char *templ, char *name, size_t size)
{
    size_t len = strlen(templ);
    if (len < 8 || len >= size) return -1;
    memcpy(name, templ, len + 1);
    for (int32_t n = 0; n <= 9999; n++) {
        name[len - 8] = (char)('0' + n / 1000);
        name[len - 7] = (char)('0' + n / 100 % 10);
        name[len - 6] = (char)('0' + n / 10 % 10);
        name[len - 5] = (char)('0' + n % 10);
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The largest colour component the palette holds (6 bits).
constexpr uint8_t MAXCOMPONENT = 63;

// inverted: the palette written as its negative, so that the picture shows
// in inverted colours while its pixels stay those of the frame.
static bool writepicture(int fd, bool inverted)
{
    const int32_t w = xdim, h = ydim;
    makeheader(w, h);
    bufplc = 0;
    for (int32_t i = 0; i < 128; i++)
        if (!putbyte(fd, pcxheader[i])) return false;

    const uint8_t *frame = (const uint8_t *)frameplace;
    for (int32_t y = 0; y < h; y++) {
        const uint8_t *row = frame + ylookup[y];
        for (int32_t x = 0; x < w;) {
            const uint8_t p = row[x];
            int32_t run = 1;
            while (run < 63 && x + run < w && row[x + run] == p) run++;
            if (run > 1 || p >= 192) {
                if (!putbyte(fd, (uint8_t)(192 + run))) return false;
            }
            if (!putbyte(fd, p)) return false;
            x += run;
        }
    }

    uint8_t pal[256 * 4];
    VBE_getPalette(0, 256, pal);
    if (!putbyte(fd, 12)) return false;
    for (int32_t i = 0; i < 256; i++)
        for (int32_t c : {2, 1, 0}) {  // red, green, blue
            const uint8_t v = pal[i * 4 + c];
            if (!putbyte(fd, (uint8_t)((inverted ? MAXCOMPONENT - v : v) * 4))) return false;
        }
    return flushbuf(fd);
}

int32_t screencapture(const char *_filename, uint8_t inverseit)
{
    if (_filename == nullptr || frameplace == 0 || xdim < 1 || ydim < 1) return -1;
    char name[4096];
    int fd = opennext(_filename, name, sizeof name);
    if (fd < 0) return -1;
    const bool ok = writepicture(fd, inverseit != 0);
    if (close(fd) != 0 || !ok) {
        unlink(name);  // ours, and unreadable: no half picture stays behind
        return -1;
    }
    return 0;
}
