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
Mix_Music *music;
// The source a module was read from: the module decoder reads it whole and
// leaves it open, the streaming decoders close theirs with the music.
SDL_RWops *musicsource;
bool opened;

void copyerror(char *why, int32_t whylen)
{
    if (whylen > 0) snprintf(why, (size_t)whylen, "%s", SDL_GetError());
}

void freemusic()
{
    Mix_HaltMusic();
    if (music != nullptr) {
        const bool module = Mix_GetMusicType(music) == MUS_MOD;
        Mix_FreeMusic(music);
        if (module && musicsource != nullptr) SDL_FreeRW(musicsource);
    }
    music = nullptr;
    musicsource = nullptr;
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
    freemusic();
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

bool sdlloadmusic(const uint8_t *data, int32_t len)
{
    if (!opened || len <= 0) return false;
    freemusic();
    SDL_RWops *rw = SDL_RWFromConstMem(data, len);
    if (rw == nullptr) return false;
    music = Mix_LoadMUS_RW(rw);
    if (music == nullptr) {
        SDL_FreeRW(rw);
        return false;
    }
    musicsource = rw;
    return true;
}

void sdlplaymusic()
{
    if (opened && music != nullptr) Mix_PlayMusic(music, -1);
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
