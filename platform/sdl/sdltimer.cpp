// SDL backend, clock: the periodic timer runs on SDL's timer thread, which
// does nothing but reach the game's timerhandler.
#include <SDL.h>

#include "platform/backend.h"

static SDL_TimerID primary_timer;

// Asks for the same period again, so the clock keeps 100 periods a second
// whatever SDL does with shorter requests.
static Uint32 timercallback(Uint32 interval, void *)
{
    _timer_catcher();
    return interval;
}

bool backend_addtimer()
{
    primary_timer = SDL_AddTimer(10, timercallback, nullptr);
    return primary_timer != nullptr;
}

void backend_removetimer()
{
    if (primary_timer == nullptr) return;
    SDL_RemoveTimer(primary_timer);
    primary_timer = nullptr;
}

uint32_t backend_getticks() { return SDL_GetTicks(); }

void backend_delay(uint32_t ms) { SDL_Delay(ms); }
