// Rendering a score's instruments and writing the module (see modfile.h).
#include "tools/music/modfile.h"

#include <algorithm>

#include "tools/grouptool/fileio.h"

namespace modfile {

namespace {

constexpr int32_t MAXWORDS = 65535;   // the longest sample, in 16-bit words
constexpr int32_t SAMPLEHEADER = 30;  // bytes describing each sample
constexpr int32_t NOLOOP = 1;         // the loop length, in words, of a sample that does not loop
constexpr uint32_t RESTART = 127;     // the restart byte trackers write

void putbe16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void puttext(std::vector<uint8_t> &out, const std::string &s, size_t n)
{
    for (size_t i = 0; i < n; i++) out.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}

// The samples of one cycle of the base note, in thousandths of a sample.
int64_t cycle(const score::instrument &in)
{
    static const int64_t octave4[12] = {261626, 277183, 293665, 311127, 329628, 349228,
                                        369994, 391995, 415305, 440000, 466164, 493883};
    int32_t oct = in.base / 12;
    int64_t f = octave4[in.base % 12];
    f = oct >= 4 ? f << (oct - 4) : f >> (4 - oct);
    return int64_t(score::SAMPLERATE) * 1000 * 1000 / (2 * f);
}

}  // namespace

int32_t period(int32_t note)
{
    static const int16_t periods[score::NOTES] = {
        856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // first octave
        428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // the sample's own rate at 428
        214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
    };
    return note >= 0 && note < score::NOTES ? periods[note] : 0;
}

bool makesample(const score::instrument &in, sample &out, std::string &err)
{
    synth::sound s = in.sound;
    int32_t n = s.length;
    if (n == 0)
        for (const synth::voice &v : s.voices) n = std::max<int32_t>(n, v.start + v.length);
    if (s.loop > 0) {
        // The loop holds a whole number of the base note's cycles, so the
        // cross-fade joins waves in step; loop points fall on words.
        int64_t c = cycle(in);
        s.loopstart &= ~1;
        int64_t cycles = std::max<int64_t>(1, (int64_t(n - s.loopstart) * 1000 + c / 2) / c);
        int32_t len = int32_t((cycles * c + 500) / 1000);
        len += len & 1;
        n = s.loopstart + len;
        s.length = n;
        s.loop = std::min(s.loop, len);
    } else {
        n += n & 1;
        s.length = n;
    }
    std::vector<int16_t> pcm;
    if (!synth::render(s, pcm, err)) return false;
    if (int32_t(pcm.size()) > 2 * MAXWORDS) {
        err = "the sample is longer than a module can hold";
        return false;
    }
    out.data.clear();
    for (int16_t v : pcm) out.data.push_back(int8_t(std::clamp((int32_t(v) + 128) >> 8, -128, 127)));
    out.loopstart = s.loop > 0 ? s.loopstart : 0;
    out.looplength = s.loop > 0 ? n - s.loopstart : 0;
    return true;
}

bool write(const score::song &s, std::vector<uint8_t> &out, std::string &err)
{
    std::vector<sample> samples;
    for (const score::instrument &in : s.instruments) {
        samples.emplace_back();
        if (!makesample(in, samples.back(), err)) {
            err = in.name + ": " + err;
            return false;
        }
    }
    out.clear();
    puttext(out, s.title, 20);
    for (int32_t i = 0; i < score::MAXINSTRUMENTS; i++) {
        if (i < int32_t(samples.size())) {
            const sample &m = samples[size_t(i)];
            puttext(out, s.instruments[size_t(i)].name, 22);
            putbe16(out, uint32_t(m.data.size() / 2));
            put8(out, 0);  // finetune
            put8(out, uint32_t(s.instruments[size_t(i)].volume));
            putbe16(out, uint32_t(m.loopstart / 2));
            putbe16(out, uint32_t(m.looplength ? m.looplength / 2 : NOLOOP));
        } else {
            out.insert(out.end(), SAMPLEHEADER - 2, 0);
            putbe16(out, NOLOOP);
        }
    }
    put8(out, uint32_t(s.order.size()));
    put8(out, RESTART);
    for (int32_t i = 0; i < score::MAXORDER; i++)
        put8(out, i < int32_t(s.order.size()) ? uint32_t(s.order[size_t(i)]) : 0);
    for (char c : {'M', '.', 'K', '.'}) put8(out, uint32_t(uint8_t(c)));
    for (const score::pattern &p : s.patterns)
        for (const auto &r : p)
            for (const score::cell &c : r) {
                uint32_t per = uint32_t(period(c.note)), in = uint32_t(c.instr);
                put8(out, (in & 0xf0) | (per >> 8));
                put8(out, per & 0xff);
                put8(out, (in & 0x0f) << 4 | (c.effect & 0x0f));
                put8(out, c.param);
            }
    for (const sample &m : samples)
        for (int8_t v : m.data) put8(out, uint32_t(uint8_t(v)));
    return true;
}

}  // namespace modfile
