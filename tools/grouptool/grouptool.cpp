// grouptool: packs files into a group file, lists one and extracts from one.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/grouptool/groupfile.h"

namespace {

const char usage[] =
    "usage: grouptool create OUT FILE...\n"
    "       grouptool list FILE\n"
    "       grouptool extract FILE [NAME...] [-C DIR]\n"
    "\n"
    "create   packs the files, in the order given, into the group file OUT; each\n"
    "         entry is named after its file's base name in upper case, which must\n"
    "         be at most 12 characters long. OUT is replaced only once it is\n"
    "         complete.\n"
    "list     prints the name and size of every entry, in directory order.\n"
    "extract  writes every entry, or only the ones named (case does not matter),\n"
    "         into DIR (default: the current folder) under its lower-case name,\n"
    "         the name the game asks for, so that an extracted file on disk\n"
    "         overrides its entry. Where two entries share a name the later one\n"
    "         is taken, as the game does.\n"
    "\n"
    "The group file is checked in full before anything is listed or extracted.\n";

// Folds only ASCII a-z, so the result doesn't depend on the locale. Both strings must end
// together: "map" matches "MAP", but against "MAPS" the terminator meets 'S' and the result is
// false.
bool sameentry(const char *a, const char *b)
{
    for (;; a++, b++) {
        uint8_t x = uint8_t(*a), y = uint8_t(*b);
        if (x >= 'a' && x <= 'z') x = uint8_t(x - 32);
        if (y >= 'a' && y <= 'z') y = uint8_t(y - 32);
        if (x != y) return false;
        if (!x) return true;
    }
}

// Callers index img by each entry's offset and size with no bounds checks of their own, so they
// must not use entries unless this returns true.
bool loadgroup(const char *path, std::vector<uint8_t> &img, std::vector<groupentry> &entries)
{
    if (!readfile(path, img)) return false;
    std::string err;
    if (!groupparse(img, entries, err)) {
        std::fprintf(stderr, "%s: %s\n", path, err.c_str());
        return false;
    }
    return true;
}

// Returns the process exit status: 2 for a malformed command line, 1 when the work fails. names,
// contents and from run in parallel, one slot per input file.
int create(int argc, char **argv)
{
    if (argc < 1) {
        std::fputs("grouptool: create needs an output file\n", stderr);
        return 2;
    }
    const char *out = argv[0];
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> contents;
    std::vector<const char *> from;
    for (int i = 1; i < argc; i++) {
        char name[GROUPNAMELEN + 1];
        std::string err;
        if (!entryname(argv[i], name, err)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], err.c_str());
            return 1;
        }
        // Names are compared after entryname has upper-cased them and dropped the folder, so
        // a/tiles.art and b/TILES.ART collide. Packing both would leave the first shadowed on
        // extraction.
        for (size_t j = 0; j < names.size(); j++) {
            if (names[j] == name) {
                std::fprintf(stderr, "%s: entry name %s is already taken by %s\n", argv[i], name, from[j]);
                return 1;
            }
        }
        // The slot is added first so the file is read straight into it. contents is then one
        // longer than names until the push below; a failed read returns before groupbuild could
        // see the mismatch.
        contents.emplace_back();
        if (!readfile(argv[i], contents.back())) return 1;
        names.push_back(name);
        from.push_back(argv[i]);
    }
    std::vector<uint8_t> img;
    std::string err;
    if (!groupbuild(names, contents, img, err)) {
        std::fprintf(stderr, "%s: %s\n", out, err.c_str());
        return 1;
    }
    // Every input has been read and the image assembled in memory by now, so an earlier failure
    // leaves an existing OUT untouched.
    return writefile(out, img) ? 0 : 1;
}

int list(int argc, char **argv)
{
    if (argc != 1) {
        std::fputs("grouptool: list takes exactly one group file\n", stderr);
        return 2;
    }
    std::vector<uint8_t> img;
    std::vector<groupentry> entries;
    if (!loadgroup(argv[0], img, entries)) return 1;
    // Shadowed duplicates are listed too, unlike in extract. The cast matches %ld whatever type
    // int32_t is.
    for (const auto &e : entries) std::printf("%-12s %10ld\n", e.name, long(e.size));
    // Output is buffered, so a write error may show up only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int extract(int argc, char **argv)
{
    const char *path = nullptr, *dir = ".";
    std::vector<const char *> wanted;
    for (int i = 0; i < argc; i++) {
        // -C may stand anywhere among the arguments, and the last one wins. The first other
        // argument is the group file and the rest are entry names.
        if (!std::strcmp(argv[i], "-C")) {
            if (++i == argc) {
                std::fputs("grouptool: -C needs a folder\n", stderr);
                return 2;
            }
            dir = argv[i];
        } else if (!path) {
            path = argv[i];
        } else {
            wanted.push_back(argv[i]);
        }
    }
    if (!path) {
        std::fputs("grouptool: extract needs a group file\n", stderr);
        return 2;
    }
    std::vector<uint8_t> img;
    std::vector<groupentry> entries;
    if (!loadgroup(path, img, entries)) return 1;

    // Choose what to write before writing anything: an entry shadowed by a
    // later one of the same name is never what the game reads.
    std::vector<size_t> pick;
    for (size_t i = 0; i < entries.size(); i++) {
        bool shadowed = false;
        // With entries A, B, A, index 0 is skipped and pick becomes 1, 2. Ignoring case matters
        // because output names are lower-cased, so such entries would land on the same file.
        for (size_t j = i + 1; j < entries.size() && !shadowed; j++)
            shadowed = sameentry(entries[i].name, entries[j].name);
        if (shadowed) continue;
        bool asked = wanted.empty();
        for (const char *w : wanted) asked = asked || sameentry(w, entries[i].name);
        if (asked) pick.push_back(i);
    }
    // Runs before the first write, so one misspelt name means nothing is extracted. Searching pick
    // is enough: the last entry of a requested name is never shadowed.
    for (const char *w : wanted) {
        bool found = false;
        for (size_t i : pick) found = found || sameentry(w, entries[i].name);
        if (!found) {
            std::fprintf(stderr, "%s: no entry named %s\n", path, w);
            return 1;
        }
    }
    // A failed write stops the loop, and files already written stay. An entry of size 0 still
    // reaches writefile, with empty data.
    for (size_t i : pick) {
        const groupentry &e = entries[i];
        std::string out = std::string(dir) + "/";
        for (const char *c = e.name; *c; c++) out += char(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
        std::vector<uint8_t> data(img.begin() + e.offset, img.begin() + e.offset + uint32_t(e.size));
        if (!writefile(out.c_str(), data)) return 1;
    }
    return 0;
}

}  // namespace

// Each command gets its arguments without the program and command names, so its argv[0] is its
// first own argument. Requested help goes to stdout with status 0; a missing command prints the
// same text to stderr with status 2.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const char *cmd = argv[1];
    if (!std::strcmp(cmd, "--help") || !std::strcmp(cmd, "-h") || !std::strcmp(cmd, "help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!std::strcmp(cmd, "create")) return create(argc - 2, argv + 2);
    if (!std::strcmp(cmd, "list")) return list(argc - 2, argv + 2);
    if (!std::strcmp(cmd, "extract")) return extract(argc - 2, argv + 2);
    std::fprintf(stderr, "grouptool: unknown command \"%s\" (try grouptool --help)\n", cmd);
    return 2;
}
