// The way out: registered shut-down steps run last-registered first, each
// once, and a fatal stop writes its message after them and exits with its
// status.
#include "platform/compat/fatal.h"

#include <gtest/gtest.h>

#include <string>

static std::string ran;
static void video() { ran += "video "; }
static void files() { ran += "files "; }
static void net() { ran += "net "; }
static void loud() { fputs("step\n", stderr); }

TEST(ShutdownSteps, RunLastRegisteredFirstAndOnlyOnce)
{
    onshutdown(video);
    onshutdown(files);
    onshutdown(video);  // already there: keeps its place
    onshutdown(net);
    runshutdown();
    EXPECT_EQ(ran, "net files video ");
    runshutdown();
    EXPECT_EQ(ran, "net files video ") << "the steps are gone once they ran";

    // A layer that went down in the ordinary way takes its step off.
    ran.clear();
    onshutdown(video);
    onshutdown(files);
    offshutdown(files);
    offshutdown(net);  // not registered: nothing happens
    runshutdown();
    EXPECT_EQ(ran, "video ");
}

TEST(ShutdownSteps, FatalRunsTheStepsThenWritesTheMessageAndExits)
{
    onshutdown(loud);
    EXPECT_EXIT(fatal(4, "ERROR: no room\n"), testing::ExitedWithCode(4), "^step\nERROR: no room\n$");
    EXPECT_EXIT(shutdownexit(0), testing::ExitedWithCode(0), "^step\n$");
    EXPECT_EXIT(fatal(3, nullptr), testing::ExitedWithCode(3), "^step\n$");
}

// A step that stops the program itself (a second fatal condition while
// shutting down) is already off the list and does not run again.
static void fails() { fatal(7, "inner\n"); }

TEST(ShutdownSteps, AStepThatStopsTheProgramDoesNotRunAgain)
{
    onshutdown(loud);
    onshutdown(fails);
    EXPECT_EXIT(fatal(4, "outer\n"), testing::ExitedWithCode(7), "^step\ninner\n$");
}
