// A voxel model as a full grid of cells, before it is stored as slabs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t VOXMAXXY = 256;  // cells along x and y
constexpr int32_t VOXMAXZ = 255;   // cells in height: a slab's top and length are bytes
constexpr int32_t VOXLEVELS = 5;   // levels of detail a model file carries

struct voxgrid {
    int32_t xs = 0, ys = 0, zs = 0;  // cells along x, y and z (z counts down from the top)
    int32_t px = 0, py = 0, pz = 0;  // pivot in 1/256 cell
    std::vector<int16_t> cell;       // at (x * ys + y) * zs + z: -1 empty, else a palette index

    int16_t at(int32_t x, int32_t y, int32_t z) const
    {
        if (x < 0 || y < 0 || z < 0 || x >= xs || y >= ys || z >= zs) return -1;
        return cell[size_t((x * ys + y) * zs + z)];
    }
};

// Reads a model source (see data/voxels/). On failure prints
// "file:line: what is wrong" and returns false.
bool voxparse(const char *path, voxgrid &g);

// Level k of detail, made from the full model: every cell stands for a block
// of 2^k cells on each axis, is filled when any cell of its block is, and takes
// the colour most of them have (the lowest index on a tie). Sizes round up and
// the pivot scales with the grid.
voxgrid voxlevel(const voxgrid &full, int32_t k);

// The level data of one grid as the model file stores it: sizes, pivot, the
// two offset tables and the slabs. Only cells with an exposed face are stored,
// as runs down each column; a run's face bits are 1 the -x side, 2 +x, 4 -y,
// 8 +y, 16 the top and 32 the bottom. Returns false with the reason in err
// when a column group outgrows its 16-bit offsets.
bool voxencode(const voxgrid &g, std::vector<uint8_t> &out, std::string &err);
