// render: draws one view of a board through the engine over the headless
// platform and writes it as a picture.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "platform/sdl_driver.h"
#include "tools/render/image.h"

namespace {

// Turns a command line into one still picture: the options are read and checked, the engine is
// started in the data folder, the board is loaded, one view is drawn into the frame buffer and
// that buffer is written out. The board supplies the default eye position, angle and sector, and
// the options replace them only after it has loaded. Paths are made absolute before the change of
// folder, and the picture is written before the engine shuts down, because it points straight into
// the engine's frame. Errors go to stderr with exit status 1.
const char *const usage =
    "usage: render BOARD.map OUT.pcx|OUT.bmp [options]\n"
    "\n"
    "Draws the 3D view of a board (walls, floors, ceilings, sky, sprites and\n"
    "masked walls) and writes it as an 8-bit picture in the board's palette.\n"
    "\n"
    "  --data DIR          folder holding palette.dat, tables.dat and\n"
    "                      tiles000.art (default: the working folder); a board\n"
    "                      not found from the working folder is looked for there\n"
    "  --size WxH          frame size in pixels (default 640x480, at most 5120x2880)\n"
    "  --window X1 Y1 X2 Y2\n"
    "                      view window inside the frame, inclusive corners\n"
    "                      (default: the whole frame)\n"
    "  --pos X Y Z         eye position (default: the board's start)\n"
    "  --ang A             view angle, 0..2047, 0 = east, 512 = south\n"
    "                      (default: the board's start)\n"
    "  --horiz H           horizon, 100 = looking level (default 100)\n"
    "  --sector S          the eye's sector (default: the board's start; the\n"
    "                      engine corrects it to the sector holding the eye)\n"
    "  --fill C            colour of the frame before drawing (default 0)\n"
    "  --help              this text\n";

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string &msg)
{
    std::fprintf(stderr, "render: %s\n", msg.c_str());
    return 1;
}

// Accepts a decimal number only when it fills the whole word and fits 32 bits: "12" passes, "12a"
// and "3000000000" do not. *v is left alone on failure.
bool number(const char *s, int32_t *v)
{
    // An empty word must be caught here, since strtoll would give 0 and leave *end at the
    // terminator, as for a good number.
    if (s == nullptr || *s == 0) return false;
    char *end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise be
    // taken for this one.
    errno = 0;
    const long long n = std::strtoll(s, &end, 10);
    if (errno != 0 || *end != 0 || n < INT32_MIN || n > INT32_MAX) return false;
    *v = (int32_t)n;
    return true;
}

// Splits at the first 'x', so "640x480" gives 640 and 480, while "640x480x2" fails because
// number() refuses "480x2". The range is checked later, in parse().
bool size(const char *s, int32_t *w, int32_t *h)
{
    if (s == nullptr) return false;
    const char *x = std::strchr(s, 'x');
    if (x == nullptr) return false;
    const std::string a(s, x);
    return number(a.c_str(), w) && number(x + 1, h);
}

// Joins the working folder to a relative path without asking whether the file exists, so it also
// serves for an output not yet written. It must run before chdir; if the folder cannot be read the
// path comes back unchanged.
std::string absolute(const std::string &path)
{
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

// Tests for read permission, so an unreadable file counts as absent.
bool exists(const std::string &path) { return access(path.c_str(), R_OK) == 0; }

// The flags pos, ang and sect tell main which values replace the board's own start. The window
// corners are different: parse() fills them from the frame size when no window was given.
struct options {
    std::string board, out, data;
    int32_t w = 640, h = 480;
    bool window = false;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool pos = false, ang = false, sect = false;
    int32_t x = 0, y = 0, z = 0, a = 0, s = 0;
    int32_t horiz = 100, fill = 0;
};

// 0 when the command line was read, 1 for an error (reported), -1 for --help.
int32_t parse(int argc, char **argv, options *o)
{
    int32_t positional = 0;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Checks that n more words follow before any of them is read; with i at the last word,
        // need(1) fails. The caller steps i past the values itself.
        const auto need = [&](int n) {
            if (i + n >= argc) {
                fail(arg + " needs " + std::to_string(n) + (n == 1 ? " value" : " values"));
                return false;
            }
            return true;
        };
        // arg is a copy made at the top of the loop, so the message still names the option after i
        // has moved on to its value.
        const auto bad = [&](const char *what) {
            fail(std::string("bad ") + what + " for " + arg);
            return 1;
        };
        // Help wins over whatever follows it, but an error in an earlier word has already been
        // returned.
        if (arg == "--help" || arg == "-h") return -1;
        if (arg == "--data") {
            if (!need(1)) return 1;
            o->data = argv[++i];
        } else if (arg == "--size") {
            if (!need(1)) return 1;
            if (!size(argv[++i], &o->w, &o->h)) return bad("size (WxH)");
        } else if (arg == "--window") {
            if (!need(4)) return 1;
            o->window = true;
            if (!number(argv[i + 1], &o->x1) || !number(argv[i + 2], &o->y1) || !number(argv[i + 3], &o->x2) ||
                !number(argv[i + 4], &o->y2))
                return bad("window corner");
            // Skipping the values here keeps negative numbers, such as the -512 in "--pos -512 0
            // 0", from reaching the test for unknown options.
            i += 4;
        } else if (arg == "--pos") {
            if (!need(3)) return 1;
            o->pos = true;
            if (!number(argv[i + 1], &o->x) || !number(argv[i + 2], &o->y) || !number(argv[i + 3], &o->z))
                return bad("coordinate");
            i += 3;
        } else if (arg == "--ang") {
            if (!need(1)) return 1;
            o->ang = true;
            if (!number(argv[++i], &o->a)) return bad("angle");
        } else if (arg == "--horiz") {
            if (!need(1)) return 1;
            if (!number(argv[++i], &o->horiz)) return bad("horizon");
        } else if (arg == "--sector") {
            if (!need(1)) return 1;
            o->sect = true;
            if (!number(argv[++i], &o->s)) return bad("sector");
        } else if (arg == "--fill") {
            if (!need(1)) return 1;
            if (!number(argv[++i], &o->fill) || o->fill < 0 || o->fill > 255) return bad("colour (0..255)");
        } else if (!arg.empty() && arg[0] == '-') {
            fail("unknown option " + arg + " (see render --help)");
            return 1;
        } else if (positional == 0) {
            o->board = arg;
            positional++;
        } else if (positional == 1) {
            o->out = arg;
            positional++;
        } else {
            fail("too many arguments (see render --help)");
            return 1;
        }
    }
    if (positional < 2) {
        fail("a board and an output picture are needed (see render --help)");
        return 1;
    }
    // The checks across options wait until all words are read, so --window may come before --size
    // on the command line.
    if (o->w < 1 || o->h < 1 || o->w > MAXXDIM || o->h > MAXYDIM) {
        fail("the frame size must be between 1x1 and " + std::to_string(MAXXDIM) + "x" + std::to_string(MAXYDIM));
        return 1;
    }
    if (!o->window) {
        // Corners are inclusive: a 640 by 480 frame gives 0,0 to 639,479.
        o->x1 = o->y1 = 0;
        o->x2 = o->w - 1;
        o->y2 = o->h - 1;
    } else if (o->x1 < 0 || o->y1 < 0 || o->x2 < o->x1 || o->y2 < o->y1 || o->x2 >= o->w || o->y2 >= o->h) {
        fail("the window must lie inside the frame, with x1 <= x2 and y1 <= y2");
        return 1;
    }
    if (o->sect && (o->s < 0 || o->s >= MAXSECTORS)) {
        fail("the sector must be 0.." + std::to_string(MAXSECTORS - 1));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    options o;
    const int32_t r = parse(argc, argv, &o);
    if (r < 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (r > 0) return 1;

    // Names given from the working folder stay valid after moving to the
    // data folder.
    std::string board = exists(o.board) ? absolute(o.board) : o.board;
    const std::string out = absolute(o.out);
    // From here relative names refer to the data folder: the art, the voxel files, and a board
    // that was not found from the first folder.
    if (!o.data.empty() && chdir(o.data.c_str()) != 0) return fail(o.data + ": " + std::strerror(errno));
    // The message uses the name as typed, not the absolute form.
    if (!exists(board)) return fail(o.board + ": no such board");

    // The platform comes up before the engine, and the palette and tiles are checked before the
    // board is loaded, so a wrong data folder is reported as such.
    if (_platform_init(0, nullptr, "render", "render") != 0) return fail("the display did not start");
    initengine();
    if (!paletteloaded) return fail("palette.dat: missing or damaged");
    if (loadpics("tiles000.art") != 0) return fail("tiles000.art: missing or damaged");
    // The voxel models the game loads, where the data folder has them.
    for (int32_t m = 0; m < 2; m++) {
        char kvx[16];
        std::snprintf(kvx, sizeof kvx, "voxel%03d.kvx", (int)m);
        if (exists(kvx)) qloadkvx(m, kvx);
    }

    int32_t sx, sy, sz;
    int16_t sang, ssect;
    // loadboard is given a writable char pointer, so it gets a copy of its own.
    std::string name = board;
    if (loadboard(name.data(), &sx, &sy, &sz, &sang, &ssect) != 0)
        return fail(o.board + ": not a board this engine reads");

    // A mode call can succeed with another size, so the resulting dimensions are compared too; the
    // window was checked against the requested size.
    if (setgamemode(1, o.w, o.h) != 0 || xdim != o.w || ydim != o.h)
        return fail("the frame size " + std::to_string(o.w) + "x" + std::to_string(o.h) + " was refused");
    setview(o.x1, o.y1, o.x2, o.y2);
    // Clears whole lines by bytesperline, which may be more than the width. It comes before
    // drawing, so the area outside the view window keeps the fill colour.
    clearbufbyte((void *)frameplace, bytesperline * ydim, o.fill);

    if (o.pos) sx = o.x, sy = o.y, sz = o.z;
    // Wraps the angle into 0..2047: 2048 becomes 0 and -1 becomes 2047.
    if (o.ang) sang = (int16_t)(o.a & 2047);
    if (o.sect) ssect = (int16_t)o.s;
    // Masked walls and sprites go over the finished rooms, so drawmasks must follow drawrooms for
    // the same view.
    drawrooms(sx, sy, sz, sang, o.horiz, ssect);
    drawmasks();

    render::picture pic;
    pic.width = xdim;
    pic.height = ydim;
    // The pitch is the engine's line length, not the width, because the pixels are read in place.
    pic.pitch = bytesperline;
    pic.pixels = (const uint8_t *)frameplace;
    // Palette levels run 0..63 and are scaled to 0..255 with rounding: 63 gives 255, and 32 gives
    // (8160 + 31) / 63 = 130. The clamp keeps larger values from wrapping in the cast to a byte.
    for (int32_t i = 0; i < 768; i++) pic.rgb[i] = (uint8_t)(((palette[i] > 63 ? 63 : palette[i]) * 255 + 31) / 63);
    std::string why;
    if (!render::writepicture(out, pic, &why)) return fail(o.out + ": " + why);

    uninitengine();
    return 0;
}
