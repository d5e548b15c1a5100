// Four lanes of 32-bit texture coordinates for the loops that form several
// texel indices at once. GCC lowers the vector arithmetic to SIMD where the
// target has it and to scalar code elsewhere; the lanes wrap modulo 2^32
// exactly like scalar coordinates, so either way gives the same texels.
#pragma once
#include <cstdint>

typedef uint32_t lanes4 __attribute__((vector_size(16)));

// Whether the target computes lanes4 in SIMD registers. Where it does not,
// the lowered lanes go through memory and cost more than one pixel at a
// time, so the loops keep their scalar form there.
#if defined(__SSE2__) || defined(__ARM_NEON)
constexpr bool simdlanes = true;
#else
constexpr bool simdlanes = false;
#endif
