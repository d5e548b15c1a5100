// The cache allocator: one big block tiled by a table of entries in address
// order. Room is made by evicting the entries that are cheapest to lose
// according to their owners' lock bytes; an evicted owner finds its pointer
// nulled and reloads on demand.
#include "files/cache1d.h"

#include "platform/compat/fatal.h"

#include <cstdlib>
#include <cstring>

cactype cac[MAXCACHEOBJECTS];
int32_t cacnum = 0;
intptr_t cachestart = 0;
int32_t cachesize = 0;
uint8_t zerochar = 0;
int32_t lockrecip[200];
int32_t agecount = 0;
int32_t cachecount = 0;

void initcache(intptr_t dacachestart, int32_t dacachesize)
{
    for (int32_t k = 1; k < 200; k++) lockrecip[k] = (1 << 28) / (200 - k);
    cachestart = dacachestart;
    cachesize = dacachesize;
    cac[0].hand = nullptr;
    cac[0].leng = cachesize;
    cac[0].lock = &zerochar;
    cacnum = 1;
    // Past the end, so that the first aging step starts at the last entry.
    agecount = MAXCACHEOBJECTS;
}

static void removeentries(int32_t first, int32_t n)
{
    if (n <= 0) return;
    memmove(&cac[first], &cac[first + n], (size_t)(cacnum - first - n) * sizeof(cactype));
    cacnum -= n;
}

static void insertfreeentry(int32_t at, int32_t leng)
{
    if (cacnum >= MAXCACHEOBJECTS) reportandexit("Too many objects in cache! (cacnum > MAXCACHEOBJECTS)\n");
    memmove(&cac[at + 1], &cac[at], (size_t)(cacnum - at) * sizeof(cactype));
    cac[at].hand = nullptr;
    cac[at].leng = leng;
    cac[at].lock = &zerochar;
    cacnum++;
}

// Cost of evicting what lies from entry z onward until newbytes are covered;
// -1 when a lock of 200 or more is in the way or the cost reaches bestval.
static int64_t placecost(int32_t z, int32_t newbytes, int64_t bestval)
{
    int64_t daval = 0;
    int32_t covered = 0;
    for (int32_t zz = z; covered < newbytes; zz++) {
        if (zz >= cacnum) return -1;
        covered += cac[zz].leng;
        const int32_t k = *cac[zz].lock;
        if (k == 0) continue;
        if (k >= 200) return -1;
        daval += (((int64_t)cac[zz].leng + 65536) * lockrecip[k]) >> 32;
        if (daval >= bestval) return -1;
    }
    return daval;
}

void allocache(intptr_t *newhandle, int32_t newbytes, uint8_t *newlockptr)
{
    // A negative request is refused as too big (rounding would otherwise turn
    // small negative sizes into 0), and an empty one still gets 16 bytes so
    // that no entry ever has length 0.
    uint32_t rounded = (uint32_t)newbytes;
    if (newbytes >= 0) rounded = (rounded + 15) & ~15u;
    if (rounded == 0) rounded = 16;
    if (cachesize < 0 || rounded > (uint32_t)cachesize) {
        printf("Cachesize: %ld\n", (long)cachesize);
        printf("*Newhandle: 0x%lx, Newbytes: %ld, *Newlock: %d\n", (unsigned long)(uintptr_t)newhandle,
               (long)(int32_t)rounded, (int)*newlockptr);
        reportandexit("BUFFER TOO BIG TO FIT IN CACHE!\n");
    }
    newbytes = (int32_t)rounded;

    if (*newlockptr == 0) reportandexit("ALLOCACHE CALLED WITH LOCK OF 0!\n");

    // The cheapest place, scanning from the top down; a free place ends the
    // search at once, and among equal costs the higher address wins.
    int64_t bestval = 0x7fffffff;
    int32_t bestz = -1, besto = 0;
    int32_t o1 = cachesize;
    for (int32_t z = cacnum - 1; z >= 0; z--) {
        o1 -= cac[z].leng;
        if ((int64_t)o1 + newbytes > cachesize) continue;
        const int64_t daval = placecost(z, newbytes, bestval);
        if (daval < 0) continue;
        bestz = z;
        besto = o1;
        bestval = daval;
        if (daval == 0) break;
    }
    if (bestz < 0) reportandexit("CACHE SPACE ALL LOCKED UP!\n");

    int32_t covered = 0, zz = bestz;
    for (; covered < newbytes; zz++) {
        if (*cac[zz].lock != 0 && cac[zz].hand != nullptr) *cac[zz].hand = 0;
        covered += cac[zz].leng;
    }
    const int32_t excess = covered - newbytes;

    removeentries(bestz + 1, zz - bestz - 1);
    cac[bestz].hand = newhandle;
    cac[bestz].leng = newbytes;
    cac[bestz].lock = newlockptr;
    *newhandle = cachestart + besto;
    cachecount++;

    if (excess == 0) return;
    if (bestz == cacnum - 1 || *cac[bestz + 1].lock != 0)
        insertfreeentry(bestz + 1, excess);
    else
        cac[bestz + 1].leng += excess;
}

void suckcache(intptr_t suckptr)
{
    for (int32_t i = 0; i < cacnum; i++) {
        if (cac[i].hand == nullptr || *cac[i].hand != suckptr) continue;
        if (*cac[i].lock != 0) *cac[i].hand = 0;
        cac[i].hand = nullptr;
        cac[i].lock = &zerochar;
        if (i > 0 && *cac[i - 1].lock == 0) {
            cac[i - 1].leng += cac[i].leng;
            removeentries(i, 1);
            i--;
        } else if (i < cacnum - 1 && *cac[i + 1].lock == 0) {
            cac[i + 1].leng += cac[i].leng;
            removeentries(i, 1);
            i--;
        }
    }
}

void agecache()
{
    if (cacnum <= 0) return;
    if (agecount >= cacnum || agecount < 0) agecount = cacnum - 1;
    for (int32_t cnt = cacnum / 16; cnt >= 0; cnt--) {
        uint8_t *lock = cac[agecount].lock;
        if (*lock >= 2 && *lock <= 199) (*lock)--;
        agecount--;
        if (agecount < 0) agecount = cacnum - 1;
    }
}

// The table goes out first, while every owner's pointer is still what it
// was; the way out then restores the video mode (among its other steps)
// before the error line.
void reportandexit(const char *errormessage)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < cacnum; i++) {
        printf("%ld- ", (long)i);
        printf("ptr: 0x%lx, ", (unsigned long)(cac[i].hand != nullptr ? (uintptr_t)*cac[i].hand : 0));
        printf("leng: %ld, ", (long)cac[i].leng);
        printf("lock: %d\n", (int)*cac[i].lock);
        sum = (int32_t)((uint32_t)sum + (uint32_t)cac[i].leng);
    }
    printf("Cachesize = %ld\n", (long)cachesize);
    printf("Cacnum = %ld\n", (long)cacnum);
    printf("Cache length sum = %ld\n", (long)sum);
    char message[256];
    snprintf(message, sizeof(message), "ERROR: %s", errormessage);
    fatal(EXITNOROOM, message, stdout);
}
