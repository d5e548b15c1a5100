// Whole-word decimal integers of the level format.
#pragma once
#include <cstdint>
#include <string>

namespace levelc {

// An optional sign and decimal digits, nothing else, within lo..hi.
inline bool parsenumber(const std::string &s, int32_t lo, int32_t hi, int32_t &out)
{
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); i++) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > ((int64_t)1 << 40)) return false;  // far outside any field
    }
    if (s[0] == '-') v = -v;
    if (v < lo || v > hi) return false;
    out = (int32_t)v;
    return true;
}

}  // namespace levelc
