// The save slots: "save0000.gam" ... "save0009.gam" in the folder the game
// plays in, each a saved game in the one file format. Ctrl+S and Ctrl+L
// save into and load from the quick slot: slot 0 at start, then the slot
// the menu last saved into or loaded from.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t NUMSAVESLOTS = 10;

extern int32_t quickslot;

// "save%04d.gam" of the slot.
void slotname(int32_t slot, char *buf, size_t n);
// Save into, or load from, a slot (0..NUMSAVESLOTS-1): 0 when done, -1
// otherwise, with the message line saying so. Either makes the slot the
// quick slot when it succeeds.
int32_t saveslot(int32_t slot);
int32_t loadslot(int32_t slot);

enum class slotstate : uint8_t { empty, damaged, game };

struct slotinfo {
    slotstate state;
    char board[80];  // the board the game was saved on
    char when[20];   // the file's time, "YYYY-MM-DD HH:MM" (local time)
};
// What a slot holds, read and checked as a load would (a slot that a load
// would refuse is damaged), without changing the game.
void readslotinfo(int32_t slot, slotinfo &info);
