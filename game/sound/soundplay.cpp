// The channels: what plays where, the listener, and the sounds that follow
// a moving thing. Nothing here allocates: every sound was converted when
// the output opened.
#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "game/game.h"
#include "game/sound/soundinternal.h"

namespace {

// A sound played at the listener's own place (his weapon, his pain) ranks
// above every sound heard from somewhere in the world.
constexpr int32_t OWNSOUND = 512;

struct channel {
    int32_t sound;                     // soundnames[] number, -1 for none
    int32_t importance;                // what keeps it from being cut off
    int32_t volume;                    // 0..256 of the call
    bool placed;                       // heard from a point of the world
    const int32_t *followx, *followy;  // the thing it follows, or null
    int32_t x, y;                      // the point when it does not follow
    soundplace last;                   // what the mixer was last told
    const void *loopkey;               // the event a loop belongs to, or null
    int32_t renewed;                   // lockclock when its event last went on
};
channel channels[SOUNDCHANNELS];
int32_t started;

int32_t listenx, listeny, listenvx = 65536, listenvy;

// A loop whose event has not gone on for this long (lockclock units: four
// ticks) has ended.
constexpr int32_t LOOPHOLD = 12;

// Names that are not in the sound list, each reported once.
constexpr int32_t MAXUNKNOWN = 16;
const char *unknown[MAXUNKNOWN];
int32_t numunknown;

int32_t lookup(const char *name)
{
    const int32_t k = soundnumber(name);
    if (k >= 0 || name == nullptr) return k;
    for (int32_t i = 0; i < numunknown; i++)
        if (strcmp(unknown[i], name) == 0) return -1;
    if (numunknown < MAXUNKNOWN) unknown[numunknown++] = name;
    printf("Sound: no sound is named %s.\n", name);
    return -1;
}

// A sound from where the listener stands (his own shot, his pain) counts as
// his own; any other by how loud it is heard.
int32_t heard(int32_t volume, const soundplace &p)
{
    return p.distance == 0 ? OWNSOUND + std::min(volume, 255) : volume * (255 - p.distance) / 256;
}

int32_t mixvolume(int32_t volume) { return soundvolume * std::clamp(volume, 0, 256) / 256; }

}  // namespace

void resetchannels()
{
    for (channel &c : channels) c = channel{-1, 0, 0, false, nullptr, nullptr, 0, 0, {0, 0}, nullptr, 0};
}

int32_t startsound(int32_t k, int32_t imp, int32_t volume, bool loop)
{
    bool busy[SOUNDCHANNELS];
    int32_t importance[SOUNDCHANNELS];
    for (int32_t i = 0; i < SOUNDCHANNELS; i++) {
        busy[i] = sounddriver->playing(i);
        importance[i] = channels[i].importance;
    }
    const int32_t ch = pickchannel(busy, importance, SOUNDCHANNELS, imp);
    if (ch < 0 || !sounddriver->play(ch, soundloaded[k], volume, loop)) return -1;
    channels[ch] = channel{k, imp, 0, false, nullptr, nullptr, 0, 0, {0, 0}, nullptr, 0};
    started++;
    return ch;
}

int32_t soundsstarted() { return started; }

int32_t channelsound(int32_t ch)
{
    if (soundnow != SOUND_ON || ch < 0 || ch >= SOUNDCHANNELS || !sounddriver->playing(ch)) return -1;
    return channels[ch].sound;
}

// dafreq is the pitch the sound was meant at (4096 its own): the mixer
// plays every sound at its own pitch.
void wsay(const char *dafilename, int32_t, int32_t volume1, int32_t volume2)
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("wsay");
        return;
    }
    if (soundnow != SOUND_ON) return;
    const int32_t k = lookup(dafilename);
    if (k < 0 || soundloaded[k] < 0) return;
    const int32_t l = std::clamp(volume1, 0, 255), r = std::clamp(volume2, 0, 255);
    const int32_t ch = startsound(k, OWNSOUND + std::max(l, r), soundvolume, false);
    if (ch >= 0) sounddriver->pan(ch, (uint8_t)l, (uint8_t)r);
}

// Sound k heard from (*x, *y), following it when follow is set; a loop when
// loopkey is not null. Returns the channel, or -1.
int32_t placedsound(int32_t k, int32_t davol, int32_t *x, int32_t *y, bool follow, const void *loopkey)
{
    const int32_t px = x != nullptr ? *x : listenx, py = y != nullptr ? *y : listeny;
    const soundplace p = placesound(px, py, listenx, listeny, listenvx, listenvy);
    const int32_t vol = std::clamp(davol, 0, 256);
    const int32_t ch = startsound(k, heard(vol, p), mixvolume(vol), loopkey != nullptr);
    if (ch < 0) return -1;
    channel &c = channels[ch];
    c.volume = vol;
    c.placed = true;
    c.x = px;
    c.y = py;
    if (follow && x != nullptr && y != nullptr) {
        c.followx = x;
        c.followy = y;
    }
    c.last = p;
    c.loopkey = loopkey;
    c.renewed = lockclock;
    sounddriver->position(ch, p.angle, p.distance);
    return ch;
}

void wsayfollow(const char *dafilename, int32_t, int32_t davol, int32_t *daxplc, int32_t *dayplc, uint8_t followstat)
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("wsayfollow");
        return;
    }
    if (soundnow != SOUND_ON) return;
    const int32_t k = lookup(dafilename);
    if (k >= 0 && soundloaded[k] >= 0) placedsound(k, davol, daxplc, dayplc, followstat != 0, nullptr);
}

void soundloop(const char *name, int32_t davol, int32_t *x, int32_t *y, const void *key)
{
    if (soundnow != SOUND_ON || key == nullptr) return;
    for (channel &c : channels)
        if (c.loopkey == key) {
            c.renewed = lockclock;
            return;
        }
    const int32_t k = lookup(name);
    if (k >= 0 && soundloaded[k] >= 0) placedsound(k, davol, x, y, true, key);
}

void soundloopends(const void *key)
{
    if (soundnow != SOUND_ON || key == nullptr) return;
    for (int32_t i = 0; i < SOUNDCHANNELS; i++)
        if (channels[i].loopkey == key) {
            sounddriver->stop(i);
            channels[i].loopkey = nullptr;
            channels[i].placed = false;
        }
}

// Once a frame, from the view being drawn: every sound heard from the world
// turns and fades with the listener, and a following one moves with its
// thing.
void setears(int32_t daposx, int32_t daposy, int32_t daxvect, int32_t dayvect)
{
    listenx = daposx;
    listeny = daposy;
    listenvx = daxvect;
    listenvy = dayvect;
    if (soundnow != SOUND_ON) return;
    musicmood(daposx, daposy);
    for (int32_t i = 0; i < SOUNDCHANNELS; i++) {
        channel &c = channels[i];
        if (!c.placed) continue;
        // A loop ends a little after its event stopped renewing it (or when
        // the clock went back, as a loaded game sets it).
        if (c.loopkey != nullptr && (lockclock < c.renewed || lockclock - c.renewed > LOOPHOLD)) {
            sounddriver->stop(i);
            c.loopkey = nullptr;
        }
        if (!sounddriver->playing(i)) {
            c.placed = false;
            c.loopkey = nullptr;
            continue;
        }
        const int32_t x = c.followx != nullptr ? *c.followx : c.x, y = c.followy != nullptr ? *c.followy : c.y;
        const soundplace p = placesound(x, y, listenx, listeny, listenvx, listenvy);
        c.importance = heard(c.volume, p);
        if (p.angle == c.last.angle && p.distance == c.last.distance) continue;
        c.last = p;
        sounddriver->position(i, p.angle, p.distance);
    }
}
