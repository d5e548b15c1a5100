// mktables: writes "tables.dat" from the glyph sources.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/mktables/tablesfile.h"

namespace {

void usage()
{
    std::fputs(
        "usage: mktables --fonts DIR -o FILE\n"
        "\n"
        "Writes the engine's lookup tables (sine, arctangent, the text and small\n"
        "fonts, the brightness curves) as an 8448-byte tables.dat to FILE. The\n"
        "fonts are read from DIR/textfont.txt and DIR/smallfont.txt.\n"
        "\n"
        "  --fonts DIR   folder of the glyph sources\n"
        "  -o FILE       the file to write\n"
        "  --help        show this text\n",
        stdout);
}

int32_t writefile(const char *path, const uint8_t *data, size_t size)
{
    // Opening truncates a file already there, so this should run only once the data is complete.
    std::FILE *f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "mktables: %s: %s\n", path, std::strerror(errno));
        return -1;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // The close comes first in the expression so that it runs even after a short write. Its result
    // counts too, because buffered bytes may fail to reach the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "mktables: %s: write failed\n", path);
        // Takes away the partial file, so it can't be mistaken for a finished one.
        std::remove(path);
        return -1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *fonts = nullptr, *outpath = nullptr;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            usage();
            return 0;
        }
        // Needs a following argument and takes it whatever it looks like; an option in last place
        // falls through to the message below. The second character tells -o from --fonts, and a
        // repeated option overrides the earlier one.
        if ((!std::strcmp(a, "--fonts") || !std::strcmp(a, "-o")) && i + 1 < argc) {
            (a[1] == 'o' ? outpath : fonts) = argv[++i];
            continue;
        }
        if (!std::strcmp(a, "--fonts") || !std::strcmp(a, "-o"))
            std::fprintf(stderr, "mktables: %s needs an argument\n", a);
        else
            std::fprintf(stderr, "mktables: unknown argument '%s'\n", a);
        std::fputs("run 'mktables --help' for usage\n", stderr);
        return 2;
    }
    if (!fonts || !outpath) {
        std::fprintf(stderr, "mktables: %s is required\n", !fonts ? "--fonts DIR" : "-o FILE");
        std::fputs("run 'mktables --help' for usage\n", stderr);
        return 2;
    }

    static uint8_t data[tablesfilesize];
    char err[512];
    // The output is opened only after every table is built, so a failure here leaves an existing
    // FILE alone. Exit status 1 means failed work, 2 a wrong command line.
    if (buildtables(fonts, data, err, sizeof err)) {
        std::fprintf(stderr, "%s\n", err);
        return 1;
    }
    return writefile(outpath, data, sizeof data) ? 1 : 0;
}
