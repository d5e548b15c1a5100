// The board's skies as players see them: over a wall whose top is just above
// the eye, the land stands on the horizon; looking up as far as the view
// goes shows sky alone, never land repeated above it.
#include <algorithm>
#include <vector>

#include "tests/engine/renderfixture.h"

namespace {

constexpr int16_t SKYDAY = 89, SKYNIGHT = 93;
constexpr int32_t RAMP = 32;  // colours a ramp
constexpr int32_t GREEN = 1, BLUE = 2, VIOLET = 5, LAVA = 6;

struct skycase {
    const char *name;
    int16_t tile;
    int16_t bits;                // panels a turn, as the game sets them
    std::vector<int32_t> land;   // ramps of the land on the horizon
    std::vector<int32_t> nosky;  // ramps that must not show when looking up
};

class Sky : public view::ViewTest {
protected:
    // The ramp of each sky pixel of column x from the top of the frame down
    // to the first pixel of the room's wall (tile 1, one texel value).
    std::vector<int32_t> column(int32_t x)
    {
        std::vector<int32_t> r;
        for (int32_t y = 0; y < ydim && at(x, y) != colour(7); y++) r.push_back(at(x, y) / RAMP);
        return r;
    }
};

TEST_F(Sky, LandOnTheHorizonAndSkyAlonePastTheTop)
{
    const skycase cases[] = {
        {"day", SKYDAY, 1, {GREEN, BLUE}, {GREEN}},
        {"night", SKYNIGHT, 3, {VIOLET, LAVA}, {VIOLET, LAVA}},
    };
    noshading();
    maketile(1, 64, 64, 7);
    for (const skycase &c : cases) {
        SCOPED_TRACE(c.name);
        bb::clear();
        // A wide room whose ceiling (the sky) is just above the eye: its far
        // walls end a few pixels above the horizon.
        ASSERT_EQ(view::room(-60000, -60000, 60000, 60000, -8192 - 512, 0, 1, 1, c.tile), 0);
        ASSERT_EQ(bb::link(), 0);  // no portals
        sector[0].ceilingstat = 1;
        pskybits = c.bits;
        for (int32_t i = 0; i < 8; i++) pskyoff[i] = 0;

        // Level: the last sky rows above the wall are land somewhere along
        // the horizon.
        draw(0, 0, -8192, 0, 100, 0);
        int32_t landseen = 0;
        for (int32_t x = 0; x < xdim; x++) {
            std::vector<int32_t> r = column(x);
            ASSERT_FALSE(r.empty()) << x;
            for (size_t k = r.size() - std::min<size_t>(r.size(), 3); k < r.size(); k++)
                if (std::find(c.land.begin(), c.land.end(), r[k]) != c.land.end() && r[k] != BLUE) landseen++;
        }
        EXPECT_GT(landseen, xdim / 4) << "land along the horizon";

        // Up as far as the view goes: no land in the upper half of the frame.
        draw(0, 0, -8192, 0, 200, 0);
        for (int32_t y = 0; y < ydim / 2; y++)
            for (int32_t x = 0; x < xdim; x++)
                ASSERT_EQ(std::count(c.nosky.begin(), c.nosky.end(), at(x, y) / RAMP), 0) << x << "," << y;
    }
}

}  // namespace
