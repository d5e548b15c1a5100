// The game's key handler: key table and key fifo from raw scan-code bytes,
// extended keys, auto-repeat, presses of keys already down, and the ring's
// wrap-around.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

using pairs = std::vector<std::pair<int, int>>;

void feed(const std::vector<uint8_t> &bytes)
{
    for (uint8_t b : bytes) {
        lastkey = b;
        keyhandler();
    }
}

// The pairs between the read and the write index, consumed.
pairs drain()
{
    pairs got;
    while (keyfifoplc != keyfifoend) {
        got.push_back({keyfifo[keyfifoplc], keyfifo[(keyfifoplc + 1) & 63]});
        keyfifoplc = (uint8_t)((keyfifoplc + 2) & 63);
    }
    return got;
}

struct keycase {
    const char *what;
    std::vector<uint8_t> bytes;
    pairs fifo;
    std::vector<std::pair<int, int>> status;  // (index, value) afterwards
};

TEST(KeyHandler, BytesBecomeKeyTableAndFifo)
{
    const keycase cases[] = {
        {"up arrow pressed", {0xe0, 0x48}, {{200, 1}}, {{200, 1}, {0x48, 0}}},
        {"up arrow pressed and released", {0xe0, 0x48, 0xe0, 0xc8}, {{200, 1}, {200, 0}}, {{200, 0}}},
        {"left shift", {0x2a}, {{42, 1}}, {{42, 1}}},
        {"keypad enter", {0xe0, 0x1c}, {{156, 1}}, {{156, 1}, {28, 0}}},
        {"auto-repeat byte ignored", {0x1e, 0x1e, 0x1e}, {{0x1e, 1}}, {{0x1e, 1}}},
        {"press of a held key adds nothing", {0x1e, 0x1f, 0x1e}, {{0x1e, 1}, {0x1f, 1}}, {{0x1e, 1}, {0x1f, 1}}},
        {"extended repeat adds nothing", {0xe0, 0x48, 0xe0, 0x48}, {{200, 1}}, {{200, 1}}},
        {"release without press still queued", {0x9e}, {{0x1e, 0}}, {{0x1e, 0}}},
        {"release then press again", {0x1e, 0x9e, 0x1e}, {{0x1e, 1}, {0x1e, 0}, {0x1e, 1}}, {{0x1e, 1}}},
        {"prefix applies to one byte only", {0xe0, 0x48, 0x1e}, {{200, 1}, {0x1e, 1}}, {{200, 1}, {0x1e, 1}}},
        {"e1 prefix is extended too", {0xe1, 0x1d}, {{157, 1}}, {{157, 1}}},
    };
    for (const keycase &c : cases) {
        SCOPED_TRACE(c.what);
        _initkeys();
        readch = oldreadch = extended = 0;
        feed(c.bytes);
        EXPECT_EQ(drain(), c.fifo);
        for (auto [k, v] : c.status) EXPECT_EQ(keystatus[k], v) << "keystatus[" << k << "]";
        EXPECT_EQ(extended, 0);
    }
}

TEST(KeyHandler, RingHoldsThirtyTwoPairsAndOverwritesTheOldest)
{
    _initkeys();
    // 33 events on alternating keys, none read: 2 x 33 bytes into 64.
    for (int32_t i = 0; i < 33; i++) feed({(uint8_t)(i & 1 ? 0x9e : 0x1e)});
    EXPECT_EQ(keyfifoend, 2);
    EXPECT_EQ(keyfifoplc, 0);
    // Slot 0 held the first press of A; it now holds the 33rd event, which
    // is again a press.
    EXPECT_EQ(keyfifo[0], 0x1e);
    EXPECT_EQ(keyfifo[1], 1);
    // The reader sees the ring as holding only the newest pair.
    EXPECT_EQ(drain(), (pairs{{0x1e, 1}}));
}

TEST(KeyHandler, InitKeysClearsTableAndFifo)
{
    feed({0x1e, 0xe0, 0x48});
    _initkeys();
    EXPECT_EQ(keyfifoplc, 0);
    EXPECT_EQ(keyfifoend, 0);
    EXPECT_EQ(keystatus[0x1e], 0);
    EXPECT_EQ(keystatus[200], 0);
}

}  // namespace
