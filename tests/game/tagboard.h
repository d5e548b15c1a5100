// What the level-start and effect tests share: shapes for boards built in
// code, sector records carrying tags, the tables from the data folder, and
// whether a height is on the interpolation list.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/engine.h"
#include "game/game.h"
#include "tools/boardbuild/boardbuild.h"

namespace tagboard {

inline bb::loop square(int32_t x, int32_t y, int32_t size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

using bb::rect;

inline sectortype tagged(int16_t lotag, int16_t hitag = 0)
{
    sectortype s{};
    s.lotag = lotag;
    s.hitag = hitag;
    return s;
}

inline bool interpolated(const int32_t *p)
{
    for (int32_t i = 0; i < numinterpolations; i++)
        if (curipos[i] == p) return true;
    return false;
}

// The sine table and the rest of tables.dat (rotatepoint and the bobbing
// floors need it), read from the data folder.
inline void loaddatatables()
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
    loadtables();
    ASSERT_EQ(chdir(here), 0);
}

}  // namespace tagboard
