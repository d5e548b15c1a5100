// The checked datagrams: checksum, framing, sequence numbers, the error
// exchange, acknowledgement, resends and the size limits, against test
// sockets on loopback.
#include <random>

#include "tests/net/netfixture.h"

namespace {
using namespace nettest;

// The checksum as its definition reads: CRC-16/XMODEM bit by bit over the
// bytes taken from the last to the first.
uint16_t referencecrc(const bytes &b)
{
    uint32_t crc = 0;
    for (size_t i = b.size(); i-- > 0;) {
        crc ^= (uint32_t)b[i] << 8;
        for (int32_t k = 0; k < 8; k++) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return (uint16_t)crc;
}

TEST(Checksum, KnownValuesAndTheBitwiseRule)
{
    initcrc();
    EXPECT_EQ(crctable[1], 0x1021);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(getcrc(abc, 3), 0xD3F4);
    EXPECT_EQ(getcrc(abc, 0), 0);
    EXPECT_EQ(getcrc(abc, -1), 0);

    std::mt19937 rng(7);
    for (int32_t t = 0; t < 200; t++) {
        bytes b((size_t)(rng() % 600));
        for (uint8_t &x : b) x = (uint8_t)rng();
        ASSERT_EQ(getcrc(b.data(), (int16_t)b.size()), referencecrc(b));
    }
}

TEST(Datagrams, SingleMessageFraming)
{
    connected c;
    const bytes m = {10, 20, 30, 40};
    sendpacket(1, m.data(), 4);
    bytes raw;
    ASSERT_TRUE(c.peer(1).recv(raw));
    EXPECT_EQ(raw.size(), 3u + 4u + 2u);
    decoded d = decode(raw);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 0);
    EXPECT_FALSE(d.twice);
    EXPECT_EQ(d.m1, m);

    sendpacket(1, m.data(), 4);  // the same bytes again: still its own message
    d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 1);
    EXPECT_EQ(d.m1, m);
}

TEST(Datagrams, TwoMessagesInOneDatagramAreReturnedOneByOne)
{
    connected c;
    c.from(1, twomessages(0, 0, 0, 0, {1, 2, 3}, {4, 5}));
    uint8_t buf[2048];
    int16_t other = -1;
    ASSERT_EQ(c.get(&other, buf), 3);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(bytes(buf, buf + 3), (bytes{1, 2, 3}));
    // The second comes without the network: nothing more is waiting there.
    other = -1;
    ASSERT_EQ(getpacket(&other, buf), 2);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(bytes(buf, buf + 2), (bytes{4, 5}));
    EXPECT_EQ(getpacket(&other, buf), 0);
    // Both count: the next one expected is number 2.
    c.from(1, single(2, 0, 0, 0, {9}));
    EXPECT_EQ(c.get(&other, buf), 1);
}

// What the layer acknowledges and reports in its next datagram to player 1.
decoded nextreport(const connected &c)
{
    const uint8_t probe = 77;
    sendpacket(1, &probe, 1);
    return c.next(1);
}

TEST(Sequence, InOrderDuplicatesGapsAndOldNumbers)
{
    struct seqcase {
        const char *what;
        int32_t delta;  // sequence number relative to the expected one
        bool errorraised;
    };
    const seqcase cases[] = {
        {"one behind is a late duplicate", -1, false},
        {"32 behind is still a duplicate", -32, false},
        {"one ahead means something was lost", 1, true},
        {"40 behind is too old to be a duplicate", -40, true},
    };
    for (const seqcase &sc : cases) {
        SCOPED_TRACE(sc.what);
        connected c;
        uint8_t buf[2048];
        int16_t other;
        // Two messages in order: the next expected is 2.
        c.from(1, single(0, 0, 0, 0, {1}));
        ASSERT_EQ(c.get(&other, buf), 1);
        c.from(1, single(1, 0, 0, 0, {2}));
        ASSERT_EQ(c.get(&other, buf), 1);

        c.from(1, single((uint8_t)(2 + sc.delta), 0, 0, 0, {3}));
        EXPECT_EQ(c.get(&other, buf), 0);
        decoded d = nextreport(c);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.ack, 2);  // nothing more was taken
        EXPECT_EQ(d.got, sc.errorraised ? 1 : 0);

        c.from(1, single(2, 0, 0, 0, {4}));  // the expected one still goes through
        EXPECT_EQ(c.get(&other, buf), 1);
        EXPECT_EQ(buf[0], 4);
    }
}

TEST(Sequence, AcknowledgementCountsWhatArrivedInOrder)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    for (uint8_t s = 0; s < 3; s++) {
        c.from(1, single(s, 0, 0, 0, {s}));
        ASSERT_EQ(c.get(&other, buf), 1);
    }
    decoded d = nextreport(c);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.ack, 3);
    EXPECT_EQ(d.got, 0);
}

// What arrives ahead of a gap is held (the error is still reported) and
// taken up in order once the gap is filled; too far ahead is dropped.
TEST(Sequence, DatagramsAheadAreHeldUntilTheGapIsFilled)
{
    connected c;
    uint8_t buf[2048];
    int16_t other = -1;
    c.from(1, single(3, 0, 0, 0, {44}));
    c.from(1, twomessages(1, 0, 0, 0, {22}, {33}));
    c.from(1, single(40, 0, 0, 0, {99}));
    for (int32_t i = 0; i < 3; i++) {
        layerready(50);
        EXPECT_EQ(getpacket(&other, buf), 0);
    }
    decoded d = nextreport(c);
    EXPECT_EQ(d.got, 1);
    EXPECT_EQ(d.ack, 0);

    c.from(1, single(0, 0, 0, 0, {11}));
    ASSERT_EQ(c.get(&other, buf), 1);
    EXPECT_EQ(buf[0], 11);
    for (uint8_t want : {22, 33, 44}) {
        other = -1;
        ASSERT_EQ(getpacket(&other, buf), 1) << (int)want;
        EXPECT_EQ(buf[0], want);
        EXPECT_EQ(other, 1);
    }
    EXPECT_EQ(getpacket(&other, buf), 0);
    EXPECT_EQ(nextreport(c).ack, 4);
}

// The peer's message n: its number in two bytes.
bytes numbered(int32_t n) { return {(uint8_t)n, (uint8_t)(n >> 8)}; }

// The peer sends its messages from ... to-1 in order, one datagram each,
// confirming `ack` of ours; every one must come back as itself.
void takeinorder(const connected &c, int32_t from, int32_t to, uint8_t ack = 0)
{
    uint8_t buf[2048];
    int16_t other;
    for (int32_t n = from; n < to; n++) {
        c.from(1, single((uint8_t)n, 0, 0, ack, numbered(n)));
        ASSERT_EQ(c.get(&other, buf), 2) << "message " << n;
        ASSERT_EQ(bytes(buf, buf + 2), numbered(n)) << "message " << n;
    }
}

// A datagram far behind carries a number that also reads as a little
// ahead: after 250 messages, message 20 again reads 26 ahead. It must not
// stand in for message 276.
TEST(Sequence, AVeryLateDatagramIsNotTakenForALaterMessage)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    takeinorder(c, 0, 250);
    c.from(1, single(20, 0, 0, 0, numbered(20)));
    EXPECT_EQ(c.get(&other, buf), 0);
    takeinorder(c, 250, 290);
    EXPECT_EQ(getpacket(&other, buf), 0);
}

// Whether a datagram that reads ahead is held until the gap before it is
// filled. The peer sends it with an acknowledgement of our one message: new
// (sent after every datagram taken so far), already known from the
// datagrams before it, or none (old). A datagram that reads a ahead after R
// messages may be message R + a - 256 come late once R + a reaches 256.
// Then a new acknowledgement shows it was sent after the ones taken; a
// known one shows it was sent after the peer took our message, which the
// peer, whose send window starts at what we confirmed less one, can no
// longer follow with message R + a - 256 once we had taken more than
// R + a - 255 when we sent ours. A genuinely early one without either
// waits for the resend like one past the held slots.
enum class ackof { none, fresh, known };
TEST(Sequence, OnlyDatagramsGenuinelyAheadAreHeld)
{
    struct holdcase {
        const char *what;
        int32_t received;  // messages taken in order before it
        int32_t number;    // its message number
        ackof ack;
        int32_t ourat;  // messages taken when ours went (known only)
        bool held;
    };
    const holdcase cases[] = {
        {"1 ahead", 250, 251, ackof::fresh, 0, true},
        {"26 ahead", 250, 276, ackof::fresh, 0, true},
        {"31 ahead: the last slot", 250, 281, ackof::fresh, 0, true},
        {"32 ahead: past the slots", 250, 282, ackof::fresh, 0, false},
        {"230 late, reads 26 ahead", 250, 20, ackof::none, 0, false},
        {"225 late, reads 31 ahead", 250, 25, ackof::none, 0, false},
        {"255 late, reads 1 ahead", 300, 45, ackof::none, 0, false},
        {"late number 0 would read 26 ahead", 230, 256, ackof::none, 0, false},
        {"no number before 0 reads 26 ahead", 229, 255, ackof::none, 0, true},
        {"early in the stream", 100, 126, ackof::none, 0, true},
        {"26 ahead, nothing acknowledged", 250, 276, ackof::none, 0, false},
        {"26 ahead, ours went after 22 taken", 250, 276, ackof::known, 22, true},
        {"230 late, ours went after 21 taken", 250, 20, ackof::known, 21, false},
        {"1 ahead, ours went long before", 300, 301, ackof::known, 100, true},
        {"255 late, ours went after 46 taken", 300, 45, ackof::known, 46, false},
    };
    for (const holdcase &hc : cases) {
        SCOPED_TRACE(hc.what);
        connected c;
        uint8_t buf[2048];
        int16_t other;
        const int32_t ourat = hc.ack == ackof::known ? hc.ourat : hc.received;
        takeinorder(c, 0, ourat);
        const uint8_t ours = 77;
        sendpacket(1, &ours, 1);
        takeinorder(c, ourat, hc.received, hc.ack == ackof::known ? 1 : 0);
        c.from(1, single((uint8_t)hc.number, 0, 0, hc.ack == ackof::none ? 0 : 1, {0xEE}));
        EXPECT_EQ(c.get(&other, buf), 0);
        // The gap up to it (or, for a late one, well past where it reads).
        const int32_t upto = hc.number > hc.received ? hc.number : hc.received + 40;
        takeinorder(c, hc.received, upto, hc.ack == ackof::none ? 0 : 1);
        const int32_t n = getpacket(&other, buf);
        if (hc.held) {
            EXPECT_EQ(n, 1);
            if (n == 1) {
                EXPECT_EQ(buf[0], 0xEE);
            }
        } else {
            EXPECT_EQ(n, 0);
        }
    }
}

TEST(Sequence, NumbersWrapAfter256Messages)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    for (int32_t n = 0; n < 300; n++) {
        const uint8_t m[2] = {(uint8_t)n, (uint8_t)(n >> 8)};
        sendpacket(1, m, 2);
        decoded d = c.next(1);
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(d.seq, (uint8_t)n);
        c.from(1, single((uint8_t)n, 0, 0, (uint8_t)(n + 1), {m[0], m[1]}));  // and confirms ours
        ASSERT_EQ(c.get(&other, buf), 2);
        ASSERT_EQ(buf[1], (uint8_t)(n >> 8));
    }
}

TEST(Errors, AFlippedBitIsDroppedReportedAndTheSenderRewinds)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    bytes good = single(0, 0, 0, 0, {5, 6, 7, 8});
    for (size_t bit = 0; bit < good.size() * 8; bit += 13) {
        bytes bad = good;
        bad[bit / 8] ^= (uint8_t)(1 << (bit % 8));
        c.from(1, bad);
        ASSERT_EQ(c.get(&other, buf), 0) << "bit " << bit;
    }
    decoded d = nextreport(c);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.got, 1);  // the damage is reported
    EXPECT_EQ(d.ack, 0);

    // The other side of the exchange: our three messages 0, 1, 2 went out
    // (the report above was number 0); the peer says it got only number 0
    // and reports an error. The layer goes back to message 1 and sends
    // what is missing at once, the two messages together.
    const uint8_t m1 = 11, m2 = 22;
    sendpacket(1, &m1, 1);
    sendpacket(1, &m2, 1);
    ASSERT_EQ(c.peer(1).drain(), 2);
    c.from(1, single(0, 1, 1, 1, {9}));  // got=1 (error), resend=1 (answers ours), ack=1
    ASSERT_EQ(c.get(&other, buf), 1);
    d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.twice);
    EXPECT_EQ(d.seq, 1);
    EXPECT_EQ(d.m1, bytes{m1});
    EXPECT_EQ(d.m2, bytes{m2});
    EXPECT_EQ(d.resend, 1);  // the report is answered
    EXPECT_EQ(d.got, 1);     // ours was answered: nothing new raised
    EXPECT_EQ(d.ack, 1);
    EXPECT_EQ(c.peer(1).drain(), 0);
    // A message after that goes out alone, as the next one.
    const uint8_t m3 = 33;
    sendpacket(1, &m3, 1);
    d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 3);
    EXPECT_EQ(d.m1, bytes{m3});
}

TEST(Errors, ARewindNeverGoesBeforeTheFirstMessage)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    const uint8_t m[3] = {1, 2, 3};
    for (const uint8_t &x : m) sendpacket(1, &x, 1);
    ASSERT_EQ(c.peer(1).drain(), 3);
    // An acknowledgement of 200 with an error report: far ahead of anything
    // sent. Taken literally it points 56 messages before the first one.
    c.from(1, single(0, 1, 0, 200, {9}));
    ASSERT_EQ(c.get(&other, buf), 1);
    const uint8_t four = 4;
    sendpacket(1, &four, 1);
    decoded d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 0);
    EXPECT_EQ(d.m1, bytes{1});
    EXPECT_EQ(d.m2, bytes{2});
}

// Six messages of 1500 bytes each to players 1 and 2 in turn fill 18000
// bytes of the 16 KiB ring when they differ, so player 1's message 0 is
// partly overwritten and a rewind to 0 resends from 1 on; when player 2
// gets the same messages (as a master's slaves do) the ring keeps them once
// and all six stay whole. The resends go at once, each alone (too long to
// travel two together); a new message follows them.
TEST(Errors, ARewindResendsWhatTheSharedRingStillHolds)
{
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same ? "the same messages to both" : "other messages to player 2");
        connected c(3, 0);
        uint8_t buf[2048];
        int16_t other;
        std::vector<bytes> sent;
        for (int32_t n = 0; n < 6; n++) {
            sent.push_back(bytes(1500, (uint8_t)(n + 1)));
            sendpacket(1, sent.back().data(), 1500);
            const bytes m(1500, (uint8_t)(0xE0 + n));
            sendpacket(2, same ? sent.back().data() : m.data(), 1500);
        }
        EXPECT_EQ(getoutputcirclesize(), (same ? 9000 : 18000) * 16 / 8192);
        ASSERT_EQ(c.peer(1).drain(), 6);
        c.from(1, single(0, 1, 0, 0, {9}));  // an error report asking for message 0 again
        ASSERT_EQ(c.get(&other, buf), 1);
        const bytes m6 = {6};
        sendpacket(1, m6.data(), 1);
        sent.push_back(m6);
        for (int32_t n = same ? 0 : 1; n <= 6; n++) {
            decoded d = c.next(1);
            ASSERT_TRUE(d.ok);
            ASSERT_EQ(d.seq, n);
            ASSERT_EQ(d.m1, sent[(size_t)n]);
        }
    }
}

TEST(Timeouts, TheLastMessageGoesAgainAfter61SilentTicks)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    int16_t none;
    EXPECT_EQ(getpacket(&none, buf), 0);
    fakeclock += 100;
    getpacket(&none, buf);  // nothing was ever sent: nothing to send again
    EXPECT_EQ(c.peer(1).drain(), 0);

    const uint8_t m = 42;
    sendpacket(1, &m, 1);
    ASSERT_TRUE(c.next(1).ok);
    const int32_t sent = fakeclock;
    fakeclock = sent + 60;
    getpacket(&other, buf);
    EXPECT_EQ(c.peer(1).drain(), 0);
    fakeclock = sent + 61;
    getpacket(&other, buf);
    decoded d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 0);
    EXPECT_EQ(d.m1, bytes{m});
    EXPECT_EQ(d.got, 1);  // silence counts as trouble on the peer's side too
    // And again 61 ticks after that resend, not before.
    fakeclock = sent + 121;
    getpacket(&other, buf);
    EXPECT_EQ(c.peer(1).drain(), 0);
    fakeclock = sent + 122;
    getpacket(&other, buf);
    EXPECT_TRUE(c.next(1).ok);
}

TEST(Timeouts, AClockThatGoesBackRestartsTheWait)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    const uint8_t m = 1;
    fakeclock = 1000;
    sendpacket(1, &m, 1);
    ASSERT_TRUE(c.next(1).ok);
    fakeclock = 0;  // the game reset totalclock
    getpacket(&other, buf);
    fakeclock = 60;
    getpacket(&other, buf);
    EXPECT_EQ(c.peer(1).drain(), 0);
    fakeclock = 61;
    getpacket(&other, buf);
    EXPECT_TRUE(c.next(1).ok);
}

TEST(Timeouts, SetPacketTimeoutChangesTheDelays)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    const uint8_t m = 1;
    sendpacket(1, &m, 1);
    ASSERT_TRUE(c.next(1).ok);
    setpackettimeout(10, 4);
    const int32_t from = fakeclock;
    fakeclock = from + 10;
    getpacket(&other, buf);
    EXPECT_EQ(c.peer(1).drain(), 0);
    fakeclock = from + 11;
    getpacket(&other, buf);
    EXPECT_TRUE(c.next(1).ok);
}

TEST(Limits, MessageSizes)
{
    connected c;
    bytes big((size_t)MAXMESSLENG + 1, 0xAB);
    sendpacket(1, big.data(), MAXMESSLENG + 1);
    EXPECT_EQ(c.peer(1).drain(), 0);
    sendpacket(1, big.data(), -1);
    EXPECT_EQ(c.peer(1).drain(), 0);
    sendpacket(1, big.data(), MAXMESSLENG);
    decoded d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 0);
    EXPECT_EQ(d.m1.size(), (size_t)MAXMESSLENG);
    // To oneself, or to a player who is not in the game: refused.
    sendpacket(0, big.data(), 4);
    sendpacket(2, big.data(), 4);
    sendpacket(-1, big.data(), 4);
    EXPECT_EQ(c.peer(1).drain(), 0);
}

TEST(Limits, TwoPendingMessagesTravelApartWhenTheyWouldNotFitTogether)
{
    struct sizecase {
        int32_t len1, len2;
        bool together;
    };
    const sizecase cases[] = {
        {100, MAXSECONDLENG, true},
        {100, MAXSECONDLENG + 1, false},
        {COMBUFSIZ - 7 - 500, 500, true},
        {COMBUFSIZ - 7 - 500, 501, false},
    };
    for (const sizecase &sc : cases) {
        SCOPED_TRACE(testing::Message() << sc.len1 << " + " << sc.len2);
        connected c;
        uint8_t buf[2048];
        int16_t other;
        bytes a((size_t)sc.len1, 1), b((size_t)sc.len2, 2);
        sendpacket(1, a.data(), sc.len1);
        sendpacket(1, b.data(), sc.len2);
        ASSERT_EQ(c.peer(1).drain(), 2);
        c.from(1, single(0, 1, 0, 0, {}));  // error report: back to message 0
        c.get(&other, buf);
        const uint8_t x = 3;
        sendpacket(1, &x, 1);
        decoded d = c.next(1);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.seq, 0);
        EXPECT_EQ(d.twice, sc.together);
        EXPECT_EQ(d.m1, a);
        if (sc.together) {
            EXPECT_EQ(d.m2, b);
        }
    }
}

TEST(Limits, ReceivedDoubleDatagramsOutsideTheLimitsAreDamage)
{
    struct badcase {
        const char *what;
        bytes datagram;
    };
    bytes longsecond((size_t)MAXSECONDLENG + 1, 5);
    bytes lengthpastend = {0, 128, 0, 50, 0, 1, 2};
    const badcase cases[] = {
        {"second message over the holding size", twomessages(0, 0, 0, 0, {1}, longsecond)},
        {"first length past the end", withcrc(lengthpastend)},
        {"double datagram too short for its length", withcrc({0, 128, 0})},
        {"too short for a header", withcrc({0, 0})},
    };
    for (const badcase &bc : cases) {
        SCOPED_TRACE(bc.what);
        connected c;
        uint8_t buf[2048];
        int16_t other;
        c.from(1, bc.datagram);
        EXPECT_EQ(c.get(&other, buf), 0);
        decoded d = nextreport(c);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.got, 1);
        EXPECT_EQ(d.ack, 0);
    }
}

TEST(Limits, MessagesWrapAroundTheBackupRingIntact)
{
    connected c;
    std::mt19937 rng(3);
    for (int32_t n = 0; n < 40; n++) {  // 40 x 1500 bytes: the 16 KiB ring wraps three times
        bytes m(1500);
        for (uint8_t &x : m) x = (uint8_t)rng();
        sendpacket(1, m.data(), (int32_t)m.size());
        decoded d = c.next(1);
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(d.m1, m) << "message " << n;
    }
}

// The input sample holds back at 16: a sixteenth for every 8 messages a
// player has not confirmed, or for every 512 ring bytes from the oldest
// unconfirmed message on.
TEST(Flow, TheOutputCircleCountsWhatPlayersHaveNotConfirmed)
{
    connected c(3, 0);
    uint8_t buf[2048];
    int16_t other;
    EXPECT_EQ(getoutputcirclesize(), 0);
    for (int32_t n = 0; n < 128; n++) {
        const uint8_t m[2] = {(uint8_t)n, 1};
        sendpacket(1, m, 2);
        if (n == 63) {
            EXPECT_EQ(getoutputcirclesize(), 8);
        }
    }
    EXPECT_EQ(getoutputcirclesize(), 16);
    c.from(1, single(0, 0, 0, 100, {9}));  // player 1 has 100 of them
    ASSERT_EQ(c.get(&other, buf), 1);
    EXPECT_EQ(getoutputcirclesize(), 3);
    c.from(1, single(1, 0, 0, 128, {9}));  // and then all
    ASSERT_EQ(c.get(&other, buf), 1);
    EXPECT_EQ(getoutputcirclesize(), 0);

    for (int32_t n = 0; n < 6; n++) {
        const bytes m(1500, (uint8_t)n);
        sendpacket(2, m.data(), 1500);
    }
    EXPECT_EQ(getoutputcirclesize(), 9000 * 16 / 8192);
    c.from(2, single(0, 0, 0, 5, {9}));
    ASSERT_EQ(c.get(&other, buf), 1);
    EXPECT_EQ(getoutputcirclesize(), 1500 * 16 / 8192);
}

// Past the send window nothing more goes out until the player confirms
// more: the numbers on the wire never run so far ahead of what it has that
// a late datagram of its could read as an early one.
TEST(Flow, NoMoreThan223MessagesGoOutUnconfirmed)
{
    connected c;
    uint8_t buf[2048];
    int16_t other;
    for (int32_t n = 0; n < 230; n++) {
        const uint8_t m = (uint8_t)n;
        sendpacket(1, &m, 1);
    }
    EXPECT_EQ(c.peer(1).drain(), 223);
    c.from(1, single(0, 0, 0, 3, {9}));  // it has three of them
    ASSERT_EQ(c.get(&other, buf), 1);
    const uint8_t m = 230;
    sendpacket(1, &m, 1);
    // Up to message 225, 223 past the three: two together, then one alone.
    decoded d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 223);
    EXPECT_TRUE(d.twice);
    d = c.next(1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.seq, 225);
    EXPECT_FALSE(d.twice);
    EXPECT_EQ(c.peer(1).drain(), 0);
}

TEST(Logoff, EveryOtherPlayerGetsTheNotice)
{
    connected c(3, 1);
    sendlogoff();
    for (int32_t p : {0, 2}) {
        decoded d = c.next(p);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.m1, (bytes{255, 1}));
    }
}

TEST(Senders, SixteenPlayersAllReachable)
{
    // Player 16 lives in entry 16, one past the 16 players' count.
    connected c(16, 0);
    uint8_t buf[2048];
    int16_t other = -1;
    for (int32_t p : {1, 15}) {
        const uint8_t m = (uint8_t)p;
        sendpacket(p, &m, 1);
        decoded d = c.next(p);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.m1, bytes{m});
        c.from(p, single(0, 0, 0, 1, {m}));
        ASSERT_EQ(c.get(&other, buf), 1);
        EXPECT_EQ(other, p);
    }
}

TEST(Senders, StrangersAndOtherPortsAreIgnored)
{
    connected c;
    uint8_t buf[2048];
    int16_t other = -7;
    testsock stranger;
    stranger.sendto(layerport(), single(0, 0, 0, 0, {1}));
    layerready();
    EXPECT_EQ(getpacket(&other, buf), 0);
    EXPECT_EQ(other, -7);
    decoded d = nextreport(c);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.ack, 0);
    EXPECT_EQ(d.got, 0);
}

// A player whose last greeting answer was lost is still connecting: its
// questions get answers in the game too; answers, and greetings from
// strangers, get nothing, and none of it counts as a message or damage.
TEST(Senders, GreetingsFromAConnectingPlayerAreAnswered)
{
    connected c;
    netmyid = 0x4321;
    uint8_t buf[2048];
    int16_t other = -1;
    testsock stranger;
    const bytes ask = {0, 0, 0, 0xF5, 0x34, 0x12}, answer = {1, 0, 0, 0xF5, 0x34, 0x12};
    stranger.sendto(layerport(), ask);
    c.from(1, answer);
    c.from(1, ask);
    for (int32_t i = 0; i < 3; i++) {
        layerready(50);
        EXPECT_EQ(getpacket(&other, buf), 0);
    }
    bytes b;
    ASSERT_TRUE(c.peer(1).recv(b));
    EXPECT_EQ(b, (bytes{1, 0, 0, 0xF5, 0x21, 0x43}));
    EXPECT_FALSE(c.peer(1).recv(b, 50));
    EXPECT_FALSE(stranger.recv(b, 50));
    EXPECT_EQ(nextreport(c).got, 0);

    // The stream itself was not touched: the first message is taken.
    c.from(1, single(0, 0, 0, 0, {7}));
    EXPECT_EQ(c.get(&other, buf), 1);
    netmyid = 0;
}

TEST(Senders, APeerThatRefusesPacketsIsDropped)
{
    connected c(3, 0);
    const uint8_t m = 1;
    c.peers[1].closeit();
    sendpacket(1, &m, 1);  // refused: the error comes back on the socket
    uint8_t buf[2048];
    int16_t other;
    testing::internal::CaptureStdout();
    layerready();
    EXPECT_EQ(getpacket(&other, buf), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("refused packets. Removed from game."), std::string::npos) << out;
    EXPECT_EQ(allowed_addresses[2].host, 0u);
    // Player 2 goes on as before.
    sendpacket(2, &m, 1);
    EXPECT_TRUE(c.next(2).ok);
}

TEST(Senders, ARefusalReportedOnASendDoesNotCostAnotherPlayersDatagram)
{
    connected c(3, 0);
    const uint8_t m = 1, n = 2;
    c.peers[1].closeit();
    sendpacket(1, &m, 1);
    // Let the refusal come back before the next send.
    pollfd p{udpsocket, POLLERR, 0};
    poll(&p, 1, 1000);
    testing::internal::CaptureStdout();
    sendpacket(2, &n, 1);
    std::string out = testing::internal::GetCapturedStdout();
    decoded d = c.next(2);
    ASSERT_TRUE(d.ok) << out;
    EXPECT_EQ(d.m1, bytes{n});
    EXPECT_NE(out.find("refused packets. Removed from game."), std::string::npos) << out;
    EXPECT_EQ(allowed_addresses[2].host, 0u);
}

TEST(Commands, RawSendsAndBadCommands)
{
    connected c(3, 0);
    const bytes raw = {1, 2, 3};
    genericmultifunction(1, raw.data(), 3, 1);
    bytes got;
    ASSERT_TRUE(c.peer(1).recv(got));
    EXPECT_EQ(got, raw);
    genericmultifunction(0, raw.data(), 3, 4);  // everyone but oneself
    ASSERT_TRUE(c.peer(1).recv(got));
    ASSERT_TRUE(c.peer(2).recv(got));

    testing::internal::CaptureStdout();
    genericmultifunction(5, raw.data(), 3, 1);
    genericmultifunction(1, raw.data(), 3, 9);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("NET TRANSPORT ERROR: send to player out of range"), std::string::npos);
    EXPECT_NE(out.find("NET TRANSPORT ERROR: Unknown command 9"), std::string::npos);
    EXPECT_EQ(gcom->other, -1);
    EXPECT_EQ(c.peer(1).drain(), 0);
}

}  // namespace
