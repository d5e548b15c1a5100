// Voices, envelopes, filters and the finishing steps of a sound.
#include "tools/sfx/synth.h"

#include <algorithm>

#include "tools/mktables/trig.h"

namespace synth {

namespace {

constexpr int32_t FULL = 32767;          // full scale of a sample
constexpr int64_t ONE16 = 65536;         // 1.0 in the Q16 positions of sweeps and envelopes
constexpr int32_t ONE15 = 32768;         // 1.0 in the Q15 gains
constexpr int32_t OVERSAMPLE = 4;        // filter steps a sample: keeps the filter stable up to high cutoffs
constexpr int32_t STATELIMIT = 1 << 26;  // filter states are held inside this
constexpr int32_t DCPOLE = 32604;        // 0.995 in Q15: the drift remover's pole, about 17 Hz at 22050 Hz

const int16_t *sintable()
{
    static int16_t table[2048];
    static bool made = false;
    if (!made) {
        char err[128];
        // The table is exact by construction; a refusal would be a fault of
        // the generator, and the tests of the tables catch that.
        makesintable(table, err, sizeof err);
        made = true;
    }
    return table;
}

// Where a sweep from a to b stands after `pos` of `len` steps.
int64_t sweepat(int64_t a, int64_t b, sweep how, int64_t pos, int64_t len)
{
    if (len <= 1 || a == b) return a;
    int64_t u = pos * ONE16 / (len - 1);  // 0 .. 1 in Q16
    switch (how) {
    case sweep::linear: break;
    case sweep::fast: u = ONE16 - (ONE16 - u) * (ONE16 - u) / ONE16; break;
    case sweep::slow: u = u * u / ONE16; break;
    }
    return a + (b - a) * u / ONE16;
}

// The phase step of a frequency in thousandths of a hertz.
uint32_t stepof(int64_t millihz, int32_t rate)
{
    if (millihz <= 0) return 0;
    return uint32_t((uint64_t(millihz) << 32) / (uint64_t(rate) * 1000u));
}

// Envelope gain (Q15) of sample i of a voice.
int32_t envelope(const voice &v, int32_t i)
{
    int64_t level = ONE15;
    if (i < v.attack) {
        level = int64_t(i) * ONE15 / v.attack;
    } else if (v.decay > 0) {
        int32_t span = v.decaylen > 0 ? v.decaylen : v.length - v.attack;
        int64_t sus = int64_t(v.sustain) * ONE15 / 100;
        int64_t t = i - v.attack;
        if (span <= 0 || t >= span) {
            level = sus;
        } else {
            int64_t r = ONE16 - t * ONE16 / span;  // what is left of the fall, Q16
            int64_t k = ONE16;
            for (int32_t n = 0; n < v.decay; n++) k = k * r / ONE16;
            level = sus + (ONE15 - sus) * k / ONE16;
        }
    }
    int32_t fromend = v.length - i;
    if (v.release > 0 && fromend < v.release) level = level * fromend / v.release;
    return int32_t(level);
}

int32_t clampstate(int64_t v) { return int32_t(std::clamp<int64_t>(v, -STATELIMIT, STATELIMIT)); }

// A state-variable filter run OVERSAMPLE times a sample on a held input.
struct svf {
    int32_t low = 0, band = 0;

    int32_t step(int32_t in, int32_t f, int32_t q, filter mode)
    {
        int32_t high = 0;
        for (int32_t k = 0; k < OVERSAMPLE; k++) {
            low = clampstate(low + (int64_t(f) * band >> 15));
            high = clampstate(int64_t(in) - low - (int64_t(q) * band >> 15));
            band = clampstate(band + (int64_t(f) * high >> 15));
        }
        switch (mode) {
        case filter::lowpass: return low;
        case filter::highpass: return high;
        case filter::bandpass: return band;
        case filter::none: break;
        }
        return in;
    }
};

// The filter coefficient 2 sin(pi fc / (OVERSAMPLE rate)) in Q15, kept where
// the filter stays stable for the damping q (f^2 + 2 f q < 4, with a margin).
int32_t cutoffcoef(int64_t millihz, int32_t rate, int32_t q)
{
    int64_t denom = int64_t(OVERSAMPLE) * rate * 1000;
    int64_t fc = std::clamp<int64_t>(millihz, 1000, denom / 4);
    uint32_t phase = uint32_t((uint64_t(fc) << 31) / uint64_t(denom));  // pi fc / (os rate), 2^31 = half a turn
    int64_t f = 2 * int64_t(sine(phase));
    while (f > 0 && f * f + 2 * f * q > int64_t(36) * ONE15 * ONE15 / 10) f -= 64;
    return int32_t(std::max<int64_t>(f, 1));
}

void addvoice(const voice &v, int32_t rate, int32_t n, std::vector<int32_t> &out)
{
    noisegen rng(v.seed);
    uint32_t phase = 0, vibphase = 0, tremphase = 0;
    uint32_t duty = uint32_t((uint64_t(std::clamp(v.duty, 1, 99)) << 32) / 100);
    int32_t held = 0;
    svf flt;
    int32_t q = std::max<int32_t>(46341 - 46341 * std::clamp(v.resonance, 0, 95) / 100, 3277);
    uint32_t vibstep = stepof(v.vibrate, rate), tremstep = stepof(v.tremrate, rate);
    int32_t end = std::min<int64_t>(int64_t(v.start) + v.length, n);
    for (int32_t i = std::max(v.start, 0); i < end; i++) {
        int32_t t = i - v.start;
        int64_t f = sweepat(v.pitch0, v.pitch1, v.pitchsweep, t, v.length);
        if (v.vibdepth) {
            f += f * v.vibdepth * sine(vibphase) / (int64_t(1000) * FULL);
            vibphase += vibstep;
        }
        uint32_t step = stepof(f, rate);
        uint32_t before = phase;
        phase += step;
        int32_t s = 0;
        switch (v.kind) {
        case wave::sine: s = sine(phase); break;
        case wave::square: s = phase < duty ? FULL : -FULL; break;
        case wave::saw: s = int32_t(phase >> 16) - 32768; break;
        case wave::triangle: {
            int32_t p = int32_t(phase >> 15);
            s = p < 65536 ? p - 32768 : 98303 - p;
            break;
        }
        case wave::noise:
            // Without a pitch every sample is new; with one, a value is held
            // for a cycle, which lowers and tunes the hiss.
            if (step == 0 || phase < before) held = int32_t(rng.next() >> 16) - 32768;
            s = held;
            break;
        case wave::crackle: {
            // Sparse clicks: the pitch is how many fall in a second.
            uint64_t chance = uint64_t(f) * 4294967u / uint64_t(rate);  // f / 1000 / rate of 2^32
            uint32_t r = rng.next();
            s = r < chance ? int32_t(rng.next() >> 16) - 32768 : 0;
            break;
        }
        }
        if (v.filt != filter::none) {
            int64_t fc = sweepat(v.cut0, v.cut1, v.cutsweep, t, v.length);
            s = flt.step(s, cutoffcoef(fc, rate, q), q, v.filt);
        }
        int64_t level = envelope(v, t);
        if (v.tremdepth) {
            int64_t wob = (int64_t(sine(tremphase)) + FULL) * v.tremdepth / (2 * 100);  // 0 .. depth% of FULL
            level = level * (FULL - wob) / FULL;
            tremphase += tremstep;
        }
        int64_t add = int64_t(s) * level / ONE15 * v.gain / 100;
        out[i] = int32_t(std::clamp<int64_t>(int64_t(out[i]) + add, -(int64_t(1) << 30), int64_t(1) << 30));
    }
}

// Rounds a / b to the nearest integer, halves away from zero (b > 0).
int64_t roundiv(int64_t a, int64_t b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); }

}  // namespace

int32_t sine(uint32_t phase)
{
    const int16_t *t = sintable();
    uint32_t idx = phase >> 21, frac = (phase >> 5) & 0xffff;
    int32_t a = t[idx], b = t[(idx + 1) & 2047];
    int32_t v = a + int32_t((int64_t(b - a) * frac) >> 16);
    return std::clamp(v * 2, -FULL, FULL);
}

bool mix(const sound &s, int32_t n, std::vector<int32_t> &out, std::string &err)
{
    if (n <= 0) {
        err = "the sound has no samples";
        return false;
    }
    if (n > MAXSAMPLES) {
        err = "the sound is longer than a minute";
        return false;
    }
    out.assign(size_t(n), 0);
    for (const voice &v : s.voices) addvoice(v, s.rate, n, out);
    return true;
}

bool render(const sound &s, std::vector<int16_t> &out, std::string &err)
{
    int32_t n = s.length;
    if (n == 0)
        for (const voice &v : s.voices) n = std::max<int64_t>(n, int64_t(v.start) + v.length);
    if (s.voices.empty()) {
        err = "the sound has no voice";
        return false;
    }
    bool looped = s.loop > 0;
    if (looped && (s.loopstart < 0 || s.loopstart + s.loop > n)) {
        err = "the loop's cross-fade is longer than the loop";
        return false;
    }
    std::vector<int32_t> raw;
    if (!mix(s, looped ? n + s.loop : n, raw, err)) return false;

    std::vector<int64_t> x(raw.begin(), raw.begin() + n);
    if (looped) {
        // The samples after the end fade into the loop's first ones, so
        // that the jump from the end to the loop start is a continuation.
        for (int32_t i = 0; i < s.loop; i++) {
            int64_t j = s.loopstart + i;
            x[j] = (int64_t(raw[j]) * i + int64_t(raw[n + i]) * (s.loop - i)) / s.loop;
        }
        // A loop has no ends to fade and must stay seamless, so its drift is
        // removed as the loop's mean rather than by a filter.
        int64_t sum = 0;
        for (int32_t i = s.loopstart; i < n; i++) sum += x[i];
        int64_t mean = roundiv(sum, n - s.loopstart);
        for (int64_t &v : x) v -= mean;
    } else {
        if (s.dcblock) {
            int64_t prevx = 0, y = 0;
            for (int64_t &v : x) {
                y = v - prevx + y * DCPOLE / ONE15;
                prevx = v;
                v = y;
            }
        }
        int32_t fade = std::min(s.fade, n / 2);
        for (int32_t i = 0; i < fade; i++) {
            x[i] = x[i] * i / fade;
            x[n - 1 - i] = x[n - 1 - i] * i / fade;
        }
    }

    int64_t peak = 0;
    for (int64_t v : x) peak = std::max(peak, v < 0 ? -v : v);
    if (peak == 0) {
        err = "the sound is silent";
        return false;
    }
    int64_t target = int64_t(FULL) * std::clamp(s.peak, 1, 100) / 100;
    out.resize(size_t(n));
    for (int32_t i = 0; i < n; i++) out[i] = int16_t(std::clamp<int64_t>(roundiv(x[i] * target, peak), -FULL, FULL));
    return true;
}

}  // namespace synth
