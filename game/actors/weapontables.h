// The weapons and the pickups as fixed tables: what each weapon throws, how
// fast, with which sound, from which ammunition and how often it fires; what
// each pickup gives and how long it stays away once taken. The fire step of
// a player's tick, shootgun and the pickup code read these rows instead of
// branching on weapon and picture numbers, so a weapon or a pickup is
// changed in one place.
#pragma once
#include <cstdint>

// ---- weapons ------------------------------------------------------------------

// The weapons by their number in the input record (bits 13..15).
constexpr uint8_t GUN_MACHINEGUN = 0;
constexpr uint8_t GUN_GUN = 1;
constexpr uint8_t GUN_BOMB = 2;
constexpr uint8_t GUN_MISSILE = 3;
constexpr uint8_t GUN_GRABBER = 4;
constexpr int32_t NUMWEAPONS = 5;  // selections 5..7 fire nothing

// The ammunition slots: the per-player count a weapon spends and a pickup
// fills.
constexpr int8_t AMMO_NONE = -1;  // never runs out
constexpr int8_t AMMO_BOMBS = 0;
constexpr int8_t AMMO_MISSILES = 1;
constexpr int8_t AMMO_GRABBERS = 2;
constexpr int32_t NUMAMMO = 3;

struct ammodef {
    int16_t *count;                               // the count, one per player
    void (*change)(int16_t snum, int16_t delta);  // adds within 0..999 and redraws the count
};
extern const ammodef ammoinfo[NUMAMMO];

// What a shot creates.
enum class shot : uint8_t {
    trace,       // an instant hitscan; what it strikes reacts at once
    projectile,  // a sprite in the projectile list, flown by the actors' tick
};

struct weapondef {
    shot kind;           // a trace or a projectile
    bool automatic;      // fires while held, every refire clock units; else once a press
    int32_t refire;      // automatic: fires when lockclock > its last shot + refire
    int8_t ammo;         // the slot one shot spends (AMMO_NONE: unlimited)
    uint8_t fallback;    // out of ammunition: the weapon this machine selects instead
    const char *sound;   // as the projectile leaves (a trace sounds where it strikes)
    int16_t picnum;      // projectile: picture
    int16_t cstat;       // projectile: sprite flags
    uint8_t clipdist;    // projectile: clipping radius, a quarter of the units
    uint8_t repeat;      // projectile: xrepeat and yrepeat
    int32_t speedmul;    // projectile: xvel, yvel = (cos, sin of its angle) x speedmul ...
    int32_t speedshift;  // ... >> speedshift
    int32_t zlevel;      // projectile: zvel = (zlevel - dahoriz) x zfactor
    int32_t zfactor;
};
extern const weapondef weaponinfo[NUMWEAPONS];

// ---- pickups ----------------------------------------------------------------------

// What a pickup gives. The size of a pickup, rep = xrepeat + yrepeat, sets
// the amount where the row does not.
enum class gift : uint8_t {
    health,      // amount, or (xrepeat x yrepeat) >> 8 (at least 1) when amount is 0
    ammunition,  // rep >> 1 into slot ammo, and weapon selects on the taker's machine
    flight,      // rep x 60 clock units of flight, counted from now at the earliest
};

struct pickupdef {
    int16_t picnum;    // the picture that makes a sprite this pickup
    gift gives;        // what it gives
    int16_t amount;    // health: how much (0: from its size)
    int8_t ammo;       // ammunition: the slot filled
    uint8_t selects;   // ammunition: the weapon selected
    int32_t delay;     // clock units it stays away once taken: delay ...
    int32_t delayper;  // ... + delayper x rep
};
constexpr int32_t NUMPICKUPS = 8;
extern const pickupdef pickupinfo[NUMPICKUPS];

// The row of picture picnum; nullptr when sprites of that picture are not
// pickups.
const pickupdef *pickupof(int16_t picnum);
