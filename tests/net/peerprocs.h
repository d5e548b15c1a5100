// Processes of the test player netpeer for the tests that start several:
// their configuration and output files, started together (each through its
// launcher prefix, if any) and waited for.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/testkit.h"

extern char **environ;

namespace nettest {

struct player {
    std::string cfg, out;
    std::string self;  // address:port the others know it by
    uint16_t port = 0;
    pid_t pid = -1;
    int status = -1;
    std::string text;
};

// Starts the players (each through its launcher prefix, if any) and waits
// for all of them.
inline void run(std::vector<player> &ps, int32_t count, const std::vector<std::vector<std::string>> &prefix)
{
    const std::string countarg = std::to_string(count);
    for (size_t i = 0; i < ps.size(); i++) {
        player &p = ps[i];
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, p.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        std::vector<const char *> args;
        if (!prefix.empty())
            for (const std::string &a : prefix[i]) args.push_back(a.c_str());
        for (const char *a : {NETPEER, "-net", p.cfg.c_str(), countarg.c_str()}) args.push_back(a);
        args.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&p.pid, args[0], &fa, nullptr, const_cast<char **>(args.data()), environ), 0);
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
        p.text = testkit::readtext(p.out);
        remove(p.cfg.c_str());
        remove(p.out.c_str());
    }
}

inline std::vector<player> makeplayers(int32_t n, const char *kind)
{
    std::vector<player> ps((size_t)n);
    const std::string tag = std::string(kind) + "_" + std::to_string(getpid()) + "_";
    for (int32_t i = 0; i < n; i++) {
        ps[(size_t)i].cfg = tag + std::to_string(i) + ".cfg";
        ps[(size_t)i].out = tag + std::to_string(i) + ".out";
    }
    return ps;
}

}  // namespace nettest
