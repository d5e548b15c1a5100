// The splash picture: which files are shown, and the window a picture
// larger than the display gets.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform/backend.h"
#include "platform_fixture.h"

#include <sys/stat.h>

#include <functional>

namespace {

// Builds BMP files in memory, whole or damaged, and checks what start-up makes of them on the null
// display. put16 and put32 store little-endian header fields, bmp assembles a complete file with
// them, and the damaged cases then overwrite single fields of such a file. Each test writes or
// makes splash.bmp in a scratch folder it has entered, then starts the platform and asks the null
// driver what it showed. The file and any display size must be in place before start-up.
void put16(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

void put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// An uncompressed BMP of w x h at bpp bits (1, 4, 8 with a palette of
// `colours` entries; 24 without), every pixel colour `pixel`.
std::vector<uint8_t> bmp(int32_t w, int32_t h, uint32_t bpp = 8, uint32_t colours = 16, uint32_t pixel = 3)
{
    if (bpp > 8) colours = 0;
    // Rows are padded to whole 32-bit words: 9 pixels at 1 bit take (9 + 31) / 32 * 4 = 4 bytes,
    // and 5 pixels at 24 bits take (120 + 31) / 32 * 4 = 16.
    const uint32_t pitch = ((uint32_t)w * bpp + 31) / 32 * 4;
    // File header, info header and palette: with 16 colours the pixels start at 14 + 40 + 64 =
    // 118.
    const uint32_t offset = 14 + 40 + 4 * colours;
    // A negative height means the top row comes first; the amount of pixel data depends only on
    // its magnitude.
    std::vector<uint8_t> b(offset + pitch * (uint32_t)(h < 0 ? -h : h), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, (uint32_t)b.size());
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, (uint32_t)w);
    put32(b, 22, (uint32_t)h);
    put16(b, 26, 1);
    put16(b, 28, bpp);
    // A count of 0 stands for the full palette of the depth, so 256 colours at 8 bits are stored
    // as 0 but 16 colours as 16.
    put32(b, 46, bpp <= 8 && colours != (1u << bpp) ? colours : 0);
    // Equal blue, green and red make greys, entry 3 being 48; the fourth byte of each entry stays
    // 0.
    for (uint32_t i = 0; i < colours; i++) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = (uint8_t)(i * 16);
    for (size_t i = offset; i < b.size(); i++) {
        if (bpp == 8) b[i] = (uint8_t)pixel;
        // Two pixels share a byte, and multiplying by 0x11 puts the index in both halves: 15 gives
        // 0xFF.
        if (bpp == 4) b[i] = (uint8_t)(pixel * 0x11);
        if (bpp == 1) b[i] = pixel != 0 ? 0xFF : 0;
        if (bpp == 24) b[i] = 0x80;
    }
    return b;
}

}  // namespace

TEST(Splash, APictureLargerThanTheDisplayShowsItsMiddleInAWindowOfTheDisplaysSize)
{
    struct fitcase {
        int32_t w, h, dw, dh;  // picture, display (0: unknown)
        int32_t ww, wh, x, y;  // window, and the picture's pixel at its corner
    };
    // Each axis is fitted by itself, and the view starts at half the excess: (4000 - 640) / 2 =
    // 1680 and (3000 - 480) / 2 = 1260. An excess of one pixel halves to 0, and an unknown display
    // size leaves the picture whole.
    const fitcase cases[] = {
        {4000, 3000, 640, 480, 640, 480, 1680, 1260}, {320, 200, 640, 480, 320, 200, 0, 0},
        {640, 480, 640, 480, 640, 480, 0, 0},         {4000, 100, 640, 480, 640, 100, 1680, 0},
        {101, 3001, 100, 3000, 100, 3000, 0, 0},      {4000, 3000, 0, 0, 4000, 3000, 0, 0},
    };
    for (const fitcase &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        // Made inside the loop, so each case has an empty folder, which is left and removed before
        // the next case.
        const testkit::scratchdir here(testkit::enter);
        testkit::writefile("splash.bmp", bmp(c.w, c.h, 8, 256));
        null_setdisplaysize(c.dw, c.dh);
        initwithlog();
        ASSERT_TRUE(null_splashshown());
        int32_t w, h, x, y;
        null_splashview(&w, &h, &x, &y);
        EXPECT_EQ(w, c.ww);
        EXPECT_EQ(h, c.wh);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_TRUE(logged("Splash picture " + std::to_string(c.w) + "x" + std::to_string(c.h) + " shown as " +
                           std::to_string(c.ww) + "x" + std::to_string(c.wh) + "."));
    }
}

// Only a file whose every byte the header promises is there reaches the
// display library; anything else is left out and start-up goes on.
TEST(Splash, DamagedOrUnusualFilesAreLeftOut)
{
    using edit = std::function<void(std::vector<uint8_t> &)>;
    // The change is applied to a sound file, so that a refusal can be traced to that one edit;
    // cases without a change test the file as bmp built it.
    struct filecase {
        const char *what;
        std::vector<uint8_t> file;
        edit change;
        bool shown;
    };
    // The base file, bmp(4, 3), has 118 bytes before its pixels and 3 rows of 4, 130 in all.
    // Pixels moved to 54 + 4 * 15 = 114 would overlap the last palette entry. Sixteen colours
    // allow indexes 0 to 15, so pixel 16 is refused, as is 15 with a palette of 15.
    const filecase cases[] = {
        {"8 bits, 16 colours", bmp(4, 3), nullptr, true},
        {"top row first", bmp(4, -3), nullptr, true},
        {"24 bits", bmp(5, 3, 24), nullptr, true},
        {"4 bits", bmp(5, 3, 4, 16, 15), nullptr, true},
        {"1 bit", bmp(9, 2, 1, 2, 1), nullptr, true},
        {"one pixel byte short", bmp(4, 3), [](auto &b) { b.pop_back(); }, false},
        {"only the file header", bmp(4, 3), [](auto &b) { b.resize(14); }, false},
        {"not BM", bmp(4, 3), [](auto &b) { b[1] = 'A'; }, false},
        {"compressed", bmp(4, 3), [](auto &b) { put32(b, 30, 1); }, false},
        {"7 bits", bmp(4, 3), [](auto &b) { put16(b, 28, 7); }, false},
        {"two planes", bmp(4, 3), [](auto &b) { put16(b, 26, 2); }, false},
        {"old small header", bmp(4, 3), [](auto &b) { put32(b, 14, 12); }, false},
        {"header longer than the file", bmp(4, 3), [](auto &b) { put32(b, 14, 1u << 30); }, false},
        {"no width", bmp(4, 3), [](auto &b) { put32(b, 18, 0); }, false},
        {"wider than the largest", bmp(4, 3), [](auto &b) { put32(b, 18, MAXSPLASHSIDE + 1); }, false},
        {"most negative height", bmp(4, 3), [](auto &b) { put32(b, 22, 0x80000000u); }, false},
        {"more colours than 8 bits hold", bmp(4, 3), [](auto &b) { put32(b, 46, 257); }, false},
        {"a palette in a 24-bit picture", bmp(5, 3, 24), [](auto &b) { put32(b, 46, 2); }, false},
        {"pixels inside the palette", bmp(4, 3), [](auto &b) { put32(b, 10, 54 + 4 * 15); }, false},
        {"pixels far past the end", bmp(4, 3), [](auto &b) { put32(b, 10, 0xFFFFFFF0u); }, false},
        {"a colour the palette lacks", bmp(4, 3, 8, 16, 16), nullptr, false},
        {"a 4-bit colour the palette lacks", bmp(4, 3, 4, 15, 15), nullptr, false},
    };
    for (const filecase &c : cases) {
        SCOPED_TRACE(c.what);
        const testkit::scratchdir here(testkit::enter);
        std::vector<uint8_t> b = c.file;
        // A std::function made from nullptr is empty and tests false; calling it would throw.
        if (c.change) c.change(b);
        testkit::writefile("splash.bmp", b);
        _platform_init(0, nullptr, "t", "t");
        EXPECT_EQ(null_splashshown(), c.shown);
    }
}

TEST(Splash, NoFileAPipeOrAFolderOfThatNameShowNothingAndDoNotHoldUpStartUp)
{
    const testkit::scratchdir nofile(testkit::enter);
    _platform_init(0, nullptr, "t", "t");
    EXPECT_FALSE(null_splashshown());

    // Created beside the first folder, not inside it. The three objects die in reverse order, each
    // going back to the folder that was current when it was entered.
    const testkit::scratchdir withpipe(testkit::enter);
    ASSERT_EQ(mkfifo("splash.bmp", 0600), 0);
    _platform_init(0, nullptr, "t", "t");  // a read would wait for a writer that never comes
    EXPECT_FALSE(null_splashshown());

    const testkit::scratchdir withfolder(testkit::enter);
    ASSERT_EQ(mkdir("splash.bmp", 0700), 0);
    _platform_init(0, nullptr, "t", "t");
    EXPECT_FALSE(null_splashshown());
}
