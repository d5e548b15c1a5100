// arttool: tiles exported and imported again through each picture format,
// colour matching of pictures off the palette, refusal of damaged pictures
// (with the art file left alone), the list table, contact sheets, the
// command line's errors, and a cross-check of our files against
// ImageMagick's decoders and encoders.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/artlib/artlib.h"
#include "tools/arttool/colourmatch.h"
#include "tools/arttool/commands.h"
#include "tools/arttool/picture.h"
#include "tools/arttool/sheet.h"
#include "tests/testkit.h"

namespace fs = std::filesystem;

namespace {

using testkit::bytes;
using testkit::readfile;
using testkit::writefile;
// Runs the arttool program through the shell and judges it by its exit status, its messages and
// the files it leaves. The command tests make a scratch folder, call fixture() to put a small
// palette and art file there, and only then run commands on them; results are read back with
// artlib and compared with values worked out here, so that the tool is not checked against itself.
// Some tests also call the picture and sheet code directly. This constant decides whether the PNG
// round trips and decoding cases run or are passed over.
constexpr bool havepng = QUELBRIN_ARTTOOL_PNG != 0;

std::string text(const bytes &b) { return std::string(b.begin(), b.end()); }

void put16(bytes &b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Overwrites in place, low byte first, as BMP headers store numbers; all of at..at+3 must already
// exist.
void set32(bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void set32be(bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

uint32_t crc32(const uint8_t *p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        // c & 1 is 0 or 1, so 0 - (c & 1) is an all-zero or all-one mask that applies the
        // polynomial only when the bit shifted out was set. Start value and final inversion are
        // those of the CRC that PNG chunks carry.
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A folder of its own for each test case, removed afterwards.
using scratch = testkit::scratchdir;

struct result {
    // Stays -1 when the command did not exit by itself, for example when a signal ended it; a
    // crash therefore cannot look like the refusal status 1.
    int status = -1;
    std::string out, err;
};

// Runs a shell command line with its output caught in files.
result shell(const std::string &line, const scratch &s)
{
    // Each command run in this folder uses the same two files, so they are read into the result
    // before the next one overwrites them.
    const std::string o = s / "stdout.txt", e = s / "stderr.txt";
    const int rc = std::system((line + " >" + o + " 2>" + e).c_str());
    result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = text(readfile(o));
    r.err = text(readfile(e));
    return r;
}

result arttool(const std::string &args, const scratch &s)
{
    return shell(std::string(ARTTOOL_EMULATOR) + ARTTOOL_BIN + " " + args, s);
}

// 6-bit to 8-bit as the tool documents it: v * 255 / 63 to the nearest.
uint8_t up(uint8_t v) { return static_cast<uint8_t>((v * 510 + 63) / 126); }

// A palette with varied colours, entry 20 repeating entry 10 and a magenta
// transparent colour 255 that no opaque pixel may take.
artlib::palette testpalette()
{
    artlib::palette p;
    for (int32_t i = 0; i < 256; i++) {
        // All three formulas repeat after 64 entries, because 64 times the factor is a multiple of
        // 64. Before the changes below, entries i, i + 64, i + 128 and i + 192 hold one colour.
        // The lowest-index rule therefore matters for far more than entries 10 and 20, and an
        // index such as 200 survives only if it is not looked up by colour.
        p.rgb[i * 3] = static_cast<uint8_t>((i * 37 + 5) % 64);
        p.rgb[i * 3 + 1] = static_cast<uint8_t>((i * 11 + 40) % 64);
        p.rgb[i * 3 + 2] = static_cast<uint8_t>((i * 53 + 17) % 64);
    }
    for (int k = 0; k < 3; k++) p.rgb[20 * 3 + k] = p.rgb[10 * 3 + k];
    p.rgb[255 * 3] = 63;
    p.rgb[255 * 3 + 1] = 0;
    p.rgb[255 * 3 + 2] = 63;
    p.numpalookups = 1;
    p.shades.assign(256, 0);
    p.transluc.assign(65536, 0);
    return p;
}

artlib::tile maketile(int16_t w, int16_t h, const std::function<uint8_t(int32_t, int32_t)> &f, int32_t picanm = 0)
{
    artlib::tile t;
    t.sizx = w;
    t.sizy = h;
    t.picanm = picanm;
    // x is the outer loop because tiles are stored by column: f(x, y) lands at index x * h + y.
    for (int32_t x = 0; x < w; x++)
        for (int32_t y = 0; y < h; y++) t.pixels.push_back(f(x, y));
    return t;
}

// Tiles 3..6: 3 is 5 x 3 (odd width: padded lines in PCX and BMP) with
// transparent pixels, both copies of the repeated colour and values above
// 191 (escaped in PCX); 4 is empty; 5 is 70 x 2 with runs longer than 63
// and an animation; 6 is a single pixel.
artlib::artfile testart()
{
    // Listed by column, three values each: the 255 at index 3 is pixel (1, 0), and the one at
    // index 10 is (3, 1).
    const uint8_t t3[15] = {0, 10, 20, 255, 254, 128, 192, 193, 7, 63, 255, 1, 2, 200, 100};
    artlib::artfile a;
    a.first = 3;
    a.tiles.push_back(maketile(5, 3, [&](int32_t x, int32_t y) { return t3[x * 3 + y]; }));
    a.tiles.push_back(artlib::tile{});
    // The top row is 70 pixels of 200, more than the 63 that one PCX run can count, so the run has
    // to be split; the bottom row rises by 3 and has no runs at all.
    a.tiles.push_back(maketile(
        70, 2, [](int32_t x, int32_t y) { return static_cast<uint8_t>(y == 0 ? 200 : x * 3 % 256); },
        artlib::makepicanm(3, artlib::animoscil, -4, 7, 2)));
    a.tiles.push_back(maketile(1, 1, [](int32_t, int32_t) { return uint8_t(42); }));
    a.numtiles = 4;
    return a;
}

// Writes palette.dat and tiles.art into the scratch folder.
void fixture(const scratch &s)
{
    // Both come from artlib, not from the tool, so the tool's first input does not depend on its
    // own import.
    writefile(s / "palette.dat", artlib::writepalette(testpalette()));
    writefile(s / "tiles.art", artlib::writeart(testart()));
}

artlib::artfile readartfile(const std::string &path)
{
    artlib::artfile a;
    std::string err;
    // EXPECT, since ASSERT returns without a value and this function has to return one. After a
    // failure the caller gets whatever was read.
    EXPECT_TRUE(artlib::readart(readfile(path), a, err)) << path << ": " << err;
    return a;
}

// The nearest palette colour as the tool promises it, worked out here
// independently: squared RGB distance over 0..254, the lowest index on ties.
uint8_t nearestref(const artlib::palette &p, const uint8_t *c)
{
    // -1 marks that nothing has been compared yet. Stopping before 255 keeps the transparent index
    // out, and the strict < leaves the first of equally near entries in place: a distance of 0 at
    // 10 is not displaced by 20 or 74.
    int64_t best = -1;
    uint8_t bi = 0;
    for (int32_t i = 0; i < 255; i++) {
        int64_t d = 0;
        for (int k = 0; k < 3; k++) {
            // Picture colours have 8 bits and palette levels 6, so the level is widened first: 63
            // becomes 255, 32 becomes 130.
            const int64_t e = static_cast<int64_t>(c[k]) - up(p.rgb[i * 3 + k]);
            d += e * e;
        }
        if (best < 0 || d < best) {
            best = d;
            bi = static_cast<uint8_t>(i);
        }
    }
    return bi;
}

// The RGBA of a picture's pixel, through its palette when it has one.
const uint8_t *rgbaat(const arttool::picture &p, int32_t x, int32_t y)
{
    // Pictures run row by row, unlike tiles. The result points into p, so p has to outlive it.
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x);
    return p.indexed ? p.pal[p.pix[i]] : &p.pix[i * 4];
}

const char *const formats[] = {"png", "pcx", "bmp"};

class ImageFormats : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (std::string(GetParam()) == "png" && !havepng) GTEST_SKIP() << "built without PNG support";
    }
};

// Every tile exported and imported again, in place and into new numbers
// before and after the file's range, comes back pixel for pixel; the other
// tiles and the animation of a replaced tile stay.
TEST_P(ImageFormats, exportimportroundtrip)
{
    scratch s;
    fixture(s);
    const std::string ext = GetParam();
    const artlib::artfile orig = testart();
    // The / binds tighter than +, so the full path is made before it is joined to the option. The
    // same holds for the command lines below.
    const std::string pal = " --palette " + s / "palette.dat";
    // Tile 4 is left out because it is empty and export refuses it.
    for (int32_t t : {3, 5, 6}) {
        SCOPED_TRACE("tile " + std::to_string(t));
        const std::string pic = s / ("tile" + std::to_string(t) + "." + ext);
        result r = arttool("export " + s / "tiles.art " + std::to_string(t) + " " + pic + pal, s);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        r = arttool("import " + s / "tiles.art " + std::to_string(t) + " " + pic + pal, s);
        ASSERT_EQ(r.status, 0) << r.err;
        // Comparing the whole file covers the animation words and the other tiles too. It also
        // demands that indices survive: a lookup by colour would turn 20 into 10 and 200 into 8.
        EXPECT_EQ(readfile(s / "tiles.art"), artlib::writeart(orig))
            << "import of an unchanged export changed the file";
    }
    // Tile 3 copied to 9 (past the end) and to 1 (before the start), each
    // written to another file so the source stays as it is.
    const std::string pic3 = s / ("tile3." + ext);
    result r = arttool("import " + s / "tiles.art 9 " + pic3 + pal + " -o " + s / "grown.art", s);
    ASSERT_EQ(r.status, 0) << r.err;
    r = arttool("import " + s / "grown.art 1 " + pic3 + pal, s);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(s / "tiles.art"), artlib::writeart(orig));
    const artlib::artfile g = readartfile(s / "grown.art");
    ASSERT_EQ(g.first, 1);
    ASSERT_EQ(g.tiles.size(), 9u);
    for (int32_t t = 1; t <= 9; t++) {
        SCOPED_TRACE("grown tile " + std::to_string(t));
        const artlib::tile &got = *artlib::findtile(g, t);
        // The file now spans 1..9. findtile gives null for 2, 7 and 8, which the original did not
        // have; tile 4 it had, but empty, and that one goes through the normal comparison.
        const artlib::tile *want = t == 1 || t == 9 ? artlib::findtile(orig, 3) : artlib::findtile(orig, t);
        if (!want) {
            EXPECT_EQ(got.sizx, 0);
            EXPECT_EQ(got.sizy, 0);
            continue;
        }
        EXPECT_EQ(got.sizx, want->sizx);
        EXPECT_EQ(got.sizy, want->sizy);
        EXPECT_EQ(got.pixels, want->pixels);
        // The copies went to numbers with no earlier tile, so there is no animation to keep and
        // picanm is 0.
        EXPECT_EQ(got.picanm, t == 1 || t == 9 ? 0 : want->picanm);
    }
    EXPECT_FALSE(fs::exists(s / "grown.art.tmp"));
}

// A different picture over the animated tile 5 takes its size and pixels
// and keeps the animation and offsets.
TEST_P(ImageFormats, replacekeepsattributes)
{
    scratch s;
    fixture(s);
    const std::string pal = " --palette " + s / "palette.dat";
    const std::string pic = s / (std::string("six.") + GetParam());
    ASSERT_EQ(arttool("export " + s / "tiles.art 3 " + pic + pal, s).status, 0);
    // Tile 5 shrinks from 70 x 2 to 5 x 3, so its pixel count drops from 140 to 15 and the data of
    // tile 6 moves forward in the file.
    result r = arttool("import " + s / "tiles.art 5 " + pic + pal, s);
    ASSERT_EQ(r.status, 0) << r.err;
    const artlib::artfile a = readartfile(s / "tiles.art"), orig = testart();
    const artlib::tile &t = *artlib::findtile(a, 5);
    EXPECT_EQ(t.sizx, 5);
    EXPECT_EQ(t.sizy, 3);
    EXPECT_EQ(t.pixels, artlib::findtile(orig, 3)->pixels);
    EXPECT_EQ(t.picanm, artlib::findtile(orig, 5)->picanm);
}

INSTANTIATE_TEST_SUITE_P(Arttool, ImageFormats, testing::ValuesIn(formats),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// An RGBA picture of colours off the palette: the copy of colour 255, the
// repeated colour (lowest index wins), colours between entries, black and
// white, and alpha on both sides of the cut. Written as RGBA PNG and as
// 24-bit BMP (which carries no alpha).
arttool::picture offpalette()
{
    const artlib::palette p = testpalette();
    arttool::picture pic;
    pic.w = 8;
    pic.h = 4;
    for (int32_t i = 0; i < 32; i++) {
        // i runs along rows of 8. The factors spread the 32 colours over the channels; the first
        // seven pixels then get special values.
        uint8_t c[4] = {static_cast<uint8_t>(i * 97 % 256), static_cast<uint8_t>(i * 59 % 256),
                        static_cast<uint8_t>(i * 151 % 256), 255};
        if (i == 0)
            for (int k = 0; k < 3; k++) c[k] = up(p.rgb[255 * 3 + k]);
        if (i == 1)
            for (int k = 0; k < 3; k++) c[k] = up(p.rgb[20 * 3 + k]);
        if (i == 2) c[0] = c[1] = c[2] = 0;
        if (i == 3) c[0] = c[1] = c[2] = 255;
        if (i == 4) c[3] = 0;
        // Alpha 0 and 127 fall below the cut of 128, and 128 itself is just on the opaque side.
        if (i == 5) c[3] = 127;
        if (i == 6) c[3] = 128;
        pic.pix.insert(pic.pix.end(), c, c + 4);
    }
    return pic;
}

TEST(Arttool, offpalettecolourstonearest)
{
    scratch s;
    fixture(s);
    const artlib::palette p = testpalette();
    const arttool::picture pic = offpalette();
    std::vector<std::string> names = {"off.bmp"};
    if (havepng) names.push_back("off.png");
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        // BMP loses the alpha, so pixels 4 and 5 become transparent only in the PNG round and are
        // matched by colour in the other.
        const bool alpha = name.ends_with(".png");
        std::string err;
        ASSERT_TRUE(arttool::savepicture(s / name, pic, err)) << err;
        result r = arttool("import " + s / "tiles.art 6 " + s / name + " --palette " + s / "palette.dat", s);
        ASSERT_EQ(r.status, 0) << r.err;
        const artlib::artfile a = readartfile(s / "tiles.art");
        const artlib::tile &t = *artlib::findtile(a, 6);
        ASSERT_EQ(t.sizx, 8);
        ASSERT_EQ(t.sizy, 4);
        for (int32_t y = 0; y < 4; y++)
            for (int32_t x = 0; x < 8; x++) {
                const uint8_t *c = &pic.pix[static_cast<size_t>(y * 8 + x) * 4];
                // Row order in the picture, column order in the tile: pixel (1, 0) is number 1 in
                // pic.pix but index 4 in t.pixels, which is why the last check looks at index 4.
                const uint8_t got = t.pixels[static_cast<size_t>(x * 4 + y)];
                const uint8_t want = alpha && c[3] < 128 ? 255 : nearestref(p, c);
                EXPECT_EQ(got, want) << "pixel " << x << "," << y;
            }
        // This pixel is opaque and has exactly the colour of entry 255, so the search must settle
        // for another entry.
        EXPECT_EQ(t.pixels[0], nearestref(p, &pic.pix[0])) << "the copy of colour 255 must not become transparent";
        EXPECT_NE(t.pixels[0], 255);
        EXPECT_EQ(t.pixels[4], 10) << "the repeated colour goes to its lower index";
    }
}

// A PCX whose palette is not ours maps by colour; one whose levels are the
// palette's 6-bit levels times 4 (the game's screenshots) keeps its indices.
bytes pcx8(int32_t w, int32_t h, const bytes &pix, const uint8_t *pal)
{
    bytes b = {10, 5, 1, 8};
    // The first corner is (0, 0) and the second is inclusive, hence w - 1 and h - 1.
    put16(b, 0);
    put16(b, 0);
    put16(b, static_cast<uint32_t>(w - 1));
    put16(b, static_cast<uint32_t>(h - 1));
    put16(b, 72);
    put16(b, 72);
    // Bytes 16 to 64 stay zero; byte 65 is the plane count, and the bytes in a line start at 66.
    b.resize(65, 0);
    b.push_back(1);
    put16(b, static_cast<uint32_t>(w));
    b.resize(128, 0);
    for (uint8_t v : pix) {
        // Each pixel is written as a run of one: 0xC0 marks a run and the low six bits are its
        // length. Values from 192 up would be taken for run marks if written bare, so this avoids
        // a special case.
        b.push_back(0xC1);
        b.push_back(v);
    }
    b.push_back(12);
    b.insert(b.end(), pal, pal + 768);
    return b;
}

TEST(Arttool, pcxpalettes)
{
    scratch s;
    fixture(s);
    const artlib::palette p = testpalette();
    bytes pix;
    for (int32_t i = 0; i < 16; i++) pix.push_back(static_cast<uint8_t>(i * 17));
    uint8_t times4[768], other[768];
    for (int32_t i = 0; i < 768; i++) {
        // 63 * 4 = 252 still fits a byte, but it is not the 255 that up() gives, so these colours
        // are close to the palette's without being equal to them.
        times4[i] = static_cast<uint8_t>(p.rgb[i] * 4);
        other[i] = static_cast<uint8_t>((i * 73 + 11) % 256);
    }
    writefile(s / "shot.pcx", pcx8(16, 1, pix, times4));
    writefile(s / "other.pcx", pcx8(16, 1, pix, other));
    result r = arttool("import " + s / "tiles.art 3 " + s / "shot.pcx --palette " + s / "palette.dat", s);
    ASSERT_EQ(r.status, 0) << r.err;
    r = arttool("import " + s / "tiles.art 4 " + s / "other.pcx --palette " + s / "palette.dat", s);
    ASSERT_EQ(r.status, 0) << r.err;
    const artlib::artfile a = readartfile(s / "tiles.art");
    // The picture is one row high, so row and column order agree and pix compares directly. Index
    // 68 could not come from a colour search, since entry 4 has the same colour and a lower
    // number.
    EXPECT_EQ(artlib::findtile(a, 3)->pixels, pix);
    const artlib::tile &t = *artlib::findtile(a, 4);
    ASSERT_EQ(t.pixels.size(), 16u);
    for (size_t i = 0; i < 16; i++) {
        // Index 255 stays transparent whatever colour the picture's palette gives it; the others
        // go through that palette to the nearest entry.
        const uint8_t want = pix[i] == 255 ? 255 : nearestref(p, &other[pix[i] * 3]);
        EXPECT_EQ(t.pixels[i], want) << "index " << int(pix[i]);
    }
}

// Damaged pictures: each is refused naming the picture, with the status 1,
// and the art file keeps every byte.
struct damage {
    const char *name;  // the picture's file name
    std::function<bytes(const bytes &good)> make;
    const char *says;
};

bytes goodpicture(const scratch &s, const std::string &name)
{
    arttool::picture pic;
    // An odd width forces padded lines in BMP and PCX, and 33 * 17 = 561 pixels are enough for i *
    // 31 % 256 to reach every index.
    pic.w = 33;
    pic.h = 17;
    pic.indexed = true;
    for (int32_t i = 0; i < 256; i++) {
        pic.pal[i][0] = static_cast<uint8_t>(i);
        pic.pal[i][1] = static_cast<uint8_t>(255 - i);
        pic.pal[i][2] = static_cast<uint8_t>(i * 7);
        pic.pal[i][3] = 255;
    }
    for (int32_t i = 0; i < pic.w * pic.h; i++) pic.pix.push_back(static_cast<uint8_t>(i * 31 % 256));
    std::string err;
    EXPECT_TRUE(arttool::savepicture(s / name, pic, err)) << err;
    return readfile(s / name);
}

bytes cut(const bytes &b, size_t n) { return bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

// b is a copy, so calls can be nested and the good picture stays as it was.
bytes with(bytes b, size_t at, uint8_t v)
{
    b[at] = v;
    return b;
}

bytes with32(bytes b, size_t at, uint32_t v)
{
    set32(b, at, v);
    return b;
}

// A PNG with another size in its header, the checksum made right again.
bytes pngsize(bytes b, uint32_t w, uint32_t h)
{
    set32be(b, 16, w);
    set32be(b, 20, h);
    // A PNG starts with 8 signature bytes, then the header chunk: length at 8, type at 12, width
    // at 16, height at 20, checksum at 29. The checksum covers type and data, 4 + 13 = 17 bytes.
    // With the old one left in place, the reader would complain about the checksum and not about
    // the size.
    set32be(b, 29, crc32(&b[12], 17));
    return b;
}

TEST(Arttool, damagedpicturesrefused)
{
    // Each change aims at one rule, so that its own message comes out. In wide.pcx bytes 8 and 9
    // make the last column 0x9C3F = 39999, a width of 40000; inverted.pcx puts the first column at
    // 5 and the last at 0. crc.png alters the width's low byte without a new checksum. idat.png
    // aims at size - 20: the last 12 bytes are the end chunk and the 4 before them a checksum, so
    // the changed byte is chunk data.
    const std::vector<damage> cases = {
        {"empty.pcx", [](const bytes &) { return bytes{}; }, "too short for a PCX header"},
        {"maker.pcx", [](const bytes &g) { return with(g, 0, 11); }, "not a PCX file"},
        {"encoding.pcx", [](const bytes &g) { return with(g, 2, 0); }, "is not run-length"},
        {"bits.pcx", [](const bytes &g) { return with(g, 3, 4); }, "4 bits in 1 planes is not supported"},
        {"inverted.pcx", [](const bytes &g) { return with(with(g, 8, 0), 4, 5); }, "is empty"},
        {"wide.pcx", [](const bytes &g) { return with(with(g, 8, 0x3F), 9, 0x9C); }, "too large for a tile"},
        {"line.pcx", [](const bytes &g) { return with(g, 66, 20); }, "shorter than the width"},
        {"nopalette.pcx", [](const bytes &g) { return with(g, g.size() - 769, 0); }, "no 256-colour palette"},
        {"short.pcx",
         [](const bytes &g) {
             // 300 bytes are the 128-byte header and 172 bytes of runs. Putting the palette,
             // marker included, back at the end keeps the palette check satisfied, so it is the
             // missing pixels that are reported.
             bytes b = cut(g, 300);
             for (size_t i = g.size() - 769; i < g.size(); i++) b.push_back(g[i]);
             return b;
         },
         "pixel data is truncated"},
        {"empty.bmp", [](const bytes &) { return bytes{}; }, "too short for a BMP header"},
        {"mark.bmp", [](const bytes &g) { return with(g, 1, 'X'); }, "not a BMP file"},
        {"core.bmp", [](const bytes &g) { return with32(g, 14, 12); }, "info header of 12 bytes"},
        {"bits.bmp", [](const bytes &g) { return with(g, 28, 16); }, "16 bits a pixel is not supported"},
        {"rle.bmp", [](const bytes &g) { return with32(g, 30, 1); }, "compressed BMP"},
        {"colours.bmp", [](const bytes &g) { return with32(g, 46, 300); }, "palette of 300 colours"},
        {"index.bmp", [](const bytes &g) { return with32(g, 46, 4); }, "beyond its palette of 4"},
        {"zero.bmp", [](const bytes &g) { return with32(g, 18, 0); }, "is empty"},
        {"tall.bmp", [](const bytes &g) { return with32(g, 22, 0x80000000u); }, "too large for a tile"},
        {"short.bmp", [](const bytes &g) { return cut(g, g.size() - 5); }, "pixel data is truncated"},
        {"offset.bmp", [](const bytes &g) { return with32(g, 10, 0xFFFFFFF0u); }, "pixel data is truncated"},
        {"empty.png", [](const bytes &) { return bytes{}; }, "not a PNG file"},
        {"signature.png", [](const bytes &g) { return with(g, 1, 'Q'); }, "not a PNG file"},
        {"header.png", [](const bytes &g) { return cut(g, 30); }, "truncated"},
        {"half.png", [](const bytes &g) { return cut(g, g.size() / 2); }, "truncated"},
        {"crc.png", [](const bytes &g) { return with(g, 19, static_cast<uint8_t>(g[19] ^ 1)); }, "IHDR: CRC error"},
        {"idat.png",
         [](const bytes &g) { return with(g, g.size() - 20, static_cast<uint8_t>(g[g.size() - 20] ^ 0x55)); }, "IDAT"},
        {"wide.png", [](const bytes &g) { return pngsize(g, 40000, 17); }, "width"},
        {"area.png", [](const bytes &g) { return pngsize(g, 5000, 5000); }, "too large for a tile"},
        {"zero.png", [](const bytes &g) { return pngsize(g, 0, 17); }, "IHDR"},
    };
    scratch s;
    fixture(s);
    const bytes art = readfile(s / "tiles.art");
    for (const damage &d : cases) {
        const std::string name = d.name;
        SCOPED_TRACE(name);
        if (name.ends_with(".png") && !havepng) continue;
        const std::string ext = name.substr(name.rfind('.'));
        writefile(s / name, d.make(goodpicture(s, "good" + ext)));
        result r = arttool("import " + s / "tiles.art 4 " + s / name + " --palette " + s / "palette.dat", s);
        EXPECT_EQ(r.status, 1);
        // rfind with start 0 can only match at the very beginning, so this demands that the
        // message opens with the picture's path.
        EXPECT_EQ(r.err.rfind(s / name + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(d.says), std::string::npos) << r.err;
        EXPECT_EQ(readfile(s / "tiles.art"), art);
        EXPECT_FALSE(fs::exists(s / "tiles.art.tmp"));
    }
}

TEST(Arttool, listtable)
{
    scratch s;
    fixture(s);
    // Four tiles need a directory of 4 * (2 + 2 + 4) = 32 bytes after the 16-byte header, so a
    // file of 40 bytes ends inside it.
    writefile(s / "bad.art", cut(readfile(s / "tiles.art"), 40));
    const result r = arttool("list " + s / "tiles.art " + s / "bad.art", s);
    // One unreadable file makes the status 1, yet the table of the other is still printed in full.
    // Tile 4 counts in the range 3..6 but gets no row.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, s / "tiles.art" +
                         ": tiles 3..6, 3 with pixels\n"
                         " tile       size  anim       frames  speed  xoff  yoff\n"
                         "    3     5 x 3    none            0      0     0     0\n"
                         "    5    70 x 2    oscillate       3      2    -4     7\n"
                         "    6     1 x 1    none            0      0     0     0\n");
    EXPECT_EQ(r.err, s / "bad.art" + ": directory runs past the end of the file\n");
}

// Command-line mistakes and refused inputs: status and message, and no
// file written.
TEST(Arttool, commandlineerrors)
{
    scratch s;
    fixture(s);
    writefile(s / "bad.dat", bytes(100, 0));
    // A readable file with two empty tiles, so a sheet of it has nothing to show.
    writefile(s / "blank.art", artlib::writeart([] {
                  artlib::artfile a;
                  a.tiles.resize(2);
                  return a;
              }()));
    const std::string art = s / "tiles.art", pal = " --palette " + s / "palette.dat";
    struct cmdcase {
        std::string args;
        int status;
        std::string says;
    };
    // Status 2 is for a command line that makes no sense, 1 for a sensible one whose files or
    // tiles are refused. -1 counts as an option because of its dash, not as a tile number. Tile 4
    // is in the range but empty and 7 lies outside it, which gives two different messages.
    std::vector<cmdcase> cases = {
        {"", 2, "arttool: no command given"},
        {"frobnicate", 2, "unknown command 'frobnicate'"},
        {"list", 2, "list needs at least one art file"},
        {"list " + art + " --bogus", 2, "unknown option --bogus"},
        {"export " + art + " 3", 2, "export needs ART TILE PICTURE"},
        {"export " + art + " 9216 x.bmp", 2, "tile number '9216' is not one of 0..9215"},
        {"export " + art + " -1 x.bmp", 2, "unknown option -1"},
        {"export " + art + " 3 x.bmp --palette", 2, "--palette needs a value"},
        {"export " + art + " 3 x.bmp -o y.art", 2, "-o belongs to import"},
        {"sheet " + art + " x.png --cell 8", 2, "--cell needs a number 16..1024"},
        {"export " + art + " 4 " + s / "x.bmp" + pal, 1, art + ": tile 4 has no pixels"},
        {"export " + art + " 7 " + s / "x.bmp" + pal, 1, art + ": tile 7 is not in this file (tiles 3..6)"},
        {"export " + art + " 3 " + s / "x.gif" + pal, 1, s / "x.gif" + ": not a .png, .pcx or .bmp file name"},
        {"export " + art + " 3 " + s / "x.bmp --palette " + s / "bad.dat", 1, s / "bad.dat" + ": "},
        {"export " + art + " 3 " + s / "x.bmp --palette " + s / "none.dat", 1, s / "none.dat" + ": cannot open"},
        {"import " + s / "none.art" + " 3 " + s / "x.bmp" + pal, 1, s / "none.art" + ": cannot open"},
        {"import " + art + " 3 " + s / "none.bmp" + pal, 1, s / "none.bmp" + ": cannot open"},
        {"sheet " + s / "blank.art " + s / "x.png" + pal, 1, s / "x.png" + ": no tiles to show"},
        {"sheet " + art + " " + s / "x.pcx" + pal, 1, s / "x.pcx" + ": only indexed pictures"},
    };
    if (!havepng)
        cases.push_back({"export " + art + " 3 " + s / "x.png" + pal, 1, s / "x.png" + ": built without PNG support"});
    for (const cmdcase &c : cases) {
        SCOPED_TRACE(c.args);
        const result r = arttool(c.args, s);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // none.art is in the list because an import into a missing art file must not create one.
    for (const char *n : {"x.bmp", "x.gif", "x.png", "x.pcx", "none.art"}) EXPECT_FALSE(fs::exists(s / n)) << n;
    const result help = arttool("--help", s);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("arttool import ART TILE"), std::string::npos);
}

// The sheet: every tile with pixels in its cell under its number, a single
// pixel magnified to fill its cell, a wide tile shrunk to fit keeping its
// shape, transparent pixels as a two-grey checkerboard.
TEST(Arttool, contactsheet)
{
    const artlib::palette p = testpalette();
    const arttool::palette8 pal = arttool::expandpalette(p);
    artlib::tile one = maketile(1, 1, [](int32_t, int32_t) { return uint8_t(42); });
    artlib::tile wide = maketile(128, 32, [](int32_t x, int32_t) { return uint8_t(x < 64 ? 7 : 255); });
    // Tiles 12 and 9215 share one picture. The list holds pointers, so one and wide must live
    // until the sheet is made.
    std::vector<arttool::sheettile> tiles = {{12, &one}, {345, &wide}, {9215, &one}};
    arttool::picture sheet;
    std::string err;
    ASSERT_TRUE(arttool::makesheet(tiles, pal, 64, 2, sheet, err)) << err;
    ASSERT_FALSE(sheet.indexed);
    // Find the cells by their fill: the single pixel's colour.
    auto is = [&](int32_t x, int32_t y, uint8_t c) {
        const uint8_t *q = rgbaat(sheet, x, y);
        return q[0] == pal.rgb[c][0] && q[1] == pal.rgb[c][1] && q[2] == pal.rgb[c][2] && q[3] == 255;
    };
    // A pixel of colour 42 without the same colour to its left or above it is a corner. Rows are
    // scanned from the top, so cells[0] belongs to the first row of the sheet.
    std::vector<std::pair<int32_t, int32_t>> cells;  // top-left corners of the 42-coloured squares
    for (int32_t y = 0; y < sheet.h; y++)
        for (int32_t x = 0; x < sheet.w; x++)
            if (is(x, y, 42) && (x == 0 || !is(x - 1, y, 42)) && (y == 0 || !is(x, y - 1, 42))) cells.push_back({x, y});
    ASSERT_EQ(cells.size(), 2u);
    for (auto [cx, cy] : cells) {
        for (int32_t y = 0; y < 64; y++)
            for (int32_t x = 0; x < 64; x++) ASSERT_TRUE(is(cx + x, cy + y, 42)) << cx + x << "," << cy + y;
        EXPECT_FALSE(is(cx + 64, cy, 42));
        EXPECT_FALSE(is(cx, cy + 64, 42));
        // The label strip above the cell holds light digit pixels.
        int32_t ink = 0;
        for (int32_t y = cy - 12; y < cy; y++)
            for (int32_t x = cx; x < cx + 40; x++) ink += rgbaat(sheet, x, y)[0] > 200;
        EXPECT_GT(ink, 10);
    }
    // With two columns, the third tile comes below the first, one row pitch of 64 + 16 = 80
    // further down.
    EXPECT_EQ(cells[0].second, cells[1].second - 64 - 16) << "the third tile starts the second row";
    // The wide tile beside the first: 64 x 16, colour 7 on its left half,
    // checkerboard on its right half.
    int32_t seven = 0, greys = 0, other = 0;
    // Halving 128 x 32 gives 64 x 16, so each half of the tile covers 32 * 16 = 512 pixels. The
    // region starts right of the first square and takes in more than the tile itself, which is
    // what other counts.
    for (int32_t y = 0; y < cells[0].second + 64; y++)
        for (int32_t x = cells[0].first + 64; x < sheet.w; x++) {
            const uint8_t *q = rgbaat(sheet, x, y);
            if (is(x, y, 7))
                seven++;
            else if (q[0] == q[1] && q[1] == q[2] && (q[0] == 96 || q[0] == 160))
                greys++;
            else
                other++;
        }
    EXPECT_EQ(seven, 32 * 16);
    EXPECT_EQ(greys, 32 * 16);
    EXPECT_GT(other, 0);
}

bool haveimagemagick()
{
    return std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0;
}

// Our files decoded by ImageMagick, and ImageMagick's files decoded by us,
// agree pixel for pixel.
TEST(Arttool, imagemagickcrosscheck)
{
    if (!haveimagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
    scratch s;
    fixture(s);
    const artlib::palette p = testpalette();
    const artlib::artfile art = testart();
    const artlib::tile &t3 = *artlib::findtile(art, 3);
    for (const char *ext : formats) {
        const std::string e = ext;
        SCOPED_TRACE("our " + e);
        if (e == "png" && !havepng) continue;
        const std::string pic = s / ("t3." + e), raw = s / ("t3." + e + ".rgba");
        ASSERT_EQ(arttool("export " + s / "tiles.art 3 " + pic + " --palette " + s / "palette.dat", s).status, 0);
        const result r = shell("convert " + pic + " -depth 8 RGBA:" + raw, s);
        ASSERT_EQ(r.status, 0) << r.err;
        const bytes got = readfile(raw);
        ASSERT_EQ(got.size(), 5u * 3 * 4);
        for (int32_t y = 0; y < 3; y++)
            for (int32_t x = 0; x < 5; x++) {
                const uint8_t c = t3.pixels[static_cast<size_t>(x * 3 + y)];
                const uint8_t *q = &got[static_cast<size_t>(y * 5 + x) * 4];
                // Only PNG carries transparency here; in PCX and BMP index 255 comes out as its
                // opaque magenta, 255, 0, 255.
                const bool clear = e == "png" && c == 255;
                EXPECT_EQ(q[3], clear ? 0 : 255) << x << "," << y;
                for (int k = 0; k < 3 && !clear; k++) {
                    EXPECT_EQ(q[k], up(p.rgb[c * 3 + k])) << x << "," << y << " channel " << k;
                }
            }
    }
    // ImageMagick writes a picture of 35 different colours (levels not
    // multiples of 4) in each format and kind; we read the same pixels.
    const int32_t w = 7, h = 5;
    bytes rgba;
    for (int32_t i = 0; i < w * h; i++) {
        // The largest value is 34 * 7 + 1 = 239, so red does not wrap and gives each of the 35
        // pixels its own colour.
        rgba.push_back(static_cast<uint8_t>(i * 7 + 1));
        rgba.push_back(static_cast<uint8_t>(250 - i * 5));
        rgba.push_back(static_cast<uint8_t>(i * 37 % 256 | 1));
        rgba.push_back(i % 4 == 0 ? 0 : 255);
    }
    writefile(s / "in.rgba", rgba);
    struct theirs {
        const char *out, *opts;
        bool alpha;
    };
    // Each opts ends in a format prefix that is joined to the output path, so it is this prefix,
    // not the extension, that chooses the kind ImageMagick writes.
    const theirs kinds[] = {
        {"tc.bmp", "-alpha off -type truecolor BMP3:", false},
        {"pal.bmp", "-alpha off -type palette -compress none BMP3:", false},
        {"tc.pcx", "-alpha off -type truecolor PCX:", false},
        {"pal.pcx", "-alpha off -type palette PCX:", false},
        {"tc.png", "PNG32:", true},
        {"pal.png", "PNG8:", true},
    };
    for (const theirs &k : kinds) {
        const std::string out = k.out;
        SCOPED_TRACE("their " + out);
        if (out.ends_with(".png") && !havepng) continue;
        const result r = shell("convert -size 7x5 -depth 8 RGBA:" + s / "in.rgba " + k.opts + s / out, s);
        ASSERT_EQ(r.status, 0) << r.err;
        arttool::picture pic;
        std::string err;
        // Loaded directly and not through import, so the colours are compared before any matching
        // to the game palette.
        ASSERT_TRUE(arttool::loadpicture(s / out, pic, err)) << err;
        ASSERT_EQ(pic.w, w);
        ASSERT_EQ(pic.h, h);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                const uint8_t *want = &rgba[static_cast<size_t>(y * w + x) * 4];
                const uint8_t *got = rgbaat(pic, x, y);
                const bool clear = k.alpha && want[3] == 0;
                EXPECT_EQ(got[3] < arttool::alphacut, clear) << x << "," << y;
                for (int c = 0; c < 3 && !clear; c++) {
                    EXPECT_EQ(got[c], want[c]) << x << "," << y << " channel " << c;
                }
            }
    }
    // A contact sheet of the fixture, decoded by ImageMagick, is the
    // picture we meant to write.
    if (havepng) {
        // No cell size or column count is given, so the pictures agree only if the command's
        // defaults are the 64 and 16 passed to makesheet below.
        ASSERT_EQ(arttool("sheet " + s / "tiles.art " + s / "sheet.png --palette " + s / "palette.dat", s).status, 0);
        const result r = shell("convert " + s / "sheet.png -depth 8 RGBA:" + s / "sheet.rgba", s);
        ASSERT_EQ(r.status, 0) << r.err;
        const artlib::artfile a = testart();
        std::vector<arttool::sheettile> tiles;
        // Tile 4 is empty and the command leaves it out, so it is left out here as well.
        for (int32_t n : {3, 5, 6}) tiles.push_back({n, artlib::findtile(a, n)});
        arttool::picture want;
        std::string err;
        ASSERT_TRUE(arttool::makesheet(tiles, arttool::expandpalette(p), 64, 16, want, err)) << err;
        EXPECT_EQ(readfile(s / "sheet.rgba"), want.pix);
    }
}

}  // namespace
