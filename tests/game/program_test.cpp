// The whole start-up over the null platform, one pass of the main loop and
// the shut-down: what start-up leaves behind, that due ticks run before the
// frame, that F10 then Y (real key events through the platform and the key
// handler) end the loop, and what shut-down takes down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tests/testkit.h"

namespace {

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *f : {"stuff.dat", "setup.dat", "room.map"}) {
            const testkit::bytes b = testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f);
            ASSERT_FALSE(b.empty()) << f;
            testkit::writefile(scratch / f, b);
        }
        scratch.enter();
    }
    testkit::scratchdir scratch;
};

TEST_F(GameProgram, StartsRunsDueTicksThenFrameAndStopsOnTheQuitKeys)
{
    static char arg0[] = "quelbrin", arg1[] = "room";
    char *argv[] = {arg0, arg1, nullptr};
    ::testing::internal::CaptureStderr();
    startup(2, argv);

    EXPECT_STREQ(boardfilename, "room.map");
    EXPECT_STREQ(getenv("SDL_NOMOUSE"), "1");
    EXPECT_EQ(option[6], 8);  // the set-up file was read: 640 x 480
    EXPECT_EQ(xdim, 640);
    EXPECT_EQ(ydim, 480);
    EXPECT_TRUE(null_timerrunning());
    EXPECT_EQ(pskybits, 1);
    EXPECT_NE(waloff[34], 0);  // the lava surface
    EXPECT_EQ(tilesizx[34], 128);
    for (int32_t p : {16, 17, 18}) EXPECT_NE(palookup[p], nullptr) << p;
    EXPECT_EQ(ready2send, 1);
    EXPECT_EQ(totalclock.load(), 0);
    EXPECT_EQ(numsectors, 1);
    int32_t shown = null_presentcount();
    EXPECT_GE(shown, 1);  // the first frame

    // Three samples waiting in the fifo, F10 and Y waiting in the display's
    // queue: the first pass runs the ticks and draws (taking in the keys),
    // the second asks the question, takes the answer and ends the loop.
    for (int32_t i = 0; i < 3; i++) movethings();
    null_injectkey(291, true);
    null_injectkey(291, false);
    null_injectkey(121, true);
    mainloop();
    EXPECT_EQ(nummoves, 3);
    EXPECT_EQ(lockclock, 9);
    EXPECT_EQ(null_presentcount(), shown + 1);
    EXPECT_TRUE(quitconfirmed);

    shutdowngame(1, 10);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("initsb(): STUB.\n"), std::string::npos) << err;
    size_t on = err.find("musicon(): STUB."), off = err.find("musicoff(): STUB."), un = err.find("uninitsb(): STUB.");
    EXPECT_TRUE(on != std::string::npos && on < off && off < un && un != std::string::npos) << err;
    EXPECT_FALSE(null_timerrunning());
    EXPECT_FALSE(null_videoup());
    EXPECT_EQ(groupfil[0], -1);
}

TEST_F(GameProgram, TheClockSamplesInputWhileFramesArePresented)
{
    static char arg0[] = "quelbrin", arg1[] = "room";
    char *argv[] = {arg0, arg1, nullptr};
    ::testing::internal::CaptureStderr();
    startup(2, argv);
    ::testing::internal::GetCapturedStderr();

    // One second on the timer: 100 units of totalclock, 50 samples due;
    // every presented frame takes one of them.
    null_advanceclock(100);
    EXPECT_EQ(totalclock.load(), 100);
    null_injectkey(273, true);  // Up arrow, held
    for (int32_t i = 0; i < 50; i++) nextpage();
    EXPECT_EQ(movefifoend[0], 50);
    EXPECT_EQ(keystatus[200], 1);
    EXPECT_EQ(baksync[49][0].fvel, 119);
    nextpage();
    EXPECT_EQ(movefifoend[0], 50);  // nothing more is due
}

}  // namespace
