// The save slots through the menu's keys: a game saved into slot 3 is the
// game a new process loads from it, and a damaged slot is listed as such
// and not loaded.
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "game/menu/menu.h"
#include "game/menu/menurows.h"
#include "game/save/saveslots.h"
#include "tests/game/scriptedgame.h"

namespace {

using SaveSlots = ScriptedGame;

void keys(std::initializer_list<uint8_t> ks)
{
    for (uint8_t k : ks) menupress(k);
}

// The menu's first page, then Load game (1) or Save game (2), then the
// slot, counted down from the quick slot the page starts on.
void throughmenu(int32_t row, int32_t slot)
{
    openmenu(menupage::main);
    for (int32_t i = 0; i < row; i++) menupress(SC_DOWN);
    menupress(SC_ENTER);
    for (int32_t i = quickslot; i < slot; i++) menupress(SC_DOWN);
    menupress(SC_ENTER);
}

TEST_F(SaveSlots, TheMenuSavesIntoSlotThreeAndANewProcessLoadsTheSameGame)
{
    for (int32_t t = 0; t < 300; t++) tick();
    throughmenu(MAIN_SAVE, 3);
    EXPECT_EQ(menuat, menupage::closed);
    EXPECT_STREQ((const char *)getmessage, "Game saved.");
    EXPECT_TRUE(testkit::fileexists("save0003.gam"));
    EXPECT_FALSE(testkit::fileexists("save0000.gam"));
    EXPECT_EQ(quickslot, 3);
    const uint32_t saved = gamestatehash();

    // A process of its own, started afresh on the board, loads it.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
        const std::string dir = std::filesystem::current_path().string(), hash = std::to_string(saved);
        setenv("QUELBRIN_SLOTDIR", dir.c_str(), 1);
        setenv("QUELBRIN_SLOTHASH", hash.c_str(), 1);
        execl("/proc/self/exe", "saveslots", "--gtest_filter=SaveSlots.DISABLED_LoadsSlotThreeAsANewProcess",
              "--gtest_also_run_disabled_tests", (char *)nullptr);
        _exit(127);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << "the new process did not load the same game";

    // Ctrl+S now writes slot 3 again, and leaves slot 0 alone.
    for (int32_t t = 0; t < 50; t++) tick();
    ASSERT_EQ(savegame(), 0);
    EXPECT_FALSE(testkit::fileexists("save0000.gam"));
    const uint32_t later = gamestatehash();
    for (int32_t t = 0; t < 50; t++) tick();
    ASSERT_EQ(loadgame(), 0);
    EXPECT_EQ(gamestatehash(), later);
}

// Run only by the test above, as a new process: the game as it starts on
// the board, then slot 3 of the folder it names loaded through the menu.
TEST_F(SaveSlots, DISABLED_LoadsSlotThreeAsANewProcess)
{
    const char *dir = getenv("QUELBRIN_SLOTDIR"), *want = getenv("QUELBRIN_SLOTHASH");
    ASSERT_TRUE(dir != nullptr && want != nullptr) << "run by TheMenuSavesIntoSlotThreeAndANewProcessLoadsTheSameGame";
    ASSERT_EQ(chdir(dir), 0);
    const uint32_t saved = (uint32_t)strtoul(want, nullptr, 10);
    EXPECT_EQ(quickslot, 0);
    EXPECT_NE(gamestatehash(), saved);
    throughmenu(MAIN_LOAD, 3);
    EXPECT_EQ(menuat, menupage::closed);
    EXPECT_STREQ((const char *)getmessage, "Game loaded.");
    EXPECT_EQ(gamestatehash(), saved);
    EXPECT_EQ(quickslot, 3);
}

TEST_F(SaveSlots, ADamagedSlotIsListedAsSuchAndIsNotLoaded)
{
    for (int32_t t = 0; t < 100; t++) tick();
    ASSERT_EQ(saveslot(1), 0);
    ASSERT_EQ(saveslot(2), 0);
    std::vector<uint8_t> bad = readfile("save0002.gam");
    ASSERT_GT(bad.size(), 1000u);
    bad[bad.size() / 2] ^= 0x55;
    writefile("save0002.gam", bad);
    writefile("save0005.gam", readfile("cinderholt.map"));  // no save at all
    for (int32_t t = 0; t < 20; t++) tick();
    const uint32_t now = gamestatehash();

    quickslot = 0;
    openmenu(menupage::main);
    keys({SC_DOWN, SC_ENTER});
    ASSERT_EQ(menuat, menupage::load);
    EXPECT_EQ(slots[1].state, slotstate::game);
    EXPECT_STREQ(slots[1].board, "cinderholt.map");
    EXPECT_EQ(strlen(slots[1].when), 16u) << slots[1].when;  // YYYY-MM-DD HH:MM
    EXPECT_EQ(slots[2].state, slotstate::damaged);
    EXPECT_EQ(slots[5].state, slotstate::damaged);
    for (int32_t s : {0, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(slots[s].state, slotstate::empty) << s;
    char row[64];
    menurowtext(menupage::load, 2, row, sizeof row);
    EXPECT_NE(strstr(row, "damaged"), nullptr) << row;
    menurowtext(menupage::load, 1, row, sizeof row);
    EXPECT_NE(strstr(row, "cinderholt.map"), nullptr) << row;

    // Enter on the damaged slot and on an empty one: the page stays, the
    // game is as it was.
    keys({SC_DOWN, SC_DOWN, SC_ENTER});
    EXPECT_EQ(menuat, menupage::load);
    keys({SC_DOWN, SC_ENTER});
    EXPECT_EQ(menuat, menupage::load);
    EXPECT_EQ(gamestatehash(), now);
    EXPECT_EQ(quickslot, 0);
    // And a direct load of it is refused as well.
    EXPECT_EQ(loadslot(2), -1);
    EXPECT_STREQ((const char *)getmessage, "Saved game could not be loaded.");
    EXPECT_EQ(gamestatehash(), now);
    closemenu();
}

}  // namespace
