// artlib: the tile art files ("tiles000.art", ...) and "palette.dat" as data
// in memory, read and written byte by byte in little-endian order so that the
// same bytes come out on every host. Shared by the data generators and the
// tools content makers use (list, export, import, contact sheets).
//
// A tile's pixels are stored as in the file: column-major, pixel (x, y) at
// x * sizy + y; colour 255 is transparent where the engine draws masked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace artlib {

constexpr int32_t maxtiles = 9216;
constexpr uint8_t transparent = 255;

// picanm: bits 0-5 frames after the first, 6-7 animation type, 8-15 and
// 16-23 signed x and y drawing offsets, 24-27 speed (clock shift).
enum animtype : int32_t { animnone = 0, animoscil = 1, animforward = 2, animbackward = 3 };

int32_t makepicanm(int32_t frames, int32_t type, int32_t xoff, int32_t yoff, int32_t speed);
int32_t picanmframes(int32_t picanm);
int32_t picanmtype(int32_t picanm);
int32_t picanmxoff(int32_t picanm);
int32_t picanmyoff(int32_t picanm);
int32_t picanmspeed(int32_t picanm);

struct tile {
    int16_t sizx = 0, sizy = 0;
    int32_t picanm = 0;
    std::vector<uint8_t> pixels;  // sizx * sizy bytes, column-major
};

struct artfile {
    int32_t numtiles = 0;     // header field, informational
    int32_t first = 0;        // first tile number held by the file
    std::vector<tile> tiles;  // tiles[i] is tile number first + i
};

// Parses an art file. Returns false and sets err when the bytes are not a
// well-formed version-1 art file whose tile range lies inside 0..9215.
bool readart(const std::vector<uint8_t> &data, artfile &out, std::string &err);
// Serialises; numtiles is written as the number of tiles the file holds.
std::vector<uint8_t> writeart(const artfile &art);
// Tile number t of the file, or null when t is outside its range.
const tile *findtile(const artfile &art, int32_t t);

struct palette {
    uint8_t rgb[768] = {};  // 256 x (red, green, blue), 6-bit levels
    int16_t numpalookups = 0;
    std::vector<uint8_t> shades;    // numpalookups rows of 256
    std::vector<uint8_t> transluc;  // 65536: [i * 256 + j] = blend of i and j
};

bool readpalette(const std::vector<uint8_t> &data, palette &out, std::string &err);
std::vector<uint8_t> writepalette(const palette &pal);

// Whole-file helpers. savefile writes a temporary file beside the target and
// renames it over the target only when every byte is out.
bool loadfile(const std::string &path, std::vector<uint8_t> &out, std::string &err);
bool savefile(const std::string &path, const std::vector<uint8_t> &data, std::string &err);

// 8-bit RGB image for looking at tiles: rows top to bottom, 3 bytes a pixel.
struct image {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

// 6-bit palette level to 8 bits.
uint8_t level8(uint8_t level6);
// Draws a tile into an image at (dx, dy) magnified by scale; transparent
// pixels show a grey checkerboard so that they stand out.
void blittile(image &img, const tile &t, const palette &pal, int32_t dx, int32_t dy, int32_t scale);
// Binary PPM (P6).
std::vector<uint8_t> writeppm(const image &img);

}  // namespace artlib
