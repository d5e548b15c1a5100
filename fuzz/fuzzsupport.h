// What every fuzz target shares: a private folder of its own under the
// system's temporary folder, which becomes the working folder (the engine
// opens its files by bare name), and writing the input there as a file.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// Made once per process and entered; removed again at exit with whatever
// the target left in it.
inline const std::string &privatefolder()
{
    static const std::string dir = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string t = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/quelbrin-fuzz-XXXXXX";
        std::vector<char> name(t.begin(), t.end());
        name.push_back(0);
        if (mkdtemp(name.data()) == nullptr || chdir(name.data()) != 0) {
            std::perror("fuzz: private folder");
            std::abort();
        }
        std::string d(name.data());
        static std::string removeme;
        removeme = d;
        std::atexit([] {
            std::string cmd = "rm -rf '" + removeme + "'";
            if (std::system(cmd.c_str()) != 0) return;
        });
        return d;
    }();
    return dir;
}

// Writes the bytes as name in the private folder (entered first).
inline void writefile(const char *name, const uint8_t *data, size_t size)
{
    privatefolder();
    FILE *f = std::fopen(name, "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(name);
        std::abort();
    }
}

inline std::vector<uint8_t> readfile(const std::string &path)
{
    std::vector<uint8_t> b;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return b;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    return b;
}

}  // namespace fuzz
