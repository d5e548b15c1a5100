// Where a player can get on foot from the start of the board in play: the
// reach every board's test checks its tagged places and its exit against.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/episode/episode.h"
#include "game/game.h"

namespace boardreach {

inline bool heightdoor(int16_t s) { return sector[s].lotag >= 6 && sector[s].lotag <= 8; }

// Sectors a player can reach on foot from the start. A portal is walked
// through unless one of its walls blocks, the floor beyond rises more than a
// standing player steps up (7168: the eye 8192 above the floor must stay
// 1024 above the next floor), or the ceiling beyond is too low even for a
// crouching player (eye 5120 above the floor, 1024 below the ceiling).
// Warps lead to their partner. Doors are passed as if open, but a door with
// a hitag only once a switch, trigger or train stop that calls that hitag
// has been reached: the search runs again until nothing new is found.
inline std::vector<bool> walkable()
{
    std::vector<bool> reached(MAXSECTORS, false), hitag(65536, false);
    for (bool grew = true; grew;) {
        grew = false;
        std::vector<int16_t> queue{cursectnum[0]};
        std::vector<bool> seen(MAXSECTORS, false);
        seen[cursectnum[0]] = true;
        auto visit = [&](int16_t s) {
            if (s < 0 || s >= numsectors || seen[s]) return;
            seen[s] = true;
            queue.push_back(s);
        };
        for (size_t q = 0; q < queue.size(); q++) {
            const int16_t a = queue[q];
            const sectortype &sa = sector[a];
            for (int32_t w = sa.wallptr; w < sa.wallptr + sa.wallnum; w++) {
                const walltype &wal = wall[w];
                const int16_t b = wal.nextsector;
                if (b < 0 || (wal.cstat & 1) || (wall[wal.nextwall].cstat & 1)) continue;
                if (heightdoor(b)) {
                    if (sector[b].hitag == 0 || hitag[(uint16_t)sector[b].hitag]) visit(b);
                    continue;
                }
                const int32_t mx = (wal.x + wall[wal.point2].x) / 2, my = (wal.y + wall[wal.point2].y) / 2;
                const int32_t floora = getflorzofslope(a, mx, my), floorb = getflorzofslope(b, mx, my);
                const int32_t ceila = getceilzofslope(a, mx, my), ceilb = getceilzofslope(b, mx, my);
                const bool stepok = floora - floorb <= 7168;
                const bool headok = (sector[b].ceilingstat & 1) || ceilb <= ceila + 256 || floora - 5120 > ceilb + 1023;
                if (stepok && headok && floorb - ceilb >= 2048) visit(b);
            }
            if (sa.lotag == 10)
                for (int32_t i = 0; i < warpsectorcnt; i++)
                    if (warpsectorlist[i] != a && sector[warpsectorlist[i]].hitag == sa.hitag) visit(warpsectorlist[i]);
        }
        // What the reached part can call: wall and sprite switches, trigger
        // sectors and the train's stops.
        auto call = [&](int16_t h) {
            if (h != 0 && !hitag[(uint16_t)h]) hitag[(uint16_t)h] = grew = true;
        };
        for (int16_t s = 0; s < numsectors; s++) {
            if (!seen[s]) continue;
            reached[s] = true;
            if (sector[s].lotag == 1 || sector[s].lotag == 2 || sector[s].lotag == 15) call(sector[s].hitag);
            for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++)
                if (wall[w].lotag == 2) call(wall[w].hitag);
            for (int16_t j = headspritesect[s]; j >= 0; j = nextspritesect[j])
                if (sprite[j].lotag == 4) call(sprite[j].hitag);
        }
    }
    return reached;
}

// The exit switches (walls lotag 9 in, and sprites lotag 6 on, sectors
// within reach).
inline int32_t exitsinreach(const std::vector<bool> &reach)
{
    int32_t n = 0;
    for (int16_t s = 0; s < numsectors; s++) {
        if (!reach[s]) continue;
        for (int32_t w = sector[s].wallptr; w < sector[s].wallptr + sector[s].wallnum; w++)
            n += wall[w].lotag == WALL_EXIT;
        for (int16_t j = headspritesect[s]; j >= 0; j = nextspritesect[j]) n += sprite[j].lotag == SPRITE_EXIT;
    }
    return n;
}

}  // namespace boardreach
