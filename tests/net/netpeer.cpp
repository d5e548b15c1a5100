// One player of a loopback network game, for the tests that start several:
//   netpeer -net FILE COUNT
// connects to the players in FILE, sends COUNT numbered messages of varying
// length to each of them, checks that every message from every other player
// arrives once and in order, logs off, waits for everyone's log-off and
// exits 0. It prints its player number, its port and the player list.
// Anything out of order, damaged or missing ends it with a non-zero status.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/mmulti.h"
#include "net/transport.h"

static uint32_t nowms()
{
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Message n from player `from`: its header, then a pattern of a length
// that changes from one message to the next (0 to 60 bytes).
static int32_t makemessage(int32_t from, int32_t n, uint8_t *m)
{
    int32_t extra = (n * 37) % 61;
    m[0] = 1;
    m[1] = (uint8_t)from;
    m[2] = (uint8_t)(n & 255);
    m[3] = (uint8_t)(n >> 8);
    for (int32_t i = 0; i < extra; i++) m[4 + i] = (uint8_t)(from * 31 + n * 7 + i);
    return 4 + extra;
}

static bool waiting()
{
    pollfd p{udpsocket, POLLIN, 0};
    return udpsocket != -1 && poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: netpeer -net FILE COUNT\n");
        return 64;
    }
    const int32_t count = atoi(argv[3]);
    setmultiplayerprogram(argc - 1, argv, nullptr, nullptr, nullptr);  // COUNT is not part of it
    initmultiplayers(0, 0, 0);
    printf("ME %d OF %d PORT %d\n", (int)myconnectindex, (int)numplayers, (int)(uint16_t)udpport);
    for (int32_t k = 1; k <= numplayers; k++)
        printf("PLAYER %d ADDR %s PORT %d\n", (int)(k - 1), static_ipstring(allowed_addresses[k].host),
               (int)allowed_addresses[k].port);
    fflush(stdout);

    int32_t expected[MAXPLAYERS] = {};
    bool loggedoff[MAXPLAYERS] = {};
    int32_t sent = 0, received = 0;
    bool mylogoff = false;
    const uint32_t deadline = nowms() + 15000;
    uint32_t lingeruntil = 0;
    uint8_t msg[2048], buf[2048];

    for (;;) {
        if (nowms() > deadline) {
            printf("TIMEOUT sent %d received %d\n", (int)sent, (int)received);
            return 2;
        }
        // One message to each player per pass (about a millisecond), faster
        // than a game's 50 a second but not so fast that a socket's receive
        // queue overflows; held back, as the game's input sample is, while
        // the output is full.
        if (sent < count && getoutputcirclesize() < 16) {
            for (int32_t p = connecthead; p >= 0; p = connectpoint2[p])
                if (p != myconnectindex) sendpacket(p, msg, makemessage(myconnectindex, sent, msg));
            sent++;
        }

        int16_t other;
        int32_t len;
        // Everything waiting: a datagram the layer drops (damaged, late)
        // ends no pass while more are queued behind it.
        while ((len = getpacket(&other, buf)) > 0 || waiting()) {
            if (len <= 0) continue;
            if (other < 0 || other >= numplayers || other == myconnectindex) {
                printf("BAD SENDER %d\n", (int)other);
                return 3;
            }
            if (buf[0] == 255) {
                if (len != 2 || buf[1] != other || expected[other] != count || loggedoff[other]) {
                    printf("BAD LOGOFF from %d after %d\n", (int)other, (int)expected[other]);
                    return 3;
                }
                loggedoff[other] = true;
                continue;
            }
            uint8_t want[2048];
            int32_t wantlen = makemessage(other, expected[other], want);
            if (loggedoff[other] || len != wantlen || std::memcmp(buf, want, (size_t)len) != 0) {
                printf("OUT OF ORDER from %d: expected message %d\n", (int)other, (int)expected[other]);
                return 3;
            }
            expected[other]++;
            received++;
        }

        bool allin = true, alloff = true;
        for (int32_t p = connecthead; p >= 0; p = connectpoint2[p]) {
            if (p == myconnectindex) continue;
            if (expected[p] != count) allin = false;
            if (!loggedoff[p]) alloff = false;
        }
        if (allin && sent == count && !mylogoff) {
            sendlogoff();
            mylogoff = true;
        }
        // Stay a little after the last log-off, answering resend requests,
        // so that ours reaches everyone too.
        if (mylogoff && alloff && lingeruntil == 0) lingeruntil = nowms() + 1000;
        if (lingeruntil != 0 && nowms() > lingeruntil) break;
        netidle();
    }
    printf("DONE received %d\n", (int)received);
    fflush(stdout);
    uninitmultiplayers();
    return 0;
}
