// Alt+Enter: between full screen and a window. In place when the display can
// do it, else by setting the mode again with the other flags; the frame the
// renderer draws into follows the drawing surface when it was that surface.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

void _toggle_fullscreen()
{
    sdldebug("attempting to toggle fullscreen flag...");
    if (!backend_hassurface()) {
        sdldebug("Null surface (?!). Not toggling fullscreen flag.");
        return;
    }

    const intptr_t oldpixels = (intptr_t)backend_pixels();
    if (backend_toggleinplace()) {
        sdldebug("SDL_WM_ToggleFullScreen() seems to work on this system.");
        sdl_flags ^= VIDEOFLAG_FULLSCREEN;
    } else if (backend_wmavailable()) {
        sdldebug("toggling fullscreen flag The Hard Way...");
        const uint32_t newflags = sdl_flags ^ VIDEOFLAG_FULLSCREEN;
        const int32_t taken = backend_remode(newflags, sdl_flags);
        if (taken == 1) {
            sdl_flags = newflags;
        } else if (taken < 0) {
            // Neither the new nor the old flags give a mode: no display is
            // left to draw on.
            _modefailed(xres, yres, backend_error());
        }
        _engine_reapplypalette();
    } else {
        sdldebug("No window manager. Not toggling fullscreen flag.");
    }

    if (frameplace == oldpixels) frameplace = (intptr_t)backend_pixels();
}
