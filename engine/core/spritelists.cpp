// The sprite lists: every sprite sits on one sector chain and one status
// chain, doubly linked through index arrays; free sprites sit on the two
// free chains kept at entry MAXSECTORS / MAXSTATUS of the head tables.
// Insertion and freeing both work at the head of a chain, so lists run in
// reverse order of insertion and the most recently freed sprite is the next
// one handed out.
#include <cstdint>

#include "engine/collide/clipindex.h"
#include "engine/internal.h"

namespace {

// One kind of chain (by sector or by status): its head table and links.
struct spritechains {
    int16_t *head, *prev, *next;
};

const spritechains sectchains = {headspritesect, prevspritesect, nextspritesect};
const spritechains statchains = {headspritestat, prevspritestat, nextspritestat};

void unlinkchain(const spritechains &c, int32_t chain, int16_t i)
{
    int16_t p = c.prev[i], n = c.next[i];
    if (p >= 0)
        c.next[p] = n;
    else
        c.head[chain] = n;
    if (n >= 0) c.prev[n] = p;
}

void linkchainhead(const spritechains &c, int32_t chain, int16_t i)
{
    int16_t h = c.head[chain];
    c.prev[i] = -1;
    c.next[i] = h;
    if (h >= 0) c.prev[h] = i;
    c.head[chain] = i;
}

bool validsprite(int32_t i) { return i >= 0 && i < MAXSPRITES; }

// Takes the head of the free chain and puts it first on list num.
int32_t insertinto(const spritechains &c, int32_t freechain, int16_t num)
{
    if (num < 0 || num >= freechain) return -1;
    int16_t i = c.head[freechain];
    if (i < 0) return -1;
    unlinkchain(c, freechain, i);
    linkchainhead(c, num, i);
    return i;
}

// Moves sprite i from the list named by *field back onto the free chain.
int32_t deletefrom(const spritechains &c, int32_t freechain, int16_t i, int16_t *field)
{
    // A list number outside 0..freechain can only come from a record that
    // never went through these lists; refuse it rather than index outside
    // the head table.
    if (*field == freechain || *field < 0 || *field > freechain) return -1;
    unlinkchain(c, *field, i);
    linkchainhead(c, freechain, i);
    *field = (int16_t)freechain;
    return 0;
}

// Moves a sprite in use from its list to list num; the sprite keeps its
// index. Going through the free chain and back would end in the same
// state, since the sprite would be pushed at the free head and taken from
// it again.
int32_t changeto(const spritechains &c, int32_t freechain, int16_t i, int16_t *field, int16_t num)
{
    // The free chain itself is refused as a target: moving there through
    // this call would leave the sprite free on one kind of chain and in use
    // on the other.
    if (num < 0 || num >= freechain) return -1;
    if (*field == num) return 0;
    if (*field == freechain || *field < 0 || *field > freechain) return -1;
    unlinkchain(c, *field, i);
    linkchainhead(c, num, i);
    *field = num;
    return 0;
}

}  // namespace

void initspritelists()
{
    endclipindex();  // the grid would describe lists that are gone
    for (int32_t i = 0; i < MAXSECTORS; i++) headspritesect[i] = -1;
    for (int32_t i = 0; i < MAXSTATUS; i++) headspritestat[i] = -1;
    headspritesect[MAXSECTORS] = 0;
    headspritestat[MAXSTATUS] = 0;
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        int16_t p = (int16_t)(i - 1), n = (int16_t)(i + 1 < MAXSPRITES ? i + 1 : -1);
        prevspritesect[i] = p;
        nextspritesect[i] = n;
        prevspritestat[i] = p;
        nextspritestat[i] = n;
        sprite[i].sectnum = (int16_t)MAXSECTORS;
        sprite[i].statnum = (int16_t)MAXSTATUS;
    }
}

int32_t insertspritesect(int16_t sectnum)
{
    int32_t i = insertinto(sectchains, MAXSECTORS, sectnum);
    if (i >= 0) {
        sprite[i].sectnum = sectnum;
        clipindex::linked(i, sectnum, true);
    }
    return i;
}

int32_t insertspritestat(int16_t statnum)
{
    int32_t i = insertinto(statchains, MAXSTATUS, statnum);
    if (i >= 0) sprite[i].statnum = statnum;
    return i;
}

int32_t insertsprite(int16_t sectnum, int16_t statnum)
{
    // Both numbers are checked before anything moves, so that a failure
    // leaves no sprite half inserted. The sprite comes from the head of the
    // sector free chain and is taken off the status free chain wherever it
    // sits there: with the chains used as intended both heads are the same
    // sprite, and if they ever drift apart one sprite still gets both
    // memberships.
    if (sectnum < 0 || sectnum >= MAXSECTORS || statnum < 0 || statnum >= MAXSTATUS) return -1;
    int16_t i = headspritesect[MAXSECTORS];
    if (i < 0 || sprite[i].statnum != MAXSTATUS) return -1;

    unlinkchain(statchains, MAXSTATUS, i);
    linkchainhead(statchains, statnum, i);
    sprite[i].statnum = statnum;

    unlinkchain(sectchains, MAXSECTORS, i);
    linkchainhead(sectchains, sectnum, i);
    sprite[i].sectnum = sectnum;
    clipindex::linked(i, sectnum, true);
    return i;
}

int32_t deletespritesect(int16_t deleteme)
{
    if (!validsprite(deleteme)) return -1;
    int32_t r = deletefrom(sectchains, MAXSECTORS, deleteme, &sprite[deleteme].sectnum);
    if (r == 0) clipindex::unlinked(deleteme);
    return r;
}

int32_t deletespritestat(int16_t deleteme)
{
    if (!validsprite(deleteme)) return -1;
    return deletefrom(statchains, MAXSTATUS, deleteme, &sprite[deleteme].statnum);
}

int32_t deletesprite(int16_t spritenum)
{
    deletespritestat(spritenum);
    return deletespritesect(spritenum);
}

int32_t changespritesect(int16_t spritenum, int16_t newsectnum)
{
    if (!validsprite(spritenum)) return -1;
    int16_t old = sprite[spritenum].sectnum;
    int32_t r = changeto(sectchains, MAXSECTORS, spritenum, &sprite[spritenum].sectnum, newsectnum);
    // A sprite is moved to another sector because it moved; one that stays
    // may have moved all the same.
    if (r == 0 && old != newsectnum) clipindex::linked(spritenum, newsectnum, false);
    if (r == 0 && old == newsectnum) clipindex::moved(spritenum);
    return r;
}

int32_t changespritestat(int16_t spritenum, int16_t newstatnum)
{
    if (!validsprite(spritenum)) return -1;
    return changeto(statchains, MAXSTATUS, spritenum, &sprite[spritenum].statnum, newstatnum);
}

int32_t setsprite(int16_t spritenum, int32_t newx, int32_t newy, int32_t newz)
{
    if (!validsprite(spritenum)) return -1;
    spritetype &s = sprite[spritenum];
    s.x = newx;
    s.y = newy;
    s.z = newz;
    clipindex::moved(spritenum);

    // A free sprite has no sector list to move between; the move below
    // would refuse it anyway.
    if (s.sectnum < 0 || s.sectnum >= MAXSECTORS) return -1;

    int16_t tempsectnum = s.sectnum;
    updatesector(newx, newy, &tempsectnum);
    if (tempsectnum < 0) return -1;
    if (tempsectnum != s.sectnum) changespritesect(spritenum, tempsectnum);
    return 0;
}
