// The lava surface's lookup tables, built once at start-up: the offsets of
// every ring of radius 0..22 around a drop, and each drop size's strength.
#include "engine/engine.h"
#include "game/game.h"

int32_t lavaradx[24][96], lavarady[24][96], lavaradcnt[32];
int32_t lavadropsizlookup[32];
int32_t lavanumdrops;

void initlava()
{
    for (int32_t r = 0; r < 32; r++) lavaradcnt[r] = 0;
    for (int32_t x = -16; x <= 16; x++)
        for (int32_t y = -16; y <= 16; y++) {
            int32_t r = ksqrt(x * x + y * y);
            // The rings of -16..16 stay inside the tables; the check only
            // guards against a square-root table that was never built.
            if (r < 0 || r >= 24 || lavaradcnt[r] >= 96) continue;
            lavaradx[r][lavaradcnt[r]] = x;
            lavarady[r][lavaradcnt[r]] = y;
            lavaradcnt[r]++;
        }
    for (int32_t z = 0; z < 16; z++) lavadropsizlookup[z] = 8 / (ksqrt(z) + 1);
    lavanumdrops = 0;
}
