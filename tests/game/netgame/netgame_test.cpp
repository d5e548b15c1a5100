// Whole network games on loopback: several netplayer processes, each in a
// folder of its own with its own setup.dat and network configuration, play
// the default board on scripted inputs; every one must run the same number
// of ticks to the same game-state hash without losing sync.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "tests/game/netgame/loopback.h"

extern char **environ;

namespace {

using netgametest::freeports;
using netgametest::readfile;
using netgametest::writefile;




struct outcome {
    int32_t player = -1, ticks = -1, checked = -1, head = -1;
    std::string hash, sync;
    int status = -1;
    std::string output;
};

struct netgame {
    int32_t players;
    std::string root;
    std::vector<uint16_t> ports;

    explicit netgame(int32_t n) : players(n)
    {
        char tmpl[] = "/tmp/quelbrin-netgame-XXXXXX";
        root = mkdtemp(tmpl);
        ports = freeports(n);
        std::string setup = readfile(std::string(QUELBRIN_DATA_DIR) + "/setup.dat");
        // Option 4: 2 players for a value below 5, else the value - 3.
        setup[4] = (char)(n == 2 ? 1 : n + 3);
        for (int32_t i = 0; i < n; i++) {
            std::string dir = root + "/p" + std::to_string(i);
            mkdir(dir.c_str(), 0700);
            for (const char *f : {"stuff.dat", "cinderholt.map"})
                writefile(dir + "/" + f, readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f));
            writefile(dir + "/setup.dat", setup);
            std::string cfg = "interface 127.0.0.1:" + std::to_string(ports[(size_t)i]) + "\n";
            for (int32_t j = 0; j < n; j++)
                if (j != i) cfg += "allow 127.0.0.1:" + std::to_string(ports[(size_t)j]) + "\n";
            writefile(dir + "/net.cfg", cfg);
        }
    }
    ~netgame()
    {
        std::string cmd = "rm -rf '" + root + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root.c_str());
    }

    // Runs every player to the end; the stranger, if asked, sends random
    // datagrams to every player's port meanwhile.
    std::vector<outcome> run(int32_t ticks, const std::vector<std::string> &extra = {}, bool stranger = false)
    {
        std::vector<pid_t> pids;
        for (int32_t i = 0; i < players; i++) {
            std::string dir = root + "/p" + std::to_string(i);
            std::string out = dir + "/out.txt";
            std::vector<std::string> args = {NETPLAYER, dir, "cinderholt.map", "net.cfg", std::to_string(ticks), "7"};
            for (const auto &e : extra) args.push_back(e);
            std::vector<char *> argv;
            for (auto &a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t fa;
            posix_spawn_file_actions_init(&fa);
            posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_addopen(&fa, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            pid_t pid;
            EXPECT_EQ(posix_spawn(&pid, NETPLAYER, &fa, nullptr, argv.data(), environ), 0);
            posix_spawn_file_actions_destroy(&fa);
            pids.push_back(pid);
        }

        int sfd = socket(AF_INET, SOCK_DGRAM, 0);
        uint32_t r = 12345;
        std::vector<int> status((size_t)players, -1);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(75);
        int32_t left = players;
        while (left > 0 && std::chrono::steady_clock::now() < deadline) {
            for (int32_t i = 0; i < players; i++) {
                if (status[(size_t)i] != -1) continue;
                int st;
                if (waitpid(pids[(size_t)i], &st, WNOHANG) == pids[(size_t)i]) {
                    status[(size_t)i] = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                    left--;
                }
            }
            if (stranger) {
                uint8_t b[2100];
                for (uint16_t port : ports) {
                    r = r * 1103515245u + 12345u;
                    size_t len = 1 + (r >> 8) % sizeof b;
                    for (size_t k = 0; k < len; k++) b[k] = (uint8_t)((r >> 16) + k * 7);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(port);
                    sendto(sfd, b, len, 0, (sockaddr *)&a, sizeof a);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        close(sfd);
        for (int32_t i = 0; i < players; i++)
            if (status[(size_t)i] == -1) {
                kill(pids[(size_t)i], SIGKILL);
                waitpid(pids[(size_t)i], nullptr, 0);
            }

        std::vector<outcome> res;
        for (int32_t i = 0; i < players; i++) {
            outcome o;
            o.status = status[(size_t)i];
            o.output = readfile(root + "/p" + std::to_string(i) + "/out.txt");
            size_t at = o.output.find("RESULT ");
            if (at != std::string::npos) {
                char hash[16] = {}, sync[8] = {};
                int p = -1, t = -1, c = -1, h = -1;
                if (sscanf(o.output.c_str() + at, "RESULT player %d ticks %d hash %15s sync %7s checked %d head %d", &p,
                           &t, hash, sync, &c, &h) == 6) {
                    o.player = p, o.ticks = t, o.hash = hash, o.sync = sync, o.checked = c, o.head = h;
                }
            }
            res.push_back(o);
        }
        return res;
    }
};

// Every player finished, ran all ticks, agrees on the hash, never lost sync,
// and the players are 0 .. n-1.
void expectinstep(const std::vector<outcome> &res, int32_t ticks)
{
    ASSERT_FALSE(res.empty());
    std::vector<bool> seen(res.size(), false);
    for (const outcome &o : res) {
        SCOPED_TRACE(o.output);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.ticks, ticks);
        EXPECT_EQ(o.hash, res[0].hash);
        EXPECT_EQ(o.sync, "ok");
        ASSERT_GE(o.player, 0);
        ASSERT_LT(o.player, (int32_t)res.size());
        EXPECT_FALSE(seen[(size_t)o.player]);
        seen[(size_t)o.player] = true;
    }
}

struct gamecase {
    int32_t players, ticks;
    const char *mode;
};

class NetGame : public ::testing::TestWithParam<gamecase> {};

TEST_P(NetGame, EveryPlayerEndsInTheSameState)
{
    const gamecase c = GetParam();
    netgame g(c.players);
    auto res = g.run(c.ticks);
    expectinstep(res, c.ticks);
    bool peers = std::string(c.mode) == "peer";
    for (const outcome &o : res) {
        SCOPED_TRACE(o.output);
        EXPECT_NE(o.output.find(std::string("mode ") + c.mode), std::string::npos);
        // Who compares check bytes: between peers only the first two of the
        // list (players 0 and 1), in a master game every slave.
        bool checks = peers ? o.player < 2 : o.player != 0;
        if (checks)
            EXPECT_GT(o.checked, c.ticks / 2);
        else
            EXPECT_EQ(o.checked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetGame,
                         ::testing::Values(gamecase{2, 3000, "peer"}, gamecase{3, 2000, "peer"},
                                           gamecase{4, 1500, "master/slave"}, gamecase{8, 800, "master/slave"}),
                         [](const auto &info) { return std::to_string(info.param.players) + "players"; });

// A slave takes over as master in mid-game (the M key of one player in the
// same tick on every machine); the game goes on in step under the new master.
TEST(NetGameSwitch, MasterRoleMovesAndTheGameStaysInStep)
{
    netgame g(4);
    auto res = g.run(1200, {"switch=2@400"});
    expectinstep(res, 1200);
    for (const outcome &o : res) EXPECT_EQ(o.head, 2) << o.output;
}

// Garbage from the players themselves (damaged, short and oversized
// datagrams, badly checked frames, framed messages no player sends) and
// random datagrams from a stranger change nothing.
TEST(NetGameNoise, GarbageFromPeersAndStrangersIsIgnored)
{
    for (int32_t n : {2, 4}) {
        SCOPED_TRACE(n);
        netgame g(n);
        // Between peers every input goes into the tick of its sample; in
        // lock step also what a tick hands back to the input (a weapon
        // picked up, a respawn) reaches the same sample in every run, so
        // the same script without the garbage ends in the same state.
        std::vector<std::string> peer = {"lockstep"};
        std::vector<std::string> noisy = {"noise"};
        if (n == 2) noisy.push_back("lockstep");
        auto res = g.run(1000, noisy, true);
        expectinstep(res, 1000);
        if (n == 2 && !res.empty()) {
            auto clean = g.run(1000, peer);
            expectinstep(clean, 1000);
            EXPECT_EQ(clean[0].hash, res[0].hash);
        }
    }
}

}  // namespace
