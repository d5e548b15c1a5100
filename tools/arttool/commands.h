// The commands of arttool. Each returns the process status (0 on success,
// 1 on failure) and reports failures as "file: what is wrong" on stderr.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artlib/artlib.h"

namespace arttool {

// Loading with the file name in front of every error.
bool loadart(const std::string &path, artlib::artfile &art, std::string &err);
bool loadpal(const std::string &path, artlib::palette &pal, std::string &err);
// A tile number 0..9215 written in decimal.
bool parsetile(const std::string &s, int32_t &t);

// The table that `list` prints for one art file.
std::string listing(const std::string &name, const artlib::artfile &art);

int listcmd(const std::vector<std::string> &arts);
int exportcmd(const std::string &art, int32_t tile, const std::string &out, const std::string &pal);
int importcmd(const std::string &art, int32_t tile, const std::string &in, const std::string &pal,
              const std::string &out);
int sheetcmd(const std::vector<std::string> &arts, const std::string &out, const std::string &pal, int32_t cell,
             int32_t columns);

}  // namespace arttool
