// Sound output over SDL_mixer 1.2: the channels, the converted sounds and
// the music. It knows nothing of the game; the game's sound code decides what
// plays where.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/sdl_driver.h"

namespace {

// Sounds are loaded once at start-up; more than this many are refused.
constexpr int32_t MAXCHUNKS = 256;
// Samples per mixing step: 1024 at 22050 a second is 46 ms of latency,
// short enough that a shot is heard with its flash.
constexpr int32_t MIXBUFFER = 1024;

Mix_Chunk *chunks[MAXCHUNKS];
int32_t numchunks;
int32_t numchannels;
// Two pieces of music, each with the source it was read from: the module
// decoder reads it whole and leaves it open, the streaming decoders close
// theirs with the music.
constexpr int32_t MUSICSLOTS = 2;
Mix_Music *music[MUSICSLOTS];
SDL_RWops *musicsource[MUSICSLOTS];
bool opened;

void copyerror(char *why, int32_t whylen)
{
    if (whylen > 0) snprintf(why, (size_t)whylen, "%s", SDL_GetError());
}

void freemusic(int32_t slot)
{
    if (music[slot] != nullptr) {
        const bool module = Mix_GetMusicType(music[slot]) == MUS_MOD;
        Mix_FreeMusic(music[slot]);
        if (module && musicsource[slot] != nullptr) SDL_FreeRW(musicsource[slot]);
    }
    music[slot] = nullptr;
    musicsource[slot] = nullptr;
}

bool sdlopen(int32_t rate, int32_t channels, char *why, int32_t whylen)
{
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        copyerror(why, whylen);
        return false;
    }
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, MIXBUFFER) != 0) {
        copyerror(why, whylen);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    numchannels = Mix_AllocateChannels(channels);
    opened = true;
    return true;
}

void sdlclose()
{
    if (!opened) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (int32_t k = 0; k < MUSICSLOTS; k++) freemusic(k);
    for (int32_t i = 0; i < numchunks; i++) Mix_FreeChunk(chunks[i]);
    numchunks = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

int32_t sdlloadsound(const uint8_t *data, int32_t len)
{
    if (!opened || numchunks >= MAXCHUNKS || len <= 0) return -1;
    SDL_RWops *rw = SDL_RWFromConstMem(data, len);
    if (rw == nullptr) return -1;
    Mix_Chunk *c = Mix_LoadWAV_RW(rw, 1);
    if (c == nullptr) return -1;
    chunks[numchunks] = c;
    return numchunks++;
}

bool channelok(int32_t channel) { return opened && channel >= 0 && channel < numchannels; }

bool sdlplay(int32_t channel, int32_t sound, int32_t volume, bool loop)
{
    if (!channelok(channel) || sound < 0 || sound >= numchunks) return false;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, volume);
    return Mix_PlayChannel(channel, chunks[sound], loop ? -1 : 0) == channel;
}

void sdlpan(int32_t channel, uint8_t left, uint8_t right)
{
    if (!channelok(channel)) return;
    Mix_SetPosition(channel, 0, 0);
    Mix_SetPanning(channel, left, right);
}

void sdlposition(int32_t channel, int16_t angle, uint8_t distance)
{
    if (channelok(channel)) Mix_SetPosition(channel, angle, distance);
}

bool sdlplaying(int32_t channel) { return channelok(channel) && Mix_Playing(channel) != 0; }

void sdlstop(int32_t channel)
{
    if (channelok(channel)) Mix_HaltChannel(channel);
}

bool sdlloadmusic(int32_t slot, const uint8_t *data, int32_t len)
{
    if (!opened || slot < 0 || slot >= MUSICSLOTS || len <= 0) return false;
    Mix_HaltMusic();
    freemusic(slot);
    SDL_RWops *rw = SDL_RWFromConstMem(data, len);
    if (rw == nullptr) return false;
    music[slot] = Mix_LoadMUS_RW(rw);
    if (music[slot] == nullptr) {
        SDL_FreeRW(rw);
        return false;
    }
    musicsource[slot] = rw;
    return true;
}

void sdlplaymusic(int32_t slot)
{
    if (opened && slot >= 0 && slot < MUSICSLOTS && music[slot] != nullptr) Mix_PlayMusic(music[slot], -1);
}

void sdlstopmusic()
{
    if (opened) Mix_HaltMusic();
}

void sdlmusicvolume(int32_t volume)
{
    if (opened) Mix_VolumeMusic(volume);
}

const audiodriver driver = {sdlopen,    sdlclose, sdlloadsound, sdlplay,      sdlpan,       sdlposition,
                            sdlplaying, sdlstop,  sdlloadmusic, sdlplaymusic, sdlstopmusic, sdlmusicvolume};

}  // namespace

const audiodriver *sdlaudio() { return &driver; }
