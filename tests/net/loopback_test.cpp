// Real network games on 127.0.0.1: several processes of the test player,
// each with its own port, connect, agree on the player numbers, exchange
// numbered messages and log off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/net/netfixture.h"
#include "tests/net/peerprocs.h"

namespace {

using nettest::makeplayers;
using nettest::player;
using nettest::run;

// Every player ended well, got everything, and all agree on the numbering,
// which follows the random ids, lowest first.
void checkgame(const std::vector<player> &ps, int32_t count)
{
    const int32_t n = (int32_t)ps.size();
    std::map<std::string, unsigned> idof;
    std::map<int32_t, std::string> list0;  // player number -> who, as the first one sees it
    for (size_t i = 0; i < ps.size(); i++) {
        const player &p = ps[i];
        SCOPED_TRACE(p.text);
        ASSERT_TRUE(WIFEXITED(p.status));
        ASSERT_EQ(WEXITSTATUS(p.status), 0);
        unsigned id = 0;
        size_t at = p.text.find("This client's ID for this round is 0x");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(sscanf(p.text.c_str() + at, "This client's ID for this round is 0x%X.", &id), 1);
        idof[p.self] = id;

        int me = -1, of = -1, port = -1;
        at = p.text.find("ME ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(sscanf(p.text.c_str() + at, "ME %d OF %d PORT %d", &me, &of, &port), 3);
        EXPECT_EQ(of, n);
        EXPECT_EQ(port, p.port);
        std::map<int32_t, std::string> list;
        for (size_t k = p.text.find("PLAYER "); k != std::string::npos; k = p.text.find("PLAYER ", k + 1)) {
            int num = -1, pport = -1;
            char addr[32];
            ASSERT_EQ(sscanf(p.text.c_str() + k, "PLAYER %d ADDR %31s PORT %d", &num, addr, &pport), 3);
            list[num] = std::string(addr) + ":" + std::to_string(pport);
        }
        ASSERT_EQ((int32_t)list.size(), n);
        // Its own entry is its interface, which may be "any".
        const std::string own = list[me];
        EXPECT_TRUE(own == p.self || own == "0.0.0.0:" + std::to_string(p.port)) << own;
        list[me] = p.self;
        if (i == 0) list0 = list;
        EXPECT_EQ(list, list0);

        char done[64];
        snprintf(done, sizeof(done), "DONE received %d\n", (int)(count * (n - 1)));
        EXPECT_NE(p.text.find(done), std::string::npos);
    }
    ASSERT_EQ((int32_t)list0.size(), n);
    for (int32_t k = 0; k + 1 < n; k++) EXPECT_LT(idof[list0[k]], idof[list0[k + 1]]);
}

// Players on 127.0.0.1 that list each other, each on a port of its own.
void loopbackgame(int32_t n, int32_t count)
{
    std::vector<player> ps = makeplayers(n, "loop");
    {
        // Ports the system hands out now, held until every one is known.
        std::vector<nettest::testsock> holders((size_t)n);
        for (int32_t i = 0; i < n; i++) ps[(size_t)i].port = holders[(size_t)i].port;
    }
    for (int32_t i = 0; i < n; i++) {
        player &p = ps[(size_t)i];
        p.self = "127.0.0.1:" + std::to_string(p.port);
        std::string text = "interface " + p.self + "\n";
        for (int32_t j = 0; j < n; j++)
            if (j != i) text += "allow 127.0.0.1:" + std::to_string(ps[(size_t)j].port) + "\n";
        std::ofstream(p.cfg) << text;
    }
    run(ps, count, {});
    checkgame(ps, count);
}

// Hosts of our own: a network namespace each, joined by a bridge in one
// more, 10.251.0.1 ... on a /24 that exists only inside them. Needs root;
// removed again when the test ends.
struct testhosts {
    std::string ip, tag;
    int32_t n;
    bool up = false;
    explicit testhosts(int32_t n_) : tag("qbnet" + std::to_string(getpid())), n(n_)
    {
        for (const char *c : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
            if (access(c, X_OK) == 0) ip = c;
        if (ip.empty() || geteuid() != 0) return;
        const std::string b = tag + "b";
        up = sh("netns add " + b) && sh("-n " + b + " link add br0 type bridge") && sh("-n " + b + " link set br0 up");
        for (int32_t i = 0; up && i < n; i++) {
            const std::string h = host(i), v = "v" + std::to_string(i);
            up = sh("netns add " + h) && sh("-n " + b + " link add " + v + " type veth peer name eth0 netns " + h) &&
                 sh("-n " + b + " link set " + v + " master br0") && sh("-n " + b + " link set " + v + " up") &&
                 sh("-n " + h + " addr add " + address(i) + "/24 brd + dev eth0") &&
                 sh("-n " + h + " link set eth0 up") && sh("-n " + h + " link set lo up") &&
                 sh("-n " + h + " route add default dev eth0");
        }
    }
    ~testhosts()
    {
        if (ip.empty() || geteuid() != 0) return;
        for (int32_t i = 0; i < n; i++) sh("netns del " + host(i) + " 2>/dev/null");
        sh("netns del " + tag + "b 2>/dev/null");
    }
    bool sh(const std::string &args) const { return system((ip + " " + args).c_str()) == 0; }
    std::string host(int32_t i) const { return tag + "h" + std::to_string(i); }
    static std::string address(int32_t i) { return "10.251.0." + std::to_string(i + 1); }
};

// Three machines that find each other by broadcast on the default port, each
// hearing its own call come back too.
TEST(Broadcast, ThreeHostsFindEachOther)
{
    testhosts hosts(3);
    if (!hosts.up) GTEST_SKIP() << "no network namespaces here (needs root and ip)";
    std::vector<player> ps = makeplayers(3, "bcast");
    std::vector<std::vector<std::string>> prefix;
    for (int32_t i = 0; i < 3; i++) {
        player &p = ps[(size_t)i];
        p.port = 1635;
        p.self = testhosts::address(i) + ":1635";
        std::ofstream(p.cfg) << "broadcast 2\n";
        prefix.push_back({hosts.ip, "netns", "exec", hosts.host(i)});
    }
    run(ps, 200, prefix);
    checkgame(ps, 200);
    EXPECT_NE(ps[0].text.find("Broadcasting greeting...\n"), std::string::npos) << ps[0].text;
}

TEST(Loopback, TwoPlayers) { loopbackgame(2, 300); }

TEST(Loopback, ThreePlayers) { loopbackgame(3, 300); }

}  // namespace
