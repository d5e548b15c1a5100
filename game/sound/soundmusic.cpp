// The music: a board plays its calm piece and, while a monster hunts near
// the listener, the tense one; a song asked for by name plays alone. Both
// pieces are read and handed to the mixer when the song is loaded, so the
// change in play allocates nothing.
#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "game/sound/soundinternal.h"

namespace {

constexpr int32_t CALM = 0, TENSE = 1;
// An awake monster this near the listener (|dx| + |dy|) makes it a fight.
constexpr int32_t FIGHTREACH = SOUNDRANGE / 2;
// The tense piece goes on this long after the last monster near (lockclock
// units: ten seconds).
constexpr int32_t CALMDOWN = 900;

// The pieces as read: the mixer plays them from this memory.
std::vector<uint8_t> songs[2];
bool have[2];
bool bymood;   // the board's music: calm, tense in a fight
bool playing;  // between musicon and musicoff
int32_t now;   // the piece playing
int32_t lastfight;

// Reads base.mod or base.xm (the first found) into slot; false when there
// is neither or the mixer refuses it, with a line saying so when loud.
bool readsong(int32_t slot, const char *base, bool loud)
{
    for (const char *ending : {".mod", ".xm"}) {
        char name[64];
        snprintf(name, sizeof name, "%s%s", base, ending);
        int32_t size = 0;
        if (!readwhole(name, MAXSOUNDBYTES, songs[slot], &size)) continue;
        if ((int32_t)songs[slot].size() == size &&
            sounddriver->loadmusic(slot, songs[slot].data(), (int32_t)songs[slot].size()))
            return true;
        printf("Sound: %s refused: the mixer cannot play it; the game goes on without it.\n", name);
        return false;
    }
    if (loud) printf("Sound: no music %s.mod or %s.xm; the game goes on without it.\n", base, base);
    return false;
}

void start(int32_t slot)
{
    now = slot;
    sounddriver->musicvolume(musicvolume);
    sounddriver->playmusic(slot);
}

bool monsternear(int32_t x, int32_t y)
{
    for (int16_t i = headspritestat[STAT_MONSTER]; i >= 0; i = nextspritestat[i])
        if (std::abs((int64_t)sprite[i].x - x) + std::abs((int64_t)sprite[i].y - y) < FIGHTREACH) return true;
    return false;
}

}  // namespace

void forgetsongs()
{
    for (int32_t k = 0; k < 2; k++) {
        songs[k] = std::vector<uint8_t>();
        have[k] = false;
    }
    playing = bymood = false;
}

// A song by its name without the ending: a tracker module, ".mod" or ".xm"
// (the first found); "" is the board's music, "calm" and "tense".
void loadsong(const char *filename)
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("loadsong");
        return;
    }
    if (soundnow != SOUND_ON) return;
    bymood = filename == nullptr || filename[0] == 0;
    have[CALM] = readsong(CALM, bymood ? "calm" : filename, true);
    have[TENSE] = bymood && readsong(TENSE, "tense", false);
}

void musicon()
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("musicon");
        return;
    }
    if (soundnow != SOUND_ON || !have[CALM]) return;
    playing = true;
    lastfight = lockclock - CALMDOWN - 1;
    start(CALM);
}

void musicoff()
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("musicoff");
        return;
    }
    if (soundnow != SOUND_ON) return;
    playing = false;
    sounddriver->stopmusic();
}

void musicmood(int32_t x, int32_t y)
{
    if (!playing || !bymood || !have[TENSE]) return;
    if (monsternear(x, y)) lastfight = lockclock;
    // The clock going back (a loaded game) counts as calm.
    const int32_t want = lockclock >= lastfight && lockclock - lastfight <= CALMDOWN ? TENSE : CALM;
    if (want != now) start(want);
}
