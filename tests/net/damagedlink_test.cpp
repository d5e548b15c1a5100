// Two players over a link that damages datagrams: each lists a socket of
// this test as the other player, and the test passes every datagram on,
// flipping one to three bits of some (which the checksum must catch) and,
// on the harder link, sending again a copy of an odd one once its stream
// has gone 230 messages further (a datagram that comes very late). The
// players must still get every message once and in order.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/netfixture.h"
#include "tests/net/peerprocs.h"

namespace {

using namespace nettest;

// How much later a late copy comes: so far that its number, read against
// what the receiver has, is 26 ahead as well as 230 behind.
constexpr int32_t LATEBY = 230;

struct damaginglink {
    // a talks to toa as if it were b, b to tob as if it were a.
    testsock toa, tob;
    uint16_t porta = 0, portb = 0;
    int32_t flipper = 0, lateper = 0;  // one datagram in so many is damaged / sent again late
    std::mt19937 rng{2024};
    struct latecopy {
        bytes b;
        int32_t due;  // its direction's newest number at which it goes
        int32_t dir;
    };
    std::vector<latecopy> late;
    int32_t newest[2] = {-1, -1};  // per direction (0: a to b), the newest message number passed on
    int32_t flipped = 0, latesent = 0;
    std::atomic<bool> stop{false};
    std::thread pump;

    void start()
    {
        pump = std::thread([this] {
            while (!stop) step();
        });
    }
    void finish()
    {
        stop = true;
        pump.join();
    }

    static bool greeting(const bytes &b) { return b.size() == 6 && b[1] == 0 && b[2] == 0 && b[3] == 0xF5; }

    // The full message number of a sequence number just seen in direction d.
    int32_t unwrap(int32_t d, uint8_t seq) const
    {
        if (newest[d] < 0) return seq;
        return newest[d] + (int8_t)(uint8_t)(seq - (newest[d] & 255));
    }

    void pass(int32_t d, bytes b)
    {
        const testsock &out = d == 0 ? tob : toa;
        const uint16_t to = d == 0 ? portb : porta;
        if (!greeting(b) && b.size() >= 5) {
            const int32_t n = unwrap(d, b[0]);
            newest[d] = std::max(newest[d], n);
            if (lateper > 0 && rng() % (uint32_t)lateper == 0) late.push_back({b, n + LATEBY, d});
            if (rng() % (uint32_t)flipper == 0) {
                const uint32_t bits = (uint32_t)b.size() * 8;
                const uint32_t k = 1 + rng() % 3;
                uint32_t at[3] = {(uint32_t)(rng() % bits), 0, 0};
                for (uint32_t i = 1; i < k; i++) {
                    do at[i] = (uint32_t)(rng() % bits);
                    while (at[i] == at[0] || (i == 2 && at[i] == at[1]));
                }
                for (uint32_t i = 0; i < k; i++) b[at[i] / 8] ^= (uint8_t)(1 << (at[i] % 8));
                flipped++;
            }
        }
        out.sendto(to, b);
        for (size_t i = 0; i < late.size();) {
            if (late[i].dir == d && newest[d] >= late[i].due) {
                out.sendto(to, late[i].b);
                latesent++;
                late.erase(late.begin() + (long)i);
            } else {
                i++;
            }
        }
    }

    void step()
    {
        pollfd p[2] = {{toa.fd, POLLIN, 0}, {tob.fd, POLLIN, 0}};
        if (poll(p, 2, 5) <= 0) return;
        bytes b;
        if (p[0].revents & POLLIN)
            if (toa.recv(b, 0)) pass(0, b);
        if (p[1].revents & POLLIN)
            if (tob.recv(b, 0)) pass(1, b);
    }
};

struct linkcase {
    const char *what;
    int32_t flipper, lateper;
};

void PrintTo(const linkcase &c, std::ostream *os) { *os << c.what; }

class DamagedLink : public ::testing::TestWithParam<linkcase> {};

TEST_P(DamagedLink, EveryMessageArrivesOnceAndInOrder)
{
    const linkcase lc = GetParam();
    const int32_t count = 2000;
    std::vector<player> ps = makeplayers(2, "damaged");
    damaginglink link;
    link.flipper = lc.flipper;
    link.lateper = lc.lateper;
    {
        std::vector<testsock> holders(2);
        link.porta = ps[0].port = holders[0].port;
        link.portb = ps[1].port = holders[1].port;
    }
    std::ofstream(ps[0].cfg) << "interface 127.0.0.1:" << link.porta << "\nallow 127.0.0.1:" << link.toa.port << "\n";
    std::ofstream(ps[1].cfg) << "interface 127.0.0.1:" << link.portb << "\nallow 127.0.0.1:" << link.tob.port << "\n";
    link.start();
    run(ps, count, {});
    link.finish();

    for (const player &p : ps) {
        SCOPED_TRACE(p.text);
        ASSERT_TRUE(WIFEXITED(p.status));
        EXPECT_EQ(WEXITSTATUS(p.status), 0);
        EXPECT_NE(p.text.find("DONE received " + std::to_string(count) + "\n"), std::string::npos);
    }
    printf("%d datagrams damaged, %d sent again late\n", link.flipped, link.latesent);
    EXPECT_GT(link.flipped, 0);
    if (lc.lateper > 0) {
        EXPECT_GT(link.latesent, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loopback, DamagedLink,
                         ::testing::Values(linkcase{"FlippedBits", 20, 0}, linkcase{"FlippedBitsAndVeryLate", 20, 100}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
