// Stand-in for the PNG calls in builds where libpng is not available.
#include "tools/arttool/png.h"

namespace arttool {

bool readpng(const std::vector<uint8_t> &, picture &, std::string &err)
{
    err = "built without PNG support";
    return false;
}

bool writepng(const picture &, std::vector<uint8_t> &, std::string &err)
{
    err = "built without PNG support";
    return false;
}

}  // namespace arttool
