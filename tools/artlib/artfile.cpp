// Tile art files: a 16-byte header, the widths, heights and picanm words of
// the file's tile range, then every tile's pixels in tile-number order.
#include "tools/artlib/artlib.h"
#include "tools/artlib/bytes.h"

namespace artlib {

// Packs and unpacks the picanm word and converts a whole art file between bytes and an artfile.
// readart checks the header, then the directory, then cuts the pixel block into tiles, while
// writeart emits the same layout from the tiles it is given. Tile numbers are stored nowhere per
// tile: a tile's number is its position plus first, which findtile relies on.
int32_t makepicanm(int32_t frames, int32_t type, int32_t xoff, int32_t yoff, int32_t speed)
{
    // Each field is masked before it is shifted, so a negative offset cannot spill into its
    // neighbours: xoff -1 becomes 255 in bits 8-15. Values beyond a field's width wrap, so 64
    // frames would be stored as 0.
    uint32_t u = static_cast<uint32_t>(frames & 63) | (static_cast<uint32_t>(type & 3) << 6) |
                 (static_cast<uint32_t>(xoff & 255) << 8) | (static_cast<uint32_t>(yoff & 255) << 16) |
                 (static_cast<uint32_t>(speed & 15) << 24);
    return static_cast<int32_t>(u);
}

int32_t picanmframes(int32_t a) { return a & 63; }
int32_t picanmtype(int32_t a) { return (a >> 6) & 3; }
// Going through int8_t restores the sign: a stored 255 comes back as -1, a stored 127 stays 127.
int32_t picanmxoff(int32_t a) { return static_cast<int8_t>(static_cast<uint8_t>((a >> 8) & 255)); }
int32_t picanmyoff(int32_t a) { return static_cast<int8_t>(static_cast<uint8_t>((a >> 16) & 255)); }
int32_t picanmspeed(int32_t a) { return (a >> 24) & 15; }

bool readart(const std::vector<uint8_t> &data, artfile &out, std::string &err)
{
    const size_t len = data.size();
    if (len < 16) {
        err = "too short for an art header";
        return false;
    }
    const uint8_t *p = data.data();
    if (get32(p) != 1) {
        err = "art version is not 1";
        return false;
    }
    int32_t numtiles = get32(p + 4), first = get32(p + 8), last = get32(p + 12);
    if (first < 0 || last < first || last >= maxtiles) {
        err = "tile range " + std::to_string(first) + ".." + std::to_string(last) + " is outside 0..9215";
        return false;
    }
    // The range decides how many tiles are read; the numtiles field is only carried along.
    const size_t n = static_cast<size_t>(last - first + 1);
    // The directory takes 8 bytes a tile: 2 for width, 2 for height, 4 for picanm. Tiles 0..255
    // therefore put the first pixel at 16 + 2048 = 2064.
    if (len < 16 + 8 * n) {
        err = "directory runs past the end of the file";
        return false;
    }
    artfile art;
    art.numtiles = numtiles;
    art.first = first;
    art.tiles.resize(n);
    size_t offs = 16 + 8 * n;
    for (size_t i = 0; i < n; i++) {
        tile &t = art.tiles[i];
        t.sizx = get16(p + 16 + 2 * i);
        t.sizy = get16(p + 16 + 2 * n + 2 * i);
        t.picanm = get32(p + 16 + 4 * n + 4 * i);
        if (t.sizx < 0 || t.sizy < 0) {
            err = "tile " + std::to_string(first + static_cast<int32_t>(i)) + " has a negative size";
            return false;
        }
    }
    for (size_t i = 0; i < n; i++) {
        tile &t = art.tiles[i];
        const size_t size = static_cast<size_t>(t.sizx) * static_cast<size_t>(t.sizy);
        // offs never passes len, so the subtraction cannot wrap. A tile of size 0 passes and gets
        // no pixels.
        if (len - offs < size) {
            err = "pixels of tile " + std::to_string(first + static_cast<int32_t>(i)) + " run past the end of the file";
            return false;
        }
        t.pixels.assign(p + offs, p + offs + size);
        offs += size;
    }
    // Assigned only here, so a failed read leaves out as it was.
    out = std::move(art);
    return true;
}

std::vector<uint8_t> writeart(const artfile &art)
{
    std::vector<uint8_t> out;
    const int32_t n = static_cast<int32_t>(art.tiles.size());
    put32(out, 1);
    put32(out, n);
    put32(out, art.first);
    put32(out, art.first + n - 1);
    for (const tile &t : art.tiles) put16(out, t.sizx);
    for (const tile &t : art.tiles) put16(out, t.sizy);
    for (const tile &t : art.tiles) put32(out, t.picanm);
    for (const tile &t : art.tiles) out.insert(out.end(), t.pixels.begin(), t.pixels.end());
    return out;
}

const tile *findtile(const artfile &art, int32_t t)
{
    if (t < art.first || t - art.first >= static_cast<int32_t>(art.tiles.size())) return nullptr;
    return &art.tiles[static_cast<size_t>(t - art.first)];
}

}  // namespace artlib
