// SDL backend, joystick: one open stick at a time.
#include <SDL.h>

#include "platform/backend.h"

// Opens, reads and closes one SDL joystick through a single static handle. The subsystem has to be
// started before a stick is opened, and backend_joyupdate refreshes the state that the axis,
// button and hat reads return.
static SDL_Joystick *joystick;

bool backend_joyinit() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }

void backend_joyquit()
{
    // Comes first because the handle must be closed while the subsystem is still running.
    backend_joyclose();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int32_t backend_numjoysticks() { return SDL_NumJoysticks(); }

const char *backend_joyname(int32_t index) { return SDL_JoystickName(index); }

bool backend_joyopen(int32_t index)
{
    joystick = SDL_JoystickOpen(index);
    return joystick != nullptr;
}

void backend_joyclose()
{
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    // Makes backend_joyopened report false and a repeated close harmless.
    joystick = nullptr;
}

bool backend_joyopened() { return joystick != nullptr; }

void backend_joycounts(int32_t *axes, int32_t *buttons, int32_t *hats, int32_t *balls)
{
    *axes = SDL_JoystickNumAxes(joystick);
    *buttons = SDL_JoystickNumButtons(joystick);
    *hats = SDL_JoystickNumHats(joystick);
    *balls = SDL_JoystickNumBalls(joystick);
}

void backend_joyupdate() { SDL_JoystickUpdate(); }

int32_t backend_joyaxis(int32_t axis) { return SDL_JoystickGetAxis(joystick, axis); }

int32_t backend_joybutton(int32_t button) { return SDL_JoystickGetButton(joystick, button); }

int32_t backend_joyhat(int32_t hat) { return SDL_JoystickGetHat(joystick, hat); }
