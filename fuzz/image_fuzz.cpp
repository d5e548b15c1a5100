// The art tool's image import: the bytes through each picture reader the
// tool is built with (each checks its own signature), and a picture one of
// them takes turned into a tile against our palette, as `arttool import`
// does. A picture taken must hold the pixels its size says.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/artlib/artlib.h"
#include "tools/arttool/bmp.h"
#include "tools/arttool/colourmatch.h"
#include "tools/arttool/commands.h"
#include "tools/arttool/pcx.h"
#include "tools/arttool/picture.h"
#if QUELBRIN_ARTTOOL_PNG
#include "tools/arttool/png.h"
#endif

namespace {

arttool::palette8 pal8;

void take(const arttool::picture &pic, const char *format)
{
    const size_t want = (size_t)pic.w * (size_t)pic.h * (pic.indexed ? 1u : 4u);
    if (pic.w < 1 || pic.h < 1 || pic.w > arttool::maxside || pic.h > arttool::maxside || pic.pix.size() != want) {
        std::fprintf(stderr, "image: %s reader took a %dx%d picture of %zu bytes\n", format, (int)pic.w, (int)pic.h,
                     pic.pix.size());
        std::abort();
    }
    artlib::tile t;
    arttool::picturetile(pic, pal8, t);
    if (t.sizx != pic.w || t.sizy != pic.h || t.pixels.size() != (size_t)pic.w * (size_t)pic.h) {
        std::fprintf(stderr, "image: %s picture became a wrong tile\n", format);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    artlib::palette pal;
    std::string err;
    if (!arttool::loadpal(QUELBRIN_DATA_DIR "/palette.dat", pal, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        std::abort();
    }
    pal8 = arttool::expandpalette(pal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string err;
    arttool::picture pic;
    if (arttool::readpcx(bytes, pic, err)) take(pic, "PCX");
    pic = arttool::picture{};
    if (arttool::readbmp(bytes, pic, err)) take(pic, "BMP");
#if QUELBRIN_ARTTOOL_PNG
    pic = arttool::picture{};
    if (arttool::readpng(bytes, pic, err)) take(pic, "PNG");
#endif
    return 0;
}
