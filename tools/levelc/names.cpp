// Flag and tile names.
#include "tools/levelc/names.h"

#include "engine/engine.h"
#include "tools/levelc/number.h"

namespace levelc {

namespace {

// One word of a flag list and the bits it sets. The order of a table is the order flagnames()
// tries and writes the names in, so an entry of several bits must stand before entries for its
// single bits.
struct flagname {
    const char *name;
    int32_t bits;
};

// Ceilings and floors share one layout. Bits 7 and 8 together select the
// reversed translucency table.
const flagname surfaceflags[] = {
    {"sky", 1},    {"sloped", 2},    {"swapxy", 4},   {"double", 8},        {"flipx", 16},
    {"flipy", 32}, {"relative", 64}, {"masked", 128}, {"translucent", 256},
};

const flagname wallflags[] = {
    {"blocking", 1}, {"swapbottom", 2}, {"align", 4},         {"flipx", 8},   {"masked", 16},
    {"oneway", 32},  {"hitscan", 64},   {"translucent", 128}, {"flipy", 256}, {"reverse", 512},
};

// "voxel" (both kind bits) comes before its two halves so that the names
// written for a voxel sprite read as one word.
const flagname spriteflags[] = {
    {"blocking", 1}, {"translucent", 2}, {"flipx", 4},      {"flipy", 8},     {"voxel", 48},    {"wall", 16},
    {"floor", 32},   {"onesided", 64},   {"centered", 128}, {"hitscan", 256}, {"reverse", 512}, {"invisible", 32768},
};

// The array is taken by reference so that N is deduced from it; an entry added to a table is
// counted without a constant to keep in step.
template <size_t N>
const flagname *table(const flagname (&t)[N], size_t &n)
{
    n = N;
    return t;
}

// Sprites are the default case, so a new flagkind would silently get the sprite names until it has
// a case here.
const flagname *flagtable(flagkind kind, size_t &n)
{
    switch (kind) {
    case flagkind::surface: return table(surfaceflags, n);
    case flagkind::wall: return table(wallflags, n);
    default: return table(spriteflags, n);
    }
}

}  // namespace

// Each item is tried as a name first and then as a number, and the bits are ORed, so a repeated
// item does no harm: "sky,flipx,512" for a surface gives 1 | 16 | 512 = 529. An empty item, as in
// "sky,," or an empty text, is neither and is refused. out is written only on success.
bool parseflags(flagkind kind, const std::string &text, int32_t &out, std::string &err)
{
    size_t n;
    const flagname *t = flagtable(kind, n);
    int32_t bits = 0;
    size_t pos = 0;
    while (true) {
        size_t comma = text.find(',', pos);
        std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        int32_t v = 0;
        bool found = false;
        for (size_t i = 0; i < n && !found; i++) {
            if (item == t[i].name) {
                v = t[i].bits;
                found = true;
            }
        }
        if (!found && !parsenumber(item, 0, 65535, v)) {
            std::string names;
            for (size_t i = 0; i < n; i++) names += std::string(i ? ", " : "") + t[i].name;
            err = "unknown flag '" + item + "' (known: " + names + ", or a number 0..65535)";
            return false;
        }
        bits |= v;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    out = bits;
    return true;
}

// Takes the bits of each matching entry out of what is left, so no bit is written twice. Sprite
// bits 49 give "blocking,voxel": 1 matches first, then 48 as a whole, and "wall" and "floor" find
// nothing left. Wall bits 1025 give "blocking,1024".
std::string flagnames(flagkind kind, int32_t bits)
{
    size_t n;
    const flagname *t = flagtable(kind, n);
    // A cstat comes from a signed 16-bit field, so with its top bit set it arrives here negative;
    // the mask drops the extended sign, and -32768 becomes 32768, "invisible" for a sprite.
    int32_t left = bits & 0xffff;
    std::string s;
    for (size_t i = 0; i < n; i++) {
        // All bits of the entry must be set, or a sprite with only bit 16 would be written as
        // "voxel".
        if ((left & t[i].bits) == t[i].bits) {
            s += (s.empty() ? "" : ",") + std::string(t[i].name);
            left &= ~t[i].bits;
        }
    }
    if (left) s += (s.empty() ? "" : ",") + std::to_string(left);
    return s;
}

bool parsetile(const std::string &text, const artlib::manifest *man, int32_t &out, std::string &err)
{
    // A leading digit or sign settles that the text is a number; it is not looked up in the
    // manifest even when the number is bad.
    if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+')) {
        if (parsenumber(text, 0, MAXTILES - 1, out)) return true;
        err = "tile number '" + text + "' is not in 0.." + std::to_string(MAXTILES - 1);
        return false;
    }
    if (man) {
        // The entries are searched in order, so the first one wins if a name occurs twice.
        for (const artlib::manifestentry &e : man->entries) {
            if (e.name == text) {
                out = e.tile;
                return true;
            }
        }
        err = "unknown tile name '" + text + "' (not in " + man->filename + ")";
    } else {
        err = "unknown tile name '" + text + "' (no art manifest given: use --manifest or a tile number)";
    }
    return false;
}

// Falls back to the number when there is no manifest, no entry for the tile, or an entry whose
// name is empty or begins with a digit.
std::string tilename(int32_t tile, const artlib::manifest *man)
{
    if (man) {
        const artlib::manifestentry *e = artlib::findentry(*man, tile);
        // A name that reads as a number would come back as that number.
        if (e && !e->name.empty() && !(e->name[0] >= '0' && e->name[0] <= '9')) return e->name;
    }
    return std::to_string(tile);
}

namespace {

// Indexed by skill number less one: skill 1 is at index 0. Each bit keeps the sprite off that
// skill, so the set of bits is the reverse of the set of digits.
constexpr int32_t skillbit[3] = {CSTAT_SPRITE_NOTSKILL1, CSTAT_SPRITE_NOTSKILL2, CSTAT_SPRITE_NOTSKILL3};

}  // namespace

// Collects the bits of the skills that are named and returns the others: "23" gathers the bits of
// skills 2 and 3 and leaves CSTAT_SPRITE_NOTSKILL1, while "123" gives 0. notbits is left alone on
// failure, which spritekeys() in parse.cpp relies on.
bool parseskills(const std::string &text, int32_t &notbits, std::string &err)
{
    int32_t at = 0;
    for (char c : text) {
        if (c < '1' || c > '3') {
            err = "skills '" + text + "': the skills are the digits 1 (easy), 2 (medium) and 3 (hard)";
            return false;
        }
        if (at & skillbit[c - '1']) {
            err = "skills '" + text + "' names skill " + c + " twice";
            return false;
        }
        at |= skillbit[c - '1'];
    }
    if (at == 0) {
        err = "skills= needs at least one skill";
        return false;
    }
    notbits = NOTSKILLBITS & ~at;
    return true;
}

// The reverse of parseskills(): a digit is written for each bit that is clear, in rising order.
std::string skillnames(int32_t notbits)
{
    std::string s;
    for (int32_t k = 0; k < 3; k++)
        if (!(notbits & skillbit[k])) s += (char)('1' + k);
    return s;
}

}  // namespace levelc
