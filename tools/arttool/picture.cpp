// Picture files by their name: the format from the extension, whole-file
// reads, and writes through a temporary file.
#include "tools/arttool/picture.h"

#include "tools/artlib/artlib.h"
#include "tools/arttool/bmp.h"
#include "tools/arttool/pcx.h"
#include "tools/arttool/png.h"

namespace arttool {

bool picturesize(int64_t w, int64_t h, std::string &err)
{
    if (w < 1 || h < 1) {
        err = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is empty";
        return false;
    }
    if (w > maxside || h > maxside || w * h > maxarea) {
        err = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is too large for a tile";
        return false;
    }
    return true;
}

char pictureformat(const std::string &path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return 0;
    std::string ext = path.substr(dot + 1);
    for (char &c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "png") return 'p';
    if (ext == "pcx") return 'c';
    if (ext == "bmp") return 'b';
    return 0;
}

bool loadpicture(const std::string &path, picture &out, std::string &err)
{
    const char f = pictureformat(path);
    if (!f) {
        err = path + ": not a .png, .pcx or .bmp file name";
        return false;
    }
    std::vector<uint8_t> data;
    if (!artlib::loadfile(path, data, err)) return false;
    std::string why;
    const bool ok = f == 'p' ? readpng(data, out, why) : f == 'c' ? readpcx(data, out, why) : readbmp(data, out, why);
    if (!ok) err = path + ": " + why;
    return ok;
}

bool savepicture(const std::string &path, const picture &pic, std::string &err)
{
    const char f = pictureformat(path);
    if (!f) {
        err = path + ": not a .png, .pcx or .bmp file name";
        return false;
    }
    std::vector<uint8_t> data;
    std::string why;
    const bool ok = f == 'p'   ? writepng(pic, data, why)
                    : f == 'c' ? writepcx(pic, data, why)
                               : writebmp(pic, data, why);
    if (!ok) {
        err = path + ": " + why;
        return false;
    }
    return artlib::savefile(path, data, err);
}

}  // namespace arttool
