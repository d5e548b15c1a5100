// Reading and writing "quelbrin.cfg". Every number setting is one row of a
// table (name, variable, range, default); the screen size and the key
// bindings have forms of their own.
#include "game/config.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/playfolders.h"
#include "game/screenmode.h"
#include "game/sound/sound.h"
#include "platform/sdl_driver.h"
#include "game/screen/hud.h"

int32_t cfgscreenx, cfgscreeny;
int32_t cfgscale = 1;
int32_t cfgfullscreen;
int32_t cfgmousesensitivity = 8;
int32_t cfgmouselook;
int32_t cfginvertmouse;
int32_t cfgalwaysrun;
int32_t cfgcrosshair = 1;
int32_t cfgshowfps;
int32_t cfgsoundvolume = MAXVOLUME;
int32_t cfgmusicvolume = MAXVOLUME;
uint8_t cfgkeys[NUMKEYS];

const char *const keyactionnames[NUMKEYS] = {
    "forward",  "backward", "turnleft",   "turnright",   "run",     "strafe",   "fire",   "use",     "jump", "crouch",
    "lookdown", "lookup",   "strafeleft", "straferight", "mapview", "nextview", "zoomin", "zoomout", "chat",
};

namespace {

struct numbersetting {
    const char *name;
    int32_t *value;
    int32_t lo, hi, def;
    bool onoff;  // written as 0 or 1, read also as on/off, yes/no, true/false
};

const numbersetting numbers[] = {
    {"scale", &cfgscale, 1, MAXCFGSCALE, 1, false},
    {"fullscreen", &cfgfullscreen, 0, 1, 0, true},
    {"mousesensitivity", &cfgmousesensitivity, 1, MAXMOUSESENSITIVITY, 8, false},
    {"mouselook", &cfgmouselook, 0, 1, 0, true},
    {"invertmouse", &cfginvertmouse, 0, 1, 0, true},
    {"alwaysrun", &cfgalwaysrun, 0, 1, 0, true},
    {"crosshair", &cfgcrosshair, 0, 1, 1, true},
    {"showfps", &cfgshowfps, 0, 1, 0, true},
    {"soundvolume", &cfgsoundvolume, 0, MAXVOLUME, MAXVOLUME, false},
    {"musicvolume", &cfgmusicvolume, 0, MAXVOLUME, MAXVOLUME, false},
};
constexpr int32_t NUMNUMBERS = (int32_t)(sizeof numbers / sizeof numbers[0]);

char why[160];

const char *wrong(const char *fmt, const char *a, const char *b = "")
{
    snprintf(why, sizeof why, fmt, a, b);
    return why;
}

// A whole decimal number (no sign but '-', nothing after it) into v.
bool number(const char *s, int32_t &v)
{
    if (*s == 0) return false;
    char *end = nullptr;
    const long n = strtol(s, &end, 10);
    if (*end != 0 || n < -1000000 || n > 1000000) return false;
    v = (int32_t)n;
    return true;
}

bool onoff(const char *s, int32_t &v)
{
    static const char *const on[] = {"1", "on", "yes", "true"}, *const off[] = {"0", "off", "no", "false"};
    for (const char *w : on)
        if (strcasecmp(s, w) == 0) return v = 1, true;
    for (const char *w : off)
        if (strcasecmp(s, w) == 0) return v = 0, true;
    return false;
}

int32_t actionof(const char *name)
{
    for (int32_t i = 0; i < NUMKEYS; i++)
        if (strcasecmp(name, keyactionnames[i]) == 0) return i;
    return -1;
}

// The line without its comment and the blanks around it, split into its
// name and the rest (the value, inner blanks kept). False for a blank line.
bool split(const char *line, std::string &name, std::string &value)
{
    std::string s(line);
    const size_t hash = s.find('#');
    if (hash != std::string::npos) s.erase(hash);
    const char *blanks = " \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return false;
    s = s.substr(b, s.find_last_not_of(blanks) - b + 1);
    const size_t gap = s.find_first_of(blanks);
    name = s.substr(0, gap);
    value.clear();
    if (gap != std::string::npos) value = s.substr(s.find_first_not_of(blanks, gap));
    return true;
}

const char *screenline(const char *v)
{
    int32_t w = 0, h = 0;
    char x = 0, extra = 0;
    if (sscanf(v, "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 1 || h < 1 ||
        w > MAXCFGSCREEN || h > MAXCFGSCREEN)
        return wrong("screen: \"%s\" is not a size such as 1920x1080", v);
    cfgscreenx = w, cfgscreeny = h;
    return nullptr;
}

const char *keyline(const std::string &value)
{
    const size_t gap = value.find_first_of(" \t");
    if (gap == std::string::npos) return wrong("key: \"%s\" names no key (key ACTION KEY)", value.c_str());
    const std::string action = value.substr(0, gap), key = value.substr(value.find_first_not_of(" \t", gap));
    const int32_t a = actionof(action.c_str());
    if (a < 0) return wrong("key: unknown action \"%s\"", action.c_str());
    if (strcasecmp(key.c_str(), "none") == 0) {
        cfgkeys[a] = 0;
        return nullptr;
    }
    const int32_t code = cfgkeycode(key.c_str());
    if (code <= 0) return wrong("key %s: unknown key \"%s\"", action.c_str(), key.c_str());
    cfgkeys[a] = (uint8_t)code;
    return nullptr;
}

// The value a setting of the table is written with.
std::string shown(const numbersetting &n) { return std::to_string(*n.value); }

// The line a setting is written as, for the name (and, for a key, the
// action) of an old line; empty when the setting is not to be written.
std::string settingvalue(const std::string &name, const std::string &oldvalue)
{
    if (strcasecmp(name.c_str(), "screen") == 0)
        return cfgscreenx > 0 ? std::to_string(cfgscreenx) + "x" + std::to_string(cfgscreeny) : "";
    if (strcasecmp(name.c_str(), "key") == 0) {
        const std::string action = oldvalue.substr(0, oldvalue.find_first_of(" \t"));
        const int32_t a = actionof(action.c_str());
        if (a < 0) return "";
        const char *k = cfgkeys[a] ? cfgkeyname(cfgkeys[a]) : "none";
        return std::string(keyactionnames[a]) + " " + (k ? k : "none");
    }
    for (const numbersetting &n : numbers)
        if (strcasecmp(name.c_str(), n.name) == 0) return shown(n);
    return "";
}

}  // namespace

const char *cfgpath()
{
    // Read at start-up before the game enters its play folder, and written
    // from the menu after: the play folder's own file both times.
    static char path[MAXFOLDERNAME + 16];
    const char *folder = playfoldername();
    if (folder[0] == '\0') return "quelbrin.cfg";
    snprintf(path, sizeof path, "%s/quelbrin.cfg", folder);
    return path;
}

void resetcfg()
{
    cfgscreenx = cfgscreeny = 0;
    for (const numbersetting &n : numbers) *n.value = n.def;
    for (uint8_t &k : cfgkeys) k = 0;
}

const char *cfgline(const char *line)
{
    std::string name, value;
    if (!split(line, name, value)) return nullptr;
    if (strcasecmp(name.c_str(), "screen") == 0) return screenline(value.c_str());
    if (strcasecmp(name.c_str(), "key") == 0) return keyline(value);
    for (const numbersetting &n : numbers) {
        if (strcasecmp(name.c_str(), n.name) != 0) continue;
        int32_t v = 0;
        if (n.onoff ? onoff(value.c_str(), v) : number(value.c_str(), v) && v >= n.lo && v <= n.hi) {
            *n.value = v;
            return nullptr;
        }
        if (n.onoff) return wrong("%s: \"%s\" is not 0 or 1 (or on, off)", n.name, value.c_str());
        snprintf(why, sizeof why, "%s: \"%s\" is not a number from %ld to %ld", n.name, value.c_str(), (long)n.lo,
                 (long)n.hi);
        return why;
    }
    return wrong("unknown setting \"%s\"", name.c_str());
}

int32_t readcfg(const char *filename, FILE *err)
{
    FILE *f = fopen(filename, "r");
    if (f == nullptr) return 0;
    char line[512];
    int32_t n = 0;
    while (fgets(line, sizeof line, f) != nullptr) {
        n++;
        // A line longer than the buffer is one line: the rest is skipped.
        if (strchr(line, '\n') == nullptr && !feof(f)) {
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {}
            if (err) fprintf(err, "%s:%ld: line too long\n", filename, (long)n);
            continue;
        }
        const char *bad = cfgline(line);
        if (bad != nullptr && err != nullptr) fprintf(err, "%s:%ld: %s\n", filename, (long)n, bad);
    }
    const bool failed = ferror(f) != 0;
    fclose(f);
    for (int32_t i = 0; i < NUMKEYS; i++)
        if (cfgkeys[i] != 0) keys[i] = cfgkeys[i];
    return failed ? -1 : 0;
}

int32_t writecfg(const char *filename)
{
    std::vector<std::string> lines;
    if (FILE *f = fopen(filename, "r")) {
        char buf[512];
        std::string cur;
        while (fgets(buf, sizeof buf, f) != nullptr) {
            cur += buf;
            if (!cur.empty() && cur.back() == '\n') {
                cur.pop_back();
                lines.push_back(cur);
                cur.clear();
            }
        }
        if (!cur.empty()) lines.push_back(cur);
        fclose(f);
    } else {
        lines.push_back("# Quelbrin options: one \"name value\" per line (see docs/controls.md).");
    }

    bool wrotescreen = false, wrotekey[NUMKEYS] = {}, wrotenumber[NUMNUMBERS] = {};
    for (std::string &l : lines) {
        std::string name, value;
        if (!split(l.c_str(), name, value)) continue;
        const std::string v = settingvalue(name, value);
        if (v.empty()) continue;  // unknown lines (and a screen size no longer set) stay as they are
        if (strcasecmp(name.c_str(), "screen") == 0) wrotescreen = true;
        if (strcasecmp(name.c_str(), "key") == 0)
            wrotekey[actionof(value.substr(0, value.find_first_of(" \t")).c_str())] = true;
        for (int32_t i = 0; i < NUMNUMBERS; i++)
            if (strcasecmp(name.c_str(), numbers[i].name) == 0) wrotenumber[i] = true;
        // The value replaced, the blanks before it and the comment after it kept.
        const size_t at = l.find(name) + name.size();
        const size_t vstart = l.find_first_not_of(" \t", at);
        const size_t hash = l.find('#', at);
        size_t vend = hash == std::string::npos ? l.size() : hash;
        while (vend > vstart && (l[vend - 1] == ' ' || l[vend - 1] == '\t')) vend--;
        const std::string tail = l.substr(vend);
        l = l.substr(0, vstart == std::string::npos ? at : vstart) + (vstart == std::string::npos ? " " : "") + v +
            tail;
    }
    if (!wrotescreen && cfgscreenx > 0) lines.push_back("screen " + settingvalue("screen", ""));
    for (int32_t i = 0; i < NUMNUMBERS; i++)
        if (!wrotenumber[i]) lines.push_back(std::string(numbers[i].name) + " " + shown(numbers[i]));
    for (int32_t a = 0; a < NUMKEYS; a++)
        if (!wrotekey[a] && cfgkeys[a] != 0) lines.push_back("key " + settingvalue("key", keyactionnames[a]));

    const std::string temp = std::string(filename) + ".tmp";
    FILE *f = fopen(temp.c_str(), "w");
    if (f == nullptr) return -1;
    bool ok = true;
    for (const std::string &l : lines) ok = fprintf(f, "%s\n", l.c_str()) >= 0 && ok;
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok && rename(temp.c_str(), filename) == 0) return 0;
    remove(temp.c_str());
    return -1;
}

void applycfg()
{
    mouselook = cfgmouselook;
    mouseinvert = cfginvertmouse;
    // The standard turn is 8 a unit of mouse motion; the input takes a percentage.
    mousesens = cfgmousesensitivity * 100 / 8;
    showcrosshair = cfgcrosshair;
    showfps = cfgshowfps;
    // The command line's -screen and -scale hold for their run.
    if (screenmodew == 0 && cfgscreenx > 0 && cfgscreeny > 0) screenmodew = cfgscreenx, screenmodeh = cfgscreeny;
    if (!screenscalegiven) screenscale = cfgscale;
    setvolumes(cfgsoundvolume, cfgmusicvolume);
}
