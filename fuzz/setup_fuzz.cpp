// "setup.dat" through readsetup: a file it takes gives its first bytes as
// the options and the key table, one byte each, as they stand; one it
// refuses leaves both as they were.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzzsupport.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("setup.dat", data, size);
    uint8_t before[SETUPSIZE];
    std::memcpy(before, option, NUMOPTIONS);
    std::memcpy(before + NUMOPTIONS, keys, NUMKEYS);
    const int32_t r = readsetup("setup.dat");
    uint8_t after[SETUPSIZE];
    std::memcpy(after, option, NUMOPTIONS);
    std::memcpy(after + NUMOPTIONS, keys, NUMKEYS);
    const bool taken = size >= (size_t)SETUPSIZE;
    if (r != (taken ? 0 : -1) || std::memcmp(after, taken ? data : before, SETUPSIZE) != 0) {
        std::fprintf(stderr, "setup: %zu bytes read wrongly (returned %d)\n", size, r);
        std::abort();
    }
    return 0;
}
