// A sweep of random viewpoints over every built board at the four frame
// sizes the game offers: each eye stands at a random point inside a random
// sector, between its floor and its ceiling there, looking in a random
// direction with a random horizon, through a random window. Every board is
// closed (the open courtyards and the stress hall are walled and roofed by
// sky), so the view must draw every pixel of its window and none outside
// it. Run under the sanitizers this is the search for stray reads and
// writes and for overflow at positions no hand-picked test stands at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"

using namespace view;

namespace {

struct viewpoint {
    int32_t x, y, z, ang, horiz, sect;
};

class Sweep : public ViewTest {
protected:
    // A random view from inside sector s, with room for the eye (512
    // units between floor and ceiling); false when none turns up.
    static bool pick(rng &r, int32_t s, viewpoint &v)
    {
        int32_t x, y, cz, fz;
        if (!pointinsector(r, s, 512, &x, &y, &cz, &fz)) return false;
        v = {x, y, r.in(cz + 128, fz - 128), r.in(0, 2047), r.in(-100, 300), s};
        return true;
    }

    // Views per board, frame size by frame size; each is checked to leave
    // the frame outside its window alone and to keep the eye's sector, and,
    // when whole, to draw every pixel of its window. Returns the views.
    int32_t sweep(const std::vector<const char *> &boards, uint64_t seed, bool whole)
    {
        // Small frames get many views, large ones few: the sanitizers make
        // every pixel dear. Large frames also get smaller windows.
        const framesize sizes[] = {{320, 200, 120}, {640, 480, 50}, {1024, 768, 20}, {1600, 1200, 12}};
        rng r(seed);
        int32_t views = 0;
        for (const framesize &fs : sizes) {
            start(fs.w, fs.h);
            for (const char *b : boards) {
                std::string name = b;
                int32_t sx, sy, sz;
                int16_t sang, ssect;
                if (loadboard(name.data(), &sx, &sy, &sz, &sang, &ssect) != 0 || numsectors <= 0) {
                    ADD_FAILURE() << b << ": cannot load the board";
                    return views;
                }
                int32_t done = 0, misses = 0;
                while (done < fs.views) {
                    viewpoint v{};
                    if (!pick(r, r.in(0, numsectors - 1), v)) {
                        if (++misses < 1000) continue;
                        ADD_FAILURE() << b << ": no room to stand found";
                        return views;
                    }
                    int32_t x1, y1, x2, y2;
                    randomwindow(r, fs, &x1, &y1, &x2, &y2);
                    setview(x1, y1, x2, y2);
                    const counts c = draw(v.x, v.y, v.z, v.ang, v.horiz, v.sect);
                    if (whole) {
                        EXPECT_EQ(c.unwritten, 0)
                            << b << " " << fs.w << "x" << fs.h << " window " << x1 << "," << y1 << ".." << x2 << ","
                            << y2 << " eye " << v.x << "," << v.y << "," << v.z << " angle " << v.ang << " horizon "
                            << v.horiz << " sector " << v.sect << " (" << numscans
                            << " wall pieces): first unwritten at " << c.firstx << "," << c.firsty;
                    }
                    EXPECT_EQ(c.outsidewrites, 0) << b << " " << fs.w << "x" << fs.h << " eye " << v.x << "," << v.y
                                                  << "," << v.z << " angle " << v.ang;
                    EXPECT_EQ(globalcursectnum, v.sect) << b << ": the eye's own sector";
                    done++;
                    views++;
                }
            }
        }
        return views;
    }
};

}  // namespace

TEST_F(Sweep, TheClosedBoardsDrawTheirWholeWindowAndNothingOutsideIt)
{
    EXPECT_GE(sweep({"room.map", "tworooms.map", "pillar.map", "slope.map", "cinderholt.map"}, 0x5eed5eedull, true),
              1000);
}

TEST_F(Sweep, TheStressBoardDrawsNothingOutsideTheWindow) { EXPECT_GE(sweep({"stress.map"}, 0x57e55ull, false), 200); }

TEST_F(Sweep, TheStressBoardDrawsItsWholeWindow) { sweep({"stress.map"}, 0x57e55ull, true); }
