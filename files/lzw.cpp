// Variable-width LZW coding of one chunk of at most LZWSIZE bytes. The coder
// keeps its dictionary as a first-child / next-sibling trie; the decoder
// keeps, per entry, the prefix code and the last byte, and rebuilds each
// string backwards on a stack.
#include "files/cache1d.h"
#include "files/lzwwork.h"

#include <cstring>

intptr_t lzwbuf1 = 0, lzwbuf2 = 0, lzwbuf3 = 0, lzwbuf4 = 0, lzwbuf5 = 0;
uint8_t lzwbuflock[5] = {0, 0, 0, 0, 0};

// Entries a chunk can create: 256 single bytes plus at most one per input
// byte, with room to spare.
constexpr int32_t LZWENTRIES = 17408;

void lzwlockbuffers()
{
    // Every lock goes up before anything is allocated, so that taking one
    // buffer can never evict another.
    for (int32_t i = 0; i < 5; i++) lzwbuflock[i] = 200;
    if (lzwbuf1 == 0) allocache(&lzwbuf1, LZWENTRIES, &lzwbuflock[0]);
    if (lzwbuf2 == 0) allocache(&lzwbuf2, LZWENTRIES * 2, &lzwbuflock[1]);
    if (lzwbuf3 == 0) allocache(&lzwbuf3, LZWENTRIES * 2, &lzwbuflock[2]);
    if (lzwbuf4 == 0) allocache(&lzwbuf4, LZWSIZE, &lzwbuflock[3]);
    if (lzwbuf5 == 0) allocache(&lzwbuf5, LZWENTRIES, &lzwbuflock[4]);
}

void lzwreleasebuffers()
{
    for (int32_t i = 0; i < 5; i++) lzwbuflock[i] = 1;
}

// compress and uncompress may be called on their own or from inside a stream
// call: they lock what they need and afterwards put the locks back as they
// found them (never to 0, which would let the space go without telling us).
namespace {
struct lzwsession {
    uint8_t saved[5];
    lzwsession()
    {
        memcpy(saved, lzwbuflock, 5);
        lzwlockbuffers();
    }
    ~lzwsession()
    {
        for (int32_t i = 0; i < 5; i++) lzwbuflock[i] = saved[i] != 0 ? saved[i] : 1;
    }
};
}  // namespace

// The 16-bit tables live in cache memory; they are reached byte-wise through
// memcpy so that neither alignment nor aliasing is assumed.
static inline int16_t get16(intptr_t base, int32_t i)
{
    int16_t v;
    memcpy(&v, (const uint8_t *)base + 2 * i, 2);
    return v;
}
static inline void put16(intptr_t base, int32_t i, int16_t v) { memcpy((uint8_t *)base + 2 * i, &v, 2); }

static inline void putle16(uint8_t *p, int32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// ORs the low nbits of code into out at bit position bitcnt, LSB first.
static inline void putcode(uint8_t *out, int32_t bitcnt, int32_t code, int32_t nbits)
{
    uint32_t v = (uint32_t)code << (bitcnt & 7);
    const int32_t last = (bitcnt + nbits - 1) >> 3;
    for (int32_t b = bitcnt >> 3; b <= last; b++, v >>= 8) out[b] |= (uint8_t)v;
}

// Width of the next code: one bit less when the code is known to lie below
// the top half of the current range.
static inline int32_t codewidth(int32_t code, int32_t nextentry, int32_t numbits, int32_t oneupnumbits)
{
    const int32_t half = (oneupnumbits >> 1) - 1;
    return ((code & half) > ((nextentry - 1) & half)) ? numbits - 1 : numbits;
}

int32_t compress(const uint8_t *lzwinbuf, int32_t uncompleng, uint8_t *lzwoutbuf)
{
    if (uncompleng < 0 || uncompleng > LZWSIZE) return -1;
    if (uncompleng == 0) {
        putle16(&lzwoutbuf[0], 0);
        putle16(&lzwoutbuf[2], 0);
        return 4;
    }
    lzwsession session;
    uint8_t *entrybyte = (uint8_t *)lzwbuf1;
    for (int32_t i = 0; i < 256; i++) {
        entrybyte[i] = (uint8_t)i;
        put16(lzwbuf2, i, -1);
        put16(lzwbuf3, i, -1);
    }
    memset(lzwoutbuf, 0, (size_t)((uncompleng + 18) >> 2) * 4);

    int32_t addrcnt = 256, bitcnt = 32, numbits = 8, oneupnumbits = 256;
    int32_t bytecnt1 = 0;
    int32_t addr;
    do {
        addr = lzwinbuf[bytecnt1];
        uint8_t stopbyte = 0;  // the byte that ends the match; 0 past the input
        for (;;) {
            bytecnt1++;
            if (bytecnt1 == uncompleng) {
                stopbyte = 0;
                break;
            }
            stopbyte = lzwinbuf[bytecnt1];
            int32_t child = get16(lzwbuf2, addr);
            if (child < 0) {
                put16(lzwbuf2, addr, (int16_t)addrcnt);
                break;
            }
            while (entrybyte[child] != stopbyte) {
                const int32_t sibling = get16(lzwbuf3, child);
                if (sibling < 0) {
                    put16(lzwbuf3, child, (int16_t)addrcnt);
                    child = -1;
                    break;
                }
                child = sibling;
            }
            if (child < 0) break;
            addr = child;
        }
        entrybyte[addrcnt] = stopbyte;
        put16(lzwbuf2, addrcnt, -1);
        put16(lzwbuf3, addrcnt, -1);

        const int32_t w = codewidth(addr, addrcnt, numbits, oneupnumbits);
        putcode(lzwoutbuf, bitcnt, addr, w);
        bitcnt += w;

        addrcnt++;
        if (addrcnt > oneupnumbits) {
            numbits++;
            oneupnumbits <<= 1;
        }
    } while (bytecnt1 < uncompleng && bitcnt < (uncompleng << 3));

    // The last code goes out once more; it is never read back.
    const int32_t w = codewidth(addr, addrcnt, numbits, oneupnumbits);
    putcode(lzwoutbuf, bitcnt, addr, w);
    bitcnt += w;

    const int32_t compleng = (bitcnt + 7) >> 3;
    putle16(&lzwoutbuf[0], uncompleng);
    if (compleng < uncompleng) {
        putle16(&lzwoutbuf[2], addrcnt);
        return compleng;
    }
    putle16(&lzwoutbuf[2], 0);
    memcpy(&lzwoutbuf[4], lzwinbuf, (size_t)uncompleng);
    return uncompleng + 4;
}

int32_t lzwdecode(const uint8_t *lzwinbuf, int32_t compleng, uint8_t *out, bool *wellformed)
{
    *wellformed = false;
    if (compleng < 4) return 0;
    bool good = true;
    const int32_t u = lzwinbuf[0] | (lzwinbuf[1] << 8);
    const int32_t s = lzwinbuf[2] | (lzwinbuf[3] << 8);
    int32_t ucap = u;
    if (ucap > LZWSIZE) {
        ucap = LZWSIZE;
        good = false;
    }

    int32_t outpos = 0;
    if (s == 0) {
        outpos = compleng - 4 < ucap ? compleng - 4 : ucap;
        memcpy(out, &lzwinbuf[4], (size_t)outpos);
        if (compleng != u + 4) good = false;
    } else {
        int32_t send = s;
        if (send <= 256 || send > LZWENTRIES) {
            good = false;
            if (send > LZWENTRIES) send = LZWENTRIES;
        }
        uint8_t *stack = (uint8_t *)lzwbuf1;
        uint8_t *lastbyte = (uint8_t *)lzwbuf2;
        const int64_t bitlimit = (int64_t)compleng * 8;
        int32_t currstr = 256, bitcnt = 32, numbits = 8, oneupnumbits = 256;
        while (currstr < send) {
            uint32_t word = 0;
            for (int32_t b = 3; b >= 0; b--) {
                const int32_t at = (bitcnt >> 3) + b;
                word = (word << 8) | (at < compleng ? lzwinbuf[at] : 0u);
            }
            int32_t code = (int32_t)((word >> (bitcnt & 7)) & ((1u << numbits) - 1));
            const int32_t half = (oneupnumbits >> 1) - 1;
            int32_t w = numbits;
            if ((code & half) > ((currstr - 1) & half)) {
                code &= half;
                w--;
            }
            if (bitcnt + w > bitlimit || code >= currstr) {
                good = false;
                break;
            }
            bitcnt += w;
            put16(lzwbuf3, currstr, (int16_t)code);

            // Every prefix is below its own entry, so the chain ends within
            // currstr - 256 steps; the stack bound is a second fence.
            int32_t sp = 0;
            while (code >= 256 && sp < LZWENTRIES) {
                stack[sp++] = lastbyte[code];
                code = get16(lzwbuf3, code);
            }
            if (code >= 256 || outpos + 1 + sp > ucap) {
                good = false;
                break;
            }
            out[outpos++] = (uint8_t)code;
            while (sp > 0) out[outpos++] = stack[--sp];
            lastbyte[currstr - 1] = (uint8_t)code;
            lastbyte[currstr] = (uint8_t)code;

            currstr++;
            if (currstr > oneupnumbits) {
                numbits++;
                oneupnumbits <<= 1;
            }
        }
    }
    if (outpos < ucap) {
        memset(&out[outpos], 0, (size_t)(ucap - outpos));
        good = false;
    }
    *wellformed = good;
    return ucap;
}

int32_t uncompress(const uint8_t *lzwinbuf, int32_t compleng, uint8_t *lzwoutbuf)
{
    lzwsession session;
    bool good;
    const int32_t u = lzwdecode(lzwinbuf, compleng, lzwoutbuf, &good);
    return good ? u : -1;
}
