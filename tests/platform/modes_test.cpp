// The resolution list: standard, physical and user entries under a ceiling,
// without duplicates, in order, with the log naming every decision.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"
#include "platform_fixture.h"

#include <utility>

// Checks how getvalidvesamodes fills the shared tables validmodexdim, validmodeydim and validmode,
// with validmodecnt as their length. A test enters a scratch folder, sets environment variables or
// a null-driver mode list where its case needs them, and only then calls initwithlog and
// getvalidvesamodes, because the list is built once. modelist copies the tables into pairs, so
// that a whole list compares in one step, while logged looks for exact lines in the captured log.
// The parsing test stands apart and calls parseresolution directly.
static std::vector<std::pair<int32_t, int32_t>> modelist()
{
    std::vector<std::pair<int32_t, int32_t>> v;
    for (int32_t i = 0; i < validmodecnt; i++) v.emplace_back(validmodexdim[i], validmodeydim[i]);
    return v;
}

// The table pins a strict grammar: digits, one lowercase x, digits, and nothing before or after.
// Both sides must be at least 2, so 2x2 passes while 1x200 and 200x1 fail. 99999999999 does not
// fit in 32 bits and must be refused, not wrapped.
TEST(Resolutions, ParsingFollowsTheWidthXHeightRule)
{
    struct {
        const char *text;
        bool ok;
        int32_t w, h;
    } cases[] = {
        {"400x300", true, 400, 300},
        {"2x2", true, 2, 2},
        {"1600x1200", true, 1600, 1200},
        {"640x", false, 0, 0},
        {"x480", false, 0, 0},
        {"640x480x", false, 0, 0},
        {"1x200", false, 0, 0},
        {"200x1", false, 0, 0},
        {"640", false, 0, 0},
        {"", false, 0, 0},
        {"640X480", false, 0, 0},
        {"-640x480", false, 0, 0},
        {" 640x480", false, 0, 0},
        {"640x 480", false, 0, 0},
        {"640x480 ", false, 0, 0},
        {"abcx480", false, 0, 0},
        {"99999999999x480", false, 0, 0},
        {"0x0", false, 0, 0},
    };
    for (const auto &c : cases) {
        // No case expects -7, so a value still at -7 after the call shows that the parser did not
        // write to it.
        int32_t w = -7, h = -7;
        EXPECT_EQ(parseresolution(c.text, &w, &h), c.ok) << "[" << c.text << "]";
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            EXPECT_EQ(w, -7) << "a refused text leaves the outputs alone: " << c.text;
        }
    }
    // A null text must be refused before anything is read through it or written to the null
    // outputs.
    EXPECT_FALSE(parseresolution(nullptr, nullptr, nullptr));
}

TEST(Resolutions, StandardSizesAloneWithoutPhysicalModes)
{
    const testkit::scratchdir here(testkit::enter);
    initwithlog();
    getvalidvesamodes();
    // These six entries are the base of every list here. Other tests count from them: they hold
    // places 0 to 5, so the first physical or user entry is #6.
    const std::vector<std::pair<int32_t, int32_t>> want = {{320, 200}, {320, 240}, {640, 350},
                                                           {640, 480}, {800, 600}, {1024, 768}};
    EXPECT_EQ(modelist(), want);
    EXPECT_EQ(vidoption, 1);
    EXPECT_TRUE(logged("Adding standard resolution (320x200)."));
    EXPECT_TRUE(logged("Couldn't get any physical resolutions."));
    EXPECT_TRUE(logged("Setting resolution ceiling to (5120x2880)."));
    EXPECT_TRUE(logged("Final sorted modelist: (320x200) (320x240) (640x350) (640x480) (800x600) (1024x768)"));
    // With no full-screen modes listed the layer asks again without full
    // screen, and keeps that choice.
    EXPECT_EQ(sdl_flags & VIDEOFLAG_FULLSCREEN, 0u);
}

TEST(Resolutions, PhysicalModesMergeSortAndLoseDuplicatesAndCeiling)
{
    const testkit::scratchdir here(testkit::enter);
    const int32_t w[] = {5760, 1920, 1280, 640, 800, 1600};
    const int32_t h[] = {3240, 1080, 1024, 480, 500, 1200};
    // The first argument selects the full-screen list. The six sizes are deliberately unsorted and
    // take places 6 to 11 in this order: 5760x3240 is #6, 640x480 is #9 and 800x500 is #10.
    null_setmodelist(true, w, h, 6);
    initwithlog();
    getvalidvesamodes();

    EXPECT_TRUE(logged("Highest physical resolution is (5760x3240)."));
    EXPECT_TRUE(logged("Adding physical resolution (640x480)."));
    // The ceiling is applied before duplicates are looked for. Removing #6 moves later entries
    // down by one, which is why the duplicate is logged as #8.
    EXPECT_TRUE(logged("Removing resolution #6, 5760x3240 [above resolution ceiling]."));
    // 640x480 appears as standard entry #3 and as physical entry #9 (#8 once
    // 5760x3240 has gone).
    EXPECT_TRUE(logged("Removing resolution #8, 640x480 [duplicate]."));
    // One wider, the other taller: the sort leaves 1920x1080 and 1600x1200
    // in the order they were added.
    const std::vector<std::pair<int32_t, int32_t>> want = {{320, 200},   {320, 240},  {640, 350},  {640, 480},
                                                           {800, 500},   {800, 600},  {1024, 768}, {1280, 1024},
                                                           {1920, 1080}, {1600, 1200}};
    // Twelve entries went in, six standard and six physical. One fell to the ceiling and one was a
    // duplicate, which leaves ten.
    EXPECT_EQ(modelist(), want);
    // validmode keeps each entry's place at insertion.
    EXPECT_EQ(validmode[3], 3);
    // Place 3 above shows that the standard 640x480 survived and the physical copy went. Here the
    // sorted position is 4, but the stored number is still the insertion place, 6 + 4 = 10.
    EXPECT_EQ(validmode[4], 10);  // 800x500 was the 11th entry added
    // Full-screen modes were listed, so the flag stays set, unlike in the test without physical
    // modes.
    EXPECT_NE(sdl_flags & VIDEOFLAG_FULLSCREEN, 0u);
}

TEST(Resolutions, CeilingFromTheEnvironment)
{
    const testkit::scratchdir here(testkit::enter);
    setenv("TORVA_MAXSCREENRES", "800x600", 1);
    initwithlog();
    getvalidvesamodes();
    for (int32_t i = 0; i < validmodecnt; i++) {
        // The ceiling is inclusive: 800x600 itself stays. Of the six standard sizes only 1024x768,
        // at place 5, exceeds it, which leaves the five counted below.
        EXPECT_LE(validmodexdim[i], 800);
        EXPECT_LE(validmodeydim[i], 600);
    }
    EXPECT_EQ(validmodecnt, 5);
    EXPECT_TRUE(logged("Setting resolution ceiling to (800x600)."));
    EXPECT_TRUE(logged("Removing resolution #5, 1024x768 [above resolution ceiling]."));
}

TEST(Resolutions, BogusCeilingFallsBackToTheDefault)
{
    const testkit::scratchdir here(testkit::enter);
    // The text lacks a height, so the whole value is dropped and the default ceiling applies; the
    // 800 is not used by itself.
    setenv("TORVA_MAXSCREENRES", "800x", 1);
    // This entry is too large in one side only: 6000 is over 5120, while 1000 is under 2880. One
    // side is enough for removal, and place 6 shows that user entries are added before the ceiling
    // is applied.
    setenv("TORVA_USERSCREENRES", "6000x1000", 1);
    initwithlog();
    getvalidvesamodes();
    EXPECT_TRUE(logged("User's resolution ceiling [800x] is bogus!"));
    EXPECT_TRUE(logged("Setting resolution ceiling to (5120x2880)."));
    EXPECT_TRUE(logged("Removing resolution #6, 6000x1000 [above resolution ceiling]."));
}

TEST(Resolutions, UserResolutionIsAdded)
{
    const testkit::scratchdir here(testkit::enter);
    setenv("TORVA_USERSCREENRES", "400x300", 1);
    initwithlog();
    getvalidvesamodes();
    EXPECT_TRUE(logged("Adding user defined resolution (400x300)."));
    // The user entry was added after the standard ones, yet it ends up third, because sorting runs
    // over the complete list.
    const std::vector<std::pair<int32_t, int32_t>> want = {{320, 200}, {320, 240}, {400, 300}, {640, 350},
                                                           {640, 480}, {800, 600}, {1024, 768}};
    EXPECT_EQ(modelist(), want);
}

TEST(Resolutions, BogusUserResolutionIsLoggedAndLeftOut)
{
    const testkit::scratchdir here(testkit::enter);
    // The part before the second x would be a valid size. Refusing it shows that trailing text
    // spoils the entry, and the count stays at the six standard sizes.
    setenv("TORVA_USERSCREENRES", "640x480x", 1);
    initwithlog();
    getvalidvesamodes();
    EXPECT_TRUE(logged("User defined resolution [640x480x] is bogus!"));
    EXPECT_EQ(validmodecnt, 6);
}

TEST(Resolutions, AnySizeAnswerAddsNoPhysicalModes)
{
    const testkit::scratchdir here(testkit::enter);
    // A count of -1 with null arrays stands for a display that takes any size. There are no sizes
    // to copy, but full screen remains usable, so the flag must survive.
    null_setmodelist(true, nullptr, nullptr, -1);
    initwithlog();
    getvalidvesamodes();
    EXPECT_TRUE(logged("Couldn't get any physical resolutions."));
    EXPECT_EQ(validmodecnt, 6);
    EXPECT_NE(sdl_flags & VIDEOFLAG_FULLSCREEN, 0u) << "an any-size answer is not an empty list";
}

TEST(Resolutions, WindowedListIsUsedWhenFullScreenListsNone)
{
    const testkit::scratchdir here(testkit::enter);
    const int32_t w[] = {1280}, h[] = {720};
    // Only the windowed list has an entry. The full-screen query finds nothing, the flag is
    // dropped, and the second query supplies 1280x720 as the seventh mode.
    null_setmodelist(false, w, h, 1);
    initwithlog();
    getvalidvesamodes();
    EXPECT_TRUE(logged("Highest physical resolution is (1280x720)."));
    EXPECT_EQ(validmodecnt, 7);
    EXPECT_EQ(sdl_flags & VIDEOFLAG_FULLSCREEN, 0u);
}

TEST(Resolutions, ListIsBuiltOnceAndHoldsAtMost256)
{
    const testkit::scratchdir here(testkit::enter);
    static int32_t w[300], h[300];
    for (int32_t i = 0; i < 300; i++) {
        // Widths fall while heights rise, from 1000x2 to 745x257 for the 256 entries passed on.
        // None matches a standard size, so only the table limit can shorten the 262 candidates.
        w[i] = 1000 - i;  // all distinct, all under the ceiling
        h[i] = 2 + i;
    }
    null_setmodelist(true, w, h, 256);
    initwithlog();
    getvalidvesamodes();
    EXPECT_EQ(validmodecnt, MAXVALIDMODES) << "6 standard + 256 physical, cut at the table size";
    const int32_t first = validmodecnt;
    // A second call must leave the finished list alone; adding the same sources again would change
    // the count or repeat the work.
    getvalidvesamodes();
    EXPECT_EQ(validmodecnt, first);

    // The final list line stops short of 255 characters with " ...".
    const std::string log = logtext();
    const size_t at = log.find("TORVASDL: Final sorted modelist:");
    // The test must stop here if the line is missing, since substr throws when it starts at npos.
    ASSERT_NE(at, std::string::npos);
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const std::string list = line.substr(std::string("TORVASDL: Final sorted modelist:").size());
    EXPECT_LE(list.size(), 254u);
    EXPECT_EQ(list.substr(list.size() - 4), " ...");
}

TEST(Resolutions, SortOrdersByBothSides)
{
    const testkit::scratchdir here(testkit::enter);
    // Neither of 1024x600 and 800x768 is larger in both sides: they keep
    // their order relative to each other, but each follows what it exceeds.
    const int32_t w[] = {1024, 800, 330};
    const int32_t h[] = {600, 768, 190};
    null_setmodelist(true, w, h, 3);
    initwithlog();
    getvalidvesamodes();
    auto v = modelist();
    // Compares all pairs, not just neighbours: sizes are only partly ordered, so two misplaced
    // entries may be separated by one that compares with neither. Equal sizes also fail, which
    // catches leftover duplicates.
    for (size_t i = 0; i < v.size(); i++)
        for (size_t j = i + 1; j < v.size(); j++)
            EXPECT_FALSE(v[i].first >= v[j].first && v[i].second >= v[j].second)
                << v[i].first << "x" << v[i].second << " before " << v[j].first << "x" << v[j].second;
}
