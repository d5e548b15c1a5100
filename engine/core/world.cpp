// The world tables and the bitmaps over them.
#include "engine/internal.h"

// Fixed-size global storage for the world, with sprites chained by index into lists.
sectortype sector[MAXSECTORS];
walltype wall[MAXWALLS];
spritetype sprite[MAXSPRITES];
spritetype tsprite[MAXSPRITESONSCREEN];
int16_t numsectors, numwalls;
int32_t spritesortcnt;

// A negative index ends a sector's chain.
int16_t headspritesect[MAXSECTORS + 1], headspritestat[MAXSTATUS + 1];
int16_t prevspritesect[MAXSPRITES], nextspritesect[MAXSPRITES];
int16_t prevspritestat[MAXSPRITES], nextspritestat[MAXSPRITES];

// Sector 10 is byte 1, mask pow2char[2]; adding 7 rounds up for a partial last byte.
uint8_t gotsector[(MAXSECTORS + 7) >> 3];
uint8_t show2dsector[(MAXSECTORS + 7) >> 3];
uint8_t show2dwall[(MAXWALLS + 7) >> 3];
uint8_t show2dsprite[(MAXSPRITES + 7) >> 3];
