// The menu in the running program over the null platform, keys sent as
// the display would send them: Escape opens and closes it, the open menu
// pauses a game on one machine without a burst of ticks after it, F10
// asks before quitting, and in a network game the game goes on under the
// menu without seeing its keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "game/config.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "game/menu/menurows.h"
#include "game/save/statehash.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tests/testkit.h"

namespace {

constexpr int32_t SYM_ESCAPE = 27, SYM_F10 = 291, SYM_PAUSE = 19, SYM_UP = 273, SYM_N = 110, SYM_Y = 121, SYM_X = 120;

class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *f : {"stuff.dat", "setup.dat", "room.map", "cinderholt.map"}) {
            const testkit::bytes b = testkit::readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f);
            ASSERT_FALSE(b.empty()) << f;
            testkit::writefile(scratch / f, b);
        }
        scratch.enter();
        static char arg0[] = "quelbrin", arg1[] = "room";
        char *argv[] = {arg0, arg1, nullptr};
        ::testing::internal::CaptureStderr();
        startup(2, argv);
        ::testing::internal::GetCapturedStderr();
    }

    // One pass of the main loop, as mainloop makes it.
    static void pass()
    {
        mainloopticks();
        menukeys();
        if (!leavinggame()) drawscreen(screenpeek, framesmoothratio());
    }
    // A key pressed and let go within one frame.
    static void tap(int32_t sym)
    {
        null_injectkey(sym, true);
        null_injectkey(sym, false);
        pass();
        pass();
    }
    // The clock on by n units, and enough frames for every sample due.
    static void play(int32_t n)
    {
        null_advanceclock(n);
        for (int32_t i = 0; i < n; i++) pass();
    }

    testkit::scratchdir scratch;
};

TEST_F(Menu, EscapeOpensAndClosesItAndTheGameWaitsMeanwhile)
{
    play(20);
    ASSERT_GT(nummoves, 0);

    tap(SYM_ESCAPE);
    ASSERT_EQ(menuat, menupage::main);
    EXPECT_TRUE(gamepaused());
    EXPECT_FALSE(leavinggame());
    const int32_t moves = nummoves, clock = lockclock;
    const uint32_t hash = gamestatehash();
    play(1000);  // ten seconds with the menu open
    EXPECT_EQ(nummoves, moves);
    EXPECT_EQ(lockclock, clock);
    EXPECT_EQ(gamestatehash(), hash);

    tap(SYM_ESCAPE);
    EXPECT_EQ(menuat, menupage::closed);
    EXPECT_FALSE(gamepaused());
    // The game goes on at its pace: 20 units are 10 ticks, not the 500
    // the pause would have been worth.
    play(20);
    EXPECT_GE(nummoves - moves, 9);
    EXPECT_LE(nummoves - moves, 11);
}

TEST_F(Menu, PausePausesAndResumesWithoutABurst)
{
    play(10);
    tap(SYM_PAUSE);
    EXPECT_TRUE(gamepaused());
    EXPECT_EQ(menuat, menupage::closed);
    const int32_t moves = nummoves;
    play(500);
    EXPECT_EQ(nummoves, moves);
    tap(SYM_PAUSE);
    EXPECT_FALSE(gamepaused());
    play(20);
    EXPECT_GE(nummoves - moves, 9);
    EXPECT_LE(nummoves - moves, 11);
}

TEST_F(Menu, F10AsksNGoesOnAndYQuits)
{
    tap(SYM_F10);
    EXPECT_EQ(menuat, menupage::quit);
    tap(SYM_N);
    EXPECT_EQ(menuat, menupage::closed);
    EXPECT_FALSE(leavinggame());
    // From the menu's own Quit row, N goes back to the menu.
    tap(SYM_ESCAPE);
    menupress(SC_UP);  // round to the last row, Quit
    menupress(SC_ENTER);
    EXPECT_EQ(menuat, menupage::quit);
    tap(SYM_N);
    EXPECT_EQ(menuat, menupage::main);
    tap(SYM_ESCAPE);
    EXPECT_EQ(menuat, menupage::closed);

    null_injectkey(SYM_F10, true);
    null_injectkey(SYM_F10, false);
    null_injectkey(SYM_Y, true);
    mainloop();  // returns: the player said yes
    EXPECT_TRUE(quitconfirmed);
}

TEST_F(Menu, InANetworkGameTheGameGoesOnAndSeesNoneOfTheMenusKeys)
{
    option[OPT_NETWORK] = 1;  // one player, but a network game as the game sees it
    play(10);
    tap(SYM_ESCAPE);
    ASSERT_EQ(menuat, menupage::main);
    EXPECT_FALSE(gamepaused());
    const int32_t moves = nummoves;
    null_injectkey(SYM_UP, true);  // held on the open menu
    play(20);
    EXPECT_GE(nummoves - moves, 9);
    EXPECT_EQ(keystatus[SC_UP], 0);
    EXPECT_EQ(loc.fvel, 0);
    null_injectkey(SYM_UP, false);
    pass();
    EXPECT_EQ(menuitem, 4);  // the press moved the menu's row instead, round to Quit
}

// New game asks the skill, then starts the episode's first board (the
// game here plays another board alone) from its start.
TEST_F(Menu, NewGameAsksTheSkillAndStartsTheEpisode)
{
    null_injectkey(SYM_UP, true);
    play(100);
    null_injectkey(SYM_UP, false);
    pass();
    ASSERT_GT(nummoves, 0);
    tap(SYM_ESCAPE);
    menupress(SC_ENTER);  // New game, the first row: the skill asked for
    ASSERT_EQ(menuat, menupage::skill);
    EXPECT_EQ(menuitem, DEFAULTSKILL - SKILLEASY);
    menupress(SC_DOWN);
    menupress(SC_ENTER);  // Hard
    EXPECT_EQ(skill, SKILLHARD);
    EXPECT_EQ(menuat, menupage::closed);
    EXPECT_FALSE(gamepaused());
    EXPECT_STREQ(boardfilename, "cinderholt.map");
    EXPECT_EQ(nummoves, 0);
    EXPECT_EQ(lockclock, 0);
    EXPECT_EQ(cursectnum[0], sprite[playersprite[0]].sectnum);
    play(20);
    EXPECT_GT(nummoves, 0);
}

TEST_F(Menu, OptionsAndKeysChangedInTheMenuAreUsedAndWrittenToTheOptionsFile)
{
    // Written after start-up: the menu keeps its lines as they are.
    testkit::writetext("quelbrin.cfg", "# mine\nwobble 3\n");
    tap(SYM_ESCAPE);
    for (int32_t i = 0; i < MAIN_OPTIONS; i++) menupress(SC_DOWN);
    menupress(SC_ENTER);
    ASSERT_EQ(menuat, menupage::options);
    for (int32_t i = 0; i < OPTROW_ALWAYSRUN; i++) menupress(SC_DOWN);
    menupress(SC_RIGHT);
    EXPECT_EQ(cfgalwaysrun, 1);
    EXPECT_NE(testkit::readtext("quelbrin.cfg").find("\nalwaysrun 1\n"), std::string::npos);

    // Keys...: Enter on jump, then the new key, pressed on the keyboard.
    for (int32_t i = OPTROW_ALWAYSRUN; i < OPTROW_KEYS; i++) menupress(SC_DOWN);
    menupress(SC_ENTER);
    ASSERT_EQ(menuat, menupage::keys);
    for (int32_t i = 0; i < KEY_JUMP; i++) menupress(SC_DOWN);
    menupress(SC_ENTER);
    ASSERT_EQ(menuat, menupage::bindkey);
    tap(SYM_X);
    EXPECT_EQ(menuat, menupage::keys);
    EXPECT_EQ(keys[KEY_JUMP], 0x2d);
    const std::string cfg = testkit::readtext("quelbrin.cfg");
    EXPECT_EQ(cfg.rfind("# mine\nwobble 3\n", 0), 0u) << cfg;
    EXPECT_NE(cfg.find("\nkey jump x\n"), std::string::npos) << cfg;
    // Escape while choosing keeps the key.
    menupress(SC_ENTER);
    tap(SYM_ESCAPE);
    EXPECT_EQ(menuat, menupage::keys);
    EXPECT_EQ(keys[KEY_JUMP], 0x2d);

    // Back to the game: X jumps now, and the player runs unless he holds
    // the run key.
    tap(SYM_ESCAPE);
    tap(SYM_ESCAPE);
    tap(SYM_ESCAPE);
    ASSERT_EQ(menuat, menupage::closed);
    keystatus[0x2d] = 1;
    getinput();
    EXPECT_EQ(loc.bits & (JUMPBIT | RUNBIT), JUMPBIT | RUNBIT);
}

}  // namespace
