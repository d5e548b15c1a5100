// The built sounds and music as SDL_mixer 1.2 takes them: every WAV file
// loads as a sound, every module loads as music and plays audibly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/testkit.h"

#ifdef SFX_HAVE_MIXER
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace {

#ifdef SFX_HAVE_MIXER

const char *const wavnames[] = {
    "pistol",   "shotgun",  "chaingun", "rocket",  "throw",   "impact", "bounce",   "explode", "glass",
    "dooropen", "doormove", "doorstop", "swing",   "revolve", "slide",  "elevator", "subway",  "switch",
    "warp",     "drink",    "slime",    "lava",    "weapon",  "ammo",   "health",   "key",     "item",
    "healed",   "pain",     "death",    "respawn", "jump",    "land",   "monwake",  "monshot", "monhit",
    "mondeath", "breed",    "crumble",  "chat",    "saved",   "loaded", "menu",
};

// The mixer opened on SDL's disk driver: what it mixes goes to a file in the
// test's folder, so no sound device is needed.
struct mixer {
    bool open = false;
    mixer()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "mix.raw", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        open = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 512) == 0;
    }
    ~mixer()
    {
        if (open) Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST(SoundMixer, TakesEveryBuiltSound)
{
    mixer m;
    ASSERT_TRUE(m.open) << SDL_GetError();
    for (const char *name : wavnames) {
        std::string path = std::string(SFX_DATA) + "/" + name + ".wav";
        Mix_Chunk *c = Mix_LoadWAV(path.c_str());
        ASSERT_NE(c, nullptr) << path << ": " << Mix_GetError();
        EXPECT_GT(c->alen, 0u) << name;
        Mix_FreeChunk(c);
    }
}

TEST(SoundMixer, PlaysEveryBuiltPiece)
{
    mixer m;
    ASSERT_TRUE(m.open) << SDL_GetError();
    for (const char *name : {"calm", "tense"}) {
        std::string path = std::string(SFX_DATA) + "/" + name + ".mod";
        Mix_Music *mus = Mix_LoadMUS(path.c_str());
        ASSERT_NE(mus, nullptr) << path << ": " << Mix_GetError();
        Mix_FreeMusic(mus);
    }
    // The first seconds of the calm piece, mixed to the file: the music is
    // decoded into sound, not silence.
    Mix_Music *mus = Mix_LoadMUS((std::string(SFX_DATA) + "/calm.mod").c_str());
    ASSERT_NE(mus, nullptr);
    ASSERT_EQ(Mix_PlayMusic(mus, 1), 0) << Mix_GetError();
    const size_t want = 22050 * 2 * 3;  // three seconds of 16-bit mono
    for (int32_t i = 0; i < 3000 && testkit::readfile("mix.raw").size() < want; i++) SDL_Delay(5);
    Mix_HaltMusic();
    Mix_FreeMusic(mus);
    testkit::bytes raw = testkit::readfile("mix.raw");
    ASSERT_GE(raw.size(), want) << "the mixer did not run";
    int32_t loudest = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        loudest = std::max(loudest, std::abs(int32_t(int16_t(uint16_t(raw[i] | raw[i + 1] << 8)))));
    EXPECT_GT(loudest, 32767 / 20);
}

#else

TEST(SoundMixer, TakesEveryBuiltSound) { GTEST_SKIP() << "SDL_mixer 1.2 (libsdl-mixer1.2-dev) is not installed"; }
TEST(SoundMixer, PlaysEveryBuiltPiece) { GTEST_SKIP() << "SDL_mixer 1.2 (libsdl-mixer1.2-dev) is not installed"; }

#endif

}  // namespace
