// The game's messages between machines: the delta-coded input records of
// the master's broadcast (0, or 3 when a look changed), a slave's sample (1)
// and a peer's sample (17),
// with the check bytes that ride behind them. Building them, and taking
// them apart with every length checked, so that nothing a peer or a
// stranger sends can make the game read or write past a buffer.
#pragma once
#include <cstdint>

#include "game/game.h"

// The biggest message the game builds or takes (the packet layer's limit).
constexpr int32_t MAXGAMEMESSAGE = 2043;
// The biggest broadcast the master builds: the flag bytes, every field of
// every player, and a full ring of check bytes.
constexpr int32_t MAXMASTERMESSAGE = 1 + MAXPLAYERS + 6 * MAXPLAYERS + 255;

// The two kinds of broadcast. The first gives each player four bits of
// change mask, two players to a flag byte (1 fvel, 2 svel, 4 avel, 8 bits as
// two bytes); the second, sent only when some player's look (horz) changed,
// a whole flag byte each, whose bit 16 stands for horz.
constexpr uint8_t BROADCAST = 0, BROADCASTLOOKS = 3;
// Broadcasts of a new master kept until this machine has taken the old
// master's last slot.
constexpr int32_t HELDBROADCASTS = 128;

// The change mask of now against base for a slave's or a peer's message (1
// fvel, 2 svel, 4 avel, 8 low byte of bits, 16 high byte, 32 horz), then the
// changed fields, one byte each; bytes written (1 to 7).
int32_t putinputdelta(uint8_t *buf, const input &now, const input &base);
// Applies such a mask and its fields, at most n bytes, to rec; the bytes
// taken, or -1 (rec untouched) when the mask promises more than n holds.
int32_t getinputdelta(const uint8_t *buf, int32_t n, input *rec);

// The record with every field one more (8-bit fields wrap, bits as 16
// bits): a base against which the broadcast sends every field.
input onemore(const input &r);
// The next broadcast and the next own sample carry every field.
void sendeveryfieldnext();
// The own sample's delta (loc against oloc, or whole after
// sendeveryfieldnext) for a slave's or a peer's message; oloc catches up.
int32_t putsampledelta(uint8_t *buf);

// Flag bytes of the master's broadcast for a game of this many players.
int32_t masterflagbytes(int32_t players);
// The same for a broadcast of either kind; how many players' masks its flag
// bytes hold; player k's mask of broadcast m; the field bytes a mask asks for.
int32_t broadcastflagbytes(uint8_t kind, int32_t players);
int32_t broadcastplayers(uint8_t kind, int32_t players);
uint8_t broadcastmask(const uint8_t *m, int32_t k);
int32_t broadcastfieldbytes(uint8_t mask);

// The master's broadcast from ffsync against osync (which then catches up;
// every field after sendeveryfieldnext), players in the stream's order, and
// the check bytes not yet sent (syncvaltail catches up; none while the
// player list still has the old master first); its length.
int32_t makemastermessage(uint8_t *buf);
// The broadcast m of n bytes decoded into rec (one record per player
// number, players in the stream's order); the offset of its first check
// byte, or -1 (rec untouched) when it is shorter than its flag bytes or its
// fields promise.
int32_t readmastermessage(const uint8_t *m, int32_t n, input *rec);

// ---- the master's stream across a switch ----------------------------------
// The switch one slot's records ask for (exactly one player holds M and he
// is not first), applied to the list head/next: he moves to the front.
// True when the list changed.
bool takeswitch(const input *rec, int16_t *head, int16_t *next);
// The player order of the master's stream as this machine has taken it: the
// player list with the switches of the slots in the fifo whose ticks have
// not run (or are running); its first player (the master whose broadcasts
// come next) is returned, the order in next. The player list itself in a
// peer game.
int16_t streamorder(int16_t next[MAXPLAYERS]);
int16_t streammaster();
// This machine has just taken the slot that hands the stream to newhead.
void streamswitched(int16_t newhead);
// Forgets the broadcasts kept for a master still to come.
void dropheldbroadcasts();

// The check bytes not yet sent, from syncvaltail on, appended at buf;
// syncvaltail catches up. Bytes written (0 to 255).
int32_t putsyncvals(uint8_t *buf);
// Check bytes from another machine into the othersyncval ring, then the
// comparison with the own ring.
void takesyncvals(const uint8_t *buf, int32_t n);
void comparesyncvals();

// One message of n bytes from player s, as getpackets hands it on.
void handlemessage(int16_t s, const uint8_t *m, int32_t n);
// Broadcasts handled since the last call (then 0 again).
int32_t takemastercount();
// Log-off messages taken so far (each also sets Escape).
extern int32_t logoffsreceived;
