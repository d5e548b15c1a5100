// The network configuration file: keywords, addresses and the messages for
// everything that is not understood.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/transport.h"

namespace {

// Feeds configuration text to the parser and checks both what it prints and the globals it leaves
// behind. The helper resets those globals first, because peers, mode, counts and port would
// otherwise carry over from the previous text, and then returns the captured output. Tests compare
// that output with the exact messages and afterwards read the interface, the allowed peers and the
// mode. The address rule is also called on its own, through parse_interface.
std::string parse(const char *text)
{
    resetnetconfig();
    testing::internal::CaptureStdout();
    parsenetconfig(text, (int32_t)std::strlen(text));
    return testing::internal::GetCapturedStdout();
}

TEST(Config, InterfaceAndAllowedPeers)
{
    // The tab, the repeated spaces, the upper-case keyword and the CR LF ending must make no
    // difference. The first peer names no port and gets 1635.
    std::string out = parse("interface any:1700\nallow 192.0.2.2\n\tALLOW   192.0.2.3:1800\r\n");
    EXPECT_EQ(out, "Interface 0.0.0.0:1700 chosen.\n");
    EXPECT_EQ(interfacehost, 0u);
    EXPECT_EQ((uint16_t)udpport, 1700);
    ASSERT_EQ(allowcount, 2);
    EXPECT_EQ(allowed_addresses[0].host, 0xC0000202u);
    EXPECT_EQ(allowed_addresses[0].port, 1635);
    EXPECT_EQ(allowed_addresses[1].host, 0xC0000203u);
    EXPECT_EQ(allowed_addresses[1].port, 1800);
    EXPECT_EQ(udpmode, udpmode_peer);
    EXPECT_EQ(broadcastcount, 0);
}

TEST(Config, Defaults)
{
    EXPECT_EQ(parse(""), "");
    EXPECT_EQ(interfacehost, 0u);
    EXPECT_EQ((uint16_t)udpport, 1635);
    EXPECT_EQ(allowcount, 0);
}

TEST(Config, ModesAndBroadcastCounts)
{
    EXPECT_EQ(parse("mode Server"), "You want to be in [Server] mode\n");
    EXPECT_EQ(udpmode, udpmode_server);
    EXPECT_EQ(parse("MODE client"), "You want to be in [client] mode\n");
    EXPECT_EQ(udpmode, udpmode_client);
    EXPECT_EQ(parse("mode peer"), "You want to be in [peer] mode\n");
    EXPECT_EQ(udpmode, udpmode_peer);

    EXPECT_EQ(parse("broadcast 3"), "");
    EXPECT_EQ(broadcastcount, 3);
    EXPECT_EQ(parse("broadcast 20"), "WARNING: Too many broadcast players.\n");
    EXPECT_EQ(broadcastcount, 15);
    // Too large for 64 bits as well: the count must end at the limit of 15, not wrap round to some
    // small or negative number.
    EXPECT_EQ(parse("broadcast 99999999999999999999"), "WARNING: Too many broadcast players.\n");
    EXPECT_EQ(broadcastcount, 15);
}

// Parts of an address are not limited to 255: 300 is 0x12C, and in the top byte of 32 bits just
// 0x2C remains. A port of "any" gives 0, while no port at all gives 1635. A bad host is reported
// without its port, and a bad port fails with no message here.
TEST(Config, AddressRules)
{
    struct addrcase {
        const char *text;
        bool ok;
        uint32_t host;
        uint16_t port;
        const char *message;  // printed by the address rule itself
    };
    const addrcase cases[] = {
        {"300.1.2.3", true, 0x2C010203u, 1635, ""},
        {"1.2.3.4:any", true, 0x01020304u, 0, ""},
        {"ANY", true, 0, 1635, ""},
        {"10.0.0.1:65535", true, 0x0A000001u, 65535, ""},
        {"1.2.3", false, 0, 0, "\"1.2.3\" is not a valid IP address.\n"},
        {"1.2.3.4.5", false, 0, 0, "\"1.2.3.4.5\" is not a valid IP address.\n"},
        {"1..2.3", false, 0, 0, "\"1..2.3\" is not a valid IP address.\n"},
        {"a.b.c.d:1", false, 0, 0, "\"a.b.c.d\" is not a valid IP address.\n"},
        {"1.2.3.4:", false, 0, 0, ""},
        {"1.2.3.4:65536", false, 0, 0, ""},
        {"1.2.3.4:12x", false, 0, 0, ""},
    };
    for (const addrcase &ac : cases) {
        SCOPED_TRACE(ac.text);
        // Start values that match no expected result, so an accepted address has to write both
        // outputs.
        uint32_t h = 0xDEAD;
        uint16_t p = 0xBEEF;
        testing::internal::CaptureStdout();
        bool ok = parse_interface(ac.text, &h, &p);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ac.message);
        EXPECT_EQ(ok, ac.ok);
        if (ac.ok) {
            EXPECT_EQ(h, ac.host);
            EXPECT_EQ(p, ac.port);
        }
    }
}

// A rejected value is read again as a keyword, so "allow 1.2.3" prints the address message and
// then the bogus token. The valid allow in each text must still be the one peer stored, and the
// rejected values must leave mode, port and broadcast count at their defaults. A keyword at the
// very end gets an empty token, shown as [].
TEST(Config, BadTokensAreReportedAndParsingGoesOn)
{
    struct badcase {
        const char *text;
        const char *out;
    };
    const badcase cases[] = {
        {"frobnicate allow 1.2.3.4", "bogus token! [frobnicate]\n"},
        {"allow 1.2.3 allow 1.2.3.4", "\"1.2.3\" is not a valid IP address.\nbogus token! [1.2.3]\n"},
        {"interface 1.2.3.4:99999 allow 1.2.3.4", "bogus token! [1.2.3.4:99999]\n"},
        {"mode lonely allow 1.2.3.4", "bogus token! [lonely]\n"},
        {"broadcast -2 allow 1.2.3.4", "bogus token! [-2]\n"},
        {"broadcast many allow 1.2.3.4", "bogus token! [many]\n"},
        {"allow 1.2.3.4 allow", "bogus token! []\n"},
    };
    for (const badcase &bc : cases) {
        SCOPED_TRACE(bc.text);
        EXPECT_EQ(parse(bc.text), bc.out);
        ASSERT_EQ(allowcount, 1);
        EXPECT_EQ(allowed_addresses[0].host, 0x01020304u);
        EXPECT_EQ(broadcastcount, 0);
        EXPECT_EQ(udpmode, udpmode_peer);
        EXPECT_EQ((uint16_t)udpport, 1635);
    }
}

// Of 16 peers the last two are refused with a warning each, and entry 14, just past the last one
// stored, stays zero.
TEST(Config, AtMost14AllowedPeers)
{
    std::string text;
    for (int32_t i = 1; i <= 16; i++) text += "allow 10.0.0." + std::to_string(i) + "\n";
    std::string out = parse(text.c_str());
    EXPECT_EQ(out, "WARNING: Too many allowed IP addresses.\nWARNING: Too many allowed IP addresses.\n");
    EXPECT_EQ(allowcount, 14);
    EXPECT_EQ(allowed_addresses[13].host, 0x0A00000Eu);
    EXPECT_EQ(allowed_addresses[14].host, 0u);
}

TEST(Config, TextThatIsNotTextStaysInItsBuffer)
{
    // No terminator, zero bytes, and a token longer than any buffer.
    std::string text = "allow 1.2.3.4 ";
    text += std::string(5000, 'x');
    text += '\0';
    text += " interface 9.9.9.9:5";
    std::string copy = text;
    resetnetconfig();
    testing::internal::CaptureStdout();
    // The two characters left out are ":5", which still lie in memory behind the given length.
    // Reading past the length would make the port 5. The interface must also be found although a
    // zero byte comes before it.
    parsenetconfig(copy.data(), (int32_t)copy.size() - 2);  // cut inside the last token
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(allowcount, 1);
    EXPECT_NE(out.find("bogus token! [xxx"), std::string::npos);
    EXPECT_NE(out.find("Interface 9.9.9.9:"), std::string::npos);
    EXPECT_EQ(interfacehost, 0x09090909u);
    EXPECT_EQ((uint16_t)udpport, 1635);  // "9.9.9.9:" cut to "9.9.9.9" keeps the default port
}

}  // namespace
