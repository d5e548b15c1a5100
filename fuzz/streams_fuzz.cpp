// Compressed record streams. The first bytes choose a reader and the shape
// of the array it fills (element size and count); the rest is the stream.
// The array is allocated to its exact size, so that any write past it is
// seen. With the top bit of the first byte set the rest is instead the
// array itself: written with dfwrite, it must read back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/cache1d.h"
#include "fuzz/fuzzsupport.h"

namespace {

const int32_t sizes[8] = {1, 2, 4, 3, 8, 40, 44, LZWSIZE + 1};

int32_t readback(int32_t how, void *buf, int32_t dasizeof, int32_t count)
{
    if (how < 4) {
        const int32_t fil = kopen4load("fuzz.str", 0);
        if (fil < 0) std::abort();
        int32_t r;
        switch (how) {
        case 0: r = kdfread(buf, dasizeof, count, fil); break;
        case 1: r = kdfread8(buf, count, fil); break;
        case 2: r = kdfread16(buf, count, fil); break;
        default: r = kdfread32(buf, count, fil); break;
        }
        kclose(fil);
        return r;
    }
    FILE *f = std::fopen("fuzz.str", "rb");
    if (f == nullptr) std::abort();
    int32_t r;
    switch (how) {
    case 4: r = dfread(buf, dasizeof, count, f); break;
    case 5: r = dfread8(buf, count, f); break;
    case 6: r = dfread16(buf, count, f); break;
    default: r = dfread32(buf, count, f); break;
    }
    std::fclose(f);
    return r;
}

int32_t elemsize(int32_t how, int32_t dasizeof)
{
    switch (how & 3) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    default: return dasizeof;
    }
}

alignas(16) uint8_t cachemem[1 << 20];

}  // namespace

// The coder's work buffers come from the cache, which the game's art makes;
// here a block of our own.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    initcache((intptr_t)cachemem, sizeof cachemem);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    const int32_t how = data[0] & 7;
    const bool roundtrip = (data[0] & 128) != 0;
    const int32_t dasizeof = elemsize(how, sizes[(data[0] >> 3) & 7]);
    data += 3;
    size -= 3;

    if (roundtrip) {
        const int32_t count = (int32_t)(size / (size_t)dasizeof);
        if (count == 0) return 0;
        fuzz::privatefolder();
        FILE *f = std::fopen("fuzz.str", "wb");
        if (f == nullptr) std::abort();
        dfwrite(data, dasizeof, count, f);
        if (std::fclose(f) != 0) std::abort();
        std::vector<uint8_t> back((size_t)count * (size_t)dasizeof);
        const int32_t r = readback(how, back.data(), dasizeof, count);
        if (r != count || std::memcmp(back.data(), data, back.size()) != 0) {
            std::fprintf(stderr, "streams: %d elements of %d bytes did not read back (%d)\n", count, dasizeof, r);
            std::abort();
        }
        return 0;
    }

    // Arrays up to 4 MB: what the readers do with a chunk does not depend
    // on the array's size, and bigger ones only slow every run down.
    int32_t count = (int32_t)(data[-2] | (data[-1] << 8));
    if ((int64_t)count * dasizeof > (4 << 20)) count = (4 << 20) / dasizeof;
    fuzz::writefile("fuzz.str", data, size);
    std::vector<uint8_t> buf((size_t)count * (size_t)dasizeof);
    const int32_t r = readback(how, buf.empty() ? nullptr : buf.data(), dasizeof, count);
    if (r != count && r != -1) {
        std::fprintf(stderr, "streams: reader returned %d for %d elements\n", r, count);
        std::abort();
    }
    return 0;
}
