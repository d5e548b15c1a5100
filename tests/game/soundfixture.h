// Sounds of the tests' own making: WAV files of plain tones, each sound of
// the game's list a tone of its own, written into the working folder where
// the game looks first.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/sound/sound.h"
#include "tests/testkit.h"

namespace soundtest {

inline void put32(std::vector<uint8_t> &v, uint32_t x)
{
    for (int32_t i = 0; i < 4; i++) v.push_back((uint8_t)(x >> (8 * i)));
}
inline void put16(std::vector<uint8_t> &v, uint32_t x)
{
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}
inline void puttag(std::vector<uint8_t> &v, const char *t)
{
    for (int32_t i = 0; i < 4; i++) v.push_back((uint8_t)t[i]);
}

// A mono 16-bit WAV of a sine tone at hz, ms long, at the given amplitude.
inline std::vector<uint8_t> tone(double hz, int32_t ms, int32_t amplitude = 12000, int32_t rate = SOUNDRATE)
{
    const int32_t n = rate * ms / 1000;
    std::vector<uint8_t> v;
    puttag(v, "RIFF");
    put32(v, (uint32_t)(36 + 2 * n));
    puttag(v, "WAVE");
    puttag(v, "fmt ");
    put32(v, 16);
    put16(v, 1);  // PCM
    put16(v, 1);  // mono
    put32(v, (uint32_t)rate);
    put32(v, (uint32_t)(rate * 2));
    put16(v, 2);
    put16(v, 16);
    puttag(v, "data");
    put32(v, (uint32_t)(2 * n));
    for (int32_t i = 0; i < n; i++)
        put16(v, (uint32_t)(int16_t)std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    return v;
}

// Every sound of the list as a tone ms long, in the working folder.
inline void writeallsounds(int32_t ms)
{
    for (int32_t i = 0; i < NUMSOUNDS; i++) testkit::writefile(soundnames[i], tone(300 + 20 * i, ms));
}

}  // namespace soundtest
