// The sine and arctangent tables, computed with integers only.
//
// Every machine that runs the game must hold the same tables bit for bit, so
// nothing here touches floating point. Each value is enclosed in a pair of
// bounds in 2^-60 fixed point (every operation rounds its lower bound down and
// its upper bound up), and a table entry is the nearest integer to the true
// value only when both bounds round to the same integer; otherwise the entry
// is refused rather than guessed.
#pragma once
#include <cstddef>
#include <cstdint>

// The integer nearest to every value in [lo, hi] (in units of 2^-fracbits),
// into *out; -1 when the interval holds a half-way point, so that the true
// value might round either way.
int32_t roundrange(int64_t lo, int64_t hi, int32_t fracbits, int32_t *out);

// sintable[a] = 16384 sin(2 pi a / 2048), nearest integer, a = 0..2047.
int32_t makesintable(int16_t out[2048], char *err, size_t errsize);

// radarang[i] = 64 atan((i - 640) / 160) in angle units (2048 per turn),
// nearest integer, for i = 0..639; the engine mirrors the upper half.
int32_t makeradarang(int16_t out[640], char *err, size_t errsize);
