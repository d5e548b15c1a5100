// Group files: the directory read by initgroupfile, then every entry opened
// by its name and read through kread, klseek and the little-endian readers.
// What an entry yields must be the bytes the directory places it at.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/cache1d.h"
#include "fuzz/fuzzsupport.h"

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "group: %s\n", what);
        std::abort();
    }
}

// Reads the whole entry in pieces of growing size and compares it with the
// input's own bytes at the place the directory gives.
void readentry(int32_t h, const uint8_t *expect, int32_t size)
{
    static uint8_t buf[4096];
    int32_t pos = 0, piece = 1;
    while (pos < size) {
        const int32_t want = piece < (int32_t)sizeof buf ? piece : (int32_t)sizeof buf;
        const int32_t got = kread(h, buf, want);
        check(got > 0 && got <= want && pos + got <= size, "kread gave a wrong count");
        check(std::memcmp(buf, expect + pos, (size_t)got) == 0, "kread gave other bytes");
        pos += got;
        piece = piece * 3 + 1;
    }
    check(kread(h, buf, 16) == 0, "kread past the end gave bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("fuzz.grp", data, size);
    numgroupfiles = 0;
    if (initgroupfile("fuzz.grp") < 0) return 0;
    const int32_t n = gnumfiles[0];
    const int64_t contents = 16 * ((int64_t)n + 1);
    for (int32_t i = 0; i < n; i++) {
        char name[13];
        std::memcpy(name, &gfilelist[0][i * 16], 12);
        name[12] = 0;
        // A name a later entry shares opens that later entry.
        const int32_t h = kopen4load(name, 1);
        check(h >= 0, "an entry's own name does not open it");
        const int32_t entry = filehan[h];
        const int32_t size1 = gfileoffs[0][entry + 1] - gfileoffs[0][entry];
        check(kfilelength(h) == size1, "kfilelength differs from the directory");
        check(contents + gfileoffs[0][entry] + size1 <= (int64_t)size, "entry past the file");
        const uint8_t *expect = data + contents + gfileoffs[0][entry];
        readentry(h, expect, size1);

        // Seeks from each origin, then the readers of one value.
        check(klseek(h, size1 / 2, SEEK_SET) == size1 / 2, "klseek from the start");
        check(klseek(h, -(size1 / 4), SEEK_CUR) == size1 / 2 - size1 / 4, "klseek from here");
        check(klseek(h, -1, SEEK_END) == size1 - 1 || size1 == 0, "klseek from the end");
        uint32_t v = 0;
        if (size1 >= 4) {
            klseek(h, 0, SEEK_SET);
            check(kread32(h, &v) == 1, "kread32 of a whole value");
            const uint32_t le = (uint32_t)expect[0] | ((uint32_t)expect[1] << 8) | ((uint32_t)expect[2] << 16) |
                                ((uint32_t)expect[3] << 24);
            check(v == le, "kread32 is not little-endian");
        }
        klseek(h, size1, SEEK_SET);
        check(kread16(h, &v) == 0, "kread16 past the end");
        kclose(h);
    }
    uninitgroupfile();
    // uninitgroupfile closes the slots but keeps their count; each input
    // starts again at slot 0.
    numgroupfiles = 0;
    return 0;
}
