// The optional joystick: TORVA_SDLJOYSTICK names the stick to use ("none"
// skips the detection); otherwise the first one is taken.
#include <cstdlib>
#include <cstring>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Finds and opens one joystick, then passes its state on when polled. _joystick_init closes a
// stick that is already open, starts the joystick subsystem, picks a device and opens it. From
// then on the backend's opened state decides whether the readers ask the device or return a fixed
// value. The readers refresh nothing themselves; that is left to _joystick_update.
void _joystick_deinit()
{
    if (!backend_joyopened()) return;
    sdldebug("Closing joystick device...");
    backend_joyclose();
    sdldebug("Joystick device closed. Deinitializing SDL subsystem...");
    backend_joyquit();
    sdldebug("SDL joystick subsystem deinitialized.");
}

void _joystick_init()
{
    const char *envr = getenv("TORVA_SDLJOYSTICK");

    if (backend_joyopened()) {
        sdldebug("Joystick appears to be already initialized.");
        sdldebug("...deinitializing for stick redetection...");
        _joystick_deinit();
    }

    // Tested after the old stick is closed, so "none" on a second call also leaves the program
    // without a joystick.
    if (envr != nullptr && strcmp(envr, "none") == 0) {
        sdldebug("Skipping joystick detection/initialization at user request");
        return;
    }

    sdldebug("Initializing SDL joystick subsystem...");
    sdldebug(" (export environment variable TORVA_SDLJOYSTICK=none to skip)");
    if (!backend_joyinit()) {
        sdldebug("SDL_Init(SDL_INIT_JOYSTICK) failed: [%s].", backend_error());
        return;
    }

    const int32_t numsticks = backend_numjoysticks();
    sdldebug("SDL sees %d joystick%s.", (int)numsticks, numsticks == 1 ? "" : "s");
    if (numsticks <= 0) return;

    // Stays 0, the first stick, when the variable is unset or matches no name. If several sticks
    // share the wanted name, the last of them wins.
    int32_t favored = 0;
    for (int32_t i = 0; i < numsticks; i++) {
        const char *name = backend_joyname(i);
        if (name == nullptr) name = "";
        sdldebug("Stick #%d: [%s]", (int)i, name);
        if (envr != nullptr && strcmp(envr, name) == 0) favored = i;
    }

    sdldebug("Using Stick #%d.", (int)favored);
    if (envr == nullptr && numsticks > 1) sdldebug("Set TORVA_SDLJOYSTICK to one of the above names to change.");

    if (!backend_joyopen(favored)) {
        sdldebug("Joystick #%d failed to init: %s", (int)favored, backend_error());
        return;
    }
    int32_t axes, buttons, hats, balls;
    backend_joycounts(&axes, &buttons, &hats, &balls);
    sdldebug("Joystick initialized. %d axes, %d buttons, %d hats, %d balls.", (int)axes, (int)buttons, (int)hats,
             (int)balls);
}

int32_t _joystick_update()
{
    if (!backend_joyopened()) return 0;
    backend_joyupdate();
    return 1;
}

int32_t _joystick_axis(int32_t axis)
{
    if (!backend_joyopened()) return 0;
    return backend_joyaxis(axis);
}

int32_t _joystick_button(int32_t button)
{
    if (!backend_joyopened()) return 0;
    return backend_joybutton(button) != 0 ? 1 : 0;
}

int32_t _joystick_hat(int32_t hat)
{
    // Without a stick a hat reads -1, while an axis or a button reads 0.
    if (!backend_joyopened()) return -1;
    return backend_joyhat(hat);
}
