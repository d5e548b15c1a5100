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
int32_t hvel[MAXPLAYERS], health[MAXPLAYERS], flytime[MAXPLAYERS], lastchaingun[MAXPLAYERS];
int16_t deaths[MAXPLAYERS], numbombs[MAXPLAYERS], nummissiles[MAXPLAYERS], numgrabbers[MAXPLAYERS];
int16_t oflags[MAXPLAYERS];
uint8_t revolvedoorstat[MAXPLAYERS];
int16_t revolvedoorang[MAXPLAYERS], revolvedoorrotang[MAXPLAYERS];
int32_t revolvedoorx[MAXPLAYERS], revolvedoory[MAXPLAYERS];
int16_t waterfountainwall[MAXPLAYERS], waterfountaincnt[MAXPLAYERS], slimesoundcnt[MAXPLAYERS];
int32_t globhiz, globloz, globhihit, globlohit;
int16_t neartagsector = -1, neartagwall = -1, neartagsprite = -1;
int32_t neartaghitdist, neartagdist;

int32_t myx, myy, myz, omyx, omyy, omyz, myzvel;
int32_t myhoriz, omyhoriz;
int16_t myang, omyang, mycursectnum;
int32_t myxbak[MOVEFIFOSIZ], myybak[MOVEFIFOSIZ], myzbak[MOVEFIFOSIZ], myhorizbak[MOVEFIFOSIZ];
int16_t myangbak[MOVEFIFOSIZ];
