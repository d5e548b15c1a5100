// The engine's side of the platform: the table the engine registers, and
// the calls through it. The defaults do nothing, so that tools and tests
// that link the platform without the engine still get a working frame.
#include "platform/sdl_driver.h"
#include "platform/backend.h"

static void nonewmode(int32_t) {}
static void noreapply() {}
static uint8_t *nopalette() { return nullptr; }
static uint8_t *nocacheframe(int32_t) { return nullptr; }
static void nouncacheframe(uint8_t *) {}

static enginehooks hooks = {nonewmode, noreapply, nopalette, nocacheframe, nouncacheframe};

void setenginehooks(const enginehooks *h)
{
    hooks.newmode = h != nullptr && h->newmode != nullptr ? h->newmode : nonewmode;
    hooks.reapplypalette = h != nullptr && h->reapplypalette != nullptr ? h->reapplypalette : noreapply;
    hooks.palette = h != nullptr && h->palette != nullptr ? h->palette : nopalette;
    hooks.cacheframe = h != nullptr && h->cacheframe != nullptr ? h->cacheframe : nocacheframe;
    hooks.uncacheframe = h != nullptr && h->uncacheframe != nullptr ? h->uncacheframe : nouncacheframe;
}

uint8_t *_engine_palette() { return hooks.palette(); }

void _engine_reapplypalette() { hooks.reapplypalette(); }

void _engine_newmode(int32_t davidoption) { hooks.newmode(davidoption); }

uint8_t *_engine_cacheframe(int32_t bytes) { return hooks.cacheframe(bytes); }

void _engine_uncacheframe(uint8_t *block) { hooks.uncacheframe(block); }
