// The rows of the weapon, ammunition and pickup tables.
#include "game/actors/weapontables.h"

#include "game/actors/actors.h"

const ammodef ammoinfo[NUMAMMO] = {
    {numbombs, changenumbombs},
    {nummissiles, changenummissiles},
    {numgrabbers, changenumgrabbers},
};

namespace {

constexpr int16_t THROWN = CSTAT_SPRITE_CENTRE | CSTAT_SPRITE_BLOCK;  // a projectile that others run into

}  // namespace

// kind, automatic, refire, ammo, fallback, sound,
// picnum, cstat, clipdist, repeat, speedmul, speedshift, zlevel, zfactor
const weapondef weaponinfo[NUMWEAPONS] = {
    // GUN_MACHINEGUN
    {shot::trace, true, 8, AMMO_NONE, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
    // GUN_GUN
    {shot::projectile, false, 0, AMMO_NONE, 0, "shot_pistol.wav", PIC_BULLET, THROWN, 16, 64, 1, 5, 100, 64},
    // GUN_BOMB
    {shot::projectile, false, 0, AMMO_BOMBS, GUN_MACHINEGUN, "throw_bomb.wav", PIC_BOMB, CSTAT_SPRITE_CENTRE, 12, 16, 5,
     8, 80, 64},
    // GUN_MISSILE
    {shot::projectile, false, 0, AMMO_MISSILES, GUN_GUN, "shot_rocket.wav", PIC_MISSILE, THROWN, 16, 32, 1, 4, 100,
     128},
    // GUN_GRABBER
    {shot::projectile, false, 0, AMMO_GRABBERS, GUN_GUN, "shot_shotgun.wav", PIC_GRABBER, THROWN, 16, 64, 1, 5, 100,
     64},
};

// picnum, gives, amount, ammo, selects, delay, delayper
const pickupdef pickupinfo[NUMPICKUPS] = {
    {PIC_SMALLHEALTH, gift::health, 5, AMMO_NONE, 0, 7200, 0},
    {PIC_LARGEHEALTH, gift::health, 25, AMMO_NONE, 0, 21600, 0},
    {PIC_MEDIUMHEALTH, gift::health, 15, AMMO_NONE, 0, 14400, 0},
    {PIC_DEADMONSTER, gift::health, 0, AMMO_NONE, 0, 0, 90},
    {PIC_BOMBPICKUP, gift::ammunition, 0, AMMO_BOMBS, GUN_BOMB, 0, 60},
    {PIC_MISSILEPICKUP, gift::ammunition, 0, AMMO_MISSILES, GUN_MISSILE, 0, 90},
    {PIC_GRABBERPICKUP, gift::ammunition, 0, AMMO_GRABBERS, GUN_GRABBER, 0, 120},
    {PIC_FLIGHT, gift::flight, 0, AMMO_NONE, 0, 0, 120},
};

const pickupdef *pickupof(int16_t picnum)
{
    for (const pickupdef &p : pickupinfo)
        if (p.picnum == picnum) return &p;
    return nullptr;
}
