// Whole network games on loopback: several netplayer processes, each in a
// folder of its own with its own setup.dat and network configuration, play
// the default board on scripted inputs; every one must run the same number
// of ticks to the same game-state hash without losing sync. Peers are 2 or
// 3 players; masters lead 4, 8 or 15 (the most a list of 14 "allow" lines
// admits).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/netgame/playerset.h"

namespace {

using namespace netgametest;

// Listed players on 127.0.0.1, each at a port of its own.
struct netgame : playerset {
    std::vector<uint16_t> ports;
    explicit netgame(int32_t n) : netgame(freeports(n)) {}
    explicit netgame(const std::vector<uint16_t> &p) : playerset(listedconfigs(p)), ports(p) {}

    // Runs every player to the end; the stranger, if asked, sends random
    // datagrams to every player's port meanwhile.
    std::vector<outcome> play(int32_t ticks, const std::vector<std::string> &extra = {}, bool stranger = false)
    {
        int sfd = socket(AF_INET, SOCK_DGRAM, 0);
        uint32_t r = 12345;
        auto garbage = [&] {
            uint8_t b[2100];
            for (uint16_t port : ports) {
                r = r * 1103515245u + 12345u;
                size_t len = 1 + (r >> 8) % sizeof b;
                for (size_t k = 0; k < len; k++) b[k] = (uint8_t)((r >> 16) + k * 7);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                a.sin_port = htons(port);
                sendto(sfd, b, len, 0, (sockaddr *)&a, sizeof a);
            }
        };
        auto res = run(ticks, extra, {}, 75, stranger ? std::function<void()>(garbage) : std::function<void()>());
        close(sfd);
        return res;
    }
};

struct gamecase {
    int32_t players, ticks;
    const char *mode;
};

// Named by their fields, not their bytes (a pointer, padding), so that a
// case keeps its name from one run to the next.
void PrintTo(const gamecase &c, std::ostream *os) { *os << c.players << " players, " << c.mode; }

class NetGame : public ::testing::TestWithParam<gamecase> {};

TEST_P(NetGame, EveryPlayerEndsInTheSameState)
{
    const gamecase c = GetParam();
    netgame g(c.players);
    auto res = g.play(c.ticks);
    expectinstep(res, c.ticks, c.mode);
    bool peers = std::string(c.mode) == "peer";
    for (const outcome &o : res) {
        SCOPED_TRACE(o.output);
        // Who compares check bytes: between peers only the first two of the
        // list (players 0 and 1), in a master game every slave.
        bool checks = peers ? o.player < 2 : o.player != 0;
        if (checks)
            EXPECT_GT(o.checked, c.ticks / 2);
        else
            EXPECT_EQ(o.checked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetGame,
                         ::testing::Values(gamecase{2, 3000, "peer"}, gamecase{3, 3000, "peer"},
                                           gamecase{4, 3000, "master/slave"}, gamecase{8, 3000, "master/slave"},
                                           gamecase{15, 3000, "master/slave"}),
                         [](const auto &info) { return std::to_string(info.param.players) + "players"; });

// Mouse look: every machine tilts every player's view alike, between peers
// and through a master's broadcasts, so the games stay in step; and the
// views did tilt.
TEST(NetGameLook, MouseLookKeepsEveryMachineInStep)
{
    for (int32_t players : {2, 4}) {
        netgame g(players);
        const char *mode = players == 2 ? "peer" : "master/slave";
        auto res = g.play(1500, {"look"});
        expectinstep(res, 1500, mode);
        int32_t tilted = 0;
        for (const outcome &o : res) {
            size_t at = o.output.find(" horiz ");
            ASSERT_NE(at, std::string::npos) << o.output;
            if (atoi(o.output.c_str() + at + 7) != 100) tilted++;
        }
        EXPECT_GT(tilted, 0) << mode;
    }
}

// A slave takes over as master in mid-game (the M key of one player in the
// same tick on every machine); the game goes on in step under the new master.
TEST(NetGameSwitch, MasterRoleMovesAndTheGameStaysInStep)
{
    netgame g(4);
    auto res = g.play(1200, {"switch=2@400"});
    expectinstep(res, 1200);
    for (const outcome &o : res) EXPECT_EQ(o.head, 2) << o.output;
}

// The switch under the timing of real play: frames slower than a tick (the
// ticks run only every 40th pass of the loop, while the samples and the
// messages they take in go on inside the frame) and inputs that change at
// every sample. When the M key's tick runs, the old master has mostly sent
// the slots of later ticks already, and a machine may hear from the new
// master before it has heard the last of the old one: every machine must
// still take every slot alike, and none may stall. Player 2 asks at his
// sample 400, and in some games player 0 takes the role back at his 700.
struct switchcase {
    int32_t players;
    uint32_t seed;
    bool back;
};

void PrintTo(const switchcase &c, std::ostream *os)
{
    *os << c.players << " players, seed " << c.seed << (c.back ? ", and back" : "");
}

class NetGameSwitchTimed : public ::testing::TestWithParam<switchcase> {};

TEST_P(NetGameSwitchTimed, EveryMachineTakesTheSameSlotsAcrossTheSwitch)
{
    const switchcase c = GetParam();
    netgame g(c.players);
    g.seed = c.seed;
    const int32_t ticks = 1000;
    std::vector<std::string> args = {"switch=2@400", "hold=1", "tickevery=40", "limit=30"};
    if (c.back) args.push_back("switch=0@700");
    auto res = g.play(ticks, args);
    expectinstep(res, ticks);
    for (const outcome &o : res) {
        SCOPED_TRACE(o.output);
        EXPECT_EQ(o.mode, "master/slave");
        EXPECT_EQ(o.head, c.back ? 0 : 2);
        // The check bytes go on across the switches: a master compares
        // none of his own, a player who never was one (neither the first
        // master 0 nor 2) compares nearly every tick.
        bool wasmaster = o.player == 0 || o.player == 2;
        EXPECT_GT(o.checked, wasmaster ? ticks / 5 : ticks * 9 / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetGameSwitchTimed,
                         ::testing::Values(switchcase{4, 1, false}, switchcase{4, 2, false}, switchcase{4, 3, false},
                                           switchcase{4, 4, false}, switchcase{4, 5, false}, switchcase{4, 6, false},
                                           switchcase{4, 7, false}, switchcase{4, 8, false}, switchcase{4, 9, false},
                                           switchcase{4, 10, false}, switchcase{4, 11, false}, switchcase{4, 12, false},
                                           switchcase{8, 1, false}, switchcase{8, 2, false}, switchcase{8, 3, false},
                                           switchcase{8, 4, false}, switchcase{4, 13, true}, switchcase{4, 14, true},
                                           switchcase{4, 15, true}, switchcase{8, 5, true}),
                         [](const auto &info) {
                             return std::to_string(info.param.players) + "players_seed" +
                                    std::to_string(info.param.seed) + (info.param.back ? "_andback" : "");
                         });

// Garbage from the players themselves (damaged, short and oversized
// datagrams, badly checked frames, framed messages no player sends) and
// random datagrams from a stranger change nothing.
TEST(NetGameNoise, GarbageFromPeersAndStrangersIsIgnored)
{
    for (int32_t n : {2, 4}) {
        SCOPED_TRACE(n);
        netgame g(n);
        // Between peers every input goes into the tick of its sample; in
        // lock step also what a tick hands back to the input (a weapon
        // picked up, a respawn) reaches the same sample in every run, so
        // the same script without the garbage ends in the same state.
        std::vector<std::string> peer = {"lockstep"};
        std::vector<std::string> noisy = {"noise"};
        if (n == 2) noisy.push_back("lockstep");
        auto res = g.play(1000, noisy, true);
        expectinstep(res, 1000);
        if (n == 2 && !res.empty()) {
            auto clean = g.play(1000, peer);
            expectinstep(clean, 1000);
            EXPECT_EQ(clean[0].hash, res[0].hash);
        }
    }
}

}  // namespace

// An exit used in a network game ends the board on every machine at the
// same tick, and every machine goes on to the next board at the same tick:
// two peers start an episode on a room whose walls are all exits, and the
// script's use key soon finds one.
TEST(NetGameEpisode, AnExitTakesEveryMachineToTheNextBoardAtOneTick)
{
    netgame g(2);
    for (int32_t i = 0; i < g.n; i++) {
        for (const char *f : {"exitroom.map", "room.map"})
            writefile(g.dir(i) + "/" + f, readfile(std::string(QUELBRIN_DATA_DIR) + "/" + f));
        writefile(g.dir(i) + "/episode.txt", "exitroom.map\nroom.map\n");
    }
    const int32_t ticks = 1500;
    auto res = g.play(ticks, {"episode"});
    expectinstep(res, ticks, "peer");
    std::string first;
    for (const outcome &o : res) {
        SCOPED_TRACE(o.output);
        const size_t at = o.output.find(" exit ");
        ASSERT_NE(at, std::string::npos);
        int exit = -1, next = -1;
        char board[80] = {};
        ASSERT_EQ(sscanf(o.output.c_str() + at, " exit %d next %d board %79s", &exit, &next, board), 3);
        EXPECT_GT(exit, 0);
        EXPECT_GT(next, exit);
        EXPECT_STREQ(board, "room.map");
        const std::string these = std::to_string(exit) + " " + std::to_string(next);
        if (first.empty()) first = these;
        EXPECT_EQ(these, first) << "every machine ends and starts the boards at the same ticks";
    }
}
