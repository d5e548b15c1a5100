// mkmusic: compiles a score into a ProTracker module.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/music/modfile.h"
#include "tools/music/score.h"
#include "tools/textlines/textlines.h"

namespace {

const char usage[] =
    "usage: mkmusic [--length] SCORE OUT.mod\n"
    "\n"
    "Compiles the score SCORE (see data/music/ and tools/music/score.h) into\n"
    "the four-channel ProTracker module OUT.mod, its instruments synthesised\n"
    "as the sound effects are. The same score gives the same bytes on every\n"
    "host. --length prints how long the piece plays before it repeats.\n";

}  // namespace

int main(int argc, char **argv)
{
    bool length = false;
    std::vector<const char *> args;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(usage, stdout);
            return 0;
        }
        // --length may stand anywhere on the command line; the other words are collected as file
        // names and counted below.
        if (!std::strcmp(argv[i], "--length"))
            length = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string text, err;
    if (!textlines::readfile(args[0], text, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    score::song song;
    // The parser puts the file and line into err itself, so the text is printed as it stands.
    // Errors from modfile::write name an instrument at most, so the score's name is added there.
    if (!score::parse(text, args[0], song, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::vector<uint8_t> file;
    if (!modfile::write(song, file, err)) {
        std::fprintf(stderr, "%s: %s\n", args[0], err.c_str());
        return 1;
    }
    if (!writefile(args[1], file)) return 1;
    if (length) {
        // Every row lasts speed ticks of 2.5 / tempo seconds.
        long rows = long(song.order.size()) * score::ROWS;
        // A tick is 2500 / tempo milliseconds; multiplying first leaves a single rounding down.
        // Two patterns at speed 6 and tempo 125 are 128 rows: 128 * 6 * 2500 / 125 = 15360,
        // printed as 15.360 s. Entries of the order are counted, so a pattern played twice counts
        // twice.
        long ms = rows * song.speed * 2500 / song.tempo;
        std::printf("%s: %ld patterns, %ld rows, %ld.%03ld s\n", args[1], long(song.order.size()), rows, ms / 1000,
                    ms % 1000);
    }
    return 0;
}
