// `arttool export`: one tile as a picture in the palette's colours.
#include "tools/arttool/colourmatch.h"
#include "tools/arttool/commands.h"

namespace arttool {

int exportcmd(const std::string &artpath, int32_t num, const std::string &out, const std::string &palpath)
{
    artlib::artfile art;
    artlib::palette pal;
    std::string err;
    if (!loadpal(palpath, pal, err) || !loadart(artpath, art, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    const artlib::tile *t = artlib::findtile(art, num);
    if (!t) {
        std::fprintf(stderr, "%s: tile %d is not in this file (tiles %d..%d)\n", artpath.c_str(), static_cast<int>(num),
                     static_cast<int>(art.first),
                     static_cast<int>(art.first + static_cast<int32_t>(art.tiles.size()) - 1));
        return 1;
    }
    if (t->sizx <= 0 || t->sizy <= 0) {
        std::fprintf(stderr, "%s: tile %d has no pixels\n", artpath.c_str(), static_cast<int>(num));
        return 1;
    }
    if (!savepicture(out, tilepicture(*t, expandpalette(pal)), err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace arttool
