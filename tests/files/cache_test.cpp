// The cache allocator: placement, eviction by lock cost, aging, freeing and
// the fatal reports.
#include "files/cache1d.h"
#include "filetest.h"

#include <cinttypes>
#include <random>

namespace {

constexpr int32_t MEG = 1 << 20;
alignas(16) uint8_t pool[MEG];

// The table tiles the block: lengths positive multiples of 16 summing to the
// size, and every block in use is where its owner's pointer says.
void checktable()
{
    ASSERT_GE(cacnum, 1);
    int64_t at = 0;
    for (int32_t i = 0; i < cacnum; i++) {
        SCOPED_TRACE(i);
        ASSERT_GT(cac[i].leng, 0);
        ASSERT_EQ(cac[i].leng % 16, 0);
        ASSERT_NE(cac[i].lock, nullptr);
        if (*cac[i].lock != 0) {
            ASSERT_NE(cac[i].hand, nullptr);
            ASSERT_EQ(*cac[i].hand, cachestart + (intptr_t)at);
        }
        at += cac[i].leng;
    }
    ASSERT_EQ(at, cachesize);
}

std::string dumpline(int32_t i, intptr_t ptr, int32_t leng, int32_t lock)
{
    char buf[128];
    snprintf(buf, sizeof buf, "%d- ptr: 0x%lx, leng: %d, lock: %d\n", (int)i, (unsigned long)ptr, (int)leng, (int)lock);
    return buf;
}

std::string dumptail(int32_t size, int32_t num, int32_t sum, const char *message)
{
    char buf[256];
    snprintf(buf, sizeof buf, "Cachesize = %d\nCacnum = %d\nCache length sum = %d\nERROR: %s", (int)size, (int)num,
             (int)sum, message);
    return buf;
}

bool endswith(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

using Cache = filetest;

TEST_F(Cache, PlacementFromTheStart)
{
    initcache((intptr_t)pool, MEG);
    EXPECT_EQ(lockrecip[1], (1 << 28) / 199);
    EXPECT_EQ(lockrecip[199], 1 << 28);
    intptr_t a = 0, b = 0;
    uint8_t la = 1, lb = 1;
    allocache(&a, 100, &la);
    EXPECT_EQ(a, cachestart);
    ASSERT_EQ(cacnum, 2);
    EXPECT_EQ(cac[0].leng, 112);
    EXPECT_EQ(cac[1].leng, MEG - 112);
    EXPECT_EQ(*cac[1].lock, 0);
    allocache(&b, 100, &lb);
    EXPECT_EQ(b, cachestart + 112);
    EXPECT_EQ(cacnum, 3);
    EXPECT_EQ(cachecount, 2);
    checktable();

    // The whole block in one piece leaves no free entry.
    initcache((intptr_t)pool, MEG);
    intptr_t c = 0;
    allocache(&c, MEG, &la);
    EXPECT_EQ(c, cachestart);
    EXPECT_EQ(cacnum, 1);
    checktable();

    // An empty request still takes 16 bytes, so no entry has length 0.
    initcache((intptr_t)pool, MEG);
    allocache(&c, 0, &la);
    EXPECT_EQ(cac[0].leng, 16);
    checktable();
}

TEST_F(Cache, EvictsTheCheapestLock)
{
    // Two equal blocks fill the cache; whichever order they lie in, the new
    // block replaces the one with lock 1 and its owner's pointer is nulled.
    for (bool cheapfirst : {true, false}) {
        SCOPED_TRACE(cheapfirst);
        initcache((intptr_t)pool, 2048);
        intptr_t cheap = 0, dear = 0, fresh = 0;
        uint8_t lcheap = 1, ldear = 199, lfresh = 5;
        if (cheapfirst) {
            allocache(&cheap, 1024, &lcheap);
            allocache(&dear, 1024, &ldear);
        } else {
            allocache(&dear, 1024, &ldear);
            allocache(&cheap, 1024, &lcheap);
        }
        const intptr_t where = cheap, deartoo = dear;
        allocache(&fresh, 1024, &lfresh);
        EXPECT_EQ(fresh, where);
        EXPECT_EQ(cheap, 0);
        EXPECT_EQ(dear, deartoo);
        EXPECT_EQ(cacnum, 2);
        checktable();
    }

    // Across several blocks the costs add up: two lock-100 blocks of 512
    // (2 x 41) are cheaper to lose than one lock-150 block of 1024 (83).
    initcache((intptr_t)pool, 2048);
    intptr_t p[3] = {}, n = 0;
    uint8_t l[3] = {100, 100, 150}, ln = 1;
    allocache(&p[0], 512, &l[0]);
    allocache(&p[1], 512, &l[1]);
    allocache(&p[2], 1024, &l[2]);
    allocache(&n, 1024, &ln);
    EXPECT_EQ(n, cachestart);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], cachestart + 1024);
    // and with the locks the other way round the single block goes.
    initcache((intptr_t)pool, 2048);
    uint8_t m[3] = {150, 150, 100};
    allocache(&p[0], 512, &m[0]);
    allocache(&p[1], 512, &m[1]);
    allocache(&p[2], 1024, &m[2]);
    allocache(&n, 1024, &ln);
    EXPECT_EQ(n, cachestart + 1024);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[0], cachestart);
    checktable();
}

TEST_F(Cache, LockZeroIsReusedWithoutTellingTheOwner)
{
    initcache((intptr_t)pool, 2048);
    intptr_t a = 0, b = 0, c = 0;
    uint8_t la = 7, lb = 255, lc = 3;
    allocache(&a, 1024, &la);
    allocache(&b, 1024, &lb);
    const intptr_t olda = a;
    la = 0;
    allocache(&c, 512, &lc);
    EXPECT_EQ(c, olda);
    EXPECT_EQ(a, olda);  // not cleared
    // The rest of the old block became a free entry before the locked one.
    ASSERT_EQ(cacnum, 3);
    EXPECT_EQ(cac[1].leng, 512);
    EXPECT_EQ(cac[1].lock, &zerochar);
    checktable();
}

TEST_F(Cache, LocksOf200AndAboveAreNeverEvicted)
{
    initcache((intptr_t)pool, 4096);
    intptr_t p[4] = {}, n = 0;
    uint8_t l[4] = {200, 255, 2, 230}, ln = 1;
    for (int32_t i = 0; i < 4; i++) allocache(&p[i], 1024, &l[i]);
    allocache(&n, 1000, &ln);
    EXPECT_EQ(n, cachestart + 2048);
    EXPECT_EQ(p[2], 0);
    EXPECT_NE(p[0], 0);
    EXPECT_NE(p[1], 0);
    EXPECT_NE(p[3], 0);
    checktable();
    // No room that avoids the permanent blocks: a block spanning two slots.
    const intptr_t p0 = p[0], p1 = p[1], p3 = p[3];
    const exitoutput r = expectexit(noroomstatus, [&] {
        intptr_t big = 0;
        allocache(&big, 2048, &ln);
    });
    const std::string expect = dumpline(0, p0, 1024, 200) + dumpline(1, p1, 1024, 255) + dumpline(2, n, 1008, 1) +
                               dumpline(3, 0, 16, 0) + dumpline(4, p3, 1024, 230) +
                               dumptail(4096, 5, 4096, "CACHE SPACE ALL LOCKED UP!\n");
    EXPECT_EQ(r.out, expect);
}

TEST_F(Cache, FatalReports)
{
    initcache((intptr_t)pool, 1024);
    intptr_t a = 0;
    uint8_t la = 5;
    allocache(&a, 256, &la);
    const std::string table = dumpline(0, a, 256, 5) + dumpline(1, 0, 768, 0);

    struct {
        const char *what;
        int32_t bytes;
        uint8_t lock;
        std::string head, message;
    } cases[] = {
        {"too big", 1025, 5, "", "BUFFER TOO BIG TO FIT IN CACHE!\n"},
        {"rounding overflow", 0x7ffffff9, 5, "", "BUFFER TOO BIG TO FIT IN CACHE!\n"},
        {"negative", -5, 9, "", "BUFFER TOO BIG TO FIT IN CACHE!\n"},
        {"lock 0", 16, 0, "", "ALLOCACHE CALLED WITH LOCK OF 0!\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        intptr_t h = 0;
        uint8_t lock = c.lock;
        const exitoutput r = expectexit(noroomstatus, [&] { allocache(&h, c.bytes, &lock); });
        std::string head;
        if (c.message[0] == 'B') {
            char buf[128];
            const int32_t rounded = c.bytes < 0 ? c.bytes : (int32_t)(((uint32_t)c.bytes + 15) & ~15u);
            snprintf(buf, sizeof buf, "Cachesize: 1024\n*Newhandle: 0x%lx, Newbytes: %ld, *Newlock: %d\n",
                     (unsigned long)(uintptr_t)&h, (long)rounded, (int)c.lock);
            head = buf;
        }
        EXPECT_EQ(r.out, head + table + dumptail(1024, 2, 1024, c.message.c_str()));
        EXPECT_EQ(r.err, "");
    }

    // An uninitialised cache has no room at all.
    cacnum = 0;
    const exitoutput r = expectexit(noroomstatus, [&] { allocache(&a, 16, &la); });
    EXPECT_EQ(r.out, dumptail(1024, 0, 0, "CACHE SPACE ALL LOCKED UP!\n"));
}

TEST_F(Cache, TooManyObjects)
{
    static intptr_t owners[MAXCACHEOBJECTS];
    initcache((intptr_t)pool, MAXCACHEOBJECTS * 16 + 32);
    uint8_t lock = 255;
    for (int32_t i = 0; i < MAXCACHEOBJECTS - 1; i++) allocache(&owners[i], 16, &lock);
    ASSERT_EQ(cacnum, MAXCACHEOBJECTS);
    checktable();
    const exitoutput r = expectexit(noroomstatus, [&] { allocache(&owners[MAXCACHEOBJECTS - 1], 16, &lock); });
    EXPECT_TRUE(endswith(r.out, "Cacnum = 9216\nCache length sum = " + std::to_string(MAXCACHEOBJECTS * 16) +
                                    "\nERROR: Too many objects in cache! (cacnum > MAXCACHEOBJECTS)\n"))
        << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
    // The new block was placed before the table ran out.
    EXPECT_NE(r.out.find(dumpline(9215, cachestart + 9215 * 16, 16, 255)), std::string::npos);
}

TEST_F(Cache, AgingWalksBackwardsOneEntryAtATime)
{
    initcache((intptr_t)pool, 4 * 1024);
    intptr_t p[4] = {};
    uint8_t l[4] = {5, 200, 255, 3};
    for (int32_t i = 0; i < 4; i++) allocache(&p[i], 1024, &l[i]);
    ASSERT_EQ(cacnum, 4);

    // Fewer than 16 entries: one visit a call, starting with the last.
    struct {
        int32_t calls;
        uint8_t a, d;
    } after[] = {{1, 5, 2}, {3, 5, 2}, {4, 4, 2}, {5, 4, 1}, {8, 3, 1}, {12, 2, 1}, {16, 1, 1}, {40, 1, 1}};
    int32_t done = 0;
    for (const auto &s : after) {
        while (done < s.calls) {
            agecache();
            done++;
        }
        SCOPED_TRACE(s.calls);
        EXPECT_EQ(l[0], s.a);
        EXPECT_EQ(l[3], s.d);
        EXPECT_EQ(l[1], 200);
        EXPECT_EQ(l[2], 255);
    }
    EXPECT_EQ(zerochar, 0);

    // With 32 entries each call visits 32 / 16 + 1 = 3 of them.
    initcache((intptr_t)pool, 32 * 16);
    static intptr_t q[32];
    static uint8_t lq[32];
    for (int32_t i = 0; i < 32; i++) {
        lq[i] = 50;
        allocache(&q[i], 16, &lq[i]);
    }
    ASSERT_EQ(cacnum, 32);
    agecache();
    for (int32_t i = 0; i < 32; i++) EXPECT_EQ(lq[i], i >= 29 ? 49 : 50) << i;
    agecache();
    for (int32_t i = 0; i < 32; i++) EXPECT_EQ(lq[i], i >= 26 ? 49 : 50) << i;
}

TEST_F(Cache, SuckcacheFreesAndMerges)
{
    initcache((intptr_t)pool, 3 * 1024);
    intptr_t a = 0, b = 0, c = 0;
    uint8_t la = 9, lb = 9, lc = 9;
    allocache(&a, 1024, &la);
    allocache(&b, 1024, &lb);
    allocache(&c, 1024, &lc);
    const intptr_t pa = a, pb = b, pc = c;

    // An address no block starts at changes nothing.
    suckcache(pa + 16);
    suckcache(0);
    EXPECT_EQ(cacnum, 3);
    EXPECT_EQ(a, pa);

    suckcache(pb);  // both neighbours in use: freed, no merge
    EXPECT_EQ(b, 0);
    ASSERT_EQ(cacnum, 3);
    EXPECT_EQ(*cac[1].lock, 0);
    EXPECT_EQ(cac[1].hand, nullptr);
    checktable();

    suckcache(pc);  // merges into the free entry before it
    EXPECT_EQ(c, 0);
    ASSERT_EQ(cacnum, 2);
    EXPECT_EQ(cac[1].leng, 2048);
    checktable();

    suckcache(pa);  // merges with the free entry after it
    EXPECT_EQ(a, 0);
    ASSERT_EQ(cacnum, 1);
    EXPECT_EQ(cac[0].leng, 3072);
    checktable();

    // A block whose owner already gave it up (lock 0) keeps the pointer.
    allocache(&a, 1024, &la);
    la = 0;
    suckcache(a);
    EXPECT_EQ(a, cachestart);
    EXPECT_EQ(cacnum, 1);
}

TEST_F(Cache, RandomSequenceKeepsTheTableSound)
{
    // Owner i's pointer and lock live at own[i] and lk[i]. An owner that lets
    // go by setting its lock to 0 is never told about its block again, so it
    // moves on to fresh variables and leaves the old ones to the cache.
    constexpr int32_t OWNERS = 96, STEPS = 4000;
    static intptr_t ownstore[OWNERS + STEPS];
    static uint8_t lkstore[OWNERS + STEPS];
    intptr_t *own[OWNERS];
    uint8_t *lk[OWNERS];
    int32_t next = 0;
    for (int32_t i = 0; i < OWNERS; i++, next++) {
        own[i] = &ownstore[next];
        lk[i] = &lkstore[next];
    }
    initcache((intptr_t)pool, 256 * 1024);
    std::mt19937 rng(12345);
    int32_t permanent = 0;
    for (int32_t step = 0; step < STEPS; step++) {
        const int32_t i = (int32_t)(rng() % OWNERS);
        const uint32_t op = rng() % 10;
        if (op < 6) {
            if (*own[i] != 0) continue;
            // Keep the permanent blocks few enough never to lock the cache up.
            uint8_t lock = (uint8_t)(1 + rng() % 199);
            if (rng() % 16 == 0 && permanent < 8) {
                lock = (uint8_t)(200 + rng() % 56);
                permanent++;
            }
            *lk[i] = lock;
            allocache(own[i], (int32_t)(1 + rng() % 20000), lk[i]);
        } else if (op < 8) {
            if (*own[i] == 0) continue;
            if (*lk[i] >= 200) permanent--;
            suckcache(*own[i]);
            EXPECT_EQ(*own[i], 0);
            *own[i] = 0;
        } else if (op == 8) {
            agecache();
        } else if (*own[i] != 0 && *lk[i] < 200) {
            *lk[i] = 0;
            own[i] = &ownstore[next];
            lk[i] = &lkstore[next];
            next++;
        }
        ASSERT_NO_FATAL_FAILURE(checktable()) << "step " << step;
        // An owner still holding a pointer has its block in the table, at
        // that place (checktable), and nowhere else.
        for (int32_t k = 0; k < OWNERS; k++) {
            if (*own[k] == 0) continue;
            int32_t found = 0;
            for (int32_t e = 0; e < cacnum; e++) found += cac[e].hand == own[k];
            ASSERT_EQ(found, 1) << "owner " << k << " step " << step;
        }
    }
    EXPECT_GT(cachecount, 1000);
}

}  // namespace
