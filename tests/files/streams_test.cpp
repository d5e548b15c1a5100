// Compressed record streams: the chunk layout, round trips through both
// readers, the byte order on disk, and a decoder that stays inside its
// buffers whatever it is fed.
#include "files/cache1d.h"
#include "filetest.h"

#include <cstring>
#include <fcntl.h>
#include <random>

namespace {

constexpr int32_t POOLSIZE = 1 << 20;
alignas(16) uint8_t pool[POOLSIZE];

class Streams : public filetest {
protected:
    void SetUp() override
    {
        filetest::SetUp();
        initcache((intptr_t)pool, POOLSIZE);
    }
};

bytes writestream(const std::function<void(FILE *)> &w)
{
    FILE *f = tmpfile();
    w(f);
    fflush(f);
    rewind(f);
    bytes b;
    for (int c; (c = fgetc(f)) != EOF;) b.push_back((uint8_t)c);
    fclose(f);
    return b;
}

// Reads consecutive streams back through the file layer (kdfread) and
// through a standard file (dfread); every reader call appends its result.
struct readplan {
    void *buffer;
    int32_t dasizeof, count;
};
std::vector<int32_t> readback(const bytes &stream, const std::vector<readplan> &plan, bool standard)
{
    writefile("stream.bin", stream);
    std::vector<int32_t> results;
    if (standard) {
        FILE *f = fopen("stream.bin", "rb");
        for (const readplan &p : plan) results.push_back(dfread(p.buffer, p.dasizeof, p.count, f));
        fclose(f);
    } else {
        const int32_t h = kopen4load("stream.bin", 0);
        for (const readplan &p : plan) results.push_back(kdfread(p.buffer, p.dasizeof, p.count, h));
        kclose(h);
    }
    return results;
}

struct chunk {
    int32_t l, u, s;
    bytes body;
};
std::vector<chunk> chunksof(const bytes &stream)
{
    std::vector<chunk> out;
    size_t at = 0;
    while (at + 2 <= stream.size()) {
        chunk c;
        c.l = (int16_t)(stream[at] | (stream[at + 1] << 8));
        at += 2;
        if (c.l < 4 || at + (size_t)c.l > stream.size()) break;
        c.body.assign(stream.begin() + (long)at, stream.begin() + (long)at + c.l);
        c.u = c.body[0] | (c.body[1] << 8);
        c.s = c.body[2] | (c.body[3] << 8);
        at += (size_t)c.l;
        out.push_back(c);
    }
    EXPECT_EQ(at, stream.size()) << "stream does not end on a chunk boundary";
    return out;
}

bytes randombytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    bytes b(n);
    for (uint8_t &x : b) x = (uint8_t)rng();
    return b;
}

// Records that change slowly from one to the next, like world tables.
bytes structured(size_t n, int32_t dasizeof)
{
    bytes b(n);
    for (size_t i = 0; i < n; i++) {
        const size_t e = i / (size_t)dasizeof, j = i % (size_t)dasizeof;
        b[i] = (uint8_t)(j * 17 + (e / 3) * (j % 5) + (e % 97 == 0 ? 40 : 0));
    }
    return b;
}

TEST_F(Streams, ZeroBytesCodeIntoOneShortChunk)
{
    const bytes zeros(1000, 0);
    const bytes s = writestream([&](FILE *f) { dfwrite8(zeros.data(), 1000, f); });
    const std::vector<chunk> c = chunksof(s);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].u, 1000);
    EXPECT_GT(c[0].s, 256);
    EXPECT_LT(c[0].l, 100);
    for (bool standard : {false, true}) {
        bytes back(1000, 0xee);
        EXPECT_EQ(readback(s, {{back.data(), 1, 1000}}, standard), std::vector<int32_t>{1000});
        EXPECT_EQ(back, zeros);
    }
}

TEST_F(Streams, ThreeRandomBytesAreStored)
{
    const uint8_t b[3] = {0x9c, 0x31, 0xe7};
    const bytes s = writestream([&](FILE *f) { dfwrite8(b, 3, f); });
    // Length 7, U = 3, S = 0, then the first byte and the two differences.
    EXPECT_EQ(s, (bytes{0x07, 0x00, 0x03, 0x00, 0x00, 0x00, 0x9c, 0x95, 0xb6}));
    uint8_t back[3] = {};
    EXPECT_EQ(readback(s, {{back, 1, 3}}, false), std::vector<int32_t>{3});
    EXPECT_EQ(memcmp(back, b, 3), 0);
}

TEST_F(Streams, GrowingValuesStoreTheirDifferences)
{
    std::vector<int32_t> v(4096);
    for (int32_t i = 0; i < 4096; i++) v[(size_t)i] = 0x12345678 + i;
    const bytes s = writestream([&](FILE *f) { dfwrite32(v.data(), 4096, f); });
    const std::vector<chunk> c = chunksof(s);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].u, 16384);
    EXPECT_LT(c[0].l, 16384 / 20);

    // The first value, then 1, 0, 0, 0 for every step, except where the low
    // byte wraps and the carry shows as 1, 1, 0, 0.
    std::vector<uint8_t> raw(LZWSIZE);
    ASSERT_EQ(uncompress(c[0].body.data(), c[0].l, raw.data()), 16384);
    EXPECT_EQ(bytes(raw.begin(), raw.begin() + 4), (bytes{0x78, 0x56, 0x34, 0x12}));
    for (int32_t e = 1; e < 4096; e++) {
        const bool carry = ((0x78 + e) & 255) == 0;
        const bytes want = carry ? bytes{1, 1, 0, 0} : bytes{1, 0, 0, 0};
        ASSERT_EQ(bytes(raw.begin() + 4 * e, raw.begin() + 4 * e + 4), want) << e;
    }

    std::vector<int32_t> back(4096);
    EXPECT_EQ(readback(s, {{back.data(), 4, 4096}}, true), std::vector<int32_t>{4096});
    EXPECT_EQ(back, v);
}

TEST_F(Streams, ChunksHoldWholeElements)
{
    struct {
        int32_t dasizeof, count;
        std::vector<int32_t> us;
    } cases[] = {
        {2, 10000, {16384, 3616}},                                 // 8192 elements, then 1808
        {40, 500, {16360, 3640}},                                  // 409 records fit, the 410th would not
        {3, 5462, {16383, 3}},     {10000, 2, {10000, 10000}},     // more than half a chunk: one each
        {16384, 1, {16384}},       {16385, 2, {16384, 16384, 2}},  // above 16384: plain bytes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dasizeof);
        const bytes data = structured((size_t)c.dasizeof * (size_t)c.count, c.dasizeof);
        const bytes s = writestream([&](FILE *f) { dfwrite(data.data(), c.dasizeof, c.count, f); });
        std::vector<int32_t> us;
        for (const chunk &k : chunksof(s)) us.push_back(k.u);
        EXPECT_EQ(us, c.us);
        if (c.dasizeof > 16384) {
            const bytes asbytes = writestream([&](FILE *f) { dfwrite(data.data(), 1, c.count * c.dasizeof, f); });
            EXPECT_EQ(s, asbytes);
        }
    }
}

TEST_F(Streams, RoundTripsThroughBothReaders)
{
    for (int32_t dasizeof : {1, 2, 4, 40, 16385}) {
        for (bool random : {false, true}) {
            SCOPED_TRACE(std::to_string(dasizeof) + (random ? " random" : " structured"));
            const int32_t count = dasizeof > 16384 ? 3 : 40000 / dasizeof;
            const size_t n = (size_t)count * (size_t)dasizeof;
            const bytes data = random ? randombytes(n, (uint32_t)dasizeof) : structured(n, dasizeof);
            const bytes tail = randombytes(7, 99);
            // Two streams back to back, as a saved game holds them.
            const bytes s = writestream([&](FILE *f) {
                dfwrite(data.data(), dasizeof, count, f);
                dfwrite(tail.data(), 1, 7, f);
            });
            if (!random) {
                EXPECT_LT(s.size(), n / 2);
            }
            for (bool standard : {false, true}) {
                bytes back(n, 0xcc), backtail(7, 0xcc);
                EXPECT_EQ(readback(s, {{back.data(), dasizeof, count}, {backtail.data(), 1, 7}}, standard),
                          (std::vector<int32_t>{count, 7}));
                EXPECT_EQ(back, data);
                EXPECT_EQ(backtail, tail);
            }
        }
    }
    // The work buffers are released to lock 1 after each call.
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(lzwbuflock[i], 1);
}

TEST_F(Streams, IntegersGoLittleEndianAndOtherSizesAsTheyAre)
{
    const int32_t v32[2] = {0x01020304, 0x01020306};
    const int16_t v16[2] = {0x0102, 0x0305};
    const uint8_t v24[6] = {1, 2, 3, 4, 5, 6};
    struct {
        const char *what;
        std::function<void(FILE *)> write;
        bytes stream;
    } cases[] = {
        {"32",
         [&](FILE *f) { dfwrite32(v32, 2, f); },
         {12, 0, 8, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00}},
        {"16", [&](FILE *f) { dfwrite16(v16, 2, f); }, {8, 0, 4, 0, 0, 0, 0x02, 0x01, 0x03, 0x02}},
        {"generic 4",
         [&](FILE *f) { dfwrite(v32, 4, 2, f); },
         {12, 0, 8, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00}},
        {"3", [&](FILE *f) { dfwrite(v24, 3, 2, f); }, {10, 0, 6, 0, 0, 0, 1, 2, 3, 3, 3, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writestream(c.write), c.stream);
    }
    int32_t b32[2] = {};
    int16_t b16[2] = {};
    const bytes both = writestream([&](FILE *f) {
        dfwrite32(v32, 2, f);
        dfwrite16(v16, 2, f);
    });
    writefile("both.bin", both);
    const int32_t h = kopen4load("both.bin", 0);
    EXPECT_EQ(kdfread32(b32, 2, h), 2);
    EXPECT_EQ(kdfread16(b16, 2, h), 2);
    kclose(h);
    EXPECT_EQ(b32[1], 0x01020306);
    EXPECT_EQ(b16[1], 0x0305);
}

TEST_F(Streams, EmptyAndMissingStreams)
{
    const uint8_t one = 5;
    EXPECT_TRUE(writestream([&](FILE *f) { dfwrite8(&one, 0, f); }).empty());
    uint8_t back[4] = {9, 9, 9, 9};
    EXPECT_EQ(readback({}, {{back, 1, 0}, {back, 1, 4}, {back, 0, 4}}, false), (std::vector<int32_t>{0, -1, -1}));
    EXPECT_EQ(readback({}, {{back, 1, 4}}, true), std::vector<int32_t>{-1});
    EXPECT_EQ(back[0], 9);
}

// The decoder on its own: random headers and bodies, input held in a vector
// of exactly the chunk's length (so a read past it is caught by the address
// sanitizer) and output guarded on both sides.
TEST_F(Streams, DecoderStaysInsideItsBuffers)
{
    // Work buffers of exactly their sizes on the heap, outside the cache, so
    // that any access past one of them is caught too.
    std::vector<uint8_t> w1(17408), w2(34816), w3(34816), w4(16384), w5(17408);
    lzwbuf1 = (intptr_t)w1.data();
    lzwbuf2 = (intptr_t)w2.data();
    lzwbuf3 = (intptr_t)w3.data();
    lzwbuf4 = (intptr_t)w4.data();
    lzwbuf5 = (intptr_t)w5.data();
    constexpr int32_t GUARD = 64;
    std::vector<uint8_t> out(LZWSIZE + 2 * GUARD);
    std::mt19937 rng(7);
    for (int32_t trial = 0; trial < 3000; trial++) {
        const int32_t l = 4 + (int32_t)(rng() % (trial % 10 == 0 ? 17405 : 400));
        bytes in = randombytes((size_t)l, (uint32_t)trial);
        // Mostly plausible headers, now and then wild ones.
        const int32_t u = trial % 7 == 0 ? (int32_t)(rng() & 0xffff) : (int32_t)(rng() % 16385);
        const int32_t s = trial % 5 == 0 ? (int32_t)(rng() & 0xffff) : 257 + (int32_t)(rng() % (uint32_t)(u + 1));
        in[0] = (uint8_t)u;
        in[1] = (uint8_t)(u >> 8);
        in[2] = (uint8_t)s;
        in[3] = (uint8_t)(s >> 8);
        std::fill(out.begin(), out.end(), 0xa5);
        const int32_t r = uncompress(in.data(), l, out.data() + GUARD);
        EXPECT_TRUE(r == -1 || r == u) << trial;
        for (int32_t g = 0; g < GUARD; g++) {
            ASSERT_EQ(out[(size_t)g], 0xa5) << trial;
            ASSERT_EQ(out[out.size() - 1 - (size_t)g], 0xa5) << trial;
        }
    }
    EXPECT_EQ(lzwbuf1, (intptr_t)w1.data());
    EXPECT_EQ(lzwbuf5, (intptr_t)w5.data());
}

// Every single-byte change and every truncation of valid streams, read with
// kdfread into a guarded array. The work buffers are placed by hand between
// sentinel blocks first, so that a write past any of them shows as well.
TEST_F(Streams, CorruptStreamsNeverWriteOutsideTheArray)
{
    constexpr int32_t SENTINEL = 64;
    static intptr_t sentinel[6];
    uint8_t permanent = 255;
    intptr_t *bufs[5] = {&lzwbuf1, &lzwbuf2, &lzwbuf3, &lzwbuf4, &lzwbuf5};
    const int32_t sizes[5] = {17408, 34816, 34816, 16384, 17408};
    for (int32_t i = 0; i < 6; i++) {
        allocache(&sentinel[i], SENTINEL, &permanent);
        memset((void *)sentinel[i], 0x5a, SENTINEL);
        if (i == 5) break;
        lzwbuflock[i] = 200;
        allocache(bufs[i], sizes[i], &lzwbuflock[i]);
    }
    intptr_t placed[5];
    for (int32_t i = 0; i < 5; i++) placed[i] = *bufs[i];
    auto sentinelsintact = [&] {
        for (int32_t i = 0; i < 6; i++)
            for (int32_t k = 0; k < SENTINEL; k++)
                if (((uint8_t *)sentinel[i])[k] != 0x5a) return false;
        for (int32_t i = 0; i < 5; i++)
            if (*bufs[i] != placed[i]) return false;
        return true;
    };

    struct {
        const char *what;
        int32_t dasizeof, count;
        bytes data;
    } cases[] = {
        {"coded bytes", 1, 500, structured(500, 9)},
        {"stored records", 4, 40, randombytes(160, 3)},
        {"two coded chunks", 1, 16484, structured(16484, 1)},
    };
    constexpr int32_t GUARD = 64;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bytes good = writestream([&](FILE *f) { dfwrite(c.data.data(), c.dasizeof, c.count, f); });
        const size_t n = c.data.size();
        bytes arr(n + 2 * GUARD);
        // One file, rewritten in place for every variant and read through
        // one handle rewound each time.
        writefile("s.bin", {});
        const int32_t fd = open("s.bin", O_WRONLY);
        const int32_t h = kopen4load("s.bin", 0);
        ASSERT_GE(fd, 0);
        ASSERT_GE(h, 0);
        auto feed = [&](const bytes &s) {
            std::fill(arr.begin(), arr.end(), 0xa5);
            if (ftruncate(fd, 0) != 0 || pwrite(fd, s.data(), s.size(), 0) != (ssize_t)s.size()) return -3;
            klseek(h, 0, 0);
            const int32_t r = kdfread(arr.data() + GUARD, c.dasizeof, c.count, h);
            for (int32_t g = 0; g < GUARD; g++) {
                if (arr[(size_t)g] != 0xa5 || arr[arr.size() - 1 - (size_t)g] != 0xa5) return -2;
            }
            return r;
        };
        ASSERT_EQ(feed(good), c.count);
        ASSERT_EQ(bytes(arr.begin() + GUARD, arr.end() - GUARD), c.data);

        for (size_t at = 0; at < good.size(); at++) {
            for (uint8_t mask : {0x01, 0x80, 0xff}) {
                bytes bad = good;
                bad[at] ^= mask;
                const int32_t r = feed(bad);
                ASSERT_TRUE(r == c.count || r == -1) << "byte " << at << " ^ " << (int)mask << " gave " << r;
            }
        }
        for (size_t len = 0; len < good.size(); len++) {
            const int32_t r = feed(bytes(good.begin(), good.begin() + (long)len));
            ASSERT_EQ(r, -1) << "cut at " << len;
        }
        // Trailing garbage belongs to whatever is read next, not to this array.
        bytes longer = good;
        longer.insert(longer.end(), {1, 2, 3});
        EXPECT_EQ(feed(longer), c.count);
        kclose(h);
        close(fd);
    }
    EXPECT_TRUE(sentinelsintact());
}

}  // namespace
