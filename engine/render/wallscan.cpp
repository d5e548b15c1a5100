// Wall columns: the texture column and depth scale of every screen column
// of a bunch-wall (prepwall), and the textured columns themselves, drawn
// four at a time where they share rows (wallscan).
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

namespace {

// The fraction of the way along the wall seen in a column, * 2^18, and
// that column's scale; the column keeps its neighbour's values when the
// wall is seen exactly edge-on there.
struct prepstate {
    int32_t walxrepeat, splc, sinc;
};

bool exactcolumn(const prepstate &ps, int32_t top, int32_t bot, int32_t x, int32_t *l)
{
    if (bot == 0) return false;
    *l = divscale12(top, bot);
    swall[x] = wadd(mulscale21(*l, ps.sinc), ps.splc);
    *l = wmul(*l, ps.walxrepeat);
    lwall[x] = *l >> 18;
    return true;
}

// What wallscan needs to address a tile's columns safely.
struct walltexture {
    const uint8_t *pixels;
    int32_t width, height;
    int32_t mask;       // width - 1 when the width is a power of two, else -1
    int32_t logh;       // log2 height when the height is a power of two, else -1
    int32_t firstover;  // the first column whose rows the vertical shift reads past the tile
};

// The vertical shift reads a column's rows up to the next power of two at
// or above the tile's height (at most 2^15): a column runs on into the
// next one, and the last columns would run past the tile's pixels. Those
// are read from here instead: the tile's texels from the first such
// column to its end, then round again from its first texel, so the last
// column runs on into the first as every other runs on into the next.
constexpr int32_t maxreach = 1 << 15;
uint8_t overrun[2 * maxreach];

bool maketexture(int32_t t, int32_t shiftval, walltexture *tx)
{
    tx->pixels = (const uint8_t *)waloff[t];
    tx->width = tilesizx[t];
    tx->height = tilesizy[t];
    tx->mask = (1 << (picsiz[t] & 15)) == tx->width ? tx->width - 1 : -1;
    tx->logh = (1 << (picsiz[t] >> 4)) == tx->height ? (picsiz[t] >> 4) : -1;
    const int32_t shift = shiftval & 31;
    if (shift < 32 - 15) return false;
    const int32_t reach = 1 << (32 - shift);
    const int64_t total = (int64_t)tx->width * tx->height;
    tx->firstover = total >= reach ? (int32_t)((total - reach) / tx->height) + 1 : 0;
    if (tx->firstover < tx->width) {
        int64_t j = (int64_t)tx->firstover * tx->height;
        const int64_t n = total - j + reach;
        for (int64_t i = 0; i < n; i++) {
            overrun[i] = tx->pixels[j];
            if (++j == total) j = 0;
        }
    }
    return true;
}

const uint8_t *texcolumn(const walltexture &tx, int32_t lw, int32_t xpanning)
{
    int32_t k = wadd(lw, xpanning);
    if (tx.mask >= 0) {
        k &= tx.mask;
    } else if (k >= tx.width || k < 0) {
        k %= tx.width;
        if (k < 0) k += tx.width;
    }
    if (k >= tx.firstover) return overrun + (intptr_t)(k - tx.firstover) * tx.height;
    return tx.pixels + (tx.logh >= 0 ? ((intptr_t)k << tx.logh) : (intptr_t)k * tx.height);
}

const uint8_t *columnshade(const columnsurface &surface, const uint8_t *fpal, int32_t s)
{
    return fpal + (getpalookup(mulscale16(s, surface.vis), surface.shade) << 8);
}

uint8_t *pixel(int32_t x, int32_t y) { return (uint8_t *)(frameoffset + ylookup[y] + x); }

// Texture position at row y of a column whose step is vinc.
uint32_t startpos(const columnsurface &surface, int32_t vinc, int32_t y)
{
    return (uint32_t)surface.zd + (uint32_t)vinc * ((uint32_t)y - (uint32_t)surface.horiz + 1u);
}

void onecolumn(int32_t x, const columnsurface &surface, const int16_t *uwal, const int16_t *dwal, const int32_t *swal,
               const int32_t *lwal, const walltexture &tx, const uint8_t *fpal)
{
    const int32_t y1 = uwal[x] > umost[x] ? uwal[x] : umost[x];
    const int32_t y2 = dwal[x] < dmost[x] ? dwal[x] : dmost[x];
    if (y2 <= y1) return;
    const int32_t vinc = wmul(swal[x], surface.yscale);
    vlineasm1(vinc, columnshade(surface, fpal, swal[x]), y2 - y1 - 1, startpos(surface, vinc, y1),
              texcolumn(tx, lwal[x], surface.xpanning), pixel(x, y1));
}

}  // namespace

void prepwall(int32_t z, const walltype *wal)
{
    prepstate ps;
    ps.walxrepeat = wal->xrepeat << 3;
    int32_t i = xb1[z] - halfxdimen;
    const int32_t topinc = wneg(ry1[z] >> 2);
    const int32_t botinc = wsub(ry2[z], ry1[z]) >> 8;
    int32_t top = wadd(mulscale5(rx1[z], xdimen), mulscale2(topinc, i));
    int32_t bot = wadd(mulscale11(wsub(rx1[z], rx2[z]), xdimen), mulscale2(botinc, i));
    ps.splc = mulscale19(ry1[z], xdimscale);
    ps.sinc = mulscale16(wsub(ry2[z], ry1[z]), xdimscale);

    int32_t x = xb1[z], l = 0, ol = 0;
    if (!exactcolumn(ps, top, bot, x, &l)) {
        swall[x] = ps.splc;
        lwall[x] = 0;
    }
    while (x + 4 <= xb2[z]) {
        top = wadd(top, topinc);
        bot = wadd(bot, botinc);
        ol = l;
        if (!exactcolumn(ps, top, bot, x + 4, &l)) {
            swall[x + 4] = swall[x];
            lwall[x + 4] = lwall[x];
        }
        i = wadd(ol, l) >> 1;
        lwall[x + 2] = i >> 18;
        lwall[x + 1] = wadd(ol, i) >> 19;
        lwall[x + 3] = wadd(l, i) >> 19;
        swall[x + 2] = wadd(swall[x], swall[x + 4]) >> 1;
        swall[x + 1] = wadd(swall[x], swall[x + 2]) >> 1;
        swall[x + 3] = wadd(swall[x + 4], swall[x + 2]) >> 1;
        x += 4;
    }
    if (x + 2 <= xb2[z]) {
        top = wadd(top, topinc >> 1);
        bot = wadd(bot, botinc >> 1);
        ol = l;
        if (!exactcolumn(ps, top, bot, x + 2, &l)) {
            swall[x + 2] = swall[x];
            lwall[x + 2] = lwall[x];
        }
        lwall[x + 1] = wadd(l, ol) >> 19;
        swall[x + 1] = wadd(swall[x], swall[x + 2]) >> 1;
        x += 2;
    }
    if (x + 1 <= xb2[z]) {
        bot = wadd(bot, botinc >> 2);
        if (bot != 0) {
            l = divscale12(wadd(top, topinc >> 2), bot);
            swall[x + 1] = wadd(mulscale21(l, ps.sinc), ps.splc);
            lwall[x + 1] = mulscale18(l, ps.walxrepeat);
        } else {
            swall[x + 1] = swall[x];
            lwall[x + 1] = lwall[x];
        }
    }

    if (lwall[xb1[z]] < 0) lwall[xb1[z]] = 0;
    if (lwall[xb2[z]] >= ps.walxrepeat && ps.walxrepeat != 0) lwall[xb2[z]] = ps.walxrepeat - 1;
    if ((wal->cstat & 8) != 0) {
        const int32_t last = ps.walxrepeat - 1;
        for (x = xb1[z]; x <= xb2[z]; x++) lwall[x] = wsub(last, lwall[x]);
    }
}

void wallscan(int32_t x1, int32_t x2, const columnsurface &s, const int16_t *uwal, const int16_t *dwal,
              const int32_t *swal, const int32_t *lwal)
{
    const int32_t picnum = validtile(s.picnum);
    setgotpic((uint32_t)picnum);
    if (tilesizx[picnum] <= 0 || tilesizy[picnum] <= 0) return;
    if (uwal[x1] > ydimen && uwal[x2] > ydimen) return;
    if (dwal[x1] < 0 && dwal[x2] < 0) return;
    if (waloff[picnum] == 0) loadtile((int16_t)picnum);
    if (waloff[picnum] == 0) return;
    const uint8_t *fpal = shadetable(s.pal);
    if (fpal == nullptr) return;
    walltexture tx;
    if (!maketexture(picnum, s.shiftval, &tx)) return;

    setupvlineasm(s.shiftval);

    int32_t x = x1;
    while (x <= x2 && umost[x] > dmost[x]) x++;

    for (; x <= x2 && ((frameoffset + x) & 3) != 0; x++) onecolumn(x, s, uwal, dwal, swal, lwal, tx, fpal);

    for (; x <= x2 - 3; x += 4) {
        // Rows y1ve .. y2ve of each column, inclusive; an empty column is bad.
        int32_t y1ve[4], y2ve[4];
        int32_t bad = 0, top = INT32_MAX, bottom = INT32_MIN;
        for (int32_t z = 0; z < 4; z++) {
            const int32_t c = x + z;
            y1ve[z] = uwal[c] > umost[c] ? uwal[c] : umost[c];
            y2ve[z] = (dwal[c] < dmost[c] ? dwal[c] : dmost[c]) - 1;
            const bool empty = y2ve[z] < y1ve[z];
            bad |= (int32_t)empty << z;
            top = (empty || y1ve[z] >= top) ? top : y1ve[z];
            bottom = (empty || y2ve[z] <= bottom) ? bottom : y2ve[z];
        }
        if (bad == 15) continue;

        // Neighbouring columns of one depth share the outer columns' shade.
        palookupoffse[0] = columnshade(s, fpal, swal[x]);
        palookupoffse[3] = columnshade(s, fpal, swal[x + 3]);
        if (palookupoffse[0] == palookupoffse[3] && (bad & 9) == 0) {
            palookupoffse[1] = palookupoffse[0];
            palookupoffse[2] = palookupoffse[0];
        } else {
            palookupoffse[1] = columnshade(s, fpal, swal[x + 1]);
            palookupoffse[2] = columnshade(s, fpal, swal[x + 2]);
        }

        // The block runs from the highest first row to the lowest last one,
        // each column's position taken at the block's first row. An empty
        // column (its last row above its first) steps through its texture
        // column as the others do and draws nothing.
        int32_t first[4], last[4];
        for (int32_t z = 0; z < 4; z++) {
            first[z] = y1ve[z] - top;
            last[z] = y2ve[z] - top;
            bufplce[z] = texcolumn(tx, lwal[x + z], s.xpanning);
            vince[z] = wmul(swal[x + z], s.yscale);
            vplce[z] = startpos(s, vince[z], top);
        }
        vlineasm4rows(bottom - top + 1, pixel(x, top), first, last);
    }

    for (; x <= x2; x++) onecolumn(x, s, uwal, dwal, swal, lwal, tx, fpal);

    faketimerhandler();
}
