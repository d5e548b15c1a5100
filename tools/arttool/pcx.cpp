// PCX reading and writing.
#include "tools/arttool/pcx.h"

#include "tools/arttool/colourmatch.h"
#include "tools/arttool/le.h"

namespace arttool {

namespace {

constexpr size_t headsize = 128, palsize = 769;  // the palette is a 12 byte and 768 levels

// Undoes the run-length coding of data[at..end) into out, which has the size
// of the whole picture. Runs may cross scan lines (some writers do that);
// a run longer than what is left is cut.
bool unpack(const std::vector<uint8_t> &data, size_t at, size_t end, std::vector<uint8_t> &out)
{
    size_t o = 0;
    while (o < out.size()) {
        if (at >= end) return false;
        uint8_t c = data[at++];
        size_t n = 1;
        if (c >= 192) {
            if (at >= end) return false;
            n = c & 63u;
            c = data[at++];
        }
        for (; n > 0 && o < out.size(); n--) out[o++] = c;
    }
    return true;
}

}  // namespace

bool readpcx(const std::vector<uint8_t> &data, picture &out, std::string &err)
{
    if (data.size() < headsize) {
        err = "too short for a PCX header";
        return false;
    }
    const uint8_t *p = data.data();
    if (p[0] != 10) {
        err = "not a PCX file (no maker byte 10)";
        return false;
    }
    if (p[2] != 1) {
        err = "PCX encoding " + std::to_string(p[2]) + " is not run-length";
        return false;
    }
    const uint32_t bits = p[3], planes = p[65];
    if (bits != 8 || (planes != 1 && planes != 3)) {
        err = "PCX with " + std::to_string(bits) + " bits in " + std::to_string(planes) +
              " planes is not supported (8 bits in 1 or 3 planes)";
        return false;
    }
    const int64_t x1 = le16(p + 4), y1 = le16(p + 6), x2 = le16(p + 8), y2 = le16(p + 10);
    const int64_t w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (!picturesize(w, h, err)) return false;
    const size_t bpl = le16(p + 66);
    if (bpl < static_cast<size_t>(w)) {
        err = "PCX line of " + std::to_string(bpl) + " bytes is shorter than the width " + std::to_string(w);
        return false;
    }
    size_t end = data.size();
    picture pic;
    pic.w = static_cast<int32_t>(w);
    pic.h = static_cast<int32_t>(h);
    if (planes == 1) {
        if (data.size() < headsize + palsize || data[data.size() - palsize] != 12) {
            err = "no 256-colour palette at the end of the PCX file";
            return false;
        }
        end = data.size() - palsize;
        const uint8_t *pal = p + end + 1;
        bool times4 = true;
        for (size_t i = 0; i < 768; i++) times4 = times4 && (pal[i] & 3) == 0 && pal[i] <= 252;
        pic.indexed = true;
        for (size_t i = 0; i < 256; i++) {
            for (size_t k = 0; k < 3; k++) {
                const uint8_t v = pal[i * 3 + k];
                pic.pal[i][k] = times4 ? level8(static_cast<uint8_t>(v >> 2)) : v;
            }
            pic.pal[i][3] = i == 255 ? 0 : 255;
        }
    }
    // A byte pair of the run-length data gives at most 63 bytes, so a header
    // asking for more than the file can hold is refused before the buffer
    // is made: a damaged line length would otherwise ask for gigabytes.
    const size_t rawsize = bpl * planes * static_cast<size_t>(h);
    if (rawsize > (end - headsize) / 2 * 63 + 63) {
        err = "PCX pixel data is truncated";
        return false;
    }
    std::vector<uint8_t> raw(rawsize);
    if (!unpack(data, headsize, end, raw)) {
        err = "PCX pixel data is truncated";
        return false;
    }
    const size_t pw = static_cast<size_t>(w), ph = static_cast<size_t>(h);
    if (planes == 1) {
        pic.pix.resize(pw * ph);
        for (size_t y = 0; y < ph; y++)
            for (size_t x = 0; x < pw; x++) pic.pix[y * pw + x] = raw[y * bpl + x];
    } else {
        pic.pix.resize(pw * ph * 4);
        for (size_t y = 0; y < ph; y++)
            for (size_t x = 0; x < pw; x++) {
                uint8_t *o = &pic.pix[(y * pw + x) * 4];
                for (size_t k = 0; k < 3; k++) o[k] = raw[(y * 3 + k) * bpl + x];
                o[3] = 255;
            }
    }
    out = std::move(pic);
    return true;
}

bool writepcx(const picture &pic, std::vector<uint8_t> &out, std::string &err)
{
    if (!pic.indexed) {
        err = "only indexed pictures are written as PCX";
        return false;
    }
    if (pic.w < 1 || pic.h < 1 || pic.w > 65535 || pic.h > 65535) {
        err = "picture size does not fit a PCX file";
        return false;
    }
    // Lines are padded to an even length, as the format asks.
    const size_t w = static_cast<size_t>(pic.w), bpl = (w + 1) & ~static_cast<size_t>(1);
    std::vector<uint8_t> o;
    o.push_back(10);
    o.push_back(5);
    o.push_back(1);
    o.push_back(8);
    put16(o, 0);
    put16(o, 0);
    put16(o, static_cast<uint32_t>(pic.w - 1));
    put16(o, static_cast<uint32_t>(pic.h - 1));
    put16(o, static_cast<uint32_t>(pic.w));
    put16(o, static_cast<uint32_t>(pic.h));
    for (uint32_t i = 0; i < 16; i++)
        for (int k = 0; k < 3; k++) o.push_back(static_cast<uint8_t>(8 * i));
    o.push_back(0);
    o.push_back(1);
    put16(o, static_cast<uint32_t>(bpl));
    o.resize(headsize, 0);
    std::vector<uint8_t> line(bpl, 0);
    for (size_t y = 0; y < static_cast<size_t>(pic.h); y++) {
        for (size_t x = 0; x < w; x++) line[x] = pic.pix[y * w + x];
        for (size_t x = 0; x < bpl;) {
            const uint8_t c = line[x];
            size_t n = 1;
            while (n < 63 && x + n < bpl && line[x + n] == c) n++;
            if (n > 1 || c >= 192) o.push_back(static_cast<uint8_t>(192 + n));
            o.push_back(c);
            x += n;
        }
    }
    o.push_back(12);
    for (size_t i = 0; i < 256; i++)
        for (size_t k = 0; k < 3; k++) o.push_back(pic.pal[i][k]);
    out = std::move(o);
    return true;
}

}  // namespace arttool
