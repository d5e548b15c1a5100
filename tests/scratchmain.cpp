// The main of every test program: each test process runs in a fresh folder
// of its own under the system's temporary folder, removed when its tests end.
// Tests that write files by plain names (boards, saves, art, screenshots) then
// never meet another process's files when CTest runs them side by side, and a
// test run leaves the source and build trees as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeentry(const char *path, const struct stat *, int, struct FTW *)
{
    // A test may leave a folder it made read-only; as its owner we may
    // always open it up again before emptying it.
    chmod(path, 0700);
    return remove(path);
}

int openentry(const char *path, const struct stat *st, int, struct FTW *)
{
    if (S_ISDIR(st->st_mode)) chmod(path, 0700);
    return 0;
}

// A death test's child (re-run with an internal flag) works in its parent's
// folder: the files the parent wrote before the statement are there.
bool deathtestchild(int argc, char **argv)
{
    for (int i = 1; i < argc; i++)
        if (strstr(argv[i], "internal_run_death_test")) return true;
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    const bool child = deathtestchild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (child) return RUN_ALL_TESTS();

    const char *tmp = getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/quelbrin-test-XXXXXX";
    if (!mkdtemp(dir.data())) {
        perror("scratch folder");
        return 1;
    }
    // Scratch folders a test makes for itself go in here too, wherever the
    // test has moved to (see tests/testkit.h).
    setenv("QUELBRIN_TEST_FOLDER", dir.c_str(), 1);
    char *home = getcwd(nullptr, 0);
    if (chdir(dir.c_str()) != 0) {
        perror(dir.c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    if (home && chdir(home) != 0) perror(home);
    free(home);
    nftw(dir.c_str(), openentry, 16, FTW_PHYS);
    nftw(dir.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
    return result;
}
