// The platform interface: what the engine and the game call to reach the
// display, input and clock. The SDL driver implements it for the program; the
// null driver implements the same functions over a plain memory frame for
// tests, tools and benchmarks. No engine or game file includes SDL itself.
#pragma once
#include <cstdint>

// 3 shuts the video subsystem down (back to text mode); 0x13 sets the
// 800 x 600 mode without a new frame; any other mode is fatal.
void setvmode(int32_t mode);
