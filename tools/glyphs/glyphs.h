// Bitmap fonts drawn as text.
//
// A glyph source file holds one font. It starts with a line "cell W H" giving
// the size of a character cell, followed by one block per character:
//
//     char A          the heading: one character stands for itself, a number
//     .##.....        of two or more digits is a character code (0..127),
//     ##..##..        so "char 7" is the digit and "char 32" the space
//     ...             then H rows of W cells, '#' for ink and '.' for blank
//
// Lines starting with ';' are comments; blank lines and the white space around
// a line are ignored. Characters without a block stay blank.
//
// A font in memory is 128 glyphs of 8 row bytes, row 0 at the top. Cell x of
// a row lands in bit (topbit - x) of its row byte.
#pragma once
#include <cstddef>
#include <cstdint>

struct glyphlayout {
    int32_t width, height, topbit;
};

// The engine's two fonts: 8 by 8 cells in whole bytes, and 4 by 8 cells held
// in bits 6 to 3 (the small-font printer reads those bits).
inline constexpr glyphlayout textfontlayout{8, 8, 7};
inline constexpr glyphlayout smallfontlayout{4, 8, 6};

inline constexpr int32_t glyphcount = 128;
inline constexpr int32_t glyphfontsize = glyphcount * 8;

// Parses the glyph source `text` (len bytes; `name` is used in messages) into
// `font`, which is cleared first. Returns 0, or -1 with "name:line: message"
// in `err` (truncated to errsize bytes, always terminated).
int32_t parseglyphs(const char *name, const char *text, size_t len, const glyphlayout &lay, uint8_t font[glyphfontsize],
                    char *err, size_t errsize);

// The same, reading the file at `path`.
int32_t readglyphs(const char *path, const glyphlayout &lay, uint8_t font[glyphfontsize], char *err, size_t errsize);

// 1 when cell (x, y) of glyph `code` is ink, else 0 (also outside the cell).
int32_t glyphpixel(const uint8_t font[glyphfontsize], const glyphlayout &lay, int32_t code, int32_t x, int32_t y);
