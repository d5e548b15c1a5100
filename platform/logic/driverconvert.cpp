// Frame pixels to display pixels: a palette index becomes the display's
// pixel through a 256-entry table (or stays itself on an 8-bit display),
// each repeated across by the layout's factor and down by copying the
// converted row. No allocation; the loops are what a frame costs to show.
#include <cstring>

#include "platform/backend.h"

void convertrow8(uint8_t *dst, const uint8_t *src, int32_t n, int32_t factor)
{
    if (factor == 1) {
        memcpy(dst, src, (size_t)n);
        return;
    }
    for (int32_t i = 0; i < n; i++, dst += factor) memset(dst, src[i], (size_t)factor);
}

template <typename T>
static void convertrow(T *dst, const uint8_t *src, int32_t n, int32_t factor, const T *table)
{
    switch (factor) {
    case 1: {
        int32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const T a = table[src[i]], b = table[src[i + 1]], c = table[src[i + 2]], d = table[src[i + 3]];
            dst[i] = a;
            dst[i + 1] = b;
            dst[i + 2] = c;
            dst[i + 3] = d;
        }
        for (; i < n; i++) dst[i] = table[src[i]];
        return;
    }
    case 2:
        for (int32_t i = 0; i < n; i++, dst += 2) dst[0] = dst[1] = table[src[i]];
        return;
    default:
        for (int32_t i = 0; i < n; i++) {
            const T v = table[src[i]];
            for (int32_t k = 0; k < factor; k++) *dst++ = v;
        }
        return;
    }
}

void convertrow16(uint16_t *dst, const uint8_t *src, int32_t n, int32_t factor, const uint16_t *table)
{
    convertrow(dst, src, n, factor, table);
}

void convertrow32(uint32_t *dst, const uint8_t *src, int32_t n, int32_t factor, const uint32_t *table)
{
    convertrow(dst, src, n, factor, table);
}

static void blackspan(const presenttarget &t, int32_t row, int32_t x, int32_t n)
{
    if (n > 0) memset(t.pixels + (intptr_t)row * t.pitch + (intptr_t)x * t.bytes, 0, (size_t)n * (size_t)t.bytes);
}

void presentframe(const presenttarget &t, const presentlayout &l, const uint8_t *frame, int32_t framepitch,
                  int32_t framerows, int32_t x, int32_t y, int32_t cols, int32_t rows, bool borders)
{
    if (t.pixels == nullptr || frame == nullptr || l.factor < 1 || framerows < 1) return;
    if (borders) {
        for (int32_t r = 0; r < l.disph; r++) {
            if (r < l.y || r >= l.y + l.h) {
                blackspan(t, r, 0, l.dispw);
            } else {
                blackspan(t, r, 0, l.x);
                blackspan(t, r, l.x + l.w, l.dispw - l.x - l.w);
            }
        }
    }
    if (cols <= 0 || rows <= 0) return;
    // An 8-bit display of the frame's own shape takes the rows in one copy.
    if (t.bytes == 1 && l.factor == 1 && !l.tall && l.x == 0 && x == 0 && cols == framepitch && t.pitch == framepitch) {
        memcpy(t.pixels + (intptr_t)(l.y + y) * t.pitch, frame + (intptr_t)y * framepitch, (size_t)cols * rows);
        return;
    }

    // The first picture row that shows frame row y: rows are spread evenly,
    // so it is the smallest r whose source row reaches y.
    int32_t r = l.tall ? (int32_t)(((int64_t)y * l.h + framerows - 1) / framerows) : y * l.factor;
    const size_t span = (size_t)cols * (size_t)l.factor * (size_t)t.bytes;
    const intptr_t left = (intptr_t)(l.x + x * l.factor) * t.bytes;
    const uint8_t *prev = nullptr;
    int32_t prevsrc = -1;
    for (; r < l.h; r++) {
        const int32_t s = layoutsourcerow(l, framerows, r);
        if (s >= y + rows) break;
        uint8_t *dst = t.pixels + (intptr_t)(l.y + r) * t.pitch + left;
        if (s == prevsrc) {
            memcpy(dst, prev, span);
        } else {
            const uint8_t *src = frame + (intptr_t)s * framepitch + x;
            if (t.bytes == 4)
                convertrow32((uint32_t *)dst, src, cols, l.factor, t.table32);
            else if (t.bytes == 2)
                convertrow16((uint16_t *)dst, src, cols, l.factor, t.table16);
            else
                convertrow8(dst, src, cols, l.factor);
        }
        prev = dst;
        prevsrc = s;
    }
}
