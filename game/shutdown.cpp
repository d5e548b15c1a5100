// Shut-down, the reverse of start-up. Every way out runs a stretch of the
// same numbered steps, always in this order.
#include <cstdio>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/game.h"
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"

void shutdowngame(int32_t first, int32_t last)
{
    for (int32_t step = first; step <= last; step++) switch (step) {
        case 1:
            offshutdown(sendlogoff);
            sendlogoff();
            break;
        case 2: musicoff(); break;
        case 3: uninitmultiplayers(); break;
        case 4: uninittimer(); break;
        case 5: uninitkeys(); break;
        case 6: uninitengine(); break;
        case 7: uninitsb(); break;
        case 8: uninitgroupfile(); break;
        case 9: setvmode(3); break;
        case 10:
            if (stereomode) {
                printf("stereowidth was: %ld\n", (long)stereowidth);
                printf("stereopixelwidth was: %ld\n", (long)stereopixelwidth);
            }
            break;
        default: break;
        }
}
