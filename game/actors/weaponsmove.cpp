// The clipped sprite mover the weapons and the actors share.
#include "game/actors/actors.h"

int16_t movesprite(int16_t spritenum, int32_t dx, int32_t dy, int32_t dz, int32_t ceildist, int32_t flordist,
                   uint32_t clipmask)
{
    spritetype &s = sprite[spritenum];
    // A sprite's z is its bottom unless it is centred; clipping works from
    // its middle.
    int32_t zoffs = (s.cstat & CSTAT_SPRITE_CENTRE) ? 0 : -(tileheight(s.picnum) * s.yrepeat * 2);
    int32_t walldist = s.clipdist << 2;

    int16_t dasectnum = s.sectnum;
    int32_t retval = clipmove(&s.x, &s.y, wadd(s.z, zoffs), &dasectnum, dx, dy, walldist, ceildist, flordist, clipmask);
    movedsprite(spritenum);
    if (dasectnum < 0)
        retval = -1;
    else if (dasectnum != s.sectnum)
        changespritesect(spritenum, dasectnum);

    // The sprite must not find itself as its own floor or ceiling.
    int16_t cstat = s.cstat;
    s.cstat &= (int16_t)~CSTAT_SPRITE_BLOCK;
    getzrange(s.x, s.y, wsub(s.z, 1), s.sectnum, &globhiz, &globhihit, &globloz, &globlohit, walldist, clipmask);
    s.cstat = cstat;

    int32_t h = wadd(wadd(s.z, zoffs), dz);
    if (h <= globhiz || h > globloz) {
        if (retval == 0) retval = HIT_SECTOR + s.sectnum;
    } else {
        s.z = wsub(h, zoffs);
    }
    return (int16_t)retval;
}
