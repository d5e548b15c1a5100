// One long scripted game on the default board, for comparing builds: every
// host must end it with the same game-state hash.
#pragma once
#include <cstdint>

// What the run reached, so that a matching hash means something: the most
// sprites seen at once in each status list, animations running, the sector
// effects that moved, what happened to the players, and the boards they
// played (the default board follows itself, so an exit starts it again).
struct hashgameseen {
    int32_t maxstat[16];
    int32_t maxanimations;
    bool swung, revolved, rode, dragged;
    int32_t deaths;
    bool figures;    // a board's figures showed
    int32_t boards;  // boards started, the first one too
};

// Prepares the default board from the data folder (the working folder must
// be it), spreads `players` local players over the board with ammunition of
// every kind, and runs `ticks` ticks of inputs drawn from `seed`: walking,
// turning, jumping, crouching, using things and firing every weapon. Returns
// the game-state hash after the last tick.
uint32_t hashgame(int32_t ticks, uint32_t seed, int32_t players, hashgameseen *seen);

// The hash other builds compare with: this many ticks, players and seed.
constexpr int32_t HASHGAMETICKS = 20000, HASHGAMEPLAYERS = 4;
constexpr uint32_t HASHGAMESEED = 20000;
