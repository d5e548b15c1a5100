// A packet layer connected on loopback to test sockets that play the other
// players: the test writes their datagrams by hand and reads what the layer
// sends them. The game clock is a plain counter the test sets.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/mmulti.h"
#include "net/transport.h"

namespace nettest {

using bytes = std::vector<uint8_t>;

inline int32_t fakeclock = 0;
inline int32_t readfakeclock() { return fakeclock; }

constexpr uint32_t LOOPBACK = 0x7F000001;

// A UDP socket on 127.0.0.1 at a port the system picks.
struct testsock {
    int fd = -1;
    uint16_t port = 0;
    testsock()
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(LOOPBACK);
        bind(fd, (sockaddr *)&a, sizeof(a));
        socklen_t l = sizeof(a);
        getsockname(fd, (sockaddr *)&a, &l);
        port = ntohs(a.sin_port);
    }
    ~testsock() { closeit(); }
    void closeit()
    {
        if (fd != -1) close(fd);
        fd = -1;
    }
    void sendto(uint16_t toport, const bytes &b) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(LOOPBACK);
        a.sin_port = htons(toport);
        ::sendto(fd, b.data(), b.size(), 0, (sockaddr *)&a, sizeof(a));
    }
    // The next datagram, or an empty optional-like result (ok false) when
    // none comes within waitms.
    bool recv(bytes &out, int waitms = 1000) const
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitms) <= 0) return false;
        uint8_t buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n < 0) return false;
        out.assign(buf, buf + n);
        return true;
    }
    int32_t drain() const
    {
        int32_t n = 0;
        bytes b;
        while (recv(b, 20)) n++;
        return n;
    }
};

inline uint16_t layerport()
{
    sockaddr_in a{};
    socklen_t l = sizeof(a);
    getsockname(udpsocket, (sockaddr *)&a, &l);
    return ntohs(a.sin_port);
}

// Waits until a datagram is ready for the layer, so that getpacket does not
// race the loopback delivery.
inline bool layerready(int waitms = 1000)
{
    pollfd p{udpsocket, POLLIN, 0};
    return poll(&p, 1, waitms) > 0;
}

inline bytes withcrc(bytes b)
{
    uint16_t c = getcrc(b.data(), (int16_t)b.size());
    b.push_back((uint8_t)(c & 255));
    b.push_back((uint8_t)(c >> 8));
    return b;
}

// A single datagram: sequence number, error numbers, acknowledgement, message.
inline bytes single(uint8_t seq, uint8_t got, uint8_t resend, uint8_t ack, const bytes &m)
{
    bytes b(3 + m.size());
    b[0] = seq;
    b[1] = (uint8_t)((got & 7) | ((resend & 7) << 3));
    b[2] = ack;
    std::copy(m.begin(), m.end(), b.begin() + 3);
    return withcrc(b);
}

inline bytes twomessages(uint8_t seq, uint8_t got, uint8_t resend, uint8_t ack, const bytes &m1, const bytes &m2)
{
    bytes b(5 + m1.size() + m2.size());
    b[0] = seq;
    b[1] = (uint8_t)(128 | (got & 7) | ((resend & 7) << 3));
    b[2] = ack;
    b[3] = (uint8_t)(m1.size() & 255);
    b[4] = (uint8_t)(m1.size() >> 8);
    std::copy(m1.begin(), m1.end(), b.begin() + 5);
    std::copy(m2.begin(), m2.end(), b.begin() + 5 + (long)m1.size());
    return withcrc(b);
}

// A datagram as the layer sent it, taken apart.
struct decoded {
    bool ok = false;  // CRC right and lengths consistent
    uint8_t seq = 0, got = 0, resend = 0, ack = 0;
    bool twice = false;
    bytes m1, m2;
};

inline decoded decode(const bytes &b)
{
    decoded d;
    if (b.size() < 5) return d;
    uint16_t c = (uint16_t)(b[b.size() - 2] | (b[b.size() - 1] << 8));
    if (c != getcrc(b.data(), (int16_t)(b.size() - 2))) return d;
    d.seq = b[0];
    d.got = b[1] & 7;
    d.resend = (b[1] >> 3) & 7;
    d.ack = b[2];
    d.twice = (b[1] & 128) != 0;
    size_t end = b.size() - 2;
    if (!d.twice) {
        d.m1.assign(b.begin() + 3, b.begin() + (long)end);
    } else {
        if (end < 5) return d;
        size_t l = (size_t)(b[3] | (b[4] << 8));
        if (5 + l > end) return d;
        d.m1.assign(b.begin() + 5, b.begin() + 5 + (long)l);
        d.m2.assign(b.begin() + 5 + (long)l, b.begin() + (long)end);
    }
    d.ok = true;
    return d;
}

inline gcomtype testblock;

// The layer as player `me` (0-based) of `players`, bound to 127.0.0.1; the
// other players are test sockets (peers[i] plays player i, peers[me] unused).
struct connected {
    std::vector<testsock> peers;
    int32_t me;
    explicit connected(int32_t players = 2, int32_t me_ = 0) : peers((size_t)players), me(me_)
    {
        setmultiplayerprogram(0, nullptr, readfakeclock, nullptr, nullptr);
        fakeclock = 100;
        initcrc();
        resetpacketstate();
        resetnetconfig();
        interfacehost = LOOPBACK;
        EXPECT_TRUE(opennetsocket(LOOPBACK, 0));
        std::memset(&testblock, 0, sizeof(testblock));
        testblock.numplayers = (int16_t)players;
        testblock.myconnectindex = (int16_t)(me + 1);
        testblock.gametype = 3;
        for (int32_t k = 0; k < players; k++)
            allowed_addresses[k + 1] = {LOOPBACK, k == me ? layerport() : peers[(size_t)k].port};
        gcom = &testblock;
        startplayers(gcom);
    }
    ~connected()
    {
        closenetsocket();
        gcom = nullptr;
    }
    const testsock &peer(int32_t p) const { return peers[(size_t)p]; }
    void from(int32_t p, const bytes &b) const { peers[(size_t)p].sendto(layerport(), b); }
    // The next datagram the layer sent to player p, taken apart.
    decoded next(int32_t p) const
    {
        bytes b;
        if (!peers[(size_t)p].recv(b)) return {};
        return decode(b);
    }
    // getpacket after waiting for the datagram to arrive.
    int32_t get(int16_t *other, uint8_t *buf) const
    {
        layerready();
        return getpacket(other, buf);
    }
};

}  // namespace nettest
