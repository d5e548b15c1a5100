// Nothing in a frame allocates: the view of every built board at two frame
// sizes, with sky, slopes, masked and translucent floors, a mirror, a view
// into a tile, a new aspect and the page flip. Every operator new of the
// program and every malloc, calloc and realloc of the engine's own code
// (redirected here at link time, with free beside them) is counted while a
// frame is being made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/engine.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int32_t> allocations{0};
void note()
{
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void *__real_malloc(size_t n);
void *__real_calloc(size_t n, size_t m);
void *__real_realloc(void *p, size_t n);
void __real_free(void *p);
void __wrap_free(void *p) { __real_free(p); }
void *__wrap_malloc(size_t n)
{
    note();
    return __real_malloc(n);
}
void *__wrap_calloc(size_t n, size_t m)
{
    note();
    return __real_calloc(n, m);
}
void *__wrap_realloc(void *p, size_t n)
{
    note();
    return __real_realloc(p, n);
}
}

void *operator new(size_t n)
{
    note();
    if (void *p = __real_malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void *operator new[](size_t n) { return operator new(n); }
void operator delete(void *p) noexcept { __real_free(p); }
void operator delete[](void *p) noexcept { __real_free(p); }
void operator delete(void *p, size_t) noexcept { operator delete(p); }
void operator delete[](void *p, size_t) noexcept { operator delete(p); }

using namespace view;

namespace {

class Frames : public ViewTest {
protected:
    // One whole frame of the given view, counted; the frame is returned to
    // the screen's window afterwards.
    int32_t frame(int32_t x, int32_t y, int32_t z, int32_t ang, int32_t horiz, int32_t sect)
    {
        allocations.store(0);
        counting.store(true);
        drawrooms(x, y, z, (int16_t)ang, horiz, (int16_t)sect);
        // The same view through a mirror on the eye sector's first wall.
        int32_t tx = 0, ty = 0;
        int16_t tang = 0;
        preparemirror(x, y, z, (int16_t)ang, horiz, sector[sect].wallptr, (int16_t)sect, &tx, &ty, &tang);
        drawrooms(tx, ty, z, tang, horiz, (int16_t)(sect + MAXSECTORS));
        completemirror();
        // Into a tile and back, at a new aspect, then the page flip.
        setviewtotile(100, 64, 48);
        drawrooms(x, y, z, (int16_t)ang, horiz, (int16_t)sect);
        setviewback();
        setaspect(52000, 70000);
        drawrooms(x, y, z, (int16_t)ang, horiz, (int16_t)sect);
        setaspect(65536, yxaspect);
        clearview(0);
        nextpage();
        counting.store(false);
        return allocations.load();
    }
};

}  // namespace

TEST_F(Frames, NothingAllocatesWhileAFrameIsMade)
{
    // The counter itself counts.
    counting.store(true);
    allocations.store(0);
    int *volatile n = new int(1);
    delete n;
    void *volatile m = malloc(16);
    free(m);
    counting.store(false);
    ASSERT_EQ(allocations.load(), 2) << "operator new and malloc are counted";

    const char *boards[] = {"room.map", "slope.map", "pillar.map", "cinderholt.map", "stress.map"};
    for (const int32_t w : {320, 1024}) {
        start(w, w * 3 / 4);
        ASSERT_NE(allocatepermanenttile(100, 64, 48), 0);
        for (const char *b : boards) {
            std::string name = b;
            int32_t sx, sy, sz;
            int16_t sang, ssect;
            ASSERT_EQ(loadboard(name.data(), &sx, &sy, &sz, &sang, &ssect), 0) << b;
            for (const int32_t turn : {0, 700, 1400})
                EXPECT_EQ(frame(sx, sy, sz, (sang + turn) & 2047, 100, ssect), 0)
                    << b << " at " << w << " wide, turned by " << turn;
        }
    }
}
