// Compile and dump, end to end.
#include "tools/levelc/levelc.h"

#include <algorithm>

#include "tools/levelc/build.h"
#include "tools/levelc/check.h"
#include "tools/levelc/dump.h"
#include "tools/levelc/parse.h"
#include "tools/textlines/textlines.h"

namespace levelc {

namespace {

// Enough to fix a file by; the rest usually follows from the first ones.
constexpr size_t maxreported = 50;

void report(std::vector<problem> &problems, const std::string &filename, std::vector<std::string> &errors)
{
    std::stable_sort(problems.begin(), problems.end(),
                     [](const problem &a, const problem &b) { return a.line < b.line; });
    for (size_t i = 0; i < problems.size() && i < maxreported; i++) {
        const problem &p = problems[i];
        errors.push_back(p.line ? textlines::at(filename, p.line, p.text) : filename + ": " + p.text);
    }
    // The cut is stated rather than silent: with 53 problems, 50 are listed and the last message
    // says "3 more problems".
    if (problems.size() > maxreported)
        errors.push_back(filename + ": " + std::to_string(problems.size() - maxreported) + " more problems");
}

// Where two boards first differ, in words.
std::string difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    // The offsets are worked out from board a, whose header takes 20 bytes (version 4, position
    // 12, angle 2, sector 2), so the 16-bit sector count sits at 20 and the sectors start at 22.
    // The strides 40, 32 and 44 are the sizes put() in mapfile.cpp writes and must change with it.
    // With 2 sectors the walls start at 22 + 80 + 2 = 104, so a difference at byte 140 lies in
    // wall (140 - 104) / 32 = 1.
    size_t n = std::min(a.size(), b.size()), i = 0;
    while (i < n && a[i] == b[i]) i++;
    if (i == n && a.size() == b.size()) return "";
    auto get16 = [&](size_t at) { return (int32_t)(int16_t)(uint16_t)(a[at] | a[at + 1] << 8); };
    std::string where = "byte " + std::to_string(i);
    size_t sectors = 22, nsec = (size_t)get16(20);
    size_t walls = sectors + 40 * nsec + 2, nwall = (size_t)get16(walls - 2);
    size_t sprites = walls + 32 * nwall + 2;
    if (i < sectors)
        where += ", the header";
    else if (i < walls - 2)
        where += ", sector " + std::to_string((i - sectors) / 40);
    else if (i >= walls && i < sprites - 2)
        where += ", wall " + std::to_string((i - walls) / 32);
    else if (i >= sprites)
        where += ", sprite " + std::to_string((i - sprites) / 44);
    return where;
}

}  // namespace

bool compile(const std::string &text, const std::string &filename, const artlib::manifest *man,
             std::vector<uint8_t> &board, std::vector<std::string> &errors)
{
    level lv;
    std::vector<problem> problems;
    parselevel(text, man, lv, problems);
    // Each stage runs only when the ones before it found nothing, so checkgeometry and buildlevel
    // see only levels that parsed without a problem.
    if (problems.empty()) checkgeometry(lv, problems);
    boardstart start;
    if (problems.empty()) buildlevel(lv, start, problems);
    if (!problems.empty()) {
        report(problems, filename, errors);
        return false;
    }
    board = boardbytes(start);
    return true;
}

bool dumpchecked(const boardstart &start, const artlib::manifest *man, const std::string &source,
                 const std::string &textname, std::string &text, std::string &error)
{
    // The bytes must be taken first, because compile() below rebuilds the engine's tables from the
    // text and the world that was loaded is gone after that.
    std::vector<uint8_t> before = boardbytes(start);
    text = dumpboard(start, man, source);
    std::vector<uint8_t> after;
    std::vector<std::string> errors;
    if (!compile(text, textname, man, after, errors)) {
        // errors[0] exists here, since compile() returns false only with at least one problem and
        // report() turns that into a message.
        error = "the board cannot be written as level text: " + errors[0];
        return false;
    }
    std::string diff = difference(before, after);
    if (!diff.empty()) {
        error = "the text does not compile back to the same board (first difference at " + diff + ")";
        return false;
    }
    return true;
}

}  // namespace levelc
