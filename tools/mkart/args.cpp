/*
 * Turns the text values of one manifest entry into checked parameters for a generator. Each typed
 * getter looks its key up through find, which also marks it as read, and falls back to the default
 * when the key is absent or bad. The first error is kept while the generator runs on, so
 * problems() is meaningful only after all parameters have been read.
 */
#include "tools/mkart/args.h"

#include "tools/mkart/canvas.h"

namespace mkart {

args::args(const artlib::manifestentry &e, const context &c) : entry(e), ctx(c), used(e.params.size(), false) {}

// The first match wins; later copies of a repeated key stay unmarked, so problems() reports them.
const std::string *args::find(const char *key)
{
    for (size_t i = 0; i < entry.params.size(); i++)
        if (entry.params[i].first == key) {
            used[i] = true;
            return &entry.params[i].second;
        }
    return nullptr;
}

void args::fail(const std::string &msg)
{
    if (err.empty()) err = msg;
}

int32_t args::num(const char *key, int32_t def, int32_t lo, int32_t hi)
{
    const std::string *v = find(key);
    if (!v) return def;
    const std::string &s = *v;
    size_t i = s[0] == '-' ? 1 : 0;
    int64_t r = 0;
    // The length limit keeps r within int64_t; an empty value or a lone '-' fails here.
    bool ok = i < s.size() && s.size() < 12;
    for (; ok && i < s.size(); i++) {
        ok = s[i] >= '0' && s[i] <= '9';
        r = r * 10 + (s[i] - '0');
    }
    if (s[0] == '-') r = -r;
    if (!ok || r < lo || r > hi) {
        fail("parameter " + std::string(key) + "=" + s + " is not a number in " + std::to_string(lo) + ".." +
             std::to_string(hi));
        return def;
    }
    return static_cast<int32_t>(r);
}

int32_t args::ramp(const char *key, int32_t def)
{
    const std::string *v = find(key);
    if (!v) return def;
    int32_t r = rampbyname(v->c_str());
    if (r < 0) {
        fail("parameter " + std::string(key) + "=" + *v +
             " is not a ramp (grey green blue brown red violet lava cyan)");
        return def;
    }
    return r;
}

std::string args::str(const char *key, const char *def)
{
    const std::string *v = find(key);
    return v ? *v : std::string(def);
}

std::string args::problems() const
{
    if (!err.empty()) return err;
    for (size_t i = 0; i < used.size(); i++)
        if (!used[i]) return "generator " + entry.generator + " has no parameter '" + entry.params[i].first + "'";
    return "";
}

}  // namespace mkart
