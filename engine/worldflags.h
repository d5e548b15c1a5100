// The flag bits of the world records: a sprite's and a wall's cstat, a
// sector's floorstat and ceilingstat, and the clip masks that the movement
// and trace queries compare with them. The values are those of the board
// files; the constants are int32_t like the literals they name, so every
// expression over them keeps the type and value it had with the literal.
#pragma once
#include <cstdint>

// ---- spritetype.cstat ---------------------------------------------------------

constexpr int32_t CSTAT_SPRITE_BLOCK = 1;          // blocks movement (the walking mask)
constexpr int32_t CSTAT_SPRITE_TRANSLUCENT = 2;    // drawn see-through
constexpr int32_t CSTAT_SPRITE_XFLIP = 4;          // mirrored in x
constexpr int32_t CSTAT_SPRITE_YFLIP = 8;          // mirrored in y; picks a one-sided floor sprite's front
constexpr int32_t CSTAT_SPRITE_KIND = 48;          // mask of the kind bits, one of the four below
constexpr int32_t CSTAT_SPRITE_FACE = 0;           // kind: always turned to the viewer
constexpr int32_t CSTAT_SPRITE_WALL = 16;          // kind: upright quad along the sprite's angle
constexpr int32_t CSTAT_SPRITE_FLOOR = 32;         // kind: flat quad
constexpr int32_t CSTAT_SPRITE_VOXEL = 48;         // kind: voxel model
constexpr int32_t CSTAT_SPRITE_ONESIDED = 64;      // wall or floor sprite seen and hit from its front only
constexpr int32_t CSTAT_SPRITE_CENTRE = 128;       // z is the vertical centre, not the bottom
constexpr int32_t CSTAT_SPRITE_HITSCAN = 256;      // stops traces and projectiles (the shot mask)
constexpr int32_t CSTAT_SPRITE_REVERSE = 512;      // with TRANSLUCENT: the reversed table order
constexpr int32_t CSTAT_SPRITE_INVISIBLE = 32768;  // skipped by the view scan
// The game removes a sprite at level start when the bit of its skill is set;
// the engine gives these bits no meaning.
constexpr int32_t CSTAT_SPRITE_NOTSKILL1 = 2048;  // not on the board at skill 1 (easy)
constexpr int32_t CSTAT_SPRITE_NOTSKILL2 = 4096;  // not at skill 2 (medium)
constexpr int32_t CSTAT_SPRITE_NOTSKILL3 = 8192;  // not at skill 3 (hard)

// ---- walltype.cstat -----------------------------------------------------------

constexpr int32_t CSTAT_WALL_BLOCK = 1;          // blocks movement (the walking mask)
constexpr int32_t CSTAT_WALL_SWAPBOTTOM = 2;     // lower part drawn as the wall on the other side
constexpr int32_t CSTAT_WALL_ALIGN = 4;          // texture anchored at the other edge
constexpr int32_t CSTAT_WALL_XFLIP = 8;          // texture mirrored in x
constexpr int32_t CSTAT_WALL_MASKED = 16;        // overpicnum drawn over the portal after the scene
constexpr int32_t CSTAT_WALL_ONEWAY = 32;        // portal drawn solid with overpicnum; blocks the view
constexpr int32_t CSTAT_WALL_HITSCAN = 64;       // stops traces and projectiles (the shot mask)
constexpr int32_t CSTAT_WALL_TRANSLUCENT = 128;  // masked part drawn see-through
constexpr int32_t CSTAT_WALL_YFLIP = 256;        // texture mirrored in y
constexpr int32_t CSTAT_WALL_REVERSE = 512;      // with TRANSLUCENT: the reversed table order

// ---- sectortype.floorstat and ceilingstat (one layout for both) ----------------

constexpr int32_t SECTSTAT_PARALLAX = 1;       // drawn as sky
constexpr int32_t SECTSTAT_SLOPE = 2;          // the heinum field tilts the surface
constexpr int32_t SECTSTAT_SWAPXY = 4;         // texture x and y axes exchanged
constexpr int32_t SECTSTAT_DOUBLE = 8;         // texture at twice the density
constexpr int32_t SECTSTAT_XFLIP = 16;         // texture mirrored in x
constexpr int32_t SECTSTAT_YFLIP = 32;         // texture mirrored in y
constexpr int32_t SECTSTAT_ALIGN = 64;         // texture aligned to the sector's first wall
constexpr int32_t SECTSTAT_TRANS = 384;        // mask of the two see-through bits
constexpr int32_t SECTSTAT_MASKED = 128;       // colour 255 is a hole
constexpr int32_t SECTSTAT_TRANSLUCENT = 256;  // drawn see-through
constexpr int32_t SECTSTAT_REVERSE = 384;      // see-through with the reversed table order

// ---- clip masks: low half against a wall's cstat, high half a sprite's --------

constexpr uint32_t CLIPMASK_WALK = CSTAT_WALL_BLOCK | CSTAT_SPRITE_BLOCK << 16;      // walking: 0x10001
constexpr uint32_t CLIPMASK_SHOT = CSTAT_WALL_HITSCAN | CSTAT_SPRITE_HITSCAN << 16;  // shots: 0x1000040
static_assert(CLIPMASK_WALK == 0x10001 && CLIPMASK_SHOT == 0x1000040);
