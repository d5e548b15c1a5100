// Sound and music: there is no sound on this device, so every entry point
// reports that it was called and does nothing else.
#include <cstdio>

#include "game/game.h"

#define STUB(name) fprintf(stderr, "%s, line %d; " name "(): STUB.\n", "game", __LINE__)

void initsb() { STUB("initsb"); }

void uninitsb() { STUB("uninitsb"); }

void loadsong(const char *) { STUB("loadsong"); }

void musicon() { STUB("musicon"); }

void musicoff() { STUB("musicoff"); }

void wsay(const char *, int32_t, int32_t, int32_t) { STUB("wsay"); }

void wsayfollow(const char *, int32_t, int32_t, int32_t *, int32_t *, uint8_t) { STUB("wsayfollow"); }

void preparesndbuf() { STUB("preparesndbuf"); }

void setears(int32_t, int32_t, int32_t, int32_t) {}
