// Placeholders for the parts of the game that are not written yet: weapons,
// actors and saved games. Each does the least that
// keeps the spine running (the prediction loop ends) and nothing else. A
// function leaves this file when its real version arrives.
#include <cstdint>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

void checktouchsprite(int16_t, int16_t) {}

void statuslistcode() {}

void shootgun(int16_t, int32_t, int32_t, int32_t, int16_t, int32_t, int16_t, uint8_t) {}

// ---- saved games --------------------------------------------------------------------

void loadgame() {}

void savegame() {}

