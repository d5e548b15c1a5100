// A saved game in memory: the values of every saved row of the game's
// state (game/save/gamestate.h), in the row's type, in the host's order. Saving
// copies the game into it and writes it out; loading reads a file into it,
// checks it, and only then copies it into the game, so a damaged file
// changes nothing.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/save/gamestate.h"

struct savestate {
    alignas(4) uint8_t bytes[STAGEDBYTES];
    // The layout the file came in (a state the game made: the current one).
    int32_t layout;

    uint8_t *of(const staterow &r) { return bytes + r.at; }
    const uint8_t *of(const staterow &r) const { return bytes + r.at; }
    // The k-th value of an integer row.
    int32_t value(const staterow &r, int32_t k) const { return valueat(r.type, of(r) + k * valuebytes(r.type)); }
    // The elements of r in use: its count (less the row's first element)
    // kept inside the row, or all of them.
    int32_t inuse(const staterow &r) const
    {
        return r.countrow < 0 ? r.elements : within(value(gamestate[(size_t)r.countrow], 0) - r.first, r.elements);
    }

    // The saved copy of a value the game copies as it is, by the game's
    // own name: s[numsectors], s[sprite][k], s[warpsectorlist[3]]. A value
    // no such row holds ends the program.
    template <class T>
    T &operator[](T &v)
    {
        return *static_cast<T *>(place(&v, sizeof v));
    }
    template <class T>
    const T &operator[](T &v) const
    {
        return *static_cast<const T *>(const_cast<savestate *>(this)->place(&v, sizeof v));
    }
    // The animation list as the file keeps it, the offsets of what it moves.
    using animoffsets = int32_t[MAXANIMATES];
    animoffsets &operator[](int32_t *(&v)[MAXANIMATES]);
    const animoffsets &operator[](int32_t *(&v)[MAXANIMATES]) const;
    // The count of warp sectors the fixed streams keep.
    int16_t &fixedwarps();
    int16_t fixedwarps() const;

private:
    void *place(const void *game, size_t n);
};

// The whole game into s, and s into the game.
void capturesave(savestate &s);
void restoresave(const savestate &s);
// Writes s as the file's streams in the current layout, the check value
// over every byte before it read back from path (the file fil writes);
// false when a write failed. plain writes the fixed streams only, the
// layout other programs read.
bool writesave(const savestate &s, FILE *fil, const char *path, bool plain = false);
// Reads the streams of an open file into s; false when one is missing, cut
// short or not well formed, the layout is none this build knows, or the
// check value disagrees. s.layout says which layout the file has. What
// that layout does not hold is taken from the running game (a load leaves
// it as it is), but for the whole count of warp sectors, which the earlier
// layouts keep in the fixed streams' count.
bool readsave(savestate &s, int32_t fil);
// readsave's last step: what s.layout does not hold, from the game.
void completesave(savestate &s);
// What a save holds as its streams hold it, back to back and uncompressed:
// every value little-endian at its width in the file, records packed as in
// the file, the rows the file keeps only so far (sectors, walls, mirrors)
// at their count, then the move count and the warp streams of the current
// layout (no layout number, no check value). For changing what a save
// holds and writing it again well formed (the fuzz target does).
// unpacksave reads bytes past n as 0, and keeps a count outside its table
// as it is, reading no more records than the table holds: writesave
// writes it so, and a load refuses it.
std::vector<uint8_t> packsave(const savestate &s);
void unpacksave(savestate &s, const uint8_t *b, size_t n);
// True when every count lies inside its table and every index and list
// link of s is one the game can follow: each row's test in the list.
bool checksave(const savestate &s);
