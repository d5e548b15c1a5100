// The static state of the pixel loops (what the set-up calls store and the
// loops read), and the frame check of the sanitizer build. Private to the
// a*.cpp files and their tests.
#pragma once
#include <cstdint>

#include "engine/render/pixels/a.h"

// ---- state ----------------------------------------------------------------

extern int32_t fixchain;        // bytes per row of the column drawers
extern const uint8_t *tmach;    // translucency table
extern int32_t transrev;        // 0: tmach[dest * 256 + src], 1: tmach[src * 256 + dest]
extern const uint8_t *pal_eax;  // shade table of hlineasm4

extern int32_t mach3_al;       // row shift of vlineasm1, prevlineasm1, vlineasm4
extern int32_t machmv;         // row shift of mvlineasm1, mvlineasm4
extern int32_t transmach3_al;  // row shift of tvlineasm1
extern int32_t tran2shr;       // row shift of tvlineasm2
extern const uint8_t *tran2pal_ebx, *tran2pal_ecx;

extern int32_t machxbits_al, machxbits_bl;  // xbits, ybits of hlineasm4
extern const uint8_t *machxbits_ecx;        // its tile
extern int32_t mshift_al, mshift_bl;        // 32 - xbits (& 31), ybits of mhline
extern int32_t tshift_al, tshift_bl;        // the same for thline

// Rotated-sprite rows: x step, y step, whole source step, shade table, extra
// step on an x borrow.
extern int32_t rmach_eax, rmach_ebx, rmach_ecx, rmach_esi;
extern const uint8_t *rmach_edx;
extern int32_t rmmach_eax, rmmach_ebx, rmmach_ecx, rmmach_esi;
extern const uint8_t *rmmach_edx;

// Sprite columns: shade row, y-fraction step, whole source step, the same
// plus the tile height, x-fraction step. One set per drawer.
struct spritevstate {
    const uint8_t *pal;
    uint32_t eax1;
    int32_t eax2, eax3;
    uint32_t ecx;
};
extern spritevstate spritevs, mspritevs, tspritevs;

// Sloped planes.
extern const uint8_t *slopemach_ebx;          // tile
extern int32_t slopemach_ecx;                 // destination step
extern uint32_t slopemach_edx;                // x mask
extern int32_t slopemach_ah1, slopemach_ah2;  // y shift, x shift
extern float asm2_f;

// What the last mhline / thline used, for the skipmodify variants.
extern const uint8_t *mmach_eax, *tmach_eax;
extern int32_t mmach_asm1, mmach_asm2, tmach_asm1, tmach_asm2;
extern const uint8_t *mmach_asm3, *tmach_asm3;

// ---- small helpers --------------------------------------------------------

// The new value of a destination pixel d under source colour s.
inline uint8_t transblend(uint8_t d, uint8_t s)
{
    return transrev ? tmach[((uint32_t)s << 8) | d] : tmach[((uint32_t)d << 8) | s];
}

// The top `bits` bits of a 32-bit coordinate, as a shift and a mask taken
// once per run. A field of 0 bits (a tile one texel wide or high) yields 0,
// where the plain shift by 32 would be undefined in C++ (and a shift taken
// modulo 32 would keep the whole coordinate, far outside the tile).
struct topfield {
    int32_t shift;
    uint32_t mask;
};
inline topfield topfieldof(int32_t bits)
{
    bits &= 31;
    return {(32 - bits) & 31, bits != 0 ? (uint32_t)((1ull << bits) - 1) : 0u};
}
inline uint32_t take(uint32_t v, topfield f) { return (v >> f.shift) & f.mask; }

// ---- the frame check ------------------------------------------------------
//
// The primitives trust their callers to stay inside the frame. The sanitizer
// build checks every write: outside the block [frameplace, frameplace +
// bytesperline * ydim) (or the tile being rendered into, vidoption 2, whose
// size is the row pitch times the rows of the view) it reports the primitive
// and stops.

#if defined(QUELBRIN_FRAMECHECK) || defined(__SANITIZE_ADDRESS__)
#define QUELBRIN_FRAMECHECK_ON 1
#else
#define QUELBRIN_FRAMECHECK_ON 0
#endif

constexpr bool framecheck_enabled = QUELBRIN_FRAMECHECK_ON != 0;

[[noreturn]] void framecheck_fail(const char *who, const uint8_t *p);
bool framecheck_inside(const uint8_t *p);

#if QUELBRIN_FRAMECHECK_ON
#define FRAMECHECK(who, p)                                  \
    do {                                                    \
        if (!framecheck_inside(p)) framecheck_fail(who, p); \
    } while (0)
#else
#define FRAMECHECK(who, p) ((void)0)
#endif
