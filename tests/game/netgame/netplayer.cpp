// One player of a whole network game without a display: the real game over
// the null platform, started in the working folder DIR (its own setup.dat
// asking for a network game, its own network configuration file), fed a
// scripted input sequence made from SEED and its player number.
//
//   netplayer DIR BOARD CONFIG TICKS SEED [switch=PLAYER@SAMPLE ...] [noise] [speed=N] [lockstep]
//             [hold=N] [tickevery=N] [limit=SECONDS] [look] [episode]
//
// The clock needs no real time where the protocol allows it: a peer's clock
// runs at up to 50 times real time and the peer samples whenever its own
// backlog of inputs is short, so the peers go as fast as their messages
// travel. A master has no word back from its slaves, so its clock runs at
// `speed` times real time (default 4).
// A tick hands things back to its own machine's next sample (the weapon a
// pickup or a respawn selects, the cleared or pushed speeds), so the script
// alone fixes the inputs only if every tick runs at the same place among the
// samples. With lockstep a peer samples only while at most one of its own
// inputs waits, and runs every tick for which two wait (the lag control,
// which keeps at least one back, may ask for more and would stall), so tick
// n runs after sample n + 1 and before sample n + 2, in every run.
// The keys change every `hold` samples (default 20). With tickevery=N the
// ticks run only in every Nth pass of the loop, as when frames take longer
// than a tick: the samples, drawn from inside the frame, and the messages
// they take in run on meanwhile. A run that has not ended after `limit`
// seconds (default 60) gives up. With look, mouse look is on and the script
// also moves the mouse up and down.
// At the end it prints
//   RESULT player P ticks T hash H sync ok|lost checked C head M at X Y deaths D ms E horiz V
// (C: check bytes compared with another machine; M: the first player of the
// connection list at the end; X, Y: where he ended). With switch=P@S player
// P holds the M key from his sample S for 25 samples, and on until a slot of
// the master's carries it (up to three such switches; a player takes the
// last that names him). E is the real time
// the game took, in milliseconds from the connection on; V his view's tilt;
// then "exit X next N board B": the tick that ended the first board, the
// tick that started the next one (-1 for none) and the board at the end.
// With episode the game starts the episode of the folder's episode.txt
// instead of BOARD.
// and exits 0; 2 on a time-out.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"
#include "game/save/statehash.h"
#include "net/transport.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"

namespace {

uint32_t nowms()
{
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

int32_t clockunits = 0;  // what this program has moved the clock on by
void advance(int32_t units)
{
    null_advanceclock(units);
    clockunits += units;
}

// The keys held at sample n: a new choice every `hold` samples, from the
// seed and the player number alone; M as asked.
void setkeys(uint32_t seed, int32_t player, int32_t n, int32_t hold, bool pressm, bool look)
{
    static const uint8_t movekeys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17};
    for (uint8_t k : movekeys) keystatus[keys[k]] = 0;
    keystatus[0x32] = 0;
    uint32_t r = mix(seed * 2654435761u ^ mix((uint32_t)player * 40503u + (uint32_t)(n / hold)));
    // Forward most of the time, so that the players get about the board.
    if ((r & 3) != 0) keystatus[keys[0]] = 1;
    if ((r & 12) == 4) keystatus[keys[1]] = 1;
    if ((r & 48) == 16) keystatus[keys[2]] = 1;
    if ((r & 48) == 32) keystatus[keys[3]] = 1;
    if (r & 64) keystatus[keys[4]] = 1;
    if ((r & 0x300) == 0x100) keystatus[keys[5]] = 1;
    if ((r & 0xc00) == 0x400) keystatus[keys[6]] = 1;    // fire
    if ((r & 0x3000) == 0x1000) keystatus[keys[7]] = 1;  // use
    if ((r & 0xc000) == 0x4000) keystatus[keys[8]] = 1;
    if ((r & 0x30000) == 0x10000) keystatus[keys[9]] = 1;
    if ((r & 0xc0000) == 0x40000) keystatus[keys[10]] = 1;
    if ((r & 0x300000) == 0x100000) keystatus[keys[11]] = 1;
    if ((r & 0xc00000) == 0x400000) keystatus[keys[12 + ((r >> 24) & 1)]] = 1;
    if (pressm) keystatus[0x32] = 1;
    if (look) mouse_relative_y = (int32_t)((r >> 25) & 7) - 3;
}

// Damaged, short, oversized and badly checked datagrams outside the
// sequencing, and framed game messages that no player of this game sends.
void sendnoise(uint32_t &r)
{
    uint8_t b[COMBUFSIZ];
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        if (p == myconnectindex) continue;
        r = mix(r + 1);
        int32_t len = 1 + (int32_t)(r % 200);
        for (int32_t i = 0; i < COMBUFSIZ; i++) b[i] = (uint8_t)mix(r + (uint32_t)i);
        genericmultifunction(p, b, len, 1);
        genericmultifunction(p, b, 2, 1);
        genericmultifunction(p, b, COMBUFSIZ, 1);
        b[0] = 0, b[1] = 0, b[2] = 0, b[3] = 17, b[4] = 0x7f, b[5] = 0x12;  // a plausible frame, wrong CRC
        genericmultifunction(p, b, 7, 1);

        const uint8_t shortpeer[] = {17, 3, 0x1f, 5};
        const uint8_t shortslave[] = {1, 0x1f, 1, 2};
        const uint8_t shortmaster[] = {0, 0xff};
        const uint8_t badlogoff1[] = {255};
        const uint8_t badlogoff2[] = {255, 77};
        const uint8_t badlogoff3[] = {255, (uint8_t)p};  // not the sender's number
        const uint8_t unknown[] = {99, 1, 2, 3};
        sendpacket(p, shortpeer, sizeof shortpeer);
        sendpacket(p, shortslave, sizeof shortslave);
        sendpacket(p, shortmaster, sizeof shortmaster);
        sendpacket(p, badlogoff1, sizeof badlogoff1);
        sendpacket(p, badlogoff2, sizeof badlogoff2);
        sendpacket(p, badlogoff3, sizeof badlogoff3);
        sendpacket(p, unknown, sizeof unknown);
        // Whole messages of the kind the other mode uses: a peer game has no
        // broadcast, and only the master takes a slave's sample.
        if (networkmode == 1) {
            uint8_t bcast[1 + 8 + 1] = {0};
            int32_t f = masterflagbytes(numplayers);
            bcast[1] = 0x01;  // the first player's fvel, present
            bcast[1 + f] = 40;
            sendpacket(p, bcast, 1 + f + 1);
            const uint8_t slave[] = {1, 1, 40};
            sendpacket(p, slave, sizeof slave);
        } else {
            const uint8_t peer[] = {17, 1, 1, 40};
            sendpacket(p, peer, sizeof peer);
            if (p != connecthead) {
                const uint8_t slave[] = {1, 1, 40};
                sendpacket(p, slave, sizeof slave);
            }
        }
        uint8_t chat[600];
        chat[0] = 2;
        for (int32_t i = 1; i < 600; i++) chat[i] = 'a' + (uint8_t)(i % 26);
        sendpacket(p, chat, sizeof chat);
    }
}

// Every tick whose inputs are all in while more than `keep` of this
// machine's own inputs wait; with none kept, once it has sampled its last.
void drainticks(int32_t ticks, int32_t keep = 0)
{
    while (nummoves < ticks && ((movefifoend[myconnectindex] - movefifoplc) & (MOVEFIFOSIZ - 1)) > keep) {
        for (int16_t i = connecthead; i >= 0; i = connectpoint2[i])
            if (movefifoend[i] == movefifoplc) return;
        domovethings();
    }
}

int32_t enqueued() { return nummoves + ((movefifoend[myconnectindex] - movefifoplc) & (MOVEFIFOSIZ - 1)); }

void idlebriefly()
{
    pollfd p{udpsocket, POLLIN, 0};
    poll(&p, 1, 1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 6) {
        fprintf(stderr,
                "usage: netplayer DIR BOARD CONFIG TICKS SEED [switch=PLAYER@SAMPLE ...] [noise] [speed=N] [lockstep]"
                " [hold=N] [tickevery=N] [limit=SECONDS]\n");
        return 64;
    }
    const int32_t ticks = atoi(argv[4]);
    const uint32_t seed = (uint32_t)strtoul(argv[5], nullptr, 10);
    constexpr int32_t MAXSWITCHES = 3;
    int32_t switchers[MAXSWITCHES], switchsamples[MAXSWITCHES], nswitches = 0;
    int32_t speed = 4, hold = 20, tickevery = 1, limit = 60;
    bool noise = false, lockstep = false, look = false, episode = false;
    for (int32_t i = 6; i < argc; i++) {
        // Several may be given; a player takes the last that names him.
        if (strncmp(argv[i], "switch=", 7) == 0 && strchr(argv[i], '@') != nullptr && nswitches < MAXSWITCHES) {
            switchers[nswitches] = atoi(argv[i] + 7);
            switchsamples[nswitches] = atoi(strchr(argv[i], '@') + 1);
            nswitches++;
        }
        if (strcmp(argv[i], "noise") == 0) noise = true;
        if (strcmp(argv[i], "lockstep") == 0) lockstep = true;
        if (strcmp(argv[i], "look") == 0) look = true;
        if (strcmp(argv[i], "episode") == 0) episode = true;
        if (strncmp(argv[i], "speed=", 6) == 0) speed = atoi(argv[i] + 6);
        if (strncmp(argv[i], "hold=", 5) == 0) hold = atoi(argv[i] + 5) > 0 ? atoi(argv[i] + 5) : 1;
        if (strncmp(argv[i], "tickevery=", 10) == 0) tickevery = atoi(argv[i] + 10) > 0 ? atoi(argv[i] + 10) : 1;
        if (strncmp(argv[i], "limit=", 6) == 0) limit = atoi(argv[i] + 6) > 0 ? atoi(argv[i] + 6) : 60;
    }
    if (chdir(argv[1]) != 0) {
        perror(argv[1]);
        return 64;
    }
    static char arg0[] = "netplayer", argnet[] = "-net";
    char *gameargv[] = {arg0, argv[2], argnet, argv[3], nullptr};
    char *episodeargv[] = {arg0, argnet, argv[3], nullptr};
    if (episode)
        startup(3, episodeargv);
    else
        startup(4, gameargv);
    if (look) {
        moustat = 1;
        mouselook = 1;
    }
    const int16_t me = myconnectindex;
    int32_t switchat = -1;
    for (int32_t k = 0; k < nswitches; k++)
        if (switchers[k] == me) switchat = switchsamples[k];
    printf("START player %d of %d mode %s\n", (int)me, (int)numplayers, networkmode == 1 ? "peer" : "master/slave");
    fflush(stdout);

    const uint32_t start = nowms();
    const uint32_t deadline = start + (uint32_t)limit * 1000;
    int32_t samples = 0, passes = 0;
    // M is held for 25 samples that are taken, half a second: a slave's
    // samples reach the game only through the master's, and a shorter press
    // can fall between two of those. A sample the game skips (too much is
    // waiting to go out) does not count. Nor is that enough on its own: the
    // master puts only the newest sample of a slave into his slot, and after
    // a loss the slave's samples reach him at once, long after they were
    // taken, so a whole press can come and go between two of his slots. M is
    // held on until a slot carrying it has reached this machine's records.
    int32_t mtaken = 0;
    bool mheard = false;
    bool lost = false;
    int32_t checked = 0, lasttottail = syncvaltottail;  // check bytes compared
    int16_t lasthead = connecthead;
    uint32_t noiser = seed ^ (uint32_t)me;
    int32_t exittick = -1;  // the tick whose end ended the first board
    char firstboard[sizeof boardfilename];
    snprintf(firstboard, sizeof firstboard, "%s", boardfilename);

    while (nummoves < ticks) {
        if (nowms() > deadline) {
            printf("TIMEOUT player %d ticks %d samples %d\n", (int)me, (int)nummoves, (int)samples);
            return 2;
        }
        bool master = networkmode == 0 && me == connecthead;
        // Whose sampling makes the game's ticks stops at the last one; a
        // slave's samples only feed the master.
        bool maysample = networkmode == 1 ? enqueued() < ticks : (master ? enqueued() < ticks : true);
        int32_t backlog = (movefifoend[me] - movefifoplc) & (MOVEFIFOSIZ - 1);
        bool moved = false;
        if (networkmode == 1) {
            // The clock runs on even while the backlog is full: the packet
            // layer times its resends by it.
            if (backlog >= (lockstep ? 2 : 8)) maysample = false;
            if (clockunits < (int32_t)((nowms() - start) / 10 * 50 + 100)) {
                advance(1);
                moved = true;
            }
        } else {
            int32_t due = (int32_t)((uint64_t)(nowms() - start) * (uint32_t)speed / 10);
            if (clockunits < due) {
                advance(1);
                moved = true;
            }
        }

        if (++passes % tickevery == 0) mainloopticks();
        if (networkmode == 1 && lockstep) drainticks(ticks, 1);
        if (maysample && totalclock.load() >= wadd(ototalclock, 2)) {
            const bool pressm = switchat >= 0 && samples >= switchat && (mtaken < 25 || !mheard);
            const bool taken = getoutputcirclesize() < 16;
            setkeys(seed, me, samples, hold, pressm, look);
            faketimerhandler();
            if (pressm && taken) mtaken++;
            samples++;
            if (noise && samples % 50 == 25) sendnoise(noiser);
        }
        if (networkmode == 1 && enqueued() >= ticks) drainticks(ticks);
        if (syncstat != 0) lost = true;
        // The newest slot of the stream holds this player's record as the
        // master sent it (the master's own, as he sent it).
        if (switchat >= 0 && samples > switchat && (ffsync[me].bits & SWITCHBIT) != 0) mheard = true;
        // A switch starts the rings again from 0.
        checked += connecthead != lasthead ? syncvaltottail : (syncvaltottail - lasttottail) & 255;
        lasttottail = syncvaltottail;
        lasthead = connecthead;
        if (!moved) idlebriefly();
        // The first board's figures hold its last tick (lockclock runs 3 a
        // tick from 0), whichever pass of the loop sees them.
        if (boardstate != BOARD_PLAYING && exittick < 0) exittick = figures.clock / 3;
    }

    uint32_t hash = gamestatehash();
    // The tick after which the board now played began: its clock started
    // from 0 then.
    const int32_t nexttick = strcmp(boardfilename, firstboard) != 0 ? nummoves - lockclock / 3 : -1;
    printf(
        "RESULT player %d ticks %d hash %08x sync %s checked %d head %d at %ld %ld deaths %d ms %u horiz %d"
        " exit %d next %d board %s\n",
        (int)me, (int)nummoves, (unsigned)hash, lost ? "lost" : "ok", (int)checked, (int)connecthead, (long)posx[me],
        (long)posy[me], (int)deaths[me], (unsigned)(nowms() - start), (int)horiz[me], (int)exittick, (int)nexttick,
        boardfilename);
    fflush(stdout);

    // Stay until every other player has left too and has confirmed all we
    // sent, answering his resends, so that the last inputs and the log-off
    // reach everyone.
    ready2send = 0;
    sendlogoff();
    auto confirmed = [me] {
        for (int32_t p = 0; p < numplayers; p++) {
            int32_t in, out, ack;
            getpacketcounts(p, &in, &out, &ack);
            if (p != me && ack < out) return false;
        }
        return true;
    };
    uint32_t until = 0;
    while (nowms() < deadline) {
        if (logoffsreceived >= numplayers - 1 && until == 0 && confirmed()) until = nowms() + 300;
        if (until != 0 && nowms() > until) break;
        advance(1);
        getpackets();
        idlebriefly();
    }
    printf("DONE player %d logoffs %d ms %u", (int)me, (int)logoffsreceived, (unsigned)(nowms() - start));
    // Per player: messages taken in, sent, and confirmed as received.
    for (int32_t p = 0; p < numplayers; p++) {
        int32_t in, out, ack;
        getpacketcounts(p, &in, &out, &ack);
        if (p != me) printf(" %d:%d/%d/%d", (int)p, (int)in, (int)out, (int)ack);
    }
    printf("\n");
    shutdowngame(3, 8);
    return 0;
}
