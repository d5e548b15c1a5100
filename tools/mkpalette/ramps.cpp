// Ramp source format:
//
//     shades 32
//     ramp 0 grey          # ramp number 0..7 (colours 32n..32n+31) and a name
//       0   0  0  0        # position 0..31, then red, green, blue in 0..63
//      31  63 63 63
//
// Each ramp lists key positions in increasing order, starting at 0 and ending
// at 31; every position between two keys is interpolated linearly, rounding
// to the nearest level.
#include "tools/mkpalette/ramps.h"

#include <vector>

#include "tools/textlines/textlines.h"

namespace mkpal {

namespace {

// Takes one to four decimal digits and nothing else, so a sign fails and v stays at or below 9999,
// far from overflow. Leading zeros pass: "0031" is 31. On failure out keeps its old value.
bool number(const std::string &s, int32_t lo, int32_t hi, int32_t &out)
{
    if (s.empty() || s.size() > 4) return false;
    int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

struct key {
    int32_t pos, rgb[3];
};

// a + (b - a) * num / den, rounded to nearest, for small non-negative values.
int32_t lerp(int32_t a, int32_t b, int32_t num, int32_t den)
{
    // d is negative when the level falls, and integer division cuts towards zero, so the magnitude
    // is rounded and then subtracted. From 63 to 0 over 31 steps, step 1 has d = -63, (63 + 15) /
    // 31 = 2, giving 61.
    int32_t d = (b - a) * num;
    return a + (d >= 0 ? (d + den / 2) / den : -((-d + den / 2) / den));
}

}  // namespace

bool parseramps(const std::string &text, const std::string &filename, design &out, std::string &err)
{
    // Everything is collected here and copied to out only at the very end, so a failed parse
    // leaves the caller's design untouched.
    design d;
    std::vector<key> keys[numramps];
    // The line each ramp was defined on, with 0 meaning not yet, so line numbers have to start
    // above 0.
    int32_t rampline[numramps] = {};
    int32_t cur = -1, lineno = 0;
    auto fail = [&](int32_t line, const std::string &msg) {
        err = textlines::at(filename, line, msg);
        return false;
    };
    for (const textlines::line &l : textlines::split(text)) {
        lineno = l.number;
        std::vector<std::string> w = textlines::words(textlines::uncomment(l.text));
        if (w.empty()) continue;
        if (w[0] == "shades") {
            if (w.size() != 2 || !number(w[1], 1, 256, d.shades))
                return fail(lineno, "expected: shades COUNT (1..256)");
            continue;
        }
        if (w[0] == "ramp") {
            int32_t r;
            if (w.size() != 3 || !number(w[1], 0, numramps - 1, r))
                return fail(lineno, "expected: ramp NUMBER(0..7) NAME");
            if (rampline[r])
                return fail(lineno, "ramp " + w[1] + " is already defined on line " + std::to_string(rampline[r]));
            rampline[r] = lineno;
            // Keys are filed under the ramp number, so the ramps may come in any order in the
            // source.
            cur = r;
            continue;
        }
        if (cur < 0) return fail(lineno, "colour key before the first 'ramp' line");
        key k;
        if (w.size() != 4 || !number(w[0], 0, ramplen - 1, k.pos) || !number(w[1], 0, 63, k.rgb[0]) ||
            !number(w[2], 0, 63, k.rgb[1]) || !number(w[3], 0, 63, k.rgb[2]))
            return fail(lineno, "expected: POSITION(0..31) RED GREEN BLUE (0..63 each)");
        std::vector<key> &ks = keys[cur];
        if (ks.empty() && k.pos != 0) return fail(lineno, "the first key of a ramp must be at position 0");
        // The strict increase also keeps the divisor b.pos - a.pos above zero in the interpolation
        // below.
        if (!ks.empty() && k.pos <= ks.back().pos) return fail(lineno, "key positions must increase along the ramp");
        ks.push_back(k);
    }
    if (d.shades == 0) return fail(lineno, "no 'shades' line");
    for (int32_t r = 0; r < numramps; r++) {
        if (!rampline[r]) return fail(lineno, "ramp " + std::to_string(r) + " is not defined");
        const std::vector<key> &ks = keys[r];
        // With keys at 0 and 31 guaranteed, the spans below reach every position of the ramp.
        if (ks.empty() || ks.back().pos != ramplen - 1)
            return fail(rampline[r], "ramp " + std::to_string(r) + " must end with a key at position 31");
        for (size_t i = 0; i + 1 < ks.size(); i++) {
            const key &a = ks[i], &b = ks[i + 1];
            // Both ends are included, so an inner key is written by two spans, with the same
            // value. Green of ramp 2, position 5, lands at (2 * 32 + 5) * 3 + 1 = 208.
            for (int32_t p = a.pos; p <= b.pos; p++)
                for (int32_t c = 0; c < 3; c++)
                    d.rgb[(r * ramplen + p) * 3 + c] =
                        static_cast<uint8_t>(lerp(a.rgb[c], b.rgb[c], p - a.pos, b.pos - a.pos));
        }
    }
    out = d;
    return true;
}

}  // namespace mkpal
