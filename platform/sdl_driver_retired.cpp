// Entry points of the old display library that have no meaning here; a
// caller reaching one is a bug worth stopping for.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl_driver.h"

void setvesa(int32_t, int32_t)
{
    fprintf(stderr, "setvesa() called in SDL driver!\n");
    exit(23);
}

void drawpixels(intptr_t, uint16_t)
{
    fprintf(stderr, "Blargh!");
    exit(91);
}

void drawpixelses(intptr_t, uint32_t)
{
    fprintf(stderr, "Blargh!");
    exit(91);
}
