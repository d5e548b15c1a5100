/*
 * Fills one buffer with all the tables, each at its fixed offset; the first step that fails ends
 * the build and leaves the buffer partly filled.
 */
#include "tools/mktables/tablesfile.h"

#include <cstring>
#include <string>

#include "tools/glyphs/glyphs.h"
#include "tools/mktables/bright.h"
#include "tools/mktables/trig.h"

namespace {

void put16(uint8_t *p, int16_t v)
{
    // Going through unsigned gives negative values their two's complement bytes: -2 is stored as
    // fe ff.
    uint16_t u = (uint16_t)v;
    p[0] = (uint8_t)(u & 0xff);
    p[1] = (uint8_t)(u >> 8);
}

}  // namespace

int32_t buildtables(const char *fontdir, uint8_t out[tablesfilesize], char *err, size_t errsize)
{
    std::memset(out, 0, tablesfilesize);

    int16_t sine[2048], atan[640];
    if (makesintable(sine, err, errsize) || makeradarang(atan, err, errsize)) return -1;
    for (int32_t i = 0; i < 2048; i++) put16(out + sintableoffset + 2 * i, sine[i]);
    for (int32_t i = 0; i < 640; i++) put16(out + radarangoffset + 2 * i, atan[i]);

    std::string dir = fontdir;
    // An empty folder name stays empty, so the files are then sought in the current directory.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (readglyphs((dir + "textfont.txt").c_str(), textfontlayout, out + textfontoffset, err, errsize) ||
        readglyphs((dir + "smallfont.txt").c_str(), smallfontlayout, out + smallfontoffset, err, errsize))
        return -1;

    uint8_t bri[16][64];
    makebritable(bri);
    // Sixteen rows of 64 bytes from 7424 end exactly at 8448.
    for (int32_t r = 0; r < 16; r++) std::memcpy(out + britableoffset + 64 * r, bri[r], 64);
    return 0;
}
