// Screenshots: the PCX header, the run-length coding of the frame, the
// palette at the end, and the naming that never overwrites a picture.
#include "platform/null/nulldriver.h"
#include "platform/sdl_driver.h"
#include "platform_fixture.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

// Takes screenshots of small known frames and checks the files byte by byte, by decoding them back
// to pixels and with an outside decoder. drawtestframe supplies a frame and palette that exercise
// the coding rules, screencapture writes the picture, and decodebody recovers the pixels and
// reports where the palette block begins. get16 reads the header's 16-bit fields, low byte first.
// The remaining tests cover file naming, failed writes and the inverted palette, and all of them
// work in scratch folders because names depend on the files already present.
static uint16_t get16(const std::vector<uint8_t> &b, size_t at) { return (uint16_t)(b[at] | (b[at + 1] << 8)); }

// Decodes the run-length body back into pixels, row by row; runs never
// cross a row end.
static std::vector<uint8_t> decodebody(const std::vector<uint8_t> &file, int32_t w, int32_t h, size_t *end)
{
    std::vector<uint8_t> px;
    // The body follows the fixed 128-byte header.
    size_t at = 128;
    for (int32_t y = 0; y < h; y++) {
        int32_t x = 0;
        while (x < w) {
            // at() throws when the file is cut short, so a damaged body cannot make the loop read
            // past the end.
            uint8_t b = file.at(at++);
            int32_t n = 1;
            // A byte of 192 or more is a count, 192 + n, for the pixel value after it. Pixels of
            // 192 and above therefore need a count even when single: 200 is stored as 193, 200.
            if (b >= 192) {
                n = b - 192;
                b = file.at(at++);
            }
            // EXPECT is needed here because the ASSERT macros return without a value, which a
            // function with a result does not allow.
            EXPECT_LE(x + n, w) << "run crosses the end of row " << y;
            for (int32_t i = 0; i < n; i++) px.push_back(b);
            x += n;
        }
    }
    *end = at;
    return px;
}

// A 100 x 4 frame: a row of 100 fives, a row with a single 200 among
// ordinary pixels, a row of alternating values, a row of 192s.
static void drawtestframe()
{
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 100, 4);
    uint8_t *f = (uint8_t *)frameplace;
    memset(f, 5, 100);
    // No two neighbours in this row are equal, so no run may form; only the 200 in the middle
    // takes two bytes.
    for (int32_t x = 0; x < 100; x++) f[100 + x] = (uint8_t)(x == 50 ? 200 : x & 63);
    for (int32_t x = 0; x < 100; x++) f[200 + x] = (uint8_t)(x & 1 ? 250 : 7);
    // The value equals the run mark itself, the lowest one that cannot be written bare.
    memset(f + 300, 192, 100);
    uint8_t pal[256 * 4];
    // The three channels follow different patterns, so swapped colours would show up when the
    // palette is compared.
    for (int32_t i = 0; i < 256; i++) {
        pal[i * 4 + 0] = (uint8_t)(i % 64);          // blue
        pal[i * 4 + 1] = (uint8_t)((i / 2) % 64);    // green
        pal[i * 4 + 2] = (uint8_t)((255 - i) % 64);  // red
        pal[i * 4 + 3] = 0;
    }
    VBE_setPalette(0, 256, pal);
}

TEST(Screenshot, HeaderBodyAndPaletteDecodeBack)
{
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    // The four characters before the extension are replaced by a number, starting at 0000 in an
    // empty folder.
    ASSERT_EQ(screencapture("captxxxx.pcx", 0), 0);
    const std::vector<uint8_t> b = readfile("capt0000.pcx");
    ASSERT_GT(b.size(), 128u + 769u);

    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(get16(b, 4), 0);
    EXPECT_EQ(get16(b, 6), 0);
    // The header stores the last column and row, not the size: 100 x 4 gives 99 and 3. The size
    // itself appears in the next two fields.
    EXPECT_EQ(get16(b, 8), 99);
    EXPECT_EQ(get16(b, 10), 3);
    EXPECT_EQ(get16(b, 12), 100);
    EXPECT_EQ(get16(b, 14), 4);
    for (int32_t i = 0; i < 16; i++)
        for (int32_t c = 0; c < 3; c++) EXPECT_EQ(b[16 + i * 3 + c], 8 * i);
    EXPECT_EQ(b[64], 0);
    EXPECT_EQ(b[65], 1);
    EXPECT_EQ(get16(b, 66), 100);
    for (int32_t i = 68; i < 128; i++) EXPECT_EQ(b[i], 0) << i;

    // Row 0: 100 fives are a run of 63 and a run of 37.
    const uint8_t row0[] = {255, 5, 192 + 37, 5};
    // 255 is 192 + 63, the longest run one count byte can express.
    EXPECT_EQ(0, memcmp(&b[128], row0, 4));
    // Row 1 starts with pixel 0 written as itself; pixel 200 needs a count.
    EXPECT_EQ(b[132], 0);

    size_t end;
    const std::vector<uint8_t> px = decodebody(b, 100, 4, &end);
    ASSERT_EQ(px.size(), 400u);
    EXPECT_EQ(0, memcmp(px.data(), (const uint8_t *)frameplace, 400));

    // 769 is the mark byte 12 plus 256 colours of three bytes.
    ASSERT_EQ(b.size() - end, 769u) << "12, then the palette, and nothing else";
    EXPECT_EQ(b[end], 12);
    uint8_t back[256 * 4];
    VBE_getPalette(0, 256, back);
    for (int32_t i = 0; i < 256; i++) {
        // The file holds red first and each level times four, so full brightness is 252. The
        // comparison uses the levels read back, since the display conversion may have lowered the
        // ones that were set.
        ASSERT_EQ(b[end + 1 + i * 3 + 0], back[i * 4 + 2] * 4) << i;
        ASSERT_EQ(b[end + 1 + i * 3 + 1], back[i * 4 + 1] * 4) << i;
        ASSERT_EQ(b[end + 1 + i * 3 + 2], back[i * 4 + 0] * 4) << i;
    }
}

TEST(Screenshot, SinglePixelsAboveTheRunMarkCarryACount)
{
    const testkit::scratchdir here(testkit::enter);
    _platform_init(0, nullptr, "t", "t");
    _setgamemode(1, 3, 2);
    // Two rows of three pixels surround the limit: 191 is written bare, 192 needs a count, and the
    // pair of sevens becomes 194, 7. The inverted shot serves as well, because only the palette
    // differs.
    const uint8_t frame[6] = {200, 191, 192, 7, 7, 255};
    memcpy((void *)frameplace, frame, 6);
    ASSERT_EQ(screencapture("captxxxx.pcx", 1), 0);
    const std::vector<uint8_t> b = readfile("capt0000.pcx");
    const uint8_t body[] = {193, 200, 191, 193, 192, 194, 7, 193, 255};
    ASSERT_EQ(b.size(), 128u + sizeof body + 769u);
    EXPECT_EQ(0, memcmp(&b[128], body, sizeof body));
}

TEST(Screenshot, NamesAreTakenInTurnAndNeverOverwritten)
{
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    ASSERT_EQ(screencapture("captxxxx.pcx", 0), 0);
    ASSERT_EQ(screencapture("captxxxx.pcx", 0), 0);
    EXPECT_TRUE(fileexists("capt0000.pcx"));
    EXPECT_TRUE(fileexists("capt0001.pcx"));

    // In a second, fresh folder the number starts again from what is on disk: 0000 is taken, so
    // the picture becomes 0001 although two shots were already made.
    const testkit::scratchdir again(testkit::enter);
    testkit::writetext("capt0000.pcx", "mine");
    ASSERT_EQ(screencapture("captxxxx.pcx", 0), 0);
    EXPECT_EQ(readtext("capt0000.pcx"), "mine");
    EXPECT_TRUE(fileexists("capt0001.pcx"));
}

TEST(Screenshot, FailuresReturnMinusOne)
{
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    EXPECT_EQ(screencapture("x.pcx", 0), -1) << "a template too short for the number";
    EXPECT_EQ(screencapture("/nonexistent-folder/captxxxx.pcx", 0), -1);
}

TEST(Screenshot, FullNameSpaceReturnsMinusOne)
{
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    char name[16];
    // Occupies all ten thousand names, 0000 to 9999, so no number is left to try.
    for (int32_t n = 0; n <= 9999; n++) {
        snprintf(name, sizeof name, "capt%04d.pcx", (int)n);
        FILE *f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    EXPECT_EQ(screencapture("captxxxx.pcx", 0), -1);
    // The file is still empty, so the last name was not reused when the numbers ran out.
    EXPECT_EQ(readfile("capt9999.pcx").size(), 0u);
}

TEST(Screenshot, ShortWriteReturnsMinusOneAndLeavesNoPicture)
{
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, and screencapture can report it.
    signal(SIGXFSZ, SIG_IGN);
    // The picture needs 1156 bytes: 128 for the header, 259 for the body and 769 for the palette.
    // A limit of 200 lets the file be created but not completed.
    struct rlimit lim = {200, 200};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    EXPECT_EQ(screencapture("captxxxx.pcx", 0), -1);
    EXPECT_FALSE(fileexists("capt0000.pcx"));
}

TEST(Screenshot, ThirdPartyDecoderAgrees)
{
    if (system("command -v identify >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    ASSERT_EQ(screencapture("captxxxx.pcx", 0), 0);
    // An independent program reads the file, so a mistake shared by the writer and decodebody
    // would still be noticed.
    ASSERT_EQ(system("identify -format '%w %h' capt0000.pcx > size.txt 2>/dev/null"), 0);
    EXPECT_EQ(readtext("size.txt"), "100 4");
    ASSERT_EQ(system("convert capt0000.pcx -depth 8 rgb:pixels.rgb 2>/dev/null"), 0);
    const std::vector<uint8_t> rgb = readfile("pixels.rgb");
    ASSERT_EQ(rgb.size(), 400u * 3);
    uint8_t back[256 * 4];
    VBE_getPalette(0, 256, back);
    const uint8_t *f = (const uint8_t *)frameplace;
    for (int32_t i = 0; i < 400; i++) {
        // The converted file holds colours, not indices, so each frame pixel is looked up in the
        // palette before comparing.
        const uint8_t p = f[i];
        ASSERT_EQ(rgb[i * 3 + 0], back[p * 4 + 2] * 4) << "pixel " << i;
        ASSERT_EQ(rgb[i * 3 + 1], back[p * 4 + 1] * 4) << "pixel " << i;
        ASSERT_EQ(rgb[i * 3 + 2], back[p * 4 + 0] * 4) << "pixel " << i;
    }
}

// Shift+F12: the same picture in the negative colours, so that the two
// files differ only in their palettes, whose components add up to white.
TEST(Screenshot, InvertedShotKeepsThePixelsAndNegatesEveryColour)
{
    const testkit::scratchdir here(testkit::enter);
    drawtestframe();
    ASSERT_EQ(screencapture("captxxxx.pcx", 0), 0);
    ASSERT_EQ(screencapture("captxxxx.pcx", 1), 0);
    const std::vector<uint8_t> plain = readfile("capt0000.pcx");
    const std::vector<uint8_t> inverted = readfile("capt0001.pcx");
    ASSERT_EQ(plain.size(), inverted.size());
    ASSERT_GT(plain.size(), 769u);
    // The last 768 bytes are the colours; the mark byte before them belongs to the part that must
    // be equal.
    const size_t pal = plain.size() - 768;
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + (long)pal, inverted.begin()))
        << "header, pixels and the palette mark are the same";
    // Inverting turns level n into 63 - n before the multiplication by four, so a pair adds up to
    // 252: level 10 gives 40 and 212.
    for (size_t i = pal; i < plain.size(); i++) ASSERT_EQ(plain[i] + inverted[i], 63 * 4) << "palette byte " << i - pal;
}
