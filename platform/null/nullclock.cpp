// Headless backend, clock: time stands still until the caller advances it;
// nothing sleeps.
#include "platform/null/nulldriver.h"
#include "platform/null/nullstate.h"
#include "platform/backend.h"

void null_advanceclock(int32_t ticks)
{
    for (int32_t i = 0; i < ticks; i++) {
        nulls.ticks += 10;
        if (nulls.timer) _timer_catcher();
    }
}

bool null_timerrunning() { return nulls.timer; }

void null_failtimer(bool fail) { nulls.failtimer = fail; }

bool backend_addtimer()
{
    if (nulls.failtimer) {
        null_seterror("null driver asked to fail the timer");
        return false;
    }
    nulls.timer = true;
    return true;
}

void backend_removetimer() { nulls.timer = false; }

uint32_t backend_getticks() { return nulls.ticks; }

// Waiting passes the time waited, and no more.
void backend_delay(uint32_t ms) { nulls.ticks += ms; }
