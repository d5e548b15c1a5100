// The small text formats of the tools (level texts, the art manifest, glyph
// sources, palette ramps, voxel models, drawn pictures, the set-up text)
// share one shape: lines, comments, words separated by blanks, and errors
// that point at a line as "file:line: message". These are the pieces; each
// format keeps its own rules on top (which character starts a comment, and
// where).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textlines {

// One line of a text, without its '\n'; `number` counts from 1.
struct line {
    int32_t number;
    std::string_view text;
};

// The lines of `text`, split at '\n'. A last line without '\n' counts; a
// text ending in '\n' has no empty line after it. A '\r' before the '\n'
// stays in the line: the word splitter treats it as a blank, so CRLF files
// read the same as LF ones.
std::vector<line> split(std::string_view text);

// `s` up to the first `mark` (the comment it starts is dropped).
std::string_view uncomment(std::string_view s, char mark = '#');

// Space, tab and carriage return: what separates words.
bool blank(char c);

// `s` without blanks at either end; or without any of `chars` at its end.
std::string_view trim(std::string_view s);
std::string_view trimend(std::string_view s, std::string_view chars = " \t\r");

// The words of `s`, separated by runs of blanks.
std::vector<std::string> words(std::string_view s);

// Splits off the next word of `s`, leaving the rest in `s`; empty at the end.
std::string_view nextword(std::string_view &s);

// "file:line: message".
std::string at(std::string_view file, int32_t number, std::string_view message);

// Reads the whole file into `text`. On failure `err` is "path: reason" (the
// system's reason when it cannot be opened, "read error" when it cannot be
// read through).
bool readfile(const std::string &path, std::string &text, std::string &err);

}  // namespace textlines
