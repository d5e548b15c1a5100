// The platform interface: what the engine and the game call to reach the
// display, input and clock. The SDL driver (library platform_sdl) implements
// it for the program; the null driver (platform_null) implements the same
// functions over a plain memory frame for tests, tools and benchmarks, with a
// clock and input the caller drives (platform/null/nulldriver.h). No engine or
// game file includes SDL itself.
//
// Who defines what:
//   - everything declared here is defined by the platform, except the three
//     game callbacks at the end (keyhandler, timerhandler, faketimerhandler),
//     which the game defines; tools and tests link the do-nothing versions of
//     library game_hooks_null (platform/null/nullgamehooks.cpp) instead.
//   - the frame-buffer globals, vidoption and the horizon tables below are
//     defined here because a mode change is what sets them; the renderer
//     reads them.
#pragma once
#include <atomic>
#include <cstdint>

// ---- limits ---------------------------------------------------------------

// The largest frame: room for 3840 x 2160 and for wider frames of that
// height (5040 x 2160 is 21:9) or 16:9 at 2880 rows. The per-column and
// per-row tables of the renderer are sized by these.
constexpr int32_t MAXXDIM = 5120;
constexpr int32_t MAXYDIM = 2880;
constexpr int32_t MAXVALIDMODES = 256;

// ---- frame buffer (set by every mode change) ------------------------------

extern int32_t xdim, ydim;            // size of the frame in pixels
extern int32_t xres, yres;            // size of the video mode (= xdim, ydim)
extern int32_t bytesperline;          // row pitch of the frame (= xdim)
extern int32_t ylookup[MAXYDIM + 1];  // ylookup[y] = y * bytesperline, y = 0..ydim
extern intptr_t frameplace;           // start of the frame the renderer writes
extern uint8_t *screen;               // the frame memory block (pixels, then horizon tables)
extern uint8_t screenalloctype;       // 0: screen from the heap, 1: from the cache
extern int32_t qsetmode;              // 200 while in the 3D game mode
extern uint8_t vidoption;             // 1 after a mode change (2 while rendering to a tile)
extern int32_t activepage, visualpage;
extern uint8_t vgacompatible, vesachecked, linearmode;

// Two tables of ydim * 4 entries each inside the frame memory block, filled
// by the renderer; horizycent = 2 * ydim is their centre row.
extern int32_t *horizlookup, *horizlookup2;
extern int32_t horizycent;

// 16-colour 2D mode (nothing in the game enters it).
extern int32_t ydim16, pageoffset;

// ---- resolution list ------------------------------------------------------

extern int32_t validmodecnt;
extern int32_t validmodexdim[MAXVALIDMODES], validmodeydim[MAXVALIDMODES];
extern int16_t validmode[MAXVALIDMODES];

// ---- renderer choice ------------------------------------------------------

enum sdl_renderer_type : int32_t { RENDERER_SOFTWARE = 0, RENDERER_OPENGL3D = 1, RENDERER_TOTAL };
extern sdl_renderer_type renderer;
extern const char *renderer_name[RENDERER_TOTAL];

// SDL video flags used for every mode set (SDL 1.2's bit values).
extern uint32_t sdl_flags;
// Full screen or a window for the mode sets that follow (start-up reads the
// choice from TORVA_WINDOWED; the game may overrule it before its first mode).
void setfullscreenflag(bool fullscreen);

// ---- what the platform needs from the engine ------------------------------

// The engine registers these once it starts (and again at every game mode
// it asks for); a platform linked without the engine keeps the do-nothing
// defaults and still gives a working frame. A null entry stands for its
// default.
struct enginehooks {
    // After every mode change, once the frame globals are set: the engine's
    // view scaling, row pitch and palette follow the mode; davidoption -1
    // (a mode change without a new frame) keeps the view window.
    void (*newmode)(int32_t davidoption);
    // The palette again at the current brightness (the display lost it).
    void (*reapplypalette)();
    // The engine's 768-byte palette, nullptr when there is none.
    uint8_t *(*palette)();
    // A frame memory block of bytes from the engine's cache when the heap
    // has no room (nullptr: none), and its return. The default gives none.
    uint8_t *(*cacheframe)(int32_t bytes);
    void (*uncacheframe)(uint8_t *block);
};
// Copies the table; nullptr restores the defaults.
void setenginehooks(const enginehooks *hooks);

// ---- video: start-up, modes, frames ---------------------------------------

// Start-up of the layer; the game passes "Quelbrin by Halvestromyn" and
// "Quelbrin". Returns 0; failures exit (1).
int32_t _platform_init(int argc, char **argv, const char *title, const char *icon);
void getvalidvesamodes();
// Sets the 3D mode (at most MAXXDIM x MAXYDIM); returns 0, failures exit (13).
int32_t _setgamemode(uint8_t davidoption, int32_t daxdim, int32_t daydim);
// vidoption -1 changes the mode only (no new frame memory block).
void go_to_new_vid_mode(int32_t davidoption, int32_t w, int32_t h);
// 3 shuts the video subsystem down (back to text mode); 0x13 sets the
// 800 x 600 mode without a new frame; any other mode is fatal (13).
void setvmode(int32_t mode);
void _nextpage();
void _updateScreenRect(int32_t x, int32_t y, int32_t w, int32_t h);
void uninitvesa();
void _uninitengine();
void setactivepage(int32_t dapagenum);
void limitrate();
int32_t using_opengl();
// Start of the drawing surface's pixels (0 without one).
intptr_t _getVideoBase();
// One byte of frame memory at an absolute address.
uint8_t readpixel(intptr_t offset);
void drawpixel(intptr_t offset, uint8_t pixel);
// Shows "splash.bmp" from the working directory, if present.
void set_splash();
// Flips between full screen and a window (Alt+Enter).
void _toggle_fullscreen();

// ---- how frames are shown -------------------------------------------------
// Chosen before the first mode set (the command line, the options file) and
// read at every mode set; the frame itself stays xdim x ydim.

// 1: one display pixel for each frame pixel; N > 1: a block of N x N (a
// window of N times the frame's size, or the frame in the middle of the
// full screen with black borders); 0: the largest whole factor the display
// holds. At most MAXSCREENSCALE.
constexpr int32_t MAXSCREENSCALE = 16;
extern int32_t screenscale;
// When set, 320x200 and 640x400 frames are shown as on the 4:3 screens they
// were made for: each pixel 1.2 times taller than wide.
extern uint8_t screenaspect43;
// -1: as TORVA_WINDOWED says; 0: full screen; 1: a window.
extern int8_t screenwindowed;

// ---- palette --------------------------------------------------------------
// Buffers hold 4 bytes per colour: blue, green, red (6-bit, 0..63), pad.

int32_t VBE_setPalette(int32_t start, int32_t num, const uint8_t *palettebuffer);
int32_t VBE_getPalette(int32_t start, int32_t num, uint8_t *palettebuffer);
void set16color_palette();
void restore256_palette();

// ---- screenshot -----------------------------------------------------------

// Writes the frame as a PCX file named after the template (the game passes
// "captxxxx.pcx": capt0000.pcx, capt0001.pcx, ... never overwriting a file);
// with inverseit, in the negative colours.
// 0 on success, -1 on failure.
int32_t screencapture(const char *_filename, uint8_t inverseit);

// ---- 16-colour 2D mode primitives -----------------------------------------

void qsetmode640480();
void clear2dscreen();
void setcolor16(int32_t color);
void drawpixel16(int32_t offset);
void drawline16(int32_t XStart, int32_t YStart, int32_t XEnd, int32_t YEnd, uint8_t Color);
void fillscreen16(int32_t offset, int32_t color, int32_t blocksize);

// ---- retired entry points (fatal) -----------------------------------------

void setvesa(int32_t x, int32_t y);                     // exits 23
void drawpixels(intptr_t offset, uint16_t pixels);      // exits 91
void drawpixelses(intptr_t offset, uint32_t pixelses);  // exits 91

// ---- debug log (TORVA_SDLDEBUG) -------------------------------------------

void sdldebug(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- keys -----------------------------------------------------------------

constexpr int32_t SCANCODECOUNT = 323;
// SDL key symbol -> PC set-1 scan code; 0 = ignored; above 255: 0xE0 prefix in
// the high byte, code in the low byte.
extern uint32_t scancodes[SCANCODECOUNT];
extern uint32_t lastkey;  // the byte last handed to keyhandler

uint8_t _readlastkeyhit();  // low 8 bits of lastkey
void initkeys();
void uninitkeys();
void _handle_events();  // pass every pending event to the filter
void _idle();           // pending events, then sleep 1 ms
// Quit requests: the window closed, or SIGTERM or Ctrl-C, which SDL turns
// into the same event. Normally one shuts the layer down and exits with
// status 0 at once. A caller that must leave in its own order (a wait that
// tells the other players first) holds them and asks whether one came.
void _holdquit(bool hold);
bool _quitrequested();

// ---- mouse ----------------------------------------------------------------

extern int32_t mouse_relative_x, mouse_relative_y;
extern int32_t mouse_x, mouse_y;
extern uint16_t mouse_buttons;
extern uint8_t mouse_grabbed;
extern uint8_t moustat;

int32_t setupmouse();
int32_t initmouse();
void getmousevalues(int16_t *mousx, int16_t *mousy, int16_t *bstatus);
void readmousexy(int16_t *x, int16_t *y);
void readmousebstatus(int16_t *bstatus);

// ---- joystick (optional; TORVA_SDLJOYSTICK) --------------------------------

void _joystick_init();
void _joystick_deinit();
int32_t _joystick_update();
int32_t _joystick_axis(int32_t axis);
int32_t _joystick_button(int32_t button);
int32_t _joystick_hat(int32_t hat);

// ---- clock ----------------------------------------------------------------

// 100 per second. Incremented on the timer thread (through the game's
// timerhandler), read and occasionally reset by the main thread.
extern std::atomic<int32_t> totalclock;

void inittimer();  // starts the 10 ms timer; failure exits (2)
void uninittimer();
uint32_t getticks();  // milliseconds since start-up

// ---- callbacks defined by the game (or by library game_hooks_null) --------

void keyhandler();        // once per key byte; reads it with _readlastkeyhit()
void timerhandler();      // every timer event; adds 1 to totalclock
void faketimerhandler();  // from the engine's long drawing loops

// ---- sound output (library platform_sdlaudio) -------------------------------

// A mixer of numbered channels, each playing one converted sound at a time,
// and one piece of music. The program hands sdlaudio() to the game; builds
// and tests that hand it nothing have no sound output at all.
struct audiodriver {
    // Opens the output at rate samples a second, in stereo, with the given
    // number of channels. On failure returns false and leaves SDL's reason
    // in why (at most whylen bytes, terminated).
    bool (*open)(int32_t rate, int32_t channels, char *why, int32_t whylen);
    // Stops everything, frees every sound and the music, closes the output.
    void (*close)();
    // A WAV file in memory, converted now to the output's format (the data
    // may be freed afterwards). Returns the sound's number, -1 if refused.
    int32_t (*loadsound)(const uint8_t *data, int32_t len);
    // Starts sound on channel at volume 0..128, stopping what played there;
    // a loop plays until stopped.
    bool (*play)(int32_t channel, int32_t sound, int32_t volume, bool loop);
    // Fixed loudness of each side, 0..255.
    void (*pan)(int32_t channel, uint8_t left, uint8_t right);
    // A place around the listener: angle in degrees clockwise from straight
    // ahead (90 is the right), distance 0 (here) .. 255 (out of hearing).
    void (*position)(int32_t channel, int16_t angle, uint8_t distance);
    bool (*playing)(int32_t channel);
    void (*stop)(int32_t channel);
    // A music file in memory (a module, or any form the mixer plays) into
    // slot 0 or 1, replacing the one there; the data must live while it is
    // loaded. playmusic plays a slot from the start, looping, in place of
    // whatever played.
    bool (*loadmusic)(int32_t slot, const uint8_t *data, int32_t len);
    void (*playmusic)(int32_t slot);
    void (*stopmusic)();
    void (*musicvolume)(int32_t volume);  // 0..128
};
const audiodriver *sdlaudio();
