// Entry points of the old display library that have no meaning here; a
// caller reaching one is a bug worth stopping for.
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"

void setvesa(int32_t, int32_t) { fatal(23, "setvesa() called in SDL driver!\n"); }

void drawpixels(intptr_t, uint16_t) { fatal(91, "Blargh!"); }

void drawpixelses(intptr_t, uint32_t) { fatal(91, "Blargh!"); }
