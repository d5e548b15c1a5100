#include "platform/compat/unixcompat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

TEST(Stricmp, ComparesIgnoringCase)
{
    // The wanted values are exact, so stricmp has to return -1, 0 or 1 and not just any number of
    // the right sign.
    struct {
        const char *x, *y;
        int32_t want;
    } cases[] = {
        {"-net", "-NET", 0}, {"b", "A", 1},     {"A", "b", -1},    {"", "", 0},
        {"abc", "ab", 1},    {"ab", "abc", -1}, {"Net", "nEt", 0}, {"\xe9", "a", 1},  // bytes compare unsigned
        {"[", "a", 1},  // 'a' folds to 'A' (65), which sorts before '[' (91)
    };
    for (auto &c : cases) EXPECT_EQ(stricmp(c.x, c.y), c.want) << c.x << " vs " << c.y;
}

TEST(Filelength, ReportsSizeOfOpenFileAndFailsOnBadDescriptor)
{
    // A writable array, because mkstemp replaces the X's in place.
    char name[] = "/tmp/quelbrin-flXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "0123456789", 10), 10);
    EXPECT_EQ(filelength(fd), 10);
    close(fd);
    unlink(name);
    // Nothing is opened after the close, so the old number no longer names a file.
    EXPECT_EQ(filelength(fd), -1);
    EXPECT_EQ(filelength(-1), -1);
}

TEST(PortReads, AreReportedAndGiveZero)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(_kinp_handler(0x60, "keys.c", 12), 0);
    EXPECT_EQ(_inp_handler(0x3DA, "video.c", 345), 0);
    // Ports are printed in hexadecimal, line numbers in decimal.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kinp(0x60) call in keys.c, line 12.\ninp(0x3DA) call in video.c, line 345.\n");
}
