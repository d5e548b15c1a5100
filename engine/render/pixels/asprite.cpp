// Sprite columns: a screen column walking a source tile by whole steps and
// fraction carries (for screen sprites at any angle), opaque, masked or
// translucent; the solid blocks of voxel slabs. Also the stretched-row
// placeholder, which draws nothing.
#include <cstring>

#include "engine/render/pixels/astate.h"
#include "engine/pragmas.h"

static void setupspritev(spritevstate *st, const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight,
                         int32_t yinc)
{
    st->pal = pal;
    st->eax1 = (uint32_t)yinc << 16;
    st->eax2 = wadd(srcstep, yinc >> 16);
    st->eax3 = wadd(st->eax2, tileheight);
    st->ecx = (uint32_t)xinc;
}

void setupspritevline(const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight, int32_t yinc)
{
    setupspritev(&spritevs, pal, srcstep, xinc, tileheight, yinc);
}

void msetupspritevline(const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight, int32_t yinc)
{
    setupspritev(&mspritevs, pal, srcstep, xinc, tileheight, yinc);
}

void tsetupspritevline(const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight, int32_t yinc)
{
    setupspritev(&tspritevs, pal, srcstep, xinc, tileheight, yinc);
}

// mode 0 opaque, 1 masked, 2 translucent. The source walks by a wrapping
// integer offset, so the step after the last row never forms a pointer
// outside the tile.
template <int mode>
static void spritev(const spritevstate &st, const char *who, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src,
                    uint8_t *p)
{
    const uint8_t *pal = st.pal;
    const uint32_t yinc = st.eax1, xinc = st.ecx;
    const uintptr_t step = (uintptr_t)(intptr_t)st.eax2, stepcarry = (uintptr_t)(intptr_t)st.eax3;
    const intptr_t pitch = fixchain;
    uintptr_t s = 0;
    intptr_t off = 0;
    (void)who;
    for (int32_t n = cnt - 1; n > 0; n--) {
        const uint8_t t = src[(intptr_t)s];
        if (mode == 0 || t != 255) {
            FRAMECHECK(who, p + off);
            p[off] = mode == 2 ? transblend(p[off], pal[t]) : pal[t];
        }
        const uint32_t ny = by + yinc, nx = bx + xinc;
        s += (nx < bx ? stepcarry : step) + (ny < by);
        by = ny;
        bx = nx;
        off += pitch;
    }
}

void spritevline(int32_t, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src, uint8_t *p)
{
    if (cnt > 1) spritev<0>(spritevs, "spritevline", by, cnt, bx, src, p);
}

void mspritevline(int32_t, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src, uint8_t *p)
{
    if (cnt > 1) spritev<1>(mspritevs, "mspritevline", by, cnt, bx, src, p);
}

void tspritevline(int32_t, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src, uint8_t *p)
{
    if (cnt > 1) spritev<2>(tspritevs, "tspritevline", by, cnt, bx, src, p);
}

// ---- voxel slabs ---------------------------------------------------------------

static int32_t slabbpl;
static const uint8_t *slabpal;

int32_t setupdrawslab(int32_t dabpl, const uint8_t *pal)
{
    slabbpl = dabpl;
    slabpal = pal;
    return 0;
}

// Every row of the block is one colour, so a row is a fill; the position
// steps in unsigned arithmetic and only its top 16 bits index the colours.
int32_t drawslab(int32_t dx, int32_t v, int32_t dy, int32_t vi, const uint8_t *vptr, uint8_t *p)
{
    uint32_t pos = (uint32_t)v;
    if (dx <= 0 || dy <= 0) return v;
    const intptr_t pitch = slabbpl;
    for (int32_t y = 0; y < dy; y++) {
        FRAMECHECK("drawslab", p);
        FRAMECHECK("drawslab", p + dx - 1);
        memset(p, slabpal[vptr[pos >> 16]], (size_t)dx);
        pos += (uint32_t)vi;
        p += pitch;
    }
    return (int32_t)pos;
}

// ---- placeholders -----------------------------------------------------------

int32_t stretchhline(int32_t, int32_t, int32_t, int32_t, const uint8_t *, uint8_t *) { return 0; }
