// The game's messages between machines: the delta-coded input records of
// the master's broadcast (0), a slave's sample (1) and a peer's sample (17),
// with the check bytes that ride behind them. Building them, and taking
// them apart with every length checked, so that nothing a peer or a
// stranger sends can make the game read or write past a buffer.
#pragma once
#include <cstdint>

#include "game/game.h"

// The biggest message the game builds or takes (the packet layer's limit).
constexpr int32_t MAXGAMEMESSAGE = 2043;

// The change mask of now against base for a slave's or a peer's message (1
// fvel, 2 svel, 4 avel, 8 low byte of bits, 16 high byte), then the changed
// fields, one byte each; bytes written (1 to 6).
int32_t putinputdelta(uint8_t *buf, const input &now, const input &base);
// Applies such a mask and its fields, at most n bytes, to rec; the bytes
// taken, or -1 (rec untouched) when the mask promises more than n holds.
int32_t getinputdelta(const uint8_t *buf, int32_t n, input *rec);

// Flag bytes of the master's broadcast for a game of this many players.
int32_t masterflagbytes(int32_t players);

// The master's broadcast from ffsync against osync (which then catches up),
// and the check bytes not yet sent (syncvaltail catches up); its length.
int32_t makemastermessage(uint8_t *buf);
// The broadcast m of n bytes decoded into rec (one record per player
// number); the offset of its first check byte, or -1 (rec untouched) when
// it is shorter than its flag bytes or its fields promise.
int32_t readmastermessage(const uint8_t *m, int32_t n, input *rec);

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
