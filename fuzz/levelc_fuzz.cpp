// The level compiler over level text, with the art manifest of our data. A
// text it refuses must say why; a board it compiles must be one the
// engine's loadboard takes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "fuzz/fuzzsupport.h"
#include "tools/artlib/manifest.h"
#include "tools/levelc/levelc.h"
#include "tools/textlines/textlines.h"

namespace {

artlib::manifest man;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::string text, err;
    const std::string path = QUELBRIN_SOURCE_DIR "/data/art/tiles.txt";
    if (!textlines::readfile(path, text, err) || !artlib::parsemanifest(text, path, man, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        std::abort();
    }
    fuzz::privatefolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text((const char *)data, size);
    std::vector<uint8_t> board;
    std::vector<std::string> errors;
    if (!levelc::compile(text, "fuzz.txt", &man, board, errors)) {
        if (errors.empty()) {
            std::fprintf(stderr, "levelc: refused without a message\n");
            std::abort();
        }
        return 0;
    }
    fuzz::writefile("fuzz.map", board.data(), board.size());
    char name[] = "fuzz.map";
    int32_t x, y, z;
    int16_t ang, sect;
    if (loadboard(name, &x, &y, &z, &ang, &sect) != 0) {
        std::fprintf(stderr, "levelc: compiled a board loadboard refuses\n");
        std::abort();
    }
    return 0;
}
