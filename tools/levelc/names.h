// Names of the flag bits of ceilings and floors, walls and sprites, and of
// tiles through the art manifest: the words a level source uses instead of
// numbers.
#pragma once
#include <cstdint>
#include <string>

#include "tools/artlib/manifest.h"

namespace levelc {

enum class flagkind { surface, wall, sprite };

// Parses a flag list "name,name,..." where an item may also be a number;
// the result (the bits ORed) must fit in 16 bits. False with `err` set on
// an unknown name or a value out of range.
bool parseflags(flagkind kind, const std::string &text, int32_t &out, std::string &err);

// The bits as a flag list: known bits by name in a fixed order, any other
// bits as one number at the end. Empty for 0.
std::string flagnames(flagkind kind, int32_t bits);

// A tile given by manifest name or by number (0..MAXTILES-1). False with
// `err` set when neither works.
bool parsetile(const std::string &text, const artlib::manifest *man, int32_t &out, std::string &err);

// The tile's manifest name when there is one, else its number.
std::string tilename(int32_t tile, const artlib::manifest *man);

}  // namespace levelc
