// The check a WAV file passes before the mixer sees it: a damaged or hostile
// file in the group file is refused with the reason, never half-read.
#include "game/sound/sound.h"

namespace {

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
uint32_t le32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
uint32_t le16(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
bool is(const uint8_t *p, const char *id) { return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3]; }

constexpr uint32_t WAVE_PCM = 1;
constexpr uint32_t MAXRATE = 192000;

}  // namespace

// Returns null for a file that passes, else the reason as a fixed string. The walk over the chunks
// ends at the first data chunk; what follows it is not looked at.
const char *checkwav(const uint8_t *data, int32_t len)
{
    if (data == nullptr || len < 12) return "too short for a WAV header";
    if (!is(data, "RIFF") || !is(data + 8, "WAVE")) return "not a WAV file (no RIFF/WAVE header)";
    // The stored size leaves out the 8 bytes before it. In 64 bits a size near the 32-bit limit
    // cannot wrap round to a small one.
    const uint64_t riffend = (uint64_t)le32(data + 4) + 8;
    if (riffend > (uint64_t)len) return "truncated (shorter than its header says)";
    bool fmt = false;
    uint64_t at = 12;
    while (at + 8 <= riffend) {
        const uint8_t *c = data + at;
        const uint64_t size = le32(c + 4);
        // Checked before the chunk's body is read, so the reads below stay inside data.
        if (at + 8 + size > riffend) return "truncated (a chunk runs past the end)";
        if (is(c, "fmt ")) {
            // The fields read below end at c + 23: 8 header bytes and these 16.
            if (size < 16) return "its format chunk is too short";
            const uint32_t tag = le16(c + 8), channels = le16(c + 10), rate = le32(c + 12);
            const uint32_t align = le16(c + 20), bits = le16(c + 22);
            if (tag != WAVE_PCM) return "not plain PCM samples";
            if (channels != 1 && channels != 2) return "not mono or stereo";
            if (bits != 8 && bits != 16) return "not 8 or 16 bits a sample";
            if (rate == 0 || rate > MAXRATE) return "its sample rate is out of range";
            // For example, 16-bit stereo needs 2 * 16 / 8 = 4.
            if (align != channels * bits / 8) return "its block size does not match its samples";
            fmt = true;
        } else if (is(c, "data")) {
            if (!fmt) return "its samples come before their format";
            if (size > (uint64_t)MAXSOUNDBYTES) return "its samples are too large";
            if (size == 0) return "it holds no samples";
            return nullptr;
        }
        // Chunks start on even offsets: one of 5 bytes at 12 puts the next at 26.
        at += 8 + size + (size & 1);
    }
    return fmt ? "it holds no samples" : "it has no format chunk";
}
