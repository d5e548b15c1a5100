// A sound file as the game loads it at start-up: read by name, checked, and
// handed to the mixer only when the check passed. The stand-in mixer reads
// every sample the file's header promises, so a check that let a chunk run
// past the end of the file shows as a read outside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzzsupport.h"
#include "game/game.h"
#include "game/sound/sound.h"

namespace {

uint32_t le32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

volatile uint32_t sink;

int32_t takesound(const uint8_t *data, int32_t len)
{
    // Walks the chunks as a reader that trusts the header would.
    uint32_t at = 12, sum = 0;
    while (true) {
        const uint32_t size = le32(data + at + 4);
        if (data[at] == 'd' && data[at + 1] == 'a' && data[at + 2] == 't' && data[at + 3] == 'a') {
            for (uint32_t i = 0; i < size; i++) sum += data[at + 8 + i];
            break;
        }
        at += 8 + size + (size & 1);
    }
    sink = sum + (uint32_t)len;
    return 0;
}

const audiodriver stand_in = {
    [](int32_t, int32_t, char *, int32_t) { return true; },
    [] {},
    takesound,
    [](int32_t, int32_t, int32_t, bool) { return true; },
    [](int32_t, uint8_t, uint8_t) {},
    [](int32_t, int16_t, uint8_t) {},
    [](int32_t) { return false; },
    [](int32_t) {},
    [](int32_t, const uint8_t *, int32_t) { return false; },
    [](int32_t) {},
    [] {},
    [](int32_t) {},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privatefolder();
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    setsounddriver(&stand_in);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writefile("explosion.wav", data, size);
    const bool taken = loadsound(soundnumber("explosion.wav"));
    if (taken != (checkwav(data, (int32_t)size) == nullptr) && size <= (size_t)MAXSOUNDBYTES) {
        std::fprintf(stderr, "sound: taken %d against its own check\n", taken);
        std::abort();
    }
    return 0;
}
