// Start-up of the layer: the environment, the log, the window captions, the
// renderer choice, the backend, the splash picture and the key table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>

#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"

sdl_renderer_type renderer = RENDERER_SOFTWARE;
const char *renderer_name[RENDERER_TOTAL] = {"RENDERER_SOFTWARE", "RENDERER_OPENGL3D"};
uint32_t sdl_flags = VIDEOFLAG_HWPALETTE;
char titlelong[256], titleshort[256];
uint8_t debug_hall_of_mirrors, mirrorcolor;
int32_t _argc;
char **_argv;

// Own copies, cut to the buffer; no text at all gives the engine's name.
static void copytitle(char *dst, const char *src)
{
    if (src == nullptr) src = "TORVA";
    snprintf(dst, 256, "%s", src);
}

void setfullscreenflag(bool fullscreen)
{
    if (fullscreen)
        sdl_flags |= VIDEOFLAG_FULLSCREEN;
    else
        sdl_flags &= ~VIDEOFLAG_FULLSCREEN;
}

int32_t _platform_init(int argc, char **argv, const char *title, const char *icon)
{
    _argc = argc;
    _argv = argv;

    _openlog(getenv("TORVA_SDLDEBUG"));
    debug_hall_of_mirrors = getenv("TORVA_HALLOFMIRRORS") != nullptr;

    copytitle(titlelong, title);
    copytitle(titleshort, icon);

    mouse_grabbed = getenv("TORVA_NOMOUSEGRAB") == nullptr;
    sdl_flags = VIDEOFLAG_HWPALETTE;
    const bool windowed = screenwindowed >= 0 ? screenwindowed != 0 : getenv("TORVA_WINDOWED") != nullptr;
    if (!windowed) sdl_flags |= VIDEOFLAG_FULLSCREEN;

    const char *envr = getenv("TORVA_RENDERER");
    if (envr != nullptr && strcmp(envr, "software") != 0) {
        fprintf(stderr, "TORVASDL: \"%s\" in the %s environment var is not available.\n", envr, "TORVA_RENDERER");
        fflush(stdout);
        _exit(1);
    }
    renderer = RENDERER_SOFTWARE;

    if (!backend_init()) {
        const char *why = backend_error();
        const std::string message = std::string("TORVASDL: SDL_Init() failed!\n") + "TORVASDL: SDL_GetError() says \"" +
                                    (why != nullptr ? why : "(null)") + "\".\n";
        fatal(1, message.c_str());
    }
    // Whatever way the program ends, the display goes back to what it was.
    onshutdown(backend_quit);

    // The desktop's size, before any mode changes it: a scaled full screen
    // fills it.
    backend_displaysize(&desktopw, &desktoph);
    set_splash();

    int32_t major, minor, patch;
    sdldebug("SDL display driver for the TORVA engine initializing.");
    backend_compiledversion(&major, &minor, &patch);
    sdldebug("Compiled %s against SDL version %d.%d.%d ...", __DATE__, (int)major, (int)minor, (int)patch);
    backend_linkedversion(&major, &minor, &patch);
    sdldebug("Linked SDL version is %d.%d.%d ...", (int)major, (int)minor, (int)patch);
    if (_logopen()) {
        sdldebug("Using TORVA renderer \"%s\".", renderer_name[renderer]);
        const char *drv = backend_videodrivername();
        if (drv != nullptr)
            sdldebug("Using SDL video driver \"%s\".", drv);
        else
            sdldebug("-WARNING- SDL_VideoDriverName() returned NULL!");
    }

    _fillscancodes();
    return 0;
}

int32_t using_opengl() { return renderer == RENDERER_OPENGL3D ? 1 : 0; }
