// The colour model: "palette.dat" with the shade table of palette 0 and the
// translucency table, further shade tables made on request, the nearest
// colour search through a coarse colour grid, and the brightness curve the
// palette passes through on its way to the display.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/pixels/pixelsetup.h"
#include "engine/internal.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

uint8_t palette[768];
int16_t numpalookups;
uint8_t *palookup[MAXPALOOKUPS];
uint8_t *transluc;
int32_t curbrightness;
uint8_t paletteloaded;
int32_t globalpal;
uint8_t *globalpalwritten;
uint8_t permanentlock = 255;

int32_t rdist[129], gdist[129], bdist[129];
uint8_t colhere[125];  // one bit for each of the 1000 cells
uint8_t colhead[1000];
int32_t colnext[256];
int32_t colscan[27];
const uint8_t coldist[8] = {0, 1, 2, 3, 4, 3, 2, 1};

// Where each table's memory came from: the general allocator (freed with
// free) or, when that refused, a permanent block of the cache. A table in
// the cache is delivered through a handle of the cache's own type and then
// copied into the real pointer; with the permanent lock the cache never
// writes the handle again.
static uint8_t palookupfromheap[MAXPALOOKUPS];
static intptr_t palookuphandle[MAXPALOOKUPS];
static uint8_t translucfromheap;
static intptr_t transluchandle;

static uint8_t *gettable(int32_t bytes, intptr_t *handle, uint8_t *fromheap)
{
    if (void *p = malloc((size_t)bytes)) {
        *fromheap = 1;
        return (uint8_t *)p;
    }
    *fromheap = 0;
    allocache(handle, bytes, &permanentlock);
    return (uint8_t *)*handle;
}

static void droptable(uint8_t **table, intptr_t *handle, uint8_t *fromheap)
{
    if (*table == nullptr) return;
    if (*fromheap)
        free(*table);
    else
        suckcache(*handle);
    *table = nullptr;
    *handle = 0;
    *fromheap = 0;
}

void resetpalookups()
{
    for (int32_t i = 0; i < MAXPALOOKUPS; i++) droptable(&palookup[i], &palookuphandle[i], &palookupfromheap[i]);
    globalpalwritten = nullptr;
}

void releasetransluc() { droptable(&transluc, &transluchandle, &translucfromheap); }

void forgetcachedtables()
{
    for (int32_t i = 0; i < MAXPALOOKUPS; i++) {
        if (palookup[i] != nullptr && !palookupfromheap[i]) {
            if (palookup[i] == globalpalwritten) globalpalwritten = nullptr;
            palookup[i] = nullptr;
            palookuphandle[i] = 0;
        }
    }
    if (palookup[0] == nullptr) paletteloaded = 0;
    if (transluc != nullptr && !translucfromheap) {
        transluc = nullptr;
        transluchandle = 0;
    }
}

// A colour level as an index into the distance tables: the tables cover
// levels 0..63, and a palette handed in by a caller may hold anything.
static inline int32_t level(int32_t v) { return v < 0 ? 0 : (v > 63 ? 63 : v); }

static inline int32_t gridcell(int32_t r, int32_t g, int32_t b) { return (r >> 3) * 64 + (g >> 3) * 8 + (b >> 3) + 73; }

void initfastcolorlookup(int32_t rscale, int32_t gscale, int32_t bscale)
{
    for (int32_t d = 0; d <= 64; d++) {
        const int32_t sq = d * d;
        rdist[64 + d] = rdist[64 - d] = wmul(sq, rscale);
        gdist[64 + d] = gdist[64 - d] = wmul(sq, gscale);
        bdist[64 + d] = bdist[64 - d] = wmul(sq, bscale);
    }

    memset(colhere, 0, sizeof(colhere));
    memset(colhead, 0, sizeof(colhead));
    // From the top down, so that every cell's chain starts at its lowest
    // palette index.
    for (int32_t i = 255; i >= 0; i--) {
        const uint8_t *p = &palette[i * 3];
        const int32_t n = gridcell(level(p[0]), level(p[1]), level(p[2]));
        if (colhere[n >> 3] & pow2char[n & 7])
            colnext[i] = colhead[n];
        else
            colnext[i] = -1;
        colhead[n] = (uint8_t)i;
        colhere[n >> 3] |= pow2char[n & 7];
    }

    int32_t i = 0;
    for (int32_t u = 0; u < 3; u++)
        for (int32_t v = 0; v < 3; v++)
            for (int32_t w = 0; w < 3; w++) colscan[i++] = u * 64 + v * 8 + w - 73;
    // The centre cell goes last in the table, which is scanned backwards.
    const int32_t t = colscan[13];
    colscan[13] = colscan[26];
    colscan[26] = t;
}

int32_t getclosestcol(int32_t r, int32_t g, int32_t b)
{
    r = level(r);
    g = level(g);
    b = level(b);
    const int32_t j = gridcell(r, g, b);

    // No colour outside the 3x3x3 cells around the target can be nearer
    // than this, so a match below it needs no wider search.
    int32_t mindist = rdist[72 + coldist[r & 7]];
    if (gdist[72 + coldist[g & 7]] < mindist) mindist = gdist[72 + coldist[g & 7]];
    if (bdist[72 + coldist[b & 7]] < mindist) mindist = bdist[72 + coldist[b & 7]];
    mindist++;

    int32_t retcol = -1;
    for (int32_t k = 26; k >= 0; k--) {
        const int32_t n = j + colscan[k];
        if ((colhere[n >> 3] & pow2char[n & 7]) == 0) continue;
        for (int32_t i = colhead[n]; i >= 0; i = colnext[i]) {
            const uint8_t *p = &palette[i * 3];
            int32_t dist = gdist[64 + level(p[1]) - g];
            if (dist >= mindist) continue;
            dist += rdist[64 + level(p[0]) - r];
            if (dist >= mindist) continue;
            dist += bdist[64 + level(p[2]) - b];
            if (dist >= mindist) continue;
            mindist = dist;
            retcol = i;
        }
    }
    if (retcol >= 0) return retcol;

    mindist = 0x7fffffff;
    for (int32_t i = 255; i >= 0; i--) {
        const uint8_t *p = &palette[i * 3];
        int32_t dist = gdist[64 + level(p[1]) - g];
        if (dist >= mindist) continue;
        dist += rdist[64 + level(p[0]) - r];
        if (dist >= mindist) continue;
        dist += bdist[64 + level(p[2]) - b];
        if (dist >= mindist) continue;
        mindist = dist;
        retcol = i;
    }
    return retcol;
}

static char paletteproblem[96];

const char *paletteerror() { return paletteproblem[0] != 0 ? paletteproblem : nullptr; }

// Refuses the file for the reason given; the tables stay as they were.
static void refusepalette(int32_t fil, const char *why)
{
    if (fil != -1) kclose(fil);
    snprintf(paletteproblem, sizeof(paletteproblem), "palette.dat: %s", why);
}

void loadpalette()
{
    if (paletteloaded) return;
    paletteproblem[0] = 0;

    const int32_t fil = kopen4load("palette.dat", 0);
    if (fil == -1) return refusepalette(fil, "not found");

    // Everything is checked before anything is kept, so that a malformed
    // file leaves the palette and the tables as they were. The drawing code
    // needs at least one shade row, and the file must hold every byte the
    // row count promises.
    uint8_t newpalette[768];
    int16_t newnumpalookups = 0;
    const int64_t length = kfilelength(fil);
    if (kread(fil, newpalette, 768) != 768 || kread16(fil, &newnumpalookups) != 1)
        return refusepalette(fil, "too short for a palette");
    char why[64];
    if (newnumpalookups <= 0) {
        snprintf(why, sizeof(why), "%ld shade rows, at least 1 wanted", (long)newnumpalookups);
        return refusepalette(fil, why);
    }
    if (length < 770 + (int64_t)newnumpalookups * 256 + 65536) {
        snprintf(why, sizeof(why), "too short for its %ld shade rows", (long)newnumpalookups);
        return refusepalette(fil, why);
    }
    const int32_t shadebytes = (int32_t)newnumpalookups * 256;

    droptable(&palookup[0], &palookuphandle[0], &palookupfromheap[0]);
    palookup[0] = gettable(shadebytes, &palookuphandle[0], &palookupfromheap[0]);
    releasetransluc();
    transluc = gettable(65536, &transluchandle, &translucfromheap);

    if (kread(fil, palookup[0], shadebytes) != shadebytes || kread(fil, transluc, 65536) != 65536) {
        droptable(&palookup[0], &palookuphandle[0], &palookupfromheap[0]);
        releasetransluc();
        return refusepalette(fil, "cannot be read");
    }
    kclose(fil);

    memcpy(palette, newpalette, sizeof(palette));
    numpalookups = newnumpalookups;
    globalpal = 0;
    globalpalwritten = palookup[globalpal];
    pixelsetup_palookup(globalpalwritten);
    pixelsetup_transluc(transluc);

    initfastcolorlookup(30, 59, 11);
    paletteloaded = 1;
}

void makepalookup(int32_t palnum, const uint8_t *remapbuf, int8_t r, int8_t g, int8_t b, uint8_t dastat)
{
    if (paletteloaded == 0) return;
    if (palnum < 0 || palnum >= MAXPALOOKUPS) return;

    const int32_t shadebytes = (int32_t)numpalookups * 256;
    if (palookup[palnum] == nullptr)
        palookup[palnum] = gettable(shadebytes, &palookuphandle[palnum], &palookupfromheap[palnum]);

    if (dastat == 0) return;
    if (((int32_t)r | (int32_t)g | (int32_t)b) & ~63) return;

    uint8_t *dst = palookup[palnum];
    if (r == 0 && g == 0 && b == 0) {
        // Row by row through a copy, so that remapping palette 0 onto
        // itself reads only the old row.
        uint8_t row[256];
        for (int32_t s = 0; s < numpalookups; s++) {
            memcpy(row, &palookup[0][s * 256], 256);
            for (int32_t i = 0; i < 256; i++) dst[s * 256 + i] = row[remapbuf != nullptr ? remapbuf[i] : i];
        }
        return;
    }

    for (int32_t s = 0; s < numpalookups; s++) {
        const int32_t palscale = divscale16(s, numpalookups);
        for (int32_t j = 0; j < 256; j++) {
            const uint8_t *p = &palette[(remapbuf != nullptr ? remapbuf[j] : j) * 3];
            const int32_t pr = p[0], pg = p[1], pb = p[2];
            dst[s * 256 + j] =
                (uint8_t)getclosestcol(pr + mulscale16(r - pr, palscale), pg + mulscale16(g - pg, palscale),
                                       pb + mulscale16(b - pb, palscale));
        }
    }
}

void setbrightness(uint8_t dabrightness, const uint8_t *dapal)
{
    curbrightness = dabrightness > 15 ? 15 : dabrightness;

    uint8_t entries[256 * 4];
    const uint8_t *curve = britable[curbrightness];
    for (int32_t i = 0; i < 256; i++) {
        entries[i * 4 + 0] = curve[level(dapal[i * 3 + 2])];
        entries[i * 4 + 1] = curve[level(dapal[i * 3 + 1])];
        entries[i * 4 + 2] = curve[level(dapal[i * 3 + 0])];
        entries[i * 4 + 3] = 0;
    }
    VBE_setPalette(0, 256, entries);
}
