// The game's clocks and its fixed-rate tick. The timer thread only counts
// totalclock; the engine's drawing loops call faketimerhandler, which turns
// every 2 units of totalclock into one input sample and so one tick; the
// main loop then runs every tick whose inputs have reached the move fifo.
#include "engine/engine.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"
#include "platform/sdl_driver.h"

input ffsync[MAXPLAYERS], osync[MAXPLAYERS], _sync[MAXPLAYERS];
input baksync[MOVEFIFOSIZ][MAXPLAYERS];
int32_t movefifoend[MAXPLAYERS], movefifoplc, nummoves;
int32_t ototalclock, lockclock, gotlastpacketclock;
uint8_t ready2send, typemode, networkmode;
int16_t screenpeek;

// Status lists 0..12: -1 not interpolated, else a sprite of the list moves
// once every statrate + 1 ticks and its old position is refreshed as often.
const int8_t statrate[NUMSTATRATES] = {-1, 0, -1, 0, 0, 0, 1, 3, 0, 3, 15, -1, -1};
spritepos osprite[MAXSPRITES];

static int32_t nowclock() { return totalclock.load(std::memory_order_relaxed); }

int16_t nextplayer(int16_t p)
{
    int16_t n = (p >= 0 && p < MAXPLAYERS) ? connectpoint2[p] : -1;
    return n >= 0 ? n : connecthead;
}

int32_t framesmoothratio()
{
    // Far behind (a stalled game) the product leaves 32 bits; the frame
    // clamps the ratio to one tick anyway.
    int64_t r = ((int64_t)nowclock() - gotlastpacketclock) * 32768;
    return (int32_t)(r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : r));
}

void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }

void movethings()
{
    gotlastpacketclock = nowclock();
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) {
        baksync[movefifoend[i]][i] = ffsync[i];
        movefifoend[i] = (movefifoend[i] + 1) & (MOVEFIFOSIZ - 1);
    }
}

void faketimerhandler()
{
    // The sample draws (the status bar, through the 2D drawers) and those
    // drawers call back here; a sample never starts inside another.
    static bool sampling = false;
    if (sampling) return;
    if (nowclock() < wadd(ototalclock, 2) || ready2send == 0) return;
    sampling = true;
    ototalclock = wadd(ototalclock, 2);

    getpackets();
    if (getoutputcirclesize() < 16) {
        getinput();
        int16_t me = myconnectindex;
        if (networkmode == 1) {
            // Peer to peer: the own input goes to every other player and
            // enters the own fifo at once.
            sendpeerinput();
        } else if (me == streammaster() || option[OPT_NETWORK] == 0) {
            // The master of the stream of slots, which takes over from the
            // old one at the slot that asks for it, before its tick has run.
            ffsync[me] = loc;
            if (option[OPT_NETWORK] != 0) sendmasterinput();
            if (option[OPT_NETWORK] == 0 && numplayers >= 2) {
                int16_t other = connectpoint2[me];
                ffsync[other >= 0 ? other : connecthead] = loc2;
            }
            movethings();
        } else {
            // A slave's input reaches its fifo only through the master's
            // broadcast.
            sendslaveinput();
        }
    }
    sampling = false;
}

// Previous positions for drawing between two ticks.
static void keepoldpositions()
{
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) {
        oposx[i] = posx[i];
        oposy[i] = posy[i];
        oposz[i] = posz[i];
        ohoriz[i] = horiz[i];
        ozoom[i] = zoom[i];
        oang[i] = ang[i];
    }
    for (int32_t s = NUMSTATRATES - 1; s >= 0; s--) {
        int32_t r = statrate[s];
        if (r < 0) continue;
        for (int32_t i = headspritestat[s]; i >= 0; i = nextspritestat[i])
            if ((wsub(nummoves, i) & r) == 0) {
                osprite[i].x = sprite[i].x;
                osprite[i].y = sprite[i].y;
                osprite[i].z = sprite[i].z;
            }
    }
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) ocursectnum[i] = cursectnum[i];
    updateinterpolations();
}

static void record()
{
    if (numplayers >= 3 || recstat != 1) return;
    for (int16_t k = connecthead; k >= 0; k = connectpoint2[k])
        if (k < RECPLAYERS) recsync[reccnt][k] = _sync[k];
    if (reccnt < MAXRECROWS - 1) reccnt++;
}

static void chasecamera()
{
    if (cameradist < 0) return;
    int32_t now = nowclock();
    int64_t dt = (int64_t)now - cameraclock;
    int64_t d = (int64_t)cameradist + dt * 1024;
    cameradist = (int32_t)(d > 65536 ? 65536 : (d < INT32_MIN ? INT32_MIN : d));
    int32_t turn = wmul((int32_t)dt, (keystatus[SC_LEFTSHIFT] || keystatus[SC_RIGHTSHIFT]) ? 8 : 4);
    if (keystatus[SC_KP0]) cameraang = wsub(cameraang, turn);
    if (keystatus[SC_KPPERIOD]) cameraang = wadd(cameraang, turn);
    cameraclock = now;
}

static void playtick();

void domovethings()
{
    nummoves = wadd(nummoves, 1);
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) _sync[i] = baksync[movefifoplc][i];
    movefifoplc = (movefifoplc + 1) & (MOVEFIFOSIZ - 1);

    if (option[OPT_NETWORK] != 0) {
        syncval[syncvalhead] = (uint8_t)(randomseed & 255);
        syncvalhead = (syncvalhead + 1) & 255;
    }

    keepoldpositions();
    record();
    lockclock = wadd(lockclock, 3);
    drawstatusflytime(screenpeek);
    chasecamera();

    // Once the board has ended the world stands still for its figures.
    if (!episodetick()) playtick();

    if (networkmode == 1 || myconnectindex != connecthead) fakedomovethingscorrect();
    checkmasterslaveswitch();
}

// The players and the world: one tick of the board.
static void playtick()
{
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) {
        processinput(i);
        int16_t s = cursectnum[i];
        checktouchsprite(i, s);
        // A player who has left every sector touches nothing beside it.
        if (s < 0 || s >= numsectors) continue;
        int32_t end = sector[s].wallptr + sector[s].wallnum;
        for (int32_t w = sector[s].wallptr; w < end; w++)
            if (wall[w].nextsector >= 0) checktouchsprite(i, wall[w].nextsector);
    }

    doanimations();
    tagcode();
    statuslistcode();
    checkexit();
}
