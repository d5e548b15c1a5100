// The living lava surface of tile 34: after every frame that showed it, a
// few random drops fall in, each drop's ring of pixels is pushed up or down
// as it spreads outward, and a blur that leaves out one diagonal neighbour
// smears the picture towards that corner, so the glow drifts.
//
// Purely visual and per drawn frame, never per tick: it takes its drops from
// the standard rand(), so two machines show different lava and the shared
// simulation is untouched.
#include <cstdlib>

#include "game/game.h"

int32_t lavadropx[MAXLAVADROPS], lavadropy[MAXLAVADROPS], lavadropsiz[MAXLAVADROPS];
uint8_t lavabakpic[LAVABAKSIZ * LAVABAKSIZ];

uint8_t addlava(const uint8_t *p)
{
    // Seven of the eight neighbours, column stride 132: the one below and to
    // the right is left out, which is what makes the picture drift. Cells
    // hold 0..31, so the sum (at most 217) fits the byte.
    return (uint8_t)(p[-LAVABAKSIZ - 1] + p[-LAVABAKSIZ] + p[-LAVABAKSIZ + 1] + p[-1] + p[1] + p[LAVABAKSIZ - 1] +
                     p[LAVABAKSIZ]);
}

void newlavadrops()
{
    int32_t n = MAXLAVADROPS - lavanumdrops;
    if (n > 4) n = 4;
    for (; n > 0; n--) {
        // x first, then y: two separate draws in a fixed order.
        lavadropx[lavanumdrops] = rand() & 127;
        lavadropy[lavanumdrops] = rand() & 127;
        lavadropsiz[lavanumdrops] = 1;
        lavanumdrops++;
    }
}

void movelavadrops(uint8_t *dapic)
{
    for (int32_t i = lavanumdrops - 1; i >= 0; i--) {
        const int32_t s = lavadropsiz[i], d = lavadropsizlookup[s];
        const int32_t x = lavadropx[i], y = lavadropy[i];
        // Odd drops raise their ring, even ones lower it; the result wraps as
        // a byte and never falls below the first lava colour.
        for (int32_t k = lavaradcnt[s] - 1; k >= 0; k--) {
            uint8_t *p = dapic + ((x + lavaradx[s][k]) & 127) * 128 + ((y + lavarady[s][k]) & 127);
            const uint8_t v = (uint8_t)((i & 1) ? *p + d : *p - d);
            *p = v < 192 ? (uint8_t)192 : v;
        }
        if (++lavadropsiz[i] > LAVAMAXRING) {
            // The last drop has had its turn already: it takes this slot.
            lavanumdrops--;
            lavadropx[i] = lavadropx[lavanumdrops];
            lavadropy[i] = lavadropy[lavanumdrops];
            lavadropsiz[i] = lavadropsiz[lavanumdrops];
        }
    }
}

void blurlava(uint8_t *dapic)
{
    // The work copy holds each pixel's offset in the lava range with a
    // border of the wrapped-around neighbours, so the blur needs no wrap
    // test: work column c, row r is tile column c - 1, row r - 1, mod 128.
    for (int32_t c = 0; c < 130; c++) {
        const uint8_t *src = dapic + ((c + 127) & 127) * 128;
        uint8_t *dst = lavabakpic + c * LAVABAKSIZ;
        dst[0] = src[127] & 31;
        for (int32_t r = 0; r < 128; r++) dst[r + 1] = src[r] & 31;
        dst[129] = src[0] & 31;
    }
    // Byte arithmetic throughout: no sum carries into the next pixel, so the
    // compiler may do many pixels per store.
    for (int32_t x = 0; x < 128; x++) {
        const uint8_t *p = lavabakpic + (x + 1) * LAVABAKSIZ + 1;
        uint8_t *d = dapic + x * 128;
        for (int32_t y = 0; y < 128; y++) d[y] = (uint8_t)(194 + (addlava(p + y) >> 3));
    }
}

void movelava(uint8_t *dapic)
{
    newlavadrops();
    movelavadrops(dapic);
    blurlava(dapic);
}
