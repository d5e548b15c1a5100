// The sound synthesiser, its text form, the WAV writer, and the sound
// effects the build made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/testkit.h"
#include "tools/sfx/levels.h"
#include "tools/sfx/soundtext.h"
#include "tools/sfx/synth.h"
#include "tools/sfx/wav.h"

namespace {

// Descriptions written as short strings go through the text parser and the synthesiser, and the
// resulting samples are judged by counting and measuring rather than against stored copies. The
// WAV tests build files in memory, check the header bytes at fixed offsets and feed damaged copies
// to the reader. The last tests turn to files on disk: they read the built sounds, run the
// command-line tool again and compare its output byte for byte. Those runs share the working
// folder, where each rebuild overwrites the same scratch file.
uint32_t le16(const testkit::bytes &b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t le32(const testkit::bytes &b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

synth::sound described(const std::string &text)
{
    // A refused text is recorded as a failure but does not stop the helper, because gtest's ASSERT
    // macros cannot be used in a function that returns a value. The caller then goes on with
    // whatever the parser left in s.
    synth::sound s;
    std::string err;
    EXPECT_TRUE(soundtext::parse(text, "test.txt", s, err)) << err;
    return s;
}

std::vector<int16_t> rendered(const std::string &text)
{
    std::vector<int16_t> out;
    std::string err;
    EXPECT_TRUE(synth::render(described(text), out, err)) << err;
    return out;
}

// Mean size of the step between neighbouring samples, relative to the mean
// size of a sample: large for bright sounds, small for dull ones.
double brightness(const std::vector<int16_t> &s)
{
    // The samples 0, 100, 0, 100 give steps of 300 over sizes of 200, so 1.5; a constant level
    // gives 0. Silence divides zero by zero, and the NaN fails every comparison made with it.
    double step = 0, size = 0;
    for (size_t i = 1; i < s.size(); i++) {
        step += std::abs(int32_t(s[i]) - s[i - 1]);
        size += std::abs(int32_t(s[i]));
    }
    return step / size;
}

TEST(WavFile, HeaderIsStandardAndReadsBack)
{
    const std::vector<int16_t> pcm = {0, 32767, -32767, 1000, -1000, 127, -129};  // odd count: a pad byte
    for (int32_t bits : {16, 8})
        for (int32_t rate : {22050, 11025}) {
            SCOPED_TRACE(std::to_string(bits) + " bits at " + std::to_string(rate));
            testkit::bytes f = wav::write(pcm, rate, bits);
            uint32_t data = uint32_t(pcm.size()) * uint32_t(bits / 8);
            // Seven samples make 14 data bytes at 16 bits, so 58 in all. At 8 bits they make 7,
            // and the pad byte brings the file to 52.
            ASSERT_EQ(f.size(), 44 + data + (data & 1));
            EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
            // The RIFF size counts the pad byte but the data size at offset 40 does not: 44
            // against 7 for the 8-bit file.
            EXPECT_EQ(le32(f, 4), f.size() - 8);
            EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
            EXPECT_EQ(le32(f, 16), 16u);
            EXPECT_EQ(le16(f, 20), 1u);  // PCM
            EXPECT_EQ(le16(f, 22), 1u);  // mono
            EXPECT_EQ(le32(f, 24), uint32_t(rate));
            EXPECT_EQ(le32(f, 28), uint32_t(rate * bits / 8));
            EXPECT_EQ(le16(f, 32), uint32_t(bits / 8));
            EXPECT_EQ(le16(f, 34), uint32_t(bits));
            EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
            EXPECT_EQ(le32(f, 40), data);

            wav::info in;
            std::string err;
            ASSERT_TRUE(wav::read(f, in, err)) << err;
            EXPECT_EQ(in.rate, rate);
            EXPECT_EQ(in.bits, bits);
            EXPECT_EQ(in.channels, 1);
            ASSERT_EQ(in.samples.size(), pcm.size());
            // 16-bit samples must come back exactly; 8-bit ones may be off by one level, which is
            // 256 in 16-bit units.
            for (size_t i = 0; i < pcm.size(); i++) EXPECT_NEAR(in.samples[i], pcm[i], bits == 16 ? 0 : 256) << i;
        }
    // 8-bit samples are unsigned, rounded to the nearest level and never wrapped.
    testkit::bytes f = wav::write({-32767, -128, 0, 127, 32767}, 22050, 8);
    // Levels are 128 + v / 256: -128 gives 127.5 and rounds up to 128, while 32767 gives nearly
    // 256 and is held at 255. The range stops at 49 to leave out the pad byte after five samples.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 44, f.begin() + 49), (std::vector<uint8_t>{0, 128, 128, 128, 255}));
}

TEST(WavFile, ReaderRefusesWhatIsNotAPlainWav)
{
    const testkit::bytes good = wav::write({1, 2, 3, 4}, 22050, 16);
    struct damage {
        const char *what;
        size_t at;
        uint8_t value;
        size_t keep;
    };
    // Each case overwrites one byte of a valid 52-byte file. Offset 43 is the top byte of the data
    // size, so 0x10 there claims over 268 million bytes. The cut case writes back the 'R' already
    // there, so only its length differs.
    const damage cases[] = {
        {"another magic", 0, 'X', good.size()},
        {"a RIFF size that is not the file's", 4, 0x7f, good.size()},
        {"a compressed format", 20, 2, good.size()},
        {"a 12-bit sample", 34, 12, good.size()},
        {"a data chunk past the end", 43, 0x10, good.size()},
        {"a file cut inside the header", 0, 'R', 30},
    };
    for (const damage &d : cases) {
        testkit::bytes f(good.begin(), good.begin() + ptrdiff_t(d.keep));
        f[d.at] = d.value;
        // Cut to 30 bytes, the file gets a RIFF size of 22, stored low byte first.
        if (d.keep < good.size()) {  // keep the RIFF size honest, so the cut itself is what is refused
            uint32_t n = uint32_t(f.size() - 8);
            for (int i = 0; i < 4; i++) f[4 + size_t(i)] = uint8_t(n >> (8 * i));
        }
        wav::info in;
        std::string err;
        EXPECT_FALSE(wav::read(f, in, err)) << d.what;
        EXPECT_FALSE(err.empty()) << d.what;
    }
}

TEST(Synthesis, IsRepeatableAndTheSeedMatters)
{
    const std::string saw = "voice saw len 200 pitch 300>90 sweep fast\n";
    const std::string noise = "voice noise len 200 decay 2 lp 4000>300 res 40\n";
    EXPECT_EQ(rendered(saw + noise), rendered(saw + noise));
    // The indented line continues the noise voice above it, so only that voice's seed differs
    // between the two renderings.
    EXPECT_NE(rendered(saw + noise), rendered(saw + noise + "  seed 99\n"));
}

TEST(Synthesis, PitchLevelAndEndsAreAsDescribed)
{
    // One second of 441 Hz: 882 zero crossings, the peak exactly as asked,
    // faded ends and no drift.
    std::vector<int16_t> s = rendered("peak 50\nfade 5\nvoice sine len 1000 pitch 441\n");
    ASSERT_EQ(s.size(), 22050u);
    int32_t crossings = 0;
    // A sample of 0 counts as positive, so a wave that touches zero on its way through is counted
    // once. Each cycle crosses twice, hence 2 * 441.
    for (size_t i = 1; i < s.size(); i++) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 882, 2);
    levels::stats st = levels::measure(s);
    // Peak is a percentage of full scale, and the integer division makes the expected value 16383.
    EXPECT_EQ(st.peak, 32767 / 2);
    EXPECT_LT(std::abs(st.mean), 20);
    EXPECT_EQ(st.first, 0);
    EXPECT_EQ(st.last, 0);

    // At 11025 Hz the same description has half the samples and the same pitch.
    std::vector<int16_t> low = rendered("rate 11025\nvoice sine len 1000 pitch 441\n");
    ASSERT_EQ(low.size(), 11025u);
    crossings = 0;
    for (size_t i = 1; i < low.size(); i++) crossings += (low[i - 1] < 0) != (low[i] < 0);
    EXPECT_NEAR(crossings, 882, 2);
}

TEST(Synthesis, CrackleClicksAsOftenAsAsked)
{
    for (int32_t rate : {50, 400}) {
        SCOPED_TRACE(rate);
        std::vector<int16_t> s =
            rendered("dcblock off\nfade 0\nvoice crackle len 2000 pitch " + std::to_string(rate) + "\n");
        // With the DC blocker and the fades off nothing smears a click or shifts the silence
        // between clicks, so nonzero samples can be counted as clicks. Two seconds at 50 a second
        // should give 100, give or take 25.
        int32_t clicks = 0;
        for (int16_t v : s) clicks += v != 0;
        EXPECT_NEAR(clicks, 2 * rate, rate / 2);
    }
}

TEST(Synthesis, FiltersShapeTheSpectrum)
{
    const double raw = brightness(rendered("voice noise len 300\n"));
    const double low = brightness(rendered("voice noise len 300 lp 400\n"));
    const double high = brightness(rendered("voice noise len 300 hp 6000\n"));
    EXPECT_LT(low, raw / 4);
    EXPECT_GT(high, raw);
    // A swept lowpass darkens the sound as it goes.
    std::vector<int16_t> swept = rendered("voice noise len 600 lp 8000>300\n");
    // The sound has 13230 samples, so the two windows of 3000 lie well apart, near the open and
    // the closed end of the sweep.
    std::vector<int16_t> head(swept.begin(), swept.begin() + 3000), tail(swept.end() - 3000, swept.end());
    EXPECT_GT(brightness(head), 3 * brightness(tail));
}

TEST(Synthesis, ALoopJoinsItsEndToItsStart)
{
    // A tone whose length is not a whole number of cycles: without the
    // cross-fade the jump back to the start would click.
    std::vector<int16_t> s = rendered("length 503\nloop 40\nvoice sine len 700 pitch 97\n");
    levels::stats st = levels::measure(s);
    // Silence would meet both checks below without proving anything, so it is ruled out first.
    ASSERT_GT(st.peak, 0);
    EXPECT_LE(std::abs(int32_t(s.front()) - s.back()), st.jump);
    EXPECT_LT(std::abs(st.mean), 100);
}

TEST(SoundText, RefusesBadDescriptionsNamingTheLine)
{
    // Each text has one thing wrong, from a value out of range to a voice setting before any
    // voice, a voice with no length and a description with no voice.
    const char *const bad[] = {
        "rate 44100\nvoice sine len 10\n",
        "bits 12\nvoice sine len 10\n",
        "voice organ len 10\n",
        "voice sine len 10 pitch\n",
        "voice sine len 10 wobble 3\n",
        "voice sine len 10 pitch 3>x\n",
        "voice sine len 10 res 99\n",
        "peak 0\nvoice sine len 10\n",
        "  len 10\n",
        "voice sine pitch 100\n",
        "length 100\n",
    };
    for (const char *text : bad) {
        synth::sound s;
        std::string err;
        EXPECT_FALSE(soundtext::parse(text, "bad.txt", s, err)) << text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(err.rfind("bad.txt:", 0), 0u) << text << " gave " << err;
    }
    std::vector<int16_t> out;
    std::string err;
    // These two descriptions parse without error; only rendering can tell that the fade outlasts
    // the sound or that nothing is heard.
    synth::sound s = described("loop 900\nvoice sine len 100\n");
    EXPECT_FALSE(synth::render(s, out, err)) << "a cross-fade longer than the sound";
    s = described("voice sine len 100 gain 0\n");
    EXPECT_FALSE(synth::render(s, out, err)) << "a silent sound";
}

// The sounds the game plays, by the names they have in stuff.dat; the
// ones that repeat while something moves must loop without a seam.
struct built {
    // Names both the built .wav file and the .txt source it is made from.
    const char *name;
    // Allows 3 seconds instead of 1.5, and has the ends compared with each other instead of with
    // zero.
    bool loops;
};
// Both loops over the built sounds use this table, and sfxmixer_test.cpp keeps its own list of
// names, so a new sound belongs in both.
const built sounds[] = {
    {"pistol", false},  {"shotgun", false},  {"chaingun", false}, {"rocket", false},  {"throw", false},
    {"impact", false},  {"bounce", false},   {"explode", false},  {"glass", false},   {"dooropen", false},
    {"doormove", true}, {"doorstop", false}, {"swing", false},    {"revolve", true},  {"slide", false},
    {"elevator", true}, {"subway", true},    {"switch", false},   {"warp", false},    {"drink", false},
    {"slime", false},   {"lava", false},     {"weapon", false},   {"ammo", false},    {"health", false},
    {"key", false},     {"item", false},     {"healed", false},   {"pain", false},    {"death", false},
    {"respawn", false}, {"jump", false},     {"land", false},     {"monwake", false}, {"monshot", false},
    {"monhit", false},  {"mondeath", false}, {"breed", false},    {"crumble", false}, {"chat", false},
    {"saved", false},   {"loaded", false},   {"menu", false},
};

TEST(SoundEffects, EveryBuiltSoundIsAudibleCleanAndShort)
{
    for (const built &b : sounds) {
        SCOPED_TRACE(b.name);
        testkit::bytes f = testkit::readfile(std::string(SFX_DATA) + "/" + b.name + ".wav");
        // A missing or unreadable file ends the whole test here, so the sounds after it in the
        // table go unchecked.
        ASSERT_FALSE(f.empty());
        wav::info in;
        std::string err;
        ASSERT_TRUE(wav::read(f, in, err)) << err;
        EXPECT_EQ(in.channels, 1);
        EXPECT_TRUE(in.rate == 22050 || in.rate == 11025) << in.rate;
        levels::stats st = levels::measure(in.samples);
        // A single sample at full scale already counts as clipped, so a sound must stay below it.
        EXPECT_LT(st.peak, 32767) << "clipped";
        EXPECT_GT(st.peak, 32767 / 4) << "too quiet at its loudest";
        EXPECT_GT(st.rms, 32767 / 100) << "too quiet overall";
        EXPECT_LT(std::abs(st.mean), 32767 / 100) << "off zero";
        double seconds = double(in.samples.size()) / in.rate;
        EXPECT_LE(seconds, b.loops ? 3.0 : 1.5);
        if (b.loops) {
            // Playback wraps from the last sample to the first, so that step is held to the jump
            // measured within the sound.
            EXPECT_LE(std::abs(int32_t(st.first) - st.last), st.jump) << "the loop has a seam";
        } else {
            EXPECT_LT(std::abs(st.first), 32767 / 100) << "clicks as it starts";
            EXPECT_LT(std::abs(st.last), 32767 / 100) << "clicks as it ends";
        }
    }
}

TEST(SoundEffects, RebuildingGivesTheSameBytes)
{
    for (const built &b : sounds) {
        std::string cmd =
            std::string(SFX_EMULATOR) + " '" + SFX_MKSFX + "' '" + SFX_SOURCES + "/" + b.name + ".txt' again.wav";
        // Stopping on a failed run keeps the previous sound's again.wav from being compared with
        // this one.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(testkit::readfile("again.wav"), testkit::readfile(std::string(SFX_DATA) + "/" + b.name + ".wav"))
            << b.name;
    }
}

TEST(SoundEffects, ToolReportsABadSourceAndWritesNothing)
{
    testkit::writetext("broken.txt", "voice sine len 100\nvoice kazoo len 5\n");
    std::string cmd = std::string(SFX_EMULATOR) + " '" + SFX_MKSFX + "' broken.txt out.wav 2> err.txt";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(testkit::readtext("err.txt").find("broken.txt:2:"), std::string::npos) << testkit::readtext("err.txt");
    EXPECT_FALSE(testkit::fileexists("out.wav"));
}

}  // namespace
