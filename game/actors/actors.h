// Weapons, pickups and the sprites that act on their own: what the game's
// weapon, pickup and actor files share among themselves. The entry points
// the rest of the game calls (shootgun, checktouchsprite, statuslistcode)
// are declared in game/game.h.
#pragma once
#include <cstdint>

#include "engine/engine.h"
#include "game/game.h"

// ---- status lists -------------------------------------------------------------

constexpr int16_t STAT_PLACED = 0;   // pickups on display, switches, boxes, cannons
constexpr int16_t STAT_MONSTER = 1;  // active monster
constexpr int16_t STAT_IDLE = 2;     // idle monster
constexpr int16_t STAT_SPARK = 3;
constexpr int16_t STAT_SPLASH = 4;
constexpr int16_t STAT_EXPLOSION = 5;
constexpr int16_t STAT_PROJECTILE = 6;  // bullets, bombs, missiles, grabbers in flight
constexpr int16_t STAT_PARTICLE = 7;
constexpr int16_t STAT_PLAYER = 8;
constexpr int16_t STAT_DEBRIS = 9;
constexpr int16_t STAT_CREATURE = 10;  // box creatures
constexpr int16_t STAT_HIDDEN = 11;    // taken pickups waiting to come back
constexpr int16_t STAT_LOOT = 12;      // pickups removed when taken

// ---- pictures ---------------------------------------------------------------------

constexpr int16_t PIC_SWITCHONCE = 15;      // a switch that works once: becomes 78, its tags cleared
constexpr int16_t PIC_SWITCHONCEUSED = 78;  // (as a sprite, 78 is PIC_DEADMONSTER)
constexpr int16_t PIC_LAVA = 34;
constexpr int16_t PIC_GLASS = 48;
constexpr int16_t PIC_SWITCHA = 66;  // switch pair: 66 and 69 toggle
constexpr int16_t PIC_SWITCHAON = 69;
constexpr int16_t PIC_SMALLHEALTH = 76;
constexpr int16_t PIC_LARGEHEALTH = 77;
constexpr int16_t PIC_DEADMONSTER = 78;
constexpr int16_t PIC_MEDIUMHEALTH = 79;
constexpr int16_t PIC_DEBRIS = 83;
constexpr int16_t PIC_FOUNTAIN = 90;    // a fountain wall at rest ...
constexpr int16_t PIC_FOUNTAINON = 91;  // ... and while a player drinks
constexpr int16_t PIC_BULLET = 98;
constexpr int16_t PIC_BOMB = 100;
constexpr int16_t PIC_BOMBPICKUP = 101;
constexpr int16_t PIC_SPARK = 105;   // also explosions and particles
constexpr int16_t PIC_SPLASH = 106;  // 106..109 as it fades
constexpr int16_t PIC_MONSTER = 110;
constexpr int16_t PIC_DEADPLAYER = 113;
constexpr int16_t PIC_BOX = 114;
constexpr int16_t PIC_CREATURE = 115;
constexpr int16_t PIC_PLAYER = 120;
constexpr int16_t PIC_SWITCHB = 146;  // switch pair: 146 and 147 toggle
constexpr int16_t PIC_SWITCHBON = 147;
constexpr int16_t PIC_FLIGHT = 148;
constexpr int16_t PIC_REFLECTOR = 162;
constexpr int16_t PIC_MIRROR = 165;  // a one-way wall's overpicnum that makes it a mirror
constexpr int16_t PIC_MIRRORFLOOR = 166;
constexpr int16_t PIC_GRABBER = 167;
constexpr int16_t PIC_GRABBERPICKUP = 168;
constexpr int16_t PIC_MISSILE = 169;
constexpr int16_t PIC_MISSILEPICKUP = 171;
constexpr int16_t PIC_MIRRORTILES = 4000;  // 4000..4063: the view behind each mirror
constexpr int16_t PIC_BROKENGLASS = 9215;

// ---- results of movesprite and the clip queries --------------------------------------

constexpr int32_t HIT_TYPE = 0xC000;
constexpr int32_t HIT_SECTOR = 0x4000;
constexpr int32_t HIT_WALL = 0x8000;
constexpr int32_t HIT_SPRITE = 0xC000;
// What was hit, from a result of the given type. Wall numbers reach 8191,
// so a wall keeps 13 bits.
inline int32_t hitsectorof(int32_t movestat) { return movestat & (MAXSECTORS - 1); }
inline int32_t hitwallof(int32_t movestat) { return movestat & (MAXWALLS - 1); }
inline int32_t hitspriteof(int32_t movestat) { return movestat & (MAXSPRITES - 1); }
// -1 (outside every sector) has every type bit set; it is never a sprite.
inline bool hitasprite(int32_t movestat) { return movestat != -1 && (movestat & HIT_TYPE) == HIT_SPRITE; }
inline bool hitawall(int32_t movestat) { return movestat != -1 && (movestat & HIT_TYPE) == HIT_WALL; }
inline bool hitasector(int32_t movestat) { return movestat != -1 && (movestat & HIT_TYPE) == HIT_SECTOR; }

// ---- the weapons and the mover ----------------------------------------------------------

// Moves a sprite by (dx, dy) with clipping (dx, dy in clipmove's units) and
// by dz in height. 0 when free; a clipmove hit code (0x8000 + wall, 0xC000 +
// sprite) when blocked sideways; 0x4000 + sector when the new height would
// leave the floor-to-ceiling range there (the height then stays); -1 when
// the sprite ended outside every sector. Leaves globhiz, globloz, globhihit
// and globlohit as found at the new place.
int16_t movesprite(int16_t spritenum, int32_t dx, int32_t dy, int32_t dz, int32_t ceildist, int32_t flordist,
                   uint32_t clipmask);
// Explodes bomb sprite i: explosion, particles, damage to the players,
// monsters and box creatures it sees within reach, and the bomb is deleted.
void bombexplode(int32_t i);
// Pickups touched by grabber sprite snum in sector sectnum, credited to the
// player who threw it.
void checkgrabbertouchsprite(int16_t snum, int16_t sectnum);

// ---- shared by the weapon and actor files --------------------------------------------------

// A new sprite at (x, y, z) on sector list sectnum and status list statnum
// with every other field 0, its old position for drawing equal to its
// position and its map visibility that of its sector; -1 (and nothing
// changed) when no slot is free or the sector is not one.
int32_t spawnsprite(int16_t sectnum, int16_t statnum, int32_t x, int32_t y, int32_t z);
// An explosion (STAT_EXPLOSION, PIC_SPARK, life 31) at (x, y, z) in sectnum.
void spawnexplosion(int16_t sectnum, int32_t x, int32_t y, int32_t z, int16_t daang, int16_t owner);
// A monster's death (with its sound): it drops to the floor and becomes a
// dead-monster pickup (no explosion: callers add one where they want it).
void killmonster(int16_t i);
// A box creature falls apart into debris that flies off and fades (callers
// play the sound where there is one).
void breakcreature(int16_t i);
// The same with its sound: how a creature that is hit or bumps goes.
void fallapart(int16_t i);
// Glass struck by a bullet or grabber breaks, when the broken picture exists.
void breakglass(int16_t w);
// The player whose sprite is k, in connection order (-1 if none).
int16_t playerofsprite(int16_t k);
// A player number that can take health and ammunition.
inline bool validplayer(int32_t p) { return p >= 0 && p < MAXPLAYERS; }
// The nearest player to (x, y): smallest |dx| + |dy|, the first of equals.
int16_t nearestplayer(int32_t x, int32_t y);
// Does sprite i, raised by its picture's height x 128, see player p's eye?
bool spriteseesplayer(int16_t i, int16_t p);
// The length ksqrt(dx^2 + dy^2 + (dz^2 >> 8)) of differences of 32-bit
// positions (each of size below 2^32): ksqrt itself while the sum is below
// 2^32, and the root of the sum scaled down by fours above. A sum beyond
// 64 bits counts as the largest they hold, and a root beyond 2^31 - 1 as
// that: such lengths are all the farthest there is.
int32_t ksqrtdist(int64_t dx, int64_t dy, int64_t dz = 0);
// A sprite's picture height. Boards may name pictures outside the tile
// table; like the engine, those count as tile 0.
inline int32_t tileheight(int32_t picnum) { return tilesizy[(picnum >= 0 && picnum < MAXTILES) ? picnum : 0]; }
inline int32_t sinof(int32_t a) { return sintable[a & 2047]; }
inline bool inuse(int32_t i) { return i >= 0 && i < MAXSPRITES && sprite[i].statnum < MAXSTATUS; }
// Is s a sector of the board? A sprite's sector number may name none: the
// lists take any sector of the table (changespritesect), and records come
// from files. A sprite in no sector of the board is outside the world.
inline bool boardsector(int32_t s) { return s >= 0 && s < numsectors; }
// Has sprite s, which stood in sector osect before its move, walked into a
// sector that warps it?
inline bool enteredwarp(const spritetype &s, int16_t osect)
{
    return s.sectnum != osect && boardsector(s.sectnum) && sector[s.sectnum].lotag == 10;
}

// ---- the status lists handled each tick (game/actors*.cpp) ---------------------------------

void domonsters();      // STAT_MONSTER
void doidlemonsters();  // STAT_IDLE
void docreatures();     // STAT_CREATURE
void doprojectiles();   // STAT_PROJECTILE
void doprojectile(int16_t i);
// What a projectile does with what its move ran into (movestat of movesprite).
void projectileimpact(int16_t i, int32_t movestat);
void doeffects();        // STAT_SPARK, SPLASH, EXPLOSION, PARTICLE, DEBRIS
void dohiddenpickups();  // STAT_HIDDEN
