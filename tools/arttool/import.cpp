// `arttool import`: a picture as a tile, replacing the tile or adding it.
#include "tools/arttool/colourmatch.h"
#include "tools/arttool/commands.h"

namespace arttool {

int importcmd(const std::string &artpath, int32_t num, const std::string &in, const std::string &palpath,
              const std::string &out)
{
    artlib::artfile art;
    artlib::palette pal;
    picture pic;
    std::string err;
    // Everything is read and checked before anything is written, so that a
    // refused picture leaves the art file as it was.
    if (!loadpal(palpath, pal, err) || !loadart(artpath, art, err) || !loadpicture(in, pic, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    // Grow the file's tile range to take in the new tile; the tiles between
    // are empty.
    const int32_t last = art.first + static_cast<int32_t>(art.tiles.size()) - 1;
    if (num < art.first) {
        art.tiles.insert(art.tiles.begin(), static_cast<size_t>(art.first - num), artlib::tile{});
        art.first = num;
    } else if (num > last) {
        art.tiles.resize(art.tiles.size() + static_cast<size_t>(num - last));
    }
    // The tile keeps its animation and drawing offsets.
    artlib::tile &t = art.tiles[static_cast<size_t>(num - art.first)];
    picturetile(pic, expandpalette(pal), t);
    const std::string dest = out.empty() ? artpath : out;
    if (!artlib::savefile(dest, artlib::writeart(art), err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::printf("%s: tile %d is %dx%d from %s\n", dest.c_str(), static_cast<int>(num), t.sizx, t.sizy, in.c_str());
    return 0;
}

}  // namespace arttool
