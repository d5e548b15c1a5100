// Network synchronisation state that the tick, the main loop and level
// preparation share: the rings of check bytes (one byte of the random seed
// per tick, compared between machines), the position of the local
// prediction in the move fifo, and the lag figures of peer-to-peer play.
#include "game/game.h"

uint8_t syncval[256], othersyncval[256];
int32_t syncvalhead, syncvaltail, othersyncvalhead, syncvaltottail;
uint8_t syncstat;
int32_t fakemovefifoplc;
int32_t averagelag[MAXPLAYERS] = {512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512};
int8_t otherlag[MAXPLAYERS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
