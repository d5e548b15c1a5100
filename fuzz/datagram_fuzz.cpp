// Datagrams into the packet layer, through its real receive path: the layer
// is player 0 of three, bound to 127.0.0.1, and the input is a list of
// datagrams sent to it over loopback from the sockets of players 1 and 2 or
// from a stranger's. Each record is
//     byte   what: bits 0-1 the sender (0 or 3: player 1, 1: player 2,
//            2: a stranger), bit 2 the layer first sends player 1 a message
//            of its own (so that rewinds have work), bits 3-7 ticks of the
//            game clock that pass first (resends and time-outs)
//     2      length, little-endian (past the input's end: what is left)
//     ...    the datagram
// After each datagram getpacket is called until it has nothing more; what it
// hands out must fit the largest message the layer carries (the buffer is
// exactly that size).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/mmulti.h"
#include "net/transport.h"

namespace {

constexpr uint32_t LOOPBACK = 0x7F000001;
int32_t fakeclock = 100;
int32_t readclock() { return fakeclock; }
gcomtype block;

struct sock {
    int fd = -1;
    uint16_t port = 0;
};

sock peers[3];  // [0] unused: the layer itself; [1], [2] players; the stranger below
sock stranger;

sock opensock()
{
    sock s;
    s.fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(LOOPBACK);
    socklen_t l = sizeof(a);
    if (s.fd < 0 || bind(s.fd, (sockaddr *)&a, sizeof(a)) != 0 || getsockname(s.fd, (sockaddr *)&a, &l) != 0)
        std::abort();
    s.port = ntohs(a.sin_port);
    return s;
}

uint16_t layerport = 0;

void sendfrom(const sock &s, const uint8_t *b, size_t n)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(LOOPBACK);
    a.sin_port = htons(layerport);
    ::sendto(s.fd, b, n, 0, (sockaddr *)&a, sizeof(a));
    // Loopback delivers at once; the wait only guards a loaded machine.
    pollfd p{udpsocket, POLLIN, 0};
    poll(&p, 1, n > 0 ? 100 : 0);
}

void drain(const sock &s)
{
    uint8_t buf[4096];
    while (recv(s.fd, buf, sizeof buf, MSG_DONTWAIT) >= 0) {}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    setmultiplayerprogram(0, nullptr, readclock, nullptr, nullptr);
    initcrc();
    resetnetconfig();
    interfacehost = LOOPBACK;
    if (!opennetsocket(LOOPBACK, 0)) std::abort();
    sockaddr_in a{};
    socklen_t l = sizeof(a);
    getsockname(udpsocket, (sockaddr *)&a, &l);
    layerport = ntohs(a.sin_port);
    peers[1] = opensock();
    peers[2] = opensock();
    stranger = opensock();
    std::memset(&block, 0, sizeof(block));
    block.numplayers = 3;
    block.myconnectindex = 1;
    block.gametype = 3;
    allowed_addresses[1] = {LOOPBACK, layerport};
    allowed_addresses[2] = {LOOPBACK, peers[1].port};
    allowed_addresses[3] = {LOOPBACK, peers[2].port};
    gcom = &block;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every input meets a freshly connected layer with nothing waiting.
    drain(sock{udpsocket, 0});
    fakeclock = 100;
    resetpacketstate();
    startplayers(gcom);
    std::vector<uint8_t> out(MAXMESSLENG);
    uint8_t own[64];
    for (int32_t i = 0; i < 64; i++) own[i] = (uint8_t)(i * 37);
    int32_t sent = 0;

    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t what = data[at];
        size_t n = (size_t)(data[at + 1] | (data[at + 2] << 8));
        at += 3;
        if (n > size - at) n = size - at;
        fakeclock += what >> 3;
        if (what & 4) sendpacket(1, own, 1 + (sent++ % 63));
        const int32_t who = what & 3;
        sendfrom(who == 2 ? stranger : peers[who == 1 ? 2 : 1], data + at, n);
        at += n;
        int16_t other = -1;
        for (int32_t k = 0; k < 8; k++) {
            const int32_t got = getpacket(&other, out.data());
            if (got == 0) break;
            if (got < 0 || got > MAXMESSLENG || other < 1 || other > 2) {
                std::fprintf(stderr, "datagram: getpacket gave %d bytes from %d\n", (int)got, (int)other);
                std::abort();
            }
        }
    }
    drain(peers[1]);
    drain(peers[2]);
    return 0;
}
