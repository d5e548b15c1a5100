// Tiles in memory: the directories of the art files, the cache that holds
// tile pixels, on-demand loading, animation frames, and tiles the game makes
// or edits itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

int16_t tilesizx[MAXTILES], tilesizy[MAXTILES];
int32_t picanm[MAXTILES];
intptr_t waloff[MAXTILES];
uint8_t walock[MAXTILES];
uint8_t picsiz[MAXTILES];
uint8_t tilefilenum[MAXTILES];
int32_t tilefileoffs[MAXTILES];
uint8_t gotpic[(MAXTILES + 7) >> 3];

char artfilename[20];
int32_t numtilefiles;
int32_t artfil = -1, artfilnum = -1, artfilplc;
int32_t artversion, numtiles;
int32_t artsize;
uint8_t *pic;
int32_t totalclocklock;

static int32_t log2size(int32_t v)
{
    int32_t j = 15;
    while (j > 1 && (1 << j) > v) j--;
    return j;
}

static void setpicsiz(int32_t t) { picsiz[t] = (uint8_t)(log2size(tilesizx[t]) + (log2size(tilesizy[t]) << 4)); }

// Characters 5, 6 and 7 of the name carry the file number.
static void setartfilenum(int32_t k)
{
    artfilename[5] = (char)('0' + (k / 100) % 10);
    artfilename[6] = (char)('0' + (k / 10) % 10);
    artfilename[7] = (char)('0' + k % 10);
}

static int32_t get16(const uint8_t *p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }
static int32_t get32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

void dropcache()
{
    // Every owner of a block learns that it is gone, as if it were evicted;
    // tables that hold the cache's addresses in pointers of their own are
    // told separately.
    for (int32_t i = 0; i < cacnum; i++)
        if (*cac[i].lock != 0 && cac[i].hand != nullptr) *cac[i].hand = 0;
    forgetcachedtables();
    free(pic);
    pic = nullptr;
    // An empty cache: any allocation now fails through the cache's own
    // report instead of handing out freed memory.
    initcache(0, 0);
}

static char artproblem[96];

const char *arterror() { return artproblem[0] != 0 ? artproblem : nullptr; }

// Keeps the reason the first refused art file (named by artfilename) gave;
// returns result.
static int32_t refuseart(int32_t result, const char *why)
{
    if (artproblem[0] == 0) snprintf(artproblem, sizeof(artproblem), "%s: %s", artfilename, why);
    return result;
}

// Reads the header and directory of one art file. A file whose tile range
// leaves the table, whose directory or pixels run past its end, or that has
// a negative size is refused whole: 0 is returned and no tile changes.
// 1 when the tiles were taken, -1 for a version other than 1.
static int32_t readartdirectory(int32_t fil, int32_t k, int64_t *dasize)
{
    static uint8_t dir[MAXTILES * 8];
    uint8_t head[16];
    char why[64];

    const int64_t length = kfilelength(fil);
    if (kread(fil, head, 4) != 4) return refuseart(0, "too short for an art file");
    artversion = get32(&head[0]);
    if (artversion != 1) {
        snprintf(why, sizeof(why), "version %ld, this game reads version 1", (long)artversion);
        return refuseart(-1, why);
    }
    if (kread(fil, &head[4], 12) != 12) return refuseart(0, "too short for an art file");
    numtiles = get32(&head[4]);
    const int32_t localtilestart = get32(&head[8]);
    const int32_t localtileend = get32(&head[12]);

    if (localtilestart < 0 || localtileend >= MAXTILES || localtileend < localtilestart - 1) {
        snprintf(why, sizeof(why), "its tiles %ld..%ld are not within 0..%ld", (long)localtilestart, (long)localtileend,
                 (long)(MAXTILES - 1));
        return refuseart(0, why);
    }
    const int32_t n = localtileend - localtilestart + 1;
    if (16 + (int64_t)n * 8 > length) return refuseart(0, "its tile directory runs past the end of the file");
    if (n > 0 && kread(fil, dir, n * 8) != n * 8) return refuseart(0, "cannot be read");

    int64_t pixels = 0;
    for (int32_t i = 0; i < n; i++) {
        const int32_t x = get16(&dir[i * 2]), y = get16(&dir[n * 2 + i * 2]);
        if (x < 0 || y < 0) {
            snprintf(why, sizeof(why), "tile %ld has a negative size", (long)(localtilestart + i));
            return refuseart(0, why);
        }
        pixels += (int64_t)x * y;
    }
    if (16 + (int64_t)n * 8 + pixels > length) return refuseart(0, "its tile pictures run past the end of the file");

    int32_t offset = 16 + n * 8;
    for (int32_t i = 0; i < n; i++) {
        const int32_t t = localtilestart + i;
        tilesizx[t] = (int16_t)get16(&dir[i * 2]);
        tilesizy[t] = (int16_t)get16(&dir[n * 2 + i * 2]);
        picanm[t] = get32(&dir[n * 4 + i * 4]);
        tilefilenum[t] = (uint8_t)k;
        tilefileoffs[t] = offset;
        const int32_t size = tilesizx[t] * tilesizy[t];
        offset += size;
        *dasize += (size + 15) & ~15;
    }
    return 1;
}

int32_t loadpics(const char *filename)
{
    memset(artfilename, 0, sizeof(artfilename));
    strncpy(artfilename, filename, sizeof(artfilename) - 1);
    memset(picanm, 0, sizeof(picanm));
    memset(tilesizx, 0, sizeof(tilesizx));
    memset(tilesizy, 0, sizeof(tilesizy));
    artsize = 0;
    numtilefiles = 0;
    artproblem[0] = 0;

    // tilefilenum is one byte, so file numbers stop at 255.
    int64_t dasize = 0;
    for (int32_t k = 0; k < 256; k++) {
        setartfilenum(k);
        const int32_t fil = kopen4load(artfilename, 0);
        if (fil == -1) break;
        const int32_t r = readartdirectory(fil, k, &dasize);
        kclose(fil);
        if (r < 0) return -1;
        numtilefiles = k + 1;
    }
    // Room for all art at once when memory allows; the cache cannot be
    // larger than its 32-bit size field.
    if (dasize > 0x7ffffff0) dasize = 0x7ffffff0;
    artsize = (int32_t)dasize;

    memset(gotpic, 0, sizeof(gotpic));

    if (artfil != -1) kclose(artfil);
    artfil = -1;
    if (pic != nullptr) dropcache();
    int32_t dacachesize = artsize > 1048576 ? artsize : 1048576;
    while ((pic = (uint8_t *)malloc((size_t)dacachesize)) == nullptr) {
        dacachesize -= 65536;
        if (dacachesize < 65536) return -1;
    }
    const intptr_t start = ((intptr_t)pic + 15) & ~(intptr_t)15;
    const int32_t skipped = (int32_t)(start - (intptr_t)pic);
    initcache(start, (dacachesize - skipped) & ~15);

    for (int32_t t = 0; t < MAXTILES; t++) setpicsiz(t);

    artfilnum = -1;
    artfilplc = 0;
    return 0;
}

void loadtile(int16_t tilenume)
{
    const int32_t t = tilenume;
    if (t < 0 || t >= MAXTILES) return;
    const int32_t dasiz = tilesizx[t] * tilesizy[t];
    if (dasiz <= 0) return;

    if (tilefilenum[t] != artfilnum) {
        if (artfil != -1) kclose(artfil);
        artfilnum = tilefilenum[t];
        artfilplc = 0;
        setartfilenum(artfilnum);
        artfil = kopen4load(artfilename, 0);
        faketimerhandler();
    }

    if (waloff[t] == 0) {
        walock[t] = 199;
        allocache(&waloff[t], dasiz, &walock[t]);
    }
    uint8_t *dst = (uint8_t *)waloff[t];

    // A file that vanished or fails to deliver leaves the missing pixels at
    // 0 rather than at whatever the cache held, and is opened afresh next
    // time, since its read position is no longer known.
    int32_t got = 0;
    bool placed = artfil != -1;
    if (placed && artfilplc != tilefileoffs[t]) {
        placed = klseek(artfil, tilefileoffs[t] - artfilplc, 1) == tilefileoffs[t];
        faketimerhandler();
    }
    if (placed) {
        got = kread(artfil, dst, dasiz);
        if (got < 0) got = 0;
        faketimerhandler();
    }
    if (got < dasiz) {
        memset(dst + got, 0, (size_t)(dasiz - got));
        if (artfil != -1) kclose(artfil);
        artfil = -1;
        artfilnum = -1;
        artfilplc = 0;
        return;
    }
    artfilplc = tilefileoffs[t] + got;
}

int32_t animateoffs(int16_t tilenum, int16_t fakevar)
{
    (void)fakevar;
    if (tilenum < 0 || tilenum >= MAXTILES) return 0;
    const int32_t a = picanm[tilenum];
    const int32_t n = a & 63;
    if (n == 0) return 0;
    const int32_t i = totalclocklock >> ((a >> 24) & 15);
    switch ((a >> 6) & 3) {
    case 1: {
        const int32_t m = i % (n << 1);
        return m < n ? m : (n << 1) - m;
    }
    case 2: return i % (n + 1);
    case 3: return -(i % (n + 1));
    default: return 0;
    }
}

void setgotpic(uint32_t param)
{
    if (param >= (uint32_t)MAXTILES) return;
    if (walock[param] < 200) walock[param] = 199;
    gotpic[param >> 3] |= pow2char[param & 7];
}

intptr_t allocatepermanenttile(int16_t tilenume, int32_t xsiz, int32_t ysiz)
{
    const int32_t t = tilenume;
    // The sizes must fit the 16-bit size tables.
    if (xsiz <= 0 || ysiz <= 0 || xsiz > 32767 || ysiz > 32767 || t < 0 || t >= MAXTILES) return 0;

    // A block the tile already had would still name waloff[t] as its owner
    // and clear it when evicted: give it back first.
    if (waloff[t] != 0) suckcache(waloff[t]);
    walock[t] = 255;
    allocache(&waloff[t], xsiz * ysiz, &walock[t]);
    tilesizx[t] = (int16_t)xsiz;
    tilesizy[t] = (int16_t)ysiz;
    picanm[t] = 0;
    setpicsiz(t);
    return waloff[t];
}

// Makes a tile resident while another one must stay so: the other is held
// at a lock the cache will not evict for the duration.
static bool loadbeside(int32_t t, int32_t keep)
{
    if (waloff[t] != 0) return true;
    const uint8_t saved = walock[keep];
    if (saved < 200) walock[keep] = 254;
    loadtile((int16_t)t);
    walock[keep] = saved;
    return waloff[t] != 0 && waloff[keep] != 0;
}

static int32_t wrapped(int64_t v, int32_t n)
{
    int64_t m = v % n;
    return (int32_t)(m < 0 ? m + n : m);
}

void copytilepiece(int32_t tilenume1, int32_t sx1, int32_t sy1, int32_t xsiz, int32_t ysiz, int32_t tilenume2,
                   int32_t sx2, int32_t sy2)
{
    if (tilenume1 < 0 || tilenume1 >= MAXTILES || tilenume2 < 0 || tilenume2 >= MAXTILES) return;
    const int32_t xsiz1 = tilesizx[tilenume1], ysiz1 = tilesizy[tilenume1];
    const int32_t xsiz2 = tilesizx[tilenume2], ysiz2 = tilesizy[tilenume2];
    if (xsiz1 <= 0 || ysiz1 <= 0 || xsiz2 <= 0 || ysiz2 <= 0) return;

    if (waloff[tilenume1] == 0) loadtile((int16_t)tilenume1);
    if (!loadbeside(tilenume2, tilenume1)) return;
    if (waloff[tilenume1] == 0) return;
    const uint8_t *src = (const uint8_t *)waloff[tilenume1];
    uint8_t *dst = (uint8_t *)waloff[tilenume2];

    // Only the part of the rectangle that lands inside the destination is
    // walked; the source repeats, so its start follows by wrapping.
    const int64_t i0 = sx2 < 0 ? -(int64_t)sx2 : 0;
    const int64_t i1 = (int64_t)xsiz < (int64_t)xsiz2 - sx2 ? (int64_t)xsiz : (int64_t)xsiz2 - sx2;
    const int64_t j0 = sy2 < 0 ? -(int64_t)sy2 : 0;
    const int64_t j1 = (int64_t)ysiz < (int64_t)ysiz2 - sy2 ? (int64_t)ysiz : (int64_t)ysiz2 - sy2;
    if (i0 >= i1 || j0 >= j1) return;

    int32_t x1 = wrapped((int64_t)sx1 + i0, xsiz1);
    const int32_t y1start = wrapped((int64_t)sy1 + j0, ysiz1);
    for (int64_t i = i0; i < i1; i++) {
        const int32_t x2 = (int32_t)(sx2 + i);
        const uint8_t *scol = src + x1 * ysiz1;
        uint8_t *dcol = dst + x2 * ysiz2;
        int32_t y1 = y1start;
        for (int64_t j = j0; j < j1; j++) {
            const uint8_t c = scol[y1];
            if (c != 255) dcol[sy2 + j] = c;
            if (++y1 >= ysiz1) y1 = 0;
        }
        if (++x1 >= xsiz1) x1 = 0;
    }
}

void squarerotatetile(int16_t tilenume)
{
    const int32_t t = tilenume;
    if (t < 0 || t >= MAXTILES) return;
    const int32_t siz = tilesizx[t];
    if (siz != tilesizy[t] || siz <= 0) return;
    if (waloff[t] == 0) loadtile(tilenume);
    if (waloff[t] == 0) return;

    uint8_t *p = (uint8_t *)waloff[t];
    for (int32_t x = 1; x < siz; x++)
        for (int32_t y = 0; y < x; y++) {
            const uint8_t c = p[x * siz + y];
            p[x * siz + y] = p[y * siz + x];
            p[y * siz + x] = c;
        }
}
