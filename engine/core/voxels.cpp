// Voxel models: loading a model file's levels of detail into the cache.
//
// The drawer walks a level's column tables and slabs without any check of
// its own, so the whole file is read and every size and offset checked
// before the first cache block is taken; a file that fails is refused and
// the model's slot keeps what it had.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/internal.h"
#include "files/cache1d.h"

namespace {

// The palette every model file ends with; the loader never reads it.
constexpr int32_t PALETTEBYTES = 768;
// Slab tops and lengths are single bytes, and the drawer's tables are sized
// for 256 columns each way.
constexpr int32_t MAXVOXSIZ = 256;
constexpr int32_t HEADERBYTES = 24;

int32_t get32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

int32_t get16(const uint8_t *p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }

// Whether n bytes at d form a level the drawer can walk: sizes in range, the
// offset tables inside the level, every grid column's slabs inside the
// level and after the tables, each slab whole and inside the model's height.
bool levelok(const uint8_t *d, int32_t n)
{
    if (n < HEADERBYTES) return false;
    const int32_t xsiz = get32(d), ysiz = get32(d + 4), zsiz = get32(d + 8);
    if (xsiz < 1 || xsiz > MAXVOXSIZ || ysiz < 1 || ysiz > MAXVOXSIZ || zsiz < 1 || zsiz > MAXVOXSIZ) return false;
    const int64_t tables = HEADERBYTES + 4 * ((int64_t)xsiz + 1) + 2 * (int64_t)xsiz * (ysiz + 1);
    if (tables > n) return false;
    const uint8_t *xoffs = d + HEADERBYTES;
    const uint8_t *yoffs = xoffs + 4 * (xsiz + 1);
    for (int32_t x = 0; x < xsiz; x++) {
        const int64_t group = HEADERBYTES + (int64_t)get32(xoffs + 4 * x);
        for (int32_t y = 0; y < ysiz; y++) {
            const int64_t start = group + get16(yoffs + 2 * (x * (ysiz + 1) + y));
            const int64_t end = group + get16(yoffs + 2 * (x * (ysiz + 1) + y + 1));
            if (start < tables || end < start || end > n) return false;
            for (int64_t p = start; p < end;) {
                if (end - p < 3) return false;
                const int32_t top = d[p], leng = d[p + 1];
                if (top + leng > zsiz || end - p - 3 < leng) return false;
                p += 3 + leng;
            }
        }
    }
    return true;
}

}  // namespace

void qloadkvx(int32_t voxindex, const char *filename)
{
    if (voxindex < 0 || voxindex >= MAXVOXELS) return;
    // No cache yet (the tile files make it): nowhere to put the levels.
    if (cachesize <= 0) return;
    const int32_t fil = kopen4load(filename, 0);
    if (fil == -1) return;

    const int32_t lengtot = kfilelength(fil) - PALETTEBYTES;
    std::vector<uint8_t> file;
    if (lengtot > 0) {
        file.resize((size_t)lengtot);
        if (kread(fil, file.data(), lengtot) != lengtot) file.clear();
    }
    kclose(fil);
    if (file.empty()) return;

    // Pass 1: where the levels are, and whether each of them is sound.
    int32_t start[MAXVOXMIPS], leng[MAXVOXMIPS];
    int32_t levels = 0;
    int64_t lengcnt = 0;
    while (levels < MAXVOXMIPS && lengcnt < lengtot) {
        if (lengtot - lengcnt < 4) return;
        const int32_t n = get32(&file[(size_t)lengcnt]);
        if (n < 0 || n > lengtot - lengcnt - 4) return;
        if (!levelok(&file[(size_t)lengcnt + 4], n)) return;
        start[levels] = (int32_t)lengcnt + 4;
        leng[levels] = n;
        levels++;
        lengcnt += (int64_t)n + 4;
    }

    // Pass 2: into the cache, locked for the whole run.
    for (int32_t i = 0; i < levels; i++) {
        voxlock[voxindex][i] = 200;
        allocache(&voxoff[voxindex][i], leng[i], &voxlock[voxindex][i]);
        memcpy((void *)voxoff[voxindex][i], &file[(size_t)start[i]], (size_t)leng[i]);
    }
}
