// Little-endian fields of the image formats, assembled byte by byte so that
// the same bytes are read and written on every host.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace arttool {

inline uint32_t le16(const uint8_t *p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

inline uint32_t le32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 255));
    out.push_back(static_cast<uint8_t>((v >> 8) & 255));
}

inline void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (uint32_t i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 255));
}

}  // namespace arttool
