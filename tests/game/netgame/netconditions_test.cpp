// Whole network games under conditions the plain loopback games do not
// meet: sixteen machines that find each other by broadcast on one shared
// port, and four machines on links that delay and lose datagrams. Every
// player runs the netplayer program; all must end with the same tick count
// and game-state hash, without the check bytes ever differing.
#include <gtest/gtest.h>

#include "tests/game/netgame/gamehosts.h"
#include "tests/game/netgame/playerset.h"

namespace {

using namespace netgametest;

// Sixteen machines, each at its own address and all on the default port,
// find one another by "broadcast 15" and play a master game.
TEST(NetConditions, SixteenHostsByBroadcast)
{
    netlab::gamehosts hosts(16);
    if (!hosts.up) GTEST_SKIP() << "no test network: " << hosts.why;
    playerset ps(std::vector<std::string>(16, "broadcast 15\n"));
    std::vector<std::vector<std::string>> prefix;
    for (int32_t i = 0; i < 16; i++) prefix.push_back(hosts.prefix(i));
    const int32_t ticks = 3000;
    auto res = ps.run(ticks, {}, prefix);
    expectinstep(res, ticks, "master/slave");
}

// Four machines on slow links: every datagram is delayed 50 +- 20 ms each
// way, and with `droppercent` each host also loses that share of what
// reaches it. Resends and the master's pace must carry the game through.
// The master at the end is `head`.
void slowlinkgame(netlab::linkfaults faults, int32_t ticks, const std::vector<std::string> &extra = {},
                  int32_t head = 0)
{
    netlab::gamehosts hosts(4, faults);
    if (!hosts.up) GTEST_SKIP() << "no test network: " << hosts.why;
    // Two delayed links lie between any two hosts: about 200 ms there and
    // back, never less than 2 x 2 x 30 ms.
    int32_t rt = hosts.roundtripms(1);
    EXPECT_GE(rt, 4 * (faults.delayms - faults.jitterms)) << "the links are not delayed";
    EXPECT_LT(rt, 1000);
    std::vector<std::string> cfg;
    for (int32_t i = 0; i < 4; i++) {
        std::string c = "interface " + netlab::gamehosts::address(i) + ":1635\n";
        for (int32_t j = 0; j < 4; j++)
            if (j != i) c += "allow " + netlab::gamehosts::address(j) + "\n";
        cfg.push_back(c);
    }
    playerset ps(cfg);
    std::vector<std::vector<std::string>> prefix;
    for (int32_t i = 0; i < 4; i++) prefix.push_back(hosts.prefix(i));
    auto res = ps.run(ticks, extra, prefix);
    // A player who was master for a while compared fewer check bytes.
    expectinstep(res, ticks, head == 0 ? "master/slave" : nullptr);
    for (const outcome &o : res) {
        EXPECT_EQ(o.mode, "master/slave") << o.output;
        EXPECT_EQ(o.head, head) << o.output;
    }
}

TEST(NetConditions, FourHostsOnDelayedLinks) { slowlinkgame({50, 20, 0}, 3000); }

// The same with a tenth of the datagrams lost as well: the master must not
// run further ahead than its slaves confirm, and what is lost must go again
// without everything after it.
TEST(NetConditions, FourHostsOnLossyDelayedLinks) { slowlinkgame({50, 20, 10}, 3000); }

// The master's role moves to player 2 over those lossy links, with frames
// slower than a tick and inputs changing at every sample: a slave may hear
// the new master before the old one's last slot, which it must keep and
// take after that slot.
TEST(NetConditions, FourHostsSwitchTheMasterOnLossyDelayedLinks)
{
    slowlinkgame({50, 20, 10}, 1500, {"switch=2@400", "hold=1", "tickevery=40"}, 2);
}

}  // namespace
