// drawline256: a straight line of one colour between two screen points in
// 1/4096 pixel, clipped to the view window and to the column limits.
#include <cstdint>
#include <utility>

#include "engine/internal.h"
#include "platform/sdl_driver.h"

namespace {

// Pixel (col, row), when the column limits of the target let it through.
// The window bounds and the frame are checked first: a column just outside
// the window has no limits worth reading.
void linepixel(int32_t col, int32_t row, uint8_t c)
{
    if (col < windowx1 || col > windowx2 || col < 0 || col >= xdim || col >= MAXXDIM) return;
    if (row < startumost[col] || row >= startdmost[col] || row < 0 || row >= ydim) return;
    drawpixel(frameplace + ylookup[row] + col, c);
}

}  // namespace

void drawline256(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t col)
{
    if (palookup[0] == nullptr) return;
    const uint8_t c = palookup[0][col];

    // The ends are moved in 64 bits: the slope stays the unclipped one, and
    // no difference of two ends can overflow.
    const int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    if (dx == 0 && dy == 0) return;
    int64_t ax = x1, ay = y1, bx = x2, by = y2;

    // Clip x; a is the end with the smaller x.
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (ax >= wx2 || bx < wx1) return;
    if (ax < wx1) {
        ay += dy * (wx1 - ax) / dx;
        ax = wx1;
    }
    if (bx > wx2) {
        by += dy * (wx2 - bx) / dx;
        bx = wx2;
    }

    // Clip y; a is now the end with the smaller y.
    if (by < ay) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (ay >= wy2 || by < wy1) return;
    if (ay < wy1) {
        ax += dx * (wy1 - ay) / dy;
        ay = wy1;
    }
    if (by > wy2) {
        bx += dx * (wy2 - by) / dy;
        by = wy2;
    }

    // Every coordinate is now inside the window's span, so 32 bits hold it.
    // Equal ends have no direction and draw nothing (the flat branch's
    // column range is empty for them).
    if ((dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy)) {
        // Steep: one pixel per row, top to bottom (a is the top end).
        const int32_t step = (int32_t)(dx * 4096 / dy);
        const int32_t ty = (int32_t)ay;
        int32_t x = (int32_t)ax + mulscale12((2047 - ty) & 4095, step);
        const int32_t r2 = ((int32_t)by + 2048) >> 12;
        for (int32_t r = (ty + 2048) >> 12; r < r2; r++, x = wadd(x, step)) linepixel(x >> 12, r, c);
    } else {
        // Flat: one pixel per column, left to right.
        if (bx < ax) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const int32_t step = (int32_t)(dy * 4096 / dx);
        const int32_t lx = (int32_t)ax;
        int32_t y = (int32_t)ay + mulscale12((2047 - lx) & 4095, step);
        const int32_t c2 = ((int32_t)bx + 2048) >> 12;
        for (int32_t k = (lx + 2048) >> 12; k < c2; k++, y = wadd(y, step)) linepixel(k, y >> 12, c);
    }
}
