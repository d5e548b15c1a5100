// Real network games on 127.0.0.1: several processes of the test player,
// each with its own port, connect, agree on the player numbers, exchange
// numbered messages and log off.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/netfixture.h"

extern char **environ;

namespace {

struct player {
    std::string cfg, out;
    uint16_t port = 0;
    pid_t pid = -1;
    int status = -1;
    std::string text;
};

std::string slurp(const std::string &name)
{
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Starts n players that list each other and waits for all of them.
std::vector<player> play(int32_t n, int32_t count)
{
    std::vector<player> ps((size_t)n);
    {
        // Ports the system hands out now, held until every one is known.
        std::vector<nettest::testsock> holders((size_t)n);
        for (int32_t i = 0; i < n; i++) ps[(size_t)i].port = holders[(size_t)i].port;
    }
    const std::string tag = "loop_" + std::to_string(getpid()) + "_";
    for (int32_t i = 0; i < n; i++) {
        player &p = ps[(size_t)i];
        p.cfg = tag + std::to_string(i) + ".cfg";
        p.out = tag + std::to_string(i) + ".out";
        std::string text = "interface 127.0.0.1:" + std::to_string(p.port) + "\n";
        for (int32_t j = 0; j < n; j++)
            if (j != i) text += "allow 127.0.0.1:" + std::to_string(ps[(size_t)j].port) + "\n";
        std::ofstream(p.cfg) << text;
    }
    const std::string countarg = std::to_string(count);
    for (player &p : ps) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, p.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        const char *args[] = {NETPEER, "-net", p.cfg.c_str(), countarg.c_str(), nullptr};
        EXPECT_EQ(posix_spawn(&p.pid, NETPEER, &fa, nullptr, const_cast<char **>(args), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
    }
    // The players end by themselves within 15 s; after 25 s they are stopped.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    for (player &p : ps) {
        while (p.pid > 0) {
            pid_t r = waitpid(p.pid, &p.status, WNOHANG);
            if (r == p.pid) break;
            if (std::chrono::steady_clock::now() > until) {
                kill(p.pid, SIGKILL);
                waitpid(p.pid, &p.status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        p.text = slurp(p.out);
        remove(p.cfg.c_str());
        remove(p.out.c_str());
    }
    return ps;
}

void checkgame(int32_t n, int32_t count)
{
    std::vector<player> ps = play(n, count);
    std::map<uint16_t, uint32_t> idofport;
    std::map<int32_t, uint16_t> list0;  // player number -> port, as the first one sees it
    for (size_t i = 0; i < ps.size(); i++) {
        const player &p = ps[i];
        SCOPED_TRACE(p.text);
        ASSERT_TRUE(WIFEXITED(p.status));
        ASSERT_EQ(WEXITSTATUS(p.status), 0);
        unsigned id = 0;
        size_t at = p.text.find("This client's ID for this round is 0x");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(sscanf(p.text.c_str() + at, "This client's ID for this round is 0x%X.", &id), 1);
        idofport[p.port] = id;

        int me = -1, of = -1, port = -1;
        at = p.text.find("ME ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(sscanf(p.text.c_str() + at, "ME %d OF %d PORT %d", &me, &of, &port), 3);
        EXPECT_EQ(of, n);
        EXPECT_EQ(port, p.port);
        std::map<int32_t, uint16_t> list;
        for (size_t k = p.text.find("PLAYER "); k != std::string::npos; k = p.text.find("PLAYER ", k + 1)) {
            int num = -1, pport = -1;
            ASSERT_EQ(sscanf(p.text.c_str() + k, "PLAYER %d PORT %d", &num, &pport), 2);
            list[num] = (uint16_t)pport;
        }
        ASSERT_EQ((int32_t)list.size(), n);
        EXPECT_EQ(list[me], p.port);
        if (i == 0) list0 = list;
        EXPECT_EQ(list, list0);  // every machine numbers the players alike

        char done[64];
        snprintf(done, sizeof(done), "DONE received %d\n", (int)(count * (n - 1)));
        EXPECT_NE(p.text.find(done), std::string::npos);
    }
    // Player numbers follow the ids, lowest first.
    for (int32_t k = 0; k + 1 < n; k++) EXPECT_LT(idofport[list0[k]], idofport[list0[k + 1]]);
}

TEST(Loopback, TwoPlayers) { checkgame(2, 300); }

TEST(Loopback, ThreePlayers) { checkgame(3, 300); }

}  // namespace
