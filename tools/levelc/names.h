// Names of the flag bits of ceilings and floors, walls and sprites, and of
// tiles through the art manifest: the words a level source uses instead of
// numbers.
#pragma once
#include <cstdint>
#include <string>

#include "engine/worldflags.h"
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

// A sprite's skills: the digits 1..3 of the skills it appears at ("23"),
// each once, at least one. The result is the sprite's cstat bits that keep
// it off the others (CSTAT_SPRITE_NOTSKILL*). False with `err` set
// otherwise.
bool parseskills(const std::string &text, int32_t &notbits, std::string &err);

// The skills of a sprite's not-at-skill bits ("123" for none); empty when
// the bits keep it off every skill (no skills= value says that).
std::string skillnames(int32_t notbits);

// Every not-at-skill bit of a sprite's cstat.
constexpr int32_t NOTSKILLBITS = CSTAT_SPRITE_NOTSKILL1 | CSTAT_SPRITE_NOTSKILL2 | CSTAT_SPRITE_NOTSKILL3;

// A tile given by manifest name or by number (0..MAXTILES-1). False with
// `err` set when neither works.
bool parsetile(const std::string &text, const artlib::manifest *man, int32_t &out, std::string &err);

// The tile's manifest name when there is one, else its number.
std::string tilename(int32_t tile, const artlib::manifest *man);

}  // namespace levelc
