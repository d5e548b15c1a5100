// A generated board of side x side square sectors, all joined through
// portals, each with its own floor and ceiling height, so that every portal
// shows a step up or down: from inside, hundreds of sectors and bunches are
// in view at once. The walls, floors and ceilings take the first tiles of
// the loaded art that have pixels. Returns false when the board does not
// fit the tables.
#pragma once
#include <cstdint>

#include "engine/engine.h"
#include "tools/boardbuild/boardbuild.h"

namespace gridboard {

constexpr int32_t CELL = 512;

inline bool make(int32_t side)
{
    int16_t tiles[4] = {0, 0, 0, 0};
    for (int32_t t = 0, n = 0; t < MAXTILES && n < 4; t++)
        if (tilesizx[t] > 0 && tilesizy[t] > 0) tiles[n++] = (int16_t)t;
    bb::clear();
    for (int32_t j = 0; j < side; j++)
        for (int32_t i = 0; i < side; i++) {
            sectortype sf{};
            sf.floorpicnum = tiles[(i + j) & 3];
            sf.ceilingpicnum = tiles[(i + 2 * j + 1) & 3];
            sf.floorshade = (int8_t)((i * 3 + j) % 12);
            walltype wf{};
            wf.picnum = tiles[(i * 3 + j * 5) & 3];
            wf.xrepeat = 8;
            wf.yrepeat = 8;
            const int32_t fz = -((i * 7 + j * 13) % 9) * 256;
            const int32_t cz = fz - 12288 - ((i * 5 + j * 3) % 5) * 1024;
            if (bb::addsector({bb::rect(i * CELL, j * CELL, (i + 1) * CELL, (j + 1) * CELL)}, cz, fz, &sf, &wf) < 0)
                return false;
        }
    return bb::link() > 0;
}

}  // namespace gridboard
