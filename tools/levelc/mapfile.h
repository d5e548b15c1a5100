// Board files as bytes: the world tables in the engine's board layout,
// and whole files written safely.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace levelc {

struct boardstart {
    int32_t x = 0, y = 0, z = 0;
    int16_t ang = 0, sectnum = -1;
};

// The current world tables as a version-7 board: the header, every sector
// and wall, and the sprites in use (status below MAXSTATUS) in the order of
// their numbers, so that loading the bytes gives every sprite its number
// back.
std::vector<uint8_t> boardbytes(const boardstart &start);

// Writes the bytes to a temporary file beside `path` and renames it over
// `path` once every byte is out, so a failed write never leaves half a
// file in place of the old one.
bool writefile(const std::string &path, const std::string &bytes, std::string &err);

}  // namespace levelc
