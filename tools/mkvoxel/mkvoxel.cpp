// mkvoxel: builds a voxel model file from a model source.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/mkvoxel/voxgrid.h"

namespace {

const char usage[] =
    "usage: mkvoxel [--palette FILE] SOURCE OUT\n"
    "\n"
    "Builds the voxel model file OUT from the model source SOURCE (see\n"
    "data/voxels/ for the commands): five levels of detail, each made from the\n"
    "full model, followed by a 768-byte palette. The engine does not read that\n"
    "palette; it is there for viewers. It is a grey ramp unless --palette names\n"
    "a file whose first 768 bytes (256 x red, green, blue, 0..63) are copied.\n";

}  // namespace

// Exit status 2 marks a wrong command line, 1 a failure to read, build or write. OUT is written
// once, after every level has been encoded, so a source that fails to parse or encode leaves it
// untouched.
int main(int argc, char **argv)
{
    const char *palpath = nullptr;
    std::vector<const char *> args;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(usage, stdout);
            return 0;
        }
        // The file name is the next argument, so i moves on past it; --palette as the last word is
        // refused before argv[i] is read.
        if (!std::strcmp(argv[i], "--palette")) {
            if (++i == argc) {
                std::fputs("mkvoxel: --palette needs a file\n", stderr);
                return 2;
            }
            palpath = argv[i];
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const char *src = args[0], *out = args[1];

    std::vector<uint8_t> pal;
    if (palpath) {
        if (!readfile(palpath, pal)) return 1;
        if (pal.size() < 768) {
            std::fprintf(stderr, "%s: %ld bytes, a palette needs 768\n", palpath, long(pal.size()));
            return 1;
        }
        // Bytes beyond the first 768 are dropped so that the palette keeps its fixed size at the
        // end of the file.
        pal.resize(768);
    } else {
        // Red, green and blue get the same value; i >> 2 brings 0..255 down to 0..63, so entry 130
        // becomes 32.
        for (uint32_t i = 0; i < 256; i++)
            for (int j = 0; j < 3; j++) pal.push_back(uint8_t(i >> 2));
    }

    voxgrid full;
    if (!voxparse(src, full)) return 1;
    std::vector<uint8_t> file, level;
    for (int32_t k = 0; k < VOXLEVELS; k++) {
        std::string err;
        if (!voxencode(k ? voxlevel(full, k) : full, level, err)) {
            std::fprintf(stderr, "%s: level %ld: %s\n", src, long(k), err.c_str());
            return 1;
        }
        // Levels vary in size, so each one is preceded by its length, which tells a reader where
        // the next begins.
        put32(file, uint32_t(level.size()));
        file.insert(file.end(), level.begin(), level.end());
    }
    file.insert(file.end(), pal.begin(), pal.end());
    return writefile(out, file) ? 0 : 1;
}
