// Headless backend, start-up and shut-down: nothing to open, but the same
// answers a display library gives (an error text, version numbers, a driver
// name) and the failures a test asks for.
#include <cstdio>

#include "platform/null/nulldriver.h"
#include "platform/null/nullstate.h"
#include "platform/backend.h"

nullstate nulls;

void null_failinit(bool fail) { nulls.failinit = fail; }

void null_seterror(const char *text) { snprintf(nulls.error, sizeof nulls.error, "%s", text); }

bool null_videoup() { return nulls.videoup; }

bool backend_init()
{
    if (nulls.failinit) {
        null_seterror("null driver asked to fail");
        return false;
    }
    nulls.videoup = true;
    nulls.splash = false;  // until this start-up shows one
    return true;
}

void backend_quit()
{
    backend_removetimer();
    backend_joyquit();
    backend_quitvideo();
}

const char *backend_error() { return nulls.error; }

void backend_clearerror() { nulls.error[0] = '\0'; }

// The null driver stands in for the display library the layer was written
// against, and reports that version.
void backend_compiledversion(int32_t *major, int32_t *minor, int32_t *patch)
{
    *major = 1;
    *minor = 2;
    *patch = 13;
}

void backend_linkedversion(int32_t *major, int32_t *minor, int32_t *patch)
{
    backend_compiledversion(major, minor, patch);
}

const char *backend_videodrivername() { return nulls.videoup ? "null" : nullptr; }
