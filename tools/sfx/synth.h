// The sound synthesiser shared by the sound-effect and music tools.
//
// A sound is a sum of voices: each an oscillator or noise source with a pitch
// that may sweep, an amplitude envelope, an optional resonant filter whose
// cutoff may sweep too, and slow pitch and amplitude wobbles. Everything is
// integer arithmetic (phase accumulators, Q15 gains, a sine table computed
// with integers), so every host writes the same samples, bit for bit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class wave : uint8_t { sine, square, saw, triangle, noise, crackle };
enum class sweep : uint8_t { linear, fast, slow };  // fast: most change early; slow: most change late
enum class filter : uint8_t { none, lowpass, highpass, bandpass };

// Frequencies are in thousandths of a hertz, times in samples once a
// description is resolved (the text gives milliseconds).
struct voice {
    wave kind = wave::sine;
    int64_t pitch0 = 440000, pitch1 = 440000;  // at the start and the end of the voice
    sweep pitchsweep = sweep::linear;
    int32_t duty = 50;     // percent of the cycle a square wave is high
    int32_t start = 0;     // first sample
    int32_t length = 0;    // samples
    int32_t attack = 0;    // samples of linear rise
    int32_t decay = 0;     // curve of the fall after the attack: 0 none, 1 linear, 2..4 steeper
    int32_t decaylen = 0;  // samples of that fall; 0 = up to the end of the voice
    int32_t sustain = 0;   // percent the fall ends at, held up to the release
    int32_t release = 0;   // samples of linear fall to silence at the end
    int32_t gain = 100;    // percent
    filter filt = filter::none;
    int64_t cut0 = 0, cut1 = 0;  // filter cutoff at the start and the end, thousandths of a hertz
    sweep cutsweep = sweep::linear;
    int32_t resonance = 0;  // 0 (none) .. 95 percent
    int64_t vibrate = 0;    // pitch wobble rate, thousandths of a hertz
    int32_t vibdepth = 0;   // its depth, thousandths of the pitch
    int64_t tremrate = 0;   // amplitude wobble rate, thousandths of a hertz
    int32_t tremdepth = 0;  // its depth, percent
    uint32_t seed = 1;      // noise generator seed
};

struct sound {
    int32_t rate = 22050;   // samples a second
    int32_t bits = 16;      // 16 or 8 in the written file
    int32_t length = 0;     // samples; 0 = up to the end of the last voice
    int32_t peak = 80;      // the loudest sample, percent of full scale
    int32_t fade = 0;       // samples faded in and out at the ends (not for loops)
    int32_t loop = 0;       // samples of cross-fade making the end join the loop start; 0 = not a loop
    int32_t loopstart = 0;  // where a loop begins (0: the whole sound repeats)
    bool dcblock = true;    // remove the signal's slow drift away from zero
    std::vector<voice> voices;
};

// The samples of `s` (full scale +-32767), normalised to its peak, faded or
// cross-faded at the ends. False with `err` set when the description cannot
// be rendered (e.g. it is empty or longer than the tools accept).
bool render(const sound &s, std::vector<int16_t> &out, std::string &err);

// The raw sum of the voices over [0, n) samples, before normalising: used by
// render, and by instruments that loop a part of themselves.
bool mix(const sound &s, int32_t n, std::vector<int32_t> &out, std::string &err);

// The small fixed-seed generator behind every noise voice (xorshift32).
struct noisegen {
    uint32_t state;
    explicit noisegen(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// 32767 sin(2 pi phase / 2^32), interpolated from the integer sine table.
int32_t sine(uint32_t phase);

// Longest sound any tool renders: a minute at 22050 Hz.
inline constexpr int32_t MAXSAMPLES = 22050 * 60;

}  // namespace synth
