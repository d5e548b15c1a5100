// Reading the art and palette files the commands work on.
#include "tools/arttool/commands.h"

namespace arttool {

bool loadart(const std::string &path, artlib::artfile &art, std::string &err)
{
    std::vector<uint8_t> data;
    if (!artlib::loadfile(path, data, err)) return false;
    std::string why;
    if (!artlib::readart(data, art, why)) {
        err = path + ": " + why;
        return false;
    }
    return true;
}

bool loadpal(const std::string &path, artlib::palette &pal, std::string &err)
{
    std::vector<uint8_t> data;
    if (!artlib::loadfile(path, data, err)) return false;
    std::string why;
    if (!artlib::readpalette(data, pal, why)) {
        err = path + ": " + why;
        return false;
    }
    return true;
}

bool parsetile(const std::string &s, int32_t &t)
{
    if (s.empty() || s.size() > 4) return false;
    int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v >= artlib::maxtiles) return false;
    t = v;
    return true;
}

}  // namespace arttool
