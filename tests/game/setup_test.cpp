// The set-up file: the default one the build writes, a custom one, and
// missing, short or over-long files, which must not leave a half-read key
// table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "tests/testkit.h"

namespace {

const std::vector<uint8_t> defaultoptions = {0, 0, 0, 0, 0, 0, 1, 0};
const std::vector<uint8_t> defaultkeys = {0xc8, 0xd0, 0xcb, 0xcd, 0x2a, 0x9d, 0x1d, 0x39, 0x1e, 0x2c,
                                          0xd1, 0xc9, 0x33, 0x34, 0x9c, 0x1c, 0x0d, 0x0c, 0x0f};

std::vector<uint8_t> options() { return std::vector<uint8_t>(option, option + NUMOPTIONS); }
std::vector<uint8_t> keyset() { return std::vector<uint8_t>(keys, keys + NUMKEYS); }

std::string writefile(const std::string &name, const std::vector<uint8_t> &b)
{
    std::string path = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name;
    testkit::writefile(path, b);
    return path;
}

std::vector<uint8_t> custom()
{
    std::vector<uint8_t> b(SETUPSIZE);
    for (int32_t i = 0; i < SETUPSIZE; i++) b[i] = (uint8_t)(100 + i);
    return b;
}

TEST(ReadSetup, BuiltInDefaultsWithoutAFile)
{
    // The defaults are the documented key layout: arrows move and turn,
    // Left Ctrl fires, Space opens, A and Z jump and crouch.
    EXPECT_EQ(options(), defaultoptions);
    EXPECT_EQ(keyset(), defaultkeys);
    EXPECT_EQ(readsetup("no_such_setup.dat"), -1);
    EXPECT_EQ(options(), defaultoptions);
    EXPECT_EQ(keyset(), defaultkeys);
}

TEST(ReadSetup, TheBuildsDefaultFile)
{
    ASSERT_EQ(readsetup(QUELBRIN_DATA_DIR "/setup.dat"), 0);
    // video 1, mouse on, one machine, 640x480 (row 8 of the resolutions).
    EXPECT_EQ(options(), (std::vector<uint8_t>{1, 0, 0, 1, 0, 0, 8, 0}));
    EXPECT_EQ(keyset(), defaultkeys);
}

TEST(ReadSetup, FilesOfEveryLength)
{
    struct lencase {
        int32_t length;
        bool taken;
    };
    const lencase cases[] = {{0, false}, {1, false}, {8, false}, {26, false}, {27, true}, {40, true}};
    for (const lencase &c : cases) {
        SCOPED_TRACE(c.length);
        std::copy(defaultoptions.begin(), defaultoptions.end(), option);
        std::copy(defaultkeys.begin(), defaultkeys.end(), keys);
        std::vector<uint8_t> b = custom();
        b.resize((size_t)c.length, 0xee);
        EXPECT_EQ(readsetup(writefile("setup.dat", b).c_str()), c.taken ? 0 : -1);
        std::vector<uint8_t> want = c.taken ? custom() : std::vector<uint8_t>();
        if (c.taken) {
            EXPECT_EQ(options(), std::vector<uint8_t>(want.begin(), want.begin() + NUMOPTIONS));
            EXPECT_EQ(keyset(), std::vector<uint8_t>(want.begin() + NUMOPTIONS, want.end()));
        } else {
            EXPECT_EQ(options(), defaultoptions);
            EXPECT_EQ(keyset(), defaultkeys);
        }
    }
}

TEST(ReadSetup, ReadOnlyFileIsStillRead)
{
    std::string path = writefile("setup.dat", custom());
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(readsetup(path.c_str()), 0);
    EXPECT_EQ(option[0], 100);
    EXPECT_EQ(keys[18], 126);
}

TEST(ReadSetup, ADirectoryIsNotASetupFile)
{
    EXPECT_EQ(readsetup("."), -1);
    EXPECT_EQ(keyset(), defaultkeys);
}

}  // namespace
