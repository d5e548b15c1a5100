// arttool: list, export, import and look over the tiles of art files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/arttool/commands.h"
#include "tools/arttool/sheet.h"

namespace {

// Parses the command line and passes the work to the command functions. main first sorts the
// arguments into options and positional words, then takes the first word as the command, checks
// that the options and the word count suit it, and calls the matching function, whose result
// becomes the exit status. Mistakes in the command line go through fail instead.
const char *const usage =
    "usage: arttool COMMAND ARGUMENTS\n"
    "\n"
    "  arttool list ART...\n"
    "      print each tile of the art files that has pixels or attributes: its\n"
    "      number, size, animation (type, frames after the first, speed) and\n"
    "      drawing offsets\n"
    "  arttool export ART TILE OUT.png|OUT.pcx|OUT.bmp [--palette FILE]\n"
    "      write one tile as a paletted picture; colour 255 is transparent\n"
    "      (alpha 0 in PNG, index 255 in PCX and BMP)\n"
    "  arttool import ART TILE IN.png|IN.pcx|IN.bmp [--palette FILE] [-o OUT.art]\n"
    "      replace or add a tile (the file's tile range grows as needed; the\n"
    "      tile keeps its animation and offsets). Colours become the nearest\n"
    "      palette colour 0..254; pixels with alpha below 128, and index 255 of\n"
    "      PCX and 8-bit BMP pictures, become transparent 255. A paletted\n"
    "      picture keeps the indices whose colour is the palette's own. The art\n"
    "      file is rewritten in place unless -o names another\n"
    "  arttool sheet ART... OUT.png|OUT.bmp [--palette FILE] [--cell N] [--columns N]\n"
    "      draw every tile with pixels on one picture, each in a cell of N x N\n"
    "      pixels (default 64) under its tile number, 16 cells to a row by\n"
    "      default; transparent pixels show as a checkerboard\n"
    "\n"
    "The palette is palette.dat in the working folder unless --palette names\n"
    "another. Its 6-bit levels v become 8-bit levels v * 255 / 63, rounded.\n"
    "PCX palettes whose levels are all multiples of 4 (as in the game's\n"
    "screenshots) are read as 6-bit levels times 4.\n";

int fail(const std::string &msg)
{
    std::fprintf(stderr, "arttool: %s\n", msg.c_str());
    std::fprintf(stderr, "run 'arttool --help' for the commands\n");
    return 2;
}

bool number(const std::string &s, int32_t &v)
{
    if (s.empty() || s.size() > 6) return false;
    int32_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    v = n;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> pos;
    std::string palette = "palette.dat", out;
    int32_t cell = 64, columns = 16;
    bool gotout = false, gotcell = false, gotcolumns = false, gotpalette = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i], val;
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        const bool takes = a == "--palette" || a == "-o" || a == "--cell" || a == "--columns";
        const size_t eq = a.find('=');
        if (a.size() > 2 && a[0] == '-' && a[1] == '-' && eq != std::string::npos) {
            val = a.substr(eq + 1);
            a = a.substr(0, eq);
        } else if (takes) {
            if (i + 1 >= argc) return fail(a + " needs a value");
            val = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option " + a);
        } else {
            pos.push_back(a);
            continue;
        }
        if (a == "--palette") {
            palette = val;
            gotpalette = true;
        } else if (a == "-o") {
            out = val;
            gotout = true;
        } else if (a == "--cell") {
            if (!number(val, cell) || cell < arttool::mincell || cell > arttool::maxcell)
                return fail("--cell needs a number " + std::to_string(arttool::mincell) + ".." +
                            std::to_string(arttool::maxcell));
            gotcell = true;
        } else if (a == "--columns") {
            if (!number(val, columns) || columns < 1 || columns > 1024) return fail("--columns needs a number 1..1024");
            gotcolumns = true;
        } else {
            return fail("unknown option " + a);
        }
    }
    if (pos.empty()) return fail("no command given");
    const std::string cmd = pos[0];
    pos.erase(pos.begin());
    if (cmd == "help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (cmd != "import" && gotout) return fail("-o belongs to import");
    if (cmd != "sheet" && (gotcell || gotcolumns)) return fail("--cell and --columns belong to sheet");
    int32_t tile = 0;
    if (cmd == "list") {
        if (gotpalette) return fail("list needs no palette");
        if (pos.empty()) return fail("list needs at least one art file");
        return arttool::listcmd(pos);
    }
    if (cmd == "export" || cmd == "import") {
        if (pos.size() != 3) return fail(cmd + " needs ART TILE PICTURE");
        if (!arttool::parsetile(pos[1], tile)) return fail("tile number '" + pos[1] + "' is not one of 0..9215");
        if (cmd == "export") return arttool::exportcmd(pos[0], tile, pos[2], palette);
        return arttool::importcmd(pos[0], tile, pos[2], palette, out);
    }
    if (cmd == "sheet") {
        if (pos.size() < 2) return fail("sheet needs at least one art file and the picture to write");
        const std::string sheet = pos.back();
        pos.pop_back();
        return arttool::sheetcmd(pos, sheet, palette, cell, columns);
    }
    return fail("unknown command '" + cmd + "'");
}
