// mksetup: builds the game's 27-byte set-up file from a readable source.
//
// The file is 8 option bytes followed by 19 key bindings, one scan code per
// action. The source names every setting exactly once:
//
//   video N             option 0: the mode number handed to setgamemode
//   mouse on|off        option 3
//   network N           option 4: 0 one machine, else a network game
//   netoption N         option 5: passed on to the network start-up
//   resolution WxH      option 6: one of the game's selectable resolutions
//   key ACTION KEY      a binding; KEY is a key name or a scan code in hex
//                       (0x0f: a plain number would be read as a digit key)
//
// Options 1, 2 and 7 have no effect and are written as 0.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/mksetup/keynames.h"

namespace {

const char usage[] =
    "usage: mksetup SOURCE OUT\n"
    "\n"
    "Builds the 27-byte set-up file OUT from SOURCE, which gives the video mode,\n"
    "mouse, network options, resolution and one key for each of the 19 actions\n"
    "(see data/setup/setup.txt).\n";

// The key actions in file order.
const char *const actions[19] = {
    "forward", "backward", "turnleft", "turnright", "run",     "strafe",   "fire",   "use",     "jump",  "crouch",
    "lookdown", "lookup",  "strafeleft", "straferight", "mapview", "nextview", "zoomin", "zoomout", "chat",
};

// The selectable resolutions, in the order of the game's table.
const int32_t resolutions[13][2] = {
    {320, 200}, {360, 200}, {320, 240}, {360, 240}, {320, 400},   {360, 400},   {640, 350},
    {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};

struct ctx {
    const char *path;
    int32_t line;
    bool fail(const std::string &msg) const {
        std::fprintf(stderr, "%s:%ld: %s\n", path, long(line), msg.c_str());
        return false;
    }
};

bool byte(const ctx &c, const std::string &tok, int32_t &v) {
    const char *b = tok.data(), *e = b + tok.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || v < 0 || v > 255) return c.fail("\"" + tok + "\" is not a number 0..255");
    return true;
}

bool resolution(const ctx &c, const std::string &tok, int32_t &v) {
    for (int32_t i = 0; i < 13; i++)
        if (tok == std::to_string(resolutions[i][0]) + "x" + std::to_string(resolutions[i][1])) {
            v = i;
            return true;
        }
    return c.fail("resolution " + tok + " is not one the game offers (320x200 ... 1600x1200)");
}

bool parse(const char *path, uint8_t out[27]) {
    std::vector<uint8_t> text;
    if (!readfile(path, text)) return false;
    const char *options[8] = {"video", nullptr, nullptr, "mouse", "network", "netoption", "resolution", nullptr};
    bool seen[27] = {};
    std::memset(out, 0, 27);
    ctx c{path, 0};
    size_t pos = 0;
    while (pos < text.size()) {
        c.line++;
        size_t end = pos;
        while (end < text.size() && text[end] != '\n') end++;
        std::vector<std::string> tok;
        std::string cur;
        for (size_t i = pos; i < end && text[i] != '#'; i++) {
            char ch = char(text[i]);
            if (ch == ' ' || ch == '\t' || ch == '\r') {
                if (!cur.empty()) tok.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        if (!cur.empty()) tok.push_back(cur);
        pos = end + 1;
        if (tok.empty()) continue;

        int32_t slot = -1, v = 0;
        if (tok[0] == "key") {
            if (tok.size() != 3) return c.fail("key takes ACTION KEY");
            for (int32_t i = 0; i < 19; i++)
                if (tok[1] == actions[i]) slot = 8 + i;
            if (slot < 0) return c.fail("unknown action " + tok[1]);
            const std::string &k = tok[2];
            if (k.size() > 2 && k[0] == '0' && (k[1] == 'x' || k[1] == 'X')) {
                auto r = std::from_chars(k.data() + 2, k.data() + k.size(), v, 16);
                if (r.ec != std::errc() || r.ptr != k.data() + k.size() || v < 1 || v > 255)
                    return c.fail("scan code " + k + " is not 0x01..0xff");
            } else if ((v = keycode(k.c_str())) < 0) {
                return c.fail("unknown key " + k);
            }
        } else {
            for (int32_t i = 0; i < 8; i++)
                if (options[i] && tok[0] == options[i]) slot = i;
            if (slot < 0) return c.fail("unknown setting " + tok[0]);
            if (tok.size() != 2) return c.fail(tok[0] + " takes one value");
            if (slot == 3) {
                if (tok[1] != "on" && tok[1] != "off") return c.fail("mouse is on or off");
                v = tok[1] == "on";
            } else if (slot == 6) {
                if (!resolution(c, tok[1], v)) return false;
            } else if (!byte(c, tok[1], v)) {
                return false;
            }
        }
        if (seen[slot]) return c.fail((slot >= 8 ? "key " + tok[1] : tok[0]) + " given twice");
        seen[slot] = true;
        out[slot] = uint8_t(v);
    }
    for (int32_t i = 0; i < 27; i++) {
        if (seen[i] || (i < 8 && !options[i])) continue;
        std::fprintf(stderr, "%s: no %s%s given\n", path, i < 8 ? "" : "key for ", i < 8 ? options[i] : actions[i - 8]);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    uint8_t setup[27];
    if (!parse(argv[1], setup)) return 1;
    return writefile(argv[2], std::vector<uint8_t>(setup, setup + 27)) ? 0 : 1;
}
