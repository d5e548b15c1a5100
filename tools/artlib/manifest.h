// The art manifest: one line per tile, saying which tile number holds which
// picture and how the picture is made.
//
//     # tile  name        size     generator  parameters
//     4       brick_red   64x64    brick      ramp=red seed=4
//     25      water       64x64    water      frame=0 anim=oscil:3:4
//
// Parameters are key=value words handed to the generator, except three that
// describe the tile itself:
//     anim=TYPE:FRAMES:SPEED  picanm animation (TYPE oscil, forward or backward;
//                             the frames are the neighbouring tile numbers)
//     offset=X,Y              signed drawing offsets, -128..127
//     mask                    the picture may hold transparent pixels (255)
//     wrap                    the renderer repeats the tile (walls, floors,
//                             skies): both sides must be powers of two
// Blank lines and text after '#' are ignored. Errors read "file:line: message".
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace artlib {

struct manifestentry {
    int32_t tile = 0;
    std::string name;
    int32_t sizx = 0, sizy = 0;
    std::string generator;
    std::vector<std::pair<std::string, std::string>> params;
    int32_t picanm = 0;
    bool masked = false;
    bool wrap = false;
    int32_t line = 0;
};

struct manifest {
    std::string filename;
    std::vector<manifestentry> entries;  // in the order of the file
};

bool parsemanifest(const std::string &text, const std::string &filename, manifest &out, std::string &err);
const manifestentry *findentry(const manifest &m, int32_t tile);

}  // namespace artlib
