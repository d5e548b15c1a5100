// Helpers for the platform suites: the debug log captured into a file in the
// test's scratch folder (tests/testkit.h), and read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/sdl_driver.h"
#include "tests/testkit.h"

using testkit::fileexists;
using testkit::readfile;
using testkit::readtext;

// Starts the layer with its log going to "sdl.log" in the scratch folder.
inline void initwithlog()
{
    setenv("TORVA_SDLDEBUG", "sdl.log", 1);
    _platform_init(0, nullptr, "Quelbrin by Halvestromyn", "Quelbrin");
}

inline std::string logtext() { return readtext("sdl.log"); }

inline bool logged(const std::string &line) { return logtext().find("TORVASDL: " + line + "\n") != std::string::npos; }
