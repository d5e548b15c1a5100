// The splash picture: "splash.bmp" from the working folder, shown in a
// frameless window until the first game mode replaces it. The file is read
// and checked here before the display library sees it: only a plain
// uncompressed BMP whose every byte its header promises is there, and whose
// colour numbers all name colours of its palette. A picture larger than the
// display shows its middle in a window of the display's size: a window
// beyond the screen would leave the game's window off the screen too, where
// the display library waits for ever to grab the mouse.
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

static constexpr int32_t FILEHEADERSIZ = 14;
static constexpr int32_t INFOHEADERSIZ = 40;  // the smallest header taken
static constexpr uint32_t UNCOMPRESSED = 0;

static uint32_t get16(const uint8_t *p) { return (uint32_t)(p[0] | (p[1] << 8)); }
static uint32_t get32(const uint8_t *p) { return get16(p) | (get16(p + 2) << 16); }

// The colour numbers of the rows of an 8, 4 or 1-bit picture, each below
// colours.
static bool indicesfit(const uint8_t *pix, int64_t pitch, int32_t w, int32_t h, int32_t bpp, uint32_t colours)
{
    for (int32_t y = 0; y < h; y++) {
        const uint8_t *row = pix + y * pitch;
        for (int32_t x = 0; x < w; x++) {
            const int32_t bit = x * bpp;
            const uint32_t v = (uint32_t)(row[bit >> 3] >> (8 - bpp - (bit & 7))) & ((1u << bpp) - 1);
            if (v >= colours) return false;
        }
    }
    return true;
}

bool splashpicture(const uint8_t *b, size_t n, int32_t *w, int32_t *h)
{
    if (n < (size_t)(FILEHEADERSIZ + INFOHEADERSIZ) || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t offset = get32(b + 10), infosize = get32(b + 14);
    const int32_t pw = (int32_t)get32(b + 18), ph = (int32_t)get32(b + 22);
    const uint32_t planes = get16(b + 26), bpp = get16(b + 28), compression = get32(b + 30);
    const uint32_t used = get32(b + 46);
    if (infosize < (uint32_t)INFOHEADERSIZ || infosize > n || planes != 1 || compression != UNCOMPRESSED) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    // A negative height is a picture stored top row first.
    const int64_t rows = ph < 0 ? -(int64_t)ph : ph;
    if (pw < 1 || pw > MAXSPLASHSIDE || rows < 1 || rows > MAXSPLASHSIDE) return false;

    uint32_t colours = 0;
    if (bpp <= 8) {
        colours = used != 0 ? used : 1u << bpp;
        if (colours > 1u << bpp) return false;
    } else if (used != 0) {
        return false;
    }
    const int64_t pitch = ((int64_t)pw * bpp + 31) / 32 * 4;
    if ((int64_t)offset < FILEHEADERSIZ + (int64_t)infosize + 4 * (int64_t)colours) return false;
    if ((int64_t)offset + pitch * rows > (int64_t)n) return false;
    if (bpp <= 8 && colours < 1u << bpp && !indicesfit(b + offset, pitch, pw, (int32_t)rows, (int32_t)bpp, colours))
        return false;
    *w = pw;
    *h = (int32_t)rows;
    return true;
}

splashview fitsplash(int32_t w, int32_t h, int32_t dw, int32_t dh)
{
    splashview v{w, h, 0, 0};
    if (dw > 0 && w > dw) v.w = dw, v.x = (w - dw) / 2;
    if (dh > 0 && h > dh) v.h = dh, v.y = (h - dh) / 2;
    return v;
}

// The whole of a regular file (a pipe or a device would keep start-up
// waiting), at most max bytes; empty when it cannot be read.
static std::vector<uint8_t> readregular(const char *name, size_t max)
{
    std::vector<uint8_t> bytes;
    const int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return bytes;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && (size_t)st.st_size <= max) {
        bytes.resize((size_t)st.st_size);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t r = read(fd, bytes.data() + got, bytes.size() - got);
            if (r <= 0) break;
            got += (size_t)r;
        }
        bytes.resize(got);
    }
    close(fd);
    return bytes;
}

// Room for the largest picture taken: 32 bits a pixel, its headers and palette.
static constexpr size_t MAXSPLASHBYTES = (size_t)MAXSPLASHSIDE * MAXSPLASHSIDE * 4 + 4096;

void set_splash()
{
    const std::vector<uint8_t> bytes = readregular("splash.bmp", MAXSPLASHBYTES);
    if (bytes.empty()) return;
    int32_t w, h;
    if (!splashpicture(bytes.data(), bytes.size(), &w, &h)) {
        sdldebug("splash.bmp is not a picture the splash can show; left out.");
        return;
    }
    int32_t dw, dh;
    backend_displaysize(&dw, &dh);
    const splashview v = fitsplash(w, h, dw, dh);
    if (backend_splash(bytes.data(), bytes.size(), v))
        sdldebug("Splash picture %dx%d shown as %dx%d.", (int)w, (int)h, (int)v.w, (int)v.h);
}
