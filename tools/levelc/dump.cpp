// Writing the world tables as level text.
#include "tools/levelc/dump.h"

#include <map>

#include "engine/engine.h"
#include "tools/levelc/names.h"
#include "tools/levelc/source.h"

namespace levelc {

namespace {

// Turns the engine's sector, wall and sprite tables into level text, all of it appended to one
// growing string. dumpboard writes the start line, then each sector with its surfaces and wall
// loops, then the sprites in use. The small helpers return either an empty string or a piece that
// begins with a space, so they can be chained and default values drop out of the line. Walls are
// measured against defaults worked out per sector: walldefault picks them, defaultline writes them
// and wallkeys leaves out whatever agrees with them, so these three have to stay in step.
struct text {
    std::string s;
    text &operator<<(const std::string &v)
    {
        s += v;
        return *this;
    }
    // Narrower integer fields widen to this overload and come out as digits. A char literal would
    // land here too and print its code, which is why separators are passed as strings.
    text &operator<<(int32_t v)
    {
        s += std::to_string(v);
        return *this;
    }
};

// " key=value" when the value is not the default.
std::string key(const char *k, int32_t v, int32_t deflt = 0)
{
    return v == deflt ? "" : " " + std::string(k) + "=" + std::to_string(v);
}

// Both numbers are written as soon as one differs: 8 and 16 with a default of 8 give "
// repeat=8,16".
std::string pair(const char *k, int32_t a, int32_t b, int32_t deflt)
{
    if (a == deflt && b == deflt) return "";
    return " " + std::string(k) + "=" + std::to_string(a) + "," + std::to_string(b);
}

std::string flags(flagkind kind, int32_t bits)
{
    std::string n = flagnames(kind, bits);
    return n.empty() ? "" : " flags=" + n;
}

std::string surface(const char *what, int32_t z, int16_t stat, int16_t pic, int16_t heinum, int8_t shade, uint8_t pal,
                    uint8_t xpan, uint8_t ypan, const artlib::manifest *man)
{
    std::string s = std::string("    ") + what + " " + std::to_string(z) + " " + tilename(pic, man);
    s += key("shade", shade) + key("pal", pal) + key("xpanning", xpan) + key("ypanning", ypan);
    // slope=N stands for the value together with the bit that makes it
    // count; either one alone is written as it is.
    int32_t bits = (uint16_t)stat;
    if ((bits & 2) && heinum != 0) {
        s += key("slope", heinum);
        bits &= ~2;
    } else {
        s += key("heinum", heinum);
    }
    return s + flags(flagkind::surface, bits) + "\n";
}

// The keys of a wall that differ from the sector's defaults `d`.
std::string wallkeys(const walltype &w, const walltype &d, const artlib::manifest *man)
{
    // A wall stores only its starting point; the end is the start of the wall that point2 names.
    const walltype &n = wall[w.point2];
    std::string s;
    if (w.picnum != d.picnum) s += " tile=" + tilename(w.picnum, man);
    if (w.overpicnum != d.overpicnum) s += " over=" + tilename(w.overpicnum, man);
    // Flags replace the default flags as a whole.
    if (w.cstat != d.cstat) s += " flags=" + (w.cstat ? flagnames(flagkind::wall, (uint16_t)w.cstat) : "0");
    s += key("shade", w.shade, d.shade) + key("pal", w.pal, d.pal);
    // The default for xrepeat is worked out from this wall's own two ends, not taken from the
    // sector, so it has no place in the "walls" line.
    s += key("xrepeat", w.xrepeat, autoxrepeat(w.x, w.y, n.x, n.y)) + key("yrepeat", w.yrepeat, d.yrepeat);
    s += key("xpanning", w.xpanning) + key("ypanning", w.ypanning);
    // These tags, like the pannings above, are compared with 0 and not with `d`; a value shared by
    // all walls of a sector is still written at every point.
    s += key("lotag", w.lotag) + key("hitag", w.hitag) + key("extra", w.extra);
    return s;
}

// The most common value of one wall field over the walls first..end-1
// (the lowest of equally common ones).
template <class F>
int32_t common(int32_t first, int32_t end, F &&field)
{
    std::map<int32_t, int32_t> count;
    for (int32_t w = first; w < end; w++) count[field(wall[w])]++;
    int32_t best = 0, value = 0;
    for (const auto &[v, n] : count) {
        // The map runs in ascending order and the test is strict, so a tie keeps the lower value:
        // 5, 3, 5, 3 counts two of each and gives 3. With no walls the result is 0.
        if (n > best) value = v, best = n;
    }
    return value;
}

// Defaults for the walls of a sector: the most common tile, shade,
// palette, vertical repeat and flags, which keeps most point lines bare.
walltype walldefault(int32_t first, int32_t end)
{
    // Fields not counted below, such as overpicnum, keep the format's own default, and wallkeys
    // compares against that.
    walltype d = defaultwall();
    d.picnum = (int16_t)common(first, end, [](const walltype &w) { return w.picnum; });
    d.cstat = (int16_t)common(first, end, [](const walltype &w) { return w.cstat; });
    d.shade = (int8_t)common(first, end, [](const walltype &w) { return w.shade; });
    d.pal = (uint8_t)common(first, end, [](const walltype &w) { return w.pal; });
    d.yrepeat = (uint8_t)common(first, end, [](const walltype &w) { return w.yrepeat; });
    return d;
}

// Tests the same five fields that walldefault sets. A field added there must be written here too,
// or wallkeys would leave it out of the points while nothing in the text gave its value.
std::string defaultline(const walltype &d, const artlib::manifest *man)
{
    walltype base = defaultwall();
    std::string s;
    if (d.picnum != base.picnum) s += " tile=" + tilename(d.picnum, man);
    s += flags(flagkind::wall, (uint16_t)d.cstat);
    s += key("shade", d.shade) + key("pal", d.pal) + key("yrepeat", d.yrepeat, base.yrepeat);
    return s.empty() ? "" : "    walls" + s + "\n";
}

std::string at(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

void dumpsector(text &t, int32_t i, const artlib::manifest *man)
{
    const sectortype &s = sector[i];
    t << "sector" << key("lotag", s.lotag) << key("hitag", s.hitag) << key("extra", s.extra)
      << key("visibility", s.visibility) << key("filler", s.filler) << "    # " << i << "\n";
    t << surface("ceiling", s.ceilingz, s.ceilingstat, s.ceilingpicnum, s.ceilingheinum, s.ceilingshade, s.ceilingpal,
                 s.ceilingxpanning, s.ceilingypanning, man);
    t << surface("floor", s.floorz, s.floorstat, s.floorpicnum, s.floorheinum, s.floorshade, s.floorpal,
                 s.floorxpanning, s.floorypanning, man);

    int32_t first = s.wallptr, end = s.wallptr + s.wallnum;
    walltype deflt = walldefault(first, end);
    t << defaultline(deflt, man);

    for (int32_t w = first; w < end;) {
        // A loop runs on while point2 is the next wall.
        int32_t last = w;
        while (last + 1 < end && wall[last].point2 == last + 1) last++;
        bool bare = last - w < 8;
        for (int32_t k = w; k <= last && bare; k++) bare = wallkeys(wall[k], deflt, man).empty();
        if (bare) {
            t << "    loop";
            for (int32_t k = w; k <= last; k++) t << " " << at(wall[k].x, wall[k].y);
            t << "\n";
        } else {
            t << "    loop\n";
            for (int32_t k = w; k <= last; k++)
                t << "        " << at(wall[k].x, wall[k].y) << wallkeys(wall[k], deflt, man) << "\n";
        }
        w = last + 1;
    }
}

void dumpsprite(text &t, const spritetype &sp, const artlib::manifest *man)
{
    t << "sprite " << at(sp.x, sp.y) << "," << sp.z << " " << tilename(sp.picnum, man);
    t << key("ang", sp.ang) << key("shade", sp.shade) << key("pal", sp.pal) << key("clipdist", sp.clipdist, 32);
    t << pair("repeat", sp.xrepeat, sp.yrepeat, 8);
    if (sp.xoffset || sp.yoffset) t << " offset=" << at(sp.xoffset, sp.yoffset);
    // A sprite kept off every skill has no skills= value: its bits stay
    // among the flags, as a number.
    const int32_t notskills = sp.cstat & NOTSKILLBITS;
    const bool named = notskills != 0 && notskills != NOTSKILLBITS;
    t << flags(flagkind::sprite, (uint16_t)(named ? sp.cstat & ~NOTSKILLBITS : sp.cstat)) << key("stat", sp.statnum);
    if (named) t << " skills=" << skillnames(notskills);
    // The compiler puts a sprite in the sector that holds its position;
    // only a sprite kept elsewhere needs its sector named.
    int16_t found = -1;
    updatesector(sp.x, sp.y, &found);
    if (found != sp.sectnum) t << " sector=" << sp.sectnum;
    t << key("owner", sp.owner, -1) << key("xvel", sp.xvel) << key("yvel", sp.yvel) << key("zvel", sp.zvel);
    t << key("lotag", sp.lotag) << key("hitag", sp.hitag) << key("extra", sp.extra) << key("filler", sp.filler);
    t << "\n";
}

}  // namespace

// The start line carries position and angle but not start.sectnum. That field is part of the board
// bytes, so dumpchecked notices when compiling gives another one.
std::string dumpboard(const boardstart &start, const artlib::manifest *man, const std::string &source)
{
    text t;
    t << "# " << source << ", written back as level text by levelc dump.\n";
    t << "# Sector numbers are in the comments; sprites name a sector only when\n";
    t << "# it is not the one that holds their position.\n\n";
    t << "start " << at(start.x, start.y) << "," << start.z << " " << start.ang << "\n";
    // Table order matters: a sprite's "sector=" refers to a sector by its number.
    for (int32_t i = 0; i < numsectors; i++) {
        t << "\n";
        dumpsector(t, i, man);
    }
    bool any = false;
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        const spritetype &sp = sprite[i];
        // The same range test as inuse in mapfile.cpp, so the text and the board bytes cover the
        // same sprites.
        if (sp.statnum < 0 || sp.statnum >= MAXSTATUS) continue;
        if (!any) t << "\n";
        any = true;
        dumpsprite(t, sp, man);
    }
    return t.s;
}

}  // namespace levelc
