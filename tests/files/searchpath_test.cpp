// Data files looked for in a list of folders: the first folder holding the
// name wins, through plain opens and through the file handles alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include "files/cache1d.h"
#include "files/searchpath.h"
#include "tests/testkit.h"

namespace {

std::string readback(int fd)
{
    char buf[64] = {};
    const ssize_t n = fd >= 0 ? read(fd, buf, sizeof buf - 1) : -1;
    if (fd >= 0) close(fd);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

TEST(SearchFolders, TheFirstFolderHoldingANameIsRead)
{
    testkit::scratchdir a, b, c;
    testkit::writetext(a / "only.txt", "a");
    testkit::writetext(b / "both.txt", "b");
    testkit::writetext(c / "both.txt", "c");
    testkit::writetext(c / "only.txt", "c");
    const char *const list[] = {a.path().c_str(), b.path().c_str(), c.path().c_str()};
    setsearchfolders(list, 3);

    EXPECT_EQ(readback(openinsearchfolders("only.txt")), "a");
    EXPECT_STREQ(foundfolder(), a.path().c_str());
    EXPECT_EQ(readback(openinsearchfolders("both.txt")), "b");
    EXPECT_STREQ(foundfolder(), b.path().c_str());
    EXPECT_EQ(openinsearchfolders("none.txt"), -1);
    EXPECT_EQ(foundfolder(), nullptr);

    // The engine's reads go the same way.
    const int32_t h = kopen4load("both.txt", 0);
    ASSERT_GE(h, 0);
    char got = 0;
    EXPECT_EQ(kread(h, &got, 1), 1);
    EXPECT_EQ(got, 'b');
    kclose(h);
    setsearchfolders(nullptr, 0);
}

TEST(SearchFolders, PathsAndAnEmptyListOpenAsGiven)
{
    testkit::scratchdir a, b;
    testkit::writetext(a / "f.txt", "a");
    testkit::writetext("f.txt", "here");
    ASSERT_EQ(mkdir((b / "sub").c_str(), 0755), 0);
    testkit::writetext(b / "sub/f.txt", "sub");

    // No folders: the working folder, as without a list.
    setsearchfolders(nullptr, 0);
    EXPECT_EQ(readback(openinsearchfolders("f.txt")), "here");

    const char *const list[] = {a.path().c_str(), "", a.path().c_str(), b.path().c_str()};
    setsearchfolders(list, 4);
    EXPECT_EQ(searchfoldercount(), 2) << "the empty name and the repeat are left out";
    EXPECT_EQ(readback(openinsearchfolders("f.txt")), "a");
    // A relative path is looked for in each folder; an absolute one is not.
    EXPECT_EQ(readback(openinsearchfolders("sub/f.txt")), "sub");
    EXPECT_EQ(readback(openinsearchfolders((testkit::testfolder() + "/f.txt").c_str())), "here");
    // "./" is the current folder alone.
    EXPECT_EQ(readback(openinsearchfolders("./f.txt")), "here");
    setsearchfolders(nullptr, 0);
}

}  // namespace
