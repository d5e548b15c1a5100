// The network game on 127.0.0.1 in real time, 2 players (peers) and 15 (a
// master and slaves): what each player sends per tick, and how long an
// input sample takes to reach the tick that executes it.
//
// Every player is a child process running the real game over the null
// platform, its clock moved at the wall clock's pace (100 steps a second,
// a sample every 2). The datagrams are counted where they leave, at the
// socket call (the bench links with --wrap=sendto), beside the message
// bytes the game handed to the packet layer (--wrap=sendpacket): that is
// the same run's baseline for the bytes, and the ratio is what framing,
// acknowledgements and resends cost. The delay is measured on a marker
// button each player presses and releases every 25 samples: from the sample
// that changes it to the first executed tick that shows the change,
// averaged over every player (a master's own input runs in the sample that
// takes it; a slave's goes to the master and back). Its
// baselines from the same run are one loopback datagram's one-way time and
// the nominal tick of 20 ms.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pragmas.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"
#include "game/save/statehash.h"
#include "net/transport.h"
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "tests/game/netgame/loopback.h"

// ---- counting what leaves --------------------------------------------------

static int64_t wirebytes = 0, wiredatagrams = 0, messagebytes = 0;
static bool counting = false;

extern "C" ssize_t __real_sendto(int, const void *, size_t, int, const sockaddr *, socklen_t);
extern "C" ssize_t __wrap_sendto(int fd, const void *b, size_t n, int flags, const sockaddr *to, socklen_t tl)
{
    ssize_t r = __real_sendto(fd, b, n, flags, to, tl);
    if (counting && r > 0) wirebytes += r, wiredatagrams++;
    return r;
}
extern "C" void __real__Z10sendpacketiPKhi(int32_t, const uint8_t *, int32_t);
extern "C" void __wrap__Z10sendpacketiPKhi(int32_t other, const uint8_t *b, int32_t n)
{
    if (counting && n > 0) messagebytes += n;
    __real__Z10sendpacketiPKhi(other, b, n);
}

namespace {

using netgametest::freeports;
using netgametest::listedconfigs;
using netgametest::readfile;
using netgametest::writefile;

uint32_t nowms()
{
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What one player measured, sent back to the parent through a pipe.
struct report {
    int32_t ticks = 0;
    int64_t wirebytes = 0, datagrams = 0, messagebytes = 0;
    int32_t marks = 0;                    // marker changes seen executed
    int64_t delayms = 0, delayclock = 0;  // summed over them
    int32_t maxdelayms = 0;
    uint32_t hash = 0;
};

constexpr int32_t MARKEVERY = 25;  // samples the marker stays as it is
constexpr uint16_t MARKBIT = 16;   // the button of key 16 in the input bits

int32_t enqueued() { return nummoves + ((movefifoend[myconnectindex] - movefifoplc) & (MOVEFIFOSIZ - 1)); }

// Between peers every tick whose inputs are all in, once the last is sampled.
void drainticks(int32_t ticks)
{
    while (nummoves < ticks) {
        for (int16_t i = connecthead; i >= 0; i = connectpoint2[i])
            if (movefifoend[i] == movefifoplc) return;
        domovethings();
    }
}

// One player: the game started in dir, run in real time to `ticks` ticks.
report play(const std::string &dir, int32_t ticks)
{
    report r;
    if (chdir(dir.c_str()) != 0) return r;
    static char arg0[] = "netbench", board[] = "cinderholt.map", argnet[] = "-net", cfg[] = "net.cfg";
    char *gameargv[] = {arg0, board, argnet, cfg, nullptr};
    startup(4, gameargv);
    const int16_t me = myconnectindex;

    // Sample n's time, kept for the marker changes only.
    std::vector<uint32_t> markms, markclock;
    markms.reserve((size_t)ticks), markclock.reserve((size_t)ticks);
    const uint32_t start = nowms(), deadline = start + 30000;
    int32_t clockunits = 0, samples = 0, seen = 0;
    int32_t lastdone = nummoves;
    bool laston = false;
    counting = true;
    while (nummoves < ticks && nowms() < deadline) {
        if (clockunits < (int32_t)((nowms() - start) / 10)) {
            null_advanceclock(1);
            clockunits++;
        }
        mainloopticks();
        // Whoever makes the ticks stops sampling at the last one; a slave's
        // samples only feed the master.
        const bool slave = networkmode == 0 && me != connecthead;
        if ((slave || enqueued() < ticks) && totalclock.load() >= wadd(ototalclock, 2)) {
            for (int32_t k = 0; k < 256; k++) keystatus[k] = 0;
            keystatus[keys[0]] = 1;  // walking on, so that the inputs change
            const bool on = (samples / MARKEVERY) & 1;
            keystatus[keys[16]] = on ? 1 : 0;
            if (on != laston) {
                markms.push_back(nowms());
                markclock.push_back((uint32_t)totalclock.load());
                laston = on;
            }
            faketimerhandler();
            samples++;
        }
        if (networkmode == 1 && enqueued() >= ticks) drainticks(ticks);
        // Every tick run since the last look, from the fifo's history.
        const int32_t done = nummoves - lastdone;
        for (int32_t k = done; k >= 1 && k <= 255; k--) {
            const input &in = baksync[(movefifoplc - k) & (MOVEFIFOSIZ - 1)][me];
            const bool on = (in.bits & MARKBIT) != 0;
            if (on != ((seen & 1) != 0) && seen < (int32_t)markms.size()) {
                const int32_t ms = (int32_t)(nowms() - markms[(size_t)seen]);
                r.delayms += ms;
                r.delayclock += (int32_t)((uint32_t)totalclock.load() - markclock[(size_t)seen]);
                r.maxdelayms = std::max(r.maxdelayms, ms);
                seen++;
            }
        }
        lastdone = nummoves;
        pollfd p{udpsocket, POLLIN, 0};
        poll(&p, 1, 1);
    }
    counting = false;
    r.ticks = nummoves;
    r.wirebytes = wirebytes, r.datagrams = wiredatagrams, r.messagebytes = messagebytes;
    r.marks = seen;
    r.hash = gamestatehash();

    // Stay until everyone has left, answering resends, as a player does.
    ready2send = 0;
    sendlogoff();
    uint32_t until = 0;
    while (nowms() < deadline + 5000) {
        if (logoffsreceived >= numplayers - 1 && until == 0) until = nowms() + 300;
        if (until != 0 && nowms() > until) break;
        null_advanceclock(1);
        getpackets();
        pollfd p{udpsocket, POLLIN, 0};
        poll(&p, 1, 1);
    }
    return r;
}

// One loopback datagram's one-way time in ms: the median of many round
// trips between two sockets of this process, halved.
double loopbackoneway()
{
    int a = socket(AF_INET, SOCK_DGRAM, 0), b = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(b, (sockaddr *)&sa, sizeof sa);
    socklen_t l = sizeof sa;
    getsockname(b, (sockaddr *)&sa, &l);
    std::vector<double> t;
    uint8_t buf[32] = {};
    for (int32_t k = 0; k < 200; k++) {
        auto t0 = std::chrono::steady_clock::now();
        sendto(a, buf, sizeof buf, 0, (sockaddr *)&sa, sizeof sa);
        sockaddr_in from{};
        socklen_t fl = sizeof from;
        pollfd p{b, POLLIN, 0};
        if (poll(&p, 1, 1000) != 1 || recvfrom(b, buf, sizeof buf, 0, (sockaddr *)&from, &fl) <= 0) continue;
        sendto(b, buf, sizeof buf, 0, (sockaddr *)&from, fl);
        p = {a, POLLIN, 0};
        if (poll(&p, 1, 1000) != 1 || recv(a, buf, sizeof buf, 0) <= 0) continue;
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    close(a), close(b);
    if (t.empty()) return -1;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2] / 2;
}

void netgame(benchmark::State &state)
{
    const int32_t n = (int32_t)state.range(0), ticks = 300;
    double bytes = 0, msgbytes = 0, datagrams = 0, delay = 0, delayticks = 0, maxdelay = 0, oneway = 0;
    int32_t runs = 0;
    for (auto _ : state) {
        char tmpl[] = "/tmp/quelbrin-netbench-XXXXXX";
        const std::string root = mkdtemp(tmpl);
        std::vector<uint16_t> ports = freeports(n);
        std::string setup = readfile(std::string(QUELBRIN_DATA_DIR) + "/setup.dat");
        setup[4] = (char)(n == 2 ? 1 : n + 3);  // 2 players below 5, else the value - 3
        std::vector<int> pipes((size_t)n);
        std::vector<pid_t> pids((size_t)n);
        for (int32_t i = 0; i < n; i++) {
            const std::string dir = root + "/p" + std::to_string(i);
            mkdir(dir.c_str(), 0700);
            for (const char *f : {"stuff.dat", "cinderholt.map"})
                writefile(dir + "/" + f, readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f));
            writefile(dir + "/setup.dat", setup);
            writefile(dir + "/net.cfg", listedconfigs(ports)[(size_t)i]);
        }
        for (int32_t i = 0; i < n; i++) {
            int fd[2];
            if (pipe(fd) != 0) state.SkipWithError("no pipe");
            pids[(size_t)i] = fork();
            if (pids[(size_t)i] == 0) {
                close(fd[0]);
                // The game talks on stdout; the bench's own output stays clean.
                if (freopen((root + "/p" + std::to_string(i) + "/out.txt").c_str(), "w", stdout) == nullptr) _exit(3);
                setvbuf(stdout, nullptr, _IOLBF, 0);
                report r = play(root + "/p" + std::to_string(i), ticks);
                fflush(stdout);
                _exit(write(fd[1], &r, sizeof r) == (ssize_t)sizeof r ? 0 : 3);
            }
            close(fd[1]);
            pipes[(size_t)i] = fd[0];
        }
        std::vector<report> got((size_t)n);
        bool ok = true;
        // A player ends by itself within 35 s of its start; one that has
        // not said anything after 60 s (stuck before the game) is stopped.
        const uint32_t giveup = nowms() + 60000;
        for (int32_t i = 0; i < n; i++) {
            pollfd p{pipes[(size_t)i], POLLIN, 0};
            const int32_t left = (int32_t)(giveup - nowms());
            ok = left > 0 && poll(&p, 1, left) == 1 &&
                 read(pipes[(size_t)i], &got[(size_t)i], sizeof(report)) == (ssize_t)sizeof(report) && ok;
            if (!ok) break;
        }
        for (int32_t i = 0; i < n; i++) {
            if (!ok) kill(pids[(size_t)i], SIGKILL);
            close(pipes[(size_t)i]);
            waitpid(pids[(size_t)i], nullptr, 0);
        }
        state.PauseTiming();
        oneway += loopbackoneway();
        state.ResumeTiming();
        std::string cmd = "rm -rf '" + root + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root.c_str());

        int64_t wb = 0, mb = 0, dg = 0, marks = 0, dms = 0, dclock = 0;
        for (const report &r : got) {
            ok = ok && r.ticks == ticks && r.marks > 0 && r.hash == got[0].hash;
            wb += r.wirebytes, mb += r.messagebytes, dg += r.datagrams;
            marks += r.marks, dms += r.delayms, dclock += r.delayclock;
            maxdelay = std::max(maxdelay, (double)r.maxdelayms);
        }
        if (!ok) {
            state.SkipWithError("a player did not finish the game in step");
            break;
        }
        const double pt = (double)n * ticks;
        bytes += (double)wb / pt, msgbytes += (double)mb / pt, datagrams += (double)dg / pt;
        delay += (double)dms / (double)marks;
        delayticks += (double)dclock / (double)marks / 2;  // a tick every 2 clock steps
        runs++;
    }
    if (runs == 0) return;
    state.counters["bytes_per_player_tick"] = bytes / runs;
    state.counters["baseline_message_bytes"] = msgbytes / runs;
    state.counters["bytes_ratio"] = bytes / msgbytes;
    state.counters["datagrams_per_player_tick"] = datagrams / runs;
    state.counters["input_delay_ms"] = delay / runs;
    state.counters["input_delay_ticks"] = delayticks / runs;
    state.counters["max_delay_ms"] = maxdelay;
    state.counters["baseline_tick_ms"] = 20;
    state.counters["baseline_udp_oneway_ms"] = oneway / runs;
}
// 15: the most players a list of 14 "allow" entries admits on one machine
// (16 need the broadcast, and so an address each).
BENCHMARK(netgame)->Arg(2)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
