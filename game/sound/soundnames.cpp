// The sounds the game plays, by the file names a sound pack provides.
#include <cstring>

#include "game/sound/sound.h"

// A sound's number is its place in this table, and soundnumber() turns a file name back into that
// number for code that plays sounds by name. The short-name table below runs in the same order, so
// an entry added, removed or moved here needs the same change there. A list shorter than NUMSOUNDS
// would compile but end in null pointers, which strcmp() must not be given.
const char *const soundnames[NUMSOUNDS] = {
    "shot_pistol.wav",    "shot_shotgun.wav",  "shot_chaingun.wav",  "shot_rocket.wav",  "throw_bomb.wav",
    "impact_wall.wav",    "bounce.wav",        "explosion.wav",      "glass.wav",        "door_open.wav",
    "door_move.wav",      "door_stop.wav",     "door_swing.wav",     "door_revolve.wav", "door_slide.wav",
    "elevator.wav",       "subway.wav",        "switch.wav",         "warp.wav",         "drink.wav",
    "slime.wav",          "lava.wav",          "pickup_weapon.wav",  "pickup_ammo.wav",  "pickup_health.wav",
    "pickup_key.wav",     "pickup_item.wav",   "health_given.wav",   "player_pain.wav",  "player_death.wav",
    "player_respawn.wav", "jump.wav",          "land.wav",           "monster_wake.wav", "monster_shot.wav",
    "monster_hit.wav",    "monster_death.wav", "creature_breed.wav", "creature_die.wav", "chat.wav",
    "game_saved.wav",     "game_loaded.wav",   "menu.wav",
};

// The same sounds by their names in the group file, whose entry names hold
// at most 12 characters.
const char *const soundshortnames[NUMSOUNDS] = {
    "pistol.wav",  "shotgun.wav",  "chaingun.wav", "rocket.wav",   "throw.wav",    "impact.wav",  "bounce.wav",
    "explode.wav", "glass.wav",    "dooropen.wav", "doormove.wav", "doorstop.wav", "swing.wav",   "revolve.wav",
    "slide.wav",   "elevator.wav", "subway.wav",   "switch.wav",   "warp.wav",     "drink.wav",   "slime.wav",
    "lava.wav",    "weapon.wav",   "ammo.wav",     "health.wav",   "key.wav",      "item.wav",    "healed.wav",
    "pain.wav",    "death.wav",    "respawn.wav",  "jump.wav",     "land.wav",     "monwake.wav", "monshot.wav",
    "monhit.wav",  "mondeath.wav", "breed.wav",    "crumble.wav",  "chat.wav",     "saved.wav",   "loaded.wav",
    "menu.wav",
};

// Matches the whole long name, case included: "shot_shotgun.wav" gives 1, while the short
// "shotgun.wav" gives -1.
int32_t soundnumber(const char *name)
{
    // lookup() passes a null name on to here and takes the -1 without reporting it.
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < NUMSOUNDS; i++)
        if (strcmp(name, soundnames[i]) == 0) return i;
    return -1;
}
