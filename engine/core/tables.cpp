// The engine's lookup tables, their construction and "tables.dat", plus the
// two helpers that read them at run time (getangle) or own a global
// (krand).
#include <cstdint>
#include <cstdio>

#include "engine/internal.h"
#include "files/cache1d.h"

uint16_t sqrtable[4096];
uint16_t shlookup[4096 + 256];
int32_t reciptable[2048];
int32_t fpuasm;

int16_t sintable[2048];
int16_t radarang[1280];
int32_t lowrecip[1024];
const uint8_t pow2char[8] = {1, 2, 4, 8, 16, 32, 64, 128};
const int32_t pow2long[32] = {
    1,       2,       4,        8,        16,       32,        64,        128,       256,        512,        1024,
    2048,    4096,    8192,     16384,    32768,    65536,     131072,    262144,    524288,     1048576,    2097152,
    4194304, 8388608, 16777216, 33554432, 67108864, 134217728, 268435456, 536870912, 1073741824, 2147483647,
};
uint8_t textfont[1024], smalltextfont[1024];
uint8_t britable[16][64];
int32_t randomseed;
uint8_t tablesloaded;

// Reads count little-endian 16-bit values; stops at the first one the file
// cannot supply, so a short file leaves the rest of the table untouched.
static void readshorts(int32_t fil, int16_t *dest, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        int16_t v;
        if (kread16(fil, &v) != 1) return;
        dest[i] = v;
    }
}

static char tablesproblem[80];

const char *tableserror() { return tablesproblem[0] != 0 ? tablesproblem : nullptr; }

void loadtables()
{
    if (tablesloaded) return;

    // k counts the base-4 digits of i: it steps up whenever i reaches the
    // next power of four, so that i >> 2k always lands in the 12-bit table.
    int32_t k = 0, nextpow4 = 1;
    for (int32_t i = 0; i < 4096; i++) {
        if (i == nextpow4) {
            k++;
            nextpow4 <<= 2;
        }
        sqrtable[i] = (uint16_t)(msqrtasm((i << 18) + (1 << 17)) << 1);
        shlookup[i] = (uint16_t)((k << 1) + ((10 - k) << 8));
        if (i < 256) shlookup[4096 + i] = (uint16_t)(((k + 6) << 1) + ((4 - k) << 8));
    }

    for (int32_t i = 0; i < 2048; i++) reciptable[i] = divscale30(2048, i + 2048);

    // What the tables take: sines, half the arctangent table, two fonts and
    // the brightness curves.
    constexpr int32_t tablesbytes = 2048 * 2 + 640 * 2 + 1024 * 3;
    tablesproblem[0] = 0;
    int32_t fil = kopen4load("tables.dat", 0);
    if (fil == -1) {
        snprintf(tablesproblem, sizeof(tablesproblem), "tables.dat: not found");
    } else if (const int32_t length = kfilelength(fil); length < tablesbytes) {
        snprintf(tablesproblem, sizeof(tablesproblem), "tables.dat: too short: %ld bytes wanted, %ld there",
                 (long)tablesbytes, (long)length);
    }
    if (fil != -1) {
        readshorts(fil, sintable, 2048);
        readshorts(fil, radarang, 640);
        for (int32_t i = 0; i < 640; i++) radarang[1279 - i] = (int16_t)-radarang[i];
        kread(fil, textfont, 1024);
        kread(fil, smalltextfont, 1024);
        kread(fil, britable, 1024);
        kclose(fil);
    }

    tablesloaded = 1;
}

int32_t getangle(int32_t xvect, int32_t yvect)
{
    if ((xvect | yvect) == 0) return 0;
    if (xvect == 0) return 512 + ((yvect < 0) << 10);
    if (yvect == 0) return (xvect < 0) << 10;
    if (xvect == yvect) return 256 + ((xvect < 0) << 10);
    if (xvect == wneg(yvect)) return 768 + ((yvect < 0) << 10);

    // Magnitudes are compared unsigned: klabs(INT32_MIN) stays negative, and
    // a signed comparison would let the quotient below reach 160 or more
    // and index outside radarang.
    uint32_t ax = (uint32_t)klabs(xvect), ay = (uint32_t)klabs(yvect);
    if (ay < ax) return ((radarang[640 + scale(160, yvect, xvect)] >> 6) + ((xvect < 0) << 10)) & 2047;
    return ((radarang[640 - scale(160, xvect, yvect)] >> 6) + 512 + ((yvect < 0) << 10)) & 2047;
}

int32_t krand()
{
    randomseed = wadd(wmul(randomseed, 27584621), 1);
    return (int32_t)((uint32_t)randomseed >> 16);
}
