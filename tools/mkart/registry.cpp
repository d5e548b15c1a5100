// Generator names as the manifest uses them.
#include "tools/mkart/gen.h"

namespace mkart {

namespace {

struct named {
    const char *name;
    generator fn;
};

const named table[] = {
    {"blocks", genblocks},
    {"cobble", gencobble},
    {"rock", genrock},
    {"marble", genmarble},
    {"concrete", genconcrete},
    {"brick", genbrick},
};

} // namespace

generator findgenerator(const std::string &name) {
    for (const named &n : table)
        if (name == n.name)
            return n.fn;
    return nullptr;
}

} // namespace mkart
