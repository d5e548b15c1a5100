// Every picture generator: fills the canvas (already sized from the
// manifest, transparent) from its parameters.
#pragma once
#include "tools/mkart/args.h"
#include "tools/mkart/canvas.h"

namespace mkart {

using generator = void (*)(canvas &c, args &a);

// The generator called `name`, or null.
generator findgenerator(const std::string &name);

// stone.cpp
void genblocks(canvas &c, args &a);
void gencobble(canvas &c, args &a);
void genrock(canvas &c, args &a);
void genmarble(canvas &c, args &a);
void genconcrete(canvas &c, args &a);
// brick.cpp
void genbrick(canvas &c, args &a);
// metal.cpp
void genplate(canvas &c, args &a);
void gengrate(canvas &c, args &a);
void gendiamond(canvas &c, args &a);
// tech.cpp
void gentech(canvas &c, args &a);
void gencomputer(canvas &c, args &a);
void genceiling(canvas &c, args &a);
void genlight(canvas &c, args &a);
// wood.cpp
void genplanks(canvas &c, args &a);
void gencrate(canvas &c, args &a);
// ground.cpp
void gengrass(canvas &c, args &a);
void gendirt(canvas &c, args &a);
void gensand(canvas &c, args &a);
// The tile pattern starts at the top left corner, so it repeats without a break only if an even
// number of cells fits each side, as with 16 in 64.
void genfloortiles(canvas &c, args &a);
// liquid.cpp
void genwater(canvas &c, args &a);
// Bubbles step through four sizes, each starting at a point set by its cell's id, while the waves
// move on only every second frame.
void genslime(canvas &c, args &a);
// Takes no ramp parameter, since it draws in the lava ramp. The clamp to lo..hi comes after noise
// and glow are added, so lo must not exceed hi.
void genlava(canvas &c, args &a);
void genmirror(canvas &c, args &a);
void genglass(canvas &c, args &a);
// doors.cpp
void gendoor(canvas &c, args &a);
// switches.cpp
void genswitch(canvas &c, args &a);
void genfountain(canvas &c, args &a);
// openings.cpp
void genwindow(canvas &c, args &a);
void genbars(canvas &c, args &a);
void genfence(canvas &c, args &a);
// signs.cpp
void gensign(canvas &c, args &a);
// sky.cpp
void genskyday(canvas &c, args &a);
void genskynight(canvas &c, args &a);
// screen.cpp
void genfont(canvas &c, args &a);
void genstatusbar(canvas &c, args &a);
void genfiller(canvas &c, args &a);
void genbackground(canvas &c, args &a);
void gentitle(canvas &c, args &a);
void gendisk(canvas &c, args &a);
// creatures.cpp
void genmonster(canvas &c, args &a);
// Limb and ball radii are fixed in pixels while heights follow c.h, so a taller canvas stretches
// the figure instead of enlarging it.
void genplayer(canvas &c, args &a);
// The pool and the body are made on separate canvases and the body is pasted last, which keeps its
// outline off the blood.
void gendeadplayer(canvas &c, args &a);
void gendeadmonster(canvas &c, args &a);
void genskull(canvas &c, args &a);
// boxes.cpp
void genbox(canvas &c, args &a);
void genboxcreature(canvas &c, args &a);
void gendebris(canvas &c, args &a);
// effects.cpp
void genexplosion(canvas &c, args &a);
// Drops follow vy * t - t * t * 3 / 2 with t = frame + 1: a drop with vy 6 is 5 pixels up in frame
// 0 and back at the base in frame 3.
void gensplash(canvas &c, args &a);
void genweapon(canvas &c, args &a);
void genreflector(canvas &c, args &a);
// props.cpp
void genbarrel(canvas &c, args &a);
void gentorch(canvas &c, args &a);
void gencannon(canvas &c, args &a);
// pixels.cpp
void genpixels(canvas &c, args &a);

}  // namespace mkart
