// Placeholders for the parts of the game that are not written yet: network
// synchronisation and saved games. Each does the least that
// keeps the spine running (the prediction loop ends) and nothing else. A
// function leaves this file when its real version arrives.
#include <cstdint>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

// ---- network synchronisation ------------------------------------------------------

void getpackets() {}

// Only steps the prediction on, so that the main loop's catch-up ends.
void fakedomovethings() { fakemovefifoplc = (fakemovefifoplc + 1) & (MOVEFIFOSIZ - 1); }

void fakedomovethingscorrect() {}

void checkmasterslaveswitch() {}

void placeholder_sendpeerinput() {}

void placeholder_sendslaveinput() {}

void placeholder_sendmasterinput() {}

void placeholder_drawwaitbackground() {}

void placeholder_printwaitcount(int32_t, int32_t) {}


