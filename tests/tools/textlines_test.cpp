// The line reader under the tools' text formats: line numbers that errors
// can point at, comments, words, and whole-file reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/textlines/textlines.h"
#include "tests/testkit.h"

namespace {

using words_t = std::vector<std::string>;

// Each line's number and words after its comment, lines without words left
// out: what a format's parser sees.
std::vector<std::pair<int32_t, words_t>> parsed(std::string_view text)
{
    std::vector<std::pair<int32_t, words_t>> out;
    for (const textlines::line &l : textlines::split(text)) {
        // The comment goes before the words are split, so a mark glued to a word still ends it:
        // "2#glued" leaves "2".
        words_t w = textlines::words(textlines::uncomment(l.text));
        // Skipped lines have already used up their number, so the ones kept still match the file.
        if (!w.empty()) out.emplace_back(l.number, w);
    }
    return out;
}

TEST(TextLines, lines_keep_their_numbers_past_blanks_and_comments)
{
    const std::string text =
        "# heading\n"
        "\n"
        "  size 4\t 5  # trailing note\n"
        "   \t \n"
        "box 1 2#glued\n"
        "last";  // no '\n' at the end
    const std::vector<std::pair<int32_t, words_t>> want = {
        {3, {"size", "4", "5"}}, {5, {"box", "1", "2"}}, {6, {"last"}}};
    EXPECT_EQ(parsed(text), want);
}

TEST(TextLines, crlf_reads_as_lf)
{
    EXPECT_EQ(parsed("a b\r\n\r\nc # x\r\nd\r\n"), parsed("a b\n\nc # x\nd\n"));
    // A carriage return counts as a blank between words, which is what makes the two line endings
    // read alike.
    EXPECT_EQ(textlines::words("a\r"), words_t{"a"});
}

TEST(TextLines, line_count_and_ends)
{
    // A newline ends a line rather than separating two, so "a\n" is one line and "a\n\n" is two.
    // Splitting leaves the '\r' in the text for later steps to drop.
    struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n", {"a"}},
        {"a", {"a"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"x\r\n", {"x\r"}},
    };
    for (const auto &c : cases) {
        std::vector<textlines::line> got = textlines::split(c.text);
        ASSERT_EQ(got.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].number, int32_t(i + 1));
            EXPECT_EQ(got[i].text, c.lines[i]);
        }
    }
}

TEST(TextLines, comment_marks_trims_and_word_by_word)
{
    // The mark given replaces the default '#', so a '#' is then ordinary text.
    EXPECT_EQ(textlines::uncomment("ab;cd # e", ';'), "ab");
    EXPECT_EQ(textlines::uncomment("##.#", ';'), "##.#");  // glyph rows: '#' is ink
    EXPECT_EQ(textlines::uncomment("no comment"), "no comment");
    EXPECT_EQ(textlines::trim(" \t x y \r"), "x y");
    EXPECT_EQ(textlines::trimend("ab\t \r"), "ab");
    // The second argument replaces the set of blanks: the '\r' and the space go, and trimming
    // stops at the tab.
    EXPECT_EQ(textlines::trimend("ab\t \r", " \r"), "ab\t");

    // Each call takes one word off the front of rest; an empty result means no words are left.
    std::string_view rest = "  char  A  tail";
    EXPECT_EQ(textlines::nextword(rest), "char");
    EXPECT_EQ(textlines::nextword(rest), "A");
    EXPECT_EQ(textlines::nextword(rest), "tail");
    EXPECT_EQ(textlines::nextword(rest), "");
    EXPECT_TRUE(textlines::words(" \t\r ").empty());
}

TEST(TextLines, errors_point_at_file_and_line)
{
    EXPECT_EQ(textlines::at("data/a.txt", 12, "bad key"), "data/a.txt:12: bad key");
}

TEST(TextLines, readfile_gives_the_bytes_or_names_the_file)
{
    // The explicit length of 15 keeps the bytes after the NUL, where a plain literal would end at
    // "two".
    const std::string bytes = std::string("one\r\ntwo\0three\n", 15);
    testkit::writetext("in.txt", bytes);
    std::string text = "old", err;
    ASSERT_TRUE(textlines::readfile("in.txt", text, err)) << err;
    EXPECT_EQ(text, bytes);

    // A failed read must leave the caller's text as it was, while the successful one above
    // replaced "old" entirely.
    text = "kept";
    EXPECT_FALSE(textlines::readfile("absent.txt", text, err));
    EXPECT_EQ(err, "absent.txt: No such file or directory");
    EXPECT_EQ(text, "kept");
}

}  // namespace
