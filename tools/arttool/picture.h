// Pictures as the image formats carry them: either 8-bit colour indices with
// a palette of 256 RGBA entries, or RGBA pixels. Rows run top to bottom,
// pixels left to right; every level is 8-bit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace arttool {

struct picture {
    int32_t w = 0, h = 0;
    bool indexed = false;
    std::vector<uint8_t> pix;  // indexed: w * h indices; otherwise w * h * 4 (r, g, b, a)
    uint8_t pal[256][4] = {};  // indexed only: r, g, b, a of each index
};

// The largest picture the readers accept: a tile's sides are 16-bit, and a
// bound on the area keeps a damaged header from asking for gigabytes.
constexpr int32_t maxside = 32767;
constexpr int64_t maxarea = 16 * 1024 * 1024;

// Checks a picture size read from a file header; sets err when it is refused.
bool picturesize(int64_t w, int64_t h, std::string &err);

// Reads or writes a picture in the format its file name ends with (.png,
// .pcx, .bmp, any case). Errors are "path: what is wrong". Writing goes
// through a temporary file renamed over the target.
bool loadpicture(const std::string &path, picture &out, std::string &err);
bool savepicture(const std::string &path, const picture &pic, std::string &err);

// The format of a file name: 'p' PNG, 'c' PCX, 'b' BMP, 0 for none of them.
char pictureformat(const std::string &path);

}  // namespace arttool
