// pushmove: a body that overlaps walls (after a door closed on it, or a
// move that ended too close) is pushed out along each wall's normal.
#include <cstdint>

#include "engine/collide/clipshared.h"
#include "engine/engine.h"

using namespace clipshared;

namespace {

// The point of wall w nearest to (x, y).
void nearestpoint(int32_t w, int32_t x, int32_t y, int32_t *nx, int32_t *ny)
{
    const walltype &wal = wall[w], &wal2 = wall[wal.point2];
    int32_t dx = wsub(wal2.x, wal.x), dy = wsub(wal2.y, wal.y);
    int32_t proj = wadd(wmul(dx, wsub(x, wal.x)), wmul(dy, wsub(y, wal.y)));
    int32_t t = 0;
    if (proj > 0) {
        int32_t len = wadd(wmul(dx, dx), wmul(dy, dy));
        t = (proj >= len) ? (1 << 30) : divscale30(proj, len);
    }
    *nx = wadd(wal.x, mulscale30(dx, t));
    *ny = wadd(wal.y, mulscale30(dy, t));
}

}  // namespace

int32_t pushmove(int32_t *x, int32_t *y, int32_t z, int16_t *sectnum, int32_t walldist, int32_t ceildist,
                 int32_t flordist, uint32_t cliptype)
{
    if (!validsector(*sectnum)) return -1;
    int32_t wallmask = (int32_t)(cliptype & 65535);
    int32_t box = wsub(walldist, 4);
    int32_t pushesleft = 32, dir = 1;
    bool pushed;
    do {
        // A push may have left every sector; there is nothing to walk then.
        if (!validsector(*sectnum)) return -1;
        pushed = false;
        startsectors(*sectnum);
        for (int32_t i = 0; i < clipsectnum; i++) {
            int32_t sec = clipsectorlist[i];
            int32_t first = sector[sec].wallptr, n = sector[sec].wallnum;
            for (int32_t k = 0; k < n; k++) {
                int32_t w = (dir > 0) ? first + k : first + n - 1 - k;
                if (clipinsidebox(*x, *y, (int16_t)w, box) != 1) continue;
                const walltype &wal = wall[w];
                int32_t ns = nextsect(wal);
                bool blocks = ns < 0 || (wal.cstat & wallmask);
                if (!blocks) {
                    int32_t px, py;
                    nearestpoint(w, *x, *y, &px, &py);
                    blocks = steptoohigh(sec, ns, px, py, z, ceildist, flordist);
                }
                if (!blocks) {
                    addsector(ns);
                    continue;
                }

                // Out along the wall's normal, towards its front, in
                // steps of at most 8 units.
                const walltype &wal2 = wall[wal.point2];
                int32_t j = getangle(wsub(wal2.x, wal.x), wsub(wal2.y, wal.y));
                int32_t dx = sintable[(j + 1024) & 2047] >> 11;
                int32_t dy = sintable[(j + 512) & 2047] >> 11;
                int32_t moves = 16;
                do {
                    *x = wadd(*x, dx);
                    *y = wadd(*y, dy);
                } while (--moves > 0 && clipinsidebox(*x, *y, (int16_t)w, box) != 0);
                pushed = true;
                if (--pushesleft <= 0) return -1;
                updatesector(*x, *y, sectnum);
            }
        }
        dir = -dir;
    } while (pushed);
    return 0;
}
