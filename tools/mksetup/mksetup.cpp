// mksetup: the game's 27-byte set-up file "setup.dat" from a readable text
// (the format is in setuptext.h and docs/tools.md), and back: --print shows
// an existing set-up file as that text, so that a player can edit it and
// write it again. The build makes the default setup.dat with it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/mksetup/setuptext.h"

namespace {

const char usage[] =
    "usage: mksetup SOURCE OUT\n"
    "       mksetup --print FILE\n"
    "\n"
    "The first form builds the 27-byte set-up file OUT (the game's setup.dat)\n"
    "from the text SOURCE: video mode, mouse, network options, resolution and\n"
    "one key for each of the 19 actions (see data/setup/setup.txt and\n"
    "docs/tools.md). --print writes the set-up file FILE as such a text on\n"
    "standard output; building that text again gives the same bytes.\n";

int print(const char *path)
{
    std::vector<uint8_t> b;
    if (!readfile(path, b)) return 1;
    if (b.size() < size_t(SETUPSIZE)) {
        std::fprintf(stderr, "%s: %zu bytes, a set-up file has %ld (the game would ignore it and use its defaults)\n",
                     path, b.size(), long(SETUPSIZE));
        return 1;
    }
    if (b.size() > size_t(SETUPSIZE))
        std::fprintf(stderr, "%s: %zu bytes; only the first %ld are read by the game, and shown\n", path, b.size(),
                     long(SETUPSIZE));
    std::fputs(printsetup(b.data()).c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int build(const char *source, const char *out)
{
    std::vector<uint8_t> text;
    if (!readfile(source, text)) return 1;
    uint8_t setup[SETUPSIZE];
    std::string err;
    if (!parsesetup(source, text, setup, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return writefile(out, std::vector<uint8_t>(setup, setup + SETUPSIZE)) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--print")) return print(argv[2]);
    if (argc == 3 && argv[1][0] != '-') return build(argv[1], argv[2]);
    std::fputs(usage, stderr);
    return 2;
}
