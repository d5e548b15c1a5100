// SDL backend, input: SDL events as the layer's event records.
#include <SDL.h>

#include "platform/backend.h"

// Takes one event from SDL's queue per call and rewrites it as a platform_event, with fields the
// event does not use left at their defaults. On an empty queue it returns false and leaves ev
// untouched.
bool backend_pollevent(platform_event *ev)
{
    SDL_Event e;
    if (SDL_PollEvent(&e) == 0) return false;
    *ev = platform_event{};
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev->type = e.type == SDL_KEYDOWN ? EVENT_KEYDOWN : EVENT_KEYUP;
        ev->sym = (int32_t)e.key.keysym.sym;
        ev->mod = (uint32_t)e.key.keysym.mod;
        break;
    case SDL_MOUSEMOTION:
        ev->type = EVENT_MOUSEMOTION;
        ev->x = e.motion.x;
        ev->y = e.motion.y;
        ev->xrel = e.motion.xrel;
        ev->yrel = e.motion.yrel;
        break;
    case SDL_JOYBALLMOTION:
        ev->type = EVENT_JOYBALLMOTION;
        ev->xrel = e.jball.xrel;
        ev->yrel = e.jball.yrel;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ev->type = e.type == SDL_MOUSEBUTTONDOWN ? EVENT_BUTTONDOWN : EVENT_BUTTONUP;
        ev->button = e.button.button;
        break;
    case SDL_QUIT: ev->type = EVENT_QUIT; break;
    // Still reported as an event, so a caller that polls until false does not stop before the
    // queue is empty.
    default: ev->type = EVENT_OTHER; break;
    }
    return true;
}
