// Assembles "tables.dat": sine, arctangent, the two fonts and the brightness
// curves, all little-endian, no header.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int32_t tablesfilesize = 8448;

// Offsets of the parts inside the file.
inline constexpr int32_t sintableoffset = 0;
inline constexpr int32_t radarangoffset = 4096;
inline constexpr int32_t textfontoffset = 5376;
inline constexpr int32_t smallfontoffset = 6400;
inline constexpr int32_t britableoffset = 7424;

// Builds the file's bytes from the glyph sources "textfont.txt" and
// "smallfont.txt" in `fontdir`. Returns 0, or -1 with a message in `err`.
int32_t buildtables(const char *fontdir, uint8_t out[tablesfilesize], char *err, size_t errsize);
