// Headless platform: no display, no devices. Grows with the interface.
#include "platform/sdl_driver.h"

#include <cstdio>
#include <cstdlib>

void setvmode(int32_t mode)
{
    if (mode == 3 || mode == 0x13) return;
    fprintf(stderr, "setvmode(0x%x) is unsupported in SDL driver.\n", (unsigned)mode);
    exit(13);
}
