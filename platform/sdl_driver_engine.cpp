// The part of a mode change that belongs to the engine: its view scaling is
// recomputed, the column drawers learn the row pitch, the whole frame becomes
// the view window and is cleared, the palette is sent again at the current
// brightness, and the search point moves to the centre of the view.
//
// The engine's pieces are reached through weak references: the program and
// the renderer's tests link the engine and get all of it, while tools and
// tests that link the platform without the renderer (or before a piece of it
// exists) still get a working frame. The declarations must match the
// engine's definitions exactly (C++ names carry the parameter types);
// the mode-change tests of the platform define them and check every call.
#include "platform/sdl_driver.h"
#include "platform/sdl_driver_internal.h"

extern int32_t oviewingrange __attribute__((weak));
extern int32_t oxyaspect __attribute__((weak));
extern int32_t oxdimen __attribute__((weak));
extern int32_t searchx __attribute__((weak));
extern int32_t searchy __attribute__((weak));
extern int32_t halfxdimen __attribute__((weak));
extern int32_t ydimen __attribute__((weak));
extern int32_t curbrightness __attribute__((weak));
extern uint8_t palette[768] __attribute__((weak));
void setvlinebpl(int32_t dabpl) __attribute__((weak));
void setview(int32_t x1, int32_t y1, int32_t x2, int32_t y2) __attribute__((weak));
void clearallviews(int32_t dacol) __attribute__((weak));
void setbrightness(uint8_t dabrightness, const uint8_t *dapal) __attribute__((weak));

uint8_t *_engine_palette() { return palette; }

void _engine_reapplypalette()
{
    if (setbrightness != nullptr && palette != nullptr && &curbrightness != nullptr)
        setbrightness((uint8_t)curbrightness, palette);
}

void _engine_newmode(int32_t davidoption)
{
    if (&oviewingrange != nullptr) oviewingrange = -1;
    if (&oxyaspect != nullptr) oxyaspect = -1;
    if (&oxdimen != nullptr) oxdimen = -1;
    if (setvlinebpl != nullptr) setvlinebpl(bytesperline);

    if (davidoption != -1) {
        if (setview != nullptr) setview(0, 0, xdim - 1, ydim - 1);
        if (clearallviews != nullptr) clearallviews(0);
    }

    _engine_reapplypalette();

    if (&searchx != nullptr && &searchy != nullptr && searchx < 0) {
        searchx = &halfxdimen != nullptr ? halfxdimen : xdim >> 1;
        searchy = (&ydimen != nullptr ? ydimen : ydim) / 2;
    }
}
