// What every suite needs around files: a whole file read back, bytes or text
// written, whether a file is there, and a scratch folder of the test's own.
// The test main already runs each process in a fresh folder, so a test may
// write plain names into its working folder; a scratch folder is for tests
// that move elsewhere (into the data folder, say) or want an empty folder.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testkit {

using bytes = std::vector<uint8_t>;

// The file's bytes; nothing when it cannot be opened.
inline bytes readfile(const std::string &name)
{
    bytes b;
    FILE *f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return b;
    uint8_t buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    return b;
}

inline std::string readtext(const std::string &name)
{
    const bytes b = readfile(name);
    return std::string(b.begin(), b.end());
}

// Writes the first n bytes of b, replacing the file; a failure fails the test.
inline void writefile(const std::string &name, const bytes &b, size_t n)
{
    FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    const size_t put = n > 0 ? std::fwrite(b.data(), 1, n, f) : 0;
    std::fclose(f);
    ASSERT_EQ(put, n) << name;
}

inline void writefile(const std::string &name, const bytes &b) { writefile(name, b, b.size()); }

inline void writetext(const std::string &name, const std::string &s) { writefile(name, bytes(s.begin(), s.end())); }

inline bool fileexists(const std::string &name) { return access(name.c_str(), F_OK) == 0; }

// "Suite.Test" of the running test ('/' of parameterised names made '_').
inline std::string testname()
{
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string s = t != nullptr ? std::string(t->test_suite_name()) + "." + t->name() : "scratch";
    for (char &c : s)
        if (c == '/') c = '_';
    return s;
}

// The process's working folder: the one the test main made, even after a
// test moved into the data folder.
inline std::string testfolder()
{
    const char *top = std::getenv("QUELBRIN_TEST_FOLDER");
    if (top != nullptr && *top != 0) return top;
    std::error_code e;
    return std::filesystem::current_path(e).string();
}

// Asks a scratch folder to move the test into it at once.
struct entertag {};
inline constexpr entertag enter{};

// A folder inside the process's working folder, removed with everything in
// it when the object dies. A test that entered it is first taken back to
// where it was when it entered.
class scratchdir {
public:
    // A fresh folder, "Suite.Test-XXXXXX".
    scratchdir()
    {
        std::string t = testfolder() + "/" + testname() + "-XXXXXX";
        if (mkdtemp(t.data()) == nullptr) {
            ADD_FAILURE() << "no scratch folder " << t;
            return;
        }
        dir = t;
    }
    explicit scratchdir(entertag) : scratchdir() { this->enter(); }
    // The folder of this name, made unless it is there: a death test's child
    // that runs the test again from its start finds its parent's files.
    explicit scratchdir(const std::string &name) : dir(testfolder() + "/" + name)
    {
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) ADD_FAILURE() << "no scratch folder " << dir;
    }
    ~scratchdir()
    {
        if (dir.empty()) return;
        if (entered && chdir(home.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << home;
        // A test may leave a folder it made read-only; as its owner we may
        // always open it up again before emptying it.
        std::error_code e;
        openup(dir);
        std::filesystem::remove_all(dir, e);
    }
    scratchdir(const scratchdir &) = delete;
    scratchdir &operator=(const scratchdir &) = delete;

    void enter()
    {
        std::error_code e;
        if (!entered) home = std::filesystem::current_path(e).string();
        if (dir.empty() || chdir(dir.c_str()) != 0) {
            ADD_FAILURE() << "cannot enter the scratch folder " << dir;
            return;
        }
        entered = true;
    }
    const std::string &path() const { return dir; }
    std::string operator/(const std::string &name) const { return dir + "/" + name; }

private:
    static void openup(const std::string &path)
    {
        std::error_code e;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, e))) return;
        chmod(path.c_str(), 0700);
        for (const auto &entry : std::filesystem::directory_iterator(path, e)) openup(entry.path().string());
    }

    std::string home, dir;
    bool entered = false;
};

}  // namespace testkit
