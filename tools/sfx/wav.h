// Standard PCM WAV files: RIFF, mono, 8 or 16 bits, written byte by byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wav {

// The file of `samples` (full scale +-32767) at `rate`, in 16-bit signed or
// 8-bit unsigned samples (rounded, never wrapped).
std::vector<uint8_t> write(const std::vector<int16_t> &samples, int32_t rate, int32_t bits);

struct info {
    int32_t rate = 0, bits = 0, channels = 0;
    std::vector<int16_t> samples;  // 8-bit files are widened to 16 bits
};

// Reads a PCM WAV file back. False with `err` set when it is not one this
// writer could have made (another format, a chunk past the end, ...).
bool read(const std::vector<uint8_t> &file, info &out, std::string &err);

}  // namespace wav
