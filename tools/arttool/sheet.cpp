// Contact sheet layout and drawing.
#include "tools/arttool/sheet.h"

#include "tools/arttool/digits.h"

namespace arttool {

namespace {

// Used between neighbouring cells, along the sheet's edges, and above and below the digits in a
// label strip.
constexpr int32_t gap = 2;
// At 4 bytes a pixel this caps the buffer at 256 MiB, and it keeps both sides of an accepted sheet
// within int32_t.
constexpr int64_t maxsheet = 64 * 1024 * 1024;  // pixels
const uint8_t background[3] = {24, 24, 32}, cellback[3] = {44, 44, 52}, ink[3] = {230, 230, 230};

// Nothing here clips: callers must stay inside the picture, and pix must already hold w * h * 4
// bytes.
struct canvas {
    picture &pic;
    void put(int32_t x, int32_t y, const uint8_t *c)
    {
        uint8_t *o = &pic.pix[(static_cast<size_t>(y) * static_cast<size_t>(pic.w) + static_cast<size_t>(x)) * 4];
        o[0] = c[0];
        o[1] = c[1];
        o[2] = c[2];
        o[3] = 255;
    }
    void fill(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t *c)
    {
        for (int32_t j = 0; j < h; j++)
            for (int32_t i = 0; i < w; i++) put(x + i, y + j, c);
    }
};

// Digits stand digitw + 1 font columns apart, times scale. num must not be negative, since a minus
// sign is no digit for digitpixel.
void label(canvas &cv, int32_t x, int32_t y, int32_t scale, int32_t num)
{
    const std::string s = std::to_string(num);
    for (size_t k = 0; k < s.size(); k++)
        for (int32_t gy = 0; gy < digith; gy++)
            for (int32_t gx = 0; gx < digitw; gx++)
                if (digitpixel(s[k] - '0', gx, gy))
                    cv.fill(x + (static_cast<int32_t>(k) * (digitw + 1) + gx) * scale, y + gy * scale, scale, scale,
                            ink);
}

// Both sides of the tile must be above zero, as the longer one is a divisor. In a cell of 100, a
// 16x8 tile gets k = 6 and is drawn 96x48 at offset (2, 26); a 200x50 tile shrinks to 100x25.
void drawtile(canvas &cv, const artlib::tile &t, const palette8 &pal, int32_t x, int32_t y, int32_t cell)
{
    const int32_t sx = t.sizx, sy = t.sizy, m = sx > sy ? sx : sy;
    int32_t tw, th;
    if (m <= cell) {
        const int32_t k = cell / m;
        tw = sx * k;
        th = sy * k;
    } else {
        tw = sx * cell / m;
        th = sy * cell / m;
        // A thin tile can round down to nothing: 300x1 in a cell of 64 gives th = 64 / 300 = 0,
        // and the loops would draw no pixel.
        tw = tw < 1 ? 1 : tw;
        th = th < 1 ? 1 : th;
    }
    const int32_t ox = x + (cell - tw) / 2, oy = y + (cell - th) / 2;
    for (int32_t i = 0; i < tw; i++)
        for (int32_t j = 0; j < th; j++) {
            // Nearest source pixel; multiplying before dividing keeps u below sx. At 16 columns
            // drawn 96 wide, i = 95 gives 1520 / 96 = 15, the last column.
            const size_t u = static_cast<size_t>(i * sx / tw), v = static_cast<size_t>(j * sy / th);
            // Tile pixels are stored column by column, so the column is multiplied by the height.
            const uint8_t c = t.pixels[u * static_cast<size_t>(sy) + v];
            const int32_t px = ox + i, py = oy + j;
            if (c == artlib::transparent) {
                // The 4x4 squares follow sheet coordinates, so their size does not change with the
                // tile's magnification.
                const uint8_t g = ((px >> 2) + (py >> 2)) & 1 ? 96 : 160;
                const uint8_t grey[3] = {g, g, g};
                cv.put(px, py, grey);
            } else {
                cv.put(px, py, pal.rgb[c]);
            }
        }
}

}  // namespace

bool makesheet(const std::vector<sheettile> &tiles, const palette8 &pal, int32_t cell, int32_t columns, picture &out,
               std::string &err)
{
    if (tiles.empty()) {
        err = "no tiles to show";
        return false;
    }
    if (cell < mincell || cell > maxcell || columns < 1) {
        err = "cell size must be " + std::to_string(mincell) + ".." + std::to_string(maxcell) +
              " and the column count positive";
        return false;
    }
    const int32_t scale = cell >= 40 ? 2 : 1, labelh = digith * scale + 2 * gap;
    const int64_t n = static_cast<int64_t>(tiles.size());
    // Clamping to n avoids empty columns when there are few tiles; rows round up, so 10 tiles in 4
    // columns take 13 / 4 = 3 rows.
    const int64_t cols = columns < n ? columns : n, rows = (n + cols - 1) / cols;
    // Worked out in 64 bits so that the size check below sees the true size before anything is
    // narrowed or allocated.
    const int64_t w = gap + cols * (cell + gap), h = gap + rows * (labelh + cell + gap);
    if (w * h > maxsheet) {
        err = "sheet of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
        return false;
    }
    picture pic;
    pic.w = static_cast<int32_t>(w);
    pic.h = static_cast<int32_t>(h);
    pic.pix.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    canvas cv{pic};
    cv.fill(0, 0, pic.w, pic.h, background);
    for (size_t i = 0; i < tiles.size(); i++) {
        const int32_t col = static_cast<int32_t>(static_cast<int64_t>(i) % cols);
        const int32_t row = static_cast<int32_t>(static_cast<int64_t>(i) / cols);
        const int32_t x = gap + col * (cell + gap), y = gap + row * (labelh + cell + gap);
        label(cv, x, y + gap, scale, tiles[i].num);
        cv.fill(x, y + labelh, cell, cell, cellback);
        drawtile(cv, *tiles[i].t, pal, x, y + labelh, cell);
    }
    // The sheet is built in a local picture, so out is unchanged on failure.
    out = std::move(pic);
    return true;
}

}  // namespace arttool
