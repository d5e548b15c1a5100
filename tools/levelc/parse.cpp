// Parser of the level text format.
#include "tools/levelc/parse.h"

#include "tools/levelc/names.h"
#include "tools/levelc/number.h"
#include "tools/textlines/textlines.h"

namespace levelc {

// The wall a point starts from when the text gives no keys: all fields zero but the two repeats.
walltype defaultwall()
{
    walltype w{};
    w.xrepeat = 8;
    w.yrepeat = 8;
    return w;
}

namespace {

// Empty pieces are kept, so "1,,2" gives three pieces and an empty text gives one. tuple() needs
// that: a missing number must fail and not let its neighbours close up.
std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (true) {
        size_t k = s.find(sep, pos);
        out.push_back(s.substr(pos, k == std::string::npos ? std::string::npos : k - pos));
        if (k == std::string::npos) return out;
        pos = k + 1;
    }
}

// Tells a point line from a keyword line by its first character, so "-512,0" counts as a point.
bool startsnumber(const std::string &s)
{
    return !s.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '-' || s[0] == '+');
}

std::string range(int32_t lo, int32_t hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

// The parser's state while it walks the lines.
struct parser {
    // May be null, in which case only tile numbers are accepted.
    const artlib::manifest *man;
    level &lv;
    std::vector<problem> &problems;
    // The line that fail() puts on each problem; it has to be set before a line is parsed.
    int32_t line = 0;
    // Points into lv.sectors, so it goes stale whenever that vector grows; sectorline() sets it
    // again after each addition. Null outside a sector block.
    srcsector *cur = nullptr;  // the sector block being read, if any
    // Wall defaults are copied down in steps: from here into a sector when it opens, and from the
    // sector into each point. A change at one level therefore reaches only what is read after it.
    walldefaults boardwalls{defaultwall(), true};
    spritetype boardsprite{};
    // Counted over the whole level and not for each sector, since the limit is on the wall table
    // they share.
    int32_t walls = 0;  // points so far: each becomes a wall

    // Only records the problem. Parsing goes on, so that one run reports as many mistakes as it
    // can; the callers decide what to skip.
    void fail(const std::string &msg) { problems.push_back({line, msg}); }

    // A number within lo..hi; complains and returns false otherwise.
    bool num(const std::string &what, const std::string &s, int32_t lo, int32_t hi, int32_t &out)
    {
        // parsenumber() does not say why it refused, so the text is scanned again to choose the
        // message: for 0..255, "300" is outside the range and "3x" is not a number.
        if (parsenumber(s, lo, hi, out)) return true;
        size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
        bool digits = i < s.size();
        for (; i < s.size(); i++) digits = digits && s[i] >= '0' && s[i] <= '9';
        if (digits)
            fail(what + " " + s + " is outside " + range(lo, hi));
        else
            fail(what + " '" + s + "' is not a number");
        return false;
    }

    // Two or three comma-separated numbers, each within its range.
    bool tuple(const std::string &what, const std::string &s, const int32_t *lo, const int32_t *hi, int32_t n,
               int32_t *out)
    {
        // out may be partly filled when this fails, so the callers pass a local array and copy
        // from it only on success. n must be 2 or 3, the two forms the message knows.
        std::vector<std::string> p = split(s, ',');
        if ((int32_t)p.size() != n) {
            fail(what + " '" + s + "' is not " + (n == 2 ? "X,Y" : "X,Y,Z"));
            return false;
        }
        for (int32_t i = 0; i < n; i++) {
            if (!num(what, p[i], lo[i], hi[i], out[i])) return false;
        }
        return true;
    }

    // x and y are changed together or not at all.
    bool point(const std::string &s, int32_t &x, int32_t &y)
    {
        const int32_t lo[2] = {-maxxy, -maxxy}, hi[2] = {maxxy, maxxy};
        int32_t v[2];
        if (!tuple("coordinate", s, lo, hi, 2, v)) return false;
        x = v[0], y = v[1];
        return true;
    }

    // Like point(), with the height held to its own limit, maxz.
    bool position(const std::string &s, int32_t &x, int32_t &y, int32_t &z)
    {
        const int32_t lo[3] = {-maxxy, -maxxy, -maxz}, hi[3] = {maxxy, maxxy, maxz};
        int32_t v[3];
        if (!tuple("coordinate", s, lo, hi, 3, v)) return false;
        x = v[0], y = v[1], z = v[2];
        return true;
    }

    // Passes on the message of parsetile() with the current line, and leaves out unchanged on
    // failure.
    bool tile(const std::string &s, int16_t &out)
    {
        int32_t t;
        std::string err;
        if (!parsetile(s, man, t, err)) {
            fail(err);
            return false;
        }
        out = (int16_t)t;
        return true;
    }

    // The value can be up to 65535 while the field is signed, so the cast through uint16_t keeps
    // the bit pattern: 32768 is stored as -32768.
    bool flags(flagkind kind, const std::string &s, int16_t &out)
    {
        int32_t v;
        std::string err;
        if (!parseflags(kind, s, v, err)) {
            fail(err);
            return false;
        }
        out = (int16_t)(uint16_t)v;
        return true;
    }

    // T is taken from the field. The cast does not check anything itself, so lo..hi must lie
    // within T: 0..255 for a uint8_t, -128..127 for an int8_t.
    template <class T>
    bool field(const std::string &key, const std::string &v, int32_t lo, int32_t hi, T &out)
    {
        int32_t n;
        if (!num(key, v, lo, hi, n)) return false;
        out = (T)n;
        return true;
    }

    // Two values under one key and one range, as in panning=16,32; neither field changes if either
    // number is bad.
    template <class T>
    bool pair(const std::string &key, const std::string &v, int32_t lo, int32_t hi, T &a, T &b)
    {
        const int32_t l[2] = {lo, lo}, h[2] = {hi, hi};
        int32_t n[2];
        if (!tuple(key, v, l, h, 2, n)) return false;
        a = (T)n[0], b = (T)n[1];
        return true;
    }

    // Splits the words from `first` on into key=value pairs, refusing
    // repeated keys. Returns false (after complaining) on a malformed word.
    bool keys(const std::vector<std::string> &w, size_t first, std::vector<std::pair<std::string, std::string>> &out)
    {
        // The word is cut at its first '=', so a value may hold further ones, but neither side may
        // be empty. After a failure out still holds the pairs before the bad word; the callers
        // then apply none of them.
        for (size_t i = first; i < w.size(); i++) {
            size_t eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size()) {
                fail("expected key=value, not '" + w[i] + "'");
                return false;
            }
            std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
            // Only the same spelling counts as a repeat. "repeat" and "xrepeat" may stand on one
            // line, and the later one then decides the horizontal value.
            for (const auto &p : out) {
                if (p.first == k) {
                    fail("'" + k + "' is given twice");
                    return false;
                }
            }
            out.emplace_back(k, v);
        }
        return true;
    }

    // One wall key; false after complaining.
    bool wallkey(const std::string &k, const std::string &v, walltype &f, bool &autorepeat)
    {
        if (k == "tile") return tile(v, f.picnum);
        if (k == "over") return tile(v, f.overpicnum);
        if (k == "flags") return flags(flagkind::wall, v, f.cstat);
        if (k == "shade") return field(k, v, -128, 127, f.shade);
        if (k == "pal") return field(k, v, 0, 255, f.pal);
        // A horizontal repeat given by hand turns autorepeat off, and this stands before the lines
        // that store the value because those return. yrepeat alone leaves it on. No key turns it
        // back on, so once it is off in a set of defaults it is off in every point copied from
        // them afterwards.
        if (k == "xrepeat" || k == "repeat") autorepeat = false;
        if (k == "xrepeat") return field(k, v, 0, 255, f.xrepeat);
        if (k == "yrepeat") return field(k, v, 0, 255, f.yrepeat);
        if (k == "repeat") return pair(k, v, 0, 255, f.xrepeat, f.yrepeat);
        if (k == "xpanning") return field(k, v, 0, 255, f.xpanning);
        if (k == "ypanning") return field(k, v, 0, 255, f.ypanning);
        if (k == "panning") return pair(k, v, 0, 255, f.xpanning, f.ypanning);
        if (k == "lotag") return field(k, v, -32768, 32767, f.lotag);
        if (k == "hitag") return field(k, v, -32768, 32767, f.hitag);
        if (k == "extra") return field(k, v, -32768, 32767, f.extra);
        fail("unknown wall key '" + k + "'");
        return false;
    }

    // Changes d in place, which may be the board's defaults, a sector's, or one point's copy. The
    // result of wallkey() is not needed: a bad key has been reported, and the rest of the line is
    // still checked.
    void wallkeys(const std::vector<std::string> &w, size_t first, walldefaults &d)
    {
        std::vector<std::pair<std::string, std::string>> kv;
        if (!keys(w, first, kv)) return;
        for (const auto &[k, v] : kv) wallkey(k, v, d.f, d.autorepeat);
    }

    // Applies the keys to f in the order given. sector is null for a "default sprites" line, where
    // a sector= key makes no sense and so ends up as an unknown key.
    void spritekeys(const std::vector<std::string> &w, size_t first, spritetype &f, std::string *sector)
    {
        std::vector<std::pair<std::string, std::string>> kv;
        if (!keys(w, first, kv)) return;
        // flags= replaces the flags as a whole but leaves the skills as they
        // were (from the defaults) unless skills= is given too.
        const int32_t oldskills = f.cstat & NOTSKILLBITS;
        // -1 means that no valid skills= was seen. It cannot be 0, because 0 is the result of
        // skills=123, which clears the bits a default may have set.
        int32_t notskills = -1;
        for (const auto &[k, v] : kv) {
            if (k == "ang")
                field(k, v, 0, 2047, f.ang);
            else if (k == "shade")
                field(k, v, -128, 127, f.shade);
            else if (k == "pal")
                field(k, v, 0, 255, f.pal);
            else if (k == "clipdist")
                field(k, v, 0, 255, f.clipdist);
            else if (k == "xrepeat")
                field(k, v, 0, 255, f.xrepeat);
            else if (k == "yrepeat")
                field(k, v, 0, 255, f.yrepeat);
            else if (k == "repeat")
                pair(k, v, 0, 255, f.xrepeat, f.yrepeat);
            else if (k == "xoffset")
                field(k, v, -128, 127, f.xoffset);
            else if (k == "yoffset")
                field(k, v, -128, 127, f.yoffset);
            else if (k == "offset")
                pair(k, v, -128, 127, f.xoffset, f.yoffset);
            else if (k == "flags")
                flags(flagkind::sprite, v, f.cstat);
            else if (k == "stat")
                field(k, v, 0, MAXSTATUS - 1, f.statnum);
            else if (k == "owner")
                field(k, v, -32768, 32767, f.owner);
            else if (k == "xvel")
                field(k, v, -32768, 32767, f.xvel);
            else if (k == "yvel")
                field(k, v, -32768, 32767, f.yvel);
            else if (k == "zvel")
                field(k, v, -32768, 32767, f.zvel);
            else if (k == "lotag")
                field(k, v, -32768, 32767, f.lotag);
            else if (k == "hitag")
                field(k, v, -32768, 32767, f.hitag);
            else if (k == "extra")
                field(k, v, -32768, 32767, f.extra);
            else if (k == "filler")
                field(k, v, 0, 255, f.filler);
            else if (k == "skills")
                skills(v, notskills);
            else if (k == "sector" && sector)
                *sector = v;
            else
                fail("unknown sprite key '" + k + "'");
        }
        // Done after the loop so that the order of flags= and skills= does not matter. With
        // "default sprites skills=23", a sprite with flags=blocking ends up with 1 and the
        // not-at-skill-1 bit, while adding skills=123 leaves just the 1.
        if (notskills >= 0)
            f.cstat = (int16_t)(uint16_t)((f.cstat & ~NOTSKILLBITS) | notskills);
        else
            f.cstat = (int16_t)(uint16_t)(f.cstat | oldskills);
    }

    // Leaves out as it was on a bad value, so spritekeys() then treats the key as not given.
    void skills(const std::string &v, int32_t &out)
    {
        std::string err;
        if (!parseskills(v, out, err)) fail(err);
    }

    // `ceiling Z TILE keys...` or `floor Z TILE keys...`.
    void surface(const std::vector<std::string> &w, bool ceiling)
    {
        // The references choose the ceiling or the floor half of the sector once, so one body
        // serves both. cur must not be null; parseline() sees to that.
        sectortype &s = cur->f;
        int32_t &z = ceiling ? s.ceilingz : s.floorz;
        int16_t &stat = ceiling ? s.ceilingstat : s.floorstat;
        int16_t &pic = ceiling ? s.ceilingpicnum : s.floorpicnum;
        int16_t &heinum = ceiling ? s.ceilingheinum : s.floorheinum;
        int8_t &shade = ceiling ? s.ceilingshade : s.floorshade;
        uint8_t &pal = ceiling ? s.ceilingpal : s.floorpal;
        uint8_t &xpan = ceiling ? s.ceilingxpanning : s.floorxpanning;
        uint8_t &ypan = ceiling ? s.ceilingypanning : s.floorypanning;
        int32_t &seen = ceiling ? cur->ceilingline : cur->floorline;
        if (seen) {
            fail(w[0] + " is already given on line " + std::to_string(seen));
            return;
        }
        // Noted before the line is checked further, so a malformed ceiling line is not followed by
        // a second complaint that the sector has none.
        seen = line;
        if (w.size() < 3) {
            fail("expected: " + w[0] + " Z TILE [key=value...]");
            return;
        }
        // The results are not tested, so a bad height and a bad tile on the same line are both
        // reported.
        num("height", w[1], -maxz, maxz, z);
        tile(w[2], pic);
        std::vector<std::pair<std::string, std::string>> kv;
        if (!keys(w, 3, kv)) return;
        // Each is set only if its number was good, so the complaint about giving both does not
        // come on top of one about a bad value.
        bool slope = false, rawheinum = false;
        // The flags are gathered here and the slope bit is added after the loop; otherwise a
        // flags= standing after slope= would wipe it out. "slope=512 flags=sky" gives 2 | 1 = 3.
        // slope=0 adds no bit, and heinum= stores its value without touching the bits.
        int16_t bits = 0;
        for (const auto &[k, v] : kv) {
            if (k == "shade")
                field(k, v, -128, 127, shade);
            else if (k == "pal")
                field(k, v, 0, 255, pal);
            else if (k == "xpanning")
                field(k, v, 0, 255, xpan);
            else if (k == "ypanning")
                field(k, v, 0, 255, ypan);
            else if (k == "panning")
                pair(k, v, 0, 255, xpan, ypan);
            else if (k == "flags")
                flags(flagkind::surface, v, bits);
            else if (k == "slope")
                slope = field(k, v, -32768, 32767, heinum);
            else if (k == "heinum")
                rawheinum = field(k, v, -32768, 32767, heinum);
            else
                fail("unknown " + w[0] + " key '" + k + "'");
        }
        if (slope && rawheinum) fail("give either slope or heinum, not both");
        // slope=N is the usual way: the value and the bit that makes it count.
        if (slope && heinum != 0) bits = (int16_t)(bits | 2);
        stat = bits;
    }

    void sectorline(const std::vector<std::string> &w)
    {
        if ((int32_t)lv.sectors.size() >= MAXSECTORS) {
            // Complain once, at the first sector too many.
            if ((int32_t)lv.sectors.size() == MAXSECTORS)
                fail("too many sectors (at most " + std::to_string(MAXSECTORS) + ")");
            lv.sectors.emplace_back();
            cur = nullptr;
            return;
        }
        lv.sectors.emplace_back();
        // Taken after the append, which may have moved all the sectors.
        cur = &lv.sectors.back();
        cur->line = line;
        // A copy, so a "walls" line inside this sector does not reach the next one.
        cur->walls = boardwalls;
        size_t first = 1;
        // The name is optional: a second word without '=' is the name, and anything else is
        // already the first key.
        if (w.size() > 1 && w[1].find('=') == std::string::npos) {
            const std::string &n = w[1];
            bool good = (n[0] >= 'a' && n[0] <= 'z') || (n[0] >= 'A' && n[0] <= 'Z') || n[0] == '_';
            for (char c : n)
                good = good && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '_' || c == '-');
            if (!good)
                fail("sector name '" + n + "' must start with a letter and hold only letters, digits, '_' and '-'");
            // The sector's own name is set only after this search. Sectors without a name hold an
            // empty string, which cannot equal the word read here, so any number of them may
            // exist.
            for (const srcsector &o : lv.sectors) {
                if (&o != cur && o.name == n)
                    fail("sector name '" + n + "' is already used on line " + std::to_string(o.line));
            }
            cur->name = n;
            first = 2;
        }
        std::vector<std::pair<std::string, std::string>> kv;
        // A malformed word leaves the sector open with its name, so the lines that belong to it
        // are still parsed and checked.
        if (!keys(w, first, kv)) return;
        sectortype &s = cur->f;
        for (const auto &[k, v] : kv) {
            if (k == "lotag")
                field(k, v, -32768, 32767, s.lotag);
            else if (k == "hitag")
                field(k, v, -32768, 32767, s.hitag);
            else if (k == "extra")
                field(k, v, -32768, 32767, s.extra);
            else if (k == "visibility")
                field(k, v, 0, 255, s.visibility);
            else if (k == "filler")
                field(k, v, 0, 255, s.filler);
            else
                fail("unknown sector key '" + k + "'");
        }
    }

    // Adds one point, with the wall fields in d, to the last loop of the sector. Returns false
    // after complaining, which makes loopline() stop.
    bool addpoint(const std::string &tok, const walldefaults &d)
    {
        if (cur->loops.empty()) {
            fail("a point must follow a 'loop' line");
            return false;
        }
        srcpoint p;
        p.line = line;
        p.f = d.f;
        p.autorepeat = d.autorepeat;
        if (!point(tok, p.x, p.y)) return false;
        // The comparison is with exactly one more than the limit, so the complaint comes once
        // however many points follow.
        if (++walls == MAXWALLS + 1) fail("too many walls (at most " + std::to_string(MAXWALLS) + ")");
        cur->loops.back().points.push_back(p);
        return true;
    }

    // The keys go into a copy of the sector's wall defaults, so they hold for this point alone.
    // The point is added even if a key was bad.
    void pointline(const std::vector<std::string> &w)
    {
        walldefaults d = cur->walls;
        wallkeys(w, 1, d);
        addpoint(w[0], d);
    }

    // Opens a new loop, which takes the points on this line and those on the point lines after it,
    // up to the next loop. With no points on the line the loop starts empty.
    void loopline(const std::vector<std::string> &w)
    {
        cur->loops.emplace_back();
        cur->loops.back().line = line;
        for (size_t i = 1; i < w.size(); i++) {
            if (w[i].find('=') != std::string::npos) {
                fail("a loop line holds points only; give wall keys on a point's own line");
                return;
            }
            // Points written on the loop line take the sector's wall defaults as they stand now; a
            // later "walls" line does not change them.
            if (!addpoint(w[i], cur->walls)) return;
        }
    }

    void startline(const std::vector<std::string> &w)
    {
        if (lv.startline) {
            fail("the start is already given on line " + std::to_string(lv.startline));
            return;
        }
        // Set before the word count is checked, so that a malformed start line is not also
        // reported as a missing start.
        lv.startline = line;
        if (w.size() != 3) {
            fail("expected: start X,Y,Z ANGLE");
            return;
        }
        position(w[1], lv.startx, lv.starty, lv.startz);
        num("angle", w[2], 0, 2047, lv.startang);
    }

    void spriteline(const std::vector<std::string> &w)
    {
        // Tested for equality: once the sprite over the limit has been stored, the size is past it
        // and the message is not repeated.
        if ((int32_t)lv.sprites.size() == MAXSPRITES)
            fail("too many sprites (at most " + std::to_string(MAXSPRITES) + ")");
        if (w.size() < 3) {
            fail("expected: sprite X,Y,Z TILE [key=value...]");
            return;
        }
        srcsprite s;
        s.line = line;
        // Starts from the defaults as they are at this line; a "default sprites" line further down
        // has no effect on this sprite.
        s.f = boardsprite;
        position(w[1], s.f.x, s.f.y, s.f.z);
        tile(w[2], s.f.picnum);
        // The sector= value is only stored as text here, and is not compared with the sector names
        // while parsing.
        spritekeys(w, 3, s.f, &s.sector);
        lv.sprites.push_back(s);
    }

    // Changes the defaults for the rest of the text. Lines add up: a second one alters the keys it
    // names and keeps the others.
    void defaultline(const std::vector<std::string> &w)
    {
        if (w.size() >= 2 && w[1] == "walls")
            wallkeys(w, 2, boardwalls);
        else if (w.size() >= 2 && w[1] == "sprites")
            spritekeys(w, 2, boardsprite, nullptr);
        else
            fail("expected: default walls|sprites key=value...");
    }

    // Sends a line to its handler by its first word. w must not be empty, which parselevel() makes
    // sure of.
    void parseline(const std::vector<std::string> &w)
    {
        const std::string &k = w[0];
        if (k == "sector") return sectorline(w);
        // Any other top-level line ends the sector block.
        bool toplevel = k == "start" || k == "sprite" || k == "default";
        // Closing the block here means that a ceiling or point line after, say, a sprite line is
        // refused instead of being added to the sector above it.
        if (toplevel) cur = nullptr;
        if (k == "start") return startline(w);
        if (k == "sprite") return spriteline(w);
        if (k == "default") return defaultline(w);
        // Checked before cur, so a misspelt keyword is called unknown even outside a sector.
        bool insector = k == "ceiling" || k == "floor" || k == "walls" || k == "loop" || startsnumber(k);
        if (!insector) return fail("unknown keyword '" + k + "'");
        if (!cur) {
            if (lv.sectors.size() > (size_t)MAXSECTORS) return;  // already reported
            return fail("'" + k + "' belongs inside a sector (after a 'sector' line)");
        }
        if (k == "ceiling") return surface(w, true);
        if (k == "floor") return surface(w, false);
        if (k == "walls") return wallkeys(w, 1, cur->walls);
        if (k == "loop") return loopline(w);
        pointline(w);
    }
};

}  // namespace

// Replaces whatever out held and appends to problems. The level can be incomplete when problems
// were added, so the caller must look at them before using it.
void parselevel(const std::string &text, const artlib::manifest *man, level &out, std::vector<problem> &problems)
{
    out = level{};
    parser p{man, out, problems};
    // The built-in sprite defaults, set before the first line is read so that "default sprites"
    // can override them.
    p.boardsprite.xrepeat = 8;
    p.boardsprite.yrepeat = 8;
    p.boardsprite.clipdist = 32;
    p.boardsprite.owner = -1;
    for (const textlines::line &l : textlines::split(text)) {
        p.line = l.number;
        // Comments are removed before the line is cut into words, so a line with nothing else on
        // it gives no words and is skipped.
        std::vector<std::string> w = textlines::words(textlines::uncomment(l.text));
        if (!w.empty()) p.parseline(w);
    }
    p.line = 0;
    // What a sector lacks can be known only at the end, as its lines come in any order. The
    // complaints carry the line of the sector itself, and report() later sorts them in among the
    // others.
    for (const srcsector &s : out.sectors) {
        if (!s.line) continue;  // beyond the limit
        p.line = s.line;
        if (s.loops.empty()) p.fail("sector has no loop");
        if (!s.ceilingline) p.fail("sector has no ceiling line");
        if (!s.floorline) p.fail("sector has no floor line");
    }
    if (!out.startline) problems.push_back({0, "no start position (a 'start X,Y,Z ANGLE' line)"});
    // Cuts off the empty entries that sectorline() appended past the limit; it comes last because
    // that size was still needed while parsing.
    if (out.sectors.size() > (size_t)MAXSECTORS) out.sectors.resize(MAXSECTORS);
}

}  // namespace levelc
