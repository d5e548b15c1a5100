// The network configuration file: the text through the config parser,
// which must stay inside its tables whatever the text holds (the counts it
// fills are checked against their tables' sizes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "net/transport.h"

// The parser's messages go to standard output; they are not what is tested.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The parser is handed exactly the file's bytes, unterminated, in a
    // block of their own size.
    std::vector<char> text(data, data + size);
    resetnetconfig();
    parsenetconfig(text.data(), (int32_t)text.size());
    if (allowcount < 0 || allowcount > MAXALLOWED || broadcastcount < 0 || broadcastcount > MAXBROADCAST) {
        std::fprintf(stderr, "netconfig: counts out of range (%d allowed, %d broadcast)\n", (int)allowcount,
                     (int)broadcastcount);
        std::abort();
    }
    return 0;
}
