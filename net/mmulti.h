// The packet layer as the game sees it: the player list, reliable ordered
// messages to the other players, and the log-on and log-off notices.
//
// Only the single-player behaviour exists so far (net/mmulti_placeholder.cpp):
// one player, no transport, no packets. The UDP transport and the checked,
// sequenced datagrams replace that file later without changing this header.
#pragma once
#include <cstdint>

constexpr int32_t MAXPLAYERS = 16;

// The connection list every player loop follows: start at connecthead, the
// next player after i is connectpoint2[i], -1 ends the list.
extern int16_t numplayers;
extern int16_t myconnectindex;
extern int16_t connecthead;
extern int16_t connectpoint2[MAXPLAYERS];
// Owned by the game's synchronisation code; 0 until it says otherwise.
extern uint8_t syncstate;

// Sets up the player list; with "-net FILE" on the command line the real
// layer connects to the players named in FILE. dapriority is not used.
void initmultiplayers(uint8_t damultioption, uint8_t dacomrateoption, uint8_t dapriority);
void uninitmultiplayers();

// Queues one message of messleng bytes for player other and sends what is
// pending. Nothing happens with fewer than two players.
void sendpacket(int32_t other, const uint8_t *bufptr, int32_t messleng);
// Copies the next waiting message into bufptr and returns its length, with
// *other set to its sender; 0 when nothing is waiting.
int32_t getpacket(int16_t *other, uint8_t *bufptr);

void sendlogon();
// Tells every other player that this one leaves (the message 255, me).
void sendlogoff();
// Messages still waiting to go out; the input sample holds back at 16.
int32_t getoutputcirclesize();
void setsocket(int16_t newsocket);
void flushpackets();
