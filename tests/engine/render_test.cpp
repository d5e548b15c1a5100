// The 3D view of small boards: every pixel of a closed view is drawn and
// nothing outside the window, portals show what lies behind them, closed
// portals hide it, and the frame's lists (visible sprites, masked walls,
// occlusion records, reached sectors) come out as the masked pass needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/internal.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tools/boardbuild/boardbuild.h"

using namespace view;

namespace {

class Room : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        bb::clear();
        ASSERT_EQ(room(-1024, -1024, 1024, 1024, -16384, 0), 0);
    }
};

struct windowcase {
    int32_t x1, y1, x2, y2;
};

void expectclosed(const counts &c, const char *what)
{
    EXPECT_EQ(c.unwritten, 0) << what << ": first unwritten pixel at " << c.firstx << "," << c.firsty;
    EXPECT_EQ(c.outsidewrites, 0) << what;
}

}  // namespace

TEST_F(Room, EveryPixelOfTheWindowIsDrawnAndNothingOutsideIt)
{
    const windowcase windows[] = {
        {0, 0, 319, 199},      // the whole frame
        {40, 30, 279, 169},    // a window inside it
        {1, 0, 318, 199},      // columns not 4-aligned at either side
        {160, 100, 160, 100},  // a single pixel in the middle
        {0, 0, 0, 0},          // a single pixel in the corner
        {319, 199, 319, 199},  // and in the opposite corner
        {0, 57, 319, 57},      // one row
        {201, 0, 201, 199},    // one column
    };
    const int32_t angles[] = {0, 1, 300, 512, 1023, 1700, 2047};
    const int32_t horizons[] = {100, -60, 20, 250, 400};
    for (const windowcase &w : windows) {
        setview(w.x1, w.y1, w.x2, w.y2);
        for (int32_t a : angles)
            for (int32_t h : horizons) {
                const counts c = draw(300, -200, -6000, a, h, 0);
                const std::string what = "window " + std::to_string(w.x1) + "," + std::to_string(w.y1) + ".." +
                                         std::to_string(w.x2) + "," + std::to_string(w.y2) + " angle " +
                                         std::to_string(a) + " horizon " + std::to_string(h);
                expectclosed(c, what.c_str());
            }
    }
}

TEST_F(Room, TheDepthTablesFollowTheWindowWidth)
{
    for (const int32_t x2 : {319, 159}) {
        setview(0, 0, x2, 199);
        draw(0, 0, -8192, 0, 100, 0);
        const int32_t w = x2 + 1;
        EXPECT_EQ(nytooclose, w * 2100) << "width " << w;
        EXPECT_EQ(nytoofar, (1 << 28) - (1 << 20)) << "width " << w;
        EXPECT_EQ(distrecip[1], w << 20) << "width " << w;
        EXPECT_EQ(distrecip[3000], (int32_t)(((int64_t)w << 20) / 3000)) << "width " << w;
    }
    setview(0, 0, 319, 199);
}

TEST_F(Room, TheLargestFrameIsDrawnWhole)
{
    start(MAXXDIM, MAXYDIM);
    for (int32_t a = 0; a < 2048; a += 256) expectclosed(draw(-700, 600, -2000, a + 37, 100, 0), "the largest frame");
}

TEST_F(Room, AViewRenderedIntoATileFillsTheTileEvenWhenTallerThanTheScreen)
{
    // The view is ysiz wide and xsiz high, one tile column per view row.
    const int32_t xsiz = 240, ysiz = 256;
    const intptr_t t = allocatepermanenttile(40, xsiz, ysiz);
    ASSERT_NE(t, 0);
    memset((void *)t, 255, (size_t)xsiz * ysiz);
    setviewtotile(40, xsiz, ysiz);
    ASSERT_EQ(frameplace, t);
    ASSERT_EQ(xdimen, ysiz);

    drawrooms(300, -200, -6000, 700, 100, 0);
    int32_t unwritten = 0;
    for (int32_t i = 0; i < xsiz * ysiz; i++) unwritten += ((const uint8_t *)t)[i] == 255;
    EXPECT_EQ(unwritten, 0);
    setviewback();
    expectclosed(draw(300, -200, -6000, 700, 100, 0), "back on the screen");
}

TEST_F(Room, BothStereoEyesDrawTheWholeWindowFromTheirOwnPlaces)
{
    stereomode = 1;
    stereopixelwidth = 8;
    stereowidth = 60;
    setview(0, 0, 319, 199);
    ASSERT_EQ(xdimen, 320 + 16);
    std::vector<uint8_t> eye[2];
    for (int32_t page = 0; page < 2; page++) {
        activepage = page;
        expectclosed(draw(300, -200, -6000, 200, 100, 0), page == 0 ? "first eye" : "second eye");
        eye[page].assign(frame(), frame() + bytesperline * ydim);
    }
    EXPECT_NE(eye[0], eye[1]) << "the eyes stand apart";
    // The next views in this process are plain ones.
    stereomode = 0;
    activepage = 0;
    setview(0, 0, 319, 199);
}

TEST_F(Room, AnEyeOutsideEverySectorKeepsItsSectorNumber)
{
    // 1024 + sector: taken as known, even with the eye outside it.
    draw(5000, 5000, -8192, 0, 100, 1024 + 0);
    EXPECT_EQ(globalcursectnum, 0);

    // Otherwise the search finds nothing and the given number stays.
    draw(5000, 5000, -8192, 0, 100, 0);
    EXPECT_EQ(globalcursectnum, 0);

    // Inside, a wrong number is corrected.
    bb::clear();
    ASSERT_EQ(room(-1024, -1024, 0, 1024, -16384, 0), 0);
    ASSERT_EQ(room(0, -1024, 1024, 1024, -16384, 0), 1);
    ASSERT_GT(bb::link(), 0);
    draw(512, 0, -8192, 0, 100, 0);
    EXPECT_EQ(globalcursectnum, 1);
    draw(512, 0, -8192, 0, 100, 1024 + 0);
    EXPECT_EQ(globalcursectnum, 0);
}

// Two rooms side by side, the far one with a lower ceiling and a higher
// floor, each with walls of a tile of its own colour.
class Portal : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        maketile(4, 64, 64, 40);
        maketile(5, 64, 64, 170);
        maketile(6, 64, 64, 100);
        noshading();
        ASSERT_NE(colour(40), colour(170));
        ASSERT_NE(colour(40), colour(100));
        ASSERT_NE(colour(100), colour(170));
        bb::clear();
        ASSERT_EQ(room(0, 0, 1024, 1024, -16384, 0, 4, 6, 6), 0);
        ASSERT_EQ(room(1024, 0, 2048, 1024, -12288, -4096, 5, 6, 6), 1);
        ASSERT_EQ(bb::link(), 2);
        portalwall = bb::wallat(0, 0, 1);
        ASSERT_EQ(wall[portalwall].nextsector, 1);
    }
    int32_t portalwall = -1;
};

TEST_F(Portal, TheFarRoomIsDrawnThroughThePortal)
{
    expectclosed(draw(256, 512, -8192, 0, 100, 0), "portal");
    // Middle of the view: the far room's end wall.
    EXPECT_EQ(at(160, 100), colour(170));
    // Above and below it: the portal's upper and lower parts, in the near
    // room's wall tile.
    EXPECT_EQ(at(160, 40), colour(40));
    EXPECT_EQ(at(160, 165), colour(40));
    // Nearer the window's edges: the near room's own ceiling and floor.
    EXPECT_EQ(at(160, 5), colour(100));
    EXPECT_EQ(at(160, 195), colour(100));
    EXPECT_NE(gotsector[0] & 1, 0);
    EXPECT_NE(gotsector[0] & 2, 0);
}

TEST_F(Portal, OnlyAHoleOpeningWiderBehindLeavesNarrowingRecords)
{
    // Into the smaller room: its own ceiling and floor bound whatever is
    // in it, so the portal records nothing.
    const auto types = [](int32_t w) {
        int32_t t = 0;
        for (int32_t i = 0; i < smostwallcnt; i++)
            if (thewall[smostwall[i]] == w) t |= 1 << smostwalltype[i];
        return t;
    };
    draw(256, 512, -8192, 0, 100, 0);
    EXPECT_EQ(types(portalwall), 0);

    // Out of it into the larger room: the rows above and below the hole
    // are covered by its upper and lower parts.
    expectclosed(draw(1792, 512, -8192, 1024, 100, 1), "back through the portal");
    EXPECT_EQ(types(wall[portalwall].nextwall), (1 << 1) | (1 << 2));
}

TEST_F(Portal, AMaskedPortalIsListedAndTheMapMarksWhatWasSeen)
{
    wall[portalwall].cstat = 16;
    automapping = 1;
    draw(256, 512, -8192, 0, 100, 0);
    ASSERT_EQ(maskwallcnt, 1);
    EXPECT_EQ(thewall[maskwall[0]], portalwall);
    EXPECT_EQ(show2dsector[0] & 3, 3);
    EXPECT_NE(show2dwall[portalwall >> 3] & pow2char[portalwall & 7], 0);
    const int32_t farwall = bb::wallat(1, 0, 1);  // the far room's east wall
    EXPECT_NE(show2dwall[farwall >> 3] & pow2char[farwall & 7], 0);
}

TEST_F(Portal, AOneWayWallHidesTheRoomBehindIt)
{
    wall[portalwall].cstat = 32;
    wall[portalwall].overpicnum = 6;
    expectclosed(draw(256, 512, -8192, 0, 100, 0), "one-way");
    EXPECT_EQ(at(160, 100), colour(100));
    EXPECT_EQ(gotsector[0] & 2, 0) << "the room behind is not scanned";
}

TEST_F(Portal, AClosedDoorLeavesOneFullRecordAndHidesWhatIsBehind)
{
    // The far room becomes a shut door: ceiling down on the floor.
    sector[1].ceilingz = sector[1].floorz = 0;
    expectclosed(draw(256, 512, -8192, 0, 100, 0), "closed door");
    int32_t records = 0, full = 0;
    for (int32_t i = 0; i < smostwallcnt; i++)
        if (thewall[smostwall[i]] == portalwall) records++, full += smostwalltype[i] == 0;
    EXPECT_EQ(records, 1);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(gotsector[0] & 2, 0) << "nothing shows through, so the door is not scanned";
    EXPECT_EQ(at(160, 100), colour(40));
}

TEST_F(Portal, MirrorPreparationKeepsOnlyThePortalsColumns)
{
    inpreparemirror = 1;
    draw(256, 512, -8192, 0, 100, 0);
    EXPECT_EQ(inpreparemirror, 0);
    // The portal spans the middle of the view; the side walls of the near
    // room outside it stay undrawn.
    EXPECT_GT(mirrorsx1, 0);
    EXPECT_LT(mirrorsx2, xdimen - 1);
    EXPECT_LE(mirrorsy1, mirrorsy2);
    for (int32_t y = 0; y < ydim; y++) {
        ASSERT_EQ(at(mirrorsx1 - 1, y), 255) << y;
        ASSERT_EQ(at(mirrorsx2 + 1, y), 255) << y;
    }
    EXPECT_NE(at((mirrorsx1 + mirrorsx2) / 2, ydim / 2), 255);
}

TEST_F(Room, TheScanCollectsTheSpritesTheViewCanShow)
{
    struct spritecase {
        int32_t x, y;
        int16_t cstat;
        uint8_t xrepeat, yrepeat;
        bool listed;
    };
    // The eye at the origin looks east.
    const spritecase cases[] = {
        {500, 100, 0, 8, 8, true},              // a face sprite ahead
        {-500, 0, 0, 8, 8, false},              // behind the eye
        {0, 500, 0, 8, 8, false},               // beside it, exactly square to the view
        {-500, 0, 16, 8, 8, true},              // a wall sprite behind is kept (it may reach forward)
        {-500, 0, 32, 8, 8, true},              // so is a floor sprite
        {500, 0, (int16_t)32768, 8, 8, false},  // invisible
        {500, 0, 0, 0, 8, false},               // no width
        {500, 0, 0, 8, 0, false},               // no height
    };
    for (const spritecase &c : cases) {
        spritetype f{};
        f.cstat = c.cstat;
        f.xrepeat = c.xrepeat;
        f.yrepeat = c.yrepeat;
        f.picnum = 1;
        ASSERT_GE(bb::addsprite(c.x, c.y, -4096, 0, 0, &f), 0);
    }
    draw(0, 0, -8192, 0, 100, 0);
    bool listed[8] = {};
    for (int32_t i = 0; i < spritesortcnt; i++) {
        const int32_t s = tsprite[i].owner;
        ASSERT_GE(s, 0);
        ASSERT_LT(s, 8);
        EXPECT_FALSE(listed[s]) << "sprite " << s << " listed twice";
        listed[s] = true;
        EXPECT_EQ(tsprite[i].x, sprite[s].x);
        EXPECT_EQ(tsprite[i].cstat, sprite[s].cstat);
    }
    for (int32_t s = 0; s < 8; s++) EXPECT_EQ(listed[s], cases[s].listed) << "sprite " << s;

    // Showing the invisible ones lists the invisible sprite too.
    showinvisibility = 1;
    draw(0, 0, -8192, 0, 100, 0);
    bool invisible = false;
    for (int32_t i = 0; i < spritesortcnt; i++) invisible |= tsprite[i].owner == 5;
    EXPECT_TRUE(invisible);
}

// A wall tile whose left half (columns 0..31) is texel 40 and right half
// texel 170: the room's east wall, seen square on from the middle, fills
// the view with the tile once. Its first point is the north end, at the
// view's left; the x-flip runs the texture columns the other way.
TEST_F(Room, TheXFlipRunsAWallsTextureColumnsBackwards)
{
    const intptr_t t = allocatepermanenttile(1, 64, 64);
    ASSERT_NE(t, 0);
    memset((void *)t, 40, 32 * 64);
    memset((void *)(t + 32 * 64), 170, 32 * 64);
    noshading();
    ASSERT_NE(colour(40), colour(170));
    const int32_t east = bb::wallat(0, 0, 1);
    ASSERT_EQ(wall[east].x, 1024);
    ASSERT_EQ(wall[east].y, -1024);
    for (const int16_t cstat : {(int16_t)0, (int16_t)8}) {
        wall[east].cstat = cstat;
        expectclosed(draw(0, 0, -8192, 0, 100, 0), cstat == 0 ? "plain" : "x-flipped");
        const uint8_t left = colour(cstat == 0 ? 40 : 170), right = colour(cstat == 0 ? 170 : 40);
        for (const int32_t x : {8, 80, 150}) EXPECT_EQ(at(x, 100), left) << "cstat " << cstat << " column " << x;
        for (const int32_t x : {170, 240, 311}) EXPECT_EQ(at(x, 100), right) << "cstat " << cstat << " column " << x;
    }
}

// Behind a pillar, the middle piece of the room's east wall is hidden in
// all its columns before its bunch is drawn: it draws nothing and leaves
// exactly one record, of the kind that hides everything behind it.
TEST_F(Room, AWallWhoseColumnsAreAllClosedLeavesOneFullRecordAndDrawsNothing)
{
    maketile(4, 64, 64, 40);
    maketile(5, 64, 64, 170);
    noshading();
    ASSERT_NE(colour(40), colour(170));
    bb::clear();
    sectortype sf{};
    sf.floorpicnum = sf.ceilingpicnum = 4;
    walltype wf{};
    wf.picnum = 4;
    wf.xrepeat = wf.yrepeat = 8;
    const bb::loop outer = {{-1024, -1024}, {1024, -1024}, {1024, -50}, {1024, 50}, {1024, 1024}, {-1024, 1024}};
    const bb::loop pillar = {{500, -100}, {600, -100}, {600, 100}, {500, 100}};
    ASSERT_EQ(bb::addsector({outer, pillar}, -16384, 0, &sf, &wf), 0);
    const int32_t hidden = bb::wallat(0, 0, 2);
    ASSERT_EQ(wall[hidden].y, -50);
    wall[hidden].picnum = 5;

    expectclosed(draw(0, 0, -8192, 0, 100, 0), "behind the pillar");
    int32_t records = 0, full = 0;
    for (int32_t i = 0; i < smostwallcnt; i++)
        if (thewall[smostwall[i]] == hidden) records++, full += smostwalltype[i] == 0;
    EXPECT_EQ(records, 1);
    EXPECT_EQ(full, 1);
    for (int32_t y = 0; y < ydim; y++)
        for (int32_t x = 0; x < xdim; x++) ASSERT_NE(at(x, y), colour(170)) << x << "," << y;
}

TEST_F(Portal, APortalIntoARoomOfTheSameHeightsDrawsNoUpperOrLowerPart)
{
    sector[1].ceilingz = sector[0].ceilingz;
    sector[1].floorz = sector[0].floorz;
    expectclosed(draw(256, 512, -8192, 0, 100, 0), "same heights");
    // The portal spans the middle of the view: down every column there,
    // ceiling, the far wall and floor, and never the near room's wall tile.
    for (int32_t x = 100; x <= 220; x += 4)
        for (int32_t y = 0; y < ydim; y++) ASSERT_NE(at(x, y), colour(40)) << x << "," << y;
    EXPECT_EQ(at(160, 100), colour(170));
    for (int32_t i = 0; i < smostwallcnt; i++)
        EXPECT_NE(thewall[smostwall[i]], portalwall) << "an eye between both rooms' heights needs no record";
}

// A window only a few columns wide has a huge scale per column: the rows
// of the window's top and bottom edges at the depth of a far wall leave 32
// bits. Down a hall 60000 long, windows of 1 to 8 columns still show the
// ceiling above the horizon and the floor below it (the walls, scaled with
// the window's width, reach no more than a few rows from the horizon).
TEST_F(Room, ANarrowWindowDownALongHallShowsTheCeilingAboveAndTheFloorBelow)
{
    maketile(1, 64, 64, 40);
    maketile(2, 64, 64, 170);
    maketile(3, 64, 64, 100);
    noshading();
    bb::clear();
    ASSERT_EQ(room(-1024, -1024, 60000, 1024, -16384, 0), 0);
    for (const int32_t w : {1, 2, 4, 8})
        for (const int32_t h : {100, 60, 140}) {
            setview(0, 0, w - 1, 199);
            const std::string what = std::to_string(w) + " columns, horizon " + std::to_string(h);
            expectclosed(draw(0, 0, -8192, 0, h, 0), what.c_str());
            for (int32_t x = 0; x < w; x++) {
                EXPECT_EQ(at(x, 0), colour(100)) << what;
                EXPECT_EQ(at(x, globalhoriz - 5), colour(100)) << what;
                EXPECT_EQ(at(x, globalhoriz + 5), colour(170)) << what;
                EXPECT_EQ(at(x, 199), colour(170)) << what;
            }
        }
}
