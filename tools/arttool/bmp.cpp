// BMP reading and writing.
#include "tools/arttool/bmp.h"

#include "tools/arttool/le.h"

namespace arttool {

namespace {

// Translates between BMP bytes and a picture, whose rows run top to bottom with either one index
// or four RGBA bytes a pixel. readbmp checks the headers, size, palette and pixel extent in that
// order, since each step relies on the bounds set by the one before, and fills out only at the
// end. writebmp works out all sizes first, then appends headers, palette and padded rows. Both
// must swap colour order, because BMP stores blue first.
constexpr size_t filehead = 14, infohead = 40;

}  // namespace

bool readbmp(const std::vector<uint8_t> &data, picture &out, std::string &err)
{
    const size_t len = data.size();
    const uint8_t *p = data.data();
    if (len < filehead + infohead) {
        err = "too short for a BMP header";
        return false;
    }
    if (p[0] != 'B' || p[1] != 'M') {
        err = "not a BMP file (no BM mark)";
        return false;
    }
    const size_t offbits = le32(p + 10), hsize = le32(p + 14);
    // The upper bound keeps filehead + hsize within the file, which the palette check below needs
    // for its subtraction.
    if (hsize < infohead || hsize > len - filehead) {
        err = "BMP info header of " + std::to_string(hsize) + " bytes is not supported";
        return false;
    }
    // A negative height marks rows stored top-down. Holding it in 64 bits lets even -2147483648 be
    // negated without overflow.
    const int64_t w = static_cast<int32_t>(le32(p + 18)), sh = static_cast<int32_t>(le32(p + 22));
    const bool topdown = sh < 0;
    const int64_t h = topdown ? -sh : sh;
    const uint32_t planes = le16(p + 26), bits = le16(p + 28), compression = le32(p + 30);
    if (planes != 1) {
        err = "BMP with " + std::to_string(planes) + " planes";
        return false;
    }
    if (bits != 8 && bits != 24) {
        err = "BMP with " + std::to_string(bits) + " bits a pixel is not supported (8 or 24)";
        return false;
    }
    if (compression != 0) {
        err = "compressed BMP (method " + std::to_string(compression) + ") is not supported";
        return false;
    }
    // Must come before the casts to int32_t and before pix is sized from w and h.
    if (!picturesize(w, h, err)) return false;
    picture pic;
    pic.w = static_cast<int32_t>(w);
    pic.h = static_cast<int32_t>(h);
    size_t colours = 0;
    if (bits == 8) {
        colours = le32(p + 46);
        // A count of 0 stands for the full 256 colours of an 8-bit picture.
        if (colours == 0) colours = 256;
        if (colours > 256) {
            err = "BMP palette of " + std::to_string(colours) + " colours";
            return false;
        }
        // The palette starts right after the info header, whatever its length, while the pixels
        // are found through offbits.
        const size_t at = filehead + hsize;
        if (colours * 4 > len - at) {
            err = "BMP palette runs past the end of the file";
            return false;
        }
        pic.indexed = true;
        for (size_t i = 0; i < colours; i++) {
            // Entries are stored as blue, green, red and a spare byte. The spare byte is ignored:
            // alpha comes from the index alone.
            pic.pal[i][0] = p[at + i * 4 + 2];
            pic.pal[i][1] = p[at + i * 4 + 1];
            pic.pal[i][2] = p[at + i * 4];
            pic.pal[i][3] = i == 255 ? 0 : 255;
        }
    }
    const size_t pw = static_cast<size_t>(w), ph = static_cast<size_t>(h);
    // Rows are padded to a multiple of 4 bytes. Five 24-bit pixels take 15 bytes: (120 + 31) / 32
    // * 4 = 16.
    const size_t stride = (pw * bits + 31) / 32 * 4;
    // offbits is compared first so that len - offbits cannot wrap.
    if (offbits > len || stride * ph > len - offbits) {
        err = "BMP pixel data is truncated";
        return false;
    }
    pic.pix.resize(pw * ph * (bits == 8 ? 1 : 4));
    for (size_t y = 0; y < ph; y++) {
        // In a bottom-up file of 10 rows, picture row 0 is stored row 9.
        const uint8_t *row = p + offbits + (topdown ? y : ph - 1 - y) * stride;
        for (size_t x = 0; x < pw; x++) {
            if (bits == 8) {
                // A file may bring fewer than 256 colours, so an index must be checked against the
                // count actually read, or the pixel would point at a palette entry the file never
                // set.
                if (row[x] >= colours) {
                    err = "BMP colour index " + std::to_string(row[x]) + " is beyond its palette of " +
                          std::to_string(colours);
                    return false;
                }
                pic.pix[y * pw + x] = row[x];
            } else {
                uint8_t *o = &pic.pix[(y * pw + x) * 4];
                o[0] = row[x * 3 + 2];
                o[1] = row[x * 3 + 1];
                o[2] = row[x * 3];
                o[3] = 255;
            }
        }
    }
    out = std::move(pic);
    return true;
}

bool writebmp(const picture &pic, std::vector<uint8_t> &out, std::string &err)
{
    const size_t w = static_cast<size_t>(pic.w), h = static_cast<size_t>(pic.h);
    const size_t bits = pic.indexed ? 8 : 24;
    const size_t stride = (w * bits + 31) / 32 * 4;
    const size_t palbytes = pic.indexed ? 1024 : 0;
    const size_t offbits = filehead + infohead + palbytes;
    // The file size field and the limit used here stop at 2 GB. The sides are tested first because
    // w and h above were cast to unsigned and mean nothing for a negative side.
    if (pic.w < 1 || pic.h < 1 || stride * h > 0x7FFFFFFF - offbits) {
        err = "picture size does not fit a BMP file";
        return false;
    }
    std::vector<uint8_t> o;
    o.push_back('B');
    o.push_back('M');
    put32(o, static_cast<uint32_t>(offbits + stride * h));
    put32(o, 0);
    put32(o, static_cast<uint32_t>(offbits));
    put32(o, infohead);
    put32(o, static_cast<uint32_t>(pic.w));
    put32(o, static_cast<uint32_t>(pic.h));  // positive: rows bottom-up
    put16(o, 1);
    put16(o, static_cast<uint32_t>(bits));
    put32(o, 0);
    put32(o, static_cast<uint32_t>(stride * h));
    put32(o, 2835);  // 72 dots an inch
    put32(o, 2835);
    put32(o, pic.indexed ? 256 : 0);
    put32(o, 0);
    // All 256 entries are written, matching the 1024 bytes counted in offbits and the colour count
    // in the header.
    if (pic.indexed)
        for (size_t i = 0; i < 256; i++) {
            o.push_back(pic.pal[i][2]);
            o.push_back(pic.pal[i][1]);
            o.push_back(pic.pal[i][0]);
            o.push_back(0);
        }
    // Testing before the decrement lets the unsigned y reach row 0 and stop.
    for (size_t y = h; y-- > 0;) {
        const size_t at = o.size();
        for (size_t x = 0; x < w; x++) {
            if (pic.indexed) {
                o.push_back(pic.pix[y * w + x]);
            } else {
                const uint8_t *c = &pic.pix[(y * w + x) * 4];
                o.push_back(c[2]);
                o.push_back(c[1]);
                o.push_back(c[0]);
            }
        }
        // Pads the row with zeros up to stride, which keeps the file as long as the sizes in the
        // header say.
        o.resize(at + stride, 0);
    }
    out = std::move(o);
    return true;
}

}  // namespace arttool
