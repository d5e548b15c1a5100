// The render program: its command line and errors, and its pictures, which
// ImageMagick decodes to exactly the view the engine draws in this process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl_driver.h"
#include "tests/engine/renderfixture.h"
#include "tests/testkit.h"

using namespace view;

namespace {

// A status of -1 means there is no exit code to report: the command has not run, or it did not
// exit normally, for example because a signal ended it.
struct result {
    int status = -1;
    std::string out, err;
};

// The shell's own lookup answers here, with status 0 when convert is on the path; nothing is
// converted.
bool haveimagemagick() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

// The view's set-up moves into the data folder: the program's output and
// pictures go to a folder of the test's own.
class RenderTool : public ViewTest {
protected:
    result run(const std::string &cmd)
    {
        // Every run writes to the same two files, so their text is read back into the result
        // before the next run overwrites it.
        const std::string out = scratch / "out.txt", err = scratch / "err.txt";
        // The line goes through the shell, which splits it at spaces: a path holding a space would
        // arrive as two arguments. The redirections bind to the last command in cmd, so cmd should
        // be a single one.
        const int st = std::system((cmd + " >" + out + " 2>" + err).c_str());
        result r;
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = testkit::readtext(out);
        r.err = testkit::readtext(err);
        return r;
    }
    result render(const std::string &args) { return run(std::string(RENDER_RUN) + " " + args); }

    testkit::scratchdir scratch;
};

}  // namespace

TEST_F(RenderTool, HelpAndCommandLineErrors)
{
    const result help = render("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: render BOARD.map"), std::string::npos);

    struct errorcase {
        const char *args, *message;
    };
    const std::string data = std::string(" --data ") + QUELBRIN_DATA_DIR;
    const std::string pic = scratch / "x.bmp";
    // These runs name no data folder, and each must fail with a message about its arguments. The
    // numbers lie just or well past a limit: 6000 is over the 5120 width, 256 is one more than a
    // byte-sized colour can hold.
    const errorcase cases[] = {
        {"", "a board and an output picture are needed"},
        {"cinderholt.map", "a board and an output picture are needed"},
        {"a b c", "too many arguments"},
        {"--frobnicate a b", "unknown option --frobnicate"},
        {"a b --size 6000x100", "between 1x1 and 5120x2880"},
        {"a b --size 12", "bad size"},
        {"a b --window 0 0 700 10", "the window must lie inside the frame"},
        {"a b --pos 1 2", "--pos needs 3 values"},
        {"a b --ang north", "bad angle"},
        {"a b --fill 256", "bad colour"},
        {"a b --sector 5000", "the sector must be"},
    };
    for (const errorcase &c : cases) {
        const result r = render(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(r.err.rfind("render: ", 0), 0u) << r.err;
    }

    const result noboard = render("nothere.map " + pic + data);
    EXPECT_NE(noboard.status, 0);
    EXPECT_NE(noboard.err.find("nothere.map: no such board"), std::string::npos) << noboard.err;
    const result notaboard = render("palette.dat " + pic + data);
    EXPECT_NE(notaboard.status, 0);
    EXPECT_NE(notaboard.err.find("not a board"), std::string::npos) << notaboard.err;
    const result badname = render("cinderholt.map " + scratch / "x.png" + data);
    EXPECT_NE(badname.status, 0);
    EXPECT_NE(badname.err.find(".pcx or .bmp"), std::string::npos) << badname.err;
    const result nodata = render("cinderholt.map " + pic + " --data " + scratch / "none");
    EXPECT_NE(nodata.status, 0);
    // The runs above that were given this path all failed, and none may leave a file there.
    EXPECT_EQ(access(pic.c_str(), F_OK), -1) << "no picture after a failure";
}

TEST_F(RenderTool, ThePicturesHoldTheEnginesViewPixelForPixel)
{
    if (!haveimagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
    const int32_t w = 200, h = 150;
    // The size, window, position, angle, horizon and fill here must stay equal to the numbers
    // passed to the engine below, or the pictures differ.
    const std::string view =
        " --size 200x150 --window 10 20 180 139 --pos 1920 2000 -7000 --ang 1700"
        " --horiz 80 --fill 7 --data " QUELBRIN_DATA_DIR;

    // The same view drawn here.
    start(w, h);
    char name[] = "cinderholt.map";
    int32_t x, y, z;
    int16_t a, s;
    ASSERT_EQ(loadboard(name, &x, &y, &z, &a, &s), 0);
    setview(10, 20, 180, 139);
    // The fill comes before the drawing, so the frame outside the window keeps colour 7 and the
    // border is compared too.
    fill(7);
    drawrooms(1920, 2000, -7000, 1700, 80, s);
    drawmasks();
    std::vector<uint8_t> want;
    // Three bytes a pixel, row by row from the top, as in convert's raw RGB output. Palette
    // entries run from 0 to 63 and are scaled to 0 to 255 with rounding: 63 gives 255, and 32
    // gives (8160 + 31) / 63 = 130.
    for (int32_t py = 0; py < h; py++)
        for (int32_t px = 0; px < w; px++)
            for (int32_t k = 0; k < 3; k++) want.push_back((uint8_t)((palette[at(px, py) * 3 + k] * 255 + 31) / 63));

    for (const char *ext : {"pcx", "bmp", "BMP"}) {
        const std::string pic = scratch / (std::string("view.") + ext), raw = scratch / "view.rgb";
        const result r = render(std::string("cinderholt.map ") + pic + view);
        ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
        const result c = run("convert " + pic + " -depth 8 RGB:" + raw);
        ASSERT_EQ(c.status, 0) << c.err;
        const std::string got = testkit::readtext(raw);
        // The sizes must agree, 200 * 150 * 3 = 90000 bytes, before the loop below indexes both by
        // the same i.
        ASSERT_EQ(got.size(), want.size()) << ext;
        int32_t differ = 0;
        // Where char is signed, a byte over 127 would read as negative and never equal its
        // unsigned counterpart without the cast.
        for (size_t i = 0; i < want.size(); i++) differ += (uint8_t)got[i] != want[i];
        EXPECT_EQ(differ, 0) << ext;
    }
}
