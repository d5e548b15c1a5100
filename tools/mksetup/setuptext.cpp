/*
 * Converts set-up text to the bytes of the set-up file and back. For parsing, each line is cut
 * into words, the first words choose a byte slot, and a converter for that kind of setting checks
 * the value before it is stored; a last pass looks for settings that are missing. For printing,
 * the bytes are taken in file order and written as a name where one reads back to the same byte,
 * otherwise as a number. Both directions share the action and resolution tables, so a change there
 * alters what is read as well as what is written.
 */
#include "tools/mksetup/setuptext.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "tools/mksetup/keynames.h"

// The position in this list is the position in the file: entry i is byte NUMOPTIONS + i, so
// "fire", entry 6, is byte 14 after the 8 options. Reordering would change the meaning of existing
// files, and actionnotes has to stay in step.
const char *const setupactions[NUMKEYS] = {
    "forward",  "backward", "turnleft",   "turnright",   "run",     "strafe",   "fire",   "use",     "jump", "crouch",
    "lookdown", "lookup",   "strafeleft", "straferight", "mapview", "nextview", "zoomin", "zoomout", "chat",
};

namespace {

// What each action does in the game, for the printed file.
const char *const actionnotes[NUMKEYS] = {
    "",
    "",
    "strafes left while the strafe key is held",
    "strafes right while the strafe key is held",
    "",
    "held: the turning keys strafe",
    "",
    "open doors, press switches",
    "also flies up",
    "also flies down",
    "",
    "",
    "",
    "",
    "cycles: lines over the 3D view, textured map, 3D view",
    "look through the next player's eyes",
    "map zoom in; in the 3D view, a larger view",
    "map zoom out; in the 3D view, a smaller view",
    "type a message to the other players",
};

// The option names by byte; the sound options may be left out (0: sound
// on at full loudness, as in files from before there was sound).
const char *const optionnames[NUMOPTIONS] = {"video",   "sound",     "soundvolume", "mouse",
                                             "network", "netoption", "resolution",  "musicvolume"};
bool optional(int32_t i) { return i == OPT_SOUND || i == OPT_SOUNDVOLUME || i == OPT_MUSICVOLUME; }
// These bytes are stored as VOLUMEMAX minus the loudness, so the subtraction has to be done both
// in parsesetup and in printsetup.
bool volume(int32_t i) { return i == OPT_SOUNDVOLUME || i == OPT_MUSICVOLUME; }

// The selectable resolutions, in the order of the game's table.
const int32_t resolutions[13][2] = {
    {320, 200}, {360, 200}, {320, 240}, {360, 240},  {320, 400},   {360, 400},   {640, 350},
    {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};

// The index isn't checked here; callers keep it in 0..12. The parser compares against this same
// spelling, so what is printed can be read again.
std::string resname(int32_t i) { return std::to_string(resolutions[i][0]) + "x" + std::to_string(resolutions[i][1]); }

// Carries the place of an error. err refers to the caller's string, and parsesetup moves line on
// as it reads. fail returns false so that a converter can report and give up in one statement.
struct ctx {
    const char *path;
    int32_t line;
    std::string &err;
    bool fail(const std::string &msg) const
    {
        err = std::string(path) + ":" + std::to_string(line) + ": " + msg;
        return false;
    }
};

// The whole token must be used up, so "12x" fails although from_chars reads the 12. On failure v
// may already hold a rejected number such as 300, so callers must not go on to use it.
bool number(const std::string &tok, int32_t &v)
{
    const char *b = tok.data(), *e = b + tok.size();
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && v >= 0 && v <= 255;
}

bool byte(const ctx &c, const std::string &tok, int32_t &v)
{
    if (!number(tok, v)) return c.fail("\"" + tok + "\" is not a number 0..255");
    return true;
}

// A token without a small x is taken as a raw byte, which lets values outside the table through.
// Otherwise the text must match a table entry exactly: "640x480" gives 8.
bool resolution(const ctx &c, const std::string &tok, int32_t &v)
{
    if (tok.find('x') == std::string::npos) return byte(c, tok, v);
    for (int32_t i = 0; i < 13; i++)
        if (tok == resname(i)) {
            v = i;
            return true;
        }
    return c.fail("resolution " + tok + " is not one the game offers (320x200 ... 1600x1200)");
}

// Tries hex, then "none", then the key names. The prefix is skipped by hand because from_chars
// doesn't accept it in base 16; "0x1c" gives 28. A bare "0x" is too short for the hex form and is
// looked up as a name.
bool key(const ctx &c, const std::string &k, int32_t &v)
{
    if (k.size() > 2 && k[0] == '0' && (k[1] == 'x' || k[1] == 'X')) {
        auto r = std::from_chars(k.data() + 2, k.data() + k.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != k.data() + k.size() || v < 0 || v > 255)
            return c.fail("scan code " + k + " is not 0x00..0xff");
        return true;
    }
    if (!strcasecmp(k.c_str(), "none")) {
        v = 0;
        return true;
    }
    if ((v = keycode(k.c_str())) < 0) return c.fail("unknown key " + k);
    return true;
}

// The words of one line, up to a comment.
std::vector<std::string> words(const std::vector<uint8_t> &text, size_t from, size_t to)
{
    std::vector<std::string> tok;
    std::string cur;
    for (size_t i = from; i < to && text[i] != '#'; i++) {
        char ch = char(text[i]);
        // Carriage return counts as a blank, so text with CRLF line ends gives the same words.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (!cur.empty()) tok.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) tok.push_back(cur);
    return tok;
}

// Only ever lengthens: text already at or past the width comes back whole.
std::string pad(std::string s, size_t width)
{
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string line(const std::string &setting, const std::string &note)
{
    // The blank added before padding keeps the note apart even from a setting that fills the
    // column. The note itself is dropped again by words when the text is read.
    return note.empty() ? setting + "\n" : pad(setting + " ", 28) + "# " + note + "\n";
}

// Gives a form that key turns back into the code. Zero comes first, as "none"; a code without a
// name becomes two hex digits, such as 0x0f, which also passes the length test there.
std::string keytext(uint8_t code)
{
    if (code == 0) return "none";
    if (const char *n = keyname(code)) return n;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", unsigned(code));
    return hex;
}

}  // namespace

bool parsesetup(const char *path, const std::vector<uint8_t> &text, uint8_t out[SETUPSIZE], std::string &err)
{
    // One flag for each byte of the file, used both to refuse a repeated setting and to find the
    // missing ones.
    bool seen[SETUPSIZE] = {};
    // Optional settings that don't appear keep this zero.
    std::memset(out, 0, SETUPSIZE);
    ctx c{path, 0, err};
    size_t pos = 0;
    while (pos < text.size()) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // source.
        c.line++;
        size_t end = pos;
        while (end < text.size() && text[end] != '\n') end++;
        std::vector<std::string> tok = words(text, pos, end);
        // Steps over the newline. After a last line without one, pos ends up past the size and the
        // loop stops.
        pos = end + 1;
        if (tok.empty()) continue;

        int32_t slot = -1, v = 0;
        if (tok[0] == "key") {
            if (tok.size() != 3) return c.fail("key takes ACTION KEY");
            for (int32_t i = 0; i < NUMKEYS; i++)
                if (tok[1] == setupactions[i]) slot = NUMOPTIONS + i;
            if (slot < 0) return c.fail("unknown action " + tok[1]);
            if (!key(c, tok[2], v)) return false;
        } else {
            for (int32_t i = 0; i < NUMOPTIONS; i++)
                if (tok[0] == optionnames[i]) slot = i;
            if (slot < 0) return c.fail("unknown setting " + tok[0]);
            if (tok.size() != 2) return c.fail(tok[0] + " takes one value");
            if (slot == OPT_SOUND) {
                // 0 is on; a number keeps an odd byte as it was.
                if (tok[1] == "on" || tok[1] == "off")
                    v = tok[1] == "off";
                else if (!number(tok[1], v))
                    return c.fail("sound is on or off");
            } else if (volume(slot)) {
                // Written as the loudness, kept as what it falls short of
                // the loudest.
                if (!number(tok[1], v)) return c.fail(tok[0] + " is a loudness 0..255");
                v = VOLUMEMAX - v;
            } else if (slot == OPT_MOUSE) {
                // Any non-zero byte turns the mouse on; a number keeps an
                // odd byte as it was.
                if (tok[1] == "on" || tok[1] == "off")
                    v = tok[1] == "on";
                else if (!number(tok[1], v))
                    return c.fail("mouse is on or off");
            } else if (slot == OPT_RESOLUTION) {
                if (!resolution(c, tok[1], v)) return false;
            } else if (!byte(c, tok[1], v)) {
                return false;
            }
        }
        // Checked after the value, so a bad value is reported ahead of a repeat. For a key line
        // the action is named, since tok[0] is only "key".
        if (seen[slot]) return c.fail((slot >= NUMOPTIONS ? "key " + tok[1] : tok[0]) + " given twice");
        seen[slot] = true;
        out[slot] = uint8_t(v);
    }
    // Stops at the first gap in file order.
    for (int32_t i = 0; i < SETUPSIZE; i++) {
        if (seen[i] || (i < NUMOPTIONS && optional(i))) continue;
        err = std::string(path) + ": no " +
              (i < NUMOPTIONS ? std::string(optionnames[i]) : "key for " + std::string(setupactions[i - NUMOPTIONS])) +
              " given";
        return false;
    }
    return true;
}

std::string printsetup(const uint8_t s[SETUPSIZE])
{
    std::string t =
        "# Quelbrin set-up file (setup.dat). Write it back with: mksetup THIS-FILE setup.dat\n"
        "\n";
    t += line("video " + std::to_string(s[OPT_VIDEO]), "mode number for setgamemode; 6 also draws twice on odd pages");
    // Only 0 and 1 have words. A byte such as 7 must be printed as a number, because "off" would
    // be read back as 1.
    if (s[OPT_SOUND] <= 1)
        t += line(s[OPT_SOUND] ? "sound off" : "sound on", "sound and music");
    else
        t += line("sound " + std::to_string(s[OPT_SOUND]), "any non-zero value turns sound off");
    t += line("soundvolume " + std::to_string(VOLUMEMAX - s[OPT_SOUNDVOLUME]), "0 silent .. 255 loudest");
    if (s[OPT_MOUSE] <= 1)
        t += line(s[OPT_MOUSE] ? "mouse on" : "mouse off", "");
    else
        t += line("mouse " + std::to_string(s[OPT_MOUSE]), "any non-zero value turns it on");
    const int32_t net = s[OPT_NETWORK];
    // The player count is only a note: bytes 1 to 5 all show 2 players, 6 shows 3. The raw number
    // is what gets read back.
    t += line("network " + std::to_string(net),
              net == 0 ? "one machine" : "network game of " + std::to_string(net < 5 ? 2 : net - 3) + " players");
    t += line("netoption " + std::to_string(s[OPT_NETOPTION]), "passed on to the network start-up");
    const int32_t res = s[OPT_RESOLUTION];
    // Past the table the raw byte is printed and the row goes into the note: 19 has low bits 3, so
    // the note says row 3, 360x240. Printing that name as the setting would lose the higher bits.
    if (res < 13)
        t += line("resolution " + resname(res), "");
    else
        t += line("resolution " + std::to_string(res),
                  (res & 15) < 13 ? "row " + std::to_string(res & 15) + ": " + resname(res & 15)
                                  : "low 4 bits past the table of 13 resolutions");
    t += line("musicvolume " + std::to_string(VOLUMEMAX - s[OPT_MUSICVOLUME]), "0 silent .. 255 loudest");
    t += "\n# One key for each action: a key name, none, or a scan code in hex.\n";
    for (int32_t i = 0; i < NUMKEYS; i++) {
        const std::string k = keytext(s[NUMOPTIONS + i]);
        // The longest action, "straferight", has 11 letters, so a width of 12 leaves a blank
        // before the key. A longer action needs a wider column.
        t += line("key " + pad(setupactions[i], 12) + k, actionnotes[i]);
    }
    return t;
}
