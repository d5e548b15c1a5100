#include "tools/mkvoxel/voxgrid.h"

#include "tools/grouptool/fileio.h"

namespace {

// Face bits of a slab: the four sides, then the top and the bottom.
constexpr uint8_t FACEXLO = 1, FACEXHI = 2, FACEYLO = 4, FACEYHI = 8, FACETOP = 16, FACEBOT = 32;

bool solid(const voxgrid &g, int32_t x, int32_t y, int32_t z) { return g.at(x, y, z) >= 0; }

// Only cells with an exposed face are stored: an enclosed cell can never be
// seen. Its presence is still known from the face bits around it (a slab whose
// bottom face is hidden sits on solid cells).
bool surface(const voxgrid &g, int32_t x, int32_t y, int32_t z)
{
    return solid(g, x, y, z) && (!solid(g, x - 1, y, z) || !solid(g, x + 1, y, z) || !solid(g, x, y - 1, z) ||
                                 !solid(g, x, y + 1, z) || !solid(g, x, y, z - 1) || !solid(g, x, y, z + 1));
}

void column(const voxgrid &g, int32_t x, int32_t y, std::vector<uint8_t> &out)
{
    int32_t z = 0;
    while (z < g.zs) {
        if (!surface(g, x, y, z)) {
            z++;
            continue;
        }
        int32_t top = z;
        uint8_t faces = 0;
        while (z < g.zs && surface(g, x, y, z)) {
            if (!solid(g, x - 1, y, z)) faces |= FACEXLO;
            if (!solid(g, x + 1, y, z)) faces |= FACEXHI;
            if (!solid(g, x, y - 1, z)) faces |= FACEYLO;
            if (!solid(g, x, y + 1, z)) faces |= FACEYHI;
            z++;
        }
        if (!solid(g, x, y, top - 1)) faces |= FACETOP;
        if (!solid(g, x, y, z)) faces |= FACEBOT;
        put8(out, uint32_t(top));
        put8(out, uint32_t(z - top));
        put8(out, faces);
        for (int32_t i = top; i < z; i++) put8(out, uint32_t(g.at(x, y, i)));
    }
}

}  // namespace

bool voxencode(const voxgrid &g, std::vector<uint8_t> &out, std::string &err)
{
    // Slabs of each column group, and where each column starts inside it.
    std::vector<std::vector<uint8_t>> group(size_t(g.xs));
    std::vector<uint32_t> colstart;
    for (int32_t x = 0; x < g.xs; x++) {
        for (int32_t y = 0; y <= g.ys; y++) {
            if (group[size_t(x)].size() > 32767) {
                err = "column group " + std::to_string(x) + " holds more than 32767 bytes of slabs";
                return false;
            }
            colstart.push_back(uint32_t(group[size_t(x)].size()));
            if (y < g.ys) column(g, x, y, group[size_t(x)]);
        }
    }
    out.clear();
    put32(out, uint32_t(g.xs));
    put32(out, uint32_t(g.ys));
    put32(out, uint32_t(g.zs));
    put32(out, uint32_t(g.px));
    put32(out, uint32_t(g.py));
    put32(out, uint32_t(g.pz));
    // Group offsets count from the start of this table (byte 24).
    uint32_t off = 4 * uint32_t(g.xs + 1) + 2 * uint32_t(g.xs) * uint32_t(g.ys + 1);
    for (int32_t x = 0; x <= g.xs; x++) {
        put32(out, off);
        if (x < g.xs) off += uint32_t(group[size_t(x)].size());
    }
    for (uint32_t s : colstart) put16(out, s);
    for (const auto &s : group) out.insert(out.end(), s.begin(), s.end());
    return true;
}
