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
};
channel channels[SOUNDCHANNELS];
int32_t started;

int32_t listenx, listeny, listenvx = 65536, listenvy;

// A fall at least this fast (z units a tick) is heard landing.
constexpr int32_t LANDSPEED = 512;
// The jump key as each player held it the tick before.
bool jumpheld[MAXPLAYERS];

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
    for (channel &c : channels) c = channel{-1, 0, 0, false, nullptr, nullptr, 0, 0, {0, 0}};
}

int32_t startsound(int32_t k, int32_t imp, int32_t volume)
{
    bool busy[SOUNDCHANNELS];
    int32_t importance[SOUNDCHANNELS];
    for (int32_t i = 0; i < SOUNDCHANNELS; i++) {
        busy[i] = sounddriver->playing(i);
        importance[i] = channels[i].importance;
    }
    const int32_t ch = pickchannel(busy, importance, SOUNDCHANNELS, imp);
    if (ch < 0 || !sounddriver->play(ch, soundloaded[k], volume)) return -1;
    channels[ch] = channel{k, imp, 0, false, nullptr, nullptr, 0, 0, {0, 0}};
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
    const int32_t ch = startsound(k, OWNSOUND + std::max(l, r), soundvolume);
    if (ch >= 0) sounddriver->pan(ch, (uint8_t)l, (uint8_t)r);
}

void wsayfollow(const char *dafilename, int32_t, int32_t davol, int32_t *daxplc, int32_t *dayplc, uint8_t followstat)
{
    if (soundnow == SOUND_OFF) {
        SOUNDSTUB("wsayfollow");
        return;
    }
    if (soundnow != SOUND_ON) return;
    const int32_t k = lookup(dafilename);
    if (k < 0 || soundloaded[k] < 0) return;
    const int32_t x = daxplc != nullptr ? *daxplc : listenx, y = dayplc != nullptr ? *dayplc : listeny;
    const soundplace p = placesound(x, y, listenx, listeny, listenvx, listenvy);
    const int32_t vol = std::clamp(davol, 0, 256);
    const int32_t ch = startsound(k, heard(vol, p), mixvolume(vol));
    if (ch < 0) return;
    channel &c = channels[ch];
    c.volume = vol;
    c.placed = true;
    c.x = x;
    c.y = y;
    if (followstat != 0 && daxplc != nullptr && dayplc != nullptr) {
        c.followx = daxplc;
        c.followy = dayplc;
    }
    c.last = p;
    sounddriver->position(ch, p.angle, p.distance);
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
    for (int32_t i = 0; i < SOUNDCHANNELS; i++) {
        channel &c = channels[i];
        if (!c.placed) continue;
        if (!sounddriver->playing(i)) {
            c.placed = false;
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

// Heard from the first corner of the sector, as its start was.
void soundplanestops(const int32_t *plane)
{
    if (soundnow != SOUND_ON || plane == nullptr) return;
    const auto *first = reinterpret_cast<const uint8_t *>(&sector[0]), *at = reinterpret_cast<const uint8_t *>(plane);
    if (at < first || at >= first + (size_t)numsectors * sizeof(sectortype)) return;
    const size_t s = (size_t)(at - first) / sizeof(sectortype);
    if (plane != &sector[s].ceilingz && plane != &sector[s].floorz) return;
    walltype &w = wall[sector[s].wallptr];
    wsayfollow("door_stop.wav", 4096, 256, &w.x, &w.y, 0);
}

void soundbody(int16_t snum, int32_t oldzvel, int32_t bits)
{
    if (snum < 0 || snum >= MAXPLAYERS) return;
    const bool jumping = (bits & JUMPBIT) != 0, pressed = jumping && !jumpheld[snum];
    jumpheld[snum] = jumping;
    if (soundnow != SOUND_ON || health[snum] < 0) return;
    if (pressed && hvel[snum] < 0 && oldzvel >= 0)
        wsayfollow("jump.wav", 4096, 256, &posx[snum], &posy[snum], 1);
    else if (oldzvel >= LANDSPEED && hvel[snum] <= 0)
        wsayfollow("land.wav", 4096, 256, &posx[snum], &posy[snum], 1);
}
