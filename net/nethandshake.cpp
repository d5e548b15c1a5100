// Connecting: read the configuration, open the socket, greet every peer
// until all have answered, and number the players by sorting their random
// ids, so that every machine arrives at the same numbering.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "files/cache1d.h"
#include "net/transport.h"

// A connection is built in one pass: init_network_transport resets the state, reads the
// configuration, opens the socket and runs greetinghandshake, which exchanges random ids with the
// peers. The ids and allowed_addresses are then sorted together, and the result becomes the player
// table the transport commands index from 1. gcom itself is set by the caller from the returned
// pointer, so the setup works through its own pointer to gcomblock. Failures after the signal
// handlers are installed leave through failinit, which puts the old handlers back.
gcomtype *gcom = nullptr;
int16_t udpport = (int16_t)DEFAULTPORT;
udpmodes udpmode = udpmode_peer;
netaddress allowed_addresses[MAXENTRIES];
// Set from a signal handler while the wait loop polls it, hence volatile.
volatile int32_t ctrlc_pressed = 0;

// The returned pointer refers to this one static block, so a new initialization clears the block
// any earlier pointer refers to.
static gcomtype gcomblock;
static struct sigaction oldsigint, oldsigterm;

// Ctrl-C, and SIGTERM from a launcher or service manager, give up the wait.
void siginthandler(int) { ctrlc_pressed = 1; }

// 0 means no id has been drawn yet. The value outlives the handshake because getpacket still
// answers peers that missed our answer.
uint16_t netmyid = 0;

// The id travels low byte first: 0x1234 is sent as 0x34, 0x12.
void sendgreeting(uint8_t kind, uint16_t id, uint32_t host, uint16_t port)
{
    const uint8_t pkt[GREETINGSIZ] = {kind, 0, 0, GREETINGHEADER, (uint8_t)(id & 255), (uint8_t)(id >> 8)};
    send_udp_packet(host, port, pkt, GREETINGSIZ);
}

// getpacket runs this test before its CRC check, as greetings carry no checksum. Length, both zero
// bytes and the header byte must all match.
bool isgreeting(const uint8_t *pkt, int32_t n)
{
    return n == GREETINGSIZ && pkt[0] <= GREETINGANSWER && pkt[1] == 0 && pkt[2] == 0 && pkt[3] == GREETINGHEADER;
}

// Only a question is answered, never an answer; otherwise two peers would answer each other
// without end.
void answergreeting(const uint8_t *pkt, uint32_t host, uint16_t port)
{
    if (pkt[0] == GREETINGASK && netmyid != 0) sendgreeting(GREETINGANSWER, netmyid, host, port);
}

// Ids and addresses are swapped in step, so index i keeps naming the same player in both arrays.
// Ids 900, 20, 500 end as 20, 500, 900 on each machine, whatever order it started with. Returns
// false on equal ids.
bool sortplayers(uint16_t *ids, netaddress *entries, int32_t count)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = 0; i + 1 < count; i++) {
            // The comparison must stay strict: swapping equal ids would keep setting swapped, and
            // the loop would not end.
            if (ids[i] > ids[i + 1]) {
                uint16_t t = ids[i];
                ids[i] = ids[i + 1];
                ids[i + 1] = t;
                netaddress a = entries[i];
                entries[i] = entries[i + 1];
                entries[i + 1] = a;
                swapped = true;
            }
        }
    }
    // After sorting, equal ids are neighbours, so one pass finds them. They cannot be accepted, as
    // their order would depend on each machine's starting order.
    for (int32_t i = 0; i + 1 < count; i++) {
        if (ids[i] == ids[i + 1]) {
            printf("ERROR: Two players have the same random ID!\n");
            printf("ERROR: Please restart the game to generate new IDs.\n");
            return false;
        }
    }
    return true;
}

// The entry a greeting from ip:port belongs to, or -1. With a broadcast
// the first free one of the others' entries takes a new sender.
static int32_t findsender(uint32_t ip, uint16_t port, int32_t others, bool bcast)
{
    // Known senders are looked up first, so a repeated broadcast greeting does not take a second
    // free entry.
    for (int32_t i = 0; i < others; i++)
        if (allowed_addresses[i].host == ip && allowed_addresses[i].port == port) return i;
    if (bcast)
        for (int32_t i = 0; i < others; i++)
            if (allowed_addresses[i].host == 0 && allowed_addresses[i].port == 0) return i;
    return -1;
}

// Expects g->numplayers to count us as well. On success allowed_addresses holds the players from
// index 1 and g->myconnectindex is our number among them.
bool greetinghandshake(gcomtype *g)
{
    const int32_t others = g->numplayers - 1;
    const bool bcast = broadcastcount > 0;
    const uint16_t myport = (uint16_t)udpport;
    // Holds the id received for each entry, with 0 for a peer not heard from; this is why no
    // player may use id 0.
    uint16_t heard_from[MAXPLAYERS] = {};

    uint16_t myid;
    do myid = (uint16_t)(rand() & 0xFFFF);
    while (myid == 0);
    netmyid = myid;
    printf("(This client's ID for this round is 0x%X.)\n\n", (unsigned)myid);

    printf("Waiting for %d player%s...\n", (int)others, others == 1 ? "" : "s");
    if (others <= 0) {
        printf("Hmmm...don't have time to play with myself.\n");
        return false;
    }

    int32_t missing = others;
    bool first = true;
    // Starting at the current time makes the first greeting due at once.
    uint32_t resendtime = netmsclock();
    while (missing > 0 && !ctrlc_pressed) {
        // The signed difference keeps working when the millisecond counter wraps: with resendtime
        // 0xFFFFFFFB and the clock at 5 it gives 10, so the greeting is due.
        if ((int32_t)(netmsclock() - resendtime) >= 0) {
            if (bcast) {
                printf("%sroadcasting greeting...\n", first ? "B" : "Reb");
                sendgreeting(GREETINGASK, myid, 0xFFFFFFFFu, myport);
            } else {
                for (int32_t i = 0; i < others; i++) {
                    // Peers already heard from are not asked again; they get our id when they ask
                    // for it.
                    if (heard_from[i] != 0) continue;
                    const netaddress &a = allowed_addresses[i];
                    printf("%sending greeting to %s:%d...\n", first ? "S" : "Res", static_ipstring(a.host),
                           (int)a.port);
                    sendgreeting(GREETINGASK, myid, a.host, a.port);
                }
            }
            first = false;
            // Advancing from the planned time, not from now, keeps a late round from shifting the
            // later ones.
            resendtime += 3000;
        }

        netidle();

        uint32_t ip;
        uint16_t port;
        int32_t n = get_udp_packet(&ip, &port, g->buffer, COMBUFSIZ);
        if (n <= 0 || ip == 0) continue;
        if (ip == interfacehost && port == myport) continue;
        // Our own broadcast comes back to us from our real address when
        // we are bound to any address; it carries our own id.
        if (bcast && port == myport && n == GREETINGSIZ && g->buffer[3] == GREETINGHEADER &&
            (uint16_t)(g->buffer[4] | (g->buffer[5] << 8)) == myid)
            continue;

        int32_t e = findsender(ip, port, others, bcast);
        if (e < 0) {
            printf("%s is not an allowed player.\n", static_ipstring(ip));
            continue;
        }
        if (n != GREETINGSIZ) {
            printf("Missized packet/packet fragment from %s\n", static_ipstring(ip));
            continue;
        }
        if (g->buffer[3] != GREETINGHEADER) {
            printf("Unexpected packet type from %s\n", static_ipstring(ip));
            continue;
        }
        uint16_t id = (uint16_t)(g->buffer[4] | (g->buffer[5] << 8));
        // An id of 0 would read as "not heard from"; no player draws it.
        if (id == 0) continue;
        // A player asking again has not had our answer.
        answergreeting(g->buffer, ip, port);
        // The repeat was answered above, but counting it again would lower missing and end the
        // wait with a player absent.
        if (heard_from[e] != 0) continue;
        heard_from[e] = id;
        // For a broadcast this claims the free entry; for an allowed peer it writes back the
        // address that matched.
        allowed_addresses[e] = {ip, port};
        missing--;
        printf("Heard from %s (id 0x%X). %d player%s to go.\n", static_ipstring(ip), (unsigned)id, (int)missing,
               missing == 1 ? "" : "s");
    }

    // An abort wins even if the last player was heard from in the same round.
    if (ctrlc_pressed) {
        printf("Connection attempt aborted.\n");
        return false;
    }

    // We join the list as its last entry, so that our id is sorted with the others.
    heard_from[others] = myid;
    allowed_addresses[others] = {interfacehost, myport};
    if (!sortplayers(heard_from, allowed_addresses, others + 1)) return false;

    // Entries move up by one to make the numbers start at 1. The copy runs from the top down,
    // since going upwards would overwrite entries not yet moved: with two others, 2 goes to 3, 1
    // to 2, then 0 to 1.
    for (int32_t i = others; i >= 0; i--) allowed_addresses[i + 1] = allowed_addresses[i];

    for (int32_t k = 1; k <= others + 1; k++) {
        const netaddress &a = allowed_addresses[k];
        printf("%s is player #%d.\n", static_ipstring(a.host), (int)k);
        // Sorting may have moved us anywhere, so our number is found again by our own address and
        // port.
        if (a.host == interfacehost && a.port == myport) g->myconnectindex = (int16_t)k;
    }
    printf("Everyone ready! We are player #%d\n", (int)g->myconnectindex);
    // Broadcasting is needed only to find players; failing to turn it off is reported but does not
    // undo the connection.
    if (!setbroadcast(false)) printf("%sset SO_BROADCAST failed: %s\n", "un", strerror(errno));
    return true;
}

static void restoresigint()
{
    sigaction(SIGINT, &oldsigint, nullptr);
    sigaction(SIGTERM, &oldsigterm, nullptr);
}

// Common exit for failed setups. Its null result makes initmultiplayers stop the program.
static gcomtype *failinit()
{
    restoresigint();
    deinit_network_transport(nullptr);
    gcom = nullptr;
    return nullptr;
}

// Reads the whole configuration file through the file layer, so that it
// may also be an entry of the group file.
static bool readconfig(const char *name)
{
    int32_t fil = kopen4load(name, 0);
    if (fil == -1) {
        printf("ERROR: Failed to open config file [%s].\n", name);
        return false;
    }
    int32_t len = kfilelength(fil);
    if (len < 0) {
        kclose(fil);
        return false;
    }
    // The extra byte keeps the buffer non-empty, so a file of length 0 still gives kread a real
    // address.
    std::vector<char> text((size_t)len + 1);
    int32_t got = kread(fil, text.data(), len);
    kclose(fil);
    // A short read is refused whole, so a cut-off player list is never parsed.
    if (got != len) return false;
    parsenetconfig(text.data(), len);
    return true;
}

gcomtype *init_network_transport(char **ARGV, int32_t argpos)
{
    printf("\n\nUDP NETWORK TRANSPORT INITIALIZING...\n");
    ctrlc_pressed = 0;
    // The id only has to differ between machines; processes started in the
    // same second on one machine must not draw the same one.
    uint64_t ns = (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    srand((unsigned)(ns ^ (ns >> 32)) ^ ((unsigned)getpid() << 16));

    std::memset(&gcomblock, 0, sizeof(gcomblock));
    gcomtype *g = &gcomblock;
    // The parser appends peers, so entries of an earlier run must be gone before the file is read.
    resetnetconfig();
    closenetsocket();

    struct sigaction sa {};
    sa.sa_handler = siginthandler;
    sigemptyset(&sa.sa_mask);
    // The previous handlers are saved here, so each later return has to restore them, through
    // failinit or restoresigint.
    sigaction(SIGINT, &sa, &oldsigint);
    sigaction(SIGTERM, &sa, &oldsigterm);

    if (ARGV == nullptr || ARGV[argpos] == nullptr || !readconfig(ARGV[argpos])) return failinit();
    g->numplayers = (int16_t)allowcount;

    if (!opennetsocket(interfacehost, (uint16_t)udpport)) return failinit();
    // The allow lines name the other players and this adds ourselves: three lines make a game of
    // four.
    g->numplayers++;

    if (udpmode == udpmode_server) {
        printf("Server code NOT implemented!\n");
        return failinit();
    }
    if (udpmode == udpmode_client) {
        printf("Client code NOT implemented!\n");
        return failinit();
    }

    printf("peer-to-peer init. CTRL-C to abort...\n");
    if (broadcastcount > 0) {
        // Both ways of naming players fill the same entries from index 0, so only one may be used.
        if (allowcount > 0) {
            printf("ERROR: Can't do both 'broadcast' and 'allow'.\n");
            return failinit();
        }
        if (!setbroadcast(true)) {
            printf("%sset SO_BROADCAST failed: %s\n", "", strerror(errno));
            return failinit();
        }
        // Replaces the count taken from the empty allow list; broadcast 3 means three others and
        // ourselves, so 4.
        g->numplayers = (int16_t)(broadcastcount + 1);
    }

    if (!greetinghandshake(g)) return failinit();
    // Once connected, Ctrl-C and SIGTERM act as they did before the wait.
    restoresigint();
    g->gametype = 3;
    return g;
}
