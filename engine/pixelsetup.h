// The set-up calls of the pixel primitives that start-up and palette loading
// make: the shade table and translucency table they draw through, and their
// start-up hook. Until the primitives are part of the build their header is
// absent and the calls are weak references, skipped while nothing defines
// them; once the header is there it declares them and the calls are plain.
#pragma once
#include <cstdint>

#if __has_include("engine/a.h")
#include "engine/a.h"

inline void pixelsetup_palookup(uint8_t *pal) { setpalookupaddress(pal); }
inline void pixelsetup_transluc(uint8_t *table) { fixtransluscence(table); }
inline void pixelsetup_start() { mmxoverlay(); }

#else
void setpalookupaddress(uint8_t *pal) __attribute__((weak));
void fixtransluscence(uint8_t *table) __attribute__((weak));
int32_t mmxoverlay() __attribute__((weak));

inline void pixelsetup_palookup(uint8_t *pal)
{
    if (setpalookupaddress != nullptr) setpalookupaddress(pal);
}
inline void pixelsetup_transluc(uint8_t *table)
{
    if (fixtransluscence != nullptr) fixtransluscence(table);
}
inline void pixelsetup_start()
{
    if (mmxoverlay != nullptr) mmxoverlay();
}
#endif
