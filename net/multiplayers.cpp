// The player list, and starting and stopping the network: alone without
// "-net FILE" on the command line, connected to the players in FILE with it.
#include <cstdio>
#include <cstdlib>

#include "net/transport.h"
#include "platform/compat/fatal.h"
#include "platform/compat/unixcompat.h"

int16_t numplayers = 1;
int16_t myconnectindex = 0;
int16_t connecthead = 0;
int16_t connectpoint2[MAXPLAYERS] = {-1};
uint8_t syncstate = 0;

void initmultiplayers(uint8_t, uint8_t, uint8_t)
{
    initcrc();
    resetpacketstate();

    int32_t i;
    for (i = netargc - 1; i > 0; i--) {
        const char *a = netargv[i];
        if (a != nullptr && (a[0] == '-' || a[0] == '/') && stricmp(a + 1, "net") == 0) break;
    }
    if (i <= 0 || i == netargc - 1) {
        numplayers = 1;
        myconnectindex = 0;
        connecthead = 0;
        for (int32_t p = 0; p < MAXPLAYERS; p++) connectpoint2[p] = -1;
        return;
    }

    gcom = init_network_transport(netargv, i + 1);
    if (gcom == nullptr) {
        fatal(1, "Network transport initialization failed. Aborting...\n", stdout);
    }
    startplayers(gcom);
}

void uninitmultiplayers()
{
    deinit_network_transport(gcom);
    gcom = nullptr;
}
