// Voxel models: the file through qloadkvx, and a model it takes drawn with
// drawvox from near and far (so that more than one level of detail is
// walked), upright and turned, and seen from above.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/render/voxeldraw.h"
#include "files/cache1d.h"
#include "fuzz/fuzzsupport.h"
#include "platform/sdl_driver.h"

namespace {

constexpr int32_t MODEL = 7;
alignas(16) uint8_t cachemem[4 << 20];
int16_t um[MAXVIEWCOLS], dm[MAXVIEWCOLS];

void drawfrom(int32_t dist, int32_t ang, int32_t horiz)
{
    drawrooms(-dist, 0, -8192, 0, horiz, 0);
    for (int32_t i = 0; i < xdimen; i++) {
        um[i] = 0;
        dm[i] = (int16_t)ydimen;
    }
    spritetype s{};
    s.cstat = 48;
    s.picnum = MODEL;
    s.xrepeat = s.yrepeat = 64;
    s.ang = (int16_t)ang;
    s.owner = -1;
    s.sectnum = -1;
    drawvox(s, um, dm);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privatefolder();
    if (_platform_init(0, nullptr, "fuzz", "fuzz") != 0) std::abort();
    initengine();
    if (setgamemode(1, 320, 200) != 0) std::abort();
    numsectors = 0;
    visibility = 0;
    setaspect(65536, 65536);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("fuzz.kvx", data, size);
    // A fresh cache for each model: the levels are locked for good.
    for (intptr_t &p : voxoff[MODEL]) p = 0;
    initcache((intptr_t)cachemem, sizeof(cachemem));
    qloadkvx(MODEL, "fuzz.kvx");
    if (voxoff[MODEL][0] == 0) return 0;
    drawfrom(1024, 0, 100);
    drawfrom(1024, 700, 60);
    drawfrom(40000, 300, 100);
    drawfrom(200, 1500, 300);
    return 0;
}
