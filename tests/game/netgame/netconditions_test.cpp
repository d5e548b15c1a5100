// Whole network games under conditions the plain loopback games do not
// meet: sixteen machines that find each other by broadcast on one shared
// port, four machines on links that lose and delay datagrams, and the
// biggest master games a list of players admits. Every player runs the
// netplayer program; all must end with the same tick count and game-state
// hash, without the check bytes ever differing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/game/netgame/gamehosts.h"
#include "tests/game/netgame/loopback.h"

extern char **environ;

namespace {

using netgametest::freeports;
using netgametest::readfile;
using netgametest::writefile;




struct outcome {
    int32_t player = -1, ticks = -1, checked = -1;
    std::string hash, sync, mode;
    int status = -1;
    std::string output;
};

// The players' folders: each its own copy of the data, a setup.dat that
// waits for all of them, and the network configuration it is given.
struct players {
    int32_t n;
    std::string root;

    players(int32_t n_, const std::vector<std::string> &configs) : n(n_)
    {
        char tmpl[] = "/tmp/quelbrin-netlab-XXXXXX";
        root = mkdtemp(tmpl);
        std::string setup = readfile(std::string(QUELBRIN_DATA_DIR) + "/setup.dat");
        // Option 4: 2 players for a value below 5, else the value - 3.
        setup[4] = (char)(n == 2 ? 1 : n + 3);
        for (int32_t i = 0; i < n; i++) {
            const std::string d = dir(i);
            mkdir(d.c_str(), 0700);
            for (const char *f : {"stuff.dat", "cinderholt.map"})
                writefile(d + "/" + f, readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f));
            writefile(d + "/setup.dat", setup);
            writefile(d + "/net.cfg", configs[(size_t)i]);
        }
    }
    ~players()
    {
        std::string cmd = "rm -rf '" + root + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root.c_str());
    }
    std::string dir(int32_t i) const { return root + "/p" + std::to_string(i); }

    // Runs every player (each through its launcher prefix, if any) to the
    // end; whoever is still running after `limit` seconds is killed.
    std::vector<outcome> run(int32_t ticks, const std::vector<std::vector<std::string>> &prefix,
                             const std::vector<std::string> &extra = {}, int32_t limit = 100)
    {
        std::vector<pid_t> pids((size_t)n, -1);
        for (int32_t i = 0; i < n; i++) {
            std::vector<std::string> args;
            if (!prefix.empty()) args = prefix[(size_t)i];
            for (const std::string &a :
                 {std::string(NETPLAYER), dir(i), std::string("cinderholt.map"), std::string("net.cfg"),
                  std::to_string(ticks), std::string("7")})
                args.push_back(a);
            for (const auto &e : extra) args.push_back(e);
            std::vector<char *> argv;
            for (auto &a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t fa;
            posix_spawn_file_actions_init(&fa);
            posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&fa, 1, (dir(i) + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_addopen(&fa, 2, (dir(i) + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            EXPECT_EQ(posix_spawn(&pids[(size_t)i], argv[0], &fa, nullptr, argv.data(), environ), 0);
            posix_spawn_file_actions_destroy(&fa);
        }
        std::vector<int> status((size_t)n, -1);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
        int32_t left = n;
        while (left > 0 && std::chrono::steady_clock::now() < deadline) {
            for (int32_t i = 0; i < n; i++) {
                int st;
                if (status[(size_t)i] == -1 && pids[(size_t)i] > 0 && waitpid(pids[(size_t)i], &st, WNOHANG) == pids[(size_t)i]) {
                    status[(size_t)i] = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                    left--;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int32_t i = 0; i < n; i++)
            if (status[(size_t)i] == -1 && pids[(size_t)i] > 0) {
                kill(pids[(size_t)i], SIGKILL);
                waitpid(pids[(size_t)i], nullptr, 0);
            }

        std::vector<outcome> res;
        for (int32_t i = 0; i < n; i++) {
            outcome o;
            o.status = status[(size_t)i];
            o.output = readfile(dir(i) + "/out.txt");
            size_t at = o.output.find("RESULT ");
            if (at != std::string::npos) {
                char hash[16] = {}, sync[8] = {};
                int p = -1, t = -1, c = -1;
                if (sscanf(o.output.c_str() + at, "RESULT player %d ticks %d hash %15s sync %7s checked %d", &p, &t,
                           hash, sync, &c) == 5)
                    o.player = p, o.ticks = t, o.hash = hash, o.sync = sync, o.checked = c;
            }
            at = o.output.find(" mode ");
            if (at != std::string::npos) o.mode = o.output.substr(at + 6, o.output.find('\n', at) - at - 6);
            res.push_back(o);
        }
        return res;
    }
};

// Everyone finished all ticks with one hash and never lost sync; the
// players are 0 .. n-1, each once; in a master game every slave compared
// check bytes for most ticks (the master compares none of its own).
void expectinstep(const std::vector<outcome> &res, int32_t ticks, const char *mode)
{
    ASSERT_FALSE(res.empty());
    // The outcome and the leaving of every player, for the log.
    for (const outcome &o : res) {
        size_t at = o.output.find("RESULT ");
        if (at == std::string::npos) at = o.output.find("TIMEOUT ");
        printf("%s", at == std::string::npos ? "(none)\n" : o.output.substr(at, o.output.find('\n', at) - at + 1).c_str());
        at = o.output.find("DONE ");
        if (at != std::string::npos) printf("  %s", o.output.substr(at, o.output.find('\n', at) - at + 1).c_str());
    }
    std::vector<bool> seen(res.size(), false);
    for (const outcome &o : res) {
        SCOPED_TRACE(o.output);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.ticks, ticks);
        EXPECT_EQ(o.hash, res[0].hash);
        EXPECT_EQ(o.sync, "ok");
        EXPECT_EQ(o.mode, mode);
        ASSERT_GE(o.player, 0);
        ASSERT_LT(o.player, (int32_t)res.size());
        EXPECT_FALSE(seen[(size_t)o.player]);
        seen[(size_t)o.player] = true;
        if (std::string(mode) == "master/slave" && o.player != 0) {
            EXPECT_GT(o.checked, ticks / 2);
        }
    }
}

// Sixteen machines, each at its own address and all on the default port,
// find one another by "broadcast 15" and play a master game.
TEST(NetConditions, SixteenHostsByBroadcast)
{
    netlab::gamehosts hosts(16);
    if (!hosts.up) GTEST_SKIP() << "no test network: " << hosts.why;
    players ps(16, std::vector<std::string>(16, "broadcast 15\n"));
    std::vector<std::vector<std::string>> prefix;
    for (int32_t i = 0; i < 16; i++) prefix.push_back(hosts.prefix(i));
    const int32_t ticks = 3000;
    auto res = ps.run(ticks, prefix);
    expectinstep(res, ticks, "master/slave");
}

// Four machines on slow links: every datagram is delayed 50 +- 20 ms each
// way, and with `droppercent` each host also loses that share of what
// reaches it. Resends and the master's pace must carry the game through.
void slowlinkgame(netlab::linkfaults faults, int32_t ticks)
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
    players ps(4, cfg);
    std::vector<std::vector<std::string>> prefix;
    for (int32_t i = 0; i < 4; i++) prefix.push_back(hosts.prefix(i));
    auto res = ps.run(ticks, prefix);
    expectinstep(res, ticks, "master/slave");
}

TEST(NetConditions, FourHostsOnDelayedLinks) { slowlinkgame({50, 20, 0}, 3000); }

// The same with a tenth of the datagrams lost as well: the master must not
// run further ahead than its slaves confirm, and what is lost must go again
// without everything after it.
TEST(NetConditions, FourHostsOnLossyDelayedLinks) { slowlinkgame({50, 20, 10}, 3000); }

// Master games on 127.0.0.1 from listed players: 8, and 15, the most a list
// of 14 "allow" entries admits.
class NetListedMasterGame : public ::testing::TestWithParam<int32_t> {};

TEST_P(NetListedMasterGame, EveryPlayerEndsInTheSameState)
{
    const int32_t n = GetParam(), ticks = 3000;
    std::vector<uint16_t> ports = freeports(n);
    std::vector<std::string> cfg;
    for (int32_t i = 0; i < n; i++) {
        std::string c = "interface 127.0.0.1:" + std::to_string(ports[(size_t)i]) + "\n";
        for (int32_t j = 0; j < n; j++)
            if (j != i) c += "allow 127.0.0.1:" + std::to_string(ports[(size_t)j]) + "\n";
        cfg.push_back(c);
    }
    players ps(n, cfg);
    auto res = ps.run(ticks, {});
    expectinstep(res, ticks, "master/slave");
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetListedMasterGame, ::testing::Values(8, 15),
                         [](const auto &info) { return std::to_string(info.param) + "players"; });

}  // namespace
