// Inside the platform layer. The layer is two halves: the driver logic
// (platform/logic/: start-up, the resolution list, mode changes, palette,
// screenshots, the event filters, the clock, the joystick choice), shared by
// both drivers, and a backend that owns the actual display, events and timer
// (platform/sdl/ over SDL 1.2, or platform/null/ over plain memory).
// The logic never includes SDL; it speaks to the backend through the
// backend_* functions below, and events reach it as platform_event records.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- SDL 1.2 values the logic needs (the SDL backend checks them) ---------

constexpr uint32_t VIDEOFLAG_HWSURFACE = 0x00000001;
constexpr uint32_t VIDEOFLAG_ASYNCBLIT = 0x00000004;
constexpr uint32_t VIDEOFLAG_OPENGL = 0x00000002;
constexpr uint32_t VIDEOFLAG_OPENGLBLIT = 0x0000000A;
constexpr uint32_t VIDEOFLAG_RESIZABLE = 0x00000010;
constexpr uint32_t VIDEOFLAG_NOFRAME = 0x00000020;
constexpr uint32_t VIDEOFLAG_HWACCEL = 0x00000100;
constexpr uint32_t VIDEOFLAG_SRCCOLORKEY = 0x00001000;
constexpr uint32_t VIDEOFLAG_RLEACCELOK = 0x00002000;
constexpr uint32_t VIDEOFLAG_RLEACCEL = 0x00004000;
constexpr uint32_t VIDEOFLAG_SRCALPHA = 0x00010000;
constexpr uint32_t VIDEOFLAG_PREALLOC = 0x01000000;
constexpr uint32_t VIDEOFLAG_ANYFORMAT = 0x10000000;
constexpr uint32_t VIDEOFLAG_HWPALETTE = 0x20000000;
constexpr uint32_t VIDEOFLAG_DOUBLEBUF = 0x40000000;
constexpr uint32_t VIDEOFLAG_FULLSCREEN = 0x80000000;

constexpr uint32_t KEYMOD_LSHIFT = 0x0001, KEYMOD_RSHIFT = 0x0002;
constexpr uint32_t KEYMOD_LCTRL = 0x0040, KEYMOD_RCTRL = 0x0080;
constexpr uint32_t KEYMOD_LALT = 0x0100, KEYMOD_RALT = 0x0200;

// SDL 1.2 key symbols the filters treat specially.
constexpr int32_t KEYSYM_RETURN = 13, KEYSYM_G = 103, KEYSYM_KP_ENTER = 271;

// ---- events ---------------------------------------------------------------

enum platform_event_type : uint8_t {
    EVENT_OTHER,
    EVENT_KEYDOWN,
    EVENT_KEYUP,
    EVENT_MOUSEMOTION,    // x, y: new position; xrel, yrel: relative motion
    EVENT_JOYBALLMOTION,  // xrel, yrel
    EVENT_BUTTONDOWN,     // button: SDL button number (1 = left)
    EVENT_BUTTONUP,
    EVENT_QUIT,
};

struct platform_event {
    platform_event_type type;
    int32_t sym;   // key symbol (SDL 1.2 numbering)
    uint32_t mod;  // modifier keys held (KEYMOD_*)
    int32_t x, y, xrel, yrel;
    uint8_t button;
};

// ---- driver logic shared by both drivers ----------------------------------

void _openlog(const char *where);  // TORVA_SDLDEBUG: "-" or a file name; nullptr: none
void _closelog();
bool _logopen();

void _event_filter(const platform_event *ev);
void _key_filter(const platform_event *ev);
void _motion_filter(const platform_event *ev);
void _button_filter(const platform_event *ev);
void _handlekey(uint8_t b);  // lastkey = b, then the game's keyhandler
void _fillscancodes();
void _timer_catcher();  // one timer period: the game's timerhandler

// Parses "<width>x<height>" as the resolution variables want it; false when
// the text does not follow the rule (both numbers must exceed 1).
bool parseresolution(const char *text, int32_t *w, int32_t *h);
// Adds one entry to the resolution list (dropped once the list is full).
void addvalidmode(int32_t w, int32_t h, const char *what);
// Appends " ..." instead of the piece once a log text would pass 254 characters;
// false once the text is closed that way.
bool appendlogtext(char *buf, const char *piece);

// The splash picture (driversplash.cpp): the largest side taken, the
// check of a BMP file before the display library reads it (its size in w,
// h), and the part of it a window shows: its whole, or its middle cut to a
// display of dw x dh (0: size unknown).
constexpr int32_t MAXSPLASHSIDE = 4096;
struct splashview {
    int32_t w, h;  // window size
    int32_t x, y;  // the picture's pixel in the window's top-left corner
};
bool splashpicture(const uint8_t *bmp, size_t n, int32_t *w, int32_t *h);
splashview fitsplash(int32_t w, int32_t h, int32_t dw, int32_t dh);

// Where a frame of w x h lands on the display: the display's size, the
// picture's place and size on it (the rest is black), and the whole factor
// of its columns. Tall pictures (a 320x200 or 640x400 frame shown at 4:3)
// give each frame row 6/5 of factor display rows, spread evenly.
struct presentlayout {
    int32_t dispw, disph;
    int32_t x, y, w, h;
    int32_t factor;
    bool tall;
};
// scale and aspect43 as screenscale and screenaspect43 say; deskw x deskh is
// the desktop (0 x 0 when unknown), which a full screen that scales fills.
presentlayout fitframe(int32_t w, int32_t h, int32_t scale, bool aspect43, bool fullscreen, int32_t deskw,
                       int32_t deskh);
// The layout for the current choices and flags, the desktop as found at
// start-up.
presentlayout currentlayout(int32_t w, int32_t h, uint32_t flags);
extern int32_t desktopw, desktoph;
// The frame row shown on display row r of the picture (0 <= r < l.h).
int32_t layoutsourcerow(const presentlayout &l, int32_t framerows, int32_t r);

// A display surface's memory as the converters write it: 1, 2 or 4 bytes a
// pixel; with 2 or 4, table16 or table32 gives each palette index's pixel.
struct presenttarget {
    uint8_t *pixels;
    int32_t pitch;
    int32_t bytes;
    const uint16_t *table16;
    const uint32_t *table32;
};
// Frame rows y .. y + rows - 1, columns x .. x + cols - 1 of the frame (a
// framepitch apart) shown on the target as the layout says; a row shown on
// several display rows is converted once and copied. With borders, the
// display outside the picture is made black (pixel value 0) too.
void presentframe(const presenttarget &t, const presentlayout &l, const uint8_t *frame, int32_t framepitch,
                  int32_t framerows, int32_t x, int32_t y, int32_t cols, int32_t rows, bool borders);
// One frame row of n pixels, each repeated factor times.
void convertrow8(uint8_t *dst, const uint8_t *src, int32_t n, int32_t factor);
void convertrow16(uint16_t *dst, const uint8_t *src, int32_t n, int32_t factor, const uint16_t *table);
void convertrow32(uint32_t *dst, const uint8_t *src, int32_t n, int32_t factor, const uint32_t *table);

// "Failed to set <w>x<h> video mode!" with the display library's reason:
// fatal (13).
[[noreturn]] void _modefailed(int32_t w, int32_t h, const char *why);

// Frame memory block and engine side of a mode change.
void _freeframeblock();
void _allocframeblock();
// Calls through the table the engine registered (sdl_driver.h).
void _engine_newmode(int32_t davidoption);   // steps of a mode change that are the engine's
void _engine_reapplypalette();               // the palette at the current brightness
uint8_t *_engine_palette();                  // the engine's 768-byte palette, or nullptr
uint8_t *_engine_cacheframe(int32_t bytes);  // a frame block from the cache, or nullptr
void _engine_uncacheframe(uint8_t *block);

// Palette as held for the display: 256 x (red, green, blue, pad), 8-bit.
extern uint8_t sdlcolors[256][4];
extern uint8_t backup_palette[48];
extern uint8_t in16colorpalette;

extern char titlelong[256], titleshort[256];
extern uint8_t debug_hall_of_mirrors, mirrorcolor;
extern int32_t _argc;
extern char **_argv;

// ---- backend (SDL or null) ------------------------------------------------

bool backend_init();       // timer and video subsystems
void backend_quit();       // everything down
void backend_quitvideo();  // video subsystem only
const char *backend_error();
void backend_clearerror();
void backend_compiledversion(int32_t *major, int32_t *minor, int32_t *patch);
void backend_linkedversion(int32_t *major, int32_t *minor, int32_t *patch);
const char *backend_videodrivername();  // nullptr when unknown

// Modes listed for the display format with these flags: the count (at most
// max, largest first as the display lists them), 0 for none, -1 for any size.
int32_t backend_listmodes(uint32_t flags, int32_t *w, int32_t *h, int32_t max);
// Replaces the 16-bit display surface and the 8-bit drawing surface; false
// (both gone) when either cannot be made.
bool backend_setmode(int32_t w, int32_t h, uint32_t flags);
bool backend_hassurface();
uint8_t *backend_pixels();
int32_t backend_pitch();
int32_t backend_surfacew();
int32_t backend_surfaceh();
void backend_logsurface();  // the surface lines of the debug log
void backend_setcaption(const char *title, const char *icon);
void backend_setcolors(int32_t start, int32_t num);                // sdlcolors[start..] to the surface
void backend_present(int32_t x, int32_t y, int32_t w, int32_t h);  // blit, update that rectangle
void backend_presentall();                                         // blit, update the whole display
// Shows frame memory (framepitch apart, the drawing surface's size) on the
// display without the drawing surface: the rectangle x, y, w, h of it, or
// the whole frame with w = 0. false when this backend cannot, and the
// caller copies the frame into the drawing surface and presents that.
bool backend_presentdirect(const uint8_t *frame, int32_t framepitch, int32_t x, int32_t y, int32_t w, int32_t h);
void backend_grabinput(bool on);
void backend_showcursor(bool on);
bool backend_pollevent(platform_event *ev);
// The display's size before any mode is set; 0 x 0 when unknown.
void backend_displaysize(int32_t *w, int32_t *h);
// Shows the checked BMP file in a frameless window as the view says; false
// when the library cannot read it or make the window.
bool backend_splash(const uint8_t *bmp, size_t n, const splashview &v);
// Full-screen toggle: in place; whether a window manager is present; the
// hard way: the mode again with flags, else with fallback, keeping picture,
// clip rectangle, input grab and cursor. 1: flags taken, 0: fallback taken,
// -1: neither gave a mode.
bool backend_toggleinplace();
bool backend_wmavailable();
int32_t backend_remode(uint32_t flags, uint32_t fallback);

bool backend_addtimer();
void backend_removetimer();
uint32_t backend_getticks();
void backend_delay(uint32_t ms);

bool backend_joyinit();
void backend_joyquit();
int32_t backend_numjoysticks();
const char *backend_joyname(int32_t index);
bool backend_joyopen(int32_t index);  // the one open stick
void backend_joyclose();
bool backend_joyopened();
void backend_joycounts(int32_t *axes, int32_t *buttons, int32_t *hats, int32_t *balls);
void backend_joyupdate();
int32_t backend_joyaxis(int32_t axis);
int32_t backend_joybutton(int32_t button);
int32_t backend_joyhat(int32_t hat);
