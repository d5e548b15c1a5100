// Helpers for the platform suites: a fresh working folder per test, files
// read back whole, and the debug log captured into a file.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/sdl_driver.h"

// Moves the test into an empty folder of its own (every test runs in its own
// process, so the folder and the environment belong to this test alone). It
// is made inside the process's working folder, which the test main removes.
inline std::string enterscratchdir()
{
    char *here = getcwd(nullptr, 0);
    std::string dir = std::string(here ? here : ".") + "/platform-XXXXXX";
    free(here);
    if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) ADD_FAILURE() << "no scratch folder";
    return dir;
}

inline std::vector<uint8_t> readwhole(const std::string &name)
{
    std::vector<uint8_t> bytes;
    FILE *f = fopen(name.c_str(), "rb");
    if (f == nullptr) return bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back((uint8_t)c);
    fclose(f);
    return bytes;
}

inline std::string readtext(const std::string &name)
{
    std::vector<uint8_t> b = readwhole(name);
    return std::string(b.begin(), b.end());
}

inline bool fileexists(const std::string &name) { return access(name.c_str(), F_OK) == 0; }

// Starts the layer with its log going to "sdl.log" in the scratch folder.
inline void initwithlog()
{
    setenv("TORVA_SDLDEBUG", "sdl.log", 1);
    _platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin");
}

inline std::string logtext() { return readtext("sdl.log"); }

inline bool logged(const std::string &line)
{
    return logtext().find("TORVASDL: " + line + "\n") != std::string::npos;
}
