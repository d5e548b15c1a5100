// The game's network messages in one process: the delta coding of inputs
// and the master's broadcast (its flag bytes for five players), what a
// received message does to the fifo, the check rings and the chat line, that
// malformed messages change nothing, the master switch, and the local
// prediction against the real tick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"
#include "platform/sdl_driver.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using bytes = std::vector<uint8_t>;

bool same(const input &a, const input &b)
{
    return a.fvel == b.fvel && a.svel == b.svel && a.avel == b.avel && a.horz == b.horz && a.bits == b.bits;
}

// A network game of n players as this machine sees it, list in the given order.
void game(int32_t n, int16_t me, uint8_t mode, std::vector<int16_t> order = {})
{
    if (order.empty())
        for (int16_t i = 0; i < n; i++) order.push_back(i);
    numplayers = (int16_t)n;
    myconnectindex = me;
    connecthead = order[0];
    for (int32_t i = 0; i < MAXPLAYERS; i++) connectpoint2[i] = -1;
    for (size_t i = 0; i + 1 < order.size(); i++) connectpoint2[order[i]] = order[i + 1];
    option[4] = (uint8_t)(n == 2 ? 1 : n + 3);
    networkmode = mode;
    for (int32_t p = 0; p < MAXPLAYERS; p++) {
        ffsync[p] = osync[p] = _sync[p] = input{};
        movefifoend[p] = 0;
        otherlag[p] = 1;
    }
    movefifoplc = 0;
    nummoves = 0;
    dropheldbroadcasts();
    syncvalhead = syncvaltail = othersyncvalhead = syncvaltottail = 0;
    syncstat = 0;
    keystatus[1] = 0;
    getmessageleng = 0;
    loc = oloc = input{};
}

TEST(NetDelta, RoundTripsAndSendsOnlyChangedFields)
{
    struct {
        input now, base;
        bytes want;  // mask, then fields
    } cases[] = {
        {{5, -3, 7, 0, 0x1234}, {5, -3, 7, 0, 0x1234}, {0}},  // unchanged: the mask alone
        {{-128, 127, -1, 0, 0xff00}, {0, 0, 0, 0, 0}, {1 | 2 | 4 | 16, 0x80, 0x7f, 0xff, 0xff}},
        {{0, 0, 0, 0, 0x00ab}, {0, 0, 0, 0, 0x00ac}, {8, 0xab}},
        {{9, 0, 0, 0, 0x0100}, {0, 0, 0, 0, 0x0000}, {1 | 16, 9, 1}},
        {{0, 0, 0, -5, 0}, {0, 0, 0, 0, 0}, {32, 0xfb}},  // the look
        {{1, 0, 0, 127, 0}, {0, 0, 0, -128, 0}, {1 | 32, 1, 0x7f}},
    };
    for (auto &c : cases) {
        uint8_t buf[8];
        int32_t n = putinputdelta(buf, c.now, c.base);
        EXPECT_EQ(bytes(buf, buf + n), c.want);
        input got = c.base;
        EXPECT_EQ(getinputdelta(buf, n, &got), n);
        EXPECT_TRUE(same(got, c.now));
        // One byte short: refused, and the record stays as it was.
        if (n > 1) {
            input kept = c.base;
            EXPECT_EQ(getinputdelta(buf, n - 1, &kept), -1);
            EXPECT_TRUE(same(kept, c.base));
        }
    }
}

TEST(NetBroadcast, FivePlayersHaveThreeFlagBytesInConnectionOrder)
{
    // Connection order 3, 0, 4, 1, 2: the fifth in the list (player 2) is
    // k = 4, the low nibble of flag byte 3.
    game(5, 3, 0, {3, 0, 4, 1, 2});
    ffsync[0] = {0, 6, 0, 0, 0};        // k = 1: svel
    ffsync[2] = {-7, 0, 0, 0, 0x2301};  // k = 4: fvel and bits
    osync[4] = {0, 0, 1, 0, 0};         // k = 2: avel back to 0
    syncval[0] = 0xaa, syncval[1] = 0xbb;
    syncvalhead = 2;
    uint8_t buf[128];
    int32_t n = makemastermessage(buf);
    EXPECT_EQ(masterflagbytes(5), 3);
    bytes want = {0, 2 << 4, 4, 1 | 8, 6, 0, 0xf9, 0x01, 0x23, 0xaa, 0xbb};
    EXPECT_EQ(bytes(buf, buf + n), want);
    EXPECT_EQ(syncvaltail, 2);
    for (int32_t p = 0; p < 5; p++) EXPECT_TRUE(same(osync[p], ffsync[p])) << p;

    // Nothing changed since: flag bytes alone.
    EXPECT_EQ(makemastermessage(buf), 4);

    // A slave decodes it to the same records; the check bytes follow the fields.
    input rec[MAXPLAYERS] = {};
    rec[4] = {0, 0, 1, 0, 0};
    EXPECT_EQ(readmastermessage(want.data(), (int32_t)want.size(), rec), 9);
    for (int32_t p = 0; p < 5; p++) EXPECT_TRUE(same(rec[p], ffsync[p])) << p;
}

// What a valid message does at its receiver.
TEST(NetReceive, MessagesFillTheFifoTheRingsAndTheChatLine)
{
    // A peer's sample: into that player's fifo with its lag, check bytes
    // into the other ring and compared.
    game(2, 0, 1);
    syncval[0] = 10, syncval[1] = 11;
    syncvalhead = 2;
    const uint8_t peer[] = {17, 0xfe, 1 | 8, 30, 0x40, 10, 12};
    handlemessage(1, peer, sizeof peer);
    EXPECT_EQ(movefifoend[1], 1);
    EXPECT_TRUE(same(baksync[0][1], input{30, 0, 0, 0, 0x40}));
    EXPECT_EQ(otherlag[1], -2);
    EXPECT_EQ(othersyncvalhead, 2);
    EXPECT_EQ(syncvaltottail, 2);
    EXPECT_NE(syncstat, 0);  // 11 against 12
    // The next batch agrees: the result is the latest batch's.
    syncval[2] = 5, syncvalhead = 3;
    const uint8_t peer2[] = {17, 1, 0, 5};
    handlemessage(1, peer2, sizeof peer2);
    EXPECT_EQ(syncstat, 0);
    EXPECT_TRUE(same(baksync[1][1], input{30, 0, 0, 0, 0x40}));  // fields not sent are kept

    // The master's broadcast at a slave: every player's fifo advances.
    game(4, 2, 0);
    const uint8_t bcast[] = {0, 1, 0x80, 20, 0x00, 0x02};
    handlemessage(0, bcast, sizeof bcast);
    for (int16_t p = 0; p < 4; p++) EXPECT_EQ(movefifoend[p], 1) << p;
    EXPECT_TRUE(same(baksync[0][0], input{20, 0, 0, 0, 0}));
    EXPECT_TRUE(same(baksync[0][3], input{0, 0, 0, 0, 0x200}));
    // A slave's sample at the master changes his newest input, not the fifo.
    game(4, 0, 0);
    const uint8_t slave[] = {1, 2, 0xf0};
    handlemessage(3, slave, sizeof slave);
    EXPECT_EQ(ffsync[3].svel, -16);
    EXPECT_EQ(movefifoend[3], 0);

    // Chat: n characters stay 360 + 16n clock units; a longer one than the
    // message buffer is cut to it.
    totalclock.store(1000);
    bytes chat = {2, 'h', 'i', '!'};
    handlemessage(1, chat.data(), (int32_t)chat.size());
    EXPECT_EQ(getmessageleng, 3);
    EXPECT_EQ(std::string((char *)getmessage, 3), "hi!");
    EXPECT_EQ(getmessagetimeoff, 1000 + 360 + 48);
    bytes longchat(400, 'x');
    longchat[0] = 2;
    handlemessage(1, longchat.data(), (int32_t)longchat.size());
    EXPECT_EQ(getmessageleng, MESSAGESIZ);

    // A log-off makes this machine quit.
    const uint8_t logoff[] = {255, 1};
    handlemessage(1, logoff, sizeof logoff);
    EXPECT_EQ(keystatus[1], 1);
}

TEST(NetReceive, MalformedOrMisdirectedMessagesChangeNothing)
{
    struct {
        const char *what;
        uint8_t mode;  // of the game
        int16_t me, from;
        bytes m;
    } cases[] = {
        {"empty", 1, 0, 1, {}},
        {"peer sample without its mask", 1, 0, 1, {17, 1}},
        {"peer sample shorter than its mask", 1, 0, 1, {17, 1, 0x1f, 1, 2}},
        {"broadcast shorter than its flag bytes", 0, 1, 0, {0, 0xff}},
        {"broadcast shorter than its fields", 0, 1, 0, {0, 0xff, 0xff, 1, 2, 3}},
        {"slave sample shorter than its mask", 0, 0, 2, {1, 0x18, 7}},
        {"sender out of the game", 1, 0, 5, {17, 1, 1, 9}},
        {"sender past the table", 1, 0, 16, {17, 1, 1, 9}},
        {"negative sender", 1, 0, -1, {17, 1, 1, 9}},
        {"from oneself", 1, 0, 0, {17, 1, 1, 9}},
        {"broadcast in a peer game", 1, 0, 1, {0, 1, 9}},
        {"peer sample in a master game", 0, 1, 0, {17, 1, 1, 9}},
        {"slave sample at a slave", 0, 1, 2, {1, 1, 9}},
        {"log-off without a number", 1, 0, 1, {255}},
        {"log-off of someone else", 1, 0, 1, {255, 0}},
        {"log-off of a player out of the game", 1, 0, 1, {255, 200}},
        {"unknown type", 1, 0, 1, {99, 1, 2, 3}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        game(c.mode == 1 ? 2 : 4, c.me, c.mode);
        syncvalhead = 3;
        input before[MAXPLAYERS];
        for (int32_t p = 0; p < MAXPLAYERS; p++) before[p] = ffsync[p] = input{1, 2, 3, 0, 4};
        handlemessage(c.from, c.m.data(), (int32_t)c.m.size());
        for (int32_t p = 0; p < MAXPLAYERS; p++) {
            EXPECT_TRUE(same(ffsync[p], before[p])) << p;
            EXPECT_EQ(movefifoend[p], 0) << p;
        }
        EXPECT_EQ(othersyncvalhead, 0);
        EXPECT_EQ(keystatus[1], 0);
        EXPECT_EQ(otherlag[1], 1);
    }
}

TEST(NetSwitch, OnlyOneAskingSlaveBecomesMaster)
{
    struct {
        const char *what;
        std::vector<int16_t> asking;
        int16_t head;  // afterwards
    } cases[] = {{"nobody", {}, 0}, {"two at once", {1, 3}, 0}, {"the master himself", {0}, 0}, {"one slave", {2}, 2}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        game(4, 1, 0);
        for (int16_t p : c.asking) _sync[p].bits = 512;
        lockclock = 300;
        totalclock.store(77);
        syncvalhead = 5;
        checkmasterslaveswitch();
        EXPECT_EQ(connecthead, c.head);
        if (c.head == 0) {
            EXPECT_EQ(syncvalhead, 5);
            EXPECT_EQ(totalclock.load(), 77);
            continue;
        }
        // 2 first, then the old order without him: 2, 0, 1, 3.
        EXPECT_EQ(connectpoint2[2], 0);
        EXPECT_EQ(connectpoint2[0], 1);
        EXPECT_EQ(connectpoint2[1], 3);
        EXPECT_EQ(connectpoint2[3], -1);
        EXPECT_EQ(syncvalhead, 0);
        EXPECT_EQ(totalclock.load(), 300);
        EXPECT_EQ(ototalclock, 300);
        EXPECT_EQ(std::string((char *)getmessage, getmessageleng), "Player 3 (Slave)");
    }
}

TEST(NetSwitch, FirstMessagesAfterASwitchCarryEveryField)
{
    game(4, 0, 0);
    ffsync[1] = {127, -1, 0, 0, 0xffff};
    loc = {3, 3, 3, 0, 0x01ff};
    _sync[3].bits = 512;
    checkmasterslaveswitch();
    ASSERT_EQ(connecthead, 3);
    EXPECT_EQ(std::string((char *)getmessage, getmessageleng), "Player 2 (Slave)");
    // The bases wrap: 127 + 1 is -128, 0xffff + 1 is 0; the look 0 + 1.
    EXPECT_TRUE(same(osync[1], input{-128, 0, 1, 1, 0}));
    uint8_t buf[64];
    // The slave's first sample carries every field, both bytes of bits too,
    // also when its input has moved by one since (jump pressed): the new
    // master's base for him is not the slave's own.
    loc.bits = 0x0200;
    EXPECT_EQ(bytes(buf, buf + putsampledelta(buf)), (bytes{63, 3, 3, 3, 0x00, 0x02, 0}));
    loc.bits = 0x0201;
    EXPECT_EQ(bytes(buf, buf + putsampledelta(buf)), (bytes{8, 0x01}));  // then deltas again

    // At the new master every nibble is full.
    myconnectindex = 3;
    // At the new master every field of everyone, the look too: the kind
    // with a flag byte for each player.
    int32_t n = makemastermessage(buf);
    EXPECT_EQ(buf[0], BROADCASTLOOKS);
    for (int32_t k = 1; k <= 4; k++) EXPECT_EQ(buf[k], 0x1f) << k;
    EXPECT_EQ(n, 5 + 4 * 6);
}

// What a tick does to the fifo, the check ring and the player list: it
// takes the next slot, appends its check byte, and ends with the switch.
void runtick(uint8_t check)
{
    nummoves++;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) _sync[p] = baksync[movefifoplc][p];
    movefifoplc = (movefifoplc + 1) & 255;
    syncval[syncvalhead] = check;
    syncvalhead = (syncvalhead + 1) & 255;
    checkmasterslaveswitch();
}

std::vector<int16_t> order()
{
    std::vector<int16_t> o;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) o.push_back(p);
    return o;
}

// Four players 0, 1, 2, 3 and master 0; player 2 holds M in slot 0. The old
// master's broadcast of that slot is his last; the new master's broadcasts
// come in his order 2, 0, 1, 3, complete at first. A slave takes both in
// that stream order whenever they reach him and whenever his ticks run,
// and the game's player order changes only with the tick of slot 0.
const uint8_t switchslot[] = {0, 0x00, 0x08, 0x00, 0x02};   // player 2's M bit
const uint8_t lastofold[] = {0, 0x01, 0x00, 50};            // player 0 walks
const uint8_t firstofnew[] = {0,  0xff, 0xff,               // every field of everyone
                              1,  2,    3,    0x00, 0x02,   // k = 0: player 2
                              10, 20,   30,   0x00, 0x00,   // k = 1: player 0
                              11, 21,   31,   0x00, 0x00,   // k = 2: player 1
                              13, 23,   33,   0x00, 0x00};  // k = 3: player 3

void expectnewslot(int32_t slot)
{
    EXPECT_TRUE(same(baksync[slot][2], input{1, 2, 3, 0, 0x200}));
    EXPECT_TRUE(same(baksync[slot][0], input{10, 20, 30, 0, 0}));
    EXPECT_TRUE(same(baksync[slot][1], input{11, 21, 31, 0, 0}));
    EXPECT_TRUE(same(baksync[slot][3], input{13, 23, 33, 0, 0}));
}

TEST(NetSwitch, ASlaveTakesBothMastersInStreamOrder)
{
    for (bool newfirst : {false, true}) {
        SCOPED_TRACE(newfirst ? "the new master heard first" : "in order");
        game(4, 1, 0);
        if (newfirst) {
            // Nothing of the new master is taken before the old one's last slot.
            handlemessage(2, firstofnew, sizeof firstofnew);
            EXPECT_EQ(movefifoend[1], 0);
        }
        handlemessage(0, switchslot, sizeof switchslot);
        if (!newfirst) handlemessage(2, firstofnew, sizeof firstofnew);
        for (int16_t p = 0; p < 4; p++) EXPECT_EQ(movefifoend[p], 2) << p;
        EXPECT_TRUE(same(baksync[0][2], input{0, 0, 0, 0, 0x200}));
        expectnewslot(1);
        // The old master sends nothing after his last slot: whatever comes
        // from him now is not a slot.
        handlemessage(0, lastofold, sizeof lastofold);
        EXPECT_EQ(movefifoend[1], 2);
        // The ticks have not run: the game's order is the old one until the
        // tick of the switch slot has.
        EXPECT_EQ(order(), (std::vector<int16_t>{0, 1, 2, 3}));
        runtick(0);
        EXPECT_EQ(order(), (std::vector<int16_t>{2, 0, 1, 3}));
        runtick(0);
        EXPECT_EQ(connecthead, 2);
    }
}

// From the switch slot on, the old master takes no more slaves' samples and
// the new one does, before either has run the tick of that slot.
TEST(NetSwitch, TheRolesChangeWithTheSwitchSlot)
{
    // fvel 40 and jump: bits one more than before.
    const uint8_t sample[] = {1, 1 | 8, 40, 0x01};
    // The old master has put the slot into his fifo (and broadcast it); so
    // too while its tick runs (a sample from the drawing inside the tick),
    // and after it.
    game(4, 0, 0);
    ffsync[2].bits = 0x200;
    movethings();
    for (int32_t step = 0; step < 3; step++) {
        SCOPED_TRACE(step);
        if (step == 1) {
            nummoves++;
            for (int16_t p = 0; p < 4; p++) _sync[p] = baksync[0][p];
            movefifoplc = 1;
        }
        if (step == 2) checkmasterslaveswitch();
        ffsync[1] = input{};
        handlemessage(1, sample, sizeof sample);
        EXPECT_EQ(ffsync[1].fvel, 0);
    }
    EXPECT_EQ(connecthead, 2);
    // The new master has taken it.
    game(4, 2, 0);
    handlemessage(0, switchslot, sizeof switchslot);
    handlemessage(1, sample, sizeof sample);
    EXPECT_EQ(ffsync[1].fvel, 40);
    EXPECT_EQ(ffsync[1].bits, 1);
    // His first broadcast carries every field of every player, also those
    // that changed since he took the slot, and no check bytes until his
    // ticks count from the switch.
    syncval[0] = 0x55;
    syncvalhead = 1;
    uint8_t buf[64];
    int32_t n = makemastermessage(buf);
    EXPECT_EQ(n, 5 + 4 * 6);
    EXPECT_EQ(buf[0], BROADCASTLOOKS);
    for (int32_t k = 1; k <= 4; k++) EXPECT_EQ(buf[k], 0x1f) << k;
}

// The new master's check bytes count from the tick after the switch slot's.
// A slave keeps those that reach him before he has run that tick and
// compares them with his own ticks after it.
TEST(NetSwitch, CheckBytesGoOnAcrossTheSwitch)
{
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree ? "in step" : "out of step");
        game(4, 1, 0);
        // The old master's last slot, with his check byte of tick 0.
        const uint8_t last[] = {0, 0x00, 0x08, 0x00, 0x02, 0x44};
        handlemessage(0, last, sizeof last);
        // The new master's slot 1, and slot 2 with the byte of his tick 1,
        // his first after the switch, reach the slave before his ticks run.
        const uint8_t tick1[] = {0, 0, 0, 0x61}, tick2[] = {0, 0, 0, 0x70};
        handlemessage(2, firstofnew, sizeof firstofnew);
        handlemessage(2, tick1, sizeof tick1);
        EXPECT_EQ(syncstat, 0);
        runtick(0x44);  // slot 0, the switch
        runtick(agree ? 0x61 : 0x62);
        runtick(0x70);
        // Slot 3 brings the byte of tick 2.
        handlemessage(2, tick2, sizeof tick2);
        EXPECT_EQ(syncstat != 0, !agree);
        EXPECT_EQ(syncvaltottail, 2);
    }
}

// The prediction runs the same movement as the tick, so on the same inputs it
// lands where the tick puts the player and needs no correction; a tick that
// disagrees makes it start again from the real player.
class NetPredict : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        bb::clear();
        ASSERT_EQ(bb::addsector({{{0, 0}, {16384, 0}, {16384, 16384}, {0, 16384}}}, -32768, 0), 0);
        game(2, 0, 1);
        lockclock = 0;
        fakemovefifoplc = 0;
        for (int32_t i = 0; i < MAXPLAYERS; i++) {
            playersprite[i] = -1;
            health[i] = 100;
            flytime[i] = 0;
            hvel[i] = 0;
            oflags[i] = 0;
            dimensionmode[i] = 3;
            horiz[i] = 100;
            zoom[i] = 768;
            waterfountainwall[i] = -1;
        }
        posx[0] = myx = 8192, posy[0] = myy = 8192, posz[0] = myz = -8192;
        ang[0] = myang = 100;
        horiz[0] = myhoriz = 100;
        cursectnum[0] = mycursectnum = 0;
        myzvel = 0;
        screensize = (int16_t)(xdim + 1);
    }
    void fifo(const std::vector<input> &ins)
    {
        for (const input &in : ins) {
            baksync[movefifoend[0]][0] = in;
            movefifoend[0] = (movefifoend[0] + 1) & 255;
        }
    }
    void tick()
    {
        _sync[0] = baksync[movefifoplc][0];
        movefifoplc = (movefifoplc + 1) & 255;
        processinput(0);
        lockclock += 3;
        fakedomovethingscorrect();
    }
};

TEST_F(NetPredict, MatchesTheTickOnTheSameInputs)
{
    std::vector<input> ins;
    for (int32_t t = 0; t < 40; t++)
        ins.push_back(input{(int8_t)(t < 30 ? 100 : -50), (int8_t)(t % 7 == 0 ? 40 : 0), (int8_t)(t * 5 % 60), 0,
                            (uint16_t)((t & 4 ? 256 : 0) | (t & 8 ? 1 : 0) | (t & 16 ? 8 : 0))});
    fifo(ins);
    while (fakemovefifoplc != movefifoend[0]) fakedomovethings();
    int32_t px = myx, py = myy;
    for (int32_t t = 0; t < 40; t++) {
        tick();
        // No restart: the prediction still stands at the end of the fifo.
        EXPECT_EQ(fakemovefifoplc, 40) << t;
    }
    EXPECT_EQ(posx[0], px);
    EXPECT_EQ(posy[0], py);
    EXPECT_NE(px, 8192);  // he did walk
}

TEST_F(NetPredict, ADisagreeingTickRestartsFromTheRealPlayer)
{
    fifo({input{100, 0, 0, 0, 0}, input{100, 0, 0, 0, 0}, input{100, 0, 0, 0, 0}});
    while (fakemovefifoplc != movefifoend[0]) fakedomovethings();
    int32_t predicted = myx;
    baksync[0][0] = input{0, 0, 0, 0, 0};  // the tick that runs stood still
    tick();
    EXPECT_EQ(posx[0], 8192);
    // Restarted at the real player, then replayed the two inputs left.
    EXPECT_EQ(fakemovefifoplc, 3);
    EXPECT_LT(myx, predicted);
    EXPECT_GT(myx, 8192);
    EXPECT_EQ(omyx, myxbak[1]);
    tick();
    tick();
    EXPECT_EQ(posx[0], myx);
}

}  // namespace
