// Mirrors: the camera reflected in a mirror wall before the mirrored
// render, and the mirrored render's screen area flipped back after it.
#include <cstdint>
#include <cstring>

#include "engine/internal.h"
#include "platform/sdl_driver.h"

namespace {

// dx * i / j rounded towards zero, without forming dx * i (j > 0). The
// quotient and remainder of i / j share i's sign, so the two parts round
// the same way. False when even the parts leave 64 bits.
bool scaled(int64_t dx, int64_t i, int64_t j, int64_t *out)
{
    const int64_t q = i / j, r = i % j;
    int64_t a, b;
    if (__builtin_mul_overflow(dx, q, &a) || __builtin_mul_overflow(dx, r, &b)) return false;
    return !__builtin_add_overflow(a, b / j, out);
}

uint8_t mirrorrow[MAXXDIM];
uint8_t upperrow[MAXXDIM];

}  // namespace

bool mirroreye(int32_t dax, int32_t day, int16_t daang, int16_t dawall, int32_t *tposx, int32_t *tposy, int16_t *tang)
{
    if (dawall < 0 || dawall >= MAXWALLS) return false;
    const int32_t p2 = wall[dawall].point2;
    if (p2 < 0 || p2 >= MAXWALLS) return false;

    // Exact 64-bit arithmetic: the same values for every board whose
    // products fit 32 bits, and no overflow for the rest.
    const int64_t x1 = wall[dawall].x, y1 = wall[dawall].y;
    const int64_t dx = (int64_t)wall[p2].x - x1, dy = (int64_t)wall[p2].y - y1;
    const int64_t j = dx * dx + dy * dy;
    if (j == 0) return false;
    const int64_t i = ((dax - x1) * dx + (day - y1) * dy) * 2;

    // The camera reflected in the wall's line.
    int64_t sx, sy;
    if (!scaled(dx, i, j, &sx) || !scaled(dy, i, j, &sy)) return false;
    *tposx = (int32_t)(uint32_t)(uint64_t)(2 * x1 + sx - dax);
    *tposy = (int32_t)(uint32_t)(uint64_t)(2 * y1 + sy - day);
    *tang = (int16_t)((2 * getangle((int32_t)dx, (int32_t)dy) - daang) & 2047);
    return true;
}

void preparemirror(int32_t dax, int32_t day, int32_t daz, int16_t daang, int32_t dahoriz, int16_t dawall,
                   int16_t dasector, int32_t *tposx, int32_t *tposy, int16_t *tang)
{
    (void)daz;
    (void)dahoriz;
    (void)dasector;
    if (mirroreye(dax, day, daang, dawall, tposx, tposy, tang)) inpreparemirror = 1;
}

void completemirror()
{
    // No mirrored render took the flag: nothing to flip.
    if (inpreparemirror != 0) {
        inpreparemirror = 0;
        return;
    }
    if (frameplace == 0) return;

    // The extent comes from the last mirrored drawrooms; kept inside the
    // window's columns and rows whatever happened since.
    const int32_t w = windowx2 - windowx1 + 1;
    const int32_t h = windowy2 - windowy1 + 1;
    if (w < 1 || w > MAXXDIM || h < 1) return;
    if (mirrorsx1 > 0) mirrorsx1--;
    if (mirrorsx2 < w - 1) mirrorsx2++;
    int32_t sx1 = mirrorsx1 < 0 ? 0 : mirrorsx1;
    int32_t sx2 = mirrorsx2 > w - 1 ? w - 1 : mirrorsx2;
    if (sx2 < sx1) return;

    transarea = wadd(transarea, wmul(sx2 - sx1, windowy2 - windowy1));

    int32_t y1 = mirrorsy1 < 0 ? 0 : mirrorsy1;
    int32_t y2 = mirrorsy2 > h - 1 ? h - 1 : mirrorsy2;
    // A window reaching past the frame is only flipped where it is inside.
    if (vidoption != 2) {
        if (windowy1 + y1 < 0) y1 = -windowy1;
        if (windowy1 + y2 > ydim - 1) y2 = ydim - 1 - windowy1;
        if (windowx1 < 0 || windowx2 > xdim - 1) return;
    }

    // Each row of the span, taken one column to the right and written back
    // reversed about the window's centre; the column that would come from
    // just past the span repeats its neighbour.
    const int32_t n = sx2 - sx1 + 1;
    const int32_t dest = w - 1 - sx2;
    for (int32_t y = y1; y <= y2; y++) {
        uint8_t *row = (uint8_t *)(frameplace + ylookup[windowy1 + y] + windowx1);
        if (n == 1) {
            mirrorrow[0] = row[sx1];
        } else {
            for (int32_t k = 0; k < n - 1; k++) mirrorrow[k] = row[sx1 + 1 + k];
            mirrorrow[n - 1] = mirrorrow[n - 2];
        }
        for (int32_t k = 0; k < n; k++) row[dest + k] = mirrorrow[n - 1 - k];
        faketimerhandler();
    }
}

namespace {

// dst[x] = row[src[x]] for x in 0 .. n - 1 (row null: a copy).
void shadedcopy(uint8_t *dst, const uint8_t *src, int32_t n, const uint8_t *row)
{
    if (row == nullptr) {
        memcpy(dst, src, (size_t)n);
        return;
    }
    int32_t x = 0;
    for (; x + 4 <= n; x += 4) {
        const uint8_t a = row[src[x]], b = row[src[x + 1]], c = row[src[x + 2]], d = row[src[x + 3]];
        dst[x] = a, dst[x + 1] = b, dst[x + 2] = c, dst[x + 3] = d;
    }
    for (; x < n; x++) dst[x] = row[src[x]];
}

}  // namespace

// The whole window is the part that covers it.
void flipreflection(int32_t horizon, const uint8_t *shades, int32_t clock)
{
    flipreflectionrect(horizon, shades, clock, {0, 0, windowx2 - windowx1, windowy2 - windowy1});
}

void flipreflectionrect(int32_t horizon, const uint8_t *shades, int32_t clock, const reflectrect &r)
{
    const int32_t w = windowx2 - windowx1 + 1, hgt = windowy2 - windowy1 + 1;
    if (w <= 0 || w > MAXXDIM || frameplace == 0) return;
    const int32_t x1 = r.x1 < 0 ? 0 : r.x1, x2 = r.x2 > w - 1 ? w - 1 : r.x2;
    const int32_t ty1 = windowy1 + (r.y1 < 0 ? 0 : r.y1), ty2 = windowy1 + (r.y2 > hgt - 1 ? hgt - 1 : r.y2);
    if (x1 > x2 || ty1 > ty2) return;
    const int32_t n = x2 - x1 + 1;
    // The columns of the upper row that the wave can move under x1 .. x2.
    const int32_t k1 = x1 - 2 < 0 ? 0 : x1 - 2, k2 = x2 + 2 > w - 1 ? w - 1 : x2 + 2;

    const int32_t h = ((windowy1 + windowy2) >> 1) + scale(horizon - 100, w, 320);
    const int32_t rows = numpalookups > 0 ? numpalookups : 1;
    const auto shaderow = [&](int32_t y) -> const uint8_t * {
        if (shades == nullptr) return nullptr;
        int32_t s = (y > h ? y - h : h - y) >> 2;
        if (s > 31) s = 31;
        if (s >= rows) s = rows - 1;
        return shades + (s << 8);
    };
    // Only the row pairs with a row inside ty1 .. ty2.
    int32_t first = windowy1, skip = 0;
    if (ty1 > windowy1 && windowy2 - ty2 > 0) skip = ty1 - windowy1 < windowy2 - ty2 ? ty1 - windowy1 : windowy2 - ty2;
    first += skip;
    for (int32_t y1 = first, y2 = windowy2 - skip; y1 < y2; y1++, y2--) {
        const bool up = y1 >= ty1 && y1 <= ty2, down = y2 >= ty1 && y2 <= ty2;
        if (!up && !down) continue;
        uint8_t *p1 = (uint8_t *)frameplace + ylookup[y1] + windowx1;
        uint8_t *p2 = (uint8_t *)frameplace + ylookup[y2] + windowx1;
        // The upper row as it was, where the lower row reads it.
        if (down) memcpy(upperrow + k1, p1 + k1, (size_t)(k2 - k1 + 1));
        if (up) shadedcopy(p1 + x1, p2 + x1, n, shaderow(y1));
        if (!down) continue;

        // The lower row from the upper one moved by the wave; columns the
        // move takes from past the window's ends repeat the end pixel.
        const int32_t wave = sintable[((y2 << 6) + (clock << 4)) & 2047] >> 13;
        const uint8_t *row2 = shaderow(y2);
        int32_t lo = -wave > x1 ? -wave : x1;                // first x with x + wave >= 0
        int32_t hi = w - wave < x2 + 1 ? w - wave : x2 + 1;  // past the last x with x + wave < w
        if (lo > x2 + 1) lo = x2 + 1;
        if (hi < lo) hi = lo;
        const uint8_t fst = row2 ? row2[upperrow[0]] : upperrow[0];
        const uint8_t lst = row2 ? row2[upperrow[w - 1]] : upperrow[w - 1];
        for (int32_t x = x1; x < lo; x++) p2[x] = fst;
        shadedcopy(p2 + lo, upperrow + lo + wave, hi - lo, row2);
        for (int32_t x = hi; x <= x2; x++) p2[x] = lst;
    }
}
