// Headless backend, input: events the caller injects wait in a queue until
// the layer polls them, exactly as display events would.
#include "platform/null/nulldriver.h"
#include "platform/null/nullstate.h"
#include "platform/backend.h"

static void push(const platform_event &ev)
{
    if (nulls.eventcount >= NULLMAXEVENTS) return;  // a full queue drops, as a display queue does
    nulls.events[(nulls.eventhead + nulls.eventcount) % NULLMAXEVENTS] = ev;
    nulls.eventcount++;
}

void null_injectkey(int32_t sym, bool pressed, uint32_t mod)
{
    platform_event ev{};
    ev.type = pressed ? EVENT_KEYDOWN : EVENT_KEYUP;
    ev.sym = sym;
    ev.mod = mod;
    push(ev);
}

void null_injectmotion(int32_t x, int32_t y, int32_t xrel, int32_t yrel)
{
    platform_event ev{};
    ev.type = EVENT_MOUSEMOTION;
    ev.x = x;
    ev.y = y;
    ev.xrel = xrel;
    ev.yrel = yrel;
    push(ev);
}

void null_injectjoyball(int32_t xrel, int32_t yrel)
{
    platform_event ev{};
    ev.type = EVENT_JOYBALLMOTION;
    ev.xrel = xrel;
    ev.yrel = yrel;
    push(ev);
}

void null_injectbutton(uint8_t button, bool pressed)
{
    platform_event ev{};
    ev.type = pressed ? EVENT_BUTTONDOWN : EVENT_BUTTONUP;
    ev.button = button;
    push(ev);
}

void null_injectquit()
{
    platform_event ev{};
    ev.type = EVENT_QUIT;
    push(ev);
}

int32_t null_pendingevents() { return nulls.eventcount; }

bool backend_pollevent(platform_event *ev)
{
    if (nulls.eventcount == 0) return false;
    *ev = nulls.events[nulls.eventhead];
    nulls.eventhead = (nulls.eventhead + 1) % NULLMAXEVENTS;
    nulls.eventcount--;
    return true;
}
