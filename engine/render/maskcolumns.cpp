// The columns of masked walls and of face and wall sprites: texel 255 is a
// hole, and translucent columns blend through the translucency table.
// Opaque masked columns go four at a time where they share rows,
// translucent ones two at a time.
//
// A tile whose height is not a power of two is addressed through rows up to
// the next power of two, and a column's texture position may run past the
// tile's last row: on the last columns of the tile that would read past its
// pixels. Such a column of a repeating masked wall shows the last column
// that can be read whole; a sprite column keeps only the rows whose texels
// lie inside the tile.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

namespace {

struct texture {
    const uint8_t *pixels, *pal;
    int32_t width, height;
    int32_t mask;  // width - 1 when the width is a power of two, else -1
    int32_t logh;  // log2 height when the height is a power of two, else -1
    int32_t shift;
    int64_t reach, total;
    int32_t lastcol;  // the last column read whole from any position, or -1
};

struct column {
    int32_t y1, y2;  // rows y1 .. y2 - 1
    uint32_t vplc;
    int32_t vinc;
    const uint8_t *buf, *pal;
};

texture tex;

bool preptexture(const columnsurface &s, bool wrapbyand)
{
    const int32_t picnum = validtile(s.picnum);
    setgotpic((uint32_t)picnum);
    const int32_t w = tilesizx[picnum], h = tilesizy[picnum];
    if (w <= 0 || h <= 0) return false;
    if (waloff[picnum] == 0) loadtile((int16_t)picnum);
    if (waloff[picnum] == 0) return false;
    tex.pal = shadetable(s.pal);
    if (tex.pal == nullptr) return false;
    tex.pixels = (const uint8_t *)waloff[picnum];
    tex.width = w;
    tex.height = h;
    tex.mask = (wrapbyand && (1 << (picsiz[picnum] & 15)) == w) ? w - 1 : -1;
    tex.logh = (1 << (picsiz[picnum] >> 4)) == h ? (picsiz[picnum] >> 4) : -1;
    tex.shift = s.shiftval & 31;
    tex.reach = (int64_t)1 << (32 - tex.shift);
    tex.total = (int64_t)w * h;
    tex.lastcol = tex.reach > tex.total ? -1 : (int32_t)((tex.total - tex.reach) / h);
    return true;
}

int64_t columnstart(int32_t k) { return tex.logh >= 0 ? ((int64_t)k << tex.logh) : (int64_t)k * tex.height; }

// Rows of c whose texel index stays inside the room left after the
// column's start; false when none does.
bool keepinside(column &c, int64_t room)
{
    const int64_t lim = room << tex.shift;
    const int64_t v0 = c.vplc, inc = c.vinc;
    const int64_t n = (int64_t)c.y2 - c.y1;
    int64_t kmin = 0, kmax = n - 1;
    if (inc == 0) {
        if (v0 >= lim) return false;
    } else if (inc > 0) {
        if (v0 >= lim) return false;
        const int64_t k = (lim - 1 - v0) / inc;
        if (k < kmax) kmax = k;
    } else {
        const int64_t k = v0 / -inc;
        if (k < kmax) kmax = k;
        if (v0 >= lim) kmin = (v0 - lim) / -inc + 1;
    }
    if (kmin > kmax) return false;
    c.vplc = (uint32_t)(v0 + kmin * inc);
    c.y1 += (int32_t)kmin;
    c.y2 = c.y1 + (int32_t)(kmax - kmin + 1);
    return true;
}

bool prepcolumn(int32_t x, const columnsurface &s, const int16_t *uwal, const int16_t *dwal, const int32_t *swal,
                const int32_t *lwal, column &c)
{
    c.y1 = uwal[x] > maskum[x] ? uwal[x] : maskum[x];
    c.y2 = dwal[x] < maskdm[x] ? dwal[x] : maskdm[x];
    if (c.y1 >= c.y2) return false;
    c.pal = tex.pal + (getpalookup(mulscale16(swal[x], s.vis), s.shade) << 8);
    c.vinc = wmul(swal[x], s.yscale);
    c.vplc = (uint32_t)s.zd + (uint32_t)c.vinc * ((uint32_t)c.y1 - (uint32_t)s.horiz + 1u);

    int32_t k = wadd(lwal[x], s.xpanning);
    if (tex.mask >= 0) {
        k &= tex.mask;
    } else if (k >= tex.width || k < 0) {
        k %= tex.width;
        if (k < 0) k += tex.width;
    }
    int64_t start = columnstart(k);
    if (start + tex.reach > tex.total) {
        if (maskrepeat && tex.lastcol >= 0) {
            start = columnstart(tex.lastcol);
        } else if (!keepinside(c, tex.total - start)) {
            return false;
        }
    }
    c.buf = tex.pixels + start;
    return true;
}

uint8_t *pixel(int32_t x, int32_t y) { return (uint8_t *)(frameoffset + ylookup[y] + x); }

void maskedcolumn(int32_t x, const column &c)
{
    mvlineasm1(c.vinc, c.pal, c.y2 - c.y1 - 1, c.vplc, c.buf, pixel(x, c.y1));
}

void maskedfour(int32_t x, const columnsurface &s, const int16_t *uwal, const int16_t *dwal, const int32_t *swal,
                const int32_t *lwal)
{
    column c[4];
    bool ok[4];
    for (int32_t z = 0; z < 4; z++) ok[z] = prepcolumn(x + z, s, uwal, dwal, swal, lwal, c[z]);
    if (ok[0] && ok[3] && c[0].pal == c[3].pal) {
        // Neighbouring columns of one depth share the outer columns' shade.
        c[1].pal = c[0].pal;
        c[2].pal = c[0].pal;
    }
    int32_t u4 = INT32_MIN, d4 = INT32_MAX;
    bool all = true;
    for (int32_t z = 0; z < 4; z++) {
        if (!ok[z]) {
            all = false;
            continue;
        }
        if (c[z].y1 > u4) u4 = c[z].y1;
        if (c[z].y2 - 1 < d4) d4 = c[z].y2 - 1;
    }
    if (!all || u4 >= d4) {
        for (int32_t z = 0; z < 4; z++)
            if (ok[z]) maskedcolumn(x + z, c[z]);
        return;
    }
    for (int32_t z = 0; z < 4; z++) {
        vplce[z] = c[z].vplc;
        if (u4 > c[z].y1)
            vplce[z] = mvlineasm1(c[z].vinc, c[z].pal, u4 - c[z].y1 - 1, c[z].vplc, c[z].buf, pixel(x + z, c[z].y1));
        vince[z] = c[z].vinc;
        bufplce[z] = c[z].buf;
        palookupoffse[z] = c[z].pal;
    }
    mvlineasm4(d4 - u4 + 1, pixel(x, u4));
    for (int32_t z = 0; z < 4; z++)
        if (c[z].y2 - 1 > d4)
            mvlineasm1(c[z].vinc, c[z].pal, c[z].y2 - 1 - d4 - 1, vplce[z], c[z].buf, pixel(x + z, d4 + 1));
}

bool clampcolumns(int32_t *x1, int32_t *x2)
{
    if (*x1 < 0) *x1 = 0;
    if (*x2 > xdimen - 1) *x2 = xdimen - 1;
    return *x1 <= *x2;
}

}  // namespace

void maskwallscan(int32_t x1, int32_t x2, const columnsurface &s, const int16_t *uwal, const int16_t *dwal,
                  const int32_t *swal, const int32_t *lwal)
{
    if (!clampcolumns(&x1, &x2)) return;
    if (uwal[x1] > ydimen && uwal[x2] > ydimen) return;
    if (dwal[x1] < 0 && dwal[x2] < 0) return;
    if (!preptexture(s, true)) return;
    setupmvlineasm(s.shiftval);

    int32_t x = x1;
    while (x <= x2 && maskum[x] >= maskdm[x]) x++;
    column c;
    for (; x <= x2 && ((frameoffset + x) & 3) != 0; x++)
        if (prepcolumn(x, s, uwal, dwal, swal, lwal, c)) maskedcolumn(x, c);
    for (; x <= x2 - 3; x += 4) maskedfour(x, s, uwal, dwal, swal, lwal);
    for (; x <= x2; x++)
        if (prepcolumn(x, s, uwal, dwal, swal, lwal, c)) maskedcolumn(x, c);

    faketimerhandler();
}

void transmaskvline(int32_t x, const columnsurface &s)
{
    if (x < 0 || x >= xdimen) return;
    column c;
    if (!prepcolumn(x, s, uwall, dwall, swall, lwall, c)) return;
    tvlineasm1(c.vinc, c.pal, c.y2 - c.y1 - 1, c.vplc, c.buf, pixel(x, c.y1));
    transarea = wadd(transarea, c.y2 - c.y1);
}

void transmaskvline2(int32_t x, const columnsurface &s)
{
    if (x < 0 || x + 1 >= xdimen) {
        transmaskvline(x, s);
        transmaskvline(x + 1, s);
        return;
    }
    column a, b;
    const bool oka = prepcolumn(x, s, uwall, dwall, swall, lwall, a);
    const bool okb = prepcolumn(x + 1, s, uwall, dwall, swall, lwall, b);
    const int32_t u = a.y1 > b.y1 ? a.y1 : b.y1, d = a.y2 < b.y2 ? a.y2 : b.y2;
    if (!oka || !okb || u >= d) {
        transmaskvline(x, s);
        transmaskvline(x + 1, s);
        return;
    }
    // Rows above the common range, singly.
    if (a.y1 < u) a.vplc = tvlineasm1(a.vinc, a.pal, u - a.y1 - 1, a.vplc, a.buf, pixel(x, a.y1));
    if (b.y1 < u) b.vplc = tvlineasm1(b.vinc, b.pal, u - b.y1 - 1, b.vplc, b.buf, pixel(x + 1, b.y1));
    setuptvlineasm2(s.shiftval, a.pal, b.pal);
    asm1 = b.vinc;
    asm2 = (intptr_t)pixel(x + 1, d - 1);
    tvlineasm2(b.vplc, a.vinc, a.buf, b.buf, a.vplc, pixel(x, u));
    a.vplc = (uint32_t)asm1;
    b.vplc = (uint32_t)asm2;
    if (a.y2 > d) tvlineasm1(a.vinc, a.pal, a.y2 - d - 1, a.vplc, a.buf, pixel(x, d));
    if (b.y2 > d) tvlineasm1(b.vinc, b.pal, b.y2 - d - 1, b.vplc, b.buf, pixel(x + 1, d));
    transarea = wadd(transarea, (a.y2 - a.y1) + (b.y2 - b.y1));
}

void transmaskwallscan(int32_t x1, int32_t x2, const columnsurface &s)
{
    if (!clampcolumns(&x1, &x2)) return;
    if (uwall[x1] > ydimen && uwall[x2] > ydimen) return;
    if (dwall[x1] < 0 && dwall[x2] < 0) return;
    if (!preptexture(s, false)) return;
    setuptvlineasm(s.shiftval);

    int32_t x = x1;
    while (x <= x2 && maskum[x] >= maskdm[x]) x++;
    if (x <= x2 && (x & 1) != 0) transmaskvline(x++, s);
    for (; x < x2; x += 2) transmaskvline2(x, s);
    if (x == x2) transmaskvline(x, s);

    faketimerhandler();
}
