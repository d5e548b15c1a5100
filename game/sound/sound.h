// The game's sound: the sounds by name, loaded from the group file at
// start-up, the channels they play on, the listener, and the music. Sound
// only presents the game: it reads the world and never writes it, and it
// draws no numbers from krand.
//
// Three ways to run, settled by initsb:
//   - off: no driver was handed over (tests, tools), the set-up turns sound
//     off, or TORVA_NOSOUND is set. Every entry point prints its line
//     "game, line N; name(): STUB." to the error stream and does nothing.
//   - silent: sound is on but the output would not open. One line says so,
//     and the entry points do nothing.
//   - on: the mixer plays.
#pragma once
#include <cstdint>

#include "platform/sdl_driver.h"

// ---- names ----------------------------------------------------------------

constexpr int32_t NUMSOUNDS = 43;
// Every sound the game plays, by file name, in a fixed order; the calls
// name them so. A file of that name in the game's folder is played;
// without one, the sound comes from the group file under its short name
// (group entry names hold at most 12 characters).
extern const char *const soundnames[NUMSOUNDS];
extern const char *const soundshortnames[NUMSOUNDS];
// The sound's number, or -1 for a name not in the list.
int32_t soundnumber(const char *name);

// ---- the mixer --------------------------------------------------------------

// Channels for a busy fight: every weapon of several players, the doors
// and the monsters at once.
constexpr int32_t SOUNDCHANNELS = 24;
constexpr int32_t SOUNDRATE = 22050;
// Build units at which a sound is out of hearing.
constexpr int32_t SOUNDRANGE = 32768;

// The output the game plays through; nullptr (the default) keeps sound off.
// The program hands over sdlaudio() before it starts.
void setsounddriver(const audiodriver *driver);

enum soundstate : int32_t { SOUND_OFF, SOUND_SILENT, SOUND_ON };
soundstate soundmode();

// The player's own volumes, 0..100 % of the set-up file's (the options
// file's soundvolume and musicvolume): at start-up and whenever the menu
// changes them; the music takes its new volume at once.
void setvolumes(int32_t soundpercent, int32_t musicpercent);

// ---- WAV files ----------------------------------------------------------------

// Null when data holds a WAV file the mixer can take (RIFF, a PCM "fmt "
// chunk of 1 or 2 channels at 8 or 16 bits, a "data" chunk inside the
// file, at most MAXSOUNDBYTES of samples), else why not.
constexpr int32_t MAXSOUNDBYTES = 4 << 20;
const char *checkwav(const uint8_t *data, int32_t len);
// Reads sound k from its file (its name, then its short name; each from the
// folder first, then the group file) and
// hands it to the driver; a missing or refused one prints its line and
// stays silent. initsb loads every sound this way.
bool loadsound(int32_t k);

// ---- choosing a channel ---------------------------------------------------------

// Which channel a new sound of importance imp takes: a free one (the
// lowest-numbered), else the busy one of least importance if it is less
// important than the new sound, else -1 (the new sound is dropped).
int32_t pickchannel(const bool *busy, const int32_t *importance, int32_t n, int32_t imp);

// How loud a sound is heard, 0..255, and its place for the mixer, from a
// point relative to the listener at (lx, ly) facing (vx, vy) (any length).
struct soundplace {
    int16_t angle;     // degrees clockwise from straight ahead
    uint8_t distance;  // 0 here .. 255 out of hearing
};
soundplace placesound(int32_t x, int32_t y, int32_t lx, int32_t ly, int32_t vx, int32_t vy);

// What plays on a channel now (-1: nothing), and how many sounds were
// started since the program began: for tests.
int32_t channelsound(int32_t channel);
int32_t soundsstarted();
