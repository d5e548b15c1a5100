// Little-endian field access for the file formats, independent of host order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace artlib {

// Appends fields to a byte vector and reads them back from a raw pointer, low byte first. Values
// are built by shifts, so neither host order nor alignment matters. The readers check no bounds:
// callers must know that 2 or 4 bytes are there.
inline void put16(std::vector<uint8_t> &out, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    out.push_back(static_cast<uint8_t>(u & 255));
    out.push_back(static_cast<uint8_t>((u >> 8) & 255));
}

inline void put32(std::vector<uint8_t> &out, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int32_t i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>((u >> (8 * i)) & 255));
}

// The 16-bit cast brings back the sign, so bytes FF FF read as -1.
inline int16_t get16(const uint8_t *p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

inline int32_t get32(const uint8_t *p)
{
    uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(u);
}

}  // namespace artlib
