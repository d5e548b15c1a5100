// Parser of the glyph source files (format in glyphs.h).
#include "tools/glyphs/glyphs.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns glyph source text into a font of 8 bytes per glyph, one byte per row. parseglyphs sets up
// this state and hands each line to oneline, which picks cellline, charline or rowline by how the
// line starts. A 'cell' line has to come before the first 'char', and each 'char' opens a glyph
// that the following rows fill until endglyph closes it. The first error stops the parse with -1,
// passed up through every caller.
struct parser {
    const char *name;
    glyphlayout lay;
    uint8_t *font;
    char *err;
    size_t errsize;
    int32_t line;          // current line, from 1
    bool havecell;
    int32_t code;          // glyph being read, -1 outside a glyph
    int32_t codeline;      // line of its heading
    int32_t rows;          // rows of it read so far
    int32_t firstline[glyphcount];  // heading line of each glyph, 0 if none
};

// Always returns -1, so callers can report and leave in one statement. A message too long for the
// buffer is cut short, and with errsize 0 nothing is written.
[[gnu::format(printf, 3, 4)]] int32_t fail(parser &p, int32_t line, const char *fmt, ...)
{
    if (p.errsize == 0) return -1;
    int n = std::snprintf(p.err, p.errsize, "%s:%ld: ", p.name, (long)line);
    if (n >= 0 && (size_t)n < p.errsize) {
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(p.err + n, p.errsize - (size_t)n, fmt, ap);
        va_end(ap);
    }
    return -1;
}

// "'A'" for a printable character, "code 10" for any other.
std::string describe(int32_t code)
{
    char buf[32];
    // A space is left out of the quoted form and shows as "code 32".
    if (code > 32 && code < 127)
        std::snprintf(buf, sizeof buf, "'%c'", (char)code);
    else
        std::snprintf(buf, sizeof buf, "code %ld", (long)code);
    return buf;
}

// Counting '\r' as blank lets files with CRLF line ends parse like the others.
bool isspace_(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isdigit_(char c) { return c >= '0' && c <= '9'; }

// Splits off the next word of [s, e), advancing s past it.
std::string word(const char *&s, const char *e)
{
    while (s < e && isspace_(*s)) s++;
    const char *b = s;
    while (s < e && !isspace_(*s)) s++;
    return std::string(b, (size_t)(s - b));
}

// A decimal number of at most 4 digits, or -1.
int32_t number(const std::string &w)
{
    // Four digits keep v at 9999 or less, so the sum cannot overflow.
    if (w.empty() || w.size() > 4) return -1;
    int32_t v = 0;
    for (char c : w) {
        if (!isdigit_(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Closes the open glyph, if there is one, and fails when rows are missing. The error names the
// line of the glyph's heading, not the line where the shortage was noticed.
int32_t endglyph(parser &p)
{
    if (p.code >= 0 && p.rows < p.lay.height)
        return fail(p, p.codeline, "glyph %s has %ld of %ld rows", describe(p.code).c_str(),
                    (long)p.rows, (long)p.lay.height);
    p.code = -1;
    return 0;
}

int32_t cellline(parser &p, const char *s, const char *e)
{
    if (p.havecell) return fail(p, p.line, "a second 'cell' line");
    // word moves s forward, so the width must be read before the height. A missing word is empty
    // and number makes it -1, which the next test rejects.
    int32_t w = number(word(s, e)), h = number(word(s, e));
    if (w < 0 || h < 0 || !word(s, e).empty())
        return fail(p, p.line, "bad 'cell' line (want 'cell WIDTH HEIGHT')");
    if (w != p.lay.width || h != p.lay.height)
        return fail(p, p.line, "cell is %ldx%ld, this font needs %ldx%ld", (long)w, (long)h,
                    (long)p.lay.width, (long)p.lay.height);
    p.havecell = true;
    return 0;
}

int32_t charline(parser &p, const char *s, const char *e)
{
    // The previous glyph is closed first, before p.code and p.rows are overwritten.
    if (endglyph(p)) return -1;
    if (!p.havecell) return fail(p, p.line, "'char' before the 'cell' line");
    std::string w = word(s, e);
    if (w.empty()) return fail(p, p.line, "missing character after 'char'");
    if (!word(s, e).empty()) return fail(p, p.line, "unexpected text after the character");
    int32_t code;
    // A single character stands for itself, even a digit: '7' gives code 55, while '07' gives code
    // 7.
    if (w.size() == 1) {
        code = (uint8_t)w[0];
    } else {
        code = number(w);
        if (code < 0)
            return fail(p, p.line,
                        "bad character '%s' (one character, or a code of two or more digits)",
                        w.c_str());
    }
    if (code >= glyphcount)
        return fail(p, p.line, "character code %ld is outside 0..%ld", (long)code,
                    (long)(glyphcount - 1));
    // Lines count from 1, so 0 can mean that the glyph has not been drawn yet.
    if (p.firstline[code])
        return fail(p, p.line, "glyph %s drawn twice (first at line %ld)", describe(code).c_str(),
                    (long)p.firstline[code]);
    p.firstline[code] = p.line;
    p.code = code;
    p.codeline = p.line;
    p.rows = 0;
    return 0;
}

int32_t rowline(parser &p, const char *s, const char *e)
{
    if (p.code < 0) return fail(p, p.line, "glyph row outside a glyph");
    if (p.rows == p.lay.height)
        return fail(p, p.line, "glyph %s has more than %ld rows", describe(p.code).c_str(),
                    (long)p.lay.height);
    // oneline has already trimmed blanks from both ends, so the length counts cells only.
    if (e - s != p.lay.width)
        return fail(p, p.line, "row has %ld cells, expected %ld", (long)(e - s),
                    (long)p.lay.width);
    uint8_t bits = 0;
    for (int32_t x = 0; x < p.lay.width; x++) {
        char c = s[x];
        // The leftmost cell goes to bit topbit and later cells to lower bits: with topbit 7 and
        // width 5, x = 0 sets bit 7 and x = 4 sets bit 3.
        if (c == '#')
            bits = (uint8_t)(bits | (1u << (p.lay.topbit - x)));
        else if (c != '.')
            return fail(p, p.line, "bad cell '%c' (use '#' for ink, '.' for blank)", c);
    }
    // Glyphs are 8 bytes apart whatever the height; bytes below the last row stay 0.
    p.font[p.code * 8 + p.rows] = bits;
    p.rows++;
    return 0;
}

int32_t oneline(parser &p, const char *s, const char *e)
{
    while (s < e && isspace_(*s)) s++;
    while (e > s && isspace_(e[-1])) e--;
    // Blank lines and lines starting with ';' are skipped, even between the rows of a glyph.
    if (s == e || *s == ';') return 0;
    if (*s == '#' || *s == '.') return rowline(p, s, e);
    const char *t = s;
    std::string w = word(t, e);
    if (w == "cell") return cellline(p, t, e);
    if (w == "char") return charline(p, t, e);
    return fail(p, p.line, "unknown line '%s' (expected 'cell', 'char' or a glyph row)",
                std::string(s, (size_t)(e - s)).c_str());
}

}  // namespace

// The font is cleared first, so glyphs the text does not draw are blank. Rows are stored as they
// are read, so after a failure font may hold part of the glyphs.
int32_t parseglyphs(const char *name, const char *text, size_t len, const glyphlayout &lay,
                    uint8_t font[glyphfontsize], char *err, size_t errsize)
{
    parser p{};
    p.name = name;
    p.lay = lay;
    p.font = font;
    p.err = err;
    p.errsize = errsize;
    p.code = -1;
    if (errsize) err[0] = 0;
    std::memset(font, 0, glyphfontsize);
    // Keeps every shift in rowline and glyphpixel within 0..7. Width 8 needs topbit 7; width 5
    // with topbit 3 would reach bit -1 and is refused.
    if (lay.width < 1 || lay.height < 1 || lay.height > 8 || lay.topbit > 7 ||
        lay.topbit - lay.width + 1 < 0)
        return fail(p, 0, "layout does not fit in a byte per row");

    const char *s = text, *end = text + len;
    while (s < end) {
        const char *e = (const char *)std::memchr(s, '\n', (size_t)(end - s));
        // The last line may lack a newline.
        if (!e) e = end;
        p.line++;
        if (oneline(p, s, e)) return -1;
        s = e < end ? e + 1 : end;
    }
    p.line++;
    // No further 'char' line follows the last glyph, so its row count is checked here.
    if (endglyph(p)) return -1;
    if (!p.havecell) return fail(p, 1, "no 'cell WIDTH HEIGHT' line");
    return 0;
}

int32_t readglyphs(const char *path, const glyphlayout &lay, uint8_t font[glyphfontsize],
                   char *err, size_t errsize)
{
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        if (errsize) std::snprintf(err, errsize, "%s: %s", path, std::strerror(errno));
        return -1;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart and
    // must be asked before the file is closed.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        if (errsize) std::snprintf(err, errsize, "%s: read error", path);
        return -1;
    }
    return parseglyphs(path, text.data(), text.size(), lay, font, err, errsize);
}

// Reads back the bit that rowline stored for the cell, as 0 or 1. Codes and positions out of range
// count as blank.
int32_t glyphpixel(const uint8_t font[glyphfontsize], const glyphlayout &lay, int32_t code,
                   int32_t x, int32_t y)
{
    if (code < 0 || code >= glyphcount || x < 0 || x >= lay.width || y < 0 || y >= lay.height)
        return 0;
    return (font[code * 8 + y] >> (lay.topbit - x)) & 1;
}
