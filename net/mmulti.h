// The packet layer as the game sees it: the player list, reliable ordered
// messages to the other players, and the log-on and log-off notices.
//
// Without "-net FILE" on the command line it is one player and nothing goes
// over the wire; with it, the players named in FILE are connected over UDP
// and every message travels sequenced, acknowledged and checksummed.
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

// What the layer takes from the program, which owns them: the command line
// searched for "-net FILE", the game clock (totalclock, 100 per second) that
// times resends, a millisecond clock and the idle call (pending window events,
// then 1 ms of sleep) for the connection wait. Until this is called there is
// no command line (one player) and the clocks are the system's own.
void setmultiplayerprogram(int32_t argc, char **argv, int32_t (*gameclock)(), uint32_t (*msclock)(), void (*idle)());

// Sets up the player list; with "-net FILE" on the command line the real
// layer connects to the players named in FILE. dapriority is not used.
void initmultiplayers(uint8_t damultioption, uint8_t dacomrateoption, uint8_t dapriority);
void uninitmultiplayers();

// Queues one message of messleng bytes for player other and sends what is
// pending. Nothing happens with fewer than two players; messages longer than
// 2043 bytes, and sends to a player that is not in the game, are refused.
void sendpacket(int32_t other, const uint8_t *bufptr, int32_t messleng);
// Copies the next waiting message into bufptr (which must hold 2043 bytes)
// and returns its length, with *other set to its sender; 0 when nothing is
// waiting.
int32_t getpacket(int16_t *other, uint8_t *bufptr);

void sendlogon();
// Tells every other player that this one leaves (the message 255, me).
void sendlogoff();
// Messages still waiting to go out; the input sample holds back at 16.
int32_t getoutputcirclesize();
void setsocket(int16_t newsocket);
void flushpackets();

// A raw datagram of min(messleng, 2048) bytes to player other (command 1)
// or to all players (3, 4 without oneself), outside the sequencing.
void genericmultifunction(int32_t other, const uint8_t *bufptr, int32_t messleng, int32_t command);
// Ticks of silence before a peer is sent its last message again (default 60)
// and the step between further tries (4); restarts every player's send time.
void setpackettimeout(int32_t datimeoutcount, int32_t daresendagaincount);
void initcrc();
// CRC-16 (polynomial 0x1021, start 0) over the bytes from the last to the
// first; 0 for a length of 0 or less.
uint16_t getcrc(const uint8_t *buffer, int16_t bufleng);
