// A level source as parsed from text, before it becomes world tables: the
// sectors with their loops of points, the sprites and the start position,
// each remembering the line it came from so that later checks can point
// at it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace levelc {

// Coordinates the compiler accepts: |x|, |y| <= maxxy, |z| <= maxz (see
// docs/levels.md for why these keep the engine's arithmetic exact).
constexpr int32_t maxxy = 15360;
constexpr int32_t maxz = 4194304;

// The wall that runs from this point to the next point of its loop, in the
// order the points were written. `f` holds every wall field except x, y,
// point2, nextwall and nextsector; `autorepeat` means xrepeat is still to be
// derived from the wall's length.
struct srcpoint {
    int32_t x = 0, y = 0;
    walltype f{};
    bool autorepeat = true;
    int32_t line = 0;
};

struct srcloop {
    std::vector<srcpoint> points;
    int32_t line = 0;
};

// The fields a `walls` line sets for the walls that follow it.
struct walldefaults {
    walltype f{};
    bool autorepeat = true;
};

struct srcsector {
    std::string name;
    sectortype f{};  // wallptr and wallnum are filled in by the builder
    std::vector<srcloop> loops;
    walldefaults walls;
    int32_t line = 0, ceilingline = 0, floorline = 0;
};

struct srcsprite {
    spritetype f{};      // sectnum is filled in by the builder
    std::string sector;  // a sector name or number; empty: the one holding (x, y)
    int32_t line = 0;
};

struct level {
    std::vector<srcsector> sectors;
    std::vector<srcsprite> sprites;
    int32_t startx = 0, starty = 0, startz = 0, startang = 0, startline = 0;
};

// One complaint about the source, at a line of it (0: the file as a whole).
struct problem {
    int32_t line;
    std::string text;
};

// The default wall: every field 0 except yrepeat 8 (xrepeat follows the
// length unless it is given).
walltype defaultwall();

// xrepeat that gives a 64-texel-wide tile square texels at yrepeat 8 on a
// wall from (x1, y1) to (x2, y2): one repeat per 128 units of length,
// rounded, within 1..255.
uint8_t autoxrepeat(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace levelc
