// The group file: the magic, an entry count, 16-byte directory entries (name
// padded with zeros to 12 bytes, then the size) and the contents back to
// back in directory order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t GROUPNAMELEN = 12;

struct groupentry {
    char name[GROUPNAMELEN + 1];  // terminated
    int32_t size;
    uint32_t offset;  // where the contents start, from the start of the file
};

// The entry name for a file path: its base name in upper case. Returns false
// with the reason in err when that name cannot be a group entry (empty,
// longer than 12 characters, or holding a character outside printable ASCII).
bool entryname(const char *path, char name[GROUPNAMELEN + 1], std::string &err);

// Checks a whole group file held in memory: the magic, a count that fits the
// file, names, sizes and that the contents end exactly at the end of the file.
// Fills entries on success; on failure returns false with the reason in err.
bool groupparse(const std::vector<uint8_t> &img, std::vector<groupentry> &entries, std::string &err);

// Assembles a group file from names and contents in the order given. Returns
// false with the reason in err when the result would not fit the format's
// signed 32-bit sizes.
bool groupbuild(const std::vector<std::string> &names, const std::vector<std::vector<uint8_t>> &contents,
                std::vector<uint8_t> &img, std::string &err);
