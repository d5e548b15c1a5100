// SDL backend, start-up and shut-down of the library, its error text and
// the version numbers for the log. The layer's own constants for SDL values
// are checked against SDL's here.
#include <SDL.h>

#include "platform/backend.h"

// Starts and stops SDL and passes on its error text, versions and driver name. The asserts stop
// the build if a layer constant differs from SDL's, because mode flags and key symbols pass
// between the two without translation.
static_assert(VIDEOFLAG_HWSURFACE == SDL_HWSURFACE && VIDEOFLAG_ASYNCBLIT == SDL_ASYNCBLIT);
static_assert(VIDEOFLAG_OPENGL == SDL_OPENGL && VIDEOFLAG_OPENGLBLIT == SDL_OPENGLBLIT);
static_assert(VIDEOFLAG_RESIZABLE == SDL_RESIZABLE && VIDEOFLAG_NOFRAME == SDL_NOFRAME);
static_assert(VIDEOFLAG_HWACCEL == SDL_HWACCEL && VIDEOFLAG_SRCCOLORKEY == SDL_SRCCOLORKEY);
static_assert(VIDEOFLAG_RLEACCELOK == SDL_RLEACCELOK && VIDEOFLAG_RLEACCEL == SDL_RLEACCEL);
static_assert(VIDEOFLAG_SRCALPHA == SDL_SRCALPHA && VIDEOFLAG_PREALLOC == SDL_PREALLOC);
static_assert(VIDEOFLAG_ANYFORMAT == SDL_ANYFORMAT && VIDEOFLAG_HWPALETTE == SDL_HWPALETTE);
static_assert(VIDEOFLAG_DOUBLEBUF == SDL_DOUBLEBUF && VIDEOFLAG_FULLSCREEN == SDL_FULLSCREEN);
static_assert(KEYMOD_LSHIFT == KMOD_LSHIFT && KEYMOD_RSHIFT == KMOD_RSHIFT);
static_assert(KEYMOD_LCTRL == KMOD_LCTRL && KEYMOD_RCTRL == KMOD_RCTRL);
static_assert(KEYMOD_LALT == KMOD_LALT && KEYMOD_RALT == KMOD_RALT);
static_assert(KEYSYM_RETURN == SDLK_RETURN && KEYSYM_G == SDLK_g && KEYSYM_KP_ENTER == SDLK_KP_ENTER);
// SDLK_LAST is one past the highest symbol, so a table of 323 entries has indices 0 to 322.
static_assert(SDLK_LAST == 323, "the key table covers every SDL 1.2 key symbol");

void backend_freesurfaces();

bool backend_init() { return SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) == 0; }

void backend_quit()
{
    // Done while SDL is still up; it also clears the pointer to the display surface, which
    // SDL_Quit frees.
    backend_freesurfaces();
    SDL_Quit();
}

const char *backend_error() { return SDL_GetError(); }

void backend_clearerror() { SDL_ClearError(); }

void backend_compiledversion(int32_t *major, int32_t *minor, int32_t *patch)
{
    SDL_version v;
    // The macro fills in the version of the headers used in the build, while SDL_Linked_Version
    // reports the library in use at run time.
    SDL_VERSION(&v);
    *major = v.major;
    *minor = v.minor;
    *patch = v.patch;
}

void backend_linkedversion(int32_t *major, int32_t *minor, int32_t *patch)
{
    const SDL_version *v = SDL_Linked_Version();
    *major = v->major;
    *minor = v->minor;
    *patch = v->patch;
}

const char *backend_videodrivername()
{
    // Static so that the returned pointer outlives the call. SDL returns null instead when video
    // is not initialised.
    static char name[64];
    return SDL_VideoDriverName(name, sizeof name);
}
