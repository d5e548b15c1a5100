// "tables.dat" as the engine reads it at start-up (initengine), then what
// is drawn and computed with it: text in both fonts, angles through the
// arctangent table, the brightness curves.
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
    initengine();
    if (setgamemode(1, 320, 200) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("tables.dat", data, size);
    tablesloaded = 0;
    initengine();
    char text[] = "The quick brown fox 0123456789 !?";
    printext256(0, 0, 31, -1, text, 0);
    printext256(4, 100, 31, 0, text, 1);
    for (int32_t a = -3; a <= 3; a++)
        for (int32_t b = -3; b <= 3; b++) getangle(a * 1000 + b, b * 977 - a);
    for (uint8_t b = 0; b < 16; b++) setbrightness(b, palette);
    return 0;
}
