// The glyph source parser: where the cells land, the heading forms, and a
// file:line error for every kind of malformed source.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/glyphs/glyphs.h"

namespace {

// Feeds small glyph sources, built as strings, to the parser and checks the packed font bytes, or
// the error text when a source is malformed. Most tests go through one helper that returns the
// result code, font and message together, so a failed assertion can print the parser's own
// explanation. The last test goes through the file reader instead, to check how an unreadable path
// is reported.
struct parsed {
    int32_t rc;
    uint8_t font[glyphfontsize];
    char err[256];
};

// The text is passed as pointer and length, and the layout defaults to the 8x8 text font, so tests
// of the small font must name theirs.
parsed parse(const std::string &text, const glyphlayout &lay = textfontlayout)
{
    parsed p;
    std::memset(p.font, 0xee, sizeof p.font);  // must be cleared by the parser
    p.rc = parseglyphs("f.txt", text.data(), text.size(), lay, p.font, p.err, sizeof p.err);
    return p;
}

TEST(Glyphs, cells_land_in_the_right_bits_of_both_fonts)
{
    parsed t = parse(
        "cell 8 8\n"
        "char A\n"
        "#.......\n.#......\n........\n.......#\n"
        "########\n........\n#......#\n..#..#..\n");
    ASSERT_EQ(t.rc, 0) << t.err;
    // One byte per row, with the leftmost cell in the top bit: "..#..#.." sets bits 5 and 2,
    // giving 0x24.
    const uint8_t want[8] = {0x80, 0x40, 0x00, 0x01, 0xff, 0x00, 0x81, 0x24};
    EXPECT_EQ(std::memcmp(t.font + 'A' * 8, want, 8), 0);
    for (int32_t i = 0; i < glyphfontsize; i++) {
        // A glyph takes eight bytes, so i / 8 is its character code; 'A' (65) owns bytes 520 to
        // 527 and the rest must be zero, not the 0xee fill.
        if (i / 8 != 'A') {
            ASSERT_EQ(t.font[i], 0) << i;
        }
    }
    EXPECT_EQ(glyphpixel(t.font, textfontlayout, 'A', 7, 3), 1);
    EXPECT_EQ(glyphpixel(t.font, textfontlayout, 'A', 6, 3), 0);

    // The small font's four columns are bits 6 to 3.
    parsed s = parse(
        "cell 4 8\n"
        "char 65\n"
        "#...\n...#\n####\n.##.\n....\n....\n....\n#..#\n",
        smallfontlayout);
    ASSERT_EQ(s.rc, 0) << s.err;
    // "#..." is bit 6 (0x40), "...#" is bit 3 (0x08), and "####" is all four bits, 0x78.
    const uint8_t swant[8] = {0x40, 0x08, 0x78, 0x30, 0, 0, 0, 0x48};
    EXPECT_EQ(std::memcmp(s.font + 'A' * 8, swant, 8), 0);
    EXPECT_EQ(glyphpixel(s.font, smallfontlayout, 'A', 3, 1), 1);
    EXPECT_EQ(glyphpixel(s.font, smallfontlayout, 'A', 4, 1), 0);  // outside the cell
}

// One character is itself, two or more digits a code; comments, blank lines,
// CR line ends and surrounding blanks are ignored.
TEST(Glyphs, headings_and_layout_of_the_source)
{
    // A lone digit is the character itself, so "char 7" fills slot 55, while "char 07" fills slot
    // 7. '#' and ';' must also work as headings, though elsewhere they mark a set cell and a
    // comment.
    struct {
        const char *heading;
        int32_t code;
    } cases[] = {
        {"char 7", '7'}, {"char 32", 32}, {"char 07", 7},    {"char #", '#'},
        {"char ;", ';'}, {"char .", '.'}, {"char 127", 127}, {"  char   x  ", 'x'},
    };
    for (auto &c : cases) {
        std::string src = std::string("; a font\r\ncell 4 8\r\n\r\n") + c.heading + "\r\n";
        // Only row 2 has set cells, wrapped in blanks and a tab; ".#.#" is bits 5 and 3, hence the
        // 0x28 expected at offset 2 of the glyph.
        for (int32_t r = 0; r < 8; r++) src += r == 2 ? "  .#.#\t\r\n" : "....\r\n";
        src += "; done\n";
        parsed p = parse(src, smallfontlayout);
        ASSERT_EQ(p.rc, 0) << c.heading << ": " << p.err;
        EXPECT_EQ(p.font[c.code * 8 + 2], 0x28) << c.heading;
    }
}

TEST(Glyphs, malformed_sources_give_file_and_line)
{
    const std::string row = "........\n", rows = row + row + row + row + row + row + row + row;
    struct {
        std::string text;
        const char *where;  // expected "f.txt:N: " prefix
        const char *what;   // and a part of the message
    } cases[] = {
        {"", "f.txt:1: ", "no 'cell"},
        {"; only a comment\n", "f.txt:1: ", "no 'cell"},
        {"char A\n" + rows, "f.txt:1: ", "before the 'cell' line"},
        {"cell 8\n", "f.txt:1: ", "bad 'cell' line"},
        {"cell 8 8 8\n", "f.txt:1: ", "bad 'cell' line"},
        {"cell 4 8\n", "f.txt:1: ", "cell is 4x8, this font needs 8x8"},
        {"cell 8 8\ncell 8 8\n", "f.txt:2: ", "second 'cell'"},
        {"cell 8 8\nglyph A\n", "f.txt:2: ", "unknown line 'glyph A'"},
        {"cell 8 8\nchar\n", "f.txt:2: ", "missing character"},
        {"cell 8 8\nchar A B\n", "f.txt:2: ", "unexpected text"},
        {"cell 8 8\nchar AB\n", "f.txt:2: ", "bad character 'AB'"},
        {"cell 8 8\nchar 128\n", "f.txt:2: ", "outside 0..127"},
        {"cell 8 8\nchar 99999\n", "f.txt:2: ", "bad character"},
        {"cell 8 8\n\nchar A\n" + rows + "char A\n", "f.txt:12: ", "'A' drawn twice (first at line 3)"},
        {"cell 8 8\n" + row, "f.txt:2: ", "row outside a glyph"},
        {"cell 8 8\nchar A\n" + rows + row, "f.txt:11: ", "more than 8 rows"},
        {"cell 8 8\nchar A\n" + row + "....\n", "f.txt:4: ", "row has 4 cells, expected 8"},
        {"cell 8 8\nchar A\n" + row + "...#x...\n", "f.txt:4: ", "bad cell 'x'"},
        {"cell 8 8\nchar A\n" + row + "... ....\n", "f.txt:4: ", "bad cell ' '"},
        {"cell 8 8\nchar A\n" + row + row + "char B\n" + rows, "f.txt:2: ", "'A' has 2 of 8 rows"},
        {"cell 8 8\nchar 10\n" + row, "f.txt:2: ", "code 10 has 1 of 8 rows"},
    };
    for (auto &c : cases) {
        parsed p = parse(c.text);
        EXPECT_EQ(p.rc, -1) << c.text;
        std::string err = p.err;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(err.rfind(c.where, 0), 0u) << "got: " << err;
        EXPECT_NE(err.find(c.what), std::string::npos) << "got: " << err;
    }
}

TEST(Glyphs, missing_file_is_named)
{
    uint8_t font[glyphfontsize];
    char err[256];
    EXPECT_EQ(readglyphs("no-such-font.txt", textfontlayout, font, err, sizeof err), -1);
    // With no line to blame, the message starts with the path alone.
    EXPECT_EQ(std::string(err).rfind("no-such-font.txt: ", 0), 0u) << err;
}

}  // namespace
