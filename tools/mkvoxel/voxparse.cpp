// The model source: one command per line, '#' starts a comment.
//
//   size X Y Z                       grid size in cells (z counts down from the top)
//   pivot X Y Z                      pivot in 1/256 cell (default: centre, bottom)
//   colour NAME INDEX                a name for a palette index
//   box X0 Y0 Z0 X1 Y1 Z1 COLOUR     fill the cells of the box, corners included
//   ellipsoid X0 Y0 Z0 X1 Y1 Z1 COLOUR   the ellipsoid inscribed in that box
//   cylinder X0 Y0 Z0 X1 Y1 Z1 COLOUR    the upright elliptic cylinder inscribed in it
//
// COLOUR is a name, a number or "empty" (which carves). Later shapes paint
// over earlier ones.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/mkvoxel/voxgrid.h"
#include "tools/textlines/textlines.h"

namespace {

struct ctx {
    const char *path;
    int32_t line;
    bool fail(const std::string &msg) const
    {
        std::fprintf(stderr, "%s\n", textlines::at(path, line, msg).c_str());
        return false;
    }
};

bool number(const ctx &c, const std::string &tok, int32_t lo, int32_t hi, const char *what, int32_t &v)
{
    const char *b = tok.data(), *e = b + tok.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return c.fail(std::string(what) + " \"" + tok + "\" is not a number");
    if (v < lo || v > hi)
        return c.fail(std::string(what) + " " + tok + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return true;
}

// Cell centres in doubled coordinates keep the inscribed shapes exact in
// integers: the span a..b has centre a + b + 1 and half-width b - a + 1.

bool inshape(const std::string &kind, const int32_t *box, int32_t x, int32_t y, int32_t z)
{
    if (kind == "box") return true;
    int64_t dx = 2 * x + 1 - (box[0] + box[3] + 1), rx = box[3] - box[0] + 1;
    int64_t dy = 2 * y + 1 - (box[1] + box[4] + 1), ry = box[4] - box[1] + 1;
    int64_t dz = 2 * z + 1 - (box[2] + box[5] + 1), rz = box[5] - box[2] + 1;
    // dx²/rx² + dy²/ry² (+ dz²/rz²) <= 1, multiplied out; sizes of at most 256
    // keep every product below 2^52.
    if (kind == "cylinder") return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
    return dx * dx * ry * ry * rz * rz + dy * dy * rx * rx * rz * rz + dz * dz * rx * rx * ry * ry <=
           rx * rx * ry * ry * rz * rz;
}

}  // namespace

bool voxparse(const char *path, voxgrid &g)
{
    std::vector<uint8_t> text;
    if (!readfile(path, text)) return false;
    std::map<std::string, int32_t> colours;
    bool sized = false;
    ctx c{path, 0};
    const std::string_view all(reinterpret_cast<const char *>(text.data()), text.size());
    for (const textlines::line &l : textlines::split(all)) {
        c.line = l.number;
        std::vector<std::string> tok = textlines::words(textlines::uncomment(l.text));
        if (tok.empty()) continue;

        const std::string &cmd = tok[0];
        if (cmd == "size") {
            if (sized) return c.fail("size given twice");
            if (tok.size() != 4) return c.fail("size takes X Y Z");
            if (!number(c, tok[1], 1, VOXMAXXY, "x size", g.xs) || !number(c, tok[2], 1, VOXMAXXY, "y size", g.ys) ||
                !number(c, tok[3], 1, VOXMAXZ, "z size", g.zs))
                return false;
            g.cell.assign(size_t(g.xs) * size_t(g.ys) * size_t(g.zs), -1);
            g.px = g.xs * 128;
            g.py = g.ys * 128;
            g.pz = g.zs * 256;
            sized = true;
        } else if (!sized) {
            return c.fail("the first command must be size");
        } else if (cmd == "pivot") {
            if (tok.size() != 4) return c.fail("pivot takes X Y Z in 1/256 cell");
            if (!number(c, tok[1], 0, g.xs * 256, "x pivot", g.px) ||
                !number(c, tok[2], 0, g.ys * 256, "y pivot", g.py) ||
                !number(c, tok[3], 0, g.zs * 256, "z pivot", g.pz))
                return false;
        } else if (cmd == "colour") {
            if (tok.size() != 3) return c.fail("colour takes NAME INDEX");
            if (tok[1] == "empty" || (tok[1][0] >= '0' && tok[1][0] <= '9'))
                return c.fail("\"" + tok[1] + "\" cannot be a colour name");
            if (colours.count(tok[1])) return c.fail("colour " + tok[1] + " defined twice");
            int32_t v;
            // 255 is the transparent colour of masked drawing.
            if (!number(c, tok[2], 0, 254, "colour index", v)) return false;
            colours[tok[1]] = v;
        } else if (cmd == "box" || cmd == "ellipsoid" || cmd == "cylinder") {
            if (tok.size() != 8) return c.fail(cmd + " takes X0 Y0 Z0 X1 Y1 Z1 COLOUR");
            int32_t b[6];
            const int32_t lim[3] = {g.xs, g.ys, g.zs};
            const char *names[6] = {"x0", "y0", "z0", "x1", "y1", "z1"};
            for (int i = 0; i < 6; i++)
                if (!number(c, tok[size_t(i + 1)], 0, lim[i % 3] - 1, names[i], b[i])) return false;
            for (int i = 0; i < 3; i++)
                if (b[i] > b[i + 3]) return c.fail(std::string(names[i]) + " is beyond " + names[i + 3]);
            int32_t colour;
            const std::string &ct = tok[7];
            if (ct == "empty") {
                colour = -1;
            } else if (colours.count(ct)) {
                colour = colours[ct];
            } else if (ct[0] >= '0' && ct[0] <= '9') {
                if (!number(c, ct, 0, 254, "colour index", colour)) return false;
            } else {
                return c.fail("unknown colour " + ct);
            }
            for (int32_t x = b[0]; x <= b[3]; x++)
                for (int32_t y = b[1]; y <= b[4]; y++)
                    for (int32_t z = b[2]; z <= b[5]; z++)
                        if (inshape(cmd, b, x, y, z)) g.cell[size_t((x * g.ys + y) * g.zs + z)] = int16_t(colour);
        } else {
            return c.fail("unknown command " + cmd);
        }
    }
    if (!sized) {
        std::fprintf(stderr, "%s: no size given\n", path);
        return false;
    }
    for (int16_t v : g.cell)
        if (v >= 0) return true;
    std::fprintf(stderr, "%s: the model has no filled cells\n", path);
    return false;
}
