// `arttool sheet`: every tile of some art files on one picture.
#include "tools/arttool/commands.h"
#include "tools/arttool/sheet.h"

namespace arttool {

// Returns the exit status: 0 on success, 1 at the first failure, with the reason on stderr.
int sheetcmd(const std::vector<std::string> &arts, const std::string &out, const std::string &palpath, int32_t cell,
             int32_t columns)
{
    artlib::palette pal;
    std::string err;
    if (!loadpal(palpath, pal, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    // Must stay alive and unchanged until makesheet returns, because each sheettile points into
    // the tiles of these files.
    std::vector<artlib::artfile> files(arts.size());
    std::vector<sheettile> tiles;
    for (size_t i = 0; i < arts.size(); i++) {
        if (!loadart(arts[i], files[i], err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
        for (size_t k = 0; k < files[i].tiles.size(); k++) {
            const artlib::tile &t = files[i].tiles[k];
            // Empty tiles are left out because drawtile divides by the longer side. Numbers count
            // from the file's first tile: first = 256 and k = 3 give 259.
            if (t.sizx > 0 && t.sizy > 0) tiles.push_back({files[i].first + static_cast<int32_t>(k), &t});
        }
    }
    picture pic;
    if (!makesheet(tiles, expandpalette(pal), cell, columns, pic, err)) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), err.c_str());
        return 1;
    }
    if (!savepicture(out, pic, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace arttool
