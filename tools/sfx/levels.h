// The level figures of a sound: how loud, how far off zero, how it ends.
#pragma once
#include <cstdint>
#include <vector>

namespace levels {

struct stats {
    int32_t peak = 0;             // largest magnitude
    double rms = 0;               // root mean square
    int32_t mean = 0;             // average value (drift away from zero)
    int32_t first = 0, last = 0;  // the end samples (far from zero: a click)
    int32_t jump = 0;             // largest step between neighbours
};

stats measure(const std::vector<int16_t> &s);

}  // namespace levels
