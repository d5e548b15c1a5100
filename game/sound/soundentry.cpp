// Start-up and shut-down of the sound, the loading of every sound and of
// the music, and the backslash key's sound test.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/cache1d.h"
#include "game/game.h"
#include "game/sound/soundinternal.h"

// Brings the sound output up and down, fills soundloaded with the driver's numbers, and works out
// the volumes the mixer gets. The driver must be set before initsb, which opens it, applies the
// volumes, clears the channels and then loads the sounds. soundnow records the outcome, and the
// later entry points check it before they touch the driver.
const audiodriver *sounddriver;
soundstate soundnow = SOUND_OFF;
int32_t soundloaded[NUMSOUNDS];
int32_t soundvolume = 128, musicvolume = 128;

namespace {

int32_t testsound;

}  // namespace

// True means only that the file was opened. An oversized file leaves out empty and a short read
// leaves it short, so callers compare out.size() with *size.
bool readwhole(const char *name, int32_t limit, std::vector<uint8_t> &out, int32_t *size)
{
    const int32_t h = kopen4load(name, 0);
    if (h < 0) return false;
    *size = kfilelength(h);
    out.clear();
    if (*size > 0 && *size <= limit) {
        out.resize((size_t)*size);
        out.resize((size_t)std::max(0, kread(h, out.data(), *size)));
    }
    kclose(h);
    return true;
}

namespace {

// Turns the count-down byte into the mixer's 0..128: 0 gives 128, 255 gives 0, and 55 gives 200 *
// 128 / 255 = 100.
int32_t loudness(uint8_t setting) { return (VOLUMEMAX - setting) * 128 / VOLUMEMAX; }

void loadsounds()
{
    for (int32_t i = 0; i < NUMSOUNDS; i++) loadsound(i);
}

}  // namespace

bool loadsound(int32_t k)
{
    if (k < 0 || k >= NUMSOUNDS || sounddriver == nullptr) return false;
    // Set first, so that every failure below leaves the sound marked as unusable.
    soundloaded[k] = -1;
    std::vector<uint8_t> data;
    int32_t size = 0;
    // The short name is tried only when the first cannot be opened; a file that opens but is
    // refused does not fall back to it. The extra 4096 bytes leave room for what surrounds the
    // samples.
    if (!readwhole(soundnames[k], MAXSOUNDBYTES + 4096, data, &size) &&
        !readwhole(soundshortnames[k], MAXSOUNDBYTES + 4096, data, &size)) {
        printf("Sound: %s is missing; that sound stays silent.\n", soundnames[k]);
        return false;
    }
    const char *why = (int32_t)data.size() != size ? "it is too large" : checkwav(data.data(), (int32_t)data.size());
    if (why == nullptr && (soundloaded[k] = sounddriver->loadsound(data.data(), (int32_t)data.size())) < 0)
        why = "the mixer cannot read it";
    if (why != nullptr) printf("Sound: %s refused: %s; that sound stays silent.\n", soundnames[k], why);
    return why == nullptr;
}

void setsounddriver(const audiodriver *driver) { sounddriver = driver; }

namespace {

int32_t soundpercent = 100, musicpercent = 100;

void applyvolumes()
{
    soundvolume = loudness(option[OPT_SOUNDVOLUME]) * soundpercent / 100;
    musicvolume = loudness(option[OPT_MUSICVOLUME]) * musicpercent / 100;
}

}  // namespace

void setvolumes(int32_t soundp, int32_t musicp)
{
    // The clamp keeps the scaled volumes within 0..128. The percentages are kept even while sound
    // is not on, and initsb applies them later.
    soundpercent = std::clamp(soundp, 0, 100);
    musicpercent = std::clamp(musicp, 0, 100);
    if (soundnow != SOUND_ON) return;
    applyvolumes();
    sounddriver->musicvolume(musicvolume);
}

soundstate soundmode() { return soundnow; }

void initsb()
{
    if (sounddriver == nullptr || option[OPT_SOUND] != 0 || getenv("TORVA_NOSOUND") != nullptr) {
        soundnow = SOUND_OFF;
        SOUNDSTUB("initsb");
        return;
    }
    char why[256] = "";
    if (!sounddriver->open(SOUNDRATE, SOUNDCHANNELS, why, (int32_t)sizeof why)) {
        printf("Sound: no sound output (%s); the game goes on without sound.\n", why);
        fflush(stdout);
        soundnow = SOUND_SILENT;
        return;
    }
    soundnow = SOUND_ON;
    applyvolumes();
    resetchannels();
    loadsounds();
    fflush(stdout);
}

void uninitsb()
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("uninitsb");
        return;
    }
    // The driver closes before forgetsongs releases the song memory, because the mixer plays
    // straight from it.
    if (soundnow == SOUND_ON) sounddriver->close();
    soundnow = SOUND_OFF;
    forgetsongs();
}

// The sound test: each press plays the next sound of the list where the
// player stands and names it.
void preparesndbuf()
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("preparesndbuf");
        return;
    }
    if (soundnow != SOUND_ON) return;
    const int32_t k = testsound;
    // Advances even past a missing sound, and wraps to 0 after the last.
    testsound = (testsound + 1) % NUMSOUNDS;
    printf("Sound test: %s%s\n", soundnames[k], soundloaded[k] < 0 ? " (missing)" : "");
    wsay(soundnames[k], 4096, 255, 255);
}
