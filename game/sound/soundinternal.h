// What the sound files share: the driver, the state, the loaded sounds and
// the loudness the set-up asks for.
#pragma once
#include <cstdio>
#include <vector>

#include "game/sound/sound.h"

// With sound off, an entry point prints its line and does nothing else.
#define SOUNDSTUB(name) fprintf(stderr, "%s, line %d; " name "(): STUB.\n", "game", __LINE__)

extern const audiodriver *sounddriver;
extern soundstate soundnow;
// The driver's number of each sound, -1 for one that is missing or refused.
extern int32_t soundloaded[NUMSOUNDS];
// Loudness of the sounds and of the music, 0..128 (the mixer's scale).
extern int32_t soundvolume, musicvolume;

// Forgets what the channels play (after the output opens or closes).
void resetchannels();
// Starts sound k (a loaded one) on a channel chosen for importance imp.
// Returns the channel, or -1 when the sound is dropped.
int32_t startsound(int32_t k, int32_t imp, int32_t volume, bool loop);
// Stops the loop of that event at once.
void soundloopends(const void *key);

// The whole of a file, from the folder or the group file; false when it is
// not there. A file larger than limit is not read (size tells how large).
bool readwhole(const char *name, int32_t limit, std::vector<uint8_t> &out, int32_t *size);

// The music: what was read is forgotten (at shut-down), and once a frame
// the board's music follows the fight around the listener at (x, y).
void forgetsongs();
void musicmood(int32_t x, int32_t y);
