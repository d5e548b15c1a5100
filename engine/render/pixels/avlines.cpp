// Column drawers of walls, masked walls and upright screen sprites: one
// texture column drawn downwards, one pixel per row, opaque, masked or
// translucent, singly, in aligned blocks of four, or in translucent pairs.
//
// Destinations advance by an integer offset rather than by stepping the
// pointer, so that nothing ever points past the frame after the last row.
#include <cstring>

#include "engine/render/pixels/astate.h"

void setupvlineasm(int32_t neglogy) { mach3_al = neglogy & 31; }
void setupmvlineasm(int32_t neglogy) { machmv = neglogy & 31; }
void setuptvlineasm(int32_t neglogy) { transmach3_al = neglogy & 31; }

void setuptvlineasm2(int32_t neglogy, const uint8_t *pal1, const uint8_t *pal2)
{
    tran2shr = neglogy & 31;
    tran2pal_ebx = pal1;
    tran2pal_ecx = pal2;
}

uint32_t vlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p)
{
    if (count < 0) return vplc;
    const int32_t sh = mach3_al;
    const intptr_t pitch = fixchain;
    intptr_t off = 0;
    for (uint32_t n = (uint32_t)count + 1; n > 0; n--) {
        FRAMECHECK("vlineasm1", p + off);
        p[off] = pal[bufplc[vplc >> sh]];
        vplc += (uint32_t)vinc;
        off += pitch;
    }
    return vplc;
}

// Kept apart from vlineasm1 for the callers that name it; it draws and
// returns exactly the same.
uint32_t prevlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p)
{
    return vlineasm1(vinc, pal, count, vplc, bufplc, p);
}

uint32_t mvlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p)
{
    if (count < 0) return vplc;
    const int32_t sh = machmv;
    const intptr_t pitch = fixchain;
    intptr_t off = 0;
    for (uint32_t n = (uint32_t)count + 1; n > 0; n--) {
        uint8_t t = bufplc[vplc >> sh];
        if (t != 255) {
            FRAMECHECK("mvlineasm1", p + off);
            p[off] = pal[t];
        }
        vplc += (uint32_t)vinc;
        off += pitch;
    }
    return vplc;
}

namespace {

// The translucency table and its order are taken into locals once per
// run: a store into the frame could alias the globals, which would have
// them read again for every pixel.
template <bool REV>
inline uint8_t blend(const uint8_t *tm, uint8_t d, uint8_t s)
{
    return REV ? tm[((uint32_t)s << 8) | d] : tm[((uint32_t)d << 8) | s];
}

template <bool REV>
uint32_t tvline1(uint32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p)
{
    const int32_t sh = transmach3_al;
    const intptr_t pitch = fixchain;
    const uint8_t *tm = tmach;
    intptr_t off = 0;
    for (uint32_t n = (uint32_t)count + 1; n > 0; n--) {
        const uint8_t t = bufplc[vplc >> sh];
        if (t != 255) {
            FRAMECHECK("tvlineasm1", p + off);
            p[off] = blend<REV>(tm, p[off], pal[t]);
        }
        vplc += vinc;
        off += pitch;
    }
    return vplc;
}

}  // namespace

uint32_t tvlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p)
{
    if (count < 0) return vplc;
    if (transrev != 0) return tvline1<true>((uint32_t)vinc, pal, count, vplc, bufplc, p);
    return tvline1<false>((uint32_t)vinc, pal, count, vplc, bufplc, p);
}

namespace {

// Four 32-bit texture positions side by side, stepped together.
typedef uint32_t lanes4 __attribute__((vector_size(16)));

// The four columns' parameters are taken into locals once, so that the
// stores into the frame (which may alias anything byte-sized) do not force
// them to be read again on every row. ONEPAL: the four columns share one
// shade row (neighbouring columns of a wall at one depth mostly do), which
// leaves three registers more to the loop.
template <bool ONEPAL>
struct block4 {
    const int32_t sh = mach3_al;
    const intptr_t pitch = fixchain;
    const uint8_t *b0 = bufplce[0], *b1 = bufplce[1], *b2 = bufplce[2], *b3 = bufplce[3];
    const uint8_t *l0 = palookupoffse[0];
    const uint8_t *l1 = ONEPAL ? l0 : palookupoffse[1], *l2 = ONEPAL ? l0 : palookupoffse[2];
    const uint8_t *l3 = ONEPAL ? l0 : palookupoffse[3];
    const lanes4 inc = {(uint32_t)vince[0], (uint32_t)vince[1], (uint32_t)vince[2], (uint32_t)vince[3]};
    lanes4 v = {vplce[0], vplce[1], vplce[2], vplce[3]};

    // n rows of all four columns from p + off down; the offset after.
    void row(uint8_t *p, intptr_t off, lanes4 at)
    {
        FRAMECHECK("vlineasm4", p + off);
        FRAMECHECK("vlineasm4", p + off + 3);
        const lanes4 t = at >> sh;
        const uint8_t q[4] = {l0[b0[t[0]]], l1[b1[t[1]]], l2[b2[t[2]]], l3[b3[t[3]]]};
        memcpy(p + off, q, 4);
    }

    // n rows of all four columns from p + off down, two at a time (which
    // halves the loop's own steps); the offset after.
    intptr_t rows(uint8_t *p, intptr_t off, int32_t n)
    {
        const lanes4 inc2 = inc + inc;
        for (; n >= 2; n -= 2) {
            row(p, off, v);
            row(p, off + pitch, v + inc);
            v += inc2;
            off += 2 * pitch;
        }
        if (n > 0) {
            row(p, off, v);
            v += inc;
            off += pitch;
        }
        return off;
    }

    // Rows r0 .. r1 - 1 of a block whose column k has rows first[k] ..
    // last[k]: the pixels of the columns that have the row are drawn, the
    // others are written back as they were. Every column's position steps
    // on every row, so each arrives at its first row where it would have
    // started, and no branch depends on which columns are in.
    intptr_t someof(uint8_t *p, intptr_t off, int32_t r0, int32_t r1, const int32_t *first, const int32_t *last)
    {
        for (int32_t r = r0; r < r1; r++) {
            FRAMECHECK("vlineasm4rows", p + off);
            FRAMECHECK("vlineasm4rows", p + off + 3);
            const lanes4 t = v >> sh;
            uint8_t q[4];
            memcpy(q, p + off, 4);
            const uint8_t n0 = l0[b0[t[0]]], n1 = l1[b1[t[1]]], n2 = l2[b2[t[2]]], n3 = l3[b3[t[3]]];
            q[0] = ((r >= first[0]) & (r <= last[0])) ? n0 : q[0];
            q[1] = ((r >= first[1]) & (r <= last[1])) ? n1 : q[1];
            q[2] = ((r >= first[2]) & (r <= last[2])) ? n2 : q[2];
            q[3] = ((r >= first[3]) & (r <= last[3])) ? n3 : q[3];
            memcpy(p + off, q, 4);
            v += inc;
            off += pitch;
        }
        return off;
    }

    void keep()
    {
        vplce[0] = v[0];
        vplce[1] = v[1];
        vplce[2] = v[2];
        vplce[3] = v[3];
    }
};

template <bool ONEPAL>
void vline4(int32_t cnt, uint8_t *p)
{
    block4<ONEPAL> b;
    b.rows(p, 0, cnt);
    b.keep();
}

// The rows all four columns have are drawn whole, the rest row by row
// with only the columns that have them.
template <bool ONEPAL>
void vline4rows(int32_t cnt, uint8_t *p, const int32_t *first, const int32_t *last)
{
    int32_t lo = first[0], hi = last[0];
    for (int32_t k = 1; k < 4; k++) {
        lo = first[k] > lo ? first[k] : lo;
        hi = last[k] < hi ? last[k] : hi;
    }
    if (lo < 0) lo = 0;
    if (hi > cnt - 1) hi = cnt - 1;
    block4<ONEPAL> b;
    if (hi < lo) {
        b.someof(p, 0, 0, cnt, first, last);
    } else {
        intptr_t off = b.someof(p, 0, 0, lo, first, last);
        off = b.rows(p, off, hi - lo + 1);
        b.someof(p, off, hi + 1, cnt, first, last);
    }
    b.keep();
}

bool onepal()
{
    const uint8_t *l = palookupoffse[0];
    return palookupoffse[1] == l && palookupoffse[2] == l && palookupoffse[3] == l;
}

}  // namespace

void vlineasm4(int32_t cnt, uint8_t *p)
{
    if (onepal())
        vline4<true>(cnt, p);
    else
        vline4<false>(cnt, p);
}

void vlineasm4rows(int32_t cnt, uint8_t *p, const int32_t *first, const int32_t *last)
{
    if (onepal())
        vline4rows<true>(cnt, p, first, last);
    else
        vline4rows<false>(cnt, p, first, last);
}

void mvlineasm4(int32_t cnt, uint8_t *p)
{
    const int32_t sh = machmv;
    const intptr_t pitch = fixchain;
    const uint8_t *b0 = bufplce[0], *b1 = bufplce[1], *b2 = bufplce[2], *b3 = bufplce[3];
    const uint8_t *l0 = palookupoffse[0], *l1 = palookupoffse[1], *l2 = palookupoffse[2], *l3 = palookupoffse[3];
    const lanes4 inc = {(uint32_t)vince[0], (uint32_t)vince[1], (uint32_t)vince[2], (uint32_t)vince[3]};
    lanes4 v = {vplce[0], vplce[1], vplce[2], vplce[3]};
    intptr_t off = 0;
    for (int32_t n = cnt; n > 0; n--) {
        const lanes4 i = v >> sh;
        const uint8_t t0 = b0[i[0]], t1 = b1[i[1]], t2 = b2[i[2]], t3 = b3[i[3]];
        if (t0 != 255) {
            FRAMECHECK("mvlineasm4", p + off);
            p[off] = l0[t0];
        }
        if (t1 != 255) {
            FRAMECHECK("mvlineasm4", p + off + 1);
            p[off + 1] = l1[t1];
        }
        if (t2 != 255) {
            FRAMECHECK("mvlineasm4", p + off + 2);
            p[off + 2] = l2[t2];
        }
        if (t3 != 255) {
            FRAMECHECK("mvlineasm4", p + off + 3);
            p[off + 3] = l3[t3];
        }
        v += inc;
        off += pitch;
    }
    vplce[0] = v[0];
    vplce[1] = v[1];
    vplce[2] = v[2];
    vplce[3] = v[3];
}

namespace {

template <bool REV>
void tvline2(uint32_t vplc2, uint32_t inc1, const uint8_t *bufplc1, const uint8_t *bufplc2, uint32_t vplc1, uint8_t *p,
             intptr_t rows)
{
    const int32_t sh = tran2shr;
    const intptr_t pitch = fixchain;
    const uint8_t *pal1 = tran2pal_ebx, *pal2 = tran2pal_ecx;
    const uint8_t *tm = tmach;
    const uint32_t inc2 = (uint32_t)asm1;
    intptr_t off = 0;
    for (; rows > 0; rows--) {
        const uint8_t t1 = bufplc1[vplc1 >> sh], t2 = bufplc2[vplc2 >> sh];
        if (t1 != 255) {
            FRAMECHECK("tvlineasm2", p + off);
            p[off] = blend<REV>(tm, p[off], pal1[t1]);
        }
        if (t2 != 255) {
            FRAMECHECK("tvlineasm2", p + off + 1);
            p[off + 1] = blend<REV>(tm, p[off + 1], pal2[t2]);
        }
        vplc1 += inc1;
        vplc2 += inc2;
        off += pitch;
    }
    asm1 = (int32_t)vplc1;
    asm2 = (int32_t)vplc2;
}

}  // namespace

void tvlineasm2(uint32_t vplc2, int32_t vinc1, const uint8_t *bufplc1, const uint8_t *bufplc2, uint32_t vplc1,
                uint8_t *p)
{
    // Rows from p's down to the row of the right column's last pixel. A row
    // pitch that is not positive (no frame set up) leaves a single row.
    const intptr_t pitch = fixchain;
    const intptr_t last = asm2 - ((intptr_t)p + 1);
    intptr_t rows = 0;
    if (last >= 0) rows = pitch > 0 ? last / pitch + 1 : 1;
    if (transrev != 0)
        tvline2<true>(vplc2, (uint32_t)vinc1, bufplc1, bufplc2, vplc1, p, rows);
    else
        tvline2<false>(vplc2, (uint32_t)vinc1, bufplc1, bufplc2, vplc1, p, rows);
}
