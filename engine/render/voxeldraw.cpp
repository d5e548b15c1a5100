// Voxel sprites in the 3D view.
//
// A level of a model is a grid of columns, each a stack of slabs (runs of
// cells). Seen from the eye, a grid column is a vertical prism: it covers
// the screen columns between the projections of its four corners, and each
// slab covers the rows between its top and bottom edges at the prism's
// nearest and farthest depth. There is no depth buffer: grid columns are
// drawn from the far ends of the grid towards the column the eye stands
// over, and the slabs of a column from the far end towards the eye's
// height, so whatever is nearer is drawn later and covers what lies behind.
// A slab whose every face turned to the eye is covered by a solid
// neighbour cannot show and is skipped.
//
// The level is raw bytes in the cache. It is decoded field by field, and
// every size, offset and slab is checked against its cache block before
// anything is drawn: a level that does not hold together draws nothing.
#include "engine/render/voxeldraw.h"

#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/pragmas.h"
#include "files/cache1d.h"
#include "platform/sdl_driver.h"

namespace {

constexpr int32_t HEADERBYTES = 24;
constexpr int32_t MAXVOXSIZ = 256;
// Slab bits: the four sides (-x, +x, -y, +y), the top and the bottom.
constexpr uint8_t FACESIDES = 15, FACETOP = 16, FACEBOTTOM = 32;
// Depths are the sprite pass's (dmulscale6 of the view vectors) times 256.
// A grid column with a corner nearer than one world unit is not drawn: its
// projection runs away.
constexpr int64_t MINDEPTH = (int64_t)256 << 8;
// Far past anything on screen; products saturate here, so extreme
// positions give far-off coordinates instead of overflowing.
constexpr int64_t BIG = (int64_t)1 << 60;
// The slabs of one column drawn after the others (below or around the eye).
constexpr int32_t MAXLATER = 256;

int32_t get32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

int32_t get16(const uint8_t *p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }

int64_t clampbig(int64_t v) { return v < -BIG ? -BIG : (v > BIG ? BIG : v); }

int64_t smul(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? -BIG : BIG;
    return clampbig(r);
}

// Both within +-BIG, so the sum cannot overflow.
int64_t sadd(int64_t a, int64_t b) { return clampbig(a + b); }

int64_t floordiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) q--;
    return q;
}

// The first whole pixel at or after a position in 1/256 pixel.
int64_t ceil8(int64_t v) { return (v + 255) >> 8; }

// ---- the level in its cache block ------------------------------------------

struct voxlevel {
    const uint8_t *d;
    int32_t xs, ys, zs, px, py, pz;
};

// The length of the cache block that starts at *hand and belongs to hand;
// 0 when there is none.
int32_t blocklength(intptr_t *hand)
{
    intptr_t at = cachestart;
    for (int32_t i = 0; i < cacnum && at <= *hand; i++) {
        if (at == *hand) return cac[i].hand == hand ? cac[i].leng : 0;
        at += cac[i].leng;
    }
    return 0;
}

int64_t groupstart(const voxlevel &m, int32_t x) { return HEADERBYTES + (int64_t)get32(m.d + HEADERBYTES + 4 * x); }

int32_t columnoffset(const voxlevel &m, int32_t x, int32_t y)
{
    return get16(m.d + HEADERBYTES + 4 * (m.xs + 1) + 2 * (x * (m.ys + 1) + y));
}

// Where the slabs of grid column (x, y) lie in the level: [*start, *end).
void columnslabs(const voxlevel &m, int32_t x, int32_t y, int32_t *start, int32_t *end)
{
    const int64_t g = groupstart(m, x);
    *start = (int32_t)(g + columnoffset(m, x, y));
    *end = (int32_t)(g + columnoffset(m, x, y + 1));
}

// Reads the header of the level in the block at *hand and checks the whole
// level against the block: sizes in range, the tables inside it, every
// column's slabs after the tables and inside the block, every slab whole
// and inside the model's height.
bool openlevel(intptr_t *hand, voxlevel &m)
{
    const int32_t leng = blocklength(hand);
    if (leng < HEADERBYTES) return false;
    m.d = (const uint8_t *)*hand;
    m.xs = get32(m.d);
    m.ys = get32(m.d + 4);
    m.zs = get32(m.d + 8);
    m.px = get32(m.d + 12);
    m.py = get32(m.d + 16);
    m.pz = get32(m.d + 20);
    if (m.xs < 1 || m.xs > MAXVOXSIZ || m.ys < 1 || m.ys > MAXVOXSIZ || m.zs < 1 || m.zs > MAXVOXSIZ) return false;
    const int64_t tables = HEADERBYTES + 4 * ((int64_t)m.xs + 1) + 2 * (int64_t)m.xs * (m.ys + 1);
    if (tables > leng) return false;
    for (int32_t x = 0; x < m.xs; x++) {
        const int64_t g = groupstart(m, x);
        for (int32_t y = 0; y < m.ys; y++) {
            const int64_t start = g + columnoffset(m, x, y), end = g + columnoffset(m, x, y + 1);
            if (start < tables || end < start || end > leng) return false;
            for (int64_t p = start; p < end;) {
                if (end - p < 3) return false;
                const int32_t top = m.d[p], len = m.d[p + 1];
                if (top + len > m.zs || end - p - 3 < len) return false;
                p += 3 + len;
            }
        }
    }
    return true;
}

// ---- the sprite seen from the eye ------------------------------------------

struct voxview {
    // Depth and across of the pivot, and their steps per 1/256 cell along
    // the model's x and y (times 65536).
    int64_t dep0, acr0, depx, acrx, depy, acry;
    int32_t px, py;
    int64_t ztop, cellz;  // world z of the model's top; z per cell
    int64_t eu, ev, ez;   // the eye in the model: 1/256 cells from its corner and its top
    const uint8_t *d;
    const int16_t *umost, *dmost;
};

voxview vw;

struct corner {
    int64_t dep, sx;  // depth; screen x in 1/256 pixel
};

corner project(int32_t i, int32_t j)
{
    const int64_t u = (int64_t)i * 256 - vw.px, w = (int64_t)j * 256 - vw.py;
    corner c{0, 0};
    c.dep = sadd(vw.dep0, sadd(smul(u, vw.depx), smul(w, vw.depy)) >> 16);
    const int64_t acr = sadd(vw.acr0, sadd(smul(u, vw.acrx), smul(w, vw.acry)) >> 16);
    if (c.dep >= MINDEPTH) c.sx = (int64_t)xdimen * 128 + smul(acr, (int64_t)xdimen * 128) / c.dep;
    return c;
}

// The row of world height z at depth dep, in 1/256 pixel.
int64_t rowat(int64_t z, int64_t dep)
{
    return (int64_t)globalhoriz * 256 + smul(z - globalposz, (int64_t)xdimenscale << 11) / dep;
}

// Rows [ra, rb) of window columns [lx, rx), inside each column's limits and
// the window. With leng > 0 the rows walk the slab's leng colours from
// position yt (the top edge, 1/256 pixel) down to yb; else every row is
// colour col[0].
void fillrows(int32_t lx, int32_t rx, int64_t ra, int64_t rb, const uint8_t *col, int32_t leng, int64_t yt, int64_t yb)
{
    if (ra < 0) ra = 0;
    if (rb > ydimen) rb = ydimen;
    if (ra >= rb) return;
    int64_t vi = 0;
    const int64_t vmax = (int64_t)leng * 65536 - 1;
    if (leng > 0) {
        if (yb <= yt) return;
        vi = ((int64_t)leng << 24) / (yb - yt);
        if (vi > INT32_MAX) vi = INT32_MAX;
    }
    for (int32_t x = lx; x < rx;) {
        const int32_t y1 = (int32_t)(vw.umost[x] > ra ? vw.umost[x] : ra);
        const int32_t y2 = (int32_t)(vw.dmost[x] < rb ? vw.dmost[x] : rb);
        int32_t x2 = x + 1;
        while (x2 < rx && (vw.umost[x2] > ra ? vw.umost[x2] : ra) == y1 &&
               (vw.dmost[x2] < rb ? vw.dmost[x2] : rb) == y2)
            x2++;
        if (y1 < y2) {
            int64_t v = 0, step = 0;
            if (leng > 0) {
                v = smul((int64_t)y1 * 256 - yt, (int64_t)leng << 16) / (yb - yt);
                if (v < 0) v = 0;
                if (v > vmax) v = vmax;
                step = vi;
                // Exact arithmetic keeps the last row inside the run; this
                // only matters where the products saturated.
                if (y2 - y1 > 1 && v + step * (y2 - y1 - 1) > vmax) step = (vmax - v) / (y2 - y1 - 1);
            }
            drawslab(x2 - x, (int32_t)v, y2 - y1, (int32_t)step, col, (uint8_t *)(frameoffset + ylookup[y1] + x));
        }
        x = x2;
    }
}

void drawslabat(int32_t p, int32_t lx, int32_t rx, int64_t neard, int64_t fard, uint8_t sides)
{
    const int32_t top = vw.d[p], leng = vw.d[p + 1];
    const uint8_t faces = vw.d[p + 2];
    const uint8_t *col = vw.d + p + 3;
    if (leng == 0) return;
    const bool side = (faces & sides) != 0;
    const bool topface = (faces & FACETOP) != 0 && vw.ez < (int64_t)top * 256;
    const bool botface = (faces & FACEBOTTOM) != 0 && vw.ez > (int64_t)(top + leng) * 256;
    if (!side && !topface && !botface) return;
    const int64_t zt = vw.ztop + vw.cellz * top, zb = zt + vw.cellz * leng;
    const int64_t ytn = rowat(zt, neard), ybn = rowat(zb, neard);
    if (topface) fillrows(lx, rx, ceil8(rowat(zt, fard)), ceil8(ytn), col, 0, 0, 0);
    if (side) fillrows(lx, rx, ceil8(ytn), ceil8(ybn), col, leng, ytn, ybn);
    if (botface) fillrows(lx, rx, ceil8(ybn), ceil8(rowat(zb, fard)), col + leng - 1, 0, 0, 0);
}

void drawgridcolumn(const voxlevel &m, int32_t x, int32_t y)
{
    int32_t start, end;
    columnslabs(m, x, y, &start, &end);
    if (start >= end) return;

    const corner c[4] = {project(x, y), project(x + 1, y), project(x, y + 1), project(x + 1, y + 1)};
    int64_t neard = c[0].dep, fard = c[0].dep;
    for (const corner &k : c) {
        if (k.dep < neard) neard = k.dep;
        if (k.dep > fard) fard = k.dep;
    }
    if (neard < MINDEPTH) return;
    int64_t sx1 = c[0].sx, sx2 = c[0].sx;
    for (const corner &k : c) {
        if (k.sx < sx1) sx1 = k.sx;
        if (k.sx > sx2) sx2 = k.sx;
    }
    int64_t lx = ceil8(sx1), rx = ceil8(sx2);
    if (lx < 0) lx = 0;
    if (rx > xdimen) rx = xdimen;
    if (lx >= rx) return;

    uint8_t sides = 0;
    if (vw.eu < (int64_t)x * 256) sides |= 1;
    if (vw.eu > (int64_t)(x + 1) * 256) sides |= 2;
    if (vw.ev < (int64_t)y * 256) sides |= 4;
    if (vw.ev > (int64_t)(y + 1) * 256) sides |= 8;
    sides &= FACESIDES;

    // Slabs wholly above the eye, top down; then the others bottom up, the
    // one around the eye's height last.
    int32_t later[MAXLATER];
    int32_t n = 0;
    for (int32_t p = start; p < end; p += 3 + vw.d[p + 1]) {
        if ((int64_t)(vw.d[p] + vw.d[p + 1]) * 256 <= vw.ez)
            drawslabat(p, (int32_t)lx, (int32_t)rx, neard, fard, sides);
        else if (n < MAXLATER)
            later[n++] = p;
    }
    while (n > 0) drawslabat(later[--n], (int32_t)lx, (int32_t)rx, neard, fard, sides);
}

// Grid index i of n, in an order that ends at the eye's index e: from 0 up
// to e - 1, from n - 1 down to e + 1, then e.
template <typename F>
void towardseye(int32_t n, int64_t e, F f)
{
    const int32_t c = e < -1 ? -1 : (e > n ? n : (int32_t)e);
    for (int32_t i = 0; i < c && i < n; i++) f(i);
    for (int32_t i = n - 1; i > c && i >= 0; i--) f(i);
    if (c >= 0 && c < n) f(c);
}

// The height of the model in world z: the full level's cells when that
// level is loaded, else the chosen level's.
int64_t modelheight(int32_t model, const voxlevel &m, int32_t lvl, int64_t cellz)
{
    intptr_t *hand = &voxoff[model][0];
    if (lvl > 0 && *hand != 0 && blocklength(hand) >= HEADERBYTES) {
        const int32_t zs = get32((const uint8_t *)*hand + 8);
        if (zs >= 1 && zs <= MAXVOXSIZ) return (int64_t)zs * (cellz >> lvl);
    }
    return (int64_t)m.zs * cellz;
}

}  // namespace

void drawvox(const spritetype &tspr, const int16_t *daumost, const int16_t *dadmost)
{
    if (frameplace == 0 || daumost == nullptr || dadmost == nullptr) return;
    if (xdimen < 1 || xdimen >= MAXVIEWCOLS || ydimen < 1 || ydimen > MAXVIEWROWS) return;
    if (tspr.xrepeat == 0 || tspr.yrepeat == 0) return;

    // Depth along the view direction picks the level of detail and the shade.
    const int32_t dx = wsub(tspr.x, globalposx), dy = wsub(tspr.y, globalposy);
    int64_t d = dmulscale6(sintable[globalang & 2047], dy, sintable[(globalang + 512) & 2047], dx);
    if (d < 0) d = -d;
    const int64_t k = (int64_t)(tspr.xrepeat < tspr.yrepeat ? tspr.xrepeat : tspr.yrepeat) * 1310720 >> 6;
    const int32_t lvl = d < k ? 0 : d < 2 * k ? 1 : d < 4 * k ? 2 : d < 8 * k ? 3 : 4;
    const int32_t model = (uint8_t)tspr.picnum;
    voxlevel m;
    if (voxoff[model][lvl] == 0 || !openlevel(&voxoff[model][lvl], m)) return;

    int32_t vis = globalvisibility;
    if (tspr.sectnum >= 0 && tspr.sectnum < numsectors) vis = sectorvis(vis, &sector[tspr.sectnum]);
    const int32_t shade = getpalookup(mulscale21((int32_t)(d > INT32_MAX ? INT32_MAX : d), vis), tspr.shade);
    const uint8_t *pal = shadetable(tspr.pal);
    if (pal == nullptr || numpalookups < 1) return;
    setupdrawslab(ylookup[1], pal + (intptr_t)shade * 256);

    const int64_t xr = (int64_t)tspr.xrepeat << lvl, yr = (int64_t)tspr.yrepeat << lvl;
    const int32_t a = tspr.ang & 2047;
    const int64_t cosa = sintable[(a + 512) & 2047], sina = sintable[a];

    // The model's axes in view space: x along the sprite's angle, y to its
    // right; a cell is xrepeat / 4 world units across (as a texel of a flat
    // sprite) and yrepeat * 4 high.
    const int64_t c = cosglobalang, s = singlobalang;
    const int64_t cv = cosviewingrangeglobalang, sv = sinviewingrangeglobalang;
    vw.dep0 = sadd(smul(dx, cv), smul(dy, sv)) * 4;
    vw.acr0 = sadd(smul(dy, c), -smul(dx, s)) * 4;
    vw.depx = smul(xr, cosa * cv + sina * sv) >> 6;
    vw.acrx = smul(xr, sina * c - cosa * s) >> 6;
    vw.depy = smul(xr, cosa * sv - sina * cv) >> 6;
    vw.acry = smul(xr, cosa * c + sina * s) >> 6;
    vw.px = m.px;
    vw.py = m.py;

    // Heights: the tile and sprite offsets raise the model as they raise a
    // flat sprite. A centred sprite has the model's anchor (its z pivot) at
    // its z; any other stands on its z, as a flat sprite does.
    int32_t yoff = tspr.yoffset;
    if (tspr.owner >= 0 && tspr.owner < MAXSPRITES)
        yoff += (int8_t)((picanm[validtile(sprite[tspr.owner].picnum)] >> 16) & 255);
    const int64_t z1 = (int64_t)tspr.z - (int64_t)yoff * tspr.yrepeat * 4;
    vw.cellz = yr * 4;
    if ((tspr.cstat & 128) != 0)
        vw.ztop = z1 - (((int64_t)m.pz * yr) >> 6);
    else
        vw.ztop = z1 - modelheight(model, m, lvl, vw.cellz);

    // The eye in the model's cells, for the drawing order and the faces.
    const int64_t ex = -(int64_t)dx, ey = -(int64_t)dy;
    vw.eu = floordiv(ex * cosa + ey * sina, 16 * xr) + m.px;
    vw.ev = floordiv(ey * cosa - ex * sina, 16 * xr) + m.py;
    vw.ez = floordiv(((int64_t)globalposz - vw.ztop) * 64, yr);

    vw.d = m.d;
    // The column limits, kept inside the window.
    static int16_t um[MAXVIEWCOLS], dm[MAXVIEWCOLS];
    for (int32_t x = 0; x < xdimen; x++) {
        um[x] = daumost[x] < 0 ? 0 : daumost[x];
        dm[x] = dadmost[x] > ydimen ? (int16_t)ydimen : dadmost[x];
    }
    vw.umost = um;
    vw.dmost = dm;

    towardseye(m.xs, floordiv(vw.eu, 256),
               [&](int32_t x) { towardseye(m.ys, floordiv(vw.ev, 256), [&](int32_t y) { drawgridcolumn(m, x, y); }); });
}
