// The level text format (described in docs/levels.md): lines of words,
// '#' starts a comment.
#pragma once
#include <string>
#include <vector>

#include "tools/artlib/manifest.h"
#include "tools/levelc/source.h"

namespace levelc {

// Reads the whole text. Every line is checked on its own, so several
// problems can be reported at once; the result is usable only when no
// problem was added. Only the syntax and the value range of each field are
// checked here; the geometry is checkgeometry's business.
void parselevel(const std::string &text, const artlib::manifest *man, level &out, std::vector<problem> &problems);

}  // namespace levelc
