// Whatever arrives, from a player or from a stranger, the receive path stays
// inside its buffers, returns only messages that fit, and what the layer
// sends afterwards is still its own messages, well framed.
#include <random>

#include "tests/net/netfixture.h"

namespace {
using namespace nettest;

// A datagram of one of the kinds that go wrong.
bytes junk(std::mt19937 &rng, const bytes &valid)
{
    bytes b;
    switch (rng() % 6) {
    case 0:  // random bytes, random length (up to past the buffer)
        b.resize(rng() % 2600);
        for (uint8_t &x : b) x = (uint8_t)rng();
        break;
    case 1:  // random bytes with a correct CRC
        b.resize(rng() % 2100);
        for (uint8_t &x : b) x = (uint8_t)rng();
        b = withcrc(b);
        break;
    case 2:  // a valid datagram cut short
        b.assign(valid.begin(), valid.begin() + (long)(rng() % valid.size()));
        break;
    case 3: {  // a double datagram whose first length lies, CRC correct
        b = {(uint8_t)rng(), (uint8_t)(128 | (rng() & 127)), (uint8_t)rng(), (uint8_t)rng(), (uint8_t)rng()};
        b.resize(5 + rng() % 1200, 7);
        b = withcrc(b);
        break;
    }
    case 4:  // oversized: more than a datagram of this layer may hold
        b.assign(2049 + rng() % 3000, (uint8_t)rng());
        break;
    default:  // a valid datagram with one byte changed
        b = valid;
        b[rng() % b.size()] ^= (uint8_t)(1 + rng() % 255);
        break;
    }
    return b;
}

TEST(Robustness, JunkFromAPlayerAndFromAStranger)
{
    connected c(3, 0);
    testsock stranger;
    std::mt19937 rng(12345);
    uint8_t buf[2048 + 64];
    const uint8_t canary = 0xC5;
    std::vector<bytes> mine;  // what the layer sent player 1, by number

    for (int32_t round = 0; round < 3000; round++) {
        // Keep a stream going to player 1, so that rewinds have work.
        if (round % 4 == 0) {
            bytes m(1 + rng() % 60);
            for (uint8_t &x : m) x = (uint8_t)rng();
            mine.push_back(m);
            sendpacket(1, m.data(), (int32_t)m.size());
            // Longer ones to player 2 push player 1's out of the shared ring.
            bytes m2(1 + rng() % 400, (uint8_t)rng());
            sendpacket(2, m2.data(), (int32_t)m2.size());
        }
        bytes valid = single((uint8_t)rng(), (uint8_t)rng(), (uint8_t)rng(), (uint8_t)rng(), {1, 2, 3, 4, 5, 6});
        bytes b = junk(rng, valid);
        if (rng() % 3 == 0)
            stranger.sendto(layerport(), b);
        else
            c.from(1 + (int32_t)(rng() % 2), b);
        if (rng() % 8 == 0) fakeclock += 70;  // now and then a timeout resend

        std::memset(buf, canary, sizeof(buf));
        int16_t other = -1;
        layerready(50);
        int32_t len = getpacket(&other, buf);
        ASSERT_GE(len, 0);
        ASSERT_LE(len, MAXMESSLENG);
        if (len > 0) {
            ASSERT_TRUE(other == 1 || other == 2) << other;
        }
        for (size_t i = (size_t)MAXMESSLENG; i < sizeof(buf); i++) ASSERT_EQ(buf[i], canary);

        // Everything the layer sent to player 1 so far: well framed, and
        // each message exactly the one queued under its number.
        bytes raw;
        while (c.peer(1).recv(raw, 0)) {
            decoded d = decode(raw);
            ASSERT_TRUE(d.ok);
            int32_t sent = (int32_t)mine.size();
            // The newest messages carry the numbers sent - 256 ... sent - 1.
            int32_t n = sent - 1 - (int32_t)(((uint32_t)(sent - 1) - d.seq) & 255);
            ASSERT_GE(n, 0);
            ASSERT_EQ(d.m1, mine[(size_t)n]) << "message " << n;
            if (d.twice) {
                ASSERT_LT(n + 1, sent);
                ASSERT_EQ(d.m2, mine[(size_t)n + 1]);
            }
        }
        while (c.peer(2).recv(raw, 0)) {}
    }
}

}  // namespace
