// Small helpers of the whole-game network tests and the network benchmark:
// files of a player's folder, free UDP ports on 127.0.0.1, and the network
// configurations of players listed there.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace netgametest {

inline std::string readfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writefile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Ports the system hands out now on 127.0.0.1; free again once the sockets
// close.
inline std::vector<uint16_t> freeports(int32_t n)
{
    std::vector<int> fds;
    std::vector<uint16_t> ports;
    for (int32_t i = 0; i < n; i++) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, (sockaddr *)&a, sizeof a);
        socklen_t l = sizeof a;
        getsockname(fd, (sockaddr *)&a, &l);
        fds.push_back(fd);
        ports.push_back(ntohs(a.sin_port));
    }
    for (int fd : fds) close(fd);
    return ports;
}

// Each listed player on 127.0.0.1 at its port, allowing all the others.
inline std::vector<std::string> listedconfigs(const std::vector<uint16_t> &ports)
{
    std::vector<std::string> cfg;
    for (size_t i = 0; i < ports.size(); i++) {
        std::string c = "interface 127.0.0.1:" + std::to_string(ports[i]) + "\n";
        for (size_t j = 0; j < ports.size(); j++)
            if (j != i) c += "allow 127.0.0.1:" + std::to_string(ports[j]) + "\n";
        cfg.push_back(c);
    }
    return cfg;
}

}  // namespace netgametest
