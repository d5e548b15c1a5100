// Shared helpers of the file-layer suites: a small group-file writer, a
// per-test working folder and a way to watch a fatal exit and its status.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/testkit.h"

using testkit::bytes;
using testkit::readtext;
using testkit::writefile;

inline void putle32(bytes &b, int32_t v)
{
    for (int32_t k = 0; k < 4; k++) b.push_back((uint8_t)((uint32_t)v >> (8 * k)));
}

inline bytes textbytes(const std::string &s) { return bytes(s.begin(), s.end()); }

struct groupentry {
    std::string name;  // at most 12 characters
    bytes contents;
};

// A group file as the packer writes it: magic, count, directory, contents.
inline bytes groupfile(const std::vector<groupentry> &entries)
{
    bytes b = textbytes("Halvestromyn");
    putle32(b, (int32_t)entries.size());
    for (const groupentry &e : entries) {
        for (size_t j = 0; j < 12; j++) b.push_back(j < e.name.size() ? (uint8_t)e.name[j] : 0);
        putle32(b, (int32_t)e.contents.size());
    }
    for (const groupentry &e : entries) b.insert(b.end(), e.contents.begin(), e.contents.end());
    return b;
}

// Each test runs in a folder of its own, "Suite.Test", so that tests running
// side by side never see each other's files, and a death test's child finds
// the files its parent wrote.
class filetest : public ::testing::Test {
protected:
    void SetUp() override { scratch.enter(); }
    testkit::scratchdir scratch{testkit::testname()};
};

struct exitoutput {
    std::string out, err;
};

// Runs f in a death-test child that must exit with the given status, and
// returns what it printed on standard output and on the error stream.
inline exitoutput expectexit(int status, const std::function<void()> &f)
{
    fflush(stdout);
    fflush(stderr);
    EXPECT_EXIT(
        {
            if (freopen("exit.out", "w", stdout) == nullptr) _exit(90);
            if (freopen("exit.err", "w", stderr) == nullptr) _exit(91);
            f();
        },
        ::testing::ExitedWithCode(status), "");
    return {readtext("exit.out"), readtext("exit.err")};
}

// The program's statuses for a data file missing or damaged, and for
// memory, the cache or the file handles running out.
constexpr int baddatastatus = 3, noroomstatus = 4;
