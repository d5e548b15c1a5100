// The palette design: eight ramps of 32 colours, each given by a few key
// colours along it; the colours between keys are interpolated.
#pragma once
#include <cstdint>
#include <string>

namespace mkpal {

constexpr int32_t numramps = 8;
constexpr int32_t ramplen = 32;

struct design {
    int32_t shades = 0;     // number of shade rows
    uint8_t rgb[768] = {};  // the 256 colours, 6-bit levels
};

// Parses the ramp source text. Errors read "file:line: message".
bool parseramps(const std::string &text, const std::string &filename, design &out, std::string &err);

}  // namespace mkpal
