// Compressed record streams: an array of equal-sized elements, delta-coded
// element against element, cut into chunks of whole elements of at most
// LZWSIZE bytes, each chunk LZW-coded on its own.
//
// Elements of 2 and 4 bytes are integers and travel little-endian, so a
// stream written on one host reads back on any other; elements of any other
// size are copied byte for byte.
#include "files/cache1d.h"
#include "files/lzwwork.h"

#include <bit>

// Chunk bodies never exceed the fifth work buffer.
constexpr int32_t MAXCHUNKBODY = 17408;

// Byte j of an element in stream order is byte elemindex(j) in memory.
static inline int32_t elemindex(int32_t j, int32_t dasizeof, bool swap) { return swap ? dasizeof - 1 - j : j; }

static bool swapsize(int32_t dasizeof)
{
    return std::endian::native != std::endian::little && (dasizeof == 2 || dasizeof == 4);
}

static void writechunk(const uint8_t *chunk, int32_t leng, FILE *fil)
{
    uint8_t *body = (uint8_t *)lzwbuf5;
    const int32_t l = compress(chunk, leng, body);
    const uint8_t head[2] = {(uint8_t)l, (uint8_t)(l >> 8)};
    fwrite(head, 1, 2, fil);
    fwrite(body, 1, (size_t)l, fil);
}

void dfwrite(const void *buffer, int32_t dasizeof, int32_t count, FILE *fil)
{
    if (dasizeof <= 0 || count <= 0) return;
    int64_t n = count;
    if (dasizeof > LZWSIZE) {
        n = (int64_t)count * dasizeof;
        dasizeof = 1;
    }
    const bool swap = swapsize(dasizeof);
    const uint8_t *src = (const uint8_t *)buffer;

    lzwlockbuffers();
    uint8_t *chunk = (uint8_t *)lzwbuf4;
    int32_t k = 0;
    for (int32_t j = 0; j < dasizeof; j++) chunk[k++] = src[elemindex(j, dasizeof, swap)];
    if (k > LZWSIZE - dasizeof) {
        writechunk(chunk, k, fil);
        k = 0;
    }
    for (int64_t i = 1; i < n; i++) {
        const uint8_t *e = src + i * dasizeof;
        for (int32_t j = 0; j < dasizeof; j++) {
            const int32_t at = elemindex(j, dasizeof, swap);
            chunk[k++] = (uint8_t)(e[at] - e[at - dasizeof]);
        }
        if (k > LZWSIZE - dasizeof) {
            writechunk(chunk, k, fil);
            k = 0;
        }
    }
    if (k > 0) writechunk(chunk, k, fil);
    lzwreleasebuffers();
}

void dfwrite8(const void *_buffer, int32_t count, FILE *fil) { dfwrite(_buffer, 1, count, fil); }
void dfwrite16(const void *_buffer, int32_t count, FILE *fil) { dfwrite(_buffer, 2, count, fil); }
void dfwrite32(const void *_buffer, int32_t count, FILE *fil) { dfwrite(_buffer, 4, count, fil); }

// Where a stream comes from: a handle of the file layer or a standard file.
struct streamsource {
    int32_t fil;
    FILE *file;
    int32_t read(void *dest, int32_t leng) const
    {
        if (file != nullptr) return (int32_t)fread(dest, 1, (size_t)leng, file);
        const int32_t got = kread(fil, dest, leng);
        return got < 0 ? 0 : got;
    }
};

// Reads and decodes the next chunk into the fourth work buffer. Returns its
// byte count, or -1 when the stream cannot go on (no intact chunk length, or
// the body ended early). *good is cleared for anything not as written.
static int32_t readchunk(const streamsource &src, bool *good)
{
    uint8_t head[2];
    if (src.read(head, 2) != 2) {
        *good = false;
        return -1;
    }
    const int32_t l = (int16_t)(head[0] | (head[1] << 8));
    if (l < 4 || l > MAXCHUNKBODY) {
        *good = false;
        return -1;
    }
    uint8_t *body = (uint8_t *)lzwbuf5;
    const int32_t got = src.read(body, l);
    bool wellformed;
    const int32_t u = lzwdecode(body, got, (uint8_t *)lzwbuf4, &wellformed);
    if (!wellformed) *good = false;
    if (got != l) {
        *good = false;
        return u > 0 ? u : -1;
    }
    return u;
}

static int32_t readstream(void *buffer, int32_t dasizeof, int32_t count, const streamsource &src)
{
    if (count == 0) return 0;
    if (count < 0 || dasizeof <= 0) return -1;
    int64_t n = count;
    if (dasizeof > LZWSIZE) {
        n = (int64_t)count * dasizeof;
        dasizeof = 1;
    }
    const bool swap = swapsize(dasizeof);
    uint8_t *dst = (uint8_t *)buffer;

    lzwlockbuffers();
    const uint8_t *chunk = (const uint8_t *)lzwbuf4;
    bool good = true;
    int32_t avail = 0, pos = 0;
    for (int64_t i = 0; i < n; i++) {
        while (pos >= avail) {
            const int32_t u = readchunk(src, &good);
            if (u < 0) {
                lzwreleasebuffers();
                return -1;
            }
            avail = u;
            pos = 0;
        }
        // A chunk holds whole elements; should one end inside an element,
        // the missing bytes repeat the previous element.
        int32_t have = avail - pos;
        if (have < dasizeof)
            good = false;
        else
            have = dasizeof;
        uint8_t *e = dst + i * dasizeof;
        for (int32_t j = 0; j < dasizeof; j++) {
            const int32_t at = elemindex(j, dasizeof, swap);
            const uint8_t base = i > 0 ? e[at - dasizeof] : 0;
            e[at] = (uint8_t)(base + (j < have ? chunk[pos + j] : 0));
        }
        pos += have;
    }
    lzwreleasebuffers();
    return good ? count : -1;
}

int32_t kdfread(void *buffer, int32_t dasizeof, int32_t count, int32_t fil)
{
    return readstream(buffer, dasizeof, count, streamsource{fil, nullptr});
}
int32_t kdfread8(void *_buffer, int32_t count, int32_t fil) { return kdfread(_buffer, 1, count, fil); }
int32_t kdfread16(void *_buffer, int32_t count, int32_t fil) { return kdfread(_buffer, 2, count, fil); }
int32_t kdfread32(void *_buffer, int32_t count, int32_t fil) { return kdfread(_buffer, 4, count, fil); }

int32_t dfread(void *buffer, int32_t dasizeof, int32_t count, FILE *fil)
{
    if (fil == nullptr) return -1;
    return readstream(buffer, dasizeof, count, streamsource{-1, fil});
}
int32_t dfread8(void *_buffer, int32_t count, FILE *fil) { return dfread(_buffer, 1, count, fil); }
int32_t dfread16(void *_buffer, int32_t count, FILE *fil) { return dfread(_buffer, 2, count, fil); }
int32_t dfread32(void *_buffer, int32_t count, FILE *fil) { return dfread(_buffer, 4, count, fil); }
