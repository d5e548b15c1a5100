// Whole network games: one netplayer process per player, each in a folder
// of its own (a copy of the data, a setup.dat that waits for all of them,
// its own network configuration), run to the end; what each printed, taken
// apart; and the check that all ended in the same state.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/netgame/loopback.h"

extern char **environ;

namespace netgametest {

struct outcome {
    int32_t player = -1, ticks = -1, checked = -1, head = -1;
    std::string hash, sync, mode;
    int status = -1;
    std::string output;
};

// The RESULT line and the mode of the START line, where they are.
inline outcome readoutcome(const std::string &output, int status)
{
    outcome o;
    o.status = status;
    o.output = output;
    size_t at = output.find("RESULT ");
    if (at != std::string::npos) {
        char hash[16] = {}, sync[8] = {};
        int p = -1, t = -1, c = -1, h = -1;
        if (sscanf(output.c_str() + at, "RESULT player %d ticks %d hash %15s sync %7s checked %d head %d", &p, &t, hash,
                   sync, &c, &h) == 6)
            o.player = p, o.ticks = t, o.hash = hash, o.sync = sync, o.checked = c, o.head = h;
    }
    at = output.find(" mode ");
    if (at != std::string::npos) o.mode = output.substr(at + 6, output.find('\n', at) - at - 6);
    return o;
}

struct playerset {
    int32_t n;
    std::string root;
    uint32_t seed = 7;  // of every player's input script

    playerset(const std::vector<std::string> &configs) : n((int32_t)configs.size())
    {
        char tmpl[] = "/tmp/quelbrin-netgame-XXXXXX";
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
    ~playerset()
    {
        std::string cmd = "rm -rf '" + root + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root.c_str());
    }
    std::string dir(int32_t i) const { return root + "/p" + std::to_string(i); }

    // Runs every player (each through its launcher prefix, if any) with
    // the extra arguments to the end, calling `meanwhile` every 20 ms;
    // whoever is still running after `limit` seconds is killed.
    std::vector<outcome> run(int32_t ticks, const std::vector<std::string> &extra = {},
                             const std::vector<std::vector<std::string>> &prefix = {}, int32_t limit = 100,
                             const std::function<void()> &meanwhile = {})
    {
        std::vector<pid_t> pids((size_t)n, -1);
        for (int32_t i = 0; i < n; i++) {
            std::vector<std::string> args;
            if (!prefix.empty()) args = prefix[(size_t)i];
            for (const std::string &a : {std::string(NETPLAYER), dir(i), std::string("cinderholt.map"),
                                         std::string("net.cfg"), std::to_string(ticks), std::to_string(seed)})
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
                if (status[(size_t)i] == -1 && pids[(size_t)i] > 0 &&
                    waitpid(pids[(size_t)i], &st, WNOHANG) == pids[(size_t)i]) {
                    status[(size_t)i] = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                    left--;
                }
            }
            if (meanwhile) meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int32_t i = 0; i < n; i++)
            if (status[(size_t)i] == -1 && pids[(size_t)i] > 0) {
                kill(pids[(size_t)i], SIGKILL);
                waitpid(pids[(size_t)i], nullptr, 0);
            }
        std::vector<outcome> res;
        for (int32_t i = 0; i < n; i++) res.push_back(readoutcome(readfile(dir(i) + "/out.txt"), status[(size_t)i]));
        return res;
    }
};

// Everyone finished all ticks with one hash and never lost sync; the
// players are 0 .. n-1, each once. With a mode, every player played in it,
// and in a master game every slave compared check bytes for most ticks (the
// master compares none of its own). Prints each player's outcome and
// leaving for the log.
inline void expectinstep(const std::vector<outcome> &res, int32_t ticks, const char *mode = nullptr)
{
    ASSERT_FALSE(res.empty());
    for (const outcome &o : res) {
        size_t at = o.output.find("RESULT ");
        if (at == std::string::npos) at = o.output.find("TIMEOUT ");
        printf("%s",
               at == std::string::npos ? "(none)\n" : o.output.substr(at, o.output.find('\n', at) - at + 1).c_str());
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
        ASSERT_GE(o.player, 0);
        ASSERT_LT(o.player, (int32_t)res.size());
        EXPECT_FALSE(seen[(size_t)o.player]);
        seen[(size_t)o.player] = true;
        if (mode == nullptr) continue;
        EXPECT_EQ(o.mode, mode);
        if (std::string(mode) == "master/slave" && o.player != 0) {
            EXPECT_GT(o.checked, ticks / 2);
        }
    }
}

}  // namespace netgametest
