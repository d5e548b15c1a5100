// Local prediction: this machine's player moves at once on his own inputs,
// before the tick that really moves him has run (a peer runs it when every
// player's input is in, a slave when the master's broadcast comes back). The
// prediction is a reduced copy of the player's movement on its own state;
// when an executed tick disagrees with it, it restarts from the real player
// and replays the own inputs not yet executed.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"

namespace {

constexpr int32_t WALLDIST = 128, CEILDIST = 1024, FLORDIST = 1024;
constexpr uint32_t CLIPMASK = 0x10001;

void predictwalk(const input &in, bool running, bool flying)
{
    if (in.fvel == 0 && in.svel == 0) return;
    int32_t d = running ? 6 : 3;
    int32_t a = myang;
    int32_t xv = 0, yv = 0;
    if (in.fvel != 0) {
        xv = (in.fvel * d * sintable[(a + 512) & 2047]) >> 3;
        yv = (in.fvel * d * sintable[a & 2047]) >> 3;
    }
    if (in.svel != 0) {
        xv += (in.svel * d * sintable[a & 2047]) >> 3;
        yv += (in.svel * d * sintable[(a + 1536) & 2047]) >> 3;
    }
    if (flying) xv *= 2, yv *= 2;
    clipmove(&myx, &myy, myz, &mycursectnum, xv, yv, WALLDIST, CEILDIST, FLORDIST, CLIPMASK);
}

// The height the eye is heading for, with the slime current (its sound is
// the real tick's business).
int32_t predictheightgoal()
{
    int32_t g = wsub(globloz, 8192);
    int16_t s = mycursectnum;
    if (s >= 0 && s < numsectors && sector[s].lotag == 4 && (globlohit & 0xc000) != 49152) {
        g = wsub(globloz, 2048);
        if (myz >= wsub(globloz, 2560))
            clipmove(&myx, &myy, myz, &mycursectnum, -49152, -49152, WALLDIST, CEILDIST, FLORDIST, CLIPMASK);
    }
    if ((int64_t)g < (int64_t)globhiz + 4096) g = (int32_t)(((int64_t)globhiz + globloz) >> 1);
    return g;
}

void predictvertical(int16_t me, int32_t b, bool running, bool flying)
{
    int32_t g = predictheightgoal();
    if (health[me] >= 0) {
        if (b & 1) {
            if (flying)
                myzvel -= running ? 384 : 192;
            else if (myz >= wsub(globloz, 8192))
                g = wsub(g, running ? 10240 : 4096);
        }
        if (b & 2) {
            if (flying)
                myzvel += running ? 384 : 192;
            else
                g = wadd(g, running ? 6144 : 3072);
        }
    }
    if (!flying) {
        if (myz < g)
            myzvel += 48;
        else
            myzvel = (int32_t)(((int64_t)g - myz) * 3 >> 5);
    } else {
        myzvel -= myzvel >> 2;
        if (myzvel > 0) myzvel--;
        if (myzvel < 0) myzvel++;
    }
    myz = wadd(myz, myzvel);
    if (myz > wsub(globloz, 1024)) {
        myz = wsub(globloz, 1024);
        myzvel = 0;
    }
    if (myz < wadd(globhiz, 1024)) {
        myz = wadd(globhiz, 1024);
        myzvel = 0;
    }
}

}  // namespace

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

    predictwalk(r, running, flying);
    pushmove(&myx, &myy, myz, &mycursectnum, WALLDIST, CEILDIST, FLORDIST, CLIPMASK);
    getzrange(myx, myy, myz, mycursectnum, &globhiz, &globhihit, &globloz, &globlohit, WALLDIST, CLIPMASK);

    if (r.avel != 0) myang = (int16_t)((myang + ((r.avel * (running ? 4 : 3)) >> 4)) & 2047);
    if ((b & 8) && myhoriz > 0) myhoriz -= 4;
    if ((b & 4) && myhoriz < 200) myhoriz += 4;

    predictvertical(me, b, running, flying);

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

    myx = omyx = posx[me];
    myy = omyy = posy[me];
    myz = omyz = posz[me];
    myhoriz = omyhoriz = horiz[me];
    myang = omyang = ang[me];
    myzvel = hvel[me];
    mycursectnum = cursectnum[me];
    fakemovefifoplc = movefifoplc;
    while (fakemovefifoplc != movefifoend[me]) fakedomovethings();
}
