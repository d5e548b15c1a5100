// The digit glyphs, drawn as text so that they can be read and changed.
#include "tools/arttool/digits.h"

namespace arttool {

namespace {

// Five rows of three columns for each digit, '#' set.
const char *const glyphs[10] = {
    "###"
    "#.#"
    "#.#"
    "#.#"
    "###",
    ".#."
    "##."
    ".#."
    ".#."
    "###",
    "###"
    "..#"
    "###"
    "#.."
    "###",
    "###"
    "..#"
    ".##"
    "..#"
    "###",
    "#.#"
    "#.#"
    "###"
    "..#"
    "..#",
    "###"
    "#.."
    "###"
    "..#"
    "###",
    "###"
    "#.."
    "###"
    "#.#"
    "###",
    "###"
    "..#"
    "..#"
    ".#."
    ".#.",
    "###"
    "#.#"
    "###"
    "#.#"
    "###",
    "###"
    "#.#"
    "###"
    "..#"
    "###",
};

}  // namespace

bool digitpixel(int32_t d, int32_t x, int32_t y)
{
    if (d < 0 || d > 9 || x < 0 || x >= digitw || y < 0 || y >= digith) return false;
    return glyphs[d][y * digitw + x] == '#';
}

}  // namespace arttool
