/*
 * Packs files into one image: a 16-byte header, a directory of 16-byte records holding name and
 * size, then the contents back to back. entryname makes a storable name from a path, groupbuild
 * assembles the image, and groupparse checks an image and works out where each entry lies. No
 * offsets are stored, so directory order and contents order must agree. Everything happens in
 * memory, and failures return false with the reason in err.
 */
#include "tools/grouptool/groupfile.h"

#include <cstring>

#include "tools/grouptool/fileio.h"

namespace {

// Compared and written as 12 bytes, without the terminating zero.
const char magic[] = "Halvestromyn";

// A name that is safe to write to disk as it stands: no path separators and
// nothing outside printable ASCII (spaces included, so that listings read
// unambiguously).
bool namecharok(uint8_t c) { return c > 32 && c < 127 && c != '/' && c != '\\'; }

}  // namespace

// Drops the directory part and turns a-z into capitals. name may be partly overwritten when a bad
// character is found, so use it only after true.
bool entryname(const char *path, char name[GROUPNAMELEN + 1], std::string &err)
{
    const char *base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    size_t len = std::strlen(base);
    if (len == 0) {
        err = "no file name";
        return false;
    }
    if (len > size_t(GROUPNAMELEN)) {
        err = "entry name \"" + std::string(base) + "\" is longer than 12 characters";
        return false;
    }
    for (size_t i = 0; i < len; i++) {
        uint8_t c = uint8_t(base[i]);
        if (!namecharok(c)) {
            err = "entry name \"" + std::string(base) + "\" holds a character other than printable ASCII";
            return false;
        }
        name[i] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    std::memset(name + len, 0, GROUPNAMELEN + 1 - len);
    if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) {
        err = "\"" + std::string(base) + "\" cannot be an entry name";
        return false;
    }
    return true;
}

// A failure part way leaves entries sized but incompletely filled; use them only after true.
bool groupparse(const std::vector<uint8_t> &img, std::vector<groupentry> &entries, std::string &err)
{
    entries.clear();
    uint64_t total = img.size();
    if (total < 16) {
        err = "too short for a group file (" + std::to_string(total) + " bytes, the header needs 16)";
        return false;
    }
    if (std::memcmp(img.data(), magic, 12) != 0) {
        err = "not a group file (it does not start with \"Halvestromyn\")";
        return false;
    }
    // Read as signed, so a stored value of 2^31 or more shows up as negative and is refused.
    int32_t count = int32_t(get32(&img[12]));
    if (count < 0) {
        err = "negative entry count " + std::to_string(count);
        return false;
    }
    // Contents start after header and directory: 3 entries give 16 * 4 = 64. Testing this before
    // the resize keeps a false count from causing a huge allocation.
    uint64_t pos = 16 * (uint64_t(count) + 1);
    if (pos > total) {
        err = "entry count " + std::to_string(count) + " needs a directory of " + std::to_string(pos - 16) +
              " bytes, but the file holds only " + std::to_string(total) + " bytes";
        return false;
    }
    entries.resize(size_t(count));
    for (int32_t i = 0; i < count; i++) {
        const uint8_t *d = &img[16 + 16 * size_t(i)];
        groupentry &e = entries[size_t(i)];
        // A name of full length has no zero after it in the directory, so the scan must also stop
        // at GROUPNAMELEN.
        int32_t len = 0;
        while (len < GROUPNAMELEN && d[len]) len++;
        std::memcpy(e.name, d, size_t(len));
        e.name[len] = 0;
        std::string which = "entry " + std::to_string(i);
        if (len == 0) {
            err = which + " has an empty name";
            return false;
        }
        for (int32_t j = 0; j < GROUPNAMELEN; j++) {
            // Bytes after the name's end must all be zero: 'A', 0, 'B' is refused at byte 2.
            if (j < len ? !namecharok(d[j]) : d[j] != 0) {
                err = which + " has a malformed name (byte " + std::to_string(j) + " is " + std::to_string(d[j]) + ")";
                return false;
            }
        }
        if (!std::strcmp(e.name, ".") || !std::strcmp(e.name, "..")) {
            err = which + " is named \"" + e.name + "\"";
            return false;
        }
        e.size = int32_t(get32(d + 12));
        which += " (" + std::string(e.name) + ")";
        if (e.size < 0) {
            err = which + " has a negative size " + std::to_string(e.size);
            return false;
        }
        // pos is the running sum of the sizes before this entry, which is the entry's offset.
        if (pos + uint64_t(e.size) > total) {
            err = which + " needs " + std::to_string(e.size) + " bytes at offset " + std::to_string(pos) +
                  ", beyond the end of the file (" + std::to_string(total) + " bytes): the file is truncated";
            return false;
        }
        e.offset = uint32_t(pos);
        pos += uint64_t(e.size);
    }
    // The sizes must account for the file exactly; leftover bytes are an error too.
    if (pos != total) {
        err = std::to_string(total - pos) + " stray bytes after the last entry's contents";
        return false;
    }
    return true;
}

// names and contents run in parallel and must have equal length. Names are not checked here, and
// one longer than 12 bytes is cut.
bool groupbuild(const std::vector<std::string> &names, const std::vector<std::vector<uint8_t>> &contents,
                std::vector<uint8_t> &img, std::string &err)
{
    uint64_t total = 16 * (uint64_t(names.size()) + 1);
    for (const auto &c : contents) total += c.size();
    // Keeps every size and the count within the signed 32-bit values groupparse accepts. Entries
    // of 5 and 7 bytes make 48 + 12 = 60.
    if (total > 0x7fffffffu) {
        err = "the group file would be " + std::to_string(total) + " bytes, more than 2^31 - 1";
        return false;
    }
    // The zero fill also provides the padding after short names that groupparse insists on.
    img.assign(size_t(total), 0);
    std::memcpy(img.data(), magic, 12);
    uint8_t *p = img.data() + 12;
    // Captures p by reference, so each call moves the write position on by 4.
    auto le32 = [&p](uint32_t v) {
        for (int i = 0; i < 4; i++) *p++ = uint8_t(v >> (8 * i));
    };
    le32(uint32_t(names.size()));
    for (size_t i = 0; i < names.size(); i++) {
        std::memcpy(p, names[i].data(), names[i].size() < 12 ? names[i].size() : 12);
        p += GROUPNAMELEN;
        le32(uint32_t(contents[i].size()));
    }
    for (const auto &c : contents) {
        // An empty vector may have a null data(), which memcpy must not be given even for zero
        // bytes.
        if (!c.empty()) std::memcpy(p, c.data(), c.size());
        p += c.size();
    }
    return true;
}
