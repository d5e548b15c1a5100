// Saved games: "save0000.gam" in the private folder, through loadgame over
// the default board. A save it takes must be playable: a few ticks run on
// it, and the game is then put back to the save the game itself wrote at
// start, so that every input meets the same game. A save it refuses must
// leave the game as it was.
//
// The first byte of the input says what the rest is:
// - bit 0 clear: the file itself, as the reader and the stream decoder
//   meet it;
// - bit 0 set: changes to what a save of the game holds (bit 2: at start,
//   or after some play), written as a well-formed file (bit 1: of the plain
//   layout, else of the current one with its check value), so that the
//   load's own check and the ticks after it meet whatever a file can hold.
//   Then come 5 bytes of input for the ticks (fvel, svel, avel, bits low
//   and high) and the changes, each a 3-byte little-endian offset into the
//   uncompressed contents (taken modulo their size), a length, and that
//   many bytes put there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "fuzz/gamesetup.h"
#include "game/game.h"
#include "game/save/savestate.h"
#include "game/save/statehash.h"

namespace {

constexpr uint8_t WRAPPED = 1, PLAIN = 2, PLAYED = 4;
constexpr int32_t TICKS = 8;

std::vector<uint8_t> pristine;
std::vector<uint8_t> contents[2];  // at start, after play
savestate state;
// The game's hash after the last load of its own save: a file refused
// must leave it so.
uint32_t resting;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "savegame: %s\n", what);
    std::abort();
}

void writestate(bool plain)
{
    FILE *f = std::fopen("save0000.gam", "wb");
    const bool ok = f != nullptr && writesave(state, f, "save0000.gam", plain);
    if (f == nullptr || std::fclose(f) != 0 || !ok) fail("cannot write the file");
}

// Some play from the start: walking, turning, using, jumping and every
// weapon, so that the played save holds shots in flight and things moving.
void play()
{
    input in{};
    for (int32_t t = 0; t < 400; t++) {
        in.fvel = (int8_t)((t / 50) % 3 == 2 ? -60 : 90);
        in.svel = (int8_t)((t / 70) % 2 ? 30 : 0);
        in.avel = (int8_t)((t / 25) % 4 == 1 ? 40 : 0);
        in.bits = (uint16_t)((t % 30 == 0 ? 1024 : 0) | (t % 45 == 5 ? 1 : 0) | (t % 9 == 0 ? 2048 : 0) |
                             (((t / 80) % 5) << 13));
        fuzz::gametick(in);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::preparedefaultboard(QUELBRIN_DATA_DIR);
    if (savegame() != 0) std::abort();
    pristine = fuzz::readfile("save0000.gam");
    if (pristine.empty()) std::abort();
    capturesave(state);
    contents[0] = packsave(state);
    play();
    capturesave(state);
    contents[1] = packsave(state);
    fuzz::writefile("save0000.gam", pristine.data(), pristine.size());
    if (loadgame() != 0) std::abort();
    resting = gamestatehash();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t how = data[0];
    input in{};
    in.fvel = 60;
    in.avel = 9;
    in.bits = 1 | 1024;  // moving, turning, jumping and using
    bool changed = true;
    if ((how & WRAPPED) == 0) {
        fuzz::writefile("save0000.gam", data + 1, size - 1);
    } else {
        auto at = [&](size_t i) { return i < size ? data[i] : (uint8_t)0; };
        in.fvel = (int8_t)at(1), in.svel = (int8_t)at(2), in.avel = (int8_t)at(3);
        in.bits = (uint16_t)(at(4) | (at(5) << 8));
        std::vector<uint8_t> c = contents[(how & PLAYED) ? 1 : 0];
        changed = false;
        for (size_t i = 6; i + 4 <= size;) {
            const size_t off = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
            const size_t len = data[i + 3];
            i += 4;
            for (size_t k = 0; k < len && i < size; k++, i++) {
                uint8_t &b = c[(off + k) % c.size()];
                changed = changed || b != data[i];
                b = data[i];
            }
        }
        unpacksave(state, c.data(), c.size());
        writestate((how & PLAIN) != 0);
    }
    if (loadgame() != 0) {
        if (!changed) fail("a save of the game's own state, unchanged, does not load");
        if (gamestatehash() != resting) fail("a refused save changed the game");
        return 0;
    }
    for (int32_t t = 0; t < TICKS; t++) fuzz::gametick(in);
    fuzz::writefile("save0000.gam", pristine.data(), pristine.size());
    if (loadgame() != 0) fail("the game's own save no longer loads");
    resting = gamestatehash();
    return 0;
}
