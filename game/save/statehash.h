// A hash of the whole simulated state, for checking that two runs (two
// machines, two builds, a game and its saved-and-loaded copy) agree.
#pragma once
#include <cstdint>

// FNV-1a over every value the ticks compute, each fed as little-endian
// bytes at its own width, so the hash is the same on every host. Pointers
// are fed as the position of what they point at, never as addresses.
uint32_t gamestatehash();
