// Pictures drawn by hand as text. The source file (src=, relative to the
// manifest's folder) has a legend and then the rows:
//
//     # a comment
//     . clear            character, then "clear" or a ramp name and level
//     r red 20
//     pixels             the rows follow, one text line per pixel row,
//     ..rr..             each as wide as the tile
//
// With "mirror" before "pixels", each row gives the left half only and the
// right half is its mirror image (width rounded up for odd tiles).
#include <cstdio>
#include <string>

#include "tools/artlib/artlib.h"
#include "tools/mkart/gen.h"
#include "tools/textlines/textlines.h"

namespace mkart {

void genpixels(canvas &c, args &a)
{
    std::string name = a.str("src", "");
    if (name.empty()) {
        a.fail("src= names the drawing");
        return;
    }
    std::string path = a.ctx.datadir + "/" + name, err;
    std::vector<uint8_t> data;
    if (!artlib::loadfile(path, data, err)) {
        a.fail(err);
        return;
    }
    std::string text(data.begin(), data.end());
    int32_t legend[256];
    for (int32_t &v : legend) v = -1;
    bool mirror = false, inpixels = false;
    int32_t lineno = 0, row = 0;
    auto bad = [&](const std::string &msg) { a.fail(textlines::at(path, lineno, msg)); };
    for (const textlines::line &l : textlines::split(text)) {
        lineno = l.number;
        // A row may hold a tab as a legend character, so only spaces and a
        // CR come off its end.
        const std::string line(textlines::trimend(l.text, " \r"));
        if (inpixels) {
            int32_t half = mirror ? (c.w + 1) / 2 : c.w;
            if (row >= c.h) {
                if (!line.empty()) bad("more rows than the tile's height " + std::to_string(c.h));
                continue;
            }
            if (static_cast<int32_t>(line.size()) != half) {
                bad("row is " + std::to_string(line.size()) + " wide, expected " + std::to_string(half));
                return;
            }
            for (int32_t x = 0; x < half; x++) {
                int32_t v = legend[static_cast<uint8_t>(line[static_cast<size_t>(x)])];
                if (v < 0) {
                    bad(std::string("character '") + line[static_cast<size_t>(x)] + "' is not in the legend");
                    return;
                }
                c.set(x, row, static_cast<uint8_t>(v));
                if (mirror) c.set(c.w - 1 - x, row, static_cast<uint8_t>(v));
            }
            row++;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line == "pixels") {
            inpixels = true;
            continue;
        }
        if (line == "mirror") {
            mirror = true;
            continue;
        }
        char ch = line[0], rampname[16];
        int level = 0;
        if (line.size() >= 7 && line.substr(1) == " clear") {
            legend[static_cast<uint8_t>(ch)] = clear;
        } else if (std::sscanf(line.c_str() + 1, " %15s %d", rampname, &level) == 2 && rampbyname(rampname) >= 0 &&
                   level >= 0 && level <= 31) {
            legend[static_cast<uint8_t>(ch)] = col(rampbyname(rampname), level);
        } else {
            bad("expected: CHARACTER clear, or CHARACTER RAMP LEVEL(0..31)");
            return;
        }
    }
    if (row < c.h) bad("only " + std::to_string(row) + " rows, expected " + std::to_string(c.h));
}

}  // namespace mkart
