// `arttool list`: the directory of art files as a table.
#include <cinttypes>

#include "tools/arttool/commands.h"

namespace arttool {

namespace {

// Turns art files into text tables and prints them. listcmd loads one file at a time and hands it
// to listing, which builds the whole table as a string; a file that fails to load is reported and
// makes the final status 1, but the files after it are still listed. The names here are indexed by
// artlib::picanmtype.
const char *const animnames[4] = {"none", "oscillate", "forward", "backward"};

}  // namespace

std::string listing(const std::string &name, const artlib::artfile &art)
{
    const int32_t last = art.first + static_cast<int32_t>(art.tiles.size()) - 1;
    int32_t used = 0;
    for (const artlib::tile &t : art.tiles) used += t.sizx > 0 && t.sizy > 0;
    char line[160];
    std::snprintf(line, sizeof line, "%s: tiles %" PRId32 "..%" PRId32 ", %" PRId32 " with pixels\n", name.c_str(),
                  art.first, last, used);
    std::string out = line;
    out += " tile       size  anim       frames  speed  xoff  yoff\n";
    for (size_t i = 0; i < art.tiles.size(); i++) {
        const artlib::tile &t = art.tiles[i];
        if (t.sizx == 0 && t.sizy == 0 && t.picanm == 0) continue;
        const int32_t a = t.picanm;
        std::snprintf(line, sizeof line,
                      "%5" PRId32 " %5d x %-4d %-10s %6" PRId32 " %6" PRId32 " %5" PRId32 " %5" PRId32 "\n",
                      art.first + static_cast<int32_t>(i), t.sizx, t.sizy, animnames[artlib::picanmtype(a)],
                      artlib::picanmframes(a), artlib::picanmspeed(a), artlib::picanmxoff(a), artlib::picanmyoff(a));
        out += line;
    }
    return out;
}

int listcmd(const std::vector<std::string> &arts)
{
    int status = 0;
    for (const std::string &path : arts) {
        artlib::artfile art;
        std::string err;
        if (!loadart(path, art, err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            status = 1;
            continue;
        }
        std::fputs(listing(path, art).c_str(), stdout);
    }
    return status;
}

}  // namespace arttool
