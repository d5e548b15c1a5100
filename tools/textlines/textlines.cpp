// Lines, comments, words and line-pointing errors (see textlines.h).
#include "tools/textlines/textlines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace textlines {

// Cuts text into numbered lines and blank-separated words, formats error messages and loads files.
// The lines, trimmed pieces and single words are views into the caller's characters, so that text
// must outlive them and stay unchanged; words() and at() return copies instead.
std::vector<line> split(std::string_view text)
{
    std::vector<line> out;
    int32_t number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        out.push_back({++number, text.substr(pos, end - pos)});
        // Without a final '\n', end is the text's size, so this steps past it and ends the loop.
        pos = end + 1;
    }
    return out;
}

std::string_view uncomment(std::string_view s, char mark)
{
    size_t k = s.find(mark);
    return k == std::string_view::npos ? s : s.substr(0, k);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimend(std::string_view s, std::string_view chars)
{
    while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return trimend(s);
}

std::string_view nextword(std::string_view &s)
{
    size_t i = 0;
    while (i < s.size() && blank(s[i])) i++;
    size_t j = i;
    while (j < s.size() && !blank(s[j])) j++;
    std::string_view w = s.substr(i, j - i);
    // The blank after the word stays in `s`: "  ab c" yields "ab" and leaves " c". With only
    // blanks left, the word is empty and so is `s`.
    s.remove_prefix(j);
    return w;
}

std::vector<std::string> words(std::string_view s)
{
    std::vector<std::string> out;
    // Leading blanks are skipped, so an empty word can only mean the end.
    for (std::string_view w = nextword(s); !w.empty(); w = nextword(s)) out.emplace_back(w);
    return out;
}

std::string at(std::string_view file, int32_t number, std::string_view message)
{
    std::string s(file);
    s += ':';
    s += std::to_string(number);
    s += ": ";
    s += message;
    return s;
}

bool readfile(const std::string &path, std::string &text, std::string &err)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = path + ": " + std::strerror(errno);
        return false;
    }
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was before
    // it is closed.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        err = path + ": read error";
        return false;
    }
    // Assigned only on success; a failed read leaves the caller's `text` as it was.
    text = std::move(data);
    return true;
}

}  // namespace textlines
