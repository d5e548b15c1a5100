// Writes the named sounds of the game's list as test tones into the working
// folder (where the game looks before its group file): mkwavs NAME...
#include <cstdio>
#include <cstring>

#include "tests/game/soundfixture.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        const int32_t k = soundnumber(argv[i]);
        if (k < 0) {
            std::fprintf(stderr, "mkwavs: %s is not a sound of the game\n", argv[i]);
            return 2;
        }
        const std::vector<uint8_t> w = soundtest::tone(300 + 20 * k, 300);
        FILE *f = std::fopen(argv[i], "wb");
        if (f == nullptr || std::fwrite(w.data(), 1, w.size(), f) != w.size() || std::fclose(f) != 0) {
            std::perror(argv[i]);
            return 1;
        }
    }
    return 0;
}
