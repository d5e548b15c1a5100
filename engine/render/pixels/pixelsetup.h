// The set-up calls of the pixel primitives that start-up and palette loading
// make: the shade table and translucency table they draw through, and their
// start-up hook.
#pragma once
#include <cstdint>

#include "engine/render/pixels/a.h"

inline void pixelsetup_palookup(uint8_t *pal) { setpalookupaddress(pal); }
inline void pixelsetup_transluc(uint8_t *table) { fixtransluscence(table); }
inline void pixelsetup_start() { mmxoverlay(); }
