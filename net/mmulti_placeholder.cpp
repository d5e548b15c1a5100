// Placeholder packet layer: a single player and no transport. Every call
// behaves as the real layer does with one player (sends do nothing, nothing
// is ever received), except that "-net" on the command line is not acted on
// yet: the game always starts alone.
#include "net/mmulti.h"

int16_t numplayers = 1;
int16_t myconnectindex = 0;
int16_t connecthead = 0;
int16_t connectpoint2[MAXPLAYERS] = {-1};
uint8_t syncstate = 0;

void initmultiplayers(uint8_t, uint8_t, uint8_t)
{
    numplayers = 1;
    myconnectindex = 0;
    connecthead = 0;
    for (int32_t i = 0; i < MAXPLAYERS; i++) connectpoint2[i] = -1;
}

void uninitmultiplayers() {}

void sendpacket(int32_t, const uint8_t *, int32_t) {}

int32_t getpacket(int16_t *, uint8_t *) { return 0; }

void sendlogon() {}

void sendlogoff() {}

int32_t getoutputcirclesize() { return 0; }

void setsocket(int16_t) {}

void flushpackets() {}
