// Parser of the art manifest (format in manifest.h).
#include "tools/artlib/manifest.h"

#include <cstdlib>

#include "tools/artlib/artlib.h"
#include "tools/textlines/textlines.h"

namespace artlib {

namespace {

// Whole-word decimal integer with an optional sign, within lo..hi.
bool number(const std::string &s, int32_t lo, int32_t hi, int32_t &out)
{
    // At most 7 characters means v stays at or below 9999999, so the sum below cannot overflow.
    if (s.empty() || s.size() > 7) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == s.size()) return false;
    int32_t v = 0;
    for (; i < s.size(); i++) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (s[0] == '-') v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool goodname(const std::string &s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Cuts at the first sep only; later ones stay in b, and either half may be empty. Callers rely on
// the checks that follow to refuse such halves.
bool split2(const std::string &s, char sep, std::string &a, std::string &b)
{
    size_t k = s.find(sep);
    if (k == std::string::npos) return false;
    a = s.substr(0, k);
    b = s.substr(k + 1);
    return true;
}

bool parseanim(const std::string &v, int32_t &picanm)
{
    std::string type, rest, frames, speed;
    // "oscil:3:4" splits into "oscil" and "3:4", then into "3" and "4". A further colon would stay
    // in speed, where number refuses it.
    if (!split2(v, ':', type, rest) || !split2(rest, ':', frames, speed)) return false;
    int32_t t;
    if (type == "oscil")
        t = animoscil;
    else if (type == "forward")
        t = animforward;
    else if (type == "backward")
        t = animbackward;
    else
        return false;
    int32_t f, s;
    if (!number(frames, 1, 63, f) || !number(speed, 0, 15, s)) return false;
    // The offsets already in picanm are put back, so anim= and offset= may come in either order.
    // "oscil:3:4" with no offsets gives 3 + (1 << 6) + (4 << 24) = 0x04000043.
    picanm = makepicanm(f, t, picanmxoff(picanm), picanmyoff(picanm), s);
    return true;
}

bool parseoffset(const std::string &v, int32_t &picanm)
{
    std::string a, b;
    int32_t x, y;
    if (!split2(v, ',', a, b) || !number(a, -128, 127, x) || !number(b, -128, 127, y)) return false;
    // Keeps the animation fields and replaces both offsets, the counterpart of parseanim.
    picanm = makepicanm(picanmframes(picanm), picanmtype(picanm), x, y, picanmspeed(picanm));
    return true;
}

}  // namespace

bool parsemanifest(const std::string &text, const std::string &filename, manifest &out, std::string &err)
{
    manifest m;
    m.filename = filename;
    // Line on which each tile number was listed, with 0 for not yet listed. It is indexed by tile
    // number without a check, which holds because number has limited e.tile to 0..maxtiles - 1.
    std::vector<int32_t> lineof(maxtiles, 0);
    // Sets err and yields false, so that a failing check can report and leave in one return
    // statement.
    auto fail = [&](int32_t line, const std::string &msg) {
        err = textlines::at(filename, line, msg);
        return false;
    };
    for (const textlines::line &l : textlines::split(text)) {
        const int32_t lineno = l.number;
        std::vector<std::string> w = textlines::words(textlines::uncomment(l.text));
        // Lines that are blank or hold only a comment end up with no words.
        if (w.empty()) continue;
        if (w.size() < 4) return fail(lineno, "expected: tile name WIDTHxHEIGHT generator [parameters]");
        manifestentry e;
        e.line = lineno;
        if (!number(w[0], 0, maxtiles - 1, e.tile)) return fail(lineno, "tile number '" + w[0] + "' is not in 0..9215");
        if (lineof[static_cast<size_t>(e.tile)] != 0)
            return fail(lineno, "tile " + w[0] + " is already listed on line " +
                                    std::to_string(lineof[static_cast<size_t>(e.tile)]));
        if (!goodname(w[1])) return fail(lineno, "name '" + w[1] + "' must be lower-case letters, digits and '_'");
        for (const manifestentry &o : m.entries)
            if (o.name == w[1])
                return fail(lineno, "name '" + w[1] + "' is already used on line " + std::to_string(o.line));
        e.name = w[1];
        std::string sx, sy;
        // The cut is at the first 'x', so "64x64x2" leaves "64x2" as the height and fails. The
        // upper limit of 1024 also keeps both sides within the int16_t sizes of a tile.
        if (!split2(w[2], 'x', sx, sy) || !number(sx, 1, 1024, e.sizx) || !number(sy, 1, 1024, e.sizy))
            return fail(lineno, "size '" + w[2] + "' is not WIDTHxHEIGHT with each side 1..1024");
        if (!goodname(w[3])) return fail(lineno, "generator '" + w[3] + "' is not a valid name");
        e.generator = w[3];
        for (size_t i = 4; i < w.size(); i++) {
            if (w[i] == "mask") {
                e.masked = true;
                continue;
            }
            if (w[i] == "wrap") {
                // n & (n - 1) clears the lowest set bit and leaves 0 only for a power of two: 64 &
                // 63 is 0, but 48 & 47 is 32. Zero would pass too, but sides are at least 1 here.
                if ((e.sizx & (e.sizx - 1)) || (e.sizy & (e.sizy - 1)))
                    return fail(lineno, "a wrapping tile needs power-of-two sides, not " + w[2]);
                e.wrap = true;
                continue;
            }
            std::string k, v;
            // Only the first '=' separates, so a value may itself contain one.
            if (!split2(w[i], '=', k, v) || k.empty() || v.empty())
                return fail(lineno, "parameter '" + w[i] + "' is not key=value");
            if (k == "anim") {
                if (!parseanim(v, e.picanm))
                    return fail(lineno,
                                "anim '" + v + "' is not TYPE:FRAMES:SPEED (oscil/forward/backward, 1..63, 0..15)");
            } else if (k == "offset") {
                if (!parseoffset(v, e.picanm)) return fail(lineno, "offset '" + v + "' is not X,Y within -128..127");
            } else {
                // Each key is stored once, in the order of the line; a linear search is enough for
                // the few words a line holds.
                for (const auto &p : e.params)
                    if (p.first == k) return fail(lineno, "parameter '" + k + "' is given twice");
                e.params.emplace_back(k, v);
            }
        }
        lineof[static_cast<size_t>(e.tile)] = lineno;
        m.entries.push_back(std::move(e));
    }
    // Animation frames are the neighbouring tiles: they must be listed and
    // have the size of the first frame.
    for (const manifestentry &e : m.entries) {
        // This pass waits until every line is read, because a frame may be listed after the tile
        // that starts the animation.
        int32_t n = picanmframes(e.picanm);
        if (picanmtype(e.picanm) == animnone) continue;
        // Tile 25 with 3 further frames needs 26, 27 and 28 when it runs forward or oscillates,
        // and 24, 23 and 22 when it runs backward.
        int32_t step = picanmtype(e.picanm) == animbackward ? -1 : 1;
        for (int32_t k = 1; k <= n; k++) {
            int32_t t = e.tile + step * k;
            const manifestentry *f = (t >= 0 && t < maxtiles) ? findentry(m, t) : nullptr;
            if (!f) return fail(e.line, "animation frame tile " + std::to_string(t) + " is not listed");
            // A wrong size is reported on the frame's own line, a missing frame on the line of the
            // tile that asks for it.
            if (f->sizx != e.sizx || f->sizy != e.sizy)
                return fail(f->line, "animation frame of tile " + std::to_string(e.tile) + " must be " +
                                         std::to_string(e.sizx) + "x" + std::to_string(e.sizy));
        }
    }
    // out changes only when the whole manifest has passed.
    out = std::move(m);
    return true;
}

// Searches the entries in file order and returns null when the tile is not listed. The pointer
// leads into m.entries, so it lasts only while that vector is neither changed nor destroyed.
const manifestentry *findentry(const manifest &m, int32_t tile)
{
    for (const manifestentry &e : m.entries)
        if (e.tile == tile) return &e;
    return nullptr;
}

}  // namespace artlib
