// The UDP transport under the packet layer: the configuration file, the one
// socket, the greeting handshake that numbers the players, and raw datagram
// send and receive. The packet layer (and its tests) reach it through here;
// the game sees only net/mmulti.h.
#pragma once
#include <cstdint>

#include "net/mmulti.h"

// The communication block shared with the packet layer.
constexpr int32_t COMBUFSIZ = 2048;
struct gcomtype {
    int16_t intnum;          // not used by this transport
    int16_t command;         // request for callcommit
    int16_t other;           // peer number, 1-based; -1 = none
    int16_t numbytes;        // bytes in buffer
    int16_t myconnectindex;  // own player number, 1-based
    int16_t numplayers;      // players including oneself
    int16_t gametype;        // 3 once connected
    uint16_t filler;
    uint8_t buffer[COMBUFSIZ];
    int32_t longcalladdress;  // not used
};

enum udpmodes { udpmode_peer = 0, udpmode_server = 1, udpmode_client = 2 };

struct netaddress {
    uint32_t host;  // IPv4 address in host order; 0 = none
    uint16_t port;
};

constexpr uint16_t DEFAULTPORT = 1635;
constexpr uint8_t GREETINGHEADER = 0xF5;
constexpr int32_t GREETINGSIZ = 6;
// A greeting's first byte: 0 asks for an answer, 1 is one. Every question
// is answered, also by a player that has heard from everyone (in the
// handshake and later in the game), so a lost answer is made good by the
// asker's next greeting; answers are never answered, so two players do not
// greet each other for ever.
constexpr uint8_t GREETINGASK = 0, GREETINGANSWER = 1;
constexpr int32_t MAXALLOWED = 14;    // "allow" entries a file may give
constexpr int32_t MAXBROADCAST = 15;  // other players a broadcast may find
// Entry 0 and the players 1 ... 16 after connection.
constexpr int32_t MAXENTRIES = MAXPLAYERS + 1;

extern gcomtype *gcom;
extern int32_t udpsocket;
extern int16_t udpport;
extern udpmodes udpmode;
// The peers; once connected, entries 1 ... numplayers are the players in
// player order and entry 0 holds the own address.
extern netaddress allowed_addresses[MAXENTRIES];
extern volatile int32_t ctrlc_pressed;

// What the configuration file said, beside the module state it fills.
extern uint32_t interfacehost;  // address to bind, host order; 0 = any
extern int32_t allowcount;      // "allow" entries taken
extern int32_t broadcastcount;  // other players to find by broadcast; 0 = use the list

// The program's command line, clocks and idle call (set through
// setmultiplayerprogram).
extern int32_t netargc;
extern char **netargv;
int32_t netgameclock();  // totalclock, 100 per second
uint32_t netmsclock();   // milliseconds
void netidle();          // pending window events, then about 1 ms of sleep

// ---- configuration (netconfig.cpp) -----------------------------------------

// Sets the module state to its defaults: peer mode, port 1635, any address,
// no peers, no broadcast.
void resetnetconfig();
// "any" or a.b.c.d, then optionally ":" and "any" or a decimal port. False
// (after the message for a bad address) when the text is not one.
bool parse_interface(const char *text, uint32_t *host, uint16_t *port);
// Parses the configuration text (len bytes, not necessarily terminated) into
// the module state, printing what the file asks to log and every bad token.
void parsenetconfig(const char *text, int32_t len);

// ---- socket (netsocket.cpp) ------------------------------------------------

const char *static_ipstring(uint32_t ip);
// Creates, sets up and binds the socket; false after the message on failure
// (the socket is then closed again).
bool opennetsocket(uint32_t host, uint16_t port);
bool setbroadcast(bool on);
void closenetsocket();
int32_t get_udp_packet(uint32_t *ip, uint16_t *_port, uint8_t *pkt, int32_t pktsize);
int32_t send_udp_packet(uint32_t ip, uint16_t port, const uint8_t *pkt, int32_t pktsize);

// ---- connection (nethandshake.cpp) -----------------------------------------

void siginthandler(int signum);
gcomtype *init_network_transport(char **ARGV, int32_t argpos);
void deinit_network_transport(gcomtype *gcomptr);
// Step by step for the tests: the handshake over the open socket, with
// gcomptr->numplayers players expected; true when everyone answered.
bool greetinghandshake(gcomtype *gcomptr);
// The own id of this round (0 before the handshake drew it).
extern uint16_t netmyid;
void sendgreeting(uint8_t kind, uint16_t id, uint32_t host, uint16_t port);
// Whether the n bytes are a greeting: 6 bytes, the first 0 or 1, then two
// zeros and the header. A datagram of the packet layer that long carries a
// message of 1 byte, and the game sends none that is the header alone.
bool isgreeting(const uint8_t *pkt, int32_t n);
// Answers a greeting that asks, with the own id.
void answergreeting(const uint8_t *pkt, uint32_t host, uint16_t port);
// Sorts entries 0 ... count-1 with their ids ascending; false (after the
// messages) when two ids are equal.
bool sortplayers(uint16_t *ids, netaddress *entries, int32_t count);

// ---- packet layer internals (netpackets.cpp, netcommit.cpp) ----------------

extern uint16_t crctable[256];
// Takes a connected block as the game's player list and restarts every
// player's counters and send time, as the end of initmultiplayers does.
void startplayers(gcomtype *gcomptr);
// Clears every player's counters, error numbers and backup ring.
void resetpacketstate();
void callcommit();
// The counters of player p's two streams, for logs: messages taken from
// it in order, queued for it, and of those confirmed by it.
void getpacketcounts(int32_t p, int32_t *in, int32_t *outend, int32_t *outack);

// The biggest message the layer carries, and the biggest that may travel
// second in a double datagram (the receiver holds it back in that much).
constexpr int32_t MAXMESSLENG = COMBUFSIZ - 5;
constexpr int32_t MAXSECONDLENG = 576;
