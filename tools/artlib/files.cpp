// Whole-file reads and writes for the tools.
#include <cstdio>

#include "tools/artlib/artlib.h"

namespace artlib {

// Reads a file into memory or replaces one, reporting failure through err with a path in front.
// Both sides work on whole files, and loadfile hands over its bytes only after a clean end of
// file.
bool loadfile(const std::string &path, std::vector<uint8_t> &out, std::string &err)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = path + ": cannot open for reading";
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        err = path + ": read error";
        return false;
    }
    out = std::move(data);
    return true;
}

bool savefile(const std::string &path, const std::vector<uint8_t> &data, std::string &err)
{
    const std::string tmp = path + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        err = tmp + ": cannot open for writing";
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the expression so that it runs even after a short write. It also
    // flushes buffered bytes, so a full disk may show up only here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        err = path + ": write error";
        return false;
    }
    return true;
}

}  // namespace artlib
