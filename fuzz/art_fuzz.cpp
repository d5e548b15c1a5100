// Tile art: the directory through loadpics, then every tile it names
// brought in through loadtile. A file loadpics takes must deliver every
// tile whole (the pixels are checked against the file's own bytes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/internal.h"
#include "fuzz/fuzzsupport.h"

namespace {

void check(bool ok, const char *what, int32_t t)
{
    if (!ok) {
        std::fprintf(stderr, "art: tile %d: %s\n", t, what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("tiles000.art", data, size);
    if (loadpics("tiles000.art") != 0) return 0;
    for (int32_t t = 0; t < MAXTILES; t++) {
        if (tilesizx[t] <= 0 || tilesizy[t] <= 0) continue;
        check(tilefilenum[t] == 0, "from a file that is not there", t);
        const int64_t n = (int64_t)tilesizx[t] * tilesizy[t];
        check(tilefileoffs[t] >= 16 && tilefileoffs[t] + n <= (int64_t)size, "pixels past the file", t);
        loadtile((int16_t)t);
        check(waloff[t] != 0, "not resident after loadtile", t);
        check(std::memcmp((const void *)waloff[t], data + tilefileoffs[t], (size_t)n) == 0,
              "pixels differ from the file", t);
        animateoffs((int16_t)t, 0);
    }
    return 0;
}
