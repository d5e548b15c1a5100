// Parameters of one manifest entry as its generator sees them. A bad or
// unknown parameter is remembered as an error that mkart reports with the
// manifest line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artlib/manifest.h"
#include "tools/glyphs/glyphs.h"

namespace mkart {

// What every generator may use besides its parameters.
struct context {
    std::string datadir;          // folder of the manifest (drawn sources live there)
    uint8_t font[glyphfontsize];  // the 8 x 8 text font
};

class args {
public:
    args(const artlib::manifestentry &e, const context &ctx);

    int32_t num(const char *key, int32_t def, int32_t lo, int32_t hi);
    int32_t ramp(const char *key, int32_t def);
    std::string str(const char *key, const char *def);
    uint32_t seed() { return static_cast<uint32_t>(num("seed", entry.tile + 1, 0, 1 << 30)); }
    void fail(const std::string &msg);

    // First error, or unused parameters; empty when all is well.
    std::string problems() const;

    const artlib::manifestentry &entry;
    const context &ctx;

private:
    const std::string *find(const char *key);
    std::vector<bool> used;
    std::string err;
};

}  // namespace mkart
