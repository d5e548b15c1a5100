// Sounds the game's events make beyond the calls at their places: doors and
// lifts humming while they move and knocking when they come to rest, and a
// player's jumps and landings.
#include <cstddef>

#include "engine/engine.h"
#include "game/game.h"
#include "game/sound/soundinternal.h"

namespace {

// A fall at least this fast (z units a tick) is heard landing.
constexpr int32_t LANDSPEED = 512;
constexpr int16_t LOTAG_LIFT = 7;  // a floor door: the floor moves

// The jump key as each player held it the tick before.
bool jumpheld[MAXPLAYERS];

// The sector whose ceiling or floor height is *plane, or -1.
int32_t planesector(const int32_t *plane)
{
    if (plane == nullptr || numsectors <= 0) return -1;
    const auto *first = reinterpret_cast<const uint8_t *>(&sector[0]), *at = reinterpret_cast<const uint8_t *>(plane);
    if (at < first || at >= first + (size_t)numsectors * sizeof(sectortype)) return -1;
    const int32_t s = (int32_t)((size_t)(at - first) / sizeof(sectortype));
    return plane == &sector[s].ceilingz || plane == &sector[s].floorz ? s : -1;
}

}  // namespace

// Heard from the sector's first corner, as its start was.
void soundanimating(const int32_t *plane)
{
    const int32_t s = planesector(plane);
    if (s < 0 || soundnow != SOUND_ON) return;
    walltype &w = wall[sector[s].wallptr];
    soundloop(sector[s].lotag == LOTAG_LIFT ? "elevator.wav" : "door_move.wav", 256, &w.x, &w.y, &sector[s]);
}

void soundplanestops(const int32_t *plane)
{
    const int32_t s = planesector(plane);
    if (s < 0 || soundnow != SOUND_ON) return;
    soundloopends(&sector[s]);
    walltype &w = wall[sector[s].wallptr];
    wsayfollow("door_stop.wav", 4096, 256, &w.x, &w.y, 0);
}

void soundbody(int16_t snum, int32_t oldzvel, int32_t bits)
{
    if (snum < 0 || snum >= MAXPLAYERS) return;
    const bool jumping = (bits & JUMPBIT) != 0, pressed = jumping && !jumpheld[snum];
    jumpheld[snum] = jumping;
    if (soundnow != SOUND_ON || health[snum] < 0) return;
    if (pressed && hvel[snum] < 0 && oldzvel >= 0)
        wsayfollow("jump.wav", 4096, 256, &posx[snum], &posy[snum], 1);
    else if (oldzvel >= LANDSPEED && hvel[snum] <= 0)
        wsayfollow("land.wav", 4096, 256, &posx[snum], &posy[snum], 1);
}
