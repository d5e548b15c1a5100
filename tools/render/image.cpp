// PCX and BMP writers. Every multi-byte field is stored little-endian, a
// byte at a time; the file is built in memory and written in one go.
#include "tools/render/image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace render {

namespace {

using bytes = std::vector<uint8_t>;

// Takes the low 16 bits of v, low byte first; a value such as 640 (0x0280) becomes 0x80, 0x02.
void put16(bytes &b, uint32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void put32(bytes &b, uint32_t v)
{
    for (int32_t i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

// Builds the file in header order, so each push fixes the offset of the ones after it: the header
// is padded to 128 bytes, then come the coded rows, then the palette.
bytes pcxfile(const picture &pic)
{
    bytes b;
    b.push_back(10);  // maker
    b.push_back(5);   // version: 256 colours after the pixels
    b.push_back(1);   // run-length coding
    b.push_back(8);   // bits per pixel
    put16(b, 0);
    put16(b, 0);
    // The header holds the last column and row, not the size: a 640 by 480 picture stores 639 and
    // 479.
    put16(b, (uint32_t)(pic.width - 1));
    put16(b, (uint32_t)(pic.height - 1));
    put16(b, 72);
    put16(b, 72);
    for (int32_t i = 0; i < 48; i++) b.push_back(0);  // 16-colour palette, unused
    b.push_back(0);
    b.push_back(1);                                  // planes
    // A width of 5 gives 6 bytes a line; the extra column is coded as colour 0.
    const int32_t linebytes = (pic.width + 1) & ~1;  // even, as readers expect
    put16(b, (uint32_t)linebytes);
    put16(b, 1);  // colour palette
    while (b.size() < 128) b.push_back(0);

    for (int32_t y = 0; y < pic.height; y++) {
        const uint8_t *row = pic.pixels + (intptr_t)y * pic.pitch;
        int32_t x = 0;
        while (x < linebytes) {
            const uint8_t c = x < pic.width ? row[x] : 0;
            int32_t n = 1;
            while (x + n < linebytes && n < 63 && (x + n < pic.width ? row[x + n] : 0) == c) n++;
            // A byte with both top bits set is read as a count, so a single pixel of 0xc0 or more
            // needs a count of 1 before it. The count has six bits, hence runs of at most 63: 100
            // equal pixels become 0xff c 0xe5 c (63 + 37). Runs end with the row because n is
            // bounded by linebytes.
            if (n > 1 || c >= 0xc0) b.push_back((uint8_t)(0xc0 | n));
            b.push_back(c);
            x += n;
        }
    }
    // The marker byte must stand directly before the 768 palette bytes, since readers find it by
    // counting back 769 bytes from the end.
    b.push_back(12);
    b.insert(b.end(), pic.rgb, pic.rgb + 768);
    return b;
}

bytes bmpfile(const picture &pic)
{
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8. The sizes in the header
    // and the padding loop below must both use this figure.
    const uint32_t rowbytes = ((uint32_t)pic.width + 3) & ~3u;
    const uint32_t offset = 14 + 40 + 1024;
    const uint32_t size = offset + rowbytes * (uint32_t)pic.height;
    bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, size);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, (uint32_t)pic.width);
    put32(b, (uint32_t)pic.height);  // positive: rows bottom to top
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);  // uncompressed
    put32(b, rowbytes * (uint32_t)pic.height);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    // Palette entries are blue, green, red and a zero byte, the reverse of the order in pic.rgb.
    for (int32_t i = 0; i < 256; i++) {
        b.push_back(pic.rgb[i * 3 + 2]);
        b.push_back(pic.rgb[i * 3 + 1]);
        b.push_back(pic.rgb[i * 3]);
        b.push_back(0);
    }
    // The positive height above promises the bottom row first, so the rows are walked backwards.
    for (int32_t y = pic.height - 1; y >= 0; y--) {
        const uint8_t *row = pic.pixels + (intptr_t)y * pic.pitch;
        b.insert(b.end(), row, row + pic.width);
        for (uint32_t i = (uint32_t)pic.width; i < rowbytes; i++) b.push_back(0);
    }
    return b;
}

std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

bool endswith(const std::string &s, const char *tail)
{
    // The length test comes first because s.size() - n would wrap round for a name shorter than
    // the tail.
    const size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

bool writepicture(const std::string &path, const picture &pic, std::string *why)
{
    // The lowered copy only chooses the format; the file is opened under the name as given.
    // Another extension returns before anything is opened, so an existing file keeps its contents.
    const std::string l = lower(path);
    bytes b;
    if (endswith(l, ".pcx")) {
        b = pcxfile(pic);
    } else if (endswith(l, ".bmp")) {
        b = bmpfile(pic);
    } else {
        *why = "the picture's name must end in .pcx or .bmp";
        return false;
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Buffered bytes may only reach the disk here, so a full disk can show up as a failed close.
    // The file is closed even after a short write, and then removed so that no partial picture is
    // left.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        *why = "could not write the whole picture";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace render
