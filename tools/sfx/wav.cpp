// Writing and reading PCM WAV files (see wav.h).
#include "tools/sfx/wav.h"

#include <algorithm>

#include "tools/grouptool/fileio.h"

namespace wav {

namespace {

// Builds a mono PCM file image in memory from 16-bit samples, and parses such an image back into
// samples. Writing is a single pass from front to back, so the sizes in the headers are computed
// before the samples go out. Reading walks the chunks, needs the format before the data, and stops
// at the first data chunk; files with several channels are accepted and their samples stay
// interleaved.
constexpr uint32_t FORMAT_PCM = 1;  // the format tag of plain integer samples

void tag(std::vector<uint8_t> &out, const char *four)
{
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(four[i]));
}

uint32_t get16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

bool is(const uint8_t *p, const char *four) { return std::equal(p, p + 4, four); }

}  // namespace

std::vector<uint8_t> write(const std::vector<int16_t> &samples, int32_t rate, int32_t bits)
{
    uint32_t bytes = uint32_t(bits / 8);
    uint32_t data = uint32_t(samples.size()) * bytes;
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header, then
    // the data and its pad. Three 8-bit samples give 36 + 3 + 1 = 40, in a file of 48 bytes.
    put32(out, 36 + data + (data & 1));
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, FORMAT_PCM);
    put16(out, 1);  // mono
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * bytes);
    put16(out, bytes);
    put16(out, uint32_t(bits));
    tag(out, "data");
    put32(out, data);
    for (int16_t s : samples) {
        if (bits == 16) {
            put16(out, uint16_t(s));
        } else {
            // 0 becomes 32896 >> 8 = 128, the 8-bit midpoint; 32767 would round up to 256, hence
            // the clamp.
            int32_t v = (int32_t(s) + 32768 + 128) >> 8;  // nearest of 256 levels
            put8(out, uint32_t(std::clamp(v, 0, 255)));
        }
    }
    if (data & 1) put8(out, 0);  // chunks are padded to an even size
    return out;
}

bool read(const std::vector<uint8_t> &f, info &out, std::string &err)
{
    const uint8_t *p = f.data();
    size_t n = f.size();
    if (n < 12 || !is(p, "RIFF") || !is(p + 8, "WAVE")) {
        err = "not a RIFF WAVE file";
        return false;
    }
    if (get32(p + 4) != n - 8) {
        err = "the RIFF size does not match the file's";
        return false;
    }
    bool fmt = false;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = get32(p + pos + 4);
        // Compared by subtraction, which cannot wrap because the loop condition guarantees pos + 8
        // <= n.
        if (size > n - pos - 8) {
            err = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t *c = p + pos + 8;
        if (is(p + pos, "fmt ")) {
            if (size < 16 || get16(c) != FORMAT_PCM) {
                err = "not plain PCM";
                return false;
            }
            out.channels = int32_t(get16(c + 2));
            out.rate = int32_t(get32(c + 4));
            out.bits = int32_t(get16(c + 14));
            uint32_t align = get16(c + 12);
            if ((out.bits != 8 && out.bits != 16) || out.channels < 1 ||
                align != uint32_t(out.channels * out.bits / 8) || get32(c + 8) != align * uint32_t(out.rate)) {
                err = "the format chunk is inconsistent";
                return false;
            }
            fmt = true;
        } else if (is(p + pos, "data")) {
            // The sample width comes from the format chunk; with bits still 0 the step would be 0
            // and the loop below would not advance.
            if (!fmt) {
                err = "the data chunk comes before the format chunk";
                return false;
            }
            uint32_t step = uint32_t(out.bits / 8);
            out.samples.clear();
            for (uint32_t i = 0; i + step <= size; i += step)
                out.samples.push_back(step == 2 ? int16_t(get16(c + i)) : int16_t((int32_t(c[i]) - 128) * 256));
            return true;
        }
        // Other chunks are skipped, with the pad byte that follows an odd size.
        pos += 8 + size + (size & 1);
    }
    err = fmt ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace wav
