// Whole network games across machines of the test's own making: a network
// namespace per player, all joined by a bridge in one more namespace, on a
// /24 that exists only inside them. A link may be slowed (a vde hub and a
// wirefilter spliced into it, delaying both directions) and a host may drop
// a share of the datagrams it sends (an nftables rule). Needs root, ip, and
// for the faults nft, vde_switch and wirefilter; everything made is removed
// again when the object goes.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace netlab {

inline std::string findtool(const char *name)
{
    for (const char *d : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        std::string p = std::string(d) + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return "";
}

struct linkfaults {
    int32_t delayms = 0, jitterms = 0;  // wirefilter on every host's link
    int32_t droppercent = 0;            // nftables on what every host receives
};

struct gamehosts {
    std::string ip, nft, vdeswitch, wirefilter;
    std::string tag, dir;
    int32_t n;
    bool up = false;
    std::string why;                    // why not, when !up
    std::vector<std::string> pidfiles;  // of the vde hubs and wirefilters started

    gamehosts(int32_t n_, linkfaults f = {}) : tag("qbl" + std::to_string(getpid())), n(n_)
    {
        ip = findtool("ip");
        if (ip.empty() || geteuid() != 0) {
            why = "needs root and ip";
            return;
        }
        const bool delay = f.delayms > 0, drop = f.droppercent > 0;
        nft = findtool("nft");
        vdeswitch = findtool("vde_switch");
        wirefilter = findtool("wirefilter");
        if (drop && nft.empty()) {
            why = "nft is missing (Debian package nftables)";
            return;
        }
        if (delay && (vdeswitch.empty() || wirefilter.empty())) {
            why = "vde_switch or wirefilter is missing (Debian package vde2)";
            return;
        }
        char tmpl[] = "/tmp/quelbrin-hosts-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            why = "no temporary folder";
            return;
        }
        dir = tmpl;
        const std::string b = bridge();
        up = sh("netns add " + b) && sh("-n " + b + " link add br0 type bridge") &&
             sh("-n " + b + " link set br0 up") && sh("-n " + b + " link set lo up");
        for (int32_t i = 0; up && i < n; i++) {
            const std::string h = host(i), v = "v" + std::to_string(i);
            up = sh("netns add " + h) && sh("-n " + b + " link add " + v + " type veth peer name eth0 netns " + h) &&
                 sh("-n " + b + " link set " + v + " up") &&
                 sh("-n " + h + " addr add " + address(i) + "/24 brd + dev eth0") &&
                 sh("-n " + h + " link set eth0 up") && sh("-n " + h + " link set lo up") &&
                 sh("-n " + h + " route add default dev eth0");
            if (up && !delay) up = sh("-n " + b + " link set " + v + " master br0");
            if (up && delay) up = slowlink(i, f);
            if (up && drop) up = droplink(i, f.droppercent);
        }
        if (!up) why = "could not set up the test network";
    }
    ~gamehosts()
    {
        if (ip.empty() || geteuid() != 0) return;
        // The hubs and filters first (each started as the leader of a
        // process group of its own), then the namespaces with their links.
        for (const std::string &p : pidfiles) {
            std::ifstream in(p);
            long pid = 0;
            if (in >> pid && pid > 1) kill(-(pid_t)pid, SIGTERM), kill((pid_t)pid, SIGTERM);
        }
        for (int32_t i = 0; i < n; i++) sh("netns del " + host(i) + " 2>/dev/null");
        sh("netns del " + bridge() + " 2>/dev/null");
        if (!dir.empty()) {
            std::string cmd = "rm -rf '" + dir + "'";
            if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir.c_str());
        }
    }

    bool sh(const std::string &args) const { return system((ip + " " + args).c_str()) == 0; }
    bool inbridge(const std::string &cmd) const
    {
        return system((ip + " netns exec " + bridge() + " " + cmd).c_str()) == 0;
    }
    std::string bridge() const { return tag + "b"; }
    std::string host(int32_t i) const { return tag + "h" + std::to_string(i); }
    static std::string address(int32_t i) { return "10.252.0." + std::to_string(i + 1); }
    // How to start a program on host i.
    std::vector<std::string> prefix(int32_t i) const { return {ip, "netns", "exec", host(i)}; }

    // Host i's link goes to a bridge of its own with tap A; a vde hub on A
    // and a wirefilter from that hub to tap B on the common bridge carry
    // its traffic, delayed both ways.
    bool slowlink(int32_t i, const linkfaults &f)
    {
        const std::string b = bridge(), s = std::to_string(i);
        const std::string br = "bh" + s, ta = "ta" + s, tb = "tb" + s, v = "v" + s;
        const std::string sock = dir + "/hub" + s, hubpid = dir + "/hub" + s + ".pid", wfpid = dir + "/wf" + s + ".pid";
        if (!(sh("-n " + b + " link add " + br + " type bridge") && sh("-n " + b + " link set " + br + " up") &&
              sh("-n " + b + " tuntap add dev " + ta + " mode tap") &&
              sh("-n " + b + " tuntap add dev " + tb + " mode tap") &&
              sh("-n " + b + " link set " + ta + " master " + br) && sh("-n " + b + " link set " + ta + " up") &&
              sh("-n " + b + " link set " + tb + " master br0") && sh("-n " + b + " link set " + tb + " up") &&
              sh("-n " + b + " link set " + v + " master " + br)))
            return false;
        pidfiles.push_back(hubpid);
        if (!inbridge(vdeswitch + " --daemon --hub --tap " + ta + " --sock " + sock + " --pidfile " + hubpid +
                      " </dev/null >" + dir + "/hub" + s + ".log 2>&1"))
            return false;
        // The filter reads its standard input as a console; a pipe that
        // never ends keeps it from seeing end of file.
        pidfiles.push_back(wfpid);
        const std::string d = std::to_string(f.delayms) + (f.jitterms > 0 ? "+" + std::to_string(f.jitterms) : "");
        const std::string run =
            "echo $$ > " + wfpid + "; sleep infinity | " + wirefilter + " -v " + sock + ":tap://" + tb + " -d " + d;
        if (!inbridge("setsid -f sh -c '" + run + "' </dev/null >" + dir + "/wf" + s + ".log 2>&1")) return false;
        // Both ends up before the game starts.
        for (int32_t k = 0; k < 100; k++) {
            struct stat st;
            if (stat(wfpid.c_str(), &st) == 0 && stat(hubpid.c_str(), &st) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Host i drops about percent % of the datagrams that reach it: on the
    // way in, so that the sender sees nothing of it, as on a real network.
    bool droplink(int32_t i, int32_t percent)
    {
        const std::string rules = dir + "/drop" + std::to_string(i) + ".nft";
        std::ofstream(rules)
            << "table inet qbloss {\n  chain in {\n    type filter hook input priority 0; policy accept;\n"
               "    meta l4proto udp numgen random mod 100 < "
            << percent << " drop\n  }\n}\n";
        return system((ip + " netns exec " + host(i) + " " + nft + " -f " + rules).c_str()) == 0;
    }

    // Median round trip in ms of a datagram from host 0 to host i and back
    // (sockets made inside the two namespaces from a thread of our own), or
    // -1 when none came back.
    int32_t roundtripms(int32_t i) const
    {
        int32_t res = -1;
        std::thread t([&] {
            auto sockin = [&](int32_t h, uint16_t port) {
                int nsfd = open(("/var/run/netns/" + host(h)).c_str(), O_RDONLY);
                if (nsfd < 0) return -1;
                int ok = setns(nsfd, CLONE_NEWNET);
                close(nsfd);
                if (ok != 0) return -1;
                int fd = socket(AF_INET, SOCK_DGRAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(port);
                inet_pton(AF_INET, address(h).c_str(), &a.sin_addr);
                if (fd >= 0 && bind(fd, (sockaddr *)&a, sizeof a) != 0) close(fd), fd = -1;
                return fd;
            };
            int far = sockin(i, 40001), near = sockin(0, 40000);
            std::vector<double> ms;
            auto waitfor = [](int fd) {
                pollfd p{fd, POLLIN, 0};
                return poll(&p, 1, 2000) == 1;
            };
            for (int32_t k = 0; far >= 0 && near >= 0 && k < 7; k++) {
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(40001);
                inet_pton(AF_INET, address(i).c_str(), &to.sin_addr);
                uint8_t b[64] = {(uint8_t)k};
                auto t0 = std::chrono::steady_clock::now();
                sendto(near, b, sizeof b, 0, (sockaddr *)&to, sizeof to);
                if (!waitfor(far)) continue;
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                ssize_t r = recvfrom(far, b, sizeof b, 0, (sockaddr *)&from, &fl);
                if (r <= 0) continue;
                sendto(far, b, (size_t)r, 0, (sockaddr *)&from, fl);
                if (!waitfor(near) || recv(near, b, sizeof b, 0) <= 0) continue;
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            if (far >= 0) close(far);
            if (near >= 0) close(near);
            if (!ms.empty()) {
                std::sort(ms.begin(), ms.end());
                res = (int32_t)ms[ms.size() / 2];
            }
        });
        t.join();
        return res;
    }
};

}  // namespace netlab
