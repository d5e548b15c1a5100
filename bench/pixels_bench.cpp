// Throughput of the pixel primitives over a 640 x 480 frame. Each iteration
// draws the frame's worth of pixels twice: once with the primitive and once
// (first or second in turn) with the baseline, a plain textured-column fill of the same number of
// pixels written here without any of the primitives' state. Both are timed
// in the same iteration, so they share the machine's noise; the counters
// give nanoseconds per pixel of both and their ratio.
#include "bench/measure.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/render/pixels/a.h"
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "platform/sdl_driver.h"

namespace {

// PIXELS is the divisor measure() passes on, so a draw has to cover all 640 x 480 = 307200 pixels
// or its per-pixel figures come out wrong. W also has to stay a multiple of 4, because columns4
// takes four columns at a time.
constexpr int32_t W = 640, H = 480, PIXELS = W * H;
constexpr int32_t TILEBITS = 6, TILE = 1 << TILEBITS;  // 64 x 64

// Engine globals keep raw pointers into these vectors once the constructor has run, so they must
// not be resized or freed while a benchmark can still draw.
struct scene {
    std::vector<uint8_t> frame, tile, shades, trans;
    std::vector<intptr_t> slopal;
    scene() : frame(PIXELS), tile(TILE * TILE), shades(32 * 256), trans(65536), slopal(H + 1)
    {
        loadtables();  // reciptable, for the sloped planes
        uint32_t s = 12345;
        // The fixed seed gives the same texels on each run, so the masked primitives meet the same
        // pattern of gaps and their timings stay comparable.
        for (uint8_t &t : tile) {
            s = s * 1103515245u + 12345u;
            t = (uint8_t)(s >> 24);
            if ((s >> 8 & 7) == 0) t = 255;  // one texel in eight see-through
        }
        // Row r scales an index by (32 - r) / 32: index 200 stays 200 in row 0, becomes 100 in row
        // 16 and 6 in row 31.
        for (int32_t r = 0; r < 32; r++)
            for (int32_t c = 0; c < 256; c++) shades[r * 256 + c] = (uint8_t)(c * (32 - r) / 32);
        // A blend is the mean of two indices, 100 and 50 giving 75; the largest, 255 and 255,
        // gives 255 and still fits the byte.
        for (int32_t i = 0; i < 256; i++)
            for (int32_t j = 0; j < 256; j++) trans[i * 256 + j] = (uint8_t)((i + j) >> 1);
        for (int32_t i = 0; i <= H; i++) slopal[i] = (intptr_t)&shades[(i & 31) * 256];

        // The engine's frame variables are pointed at a plain memory buffer, so no video mode is
        // needed. Rows are packed without padding, which is why the pitch equals W.
        frameplace = (intptr_t)frame.data();
        bytesperline = W;
        xdim = W;
        ydim = H;
        for (int32_t y = 0; y <= H; y++) ylookup[y] = y * W;
        setvlinebpl(W);
        fixtransluscence(trans.data());
        settransnormal();
        setpalookupaddress(shades.data());
    }
    uint8_t *at(int32_t x, int32_t y) { return frame.data() + y * W + x; }
    // The tile is stored column after column, and x wraps at 64: column 70 is column 6, at offset
    // 384.
    const uint8_t *texcolumn(int32_t x) const { return tile.data() + (x & (TILE - 1)) * TILE; }
    // Sixteen neighbours share a shade row and the rows repeat after 512: x = 40 gives row 2, x =
    // 512 row 0 again.
    const uint8_t *shade(int32_t x) const { return shades.data() + ((x >> 4) & 31) * 256; }
};

scene &thescene()
{
    // Built on the first call and kept until the program exits, so the engine's pointers into it
    // stay valid from one benchmark to the next.
    static scene s;
    return s;
}

// Per-column steps that differ a little, as a wall's do.
uint32_t colstep(int32_t x) { return (1u << 25) + (uint32_t)x * 977u; }

// Kept out of line so that each benchmark times the same compiled loop instead of a copy optimised
// for its caller.
__attribute__((noinline)) void baseline(scene &s)
{
    for (int32_t x = 0; x < W; x++) {
        const uint8_t *tex = s.texcolumn(x), *pal = s.shade(x);
        uint8_t *p = s.at(x, 0);
        uint32_t v = (uint32_t)x << 20, inc = colstep(x);
        for (int32_t y = 0; y < H; y++) {
            // The top six bits of v pick the texel, so a step of 1 << 25 is half a texel per row,
            // and unsigned overflow wraps v from texel 63 to texel 0 without a mask.
            p[(intptr_t)y * W] = pal[tex[v >> (32 - TILEBITS)]];
            v += inc;
        }
    }
}

template <typename F>
void measure(benchmark::State &state, F draw)
{
    scene &s = thescene();
    measurepair(
        state, PIXELS, [&] { baseline(s); }, [&] { draw(s); });
}

// ---- columns ------------------------------------------------------------------

template <uint32_t (*draw1)(int32_t, const uint8_t *, int32_t, uint32_t, const uint8_t *, uint8_t *)>
void columns1(scene &s)
{
    for (int32_t x = 0; x < W; x++)
        draw1((int32_t)colstep(x), s.shade(x), H - 1, (uint32_t)x << 20, s.texcolumn(x), s.at(x, 0));
}

template <void (*draw4)(int32_t, uint8_t *)>
void columns4(scene &s)
{
    for (int32_t x = 0; x < W; x += 4) {
        // draw4 takes just a count and an address; the rest of the state of its four columns
        // travels in these global arrays. They are refilled for each group, so nothing left by the
        // previous call carries over.
        for (int32_t k = 0; k < 4; k++) {
            bufplce[k] = s.texcolumn(x + k);
            palookupoffse[k] = s.shade(x + k);
            vince[k] = (int32_t)colstep(x + k);
            vplce[k] = (uint32_t)(x + k) << 20;
        }
        draw4(H, s.at(x, 0));
    }
}

void vline1(benchmark::State &state)
{
    // The shift of 26 leaves a six-bit texel index, 0 to 63. It is set once here, outside the
    // timed part.
    setupvlineasm(32 - TILEBITS);
    measure(state, columns1<vlineasm1>);
}
void mvline1(benchmark::State &state)
{
    setupmvlineasm(32 - TILEBITS);
    measure(state, columns1<mvlineasm1>);
}
void tvline1(benchmark::State &state)
{
    setuptvlineasm(32 - TILEBITS);
    measure(state, columns1<tvlineasm1>);
}
void vline4(benchmark::State &state)
{
    setupvlineasm(32 - TILEBITS);
    measure(state, columns4<vlineasm4>);
}
void mvline4(benchmark::State &state)
{
    setupmvlineasm(32 - TILEBITS);
    measure(state, columns4<mvlineasm4>);
}

void tvline2(benchmark::State &state)
{
    measure(state, [](scene &s) {
        for (int32_t x = 0; x < W; x += 2) {
            setuptvlineasm2(32 - TILEBITS, s.shade(x), s.shade(x + 1));
            asm1 = (int32_t)colstep(x + 1);
            asm2 = (intptr_t)s.at(x + 1, H - 1);
            tvlineasm2((uint32_t)(x + 1) << 20, (int32_t)colstep(x), s.texcolumn(x), s.texcolumn(x + 1),
                       (uint32_t)x << 20, s.at(x, 0));
        }
    });
}

// ---- spans --------------------------------------------------------------------

// The tile's 64 x 64 texels, also read as 128 x 32: a shape without a
// loop of its own.
template <int32_t XBITS, int32_t YBITS>
void hline4(benchmark::State &state)
{
    static_assert(XBITS + YBITS == 2 * TILEBITS);
    sethlinesizes(XBITS, YBITS, thescene().tile.data());
    measure(state, [](scene &s) {
        for (int32_t y = 0; y < H; y++) {
            asm1 = (int32_t)(colstep(y) << 1);
            asm2 = (int32_t)colstep(y + 7);
            hlineasm4(W - 1, 0, ((y >> 4) & 31) << 8, (uint32_t)y << 22, (uint32_t)y << 23, s.at(W - 1, y));
        }
    });
}

template <void (*setshift)(int32_t, int32_t),
          void (*span)(const uint8_t *, uint32_t, int32_t, int32_t, uint32_t, uint8_t *)>
void spans(benchmark::State &state)
{
    setshift(TILEBITS, TILEBITS);
    measure(state, [](scene &s) {
        for (int32_t y = 0; y < H; y++) {
            asm1 = (int32_t)(colstep(y) << 1);
            asm2 = (int32_t)colstep(y + 7);
            // Unlike hlineasm4, these spans get the shade row as a pointer, through asm3, and
            // start from the row's left end with the count in the upper 16 bits.
            asm3 = (intptr_t)s.shade(y);
            span(s.tile.data(), (uint32_t)y << 23, (W - 1) << 16, 0, (uint32_t)y << 22, s.at(0, y));
        }
    });
}
void mhlinebench(benchmark::State &state) { spans<msethlineshift, mhline>(state); }
void thlinebench(benchmark::State &state) { spans<tsethlineshift, thline>(state); }

// Rotated rows walk the tile backwards by whole steps and borrows; the
// source starts at the far end so that every read stays in the tile.
template <void (*setup)(int32_t, int32_t, int32_t, const uint8_t *, int32_t),
          void (*row)(int32_t, const uint8_t *, int32_t, uint32_t, uint32_t, uint8_t *)>
void rotatedrows(benchmark::State &state)
{
    setup((int32_t)0x9E3779B9u, (int32_t)0x7F4A7C15u, 0, thescene().shades.data(), 1);
    measure(state, [](scene &s) {
        for (int32_t y = 0; y < H; y++)
            row(W, s.tile.data() + TILE * TILE - 1, ((y >> 4) & 31) << 8, (uint32_t)y << 24, (uint32_t)y << 20,
                s.at(W, y));
    });
}
void rhlinebench(benchmark::State &state) { rotatedrows<setuprhlineasm4, rhlineasm4>(state); }
void rmhlinebench(benchmark::State &state) { rotatedrows<setuprmhlineasm4, rmhlineasm4>(state); }

// ---- sloped planes ----------------------------------------------------------------

void slopebench(benchmark::State &state)
{
    asm1 = -(1 << 12);
    setupslopevlin(TILEBITS | (TILEBITS << 8), thescene().tile.data(), -W);
    globalx3 = 1 << 12;
    globaly3 = 1 << 11;
    measure(state, [](scene &s) {
        for (int32_t x = 0; x < W; x++) {
            asm3 = (1 << 22) + x * 64;
            slopevlin(s.at(x, H - 1), 1 << 11, &s.slopal[H - 1], H, (uint32_t)x << 24, (uint32_t)x << 21);
        }
    });
}

// ---- sprite columns ----------------------------------------------------------------

// Steps of about 0.9 texel down the column and a slow drift across it; the
// source runs within one tile of 64 x 64 for every column's 481 rows.
template <void (*setup)(const uint8_t *, int32_t, int32_t, int32_t, int32_t),
          void (*col)(int32_t, uint32_t, int32_t, uint32_t, const uint8_t *, uint8_t *)>
void spritecolumns(benchmark::State &state)
{
    setup(thescene().shades.data() + 256 * 4, 0, 0x00800000, TILE / 8, 0x0000E000);
    measure(state, [](scene &s) {
        for (int32_t x = 0; x < W; x++) col(0, (uint32_t)x << 16, H + 1, (uint32_t)x << 24, s.tile.data(), s.at(x, 0));
    });
}
void spritevbench(benchmark::State &state) { spritecolumns<setupspritevline, spritevline>(state); }
void mspritevbench(benchmark::State &state) { spritecolumns<msetupspritevline, mspritevline>(state); }
void tspritevbench(benchmark::State &state) { spritecolumns<tsetupspritevline, tspritevline>(state); }

}  // namespace

#define PIXELBENCH(f) BENCHMARK(f)->UseManualTime()->Unit(benchmark::kMicrosecond)
PIXELBENCH(vline1)->Name("vlineasm1");
PIXELBENCH(vline4)->Name("vlineasm4");
PIXELBENCH(mvline1)->Name("mvlineasm1");
PIXELBENCH(mvline4)->Name("mvlineasm4");
PIXELBENCH(tvline1)->Name("tvlineasm1");
PIXELBENCH(tvline2)->Name("tvlineasm2");
PIXELBENCH((hline4<TILEBITS, TILEBITS>))->Name("hlineasm4");
PIXELBENCH((hline4<7, 5>))->Name("hlineasm4_128x32");
PIXELBENCH(mhlinebench)->Name("mhline");
PIXELBENCH(thlinebench)->Name("thline");
PIXELBENCH(rhlinebench)->Name("rhlineasm4");
PIXELBENCH(rmhlinebench)->Name("rmhlineasm4");
PIXELBENCH(slopebench)->Name("slopevlin");
PIXELBENCH(spritevbench)->Name("spritevline");
PIXELBENCH(mspritevbench)->Name("mspritevline");
PIXELBENCH(tspritevbench)->Name("tspritevline");

BENCHMARK_MAIN();
