// Connecting: the configuration file, the greeting handshake against test
// sockets on loopback (driven from the idle call, on a millisecond clock the
// test moves), and the numbering by sorted ids.
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/net/netfixture.h"

namespace {
using namespace nettest;

// Drives the connection code through a whole handshake in one thread, with no real waiting. The
// connect helper writes a configuration file, installs the fake clock and idle callback, and
// captures what the layer prints; while the layer waits, each idle call moves the clock and runs
// the test's onidle hook, which plays the other peers. The tests then check printed text, datagram
// counts and the resulting player numbers. The clock is shared and no test sets it back, so a test
// that compares it with a fixed time depends on which connections idled before it.
uint32_t fakems = 0;
uint32_t readfakems() { return fakems; }
// Hooks capture a test's locals by reference, so each test empties this again as soon as connect
// returns.
std::function<void()> onidle;
void fakeidle()
{
    // Ten milliseconds a call: a resend interval of 3 seconds passes in 300 idle calls.
    fakems += 10;
    if (onidle) onidle();
}

// A free loopback port for the layer to bind.
uint16_t freeport()
{
    testsock s;
    return s.port;
}

std::string writeconfig(const std::string &text)
{
    // The process id keeps test processes sharing a directory apart; within one process the name
    // is reused, since connect removes the file after each run.
    std::string name = "net_" + std::to_string(getpid()) + ".cfg";
    FILE *f = fopen(name.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    return name;
}

// Runs init_network_transport on the file and returns what it printed.
std::string connect(const std::string &config, gcomtype **result)
{
    std::string name = writeconfig(config);
    char prog[] = "game", *argv[] = {prog, name.data(), nullptr};
    // No command line is needed here, because the configuration file's place in argv is passed to
    // init_network_transport directly.
    setmultiplayerprogram(0, nullptr, nullptr, readfakems, fakeidle);
    testing::internal::CaptureStdout();
    *result = init_network_transport(argv, 1);
    std::string out = testing::internal::GetCapturedStdout();
    remove(name.c_str());
    return out;
}

// Six bytes: the kind (0 asks, 1 answers), two zeros, the type 0xF5, then the id with its low byte
// first, so 0x1234 ends in 0x34, 0x12.
bytes greeting(uint16_t id, uint8_t kind = 0) { return {kind, 0, 0, 0xF5, (uint8_t)(id & 255), (uint8_t)(id >> 8)}; }

uint16_t greetingid(const bytes &b) { return b.size() == 6 ? (uint16_t)(b[4] | (b[5] << 8)) : 0; }

bool has(const std::string &out, const std::string &what) { return out.find(what) != std::string::npos; }

TEST(Players, NumberedBySortedIds)
{
    uint16_t ids[3] = {0x1234, 0x0042, 0xFFFF};
    netaddress a[3] = {{1, 1}, {2, 2}, {3, 3}};
    // The addresses must move with their ids: 0x0042 came second, so host 2 ends up first.
    ASSERT_TRUE(sortplayers(ids, a, 3));
    EXPECT_EQ(ids[0], 0x0042);
    EXPECT_EQ(a[0].host, 2u);
    EXPECT_EQ(ids[1], 0x1234);
    EXPECT_EQ(a[1].host, 1u);
    EXPECT_EQ(a[2].host, 3u);

    // The equal ids are not neighbours in the input, so comparing adjacent entries before sorting
    // would miss them.
    uint16_t same[3] = {7, 9, 7};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sortplayers(same, a, 3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Two players have the same random ID!\nERROR: Please restart the game to generate new IDs.\n");
}

TEST(Handshake, ListedPeersAreGreetedUntilTheyAnswer)
{
    testsock fast, slow, stranger;
    const uint16_t me = freeport();
    uint16_t myid = 0;
    int32_t fastgreetings = 0, slowgreetings = 0, fastanswers = 0, slowanswers = 0;
    bool fastanswered = false;
    uint32_t slowstart = 0;
    onidle = [&] {
        bytes b;
        while (fast.recv(b, 0)) {
            fastgreetings++;
            // The kind byte is 1 only in answers, so summing it counts the answers among the
            // greetings.
            fastanswers += b[0];
            myid = greetingid(b);
        }
        while (slow.recv(b, 0)) {
            slowgreetings++;
            slowanswers += b[0];
        }
        // Waits for the layer's first greeting because the replies are built from its id: flipping
        // one bit, a different one for each peer, gives ids that cannot clash with it or with each
        // other.
        if (!fastanswered && fastgreetings > 0) {
            // Strangers, broken greetings, a repeated greeting and answers.
            stranger.sendto(me, greeting(5));
            // One byte short, so it must be reported as missized; the next one has the right size
            // but the wrong type byte.
            fast.sendto(me, {0, 0, 0, 0xF5, 1});
            fast.sendto(me, {0, 0, 0, 0xF4, 1, 0});
            fast.sendto(me, greeting((uint16_t)(myid ^ 0x8000)));
            // A second question with another id. The first id has to stand, as the order checked
            // at the end is worked out from myid ^ 0x8000.
            fast.sendto(me, greeting(0x0101));
            fast.sendto(me, greeting(0x0101, 1));
            fastanswered = true;
        }
        // 6.5 seconds lies after the third greeting at 6 and before a fourth would be due at 9. A
        // nonzero slowstart also keeps the answer from being sent twice.
        if (slowstart == 0 && fakems >= 6500) {
            slowstart = fakems;
            // An answer: the layer heard from slow and need not answer.
            slow.sendto(me, greeting((uint16_t)(myid ^ 0x4000), 1));
        }
    };
    gcomtype *g = nullptr;
    std::string out =
        connect("interface 127.0.0.1:" + std::to_string(me) + " allow 127.0.0.1:" + std::to_string(fast.port) +
                    " allow 127.0.0.1:" + std::to_string(slow.port),
                &g);
    onidle = nullptr;
    ASSERT_NE(g, nullptr) << out;
    EXPECT_EQ(g->gametype, 3);
    EXPECT_EQ(g->numplayers, 3);
    EXPECT_TRUE(has(out, "Waiting for 2 players...\n")) << out;
    EXPECT_TRUE(has(out, "Sending greeting to 127.0.0.1:" + std::to_string(slow.port) + "...\n"));
    EXPECT_TRUE(has(out, "Resending greeting to 127.0.0.1:" + std::to_string(slow.port) + "...\n"));
    // The stranger shares the host address with the listed peers, so only its port can give it
    // away.
    EXPECT_TRUE(has(out, "127.0.0.1 is not an allowed player.\n"));
    EXPECT_TRUE(has(out, "Missized packet/packet fragment from 127.0.0.1\n"));
    EXPECT_TRUE(has(out, "Unexpected packet type from 127.0.0.1\n"));
    EXPECT_FALSE(has(out, "2 players to go"));
    EXPECT_TRUE(has(out, "1 player to go.\n"));
    EXPECT_TRUE(has(out, "0 players to go.\n"));

    // The slow peer was greeted at 0, 3 and 6 seconds and answered by
    // an answer, which is not answered; the fast one was greeted once,
    // and its two questions were answered (the repeated one too, as its
    // first answer may have been lost), its answer not.
    bytes b;
    // Collects what was sent after the last idle call, which the hook never saw; without this the
    // totals could come out short.
    while (slow.recv(b, 20)) {
        slowgreetings++;
        slowanswers += b[0];
    }
    while (fast.recv(b, 20)) {
        fastgreetings++;
        fastanswers += b[0];
    }
    EXPECT_EQ(slowgreetings, 3);
    EXPECT_EQ(slowanswers, 0);
    // One greeting from the layer plus its answers to the two questions.
    EXPECT_EQ(fastgreetings, 3);
    EXPECT_EQ(fastanswers, 2);

    // Ids: fast has myid ^ 0x8000 and slow myid ^ 0x4000; sorted ascending.
    uint16_t ids[3] = {myid, (uint16_t)(myid ^ 0x8000), (uint16_t)(myid ^ 0x4000)};
    uint16_t ports[3] = {me, fast.port, slow.port};
    // With myid 0x1234, fast has 0x9234 and slow 0x5234, so the order is me, slow, fast and we are
    // player 1. With 0xC000 it is fast, slow, me, and we are player 3.
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = i + 1; j < 3; j++)
            if (ids[j] < ids[i]) {
                std::swap(ids[i], ids[j]);
                std::swap(ports[i], ports[j]);
            }
    // Player numbers start at 1 while ports starts at 0, and our own address takes its place in
    // the table too.
    for (int32_t k = 1; k <= 3; k++) {
        EXPECT_EQ(allowed_addresses[k].host, LOOPBACK);
        EXPECT_EQ(allowed_addresses[k].port, ports[k - 1]);
        if (ports[k - 1] == me) {
            EXPECT_EQ(g->myconnectindex, k);
        }
    }
    EXPECT_TRUE(has(out, "Everyone ready! We are player #" + std::to_string(g->myconnectindex) + "\n"));
    deinit_network_transport(g);
}

// Ctrl-C at the terminal and SIGTERM from a launcher or a service manager
// both give up the wait; whatever handled them before is put back.
TEST(Handshake, CtrlCOrTerminationAbortsAndTheOldHandlerComesBack)
{
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
        struct sigaction before {};
        // Ignoring is easy to recognise afterwards, and it means a signal the layer failed to
        // catch leads to the fallback below instead of killing the test program.
        before.sa_handler = SIG_IGN;
        sigaction(SIGINT, &before, nullptr);
        sigaction(SIGTERM, &before, nullptr);
        testsock peer;
        // The signal goes off once; a wait that goes on regardless is ended
        // by hand after a few seconds, as a failure.
        int32_t idles = 0;
        bool waitedon = false;
        onidle = [sig, &idles, &waitedon] {
            // Raised from the first idle call, so the signal arrives while the layer is already
            // waiting.
            if (idles++ == 0) raise(sig);
            if (idles == 3000) {
                waitedon = true;
                ctrlc_pressed = 1;
            }
        };
        gcomtype *g = nullptr;
        std::string out = connect(
            "interface 127.0.0.1:" + std::to_string(freeport()) + " allow 127.0.0.1:" + std::to_string(peer.port), &g);
        onidle = nullptr;
        EXPECT_FALSE(waitedon) << "the wait went on after the signal";
        EXPECT_EQ(g, nullptr);
        EXPECT_TRUE(has(out, "Connection attempt aborted.\n")) << out;
        EXPECT_TRUE(has(out, "UDP net deinitialized successfully.")) << out;
        EXPECT_EQ(udpsocket, -1);
        // Both handlers are checked whichever signal was raised.
        for (int s : {SIGINT, SIGTERM}) {
            struct sigaction after {};
            sigaction(s, nullptr, &after);
            EXPECT_EQ(after.sa_handler, SIG_IGN);
        }
    }
}

TEST(Handshake, SetupFailures)
{
    struct failcase {
        std::string config;
        const char *message;
    };
    // All the cases share this port, so each failed setup must have released it before the next
    // one binds.
    const std::string here = "interface 127.0.0.1:" + std::to_string(freeport()) + " ";
    const failcase cases[] = {
        {here + "mode server allow 127.0.0.1:9", "Server code NOT implemented!\n"},
        {here + "mode client allow 127.0.0.1:9", "Client code NOT implemented!\n"},
        {here + "broadcast 1 allow 127.0.0.1:9", "ERROR: Can't do both 'broadcast' and 'allow'.\n"},
        {here, "Waiting for 0 players...\nHmmm...don't have time to play with myself.\n"},
    };
    for (const failcase &fc : cases) {
        SCOPED_TRACE(fc.config);
        gcomtype *g = nullptr;
        std::string out = connect(fc.config, &g);
        EXPECT_EQ(g, nullptr);
        EXPECT_TRUE(has(out, fc.message)) << out;
        EXPECT_EQ(udpsocket, -1);
    }

    // Calls the layer directly, since connect would create the file that has to be missing.
    char prog[] = "game", missing[] = "no_such_net.cfg", *argv[] = {prog, missing, nullptr};
    testing::internal::CaptureStdout();
    EXPECT_EQ(init_network_transport(argv, 1), nullptr);
    EXPECT_TRUE(has(testing::internal::GetCapturedStdout(), "ERROR: Failed to open config file [no_such_net.cfg].\n"));

    // Keeps its port bound throughout the call, so the layer's own bind must fail.
    testsock taken;
    gcomtype *g = nullptr;
    std::string out = connect("interface 127.0.0.1:" + std::to_string(taken.port) + " allow 127.0.0.1:9", &g);
    EXPECT_EQ(g, nullptr);
    EXPECT_TRUE(has(out, "socket binding failed: ")) << out;
}

TEST(Start, WithoutNetOnTheCommandLineItIsOnePlayer)
{
    struct argcase {
        std::vector<const char *> args;
    };
    // The option counts only as a whole word with a file name after it, so "-network" must not
    // match.
    const argcase cases[] = {
        {{"game"}},
        {{"game", "board.map"}},
        {{"game", "board.map", "-net"}},  // "-net" last: nothing follows it
        {{"game", "-network", "x.cfg"}},
    };
    for (const argcase &ac : cases) {
        std::vector<char *> argv;
        for (const char *a : ac.args) argv.push_back(const_cast<char *>(a));
        argv.push_back(nullptr);
        // A wrong value on purpose, to show that initmultiplayers really sets it to 1.
        numplayers = 5;
        setmultiplayerprogram((int32_t)ac.args.size(), argv.data(), nullptr, nullptr, nullptr);
        testing::internal::CaptureStdout();
        initmultiplayers(0, 0, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(numplayers, 1);
        EXPECT_EQ(myconnectindex, 0);
        EXPECT_EQ(connecthead, 0);
        EXPECT_EQ(connectpoint2[0], -1);
        EXPECT_EQ(gcom, nullptr);
        uint8_t buf[2048] = {};
        // With no connection, getpacket must report nothing and leave this marker untouched.
        int16_t other = -3;
        sendpacket(0, buf, 10);
        EXPECT_EQ(getpacket(&other, buf), 0);
        EXPECT_EQ(other, -3);
    }
    testing::internal::CaptureStdout();
    uninitmultiplayers();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n\nUDP NETWORK TRANSPORT DEINITIALIZING...\nUDP net deinitialized successfully.\n");
}

// The exit happens in a child process, so the test program survives it. "/NET" also checks that a
// slash and capitals are accepted: were the option not recognised, the call would return as a
// one-player game and the test would fail.
TEST(StartDeath, AFailedConnectionEndsTheProgramWithStatus1)
{
    char prog[] = "game", net[] = "/NET", cfg[] = "no_such_net.cfg", *argv[] = {prog, net, cfg, nullptr};
    setmultiplayerprogram(3, argv, nullptr, nullptr, nullptr);
    EXPECT_EXIT(initmultiplayers(0, 0, 0), testing::ExitedWithCode(1), "");
}

}  // namespace
