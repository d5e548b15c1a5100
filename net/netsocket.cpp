// The one UDP socket: non-blocking, with the error queue switched on so
// that a peer whose port is closed shows up as an error on receive.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/transport.h"

int32_t udpsocket = -1;

const char *static_ipstring(uint32_t ip)
{
    static char s[16];
    snprintf(s, sizeof(s), "%u.%u.%u.%u", (unsigned)(ip >> 24), (unsigned)((ip >> 16) & 255),
             (unsigned)((ip >> 8) & 255), (unsigned)(ip & 255));
    return s;
}

static bool setblocking(bool block)
{
    int flags = fcntl(udpsocket, F_GETFL, 0);
    if (flags == -1) return false;
    flags = block ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(udpsocket, F_SETFL, flags) != -1;
}

bool setbroadcast(bool on)
{
    int yes = on ? 1 : 0;
    return setsockopt(udpsocket, SOL_SOCKET, SO_BROADCAST, &yes, sizeof(yes)) == 0;
}

bool opennetsocket(uint32_t host, uint16_t port)
{
    printf("Setting up UDP interface %s:%d...\n", static_ipstring(host), (int)port);
    udpsocket = socket(PF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (udpsocket == -1) {
        printf("socket creation failed: %s\n", strerror(errno));
        return false;
    }
    if (!setblocking(false)) {
        printf("set socket %sblocking failed: %s\n", "non-", strerror(errno));
        closenetsocket();
        return false;
    }
    int yes = 1;
    setsockopt(udpsocket, SOL_IP, IP_RECVERR, &yes, sizeof(yes));

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(host);
    addr.sin_port = htons(port);
    if (bind(udpsocket, (sockaddr *)&addr, sizeof(addr)) == -1) {
        printf("socket binding failed: %s\n", strerror(errno));
        closenetsocket();
        return false;
    }
    return true;
}

void closenetsocket()
{
    if (udpsocket == -1) return;
    close(udpsocket);
    udpsocket = -1;
}

// Takes one entry off the error queue; its name is the address the error
// concerns (the destination of the datagram that was refused).
static bool drainerror(uint32_t *ip, uint16_t *port)
{
    uint8_t data[64];
    uint8_t control[512];
    sockaddr_in from{};
    iovec iov{data, sizeof(data)};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof(from);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    if (recvmsg(udpsocket, &msg, MSG_ERRQUEUE) == -1) return false;
    if (msg.msg_namelen < sizeof(from) || from.sin_family != AF_INET) return false;
    *ip = ntohl(from.sin_addr.s_addr);
    *port = ntohs(from.sin_port);
    return true;
}

// Once connected, a player whose port refused a datagram gets no more.
// Returns whether someone was dropped.
static bool droprefused(uint32_t ip, uint16_t port)
{
    if (gcom == nullptr) return false;
    bool dropped = false;
    for (int32_t k = 1; k <= gcom->numplayers && k < MAXENTRIES; k++) {
        if (k == gcom->myconnectindex) continue;
        netaddress &a = allowed_addresses[k];
        if (a.host != 0 && a.host == ip && a.port == port) {
            printf("%s:%d refused packets. Removed from game.\n", static_ipstring(ip), (int)port);
            a.host = 0;
            a.port = 0;
            dropped = true;
        }
    }
    return dropped;
}

int32_t get_udp_packet(uint32_t *ip, uint16_t *_port, uint8_t *pkt, int32_t pktsize)
{
    *ip = 0;
    *_port = 0;
    if (udpsocket == -1 || pktsize <= 0) return -1;

    sockaddr_in from{};
    socklen_t fromlen = sizeof(from);
    // MSG_TRUNC gives the datagram's real size, so that one too big for the
    // buffer is seen as such and not taken for its first pktsize bytes.
    ssize_t rc = recvfrom(udpsocket, pkt, (size_t)pktsize, MSG_TRUNC, (sockaddr *)&from, &fromlen);
    int err = errno;
    if (rc == -1) {
        uint32_t eip = 0;
        uint16_t eport = 0;
        if (err == EAGAIN || err == EWOULDBLOCK) return 0;
        bool named = drainerror(&eip, &eport);
        if (err == ECONNREFUSED) {
            if (named) droprefused(eip, eport);
            return -1;
        }
        printf("recvfrom err rc==%d when getting %d from %s:%d [%s].\n", -1, (int)pktsize, static_ipstring(eip),
               (int)eport, strerror(err));
        return -1;
    }
    if (fromlen < sizeof(from) || from.sin_family != AF_INET) return 0;
    *ip = ntohl(from.sin_addr.s_addr);
    *_port = ntohs(from.sin_port);

    if (gcom != nullptr) {
        bool player = false;
        for (int32_t k = 1; k <= gcom->numplayers && k < MAXENTRIES; k++)
            if (allowed_addresses[k].host == *ip && allowed_addresses[k].port == *_port) player = true;
        if (!player) return 0;
    }
    // Too big to be anything this layer sends: nothing usable arrived.
    if (rc > pktsize) return 0;
    return (int32_t)rc;
}

int32_t send_udp_packet(uint32_t ip, uint16_t port, const uint8_t *pkt, int32_t pktsize)
{
    if (udpsocket == -1 || pktsize < 0) return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(ip);
    to.sin_port = htons(port);
    ssize_t rc = sendto(udpsocket, pkt, (size_t)pktsize, 0, (sockaddr *)&to, sizeof(to));
    if (rc == -1 && errno == ECONNREFUSED) {
        // The socket reports a refusal of an earlier datagram, maybe to
        // someone else, and sent nothing: take the report off the queue
        // and send this one after all.
        uint32_t eip = 0;
        uint16_t eport = 0;
        bool named = drainerror(&eip, &eport);
        bool self = named && droprefused(eip, eport) && eip == ip && eport == port;
        if (!self) rc = sendto(udpsocket, pkt, (size_t)pktsize, 0, (sockaddr *)&to, sizeof(to));
    }
    if (rc != pktsize) {
        int err = errno;
        printf("sendto err rc==%d when sending %d to %s:%d [%s].\n", (int)rc, (int)pktsize, static_ipstring(ip),
               (int)port, rc == -1 ? strerror(err) : "short send");
    }
    return (int32_t)rc;
}

void deinit_network_transport(gcomtype *gcomptr)
{
    printf("\n\nUDP NETWORK TRANSPORT DEINITIALIZING...\n");
    if (gcomptr != nullptr) {
        printf("  ...freeing gcom structure...\n");
        std::memset(gcomptr, 0, sizeof(*gcomptr));
    }
    if (udpsocket != -1) {
        printf("  ...closing socket...\n");
        if (!setblocking(true)) printf("set socket %sblocking failed: %s\n", "", strerror(errno));
        shutdown(udpsocket, SHUT_RDWR);
        closenetsocket();
    }
    printf("UDP net deinitialized successfully.\n");
}
