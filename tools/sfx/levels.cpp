// Level figures of a sound (see levels.h). They only describe a sound and
// never feed into one, so floating point is fine here.
#include "tools/sfx/levels.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace levels {

stats measure(const std::vector<int16_t> &s)
{
    stats st;
    if (s.empty()) return st;
    double sq = 0;
    int64_t sum = 0;
    for (size_t i = 0; i < s.size(); i++) {
        int32_t v = s[i];
        st.peak = std::max(st.peak, std::abs(v));
        sq += double(v) * v;
        sum += v;
        if (i) st.jump = std::max(st.jump, std::abs(v - int32_t(s[i - 1])));
    }
    st.rms = std::sqrt(sq / double(s.size()));
    st.mean = int32_t(sum / int64_t(s.size()));
    st.first = s.front();
    st.last = s.back();
    return st;
}

}  // namespace levels
