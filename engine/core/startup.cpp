// The engine's start-up and shut-down, the engine-wide defaults they reset,
// and the engine's entry to the platform's mode switch.
#include <cstdint>
#include <cstring>

#include "engine/render/pixels/a.h"
#include "engine/internal.h"
#include "engine/render/pixels/pixelsetup.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

uint8_t initengine_called;
uint8_t dommxoverlay = 1;

uint8_t parallaxtype;
int32_t parallaxyscale;
int16_t pskyoff[MAXPSKYTILES];
int16_t pskybits;
int32_t parallaxyoffs;
uint8_t showinvisibility;
int32_t visibility, parallaxvisibility;
uint8_t automapping;

intptr_t voxoff[MAXVOXELS][MAXVOXMIPS];
uint8_t voxlock[MAXVOXELS][MAXVOXMIPS];

// ---- what the platform reaches of the engine --------------------------------

// After a mode change the per-view tables are stale, the column drawers need
// the new row pitch, a new frame becomes the whole view and is cleared, and
// the display gets the palette again at the current brightness.
static void newmode(int32_t davidoption)
{
    oviewingrange = -1;
    oxyaspect = -1;
    oxdimen = -1;
    setvlinebpl(bytesperline);
    if (davidoption != -1) {
        setview(0, 0, xdim - 1, ydim - 1);
        clearallviews(0);
    }
    setbrightness((uint8_t)curbrightness, palette);
}

static void reapplypalette() { setbrightness((uint8_t)curbrightness, palette); }

static uint8_t *enginepalette() { return palette; }

// A frame block from the cache is locked for good (255, as for every
// permanent object) until the mode gives it back.
static intptr_t framehandle;
static uint8_t framelock = 255;

static uint8_t *cacheframe(int32_t bytes)
{
    allocache(&framehandle, bytes, &framelock);
    return (uint8_t *)framehandle;
}

static void uncacheframe(uint8_t *)
{
    if (framehandle != 0) suckcache(framehandle);
    framehandle = 0;
}

static void registerwithplatform()
{
    static const enginehooks hooks = {newmode, reapplypalette, enginepalette, cacheframe, uncacheframe};
    setenginehooks(&hooks);
}

void setmmxoverlay(int32_t isenabled)
{
    if (initengine_called == 0) dommxoverlay = isenabled != 0;
}

int32_t getmmxoverlay() { return dommxoverlay; }

void initengine()
{
    initengine_called = 1;
    registerwithplatform();
    memset(tilesizx, 0, sizeof(tilesizx));
    memset(tilesizy, 0, sizeof(tilesizy));

    if (dommxoverlay) pixelsetup_start();

    loadtables();

    xyaspect = -1;
    parallaxtype = 2;
    parallaxyscale = 65536;
    pskyoff[0] = 0;
    pskybits = 0;
    parallaxyoffs = 0;
    showinvisibility = 0;

    for (int32_t i = 1; i < 1024; i++) lowrecip[i] = 16777215 / i;

    for (int32_t i = 0; i < MAXVOXELS; i++)
        for (int32_t j = 0; j < MAXVOXMIPS; j++) {
            voxoff[i][j] = 0;
            voxlock[i][j] = 200;
        }

    // Tables made by an earlier start-up are given back, not just forgotten.
    paletteloaded = 0;
    resetpalookups();

    // A tile still resident from an earlier start-up gives its block back,
    // so that the cache entry does not outlive the pointer it names.
    for (int32_t t = 0; t < MAXTILES; t++)
        if (waloff[t] != 0) suckcache(waloff[t]);
    memset(waloff, 0, sizeof(waloff));
    memset(show2dsector, 0, sizeof(show2dsector));
    memset(show2dsprite, 0, sizeof(show2dsprite));
    memset(show2dwall, 0, sizeof(show2dwall));

    automapping = 0;
    validmodecnt = 0;
    totalclock.store(0, std::memory_order_relaxed);
    visibility = 512;
    parallaxvisibility = 512;

    loadpalette();
}

void uninitengine()
{
    releasetransluc();
    if (pic != nullptr) dropcache();
    if (artfil != -1) kclose(artfil);
    artfil = -1;
    artfilnum = -1;
    _uninitengine();
}

int32_t setgamemode(uint8_t davidoption, int32_t daxdim, int32_t daydim)
{
    registerwithplatform();
    return _setgamemode(davidoption, daxdim, daydim);
}
