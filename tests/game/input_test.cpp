// The input sample: speeds that accumulate and decay, their limits, the
// strafe modifier, the button bits, the mouse, screen tilt, the chase camera
// key, the chat line with its Backspace repeat, and the second local player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/config.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "platform/sdl_driver.h"

namespace {

// Samples with the given keys held; returns the record of each sample.
std::vector<input> sample(std::initializer_list<uint8_t> held, int32_t n)
{
    for (uint8_t k : held) keystatus[k] = 1;
    std::vector<input> got;
    for (int32_t i = 0; i < n; i++) {
        getinput();
        got.push_back(loc);
    }
    for (uint8_t k : held) keystatus[k] = 0;
    return got;
}

std::vector<int32_t> field(const std::vector<input> &r, int8_t input::*f)
{
    std::vector<int32_t> v;
    for (const input &i : r) v.push_back(i.*f);
    return v;
}

TEST(GetInput, HeldKeysAccumulateToTheirLimitsAndDecayWhenReleased)
{
    struct movecase {
        const char *what;
        uint8_t key;
        int8_t input::*f;
        std::vector<int32_t> held, released;
    };
    const movecase cases[] = {
        {"forward", 0xc8, &input::fvel, {18, 36, 54, 72, 90, 108, 119, 119}, {115, 109, 103}},
        {"backward", 0xd0, &input::fvel, {-18, -36, -54, -72, -90, -108, -120, -120}, {-116, -110, -104}},
        // Turning keys settle below the record's turn limit (+48 - 36 a sample).
        {"turn left", 0xcb, &input::avel, {-12, -24, -36, -48, -60, -72, -84, -92, -92}, {-56, -20, 0}},
        {"turn right", 0xcd, &input::avel, {12, 24, 36, 48, 60, 72, 84, 91, 91}, {55, 19, 0}},
        {"strafe left", 0x33, &input::svel, {18, 36, 54, 72, 90, 108, 119, 119}, {115, 109}},
        {"strafe right", 0x34, &input::svel, {-18, -36, -54, -72, -90, -108, -120, -120}, {-116, -110}},
    };
    for (const movecase &c : cases) {
        SCOPED_TRACE(c.what);
        fvel = svel = avel = 0;
        EXPECT_EQ(field(sample({c.key}, (int32_t)c.held.size()), c.f), c.held);
        EXPECT_EQ(field(sample({}, (int32_t)c.released.size()), c.f), c.released);
    }
}

TEST(GetInput, StrafeModifierTurnsTurningKeysIntoStrafing)
{
    auto r = sample({keys[5], keys[2]}, 3);
    EXPECT_EQ(field(r, &input::svel), (std::vector<int32_t>{18, 36, 54}));
    EXPECT_EQ(field(r, &input::avel), (std::vector<int32_t>{0, 0, 0}));
    r = sample({keys[5], keys[3]}, 1);
    EXPECT_EQ(r[0].svel, 24);  // 54 - 24, then the decay of 6
}

TEST(GetInput, KeyBits)
{
    struct bitcase {
        const char *what;
        uint8_t key;
        uint16_t bits;
    };
    const bitcase cases[] = {
        {"A jumps", 0x1e, 1},
        {"Z crouches", 0x2c, 2},
        {"page down looks down", 0xd1, 8},
        {"page up looks up", 0xc9, 4},
        {"= zooms", 0x0d, 16},
        {"- zooms", 0x0c, 32},
        {"left shift runs", 0x2a, 256},
        {"M asks for the master", 0x32, 512},
        {"space opens", 0x39, 1024},
        {"left ctrl fires", 0x1d, 2048},
        {"keypad enter maps", 0x9c, 4096},
        {"nothing else", 0x10, 0},
    };
    for (const bitcase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sample({c.key}, 1)[0].bits, c.bits);
    }
    // Use, fire and map count only a table entry of exactly 1.
    keystatus[0x39] = 4;
    keystatus[0x1d] = 4;
    keystatus[0x9c] = 4;
    EXPECT_EQ(sample({}, 1)[0].bits, 0);
}

TEST(GetInput, AlwaysRunRunsUnlessTheRunKeyIsHeld)
{
    cfgalwaysrun = 1;
    EXPECT_EQ(sample({}, 1)[0].bits, RUNBIT);
    EXPECT_EQ(sample({keys[KEY_RUN]}, 1)[0].bits, 0);
    EXPECT_EQ(sample({keys[KEY_JUMP]}, 1)[0].bits, RUNBIT | JUMPBIT);
    cfgalwaysrun = 0;
}

TEST(GetInput, WeaponKeysSelectTheHighestAndStay)
{
    keystatus[4] = keystatus[6] = 1;  // keys 3 and 5
    getinput();
    EXPECT_EQ(locselectedgun, 4);
    EXPECT_EQ(loc.bits, 4 << 13);
    EXPECT_EQ(keystatus[6], 0);
    EXPECT_EQ(keystatus[4], 1);  // the lower one waits for the next sample
    getinput();
    EXPECT_EQ(locselectedgun, 2);
    getinput();
    EXPECT_EQ(loc.bits, 2 << 13);
}

TEST(GetInput, MouseAddsEightPerUnitOnTopOfTheKeys)
{
    moustat = 1;
    mouse_relative_x = 1;   // read as 4 units
    mouse_relative_y = -2;  // -8 units: forward
    keystatus[0xcd] = 1;
    getinput();
    EXPECT_EQ(loc.avel, 12 + 32);
    EXPECT_EQ(loc.fvel, 64);
    // The sum is limited to the full signed byte.
    mouse_relative_x = 100;
    getinput();
    EXPECT_EQ(loc.avel, 127);
    mouse_relative_x = -100;
    getinput();
    EXPECT_EQ(loc.avel, -128);
}

// With mouse look the vertical motion tilts the view instead of walking,
// inverted on request, scaled by the sensitivity, with no slow motion lost.
TEST(GetInput, MouseLookTiltsInsteadOfWalking)
{
    moustat = 1;
    mouselook = 1;
    mouse_relative_y = -2;  // forward: looks up
    getinput();
    EXPECT_EQ(loc.fvel, 0);
    EXPECT_EQ(loc.horz, 4);
    mouseinvert = 1;
    mouse_relative_y = -2;
    getinput();
    EXPECT_EQ(loc.horz, -4);
    mouseinvert = 0;
    // A slow mouse at 30 %: 9/16 of a step a sample, 9 steps in 16 samples.
    mousesens = 30;
    int32_t sum = 0;
    for (int32_t i = 0; i < 16; i++) {
        mouse_relative_y = -1;
        getinput();
        sum += loc.horz;
    }
    EXPECT_EQ(sum, 9);
    mousesens = 100;
    mouselook = 0;
    mouse_relative_y = -2;
    getinput();
    EXPECT_EQ(loc.horz, 0);
    EXPECT_EQ(loc.fvel, 64);
    mouse_relative_y = 0;
    moustat = 0;
}

TEST(GetInput, MouseButtonsFireAndOpenOnlyWhenNewlyPressed)
{
    moustat = 1;
    struct step {
        uint16_t buttons;
        uint16_t bits;
    };
    const step steps[] = {{1, 2048}, {1, 0}, {0, 0}, {2, 1024}, {2, 0}, {4, 1024}};
    for (const step &s : steps) {
        mouse_buttons = s.buttons;
        getinput();
        EXPECT_EQ(loc.bits, s.bits) << "buttons " << s.buttons;
    }
    // With weapon 1 a held left button fires on every sample.
    locselectedgun = 1;
    mouse_buttons = 1;
    for (int32_t i = 0; i < 3; i++) {
        getinput();
        EXPECT_EQ(loc.bits & 2048, 2048) << "sample " << i;
    }
}

// While the menu is open (a network game goes on under it) the mouse
// chooses nothing in the game: no turn, walk, look or button.
TEST(GetInput, TheMouseIsTheMenusWhileItIsOpen)
{
    moustat = 1;
    openmenu(menupage::main);
    for (const int32_t look : {0, 1}) {
        mouselook = look;
        mouse_relative_x = 20;
        mouse_relative_y = -20;
        mouse_buttons = 3;
        getinput();
        EXPECT_EQ(loc.avel, 0) << "look " << look;
        EXPECT_EQ(loc.fvel, 0) << "look " << look;
        EXPECT_EQ(loc.horz, 0) << "look " << look;
        EXPECT_EQ(loc.bits & (1024 | 2048), 0) << "look " << look;
    }
    closemenu();
    mouselook = 0;
    mouse_buttons = 0;
    mouse_relative_x = 1;  // read as 4 units
    getinput();
    EXPECT_EQ(loc.avel, 32) << "the mouse turns again once the menu is closed";
    mouse_relative_x = mouse_relative_y = 0;
    moustat = 0;
}

TEST(GetInput, ScreenTiltStepsBackToLevel)
{
    keystatus[0x1a] = 1;
    getinput();
    EXPECT_EQ(screentilt, 6);  // +12, then six steps back
    keystatus[0x1a] = 0;
    getinput();
    EXPECT_EQ(screentilt, 0);
    keystatus[0x1b] = keystatus[0x2a] = 1;  // shift doubles
    getinput();
    // -24 is below 1024, so the first step goes further down (-25, kept as
    // 2023); from there the value is above 1024 and climbs toward 2048.
    EXPECT_EQ(screentilt, 2028);
    keystatus[0x1b] = keystatus[0x2a] = 0;
    keystatus[0x28] = 1;  // apostrophe: on its side
    getinput();
    EXPECT_EQ(screentilt, 1536);
    keystatus[0x28] = 0;
    getinput();
    EXPECT_EQ(screentilt, 1542);
    screentilt = 1024;  // upside down stays
    getinput();
    EXPECT_EQ(screentilt, 1024);
}

TEST(GetInput, VTogglesTheChaseCamera)
{
    EXPECT_EQ(cameradist, -1);
    keystatus[0x2f] = 1;
    cameraang = 77;
    getinput();
    EXPECT_EQ(cameradist, 0);
    EXPECT_EQ(cameraang, 0);
    EXPECT_EQ(keystatus[0x2f], 0);
    keystatus[0x2f] = 1;
    getinput();
    EXPECT_EQ(cameradist, -1);
}

void press(uint8_t k)
{
    keystatus[k] = 1;
    keyfifo[keyfifoend] = k;
    keyfifo[(keyfifoend + 1) & 63] = 1;
    keyfifoend = (uint8_t)((keyfifoend + 2) & 63);
}

void release(uint8_t k)
{
    keystatus[k] = 0;
    keyfifo[keyfifoend] = k;
    keyfifo[(keyfifoend + 1) & 63] = 0;
    keyfifoend = (uint8_t)((keyfifoend + 2) & 63);
}

std::string typed() { return std::string((const char *)typemessage, typemessageleng); }

TEST(GetInput, ChatLineTypesThroughTheKeyFifo)
{
    press(0x1e);  // queued before typing starts: discarded
    keystatus[0x1e] = 0;
    keystatus[keys[18]] = 1;
    getinput();
    EXPECT_EQ(typemode, 1);
    EXPECT_EQ(keystatus[keys[18]], 0);

    press(0x23);  // h
    release(0x23);
    press(0x2a);  // shift
    press(0x17);  // I
    release(0x17);
    release(0x2a);
    press(0x02);  // 1: typed, not a weapon choice
    release(0x02);
    press(0x3b);  // F1 types nothing
    getinput();
    EXPECT_EQ(typed(), "hi1");  // shift is read from the table at consumption time
    EXPECT_EQ(locselectedgun, 0);
    EXPECT_EQ(typemode, 1);

    press(0x0e);  // backspace
    getinput();
    EXPECT_EQ(typed(), "hi");

    press(0x1c);  // enter sends (to nobody here) and ends
    getinput();
    EXPECT_EQ(typemode, 0);
    EXPECT_EQ(typemessageleng, 0);
    EXPECT_EQ(keystatus[0x1c], 0);
}

TEST(GetInput, ShiftedCharacters)
{
    typemode = 1;
    keystatus[0x36] = 1;
    press(0x17);
    press(0x02);
    getinput();
    EXPECT_EQ(typed(), "I!");
}

TEST(GetInput, HeldBackspaceDeletesOnceThenWaitsNineSamplesThenRepeats)
{
    typemode = 1;
    const char *text = "abcdefghijklmn";
    for (int32_t i = 0; text[i]; i++) typemessage[i] = (uint8_t)text[i];
    typemessageleng = 14;
    press(0x0e);
    std::vector<int32_t> lengths;
    for (int32_t i = 0; i < 13; i++) {
        getinput();
        lengths.push_back(typemessageleng);
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 12, 11, 10}));
}

TEST(GetInput, BackspaceOnAnEmptyLineOrTabEndsTyping)
{
    typemode = 1;
    press(0x0e);
    getinput();
    EXPECT_EQ(typemode, 0);

    typemode = 1;
    keystatus[0x0e] = 0;
    press(0x0f);
    getinput();
    EXPECT_EQ(typemode, 0);
    EXPECT_EQ(keystatus[0x0f], 0);
}

TEST(GetInput, WhileTypingMovementStillWorksButViewAndMapKeysDoNot)
{
    typemode = 1;
    keystatus[0xc8] = 1;
    keystatus[0x9c] = 1;
    keystatus[0x32] = 1;
    keystatus[0x19] = 1;
    keystatus[0x05] = 1;
    uint8_t para = parallaxtype;
    getinput();
    EXPECT_EQ(loc.fvel, 18);
    EXPECT_EQ(loc.bits & (4096 | 512), 0);
    EXPECT_EQ(parallaxtype, para);
    EXPECT_EQ(locselectedgun, 0);
}

TEST(GetInput, LongMessageStopsAt159Characters)
{
    typemode = 1;
    typemessageleng = 158;
    press(0x1e);
    release(0x1e);
    press(0x1e);
    getinput();
    EXPECT_EQ(typemessageleng, 159);
}

TEST(GetInput, ParallaxAndVisibilityKeys)
{
    parallaxtype = 1;
    keystatus[0x19] = 1;
    getinput();
    EXPECT_EQ(parallaxtype, 2);
    keystatus[0x19] = 1;
    getinput();
    EXPECT_EQ(parallaxtype, 0);

    visibility = 16000;
    keystatus[0x38] = keystatus[0x4a] = 1;
    getinput();
    EXPECT_EQ(visibility, 16384);
    keystatus[0x4a] = 0;
    keystatus[0x4e] = 1;
    visibility = 130;
    getinput();
    EXPECT_EQ(visibility, 128);
    keystatus[0x38] = 0;  // without Alt nothing changes
    getinput();
    EXPECT_EQ(visibility, 128);
}

TEST(GetInput, SecondLocalPlayerUsesTheKeypad)
{
    numplayers = 2;
    connectpoint2[0] = 1;
    connectpoint2[1] = -1;
    keystatus[0x48] = 1;  // keypad 8
    keystatus[0x4b] = 1;  // keypad 4 turns left
    getinput();
    EXPECT_EQ(loc2.fvel, 18);
    EXPECT_EQ(loc2.avel, -12);
    EXPECT_EQ(loc.fvel, 0);
    keystatus[0x4f] = 1;  // keypad 1: keypad 4 strafes instead
    getinput();
    EXPECT_EQ(loc2.svel, 18);
    EXPECT_EQ(loc2.avel, 0);  // no turning now: -12 decays to 0
    // In a network game the keypad is nobody's.
    option[4] = 2;
    fvel2 = 0;
    getinput();
    EXPECT_EQ(fvel2, 0);
}

TEST(GetInput, NextViewKeyCyclesThePlayerShown)
{
    numplayers = 2;
    connectpoint2[0] = 1;
    connectpoint2[1] = -1;
    keystatus[keys[15]] = 1;
    getinput();
    EXPECT_EQ(screenpeek, 1);
    keystatus[keys[15]] = 1;
    getinput();
    EXPECT_EQ(screenpeek, 0);
}

}  // namespace
