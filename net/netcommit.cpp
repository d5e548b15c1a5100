// The transport commands the packet layer issues through the shared block,
// and raw sends outside the sequencing.
#include <cstdio>
#include <cstring>

#include "net/transport.h"

// Every transport request passes through callcommit, which reads the command, target and length
// from the block at gcom and writes its results back there. Sends go to the host and port in
// allowed_addresses, whose player entries count from 1, and receives turn a sender's address back
// into such an entry number. genericmultifunction fills the block from a caller's buffer and then
// takes the same path, so it overwrites whatever the block held.
static bool sendto_entry(int32_t k)
{
    const netaddress &a = allowed_addresses[k];
    if (a.host == 0) return true;  // dropped from the game
    int32_t rc = send_udp_packet(a.host, a.port, gcom->buffer, gcom->numbytes);
    // A datagram goes out whole or counts as failed, so a short count is reported like an error.
    if (rc != gcom->numbytes) {
        printf("NET TRANSPORT ERROR: send failed to %s:%d\n", static_ipstring(a.host), (int)a.port);
        return false;
    }
    return true;
}

void callcommit()
{
    if (gcom == nullptr) return;
    if (udpsocket == -1) {
        gcom->other = -1;
        gcom->numbytes = 0;
        return;
    }
    // A length outside the buffer becomes 0 here, before a send could read past the end of the
    // block.
    if (gcom->numbytes < 0 || gcom->numbytes > COMBUFSIZ) gcom->numbytes = 0;
    // The entry number indexes allowed_addresses directly, so the count is capped at its last
    // index.
    const int32_t players = gcom->numplayers < MAXENTRIES ? gcom->numplayers : MAXENTRIES - 1;
    switch (gcom->command) {
    case 1:
        if (gcom->other < 0 || gcom->other > players) {
            printf("NET TRANSPORT ERROR: send to player out of range\n");
            return;
        }
        sendto_entry(gcom->other);
        return;
    case 2: {
        uint32_t ip;
        uint16_t port;
        int32_t n = get_udp_packet(&ip, &port, gcom->buffer, COMBUFSIZ);
        // The result is set to nothing received first, so an empty read or an unknown sender
        // leaves other at -1 even though the buffer may have been overwritten.
        gcom->other = -1;
        gcom->numbytes = 0;
        if (n <= 0) return;
        for (int32_t k = 1; k <= players; k++) {
            if (allowed_addresses[k].host != 0 && allowed_addresses[k].host == ip &&
                allowed_addresses[k].port == port) {
                gcom->other = (int16_t)k;
                gcom->numbytes = (int16_t)n;
                return;
            }
        }
        return;
    }
    case 3:
    case 4:
        // Command 3 includes our own entry and command 4 skips it; a failed send does not stop the
        // rest.
        for (int32_t k = 1; k <= players; k++)
            if (gcom->command == 3 || k != gcom->myconnectindex) sendto_entry(k);
        return;
    case 5: return;
    default:
        printf("NET TRANSPORT ERROR: Unknown command %d\n", (int)gcom->command);
        gcom->other = -1;
        return;
    }
}

// Messages longer than COMBUFSIZ are cut, and negative lengths are dropped. Callers count players
// from 0 and the block from 1, so player 2 goes out as entry 3.
void genericmultifunction(int32_t other, const uint8_t *bufptr, int32_t messleng, int32_t command)
{
    if (numplayers < 2 || gcom == nullptr) return;
    int32_t n = messleng < COMBUFSIZ ? messleng : COMBUFSIZ;
    if (n < 0 || (bufptr == nullptr && n > 0)) return;
    if (n > 0) std::memcpy(gcom->buffer, bufptr, (size_t)n);
    gcom->numbytes = (int16_t)n;
    gcom->command = (int16_t)command;
    gcom->other = (int16_t)(other + 1);
    callcommit();
}
