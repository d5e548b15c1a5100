// The music compiler: scores read, modules written and read back by a
// reader of the module layout of its own, and the pieces the build made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/testkit.h"
#include "tools/music/modfile.h"
#include "tools/music/score.h"

namespace {

// Words in a module are stored high byte first, so the bytes 01 AC read as 0x01AC, or 428. There
// is no bounds check here: readmodule() must have established the minimum size before it reads
// header words through this.
uint32_t be16(const testkit::bytes &b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }

// What a module player reads from a four-channel module.
struct module {
    std::string title;
    struct sampleinfo {
        std::string name;
        uint32_t bytes, volume, loopstart, looplength;  // in bytes
    } samples[31];
    // The pattern numbers that are played, cut to the song length. The fields after it describe
    // what the file stores and where, and at() gives meaningless cells until readmodule() has set
    // patternsat.
    std::vector<uint32_t> order;
    uint32_t patterns = 0;
    size_t patternsat = 0, samplesat = 0;

    struct note {
        uint32_t instr, period, effect, param;
    };
    // A pattern takes 1024 bytes: 64 rows of four 4-byte cells. The instrument number is split,
    // its high nibble in the first byte and its low one in the third. The cell 00 D6 1F 96 decodes
    // to instrument 1, period 0x0D6 = 214, effect 0xF and parameter 150.
    note at(const testkit::bytes &f, uint32_t pat, uint32_t row, uint32_t ch) const
    {
        size_t p = patternsat + size_t(pat) * 1024 + row * 16 + ch * 4;
        return {uint32_t(f[p] & 0xf0) | uint32_t(f[p + 2] >> 4), uint32_t(f[p] & 0x0f) << 8 | f[p + 1],
                uint32_t(f[p + 2] & 0x0f), f[p + 3]};
    }
};

// Reads the module's layout; a failure fails the test.
void readmodule(const testkit::bytes &f, module &m)
{
    // The fixed part of the file: 20 bytes of title, 31 sample headers of 30 bytes, the song
    // length at 950, 128 order bytes from 952 and the mark at 1080. Without these 1084 bytes the
    // reads below would leave the buffer. An ASSERT returns from this function alone, so callers
    // check HasFatalFailure() themselves.
    ASSERT_GE(f.size(), 1084u);
    m.title = std::string(reinterpret_cast<const char *>(f.data()));
    // A title that fills its 20 bytes has no terminator, and the string then runs on into the
    // first sample's name until it is cut here.
    m.title.resize(std::min<size_t>(m.title.size(), 20));
    size_t total = 0;
    for (size_t i = 0; i < 31; i++) {
        size_t h = 20 + 30 * i;
        module::sampleinfo &s = m.samples[i];
        s.name.assign(reinterpret_cast<const char *>(f.data() + h), 22);
        s.name.resize(s.name.find('\0') == std::string::npos ? 22 : s.name.find('\0'));
        // Lengths and loop positions are stored in 2-byte words and doubled here, so the rest of
        // the tests work in bytes.
        s.bytes = 2 * be16(f, h + 22);
        EXPECT_EQ(f[h + 24], 0) << "finetune of sample " << i;
        s.volume = f[h + 25];
        EXPECT_LE(s.volume, 64u);
        s.loopstart = 2 * be16(f, h + 26);
        s.looplength = 2 * be16(f, h + 28);
        // A loop length of one word or less means that the sample does not loop, so there is no
        // loop range to check.
        if (s.looplength > 2) {
            EXPECT_LE(s.loopstart + s.looplength, s.bytes) << "loop of sample " << i;
        }
        total += s.bytes;
    }
    uint32_t songlength = f[950];
    ASSERT_GE(songlength, 1u);
    ASSERT_LE(songlength, 128u);
    for (uint32_t i = 0; i < 128; i++) {
        if (i < songlength) m.order.push_back(f[952 + i]);
        // The pattern count is not stored; it is the highest number in the order table plus one.
        // All 128 entries count, also those past the song length, because the sample data begins
        // after that many patterns and samplesat depends on it.
        m.patterns = std::max(m.patterns, uint32_t(f[952 + i]) + 1);
    }
    ASSERT_EQ(std::string(f.begin() + 1080, f.begin() + 1084), "M.K.");
    m.patternsat = 1084;
    m.samplesat = 1084 + size_t(m.patterns) * 1024;
    ASSERT_EQ(f.size(), m.samplesat + total) << "patterns and samples fill the file exactly";
}

// Runs both stages in memory. The && skips writing when parsing fails, so err then keeps the
// parser's message.
bool compile(const std::string &text, testkit::bytes &out, std::string &err)
{
    score::song s;
    return score::parse(text, "score.txt", s, err) && modfile::write(s, out, err);
}

// The tests below rely on details of this score: the order starts with b, so b is compiled as
// pattern 0 and a as pattern 1; tone is instrument 1 and tick instrument 2; channel 1 of b is free
// on its first row.
const char fixture[] =
    "title fixture\n"
    "speed 5\n"
    "tempo 150\n"
    "instrument tone\n"
    "  base c4\n"
    "  volume 40\n"
    "  length 300\n"
    "  loopfrom 100\n"
    "  loop 40\n"
    "  voice triangle pitch base len 500\n"
    "end\n"
    "instrument tick\n"
    "  volume 20\n"
    "  voice noise len 30 decay 2\n"
    "end\n"
    "track up tone\n"
    "  c4 e4:33 g4 - # a comment after the notes\n"
    "end\n"
    "track drums\n"
    "  tick . . c#4@tone\n"
    "end\n"
    "pattern a\n"
    "  1 up\n"
    "  3 drums\n"
    "end\n"
    "pattern b\n"
    "  2 up+12\n"
    "end\n"
    "order b a b\n";

TEST(Music, ScoreCompilesToAModuleThatReadsBack)
{
    testkit::bytes f;
    std::string err;
    ASSERT_TRUE(compile(fixture, f, err)) << err;
    module m;
    readmodule(f, m);
    // The readmodule() assertions do not end this test by themselves, and after a failure the
    // offsets in m may be unset.
    if (HasFatalFailure()) return;
    EXPECT_EQ(m.title, "fixture");
    EXPECT_EQ(m.samples[0].name, "tone");
    EXPECT_EQ(m.samples[0].volume, 40u);
    EXPECT_GT(m.samples[0].looplength, 2u) << "the tone loops";
    EXPECT_EQ(m.samples[1].name, "tick");
    EXPECT_LE(m.samples[1].looplength, 2u) << "the tick does not";
    EXPECT_EQ(m.samples[2].bytes, 0u);
    // Patterns are numbered as they are first played.
    EXPECT_EQ(m.order, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(m.patterns, 2u);

    // Pattern 0 is "b": the track an octave up on channel 2, speed and
    // tempo on the first two channels of its first row without an effect.
    module::note n = m.at(f, 0, 0, 1);
    EXPECT_EQ(n.instr, 1u);
    // Halving the period raises the pitch an octave: 428 / 2 = 214.
    EXPECT_EQ(n.period, 214u) << "c5 from a sample based at c4";
    EXPECT_EQ(m.at(f, 0, 0, 0).effect, 0xfu);
    EXPECT_EQ(m.at(f, 0, 0, 0).param, 5u);
    EXPECT_EQ(m.at(f, 0, 0, 1).effect, 0xfu);
    EXPECT_EQ(m.at(f, 0, 0, 1).param, 150u);
    EXPECT_EQ(m.at(f, 0, 0, 2).effect, 0u);
    // A four-row track repeats over the 64 rows.
    for (uint32_t row : {0u, 4u, 60u}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(m.at(f, 1, row, 0).period, 428u) << "c4: the sample's own rate";
        // Four semitones up divides the period by 2^(4/12): 428 / 1.26 gives 339. The c#4 further
        // down is one semitone up, 428 / 1.059 = 404.
        EXPECT_EQ(m.at(f, 1, row + 1, 0).period, 339u) << "e4";
        EXPECT_EQ(m.at(f, 1, row + 1, 0).effect, 0xcu);
        EXPECT_EQ(m.at(f, 1, row + 1, 0).param, 33u);
        EXPECT_EQ(m.at(f, 1, row + 3, 0).instr, 0u) << "a cut plays nothing";
        EXPECT_EQ(m.at(f, 1, row + 3, 0).effect, 0xcu);
        EXPECT_EQ(m.at(f, 1, row + 3, 0).param, 0u);
        EXPECT_EQ(m.at(f, 1, row, 2).instr, 2u) << "a drum by its name";
        EXPECT_EQ(m.at(f, 1, row, 2).period, 428u);
        EXPECT_EQ(m.at(f, 1, row + 3, 2).instr, 1u) << "another instrument's note in a track";
        EXPECT_EQ(m.at(f, 1, row + 3, 2).period, 404u);
        EXPECT_EQ(m.at(f, 1, row + 1, 2).period, 0u);
        EXPECT_EQ(m.at(f, 1, row, 3).instr, 0u) << "an unused channel is empty";
    }
}

// The player jumps from the last sample value back to loopstart, so that step is heard like any
// other. It is compared with the biggest step between neighbours inside the loop. The loop has to
// end exactly where the data ends, because smp.data.back() is taken as its last value.
TEST(Music, ALoopedSampleJoinsWithoutASeam)
{
    score::song s;
    std::string err;
    ASSERT_TRUE(score::parse(fixture, "score.txt", s, err)) << err;
    modfile::sample smp;
    ASSERT_TRUE(modfile::makesample(s.instruments[0], smp, err)) << err;
    ASSERT_GT(smp.looplength, 0);
    EXPECT_EQ(smp.loopstart % 2, 0);
    EXPECT_EQ(smp.looplength % 2, 0);
    ASSERT_EQ(smp.loopstart + smp.looplength, int32_t(smp.data.size()));
    int32_t biggest = 0;
    for (size_t i = size_t(smp.loopstart) + 1; i < smp.data.size(); i++)
        biggest = std::max(biggest, std::abs(int32_t(smp.data[i]) - smp.data[i - 1]));
    EXPECT_LE(std::abs(int32_t(smp.data.back()) - smp.data[size_t(smp.loopstart)]), biggest);
}

TEST(Music, RefusesBadScoresNamingTheLine)
{
    const std::string tone = "instrument tone\n voice sine pitch base len 100\nend\n";
    const std::string order = "pattern p\n 1 t\nend\norder p\n";
    std::string many = tone + "track t tone\n c4\nend\n";
    // One pattern more than the 64 allowed. Each is also put in the order, since a pattern missing
    // from it is an error of its own and would hide the one wanted here.
    for (int32_t i = 0; i < 65; i++)
        many += "pattern p" + std::to_string(i) + "\n 1 t\nend\norder p" + std::to_string(i) + "\n";
    struct bad {
        std::string text;
        const char *says;
    };
    // Each text has one fault and is otherwise complete enough to reach it. In the "speed and
    // tempo" case a volume fills the effect of the first row on all four channels, which leaves no
    // cell for the two settings.
    const bad cases[] = {
        {tone + "track t tone\n c1\nend\n" + order, "outside the three octaves"},
        {tone + "track t tone\n c4 d4 e4\nend\n" + order, "has 3 rows"},
        {tone + "track t\n drum\nend\n" + order, "no instrument \"drum\""},
        {tone + "track t tone\n h4\nend\n" + order, "no instrument \"h4\""},
        {tone + "track t tone\n c4:65\nend\n" + order, "a volume is 0..64"},
        {tone + "track t tone\n c4\nend\npattern p\n 5 t\nend\norder p\n", "CHANNEL TRACK"},
        {tone + "track t tone\n c4\nend\npattern p\n 1 t\nend\npattern q\n 1 t\nend\norder p\n",
         "\"q\" is not in the order"},
        {tone + "track t tone\n c4\nend\npattern p\n 1 t\nend\n", "no order"},
        {tone + "track t tone\n c4:10\nend\npattern p\n 1 t\n 2 t\n 3 t\n 4 t\nend\norder p\n", "speed and tempo"},
        {"instrument tone\n voice sine len 100\n", "no \"end\""},
        {"instrument c4\nend\n", "reads as a note"},
        {"tempo 20\n", "tempo is 32..255"},
        {"title a title that is far too long\n", "at most 20"},
        {many, "more than 64 different patterns"},
    };
    for (const bad &c : cases) {
        score::song s;
        std::string err;
        EXPECT_FALSE(score::parse(c.text, "score.txt", s, err)) << c.text;
        // rfind with position 0 matches at the start only, so this checks that the message begins
        // with the file name.
        EXPECT_EQ(err.rfind("score.txt:", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

// A note is 12 * octave + step: a4 is 4 * 12 + 9 = 57. Accidentals may cross an octave, so cb4 is
// 47, the same as b3. In bb2 the first b is the note and the second the flat, giving 34. Anything
// else yields -1, including names with a missing octave or extra characters.
TEST(Music, NoteNames)
{
    struct {
        const char *name;
        int32_t semis;
    } cases[] = {{"c4", 48},  {"a4", 57}, {"c#4", 49}, {"db4", 49}, {"bb2", 34}, {"b2", 35},
                 {"cb4", 47}, {"h4", -1}, {"c", -1},   {"c#", -1},  {"c44", -1}, {"bass", -1}};
    for (const auto &c : cases) EXPECT_EQ(score::noteof(c.name), c.semis) << c.name;
}

// Seconds a module plays before it repeats: speed and tempo as set on the
// first row, every row of every pattern in the order.
double playtime(const testkit::bytes &f, const module &m)
{
    uint32_t speed = 6, tempo = 125;
    for (uint32_t ch = 0; ch < 4; ch++) {
        module::note n = m.at(f, m.order[0], 0, ch);
        // Effect 0xF carries both settings: a parameter below 32 is the speed, 32 and up the
        // tempo. The start values hold when a setting is absent.
        if (n.effect == 0xf && n.param) (n.param < 32 ? speed : tempo) = n.param;
    }
    // A row lasts speed * 2.5 / tempo seconds. The fixture above would give 3 * 64 * 5 * 2.5 / 150
    // = 16 seconds.
    return double(m.order.size()) * 64 * speed * 2.5 / tempo;
}

TEST(Music, BuiltPiecesAreModulesOfOverAMinute)
{
    for (const char *name : {"calm", "tense"}) {
        SCOPED_TRACE(name);
        testkit::bytes f = testkit::readfile(std::string(SFX_DATA) + "/" + name + ".mod");
        module m;
        readmodule(f, m);
        if (HasFatalFailure()) return;
        EXPECT_GE(playtime(f, m), 60.0);
        int32_t used = 0, looped = 0;
        for (const module::sampleinfo &s : m.samples) {
            used += s.bytes > 0;
            looped += s.looplength > 2;
        }
        EXPECT_GE(used, 5) << "bass, melody and percussion";
        EXPECT_GE(looped, 2) << "held notes";
        // A held note jumps from the end of its sample back to the loop
        // start: no bigger a step than the loop itself takes.
        size_t at = m.samplesat;
        // The samples lie end to end in header order, so at has to advance past each one, looped
        // or not, to stay on the right data.
        for (const module::sampleinfo &s : m.samples) {
            if (s.looplength > 2) {
                SCOPED_TRACE(s.name);
                // Sample bytes are signed; read as unsigned, a step from -1 to 0 would look like
                // 255.
                auto sample = [&](size_t i) { return int32_t(int8_t(f[at + i])); };
                int32_t biggest = 0;
                for (size_t i = s.loopstart + 1; i < s.loopstart + s.looplength; i++)
                    biggest = std::max(biggest, std::abs(sample(i) - sample(i - 1)));
                EXPECT_LE(std::abs(sample(s.loopstart + s.looplength - 1) - sample(s.loopstart)), biggest);
            }
            at += s.bytes;
        }
        // Every channel plays something somewhere, and every note is one the
        // period table has.
        bool played[4] = {};
        for (uint32_t p = 0; p < m.patterns; p++)
            for (uint32_t r = 0; r < 64; r++)
                for (uint32_t ch = 0; ch < 4; ch++) {
                    module::note n = m.at(f, p, r, ch);
                    if (n.instr) {
                        played[ch] = true;
                        // 856 down to 113 spans three octaves, c3 to b5, with c4 at 428.
                        EXPECT_GE(n.period, 113u);
                        EXPECT_LE(n.period, 856u);
                        EXPECT_GT(m.samples[n.instr - 1].bytes, 0u);
                    }
                }
        for (bool b : played) EXPECT_TRUE(b);

        // The paths are quoted for the shell, while the result goes to again.mod in the current
        // folder and is overwritten by the second piece.
        std::string cmd =
            std::string(SFX_EMULATOR) + " '" + MUSIC_MKMUSIC + "' '" + MUSIC_SOURCES + "/" + name + ".txt' again.mod";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(testkit::readfile("again.mod"), f) << "rebuilding gives the same bytes";
    }
}

}  // namespace
