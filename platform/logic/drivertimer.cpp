// The game clock: a 10 ms periodic timer whose every period reaches the
// game's timerhandler, which adds one to totalclock.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

std::atomic<int32_t> totalclock;

static bool timerrunning;

void _timer_catcher() { timerhandler(); }

void inittimer()
{
    if (timerrunning) return;  // a second timer would run the clock at twice the rate
    backend_clearerror();
    if (!backend_addtimer()) {
        const char *why = backend_error();
        const std::string message = std::string("TORVASDL: -ERROR- Problem initializing primary timer!\n") +
                                    "TORVASDL:  Reason: [" + (why != nullptr ? why : "(null)") + "]\n";
        fatal(2, message.c_str());
    }
    timerrunning = true;
}

void uninittimer()
{
    if (!timerrunning) return;
    backend_removetimer();
    timerrunning = false;
}

uint32_t getticks() { return backend_getticks(); }
