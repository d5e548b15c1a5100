// The key names of "quelbrin.cfg": the names the set-up text uses, so that
// a binding reads the same in both files.
#include <strings.h>

#include "game/config.h"

namespace {

// One key in both directions: cfgkeycode goes from name to code, cfgkeyname from code to name.
struct namedkey {
    const char *name;
    // No row uses 0, because cfgkeys holds 0 for an action the cfg does not bind.
    uint8_t code;
};

// Each name and each code occurs once, so a binding written to the file reads back as the same
// key. Codes from 0x80 up are the extended keys, their base code plus 0x80: "enter" is 0x1C and
// "kpenter" 0x9C. A digit names the key, not a code: "key fire 1" binds 0x02. No name may contain
// '#', which would start a comment in the cfg line.
const namedkey keynames[] = {
    {"escape", 0x01},     {"1", 0x02},           {"2", 0x03},
    {"3", 0x04},          {"4", 0x05},           {"5", 0x06},
    {"6", 0x07},          {"7", 0x08},           {"8", 0x09},
    {"9", 0x0A},          {"0", 0x0B},           {"minus", 0x0C},
    {"equals", 0x0D},     {"backspace", 0x0E},   {"tab", 0x0F},
    {"q", 0x10},          {"w", 0x11},           {"e", 0x12},
    {"r", 0x13},          {"t", 0x14},           {"y", 0x15},
    {"u", 0x16},          {"i", 0x17},           {"o", 0x18},
    {"p", 0x19},          {"leftbracket", 0x1A}, {"rightbracket", 0x1B},
    {"enter", 0x1C},      {"leftctrl", 0x1D},    {"a", 0x1E},
    {"s", 0x1F},          {"d", 0x20},           {"f", 0x21},
    {"g", 0x22},          {"h", 0x23},           {"j", 0x24},
    {"k", 0x25},          {"l", 0x26},           {"semicolon", 0x27},
    {"apostrophe", 0x28}, {"grave", 0x29},       {"leftshift", 0x2A},
    {"backslash", 0x2B},  {"z", 0x2C},           {"x", 0x2D},
    {"c", 0x2E},          {"v", 0x2F},           {"b", 0x30},
    {"n", 0x31},          {"m", 0x32},           {"comma", 0x33},
    {"period", 0x34},     {"slash", 0x35},       {"rightshift", 0x36},
    {"kpmultiply", 0x37}, {"leftalt", 0x38},     {"space", 0x39},
    {"capslock", 0x3A},   {"f1", 0x3B},          {"f2", 0x3C},
    {"f3", 0x3D},         {"f4", 0x3E},          {"f5", 0x3F},
    {"f6", 0x40},         {"f7", 0x41},          {"f8", 0x42},
    {"f9", 0x43},         {"f10", 0x44},         {"numlock", 0x45},
    {"scrolllock", 0x46}, {"kp7", 0x47},         {"kp8", 0x48},
    {"kp9", 0x49},        {"kpminus", 0x4A},     {"kp4", 0x4B},
    {"kp5", 0x4C},        {"kp6", 0x4D},         {"kpplus", 0x4E},
    {"kp1", 0x4F},        {"kp2", 0x50},         {"kp3", 0x51},
    {"kp0", 0x52},        {"kpperiod", 0x53},    {"f11", 0x57},
    {"f12", 0x58},        {"pause", 0x59},       {"kpenter", 0x9C},
    {"rightctrl", 0x9D},  {"kpdivide", 0xB5},    {"printscreen", 0xB7},
    {"rightalt", 0xB8},   {"home", 0xC7},        {"up", 0xC8},
    {"pageup", 0xC9},     {"left", 0xCB},        {"right", 0xCD},
    {"end", 0xCF},        {"down", 0xD0},        {"pagedown", 0xD1},
    {"insert", 0xD2},     {"delete", 0xD3},
};

}  // namespace

int32_t cfgkeycode(const char *name)
{
    for (const namedkey &k : keynames)
        if (strcasecmp(name, k.name) == 0) return k.code;
    // -1 does not fit the uint8_t a binding is stored in, so a caller has to test the result
    // before narrowing it, as keyline does.
    return -1;
}

// The name is the table's own string, not to be freed. For a code without a row, settingvalue
// turns the nullptr into "none", which reads back as unbound.
const char *cfgkeyname(uint8_t code)
{
    for (const namedkey &k : keynames)
        if (k.code == code) return k.name;
    return nullptr;
}
