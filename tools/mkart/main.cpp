// mkart: builds the tile art file from the art manifest, and draws contact
// sheets of art files for looking at them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/artlib/artlib.h"
#include "tools/artlib/manifest.h"
#include "tools/mkart/gen.h"
#include "tools/mkart/sheet.h"
#include "tools/textlines/textlines.h"

namespace {

// The caller picks the stream: --help prints to stdout and exits 0, while a wrong command line
// prints to stderr and exits 2.
void usage(FILE *f)
{
    std::fputs(
        "usage: mkart --font FONT MANIFEST OUTPUT\n"
        "       mkart --sheet PALETTE ART PPM [--scale N] [--only FIRST-LAST]\n"
        "  The first form draws every tile the manifest lists (its generators and\n"
        "  the drawn sources beside it, text in the glyph font FONT) and writes\n"
        "  the art file OUTPUT covering tile 0 to the highest tile listed.\n"
        "  The second form writes a contact sheet of the art file ART as a PPM\n"
        "  picture: every tile with its number, transparent pixels checkered.\n",
        f);
}

std::string dirof(const std::string &path)
{
    // "art/tiles.txt" gives "art" and a bare "tiles.txt" gives ".". For "/tiles.txt" the result is
    // empty, which still works where genpixels joins it as datadir + "/" + name.
    size_t k = path.rfind('/');
    return k == std::string::npos ? std::string(".") : path.substr(0, k);
}

// Returns 0 on success and 1 on the first error. The art file is saved after the whole loop has
// passed, so a tile that fails leaves OUTPUT untouched.
int build(const std::string &fontfile, const std::string &in, const std::string &out)
{
    std::string err;
    std::vector<uint8_t> src;
    if (!artlib::loadfile(in, src, err)) {
        std::fprintf(stderr, "mkart: %s\n", err.c_str());
        return 1;
    }
    artlib::manifest man;
    if (!artlib::parsemanifest(std::string(src.begin(), src.end()), in, man, err)) {
        std::fprintf(stderr, "mkart: %s\n", err.c_str());
        return 1;
    }
    if (man.entries.empty()) {
        std::fprintf(stderr, "mkart: %s: lists no tiles\n", in.c_str());
        return 1;
    }
    static mkart::context ctx;
    ctx.datadir = dirof(in);
    char gerr[256];
    if (readglyphs(fontfile.c_str(), textfontlayout, ctx.font, gerr, sizeof gerr) != 0) {
        std::fprintf(stderr, "mkart: %s\n", gerr);
        return 1;
    }
    // Entries may come in any order, so the highest number is found first. Tiles 3 and 10 give 11
    // slots, and the unlisted ones keep the default tile.
    int32_t last = 0;
    for (const artlib::manifestentry &e : man.entries) last = e.tile > last ? e.tile : last;
    artlib::artfile art;
    art.first = 0;
    art.tiles.resize(static_cast<size_t>(last + 1));
    for (const artlib::manifestentry &e : man.entries) {
        // Reports the message against the entry's own manifest line and yields 1, so that "return
        // fail(...)" ends the build at this tile.
        auto fail = [&](const std::string &msg) {
            const std::string what = "tile " + std::to_string(e.tile) + " (" + e.name + "): " + msg;
            std::fprintf(stderr, "mkart: %s\n", textlines::at(in, e.line, what).c_str());
            return 1;
        };
        mkart::generator gen = mkart::findgenerator(e.generator);
        if (!gen) return fail("no generator called '" + e.generator + "'");
        mkart::canvas c(e.sizx, e.sizy, mkart::clear);
        mkart::args a(e, ctx);
        gen(c, a);
        // Generators return nothing and report errors through args. This is asked before the
        // checks below because a generator that gave up early, as genpixels does without src=,
        // leaves the canvas clear and would otherwise be blamed for transparent pixels.
        std::string p = a.problems();
        if (!p.empty()) return fail(p);
        // A generator may assign a whole new canvas to c, as genbarrel does. The sizes stored
        // below come from the manifest, so they must agree with the pixels copied beside them.
        if (c.w != e.sizx || c.h != e.sizy) return fail("the generator made a picture of the wrong size");
        bool hastransparent = false;
        for (uint8_t v : c.px) hastransparent = hastransparent || v == mkart::clear;
        // The check goes one way: a tile marked 'mask' that turns out fully opaque is accepted.
        if (hastransparent && !e.masked) return fail("transparent pixels in a tile not marked 'mask'");
        artlib::tile &t = art.tiles[static_cast<size_t>(e.tile)];
        t.sizx = static_cast<int16_t>(e.sizx);
        t.sizy = static_cast<int16_t>(e.sizy);
        t.picanm = e.picanm;
        t.pixels = c.px;
    }
    if (!artlib::savefile(out, artlib::writeart(art), err)) {
        std::fprintf(stderr, "mkart: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string font, sheetpal;
    std::vector<std::string> files;
    int scale = 1, lo = 0, hi = artlib::maxtiles - 1;
    for (int i = 1; i < argc; i++) {
        std::string s = argv[i];
        if (s == "--help" || s == "-h") {
            usage(stdout);
            return 0;
        } else if (s == "--font" && i + 1 < argc) {
            font = argv[++i];
        } else if (s == "--sheet" && i + 1 < argc) {
            sheetpal = argv[++i];
        } else if (s == "--scale" && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
            // atoi gives 0 for text that is no number, so "--scale big" is refused here too.
            if (scale < 1 || scale > 8) {
                std::fprintf(stderr, "mkart: --scale takes 1..8\n");
                return 2;
            }
        } else if (s == "--only" && i + 1 < argc) {
            // Both numbers are required: "10-20" converts two values, while "10" converts one and
            // is refused. Without --only the range stays 0 to maxtiles - 1.
            if (std::sscanf(argv[++i], "%d-%d", &lo, &hi) != 2 || lo > hi) {
                std::fprintf(stderr, "mkart: --only takes FIRST-LAST\n");
                return 2;
            }
        } else if (!s.empty() && s[0] == '-') {
            std::fprintf(stderr, "mkart: unknown option '%s'\n", s.c_str());
            usage(stderr);
            return 2;
        } else {
            files.push_back(s);
        }
    }
    // --sheet decides the form, so a --font given with it is ignored. Here the two files are ART
    // and PPM; in the build form they are MANIFEST and OUTPUT.
    if (!sheetpal.empty()) {
        if (files.size() != 2) {
            usage(stderr);
            return 2;
        }
        return mkart::sheet(sheetpal, files[0], files[1], scale, lo, hi);
    }
    if (font.empty() || files.size() != 2) {
        usage(stderr);
        return 2;
    }
    return build(font, files[0], files[1]);
}
