// Parser of the glyph source files (format in glyphs.h).
#include "tools/glyphs/glyphs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/textlines/textlines.h"

namespace {

// State carried from line to line. A glyph is open while code is not negative, and rows is then
// the index of its next row.
struct parser {
    const char *name;
    glyphlayout lay;
    uint8_t *font;
    char *err;
    size_t errsize;
    int32_t line;  // current line, from 1
    bool havecell;
    int32_t code;                   // glyph being read, -1 outside a glyph
    int32_t codeline;               // line of its heading
    int32_t rows;                   // rows of it read so far
    int32_t firstline[glyphcount];  // heading line of each glyph, 0 if none
};

// Always returns -1, so callers can return its result directly. The line is a parameter because
// some errors belong to an earlier line than the current one.
[[gnu::format(printf, 3, 4)]] int32_t fail(parser &p, int32_t line, const char *fmt, ...)
{
    if (p.errsize == 0) return -1;
    va_list ap, again;
    va_start(ap, fmt);
    // The measuring pass uses up ap, so the formatting pass needs its own copy.
    va_copy(again, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    std::string msg(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0) std::vsnprintf(msg.data(), msg.size() + 1, fmt, again);
    va_end(again);
    va_end(ap);
    std::snprintf(p.err, p.errsize, "%s", textlines::at(p.name, line, msg).c_str());
    return -1;
}

// "'A'" for a printable character, "code 10" for any other.
std::string describe(int32_t code)
{
    char buf[32];
    if (code > 32 && code < 127)
        std::snprintf(buf, sizeof buf, "'%c'", (char)code);
    else
        std::snprintf(buf, sizeof buf, "code %ld", (long)code);
    return buf;
}

// Unlike std::isdigit, this is defined for negative char values too.
bool isdigit_(char c) { return c >= '0' && c <= '9'; }

// Takes the view by reference so that repeated calls step through the line; callers read an empty
// result as no more words.
std::string word(std::string_view &s) { return std::string(textlines::nextword(s)); }

// A decimal number of at most 4 digits, or -1.
int32_t number(const std::string &w)
{
    // The length limit keeps v at 9999 or below, so the sum cannot overflow. A sign is refused as
    // a non-digit.
    if (w.empty() || w.size() > 4) return -1;
    int32_t v = 0;
    for (char c : w) {
        if (!isdigit_(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Closes the open glyph, if there is one, at the next heading or at the end of the text. A glyph
// with too few rows is reported at its heading line.
int32_t endglyph(parser &p)
{
    if (p.code >= 0 && p.rows < p.lay.height)
        return fail(p, p.codeline, "glyph %s has %ld of %ld rows", describe(p.code).c_str(), (long)p.rows,
                    (long)p.lay.height);
    p.code = -1;
    return 0;
}

int32_t cellline(parser &p, std::string_view s)
{
    if (p.havecell) return fail(p, p.line, "a second 'cell' line");
    // The two declarators are evaluated in order, so the width is read before the height.
    int32_t w = number(word(s)), h = number(word(s));
    if (w < 0 || h < 0 || !word(s).empty()) return fail(p, p.line, "bad 'cell' line (want 'cell WIDTH HEIGHT')");
    // The file does not choose the size: the caller's layout does, and this line only has to agree
    // with it.
    if (w != p.lay.width || h != p.lay.height)
        return fail(p, p.line, "cell is %ldx%ld, this font needs %ldx%ld", (long)w, (long)h, (long)p.lay.width,
                    (long)p.lay.height);
    p.havecell = true;
    return 0;
}

int32_t charline(parser &p, std::string_view s)
{
    // Comes first so that a short previous glyph is reported before any error in this heading.
    if (endglyph(p)) return -1;
    if (!p.havecell) return fail(p, p.line, "'char' before the 'cell' line");
    std::string w = word(s);
    if (w.empty()) return fail(p, p.line, "missing character after 'char'");
    if (!word(s).empty()) return fail(p, p.line, "unexpected text after the character");
    int32_t code;
    if (w.size() == 1) {
        // The cast turns bytes above 127 into 128..255, which the range check refuses, instead of
        // a negative index. A lone character is taken literally: "7" gives code 55, while "65"
        // goes through number and gives 65, the same as "A".
        code = (uint8_t)w[0];
    } else {
        code = number(w);
        if (code < 0)
            return fail(p, p.line, "bad character '%s' (one character, or a code of two or more digits)", w.c_str());
    }
    if (code >= glyphcount)
        return fail(p, p.line, "character code %ld is outside 0..%ld", (long)code, (long)(glyphcount - 1));
    // Lines count from 1, so 0 can stand for a glyph not seen yet.
    if (p.firstline[code])
        return fail(p, p.line, "glyph %s drawn twice (first at line %ld)", describe(code).c_str(),
                    (long)p.firstline[code]);
    p.firstline[code] = p.line;
    p.code = code;
    p.codeline = p.line;
    p.rows = 0;
    return 0;
}

int32_t rowline(parser &p, std::string_view s)
{
    if (p.code < 0) return fail(p, p.line, "glyph row outside a glyph");
    if (p.rows == p.lay.height)
        return fail(p, p.line, "glyph %s has more than %ld rows", describe(p.code).c_str(), (long)p.lay.height);
    if ((int32_t)s.size() != p.lay.width)
        return fail(p, p.line, "row has %ld cells, expected %ld", (long)s.size(), (long)p.lay.width);
    uint8_t bits = 0;
    for (int32_t x = 0; x < p.lay.width; x++) {
        char c = s[x];
        // The leftmost cell takes the highest bit: with topbit 6 and width 4, "#..#" sets bits 6
        // and 3, giving 0x48.
        if (c == '#')
            bits = (uint8_t)(bits | (1u << (p.lay.topbit - x)));
        else if (c != '.')
            return fail(p, p.line, "bad cell '%c' (use '#' for ink, '.' for blank)", c);
    }
    // Each glyph owns 8 bytes whatever the layout's height; rows beyond a lower height keep the
    // zeros from the initial clearing.
    p.font[p.code * 8 + p.rows] = bits;
    p.rows++;
    return 0;
}

// '#' is ink here, so a comment is a line that starts with ';'.
int32_t oneline(parser &p, std::string_view s)
{
    s = textlines::trim(s);
    if (s.empty() || s[0] == ';') return 0;
    // Rows are known by their first character alone. Headings start with a letter, so "char #",
    // "char ." and "char ;" still reach charline.
    if (s[0] == '#' || s[0] == '.') return rowline(p, s);
    // Words are taken from a copy so that the message below can quote the whole line.
    std::string_view t = s;
    std::string w = word(t);
    if (w == "cell") return cellline(p, t);
    if (w == "char") return charline(p, t);
    return fail(p, p.line, "unknown line '%s' (expected 'cell', 'char' or a glyph row)", std::string(s).c_str());
}

}  // namespace

// Stops at the first error; font then keeps the rows stored up to that point, so use it only after
// a return of 0.
int32_t parseglyphs(const char *name, const char *text, size_t len, const glyphlayout &lay, uint8_t font[glyphfontsize],
                    char *err, size_t errsize)
{
    parser p{};
    p.name = name;
    p.lay = lay;
    p.font = font;
    p.err = err;
    p.errsize = errsize;
    // The zeroed parser would otherwise start inside glyph 0, which is a valid code.
    p.code = -1;
    if (errsize) err[0] = 0;
    std::memset(font, 0, glyphfontsize);
    // These limits keep the shifts in rowline within 0..7 and its row index within the glyph's 8
    // bytes. For the small font the lowest bit is 6 - 4 + 1 = 3.
    if (lay.width < 1 || lay.height < 1 || lay.height > 8 || lay.topbit > 7 || lay.topbit - lay.width + 1 < 0)
        return fail(p, 0, "layout does not fit in a byte per row");

    for (const textlines::line &l : textlines::split(std::string_view(text, len))) {
        p.line = l.number;
        if (oneline(p, l.text)) return -1;
    }
    // The last glyph has no following heading to close it.
    if (endglyph(p)) return -1;
    if (!p.havecell) return fail(p, 1, "no 'cell WIDTH HEIGHT' line");
    return 0;
}

// When the file cannot be read, font is left as it was; parseglyphs, once reached, clears it.
int32_t readglyphs(const char *path, const glyphlayout &lay, uint8_t font[glyphfontsize], char *err, size_t errsize)
{
    std::string text, why;
    if (!textlines::readfile(path, text, why)) {
        if (errsize) std::snprintf(err, errsize, "%s", why.c_str());
        return -1;
    }
    return parseglyphs(path, text.data(), text.size(), lay, font, err, errsize);
}

int32_t glyphpixel(const uint8_t font[glyphfontsize], const glyphlayout &lay, int32_t code, int32_t x, int32_t y)
{
    // Must precede the lookup: it keeps both the index and the shift in range. lay has to be the
    // layout the font was parsed with.
    if (code < 0 || code >= glyphcount || x < 0 || x >= lay.width || y < 0 || y >= lay.height) return 0;
    return (font[code * 8 + y] >> (lay.topbit - x)) & 1;
}
