// The level compiler as a library: level text to board bytes and back.
// The program levelc (main.cpp) is a thin command line around it; tests
// call it directly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artlib/manifest.h"
#include "tools/levelc/mapfile.h"

namespace levelc {

// Compiles level text into board bytes, leaving the built world in the
// engine's tables. On failure returns false with every complaint in
// `errors`, each "filename:line: message" (or "filename: message" for the
// file as a whole), in line order. Tile names are looked up in `man`; with
// no manifest only tile numbers are accepted.
bool compile(const std::string &text, const std::string &filename, const artlib::manifest *man,
             std::vector<uint8_t> &board, std::vector<std::string> &errors);

// The world in the engine's tables (as loadboard left it) as level text,
// checked by compiling the text again: false with `error` set when the
// text would not give back the same bytes (a board holding something the
// text cannot express), though `text` is filled in either way. `textname`
// is the name the text will have, for the messages of that check.
bool dumpchecked(const boardstart &start, const artlib::manifest *man, const std::string &source,
                 const std::string &textname, std::string &text, std::string &error);

}  // namespace levelc
