// The player's options, "quelbrin.cfg": one `name value` per line, `#`
// starts a comment. Every setting is a plain global with its default below;
// the code that uses a setting reads the global. A line the game does not
// understand is reported with the file name and line number and skipped,
// never fatal. The menu changes the globals and writes the file back,
// keeping the player's comments and the lines it does not know.
//
// With "setup.dat": the cfg file is read after it. A key the cfg names wins
// over setup.dat's key for that action; an action the cfg does not name
// keeps setup.dat's key (or the built-in default). A screen size in the cfg
// wins over setup.dat's resolution row.
#pragma once
#include <cstdint>
#include <cstdio>

#include "game/setupnames.h"

// ---- the settings, with their defaults -------------------------------------------

extern int32_t cfgscreenx, cfgscreeny;  // `screen 1920x1080`; 0 x 0: setup.dat's resolution row
extern int32_t cfgscale;                // `scale 2`: whole factor the frame is shown at, 1..8 (1)
extern int32_t cfgfullscreen;           // `fullscreen 1`: 0 windowed (0)
extern int32_t cfgmousesensitivity;     // `mousesensitivity 8`: turn per unit of mouse motion, 1..64 (8)
extern int32_t cfgmouselook;            // `mouselook 1`: vertical motion tilts the view (0)
extern int32_t cfginvertmouse;          // `invertmouse 1`: vertical motion the other way (0)
extern int32_t cfgalwaysrun;            // `alwaysrun 1`: run unless the run key is held (0)
extern int32_t cfgcrosshair;            // `crosshair 0`: the crosshair (1)
extern int32_t cfgshowfps;              // `showfps 1`: the frame-rate counter (0)
extern int32_t cfgsoundvolume;          // `soundvolume 80`: 0..100 (100)
extern int32_t cfgmusicvolume;          // `musicvolume 80`: 0..100 (100)
// `key ACTION KEYNAME` (the action and key names of the set-up text, e.g.
// `key jump x`): the scan code bound to each KEY_* action, 0 where the cfg
// names none (then setup.dat's key counts).
extern uint8_t cfgkeys[NUMKEYS];

constexpr int32_t MAXCFGSCREEN = 7680;  // the largest width or height a `screen` line takes
constexpr int32_t MAXCFGSCALE = 8;
constexpr int32_t MAXMOUSESENSITIVITY = 64;
constexpr int32_t MAXVOLUME = 100;

// Where the options live: the folder the game plays in (saves and
// screenshots go there too).
const char *cfgpath();

// Every setting back to its default.
void resetcfg();
// One line of the file: nullptr when it was taken (or is blank or only a
// comment), else what is wrong with it. A bad line changes nothing.
const char *cfgline(const char *line);
// Reads the file; every bad line is reported on err as "NAME:LINE: what".
// A missing file is no error. 0 when read (or missing), -1 when it could
// not be read. The keys it names are put into keys[].
int32_t readcfg(const char *filename, FILE *err);
// Hands the settings to the parts of the game that use them (mouse look,
// the crosshair, the frame rate): after reading the file and after the
// menu changes a setting.
void applycfg();
// Writes every setting back: the lines of the old file stay where they
// were, with their comments, a setting's value replaced in place; settings
// the file did not have are added at its end. Written beside the old file
// and renamed over it. 0 when written, -1 otherwise.
int32_t writecfg(const char *filename);

// Key names (those of the set-up text): the scan code of a name (any
// case), -1 for none; the name of a code, nullptr when none stands for it.
int32_t cfgkeycode(const char *name);
const char *cfgkeyname(uint8_t code);
// The set-up text's name of a KEY_* action ("forward", "jump", ...).
extern const char *const keyactionnames[NUMKEYS];
