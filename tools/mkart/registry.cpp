// Generator names as the manifest uses them.
#include "tools/mkart/gen.h"

namespace mkart {

namespace {

// Pairs a manifest name with its function. The names are string literals, so the pointers stay
// valid for the whole run and nothing is freed.
struct named {
    const char *name;
    generator fn;
};

// A new generator needs a row here before a manifest can use it. Order matters only if a name
// appears twice, when the earlier row wins.
const named table[] = {
    {"blocks", genblocks},
    {"cobble", gencobble},
    {"rock", genrock},
    {"marble", genmarble},
    {"concrete", genconcrete},
    {"brick", genbrick},
    {"plate", genplate},
    {"grate", gengrate},
    {"diamond", gendiamond},
    {"tech", gentech},
    {"computer", gencomputer},
    {"ceiling", genceiling},
    {"light", genlight},
    {"planks", genplanks},
    {"crate", gencrate},
    {"grass", gengrass},
    {"dirt", gendirt},
    {"sand", gensand},
    {"floortiles", genfloortiles},
    {"water", genwater},
    {"slime", genslime},
    {"lava", genlava},
    {"mirror", genmirror},
    {"glass", genglass},
    {"door", gendoor},
    {"switch", genswitch},
    {"fountain", genfountain},
    {"window", genwindow},
    {"bars", genbars},
    {"fence", genfence},
    {"sign", gensign},
    {"skyday", genskyday},
    {"skynight", genskynight},
    {"font", genfont},
    {"statusbar", genstatusbar},
    {"filler", genfiller},
    {"background", genbackground},
    {"title", gentitle},
    {"disk", gendisk},
    {"monster", genmonster},
    {"player", genplayer},
    {"deadplayer", gendeadplayer},
    {"deadmonster", gendeadmonster},
    {"skull", genskull},
    {"box", genbox},
    {"boxcreature", genboxcreature},
    {"debris", gendebris},
    {"explosion", genexplosion},
    {"splash", gensplash},
    {"weapon", genweapon},
    {"reflector", genreflector},
    {"barrel", genbarrel},
    {"torch", gentorch},
    {"cannon", gencannon},
    {"pixels", genpixels},
};

}  // namespace

// Searches the table from the top for an exact match, so case counts: "Brick" does not find
// "brick". build calls this once for each manifest entry it reaches.
generator findgenerator(const std::string &name)
{
    for (const named &n : table)
        if (name == n.name) return n.fn;
    // Callers must test for null before calling the result; build turns it into an error that
    // names the manifest line.
    return nullptr;
}

}  // namespace mkart
