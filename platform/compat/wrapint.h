// Sums and products of 32-bit integers that are allowed to wrap modulo 2^32.
// They are formed in uint32_t, so the compiler never sees signed overflow.
// Kept at the bottom layer so that file handling can use them without the
// engine's arithmetic.
#pragma once
#include <cstdint>

inline int32_t wadd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t wsub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t wmul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
inline int32_t wneg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }
