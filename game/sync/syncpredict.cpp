// Local prediction: this machine's player moves at once on his own inputs,
// before the tick that really moves him has run (a peer runs it when every
// player's input is in, a slave when the master's broadcast comes back). The
// prediction is a reduced form of the player's movement (sharing its steps)
// on its own state; when an executed tick disagrees with it, it restarts
// from the real player and replays the own inputs not yet executed.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/player/bodymove.h"
#include "game/game.h"

void fakedomovethings()
{
    int16_t me = myconnectindex;
    const input &r = baksync[fakemovefifoplc & (MOVEFIFOSIZ - 1)][me];
    int32_t b = r.bits;
    bool running = (b & 256) != 0;
    bool flying = flytime[me] > lockclock;

    omyx = myx, omyy = myy, omyz = myz, omyang = myang, omyhoriz = myhoriz;

    // The own sprite must not block its own prediction.
    int16_t ps = playersprite[me];
    decltype(sprite[0].cstat) keptcstat = 0;
    if (ps >= 0 && ps < MAXSPRITES) {
        keptcstat = sprite[ps].cstat;
        sprite[ps].cstat = (decltype(keptcstat))(keptcstat & ~(1 | 256));
    }

    walkbody(r, myang, running, flying, &myx, &myy, myz, &mycursectnum);
    pushmove(&myx, &myy, myz, &mycursectnum, WALLDIST, CEILDIST, FLORDIST, CLIPMASK);
    getzrange(myx, myy, myz, mycursectnum, &globhiz, &globhihit, &globloz, &globlohit, WALLDIST, CLIPMASK);

    if (r.avel != 0) myang = (int16_t)((myang + ((r.avel * (running ? 4 : 3)) >> 4)) & 2047);
    myhoriz = tilted(myhoriz, r);

    // The height goal, with the slime current (its sound is the real
    // tick's business), then the keys and the vertical motion.
    bool pushed;
    const int32_t g = heightgoal(&myx, &myy, myz, &mycursectnum, &pushed);
    verticalbody(g, b, running, flying, health[me] >= 0, &myz, &myzvel);

    if (ps >= 0 && ps < MAXSPRITES) sprite[ps].cstat = keptcstat;

    int32_t k = fakemovefifoplc & (MOVEFIFOSIZ - 1);
    myxbak[k] = myx, myybak[k] = myy, myzbak[k] = myz, myangbak[k] = myang, myhorizbak[k] = myhoriz;
    fakemovefifoplc = (k + 1) & (MOVEFIFOSIZ - 1);
}

void fakedomovethingscorrect()
{
    int16_t me = myconnectindex;
    int32_t k = (movefifoplc - 1) & (MOVEFIFOSIZ - 1);
    if (posx[me] == myxbak[k] && posy[me] == myybak[k] && posz[me] == myzbak[k] && horiz[me] == myhorizbak[k] &&
        ang[me] == myangbak[k])
        return;

    restartprediction(hvel[me]);
    fakemovefifoplc = movefifoplc;
    while (fakemovefifoplc != movefifoend[me]) fakedomovethings();
}

void restartprediction(int32_t zvel)
{
    const int16_t me = myconnectindex;
    myx = omyx = posx[me];
    myy = omyy = posy[me];
    myz = omyz = posz[me];
    myhoriz = omyhoriz = horiz[me];
    myang = omyang = ang[me];
    myzvel = zvel;
    mycursectnum = cursectnum[me];
}
