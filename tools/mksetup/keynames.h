// Key names for set-up sources, mapped to the scan codes the game binds:
// PC set-1 codes, with 128 added for the keys that follow an extended prefix.
#pragma once
#include <cstdint>

// The scan code of a key name (case does not matter), or -1.
int32_t keycode(const char *name);
// The name of a scan code, or nullptr for a code no key name stands for.
const char *keyname(uint8_t code);
