// Contact sheets: every tile of an art file on one picture, for looking.
#pragma once
#include <cstdint>
#include <string>

namespace mkart {

// Writes a PPM of tiles lo..hi of the art file, each magnified by scale and
// labelled with its number. Returns the process status (0 or 1, with the
// error on stderr).
int sheet(const std::string &palfile, const std::string &artfile, const std::string &out, int32_t scale, int32_t lo,
          int32_t hi);

}  // namespace mkart
