// Keys: SDL symbols to set-1 scan code bytes as the game's keyhandler sees
// them, with the prefix of extended keys, the Shift+Return substitute and
// the two combinations the layer keeps for itself. This suite is its own
// game: its keyhandler records every byte.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"
#include "platform_fixture.h"

// Plays keys into the null driver and compares the bytes that come out at keyhandler with the
// expected scan codes. null_injectkey only queues an event; _handle_events, _nextpage or _idle
// takes it from the queue, and keyhandler then appends each byte to this vector. press and release
// empty it first, so their result belongs to one event, while the tests of waiting events inject
// and pump by hand.
static std::vector<uint8_t> bytes;

// Runs once for each byte, not once for each key: an extended key causes two calls, first for 0xE0
// and then for the code.
void keyhandler() { bytes.push_back(_readlastkeyhit()); }
// The increment is atomic, but relaxed order makes no promise about other memory; that is enough
// for a plain count.
void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }
void faketimerhandler() {}

// Queues one key-down and pumps at once. An empty result means that the key was dropped or kept by
// the layer. Events still queued from before would be delivered in the same pump and end up in the
// result, so the queue has to be empty on entry.
static std::vector<uint8_t> press(int32_t sym, uint32_t mod = 0)
{
    bytes.clear();
    null_injectkey(sym, true, mod);
    _handle_events();
    return bytes;
}

// The counterpart for key-up. mod is the modifier state at the release, which may differ from that
// at the press.
static std::vector<uint8_t> release(int32_t sym, uint32_t mod = 0)
{
    bytes.clear();
    null_injectkey(sym, false, mod);
    _handle_events();
    return bytes;
}

TEST(Keys, TranslationOfEveryKeyTheGameUses)
{
    _platform_init(0, nullptr, "t", "t");
    struct {
        int32_t sym;
        // The low byte is the scan code; a high byte of 0xE0 marks an extended key, which is sent
        // as two bytes.
        uint32_t code;
        const char *what;
    } keys[] = {
        {27, 1, "Escape"},
        {49, 2, "1"},
        {57, 10, "9"},
        {48, 11, "0"},
        {45, 12, "minus"},
        {61, 13, "equals"},
        {8, 14, "Backspace"},
        {9, 15, "Tab"},
        {113, 16, "q"},
        {119, 17, "w"},
        {114, 19, "r"},
        {112, 25, "p"},
        {91, 26, "["},
        {93, 27, "]"},
        {13, 28, "Return"},
        {306, 29, "left Ctrl"},
        {97, 30, "a"},
        {115, 31, "s"},
        {100, 32, "d"},
        {103, 34, "g"},
        {108, 38, "l"},
        {59, 39, ";"},
        {39, 40, "'"},
        {96, 41, "`"},
        {304, 42, "left Shift"},
        {92, 43, "backslash"},
        {122, 44, "z"},
        {109, 50, "m"},
        {44, 51, ","},
        {46, 52, "."},
        {47, 53, "/"},
        {303, 54, "right Shift"},
        {268, 55, "keypad *"},
        {308, 56, "left Alt"},
        {32, 57, "Space"},
        {301, 58, "Caps Lock"},
        {282, 59, "F1"},
        {291, 68, "F10"},
        {300, 69, "Num Lock"},
        {302, 70, "Scroll Lock"},
        {263, 71, "keypad 7"},
        {264, 72, "keypad 8"},
        {265, 73, "keypad 9"},
        {269, 74, "keypad -"},
        {260, 75, "keypad 4"},
        {261, 76, "keypad 5"},
        {262, 77, "keypad 6"},
        {270, 78, "keypad +"},
        {257, 79, "keypad 1"},
        {258, 80, "keypad 2"},
        {259, 81, "keypad 3"},
        {256, 82, "keypad 0"},
        {266, 83, "keypad ."},
        {292, 87, "F11"},
        {293, 88, "F12"},
        {19, 89, "Pause"},
        {38, 112, "&"},
        {34, 113, "\""},
        {40, 114, "("},
        {33, 115, "!"},
        {94, 116, "^"},
        {36, 117, "$"},
        {160, 118, "world 0"},
        {165, 123, "world 5"},
        {41, 124, ")"},
        {58, 125, ":"},
        {60, 126, "<"},
        {50, 3, "2"},
        {51, 4, "3"},
        {52, 5, "4"},
        {53, 6, "5"},
        {54, 7, "6"},
        {55, 8, "7"},
        {56, 9, "8"},
        {101, 18, "e"},
        {116, 20, "t"},
        {121, 21, "y"},
        {117, 22, "u"},
        {105, 23, "i"},
        {111, 24, "o"},
        {102, 33, "f"},
        {104, 35, "h"},
        {106, 36, "j"},
        {107, 37, "k"},
        {120, 45, "x"},
        {99, 46, "c"},
        {118, 47, "v"},
        {98, 48, "b"},
        {110, 49, "n"},
        {283, 60, "F2"},
        {286, 63, "F5"},
        {290, 67, "F9"},
        {271, 0xE01C, "keypad Enter"},
        {305, 0xE01D, "right Ctrl"},
        {267, 0xE035, "keypad /"},
        {316, 0xE037, "Print"},
        {317, 0xE037, "SysRq"},
        {307, 0xE038, "right Alt"},
        {278, 0xE047, "Home"},
        {273, 0xE048, "Up"},
        {280, 0xE049, "Page Up"},
        {276, 0xE04B, "Left"},
        {275, 0xE04D, "Right"},
        {279, 0xE04F, "End"},
        {274, 0xE050, "Down"},
        {281, 0xE051, "Page Down"},
        {277, 0xE052, "Insert"},
        {127, 0xE053, "Delete"},
    };
    // The symbols here run from 8 to 317, so each can index scancodes directly. Every key is
    // pressed and released before the next, so no key stays down to influence a later one.
    for (const auto &k : keys) {
        EXPECT_EQ(scancodes[k.sym], k.code) << k.what;
        std::vector<uint8_t> want;
        // For Up, 0xE048, this gives E0 48 on the press; for Escape, 1, there is no prefix and a
        // single byte remains.
        if (k.code > 0xFF) want.push_back(0xE0);
        want.push_back((uint8_t)(k.code & 0xFF));
        EXPECT_EQ(press(k.sym), want) << k.what;
        // A release is the press code plus 128, added to the last byte only, so Up ends with E0
        // C8. The largest low byte in the table is 126, which gives 254 and still fits.
        want.back() = (uint8_t)(want.back() + 128);
        EXPECT_EQ(release(k.sym), want) << k.what;
    }
    // Symbols outside the table (or outside SDL's range) are dropped.
    for (int32_t sym : {0, 1, 12, 128, 255, 272, 309, 313, 322, 323, 5000, -1}) {
        // The values cover gaps between known keys, such as 12 and 272, and both sides of the
        // range. -1 and 5000 must be refused before they are used as an index, or the lookup would
        // read outside the table.
        EXPECT_TRUE(press(sym).empty()) << sym;
        EXPECT_TRUE(release(sym).empty()) << sym;
    }
}

TEST(Keys, UpArrowIsPrefixedBothWays)
{
    _platform_init(0, nullptr, "t", "t");
    EXPECT_EQ(press(273), (std::vector<uint8_t>{0xE0, 0x48}));
    // lastkey holds the code and not the prefix, since the code is the last byte delivered.
    EXPECT_EQ(lastkey, 0x48u);
    EXPECT_EQ(release(273), (std::vector<uint8_t>{0xE0, 0xC8}));
}

TEST(Keys, ShiftReturnIsKeypadEnterUntilItsRelease)
{
    _platform_init(0, nullptr, "t", "t");
    // Return is 0x1C, and keypad Enter is the same code behind 0xE0, so the substitute differs
    // only by the prefix.
    EXPECT_EQ(press(13, KEYMOD_LSHIFT), (std::vector<uint8_t>{0xE0, 0x1C}));
    // The release matches the press even with Shift already up.
    EXPECT_EQ(release(13), (std::vector<uint8_t>{0xE0, 0x9C}));
    EXPECT_EQ(press(13), (std::vector<uint8_t>{0x1C}));
    // What was sent at the press decides, not Shift at the release. An E0 9C here would release a
    // key the game never saw go down and leave Return held.
    EXPECT_EQ(release(13, KEYMOD_RSHIFT), (std::vector<uint8_t>{0x9C})) << "no substitute was pressed";
    EXPECT_EQ(press(13, KEYMOD_RSHIFT), (std::vector<uint8_t>{0xE0, 0x1C}));
}

TEST(Keys, CtrlGFlipsTheGrabAndGoesNoFurther)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    // Setting a mode has grabbed the mouse. The two flips below count on that start: 1 to 0, then
    // back to 1.
    ASSERT_EQ(mouse_grabbed, 1);
    EXPECT_TRUE(press(103, KEYMOD_RCTRL).empty());
    EXPECT_EQ(mouse_grabbed, 0);
    EXPECT_FALSE(null_grabbed());
    EXPECT_TRUE(press(103, KEYMOD_LCTRL).empty());
    EXPECT_EQ(mouse_grabbed, 1);
    EXPECT_TRUE(null_grabbed());
    EXPECT_EQ(press(103), (std::vector<uint8_t>{34})) << "G alone is a key";
}

TEST(Keys, AltEnterTogglesFullScreenAndGoesNoFurther)
{
    const testkit::scratchdir here(testkit::enter);
    // The toggle works in place here, so the flags change without a new mode being set.
    null_settoggle(true, true);
    initwithlog();
    _setgamemode(1, 320, 200);
    const uint32_t flags = sdl_flags;
    EXPECT_TRUE(press(13, KEYMOD_LALT).empty());
    EXPECT_EQ(sdl_flags, flags ^ VIDEOFLAG_FULLSCREEN);
    // Keypad Enter with right Alt counts as well. This second toggle flips the same bit again and
    // so restores the flags.
    EXPECT_TRUE(press(271, KEYMOD_RALT).empty());
    EXPECT_EQ(sdl_flags, flags);
    EXPECT_TRUE(logged("SDL_WM_ToggleFullScreen() seems to work on this system."));
}

TEST(Keys, EventsWaitUntilTheLayerPumps)
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 320, 200);
    bytes.clear();
    null_injectkey(27, true);
    EXPECT_TRUE(bytes.empty());
    // Showing a page pumps the queue, and so does _idle below when there is a surface. The second
    // pump adds 129, the release of Escape: 1 + 128.
    _nextpage();
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1}));
    null_injectkey(27, false);
    _idle();
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 129}));
}

TEST(Keys, IdleWithoutASurfaceLeavesEventsQueued)
{
    _platform_init(0, nullptr, "t", "t");
    null_injectkey(27, true);
    // Taken just before _idle, so that the difference is the wait alone.
    const uint32_t t = getticks();
    _idle();
    EXPECT_EQ(null_pendingevents(), 1);
    EXPECT_EQ(getticks(), t + 1) << "idling waits 1 ms";
}

TEST(EventsDeath, QuitRequestEndsTheProgram)
{
    _platform_init(0, nullptr, "t", "t");
    null_injectquit();
    // The exit happens in the child process of the death test, so the remaining tests still run.
    EXPECT_EXIT(_handle_events(), testing::ExitedWithCode(0), "");
}
