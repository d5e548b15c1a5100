// "palette.dat" as the engine reads it at start-up (initengine), then the
// tables made from it: the brightness curve over the palette and a shade
// table made by colour matching against it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/internal.h"
#include "fuzz/fuzzsupport.h"
#include "platform/sdl_driver.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privatefolder();
    if (_platform_init(0, nullptr, "fuzz", "fuzz") != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("palette.dat", data, size);
    initengine();
    if (paletteloaded == 0) return 0;
    if (numpalookups <= 0 || palookup[0] == nullptr || transluc == nullptr) {
        std::fprintf(stderr, "palette: taken without its tables\n");
        std::abort();
    }
    setbrightness((uint8_t)(size & 15), palette);
    uint8_t remap[256];
    for (int32_t i = 0; i < 256; i++) remap[i] = (uint8_t)(255 - i);
    makepalookup(1, remap, 20, 30, 40, 1);
    makepalookup(2, remap, 0, 0, 0, 1);
    return 0;
}
