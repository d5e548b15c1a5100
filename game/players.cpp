// The players' world state that the tick keeps and the frame draws: where
// each one is, where he was one tick earlier, his sprite and his map view.
#include "game/game.h"

int32_t posx[MAXPLAYERS], posy[MAXPLAYERS], posz[MAXPLAYERS];
int32_t horiz[MAXPLAYERS], zoom[MAXPLAYERS];
int16_t ang[MAXPLAYERS], cursectnum[MAXPLAYERS];
int32_t oposx[MAXPLAYERS], oposy[MAXPLAYERS], oposz[MAXPLAYERS];
int32_t ohoriz[MAXPLAYERS], ozoom[MAXPLAYERS];
int16_t oang[MAXPLAYERS], ocursectnum[MAXPLAYERS];
int16_t playersprite[MAXPLAYERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
uint8_t dimensionmode[MAXPLAYERS];
int16_t screensize;
