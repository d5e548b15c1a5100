// Events reach the engine only here, on the main thread: inside _nextpage,
// _handle_events and _idle.
#include <cstdlib>

#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Drains the backend's event queue and hands key, motion and button events to their filters. A
// quit event ends the program, unless a hold is on: then it is only noted, for _quitrequested to
// report.
static bool quitheld, quitasked;

void _holdquit(bool hold)
{
    quitheld = hold;
    // Cleared when a hold ends as well, so _quitrequested must be read before that call.
    quitasked = false;
}

bool _quitrequested() { return quitasked; }

void _event_filter(const platform_event *ev)
{
    switch (ev->type) {
    case EVENT_KEYDOWN:
    case EVENT_KEYUP: _key_filter(ev); break;
    case EVENT_MOUSEMOTION:
    case EVENT_JOYBALLMOTION: _motion_filter(ev); break;
    case EVENT_BUTTONDOWN:
    case EVENT_BUTTONUP: _button_filter(ev); break;
    case EVENT_QUIT:
        if (quitheld) {
            quitasked = true;
            break;
        }
        shutdownexit(0);
    case EVENT_OTHER: break;
    }
}

void _handle_events()
{
    platform_event ev;
    while (backend_pollevent(&ev)) _event_filter(&ev);
}

void _idle()
{
    if (backend_hassurface()) _handle_events();
    backend_delay(1);
}
