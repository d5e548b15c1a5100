/*
 * Shrinks a full grid by counting, for each block of 2^k cells a side, which palette index occurs
 * most often in it. Blocks without a filled cell keep the -1 the new grid starts with.
 */
#include "tools/mkvoxel/voxgrid.h"

voxgrid voxlevel(const voxgrid &full, int32_t k)
{
    int32_t b = 1 << k;
    voxgrid g;
    // Adding b - 1 before the shift keeps a partial last block: 5 cells at k = 1 give (5 + 1) >> 1
    // = 3.
    g.xs = (full.xs + b - 1) >> k;
    g.ys = (full.ys + b - 1) >> k;
    g.zs = (full.zs + b - 1) >> k;
    g.px = full.px >> k;
    g.py = full.py >> k;
    g.pz = full.pz >> k;
    g.cell.assign(size_t(g.xs) * size_t(g.ys) * size_t(g.zs), -1);
    int32_t count[256];
    for (int32_t x = 0; x < g.xs; x++)
        for (int32_t y = 0; y < g.ys; y++)
            for (int32_t z = 0; z < g.zs; z++) {
                for (int32_t &c : count) c = 0;
                int32_t filled = 0;
                for (int32_t dx = 0; dx < b; dx++)
                    for (int32_t dy = 0; dy < b; dy++)
                        for (int32_t dz = 0; dz < b; dz++) {
                            // The last block may reach past the edge of the model; at() gives -1
                            // there, which counts as empty.
                            int16_t c = full.at(x * b + dx, y * b + dy, z * b + dz);
                            if (c < 0) continue;
                            count[c]++;
                            filled++;
                        }
                if (!filled) continue;
                int32_t best = 0;
                for (int32_t c = 1; c < 256; c++)
                    if (count[c] > count[best]) best = c;
                g.cell[size_t((x * g.ys + y) * g.zs + z)] = int16_t(best);
            }
    return g;
}
