// Whole-file reads and all-or-nothing writes, shared by the data tools.
#pragma once
#include <cstdint>
#include <vector>

// Reads the whole file into out. On failure prints "path: reason" on the
// error stream and returns false.
bool readfile(const char *path, std::vector<uint8_t> &out);

// Writes data to a temporary file beside path and renames it over path once
// every byte is out, so that a reader never sees a half-written file. On
// failure prints "path: reason", removes the temporary file and returns false.
bool writefile(const char *path, const std::vector<uint8_t> &data);

// Little-endian appenders: files are assembled byte by byte so that every
// host writes the same bytes.
inline void put8(std::vector<uint8_t> &out, uint32_t v) { out.push_back(uint8_t(v)); }
inline void put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}
inline uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
