// The null driver's controls: what a test, tool or benchmark uses to drive
// the headless platform. The display is a plain memory frame; the clock
// moves only when the caller advances it; input arrives only when injected;
// presented frames, the palette and the window state can be read back.
#pragma once
#include <cstdint>

// ---- start-up and the display's answers -----------------------------------

void null_failinit(bool fail);         // the next _platform_init fails to start
void null_seterror(const char *text);  // what the "SDL error" text says
// Modes the display lists with full screen (fullscreen) or without it;
// count -1 = any size, 0 = none. By default both lists are empty.
void null_setmodelist(bool fullscreen, const int32_t *w, const int32_t *h, int32_t count);
void null_failsetmode(int32_t count);  // the next count mode sets fail
// Full-screen toggle: whether it works in place, whether a window manager is there.
void null_settoggle(bool inplace, bool wm);
// The display's size before any mode is set; 0 x 0 (the default) is unknown.
void null_setdisplaysize(int32_t w, int32_t h);

// ---- what was shown -------------------------------------------------------

bool null_videoup();  // video subsystem running
bool null_hassurface();
uint32_t null_modeflags();      // flags of the current mode
int32_t null_displaypitch();    // bytes per row of the surfaces
const uint8_t *null_surface();  // the 8-bit drawing surface
const uint8_t *null_display();  // the picture last presented
int32_t null_presentcount();    // presentations so far
void null_lastupdate(int32_t *x, int32_t *y, int32_t *w, int32_t *h);
const uint8_t (*null_colors())[4];  // surface palette: red, green, blue, pad
const char *null_caption();
const char *null_iconcaption();
bool null_grabbed();
bool null_cursorshown();
bool null_splashshown();
// The last splash's window size, and the picture's pixel in its top-left corner.
void null_splashview(int32_t *w, int32_t *h, int32_t *x, int32_t *y);

// ---- input ----------------------------------------------------------------

// sym: SDL 1.2 key symbol; mod: SDL 1.2 modifier bits held.
void null_injectkey(int32_t sym, bool pressed, uint32_t mod = 0);
void null_injectmotion(int32_t x, int32_t y, int32_t xrel, int32_t yrel);
void null_injectjoyball(int32_t xrel, int32_t yrel);
void null_injectbutton(uint8_t button, bool pressed);
void null_injectquit();
int32_t null_pendingevents();

// ---- clock ----------------------------------------------------------------

// Moves the clock on by ticks periods of 10 ms: getticks advances, and while
// the timer runs, each period reaches timerhandler once.
void null_advanceclock(int32_t ticks);
bool null_timerrunning();
void null_failtimer(bool fail);  // the next inittimer cannot add its timer

// ---- joystick -------------------------------------------------------------

void null_setjoysticks(const char *const *names, int32_t count);
void null_failjoyinit(bool fail);
void null_setjoyaxis(int32_t axis, int32_t value);
void null_setjoybutton(int32_t button, bool held);
void null_setjoyhat(int32_t hat, int32_t bits);
int32_t null_openjoystick();  // index of the open stick, -1 for none
