// The game's side of the sound over a stand-in driver that records what it
// is asked: the check of sound files, where a sound is heard from, which
// channel it takes, and how the entry points behave off, silent and on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "game/sound/sound.h"
#include "tests/game/soundfixture.h"
#include "tests/testkit.h"

using soundtest::tone;

namespace {

// ---- the stand-in driver ----------------------------------------------------------

struct fakemixer {
    // The one field a test sets beforehand: false makes the driver's open call fail and give its
    // reason. The others record what the game asked for.
    bool opens = true;
    // The volumes start at -1, as 0 is a loudness the game could really ask for.
    int32_t opened = 0, loads = 0, plays = 0, volume = -1, musicvolume = -1;
    int32_t musicslot = -1;
    // A sound here has no length: its channel stays busy until the driver is told to stop it or a
    // test clears the flag, so a test decides when a sound ends.
    bool busy[SOUNDCHANNELS] = {};
    // The handle given to the play call. The load call hands out 0, 1, 2 and so on, in the order
    // of loading.
    int32_t sound[SOUNDCHANNELS] = {};
    soundplace where[SOUNDCHANNELS] = {};
    uint8_t left[SOUNDCHANNELS] = {}, right[SOUNDCHANNELS] = {};
    bool loop[SOUNDCHANNELS] = {};
} fake;

// The entries are matched to the driver's members by position, so their order must stay that of
// audiodriver. The lambdas capture nothing and keep all their state in the global fake.
const audiodriver fakedriver = {
    [](int32_t, int32_t channels, char *why, int32_t whylen) {
        EXPECT_GE(channels, 16);
        if (!fake.opens) snprintf(why, (size_t)whylen, "no such device");
        // The bool adds 1 or 0, so failed openings are not counted.
        fake.opened += fake.opens;
        return fake.opens;
    },
    [] {},
    [](const uint8_t *, int32_t) { return fake.loads++; },
    [](int32_t ch, int32_t s, int32_t v, bool loop) {
        fake.busy[ch] = true;
        fake.loop[ch] = loop;
        fake.sound[ch] = s;
        fake.volume = v;
        fake.plays++;
        return true;
    },
    [](int32_t ch, uint8_t l, uint8_t r) {
        fake.left[ch] = l;
        fake.right[ch] = r;
    },
    [](int32_t ch, int16_t a, uint8_t d) {
        fake.where[ch] = soundplace{a, d};
    },
    [](int32_t ch) { return fake.busy[ch]; },
    [](int32_t ch) { fake.busy[ch] = false; },
    [](int32_t, const uint8_t *, int32_t) { return true; },
    [](int32_t slot) { fake.musicslot = slot; },
    [] { fake.musicslot = -1; },
    [](int32_t v) { fake.musicvolume = v; },
};

// The stub lines of the error stream, by name.
std::vector<std::string> stubs(const std::string &err)
{
    std::vector<std::string> names;
    size_t at = 0;
    // The name lies between the last space before the match and the match itself: in "x initsb():
    // STUB." the match is at 8 and the space at 1, which gives the 6 letters from 2. With no space
    // before it, b is npos, b + 1 wraps to 0 and the name starts with the text.
    while ((at = err.find("(): STUB.\n", at)) != std::string::npos) {
        size_t b = err.rfind(' ', at);
        names.push_back(err.substr(b + 1, at - b - 1));
        // One step past the match, or find would return the same place for ever.
        at++;
    }
    return names;
}

// Calls the entry points in the order that the list in the SoundOff test expects. A call added or
// moved here must be added or moved there too.
void everyentrypoint()
{
    initsb();
    loadsong("");
    musicon();
    wsay("shot_pistol.wav", 4096, 255, 255);
    int32_t x = 0, y = 0;
    wsayfollow("shot_pistol.wav", 4096, 256, &x, &y, 1);
    preparesndbuf();
    musicoff();
    uninitsb();
}

// Starts the sound over the stand-in with every sound of the list present.
class SoundOn : public ::testing::Test {
protected:
    // The order counts: the switches, the sound files and the driver must all be in place before
    // initsb, which reads the files and opens the output. Its messages are captured to keep them
    // out of the test's output.
    void SetUp() override
    {
        unsetenv("TORVA_NOSOUND");
        // The byte switches sound off, so 0 means on.
        option[OPT_SOUND] = 0;
        soundtest::writeallsounds(50);
        setsounddriver(&fakedriver);
        testing::internal::CaptureStdout();
        initsb();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(soundmode(), SOUND_ON);
        setears(0, 0, 16384, 0);  // at the origin, facing east (+x)
    }
    // The channel that plays sound name, -1 if none.
    static int32_t channelof(const char *name)
    {
        // The lowest channel wins if the sound plays on several.
        for (int32_t ch = 0; ch < SOUNDCHANNELS; ch++)
            if (channelsound(ch) == soundnumber(name)) return ch;
        return -1;
    }
};

}  // namespace

TEST(SoundFile, TheCheckRefusesWhatTheMixerMustNotRead)
{
    // The damage below relies on the layout tone writes: RIFF size at 4, format chunk at 12 with
    // its length at 16, coding at 20, channels at 22, rate at 24, block size at 32, bits at 34,
    // data chunk at 36 with its size at 40, samples from 44.
    const std::vector<uint8_t> good = tone(440, 100);
    EXPECT_EQ(checkwav(good.data(), (int32_t)good.size()), nullptr);

    // A copy of the good file with four bytes replaced, lowest first. Each case thus has a single
    // fault, and the reason given must be for that one. Adding 1 to a tag changes just its first
    // letter.
    auto with = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int32_t i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
        return b;
    };
    auto field16 = [&](size_t at, uint16_t v) {
        std::vector<uint8_t> b = good;
        b[at] = (uint8_t)v;
        b[at + 1] = (uint8_t)(v >> 8);
        return b;
    };
    // A whole file, true to its header, with more samples than a sound may hold.
    std::vector<uint8_t> huge = good;
    // One 16-bit sample more than the limit, after the 44 bytes of header.
    huge.resize(44 + MAXSOUNDBYTES + 2);
    // Both sizes must follow the new length. With the old data size the header would still claim
    // only the short tone, and the limit would not be put to the test.
    for (int32_t i = 0; i < 4; i++) {
        huge[4 + i] = (uint8_t)((huge.size() - 8) >> (8 * i));
        huge[40 + i] = (uint8_t)((MAXSOUNDBYTES + 2) >> (8 * i));
    }
    // The same bytes in another order: the 12 bytes of RIFF and WAVE, the data chunk, then the 24
    // bytes of the format chunk. The length is unchanged, so the RIFF size still holds.
    std::vector<uint8_t> datafirst(good.begin(), good.begin() + 12);
    datafirst.insert(datafirst.end(), good.begin() + 36, good.end());
    datafirst.insert(datafirst.end(), good.begin() + 12, good.begin() + 36);

    const struct {
        const char *what;
        std::vector<uint8_t> file;
        // A part of the expected message, looked for with strstr, so the full wording may say
        // more.
        const char *why;
    } cases[] = {
        {"empty", {}, "too short for a WAV header"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), "truncated"},
        {"cut in the samples", std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated"},
        {"not RIFF", with(0, 0x46464952 + 1), "not a WAV file"},
        {"not WAVE", with(8, 0x45564157 + 1), "not a WAV file"},
        {"a huge RIFF size", with(4, 0xfffffff0u), "truncated"},
        {"a huge data size", with(40, 0xfffffff0u), "truncated"},
        {"samples above the limit", huge, "too large"},
        {"compressed", field16(20, 2), "not plain PCM"},
        {"three channels", field16(22, 3), "not mono or stereo"},
        {"24 bits", field16(34, 24), "not 8 or 16 bits"},
        {"no rate", with(24, 0), "sample rate"},
        {"a wrong block size", field16(32, 4), "block size"},
        {"a short format chunk", with(16, 8), "format chunk is too short"},
        {"samples before their format", datafirst, "before their format"},
        {"no samples", with(40, 0), "no samples"},
    };
    for (const auto &c : cases) {
        // For the empty file data() may be null, so the refusal has to come from the length of 0
        // before a byte is read.
        const char *why = checkwav(c.file.data(), (int32_t)c.file.size());
        ASSERT_NE(why, nullptr) << c.what;
        EXPECT_NE(strstr(why, c.why), nullptr) << c.what << ": " << why;
    }
}

TEST(SoundNames, EveryGroupFileNameFitsAnEntryAndNamesOneSound)
{
    for (int32_t i = 0; i < NUMSOUNDS; i++) {
        EXPECT_LE(strlen(soundshortnames[i]), 12u) << soundshortnames[i];
        // If two entries shared a name, the lookup could give only one number for both, and one of
        // them would fail here.
        EXPECT_EQ(soundnumber(soundnames[i]), i) << soundnames[i];
        for (int32_t j = 0; j < i; j++) {
            EXPECT_STRNE(soundshortnames[i], soundshortnames[j]);
            EXPECT_STRNE(soundnames[i], soundshortnames[j]) << "a short name that is another sound's name";
        }
    }
}

TEST(SoundPlace, AngleAndDistanceAreTakenFromTheListenersFacing)
{
    // The world's y grows southward: facing east, south is on the right.
    const struct {
        // The sound's place with the listener at the origin, then his facing as a vector 16384
        // long. Angles are degrees clockwise from that facing: a sound to the west is at 180 for a
        // listener facing east, but at 270, his left, when he faces north.
        int32_t x, y, vx, vy;
        int16_t angle;
    } cases[] = {
        {1000, 0, 16384, 0, 0},    {0, 1000, 16384, 0, 90},    {-1000, 0, 16384, 0, 180},
        {0, -1000, 16384, 0, 270}, {1000, 1000, 16384, 0, 45}, {-1000, 0, 0, -16384, 270},  // facing north
        {1000, 0, 0, -16384, 90},  {0, 0, 16384, 0, 0},
    };
    for (const auto &c : cases) {
        const soundplace p = placesound(c.x, c.y, 0, 0, c.vx, c.vy);
        EXPECT_EQ(p.angle, c.angle) << c.x << "," << c.y << " facing " << c.vx << "," << c.vy;
    }
    EXPECT_EQ(placesound(0, 0, 0, 0, 16384, 0).distance, 0);
    EXPECT_LT(placesound(1000, 0, 0, 0, 16384, 0).distance, placesound(8000, 0, 0, 0, 16384, 0).distance);
    EXPECT_EQ(placesound(SOUNDRANGE, 0, 0, 0, 16384, 0).distance, 255);
    // The difference is 4000000000 on each axis, more than an int32_t holds, so placesound must
    // subtract in a wider type to end at the farthest distance.
    EXPECT_EQ(placesound(2000000000, 2000000000, -2000000000, -2000000000, 16384, 0).distance, 255);
}

TEST(SoundChannels, AFreeChannelFirstThenTheLeastImportantIfLessThanTheNewSound)
{
    const bool allbusy[4] = {true, true, true, true}, onefree[4] = {true, true, false, true};
    const int32_t imp[4] = {50, 10, 30, 10};
    // A free channel is taken even by a sound of importance 0; the 30 still noted for channel 2
    // does not count.
    EXPECT_EQ(pickchannel(onefree, imp, 4, 0), 2);
    EXPECT_EQ(pickchannel(allbusy, imp, 4, 11), 1);   // the first of the least important
    EXPECT_EQ(pickchannel(allbusy, imp, 4, 10), -1);  // as important: the new one is dropped
    EXPECT_EQ(pickchannel(allbusy, imp, 4, 5), -1);
}

TEST(SoundOff, WithoutADriverOrWhenSwitchedOffTheEntryPointsPrintTheirLines)
{
    const std::vector<std::string> all = {"initsb",     "loadsong",      "musicon",  "wsay",
                                          "wsayfollow", "preparesndbuf", "musicoff", "uninitsb"};
    struct {
        const char *what;
        const audiodriver *driver;
        uint8_t optionbyte;
        bool variable;
    } cases[] = {
        {"no driver", nullptr, 0, false},
        {"the set-up's sound byte", &fakedriver, 1, false},
        {"TORVA_NOSOUND", &fakedriver, 0, true},
    };
    // Each case has just one cause for silence, the other two being set to allow sound, so each
    // cause must be enough alone.
    for (const auto &c : cases) {
        setsounddriver(c.driver);
        option[OPT_SOUND] = c.optionbyte;
        if (c.variable)
            setenv("TORVA_NOSOUND", "", 1);
        else
            unsetenv("TORVA_NOSOUND");
        testing::internal::CaptureStderr();
        everyentrypoint();
        // The whole lists are compared: every entry point prints its line once, in the order of
        // the calls.
        EXPECT_EQ(stubs(testing::internal::GetCapturedStderr()), all) << c.what;
        EXPECT_EQ(fake.opened, 0) << c.what;
    }
}

TEST(SoundOff, AnOutputThatWillNotOpenIsReportedOnceAndTheGameGoesOnSilently)
{
    unsetenv("TORVA_NOSOUND");
    fake.opens = false;
    setsounddriver(&fakedriver);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Only initsb may speak here. The calls after it find the output closed and must print neither
    // their stub lines nor the message again.
    everyentrypoint();
    const std::string err = testing::internal::GetCapturedStderr(), out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "Sound: no sound output (no such device); the game goes on without sound.\n");
    EXPECT_EQ(fake.plays, 0);
}

TEST_F(SoundOn, DamagedAndMissingSoundsAreRefusedByNameAndTheOthersPlay)
{
    // SetUp has already started the sound with whole files. It is stopped and the record cleared,
    // so that the counts below belong to the second start alone.
    uninitsb();
    fake = fakemixer{};
    const std::vector<uint8_t> good = tone(440, 100);
    std::vector<uint8_t> cut(good.begin(), good.end() - 100), huge = good;
    // The three low bytes of the data size make it at least 16777215, far beyond the end of the
    // file, so it is refused as truncated.
    huge[40] = huge[41] = huge[42] = 0xff;
    testkit::writefile("explosion.wav", cut);
    testkit::writefile("glass.wav", huge);
    testkit::writetext("switch.wav", "not a sound at all");
    ASSERT_EQ(unlink("warp.wav"), 0);
    // Under its group file name only: found all the same.
    ASSERT_EQ(rename("monster_wake.wav", "monwake.wav"), 0);
    testing::internal::CaptureStdout();
    initsb();
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char *line : {"Sound: explosion.wav refused: truncated", "Sound: glass.wav refused: truncated",
                             "Sound: switch.wav refused: not a WAV file", "Sound: warp.wav is missing"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " not in\n" << out;
    // Three refused and one missing; monster_wake.wav counts as loaded, though found under its
    // short name.
    EXPECT_EQ(fake.loads, NUMSOUNDS - 4);

    // The refused and the missing sound were reported at the start and stay quiet when played. An
    // unknown name is reported at its first use only, hence one line for two calls.
    testing::internal::CaptureStdout();
    wsay("explosion.wav", 4096, 255, 255);
    wsay("warp.wav", 4096, 255, 255);
    wsay("no_such.wav", 4096, 255, 255);
    wsay("no_such.wav", 4096, 255, 255);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound: no sound is named no_such.wav.\n");
    EXPECT_EQ(fake.plays, 0);
    wsay("monster_wake.wav", 4096, 255, 255);
    EXPECT_EQ(fake.plays, 1);
    wsay("shot_pistol.wav", 4096, 255, 128);
    EXPECT_EQ(fake.plays, 2);
    const int32_t ch = channelof("shot_pistol.wav");
    ASSERT_GE(ch, 0);
    EXPECT_EQ(fake.left[ch], 255);
    EXPECT_EQ(fake.right[ch], 128);
}

TEST_F(SoundOn, WhenChannelsRunOutTheListenersOwnSoundTakesTheFarthestOnesChannel)
{
    // Every channel busy with a monster's shot, each farther east than the
    // one before.
    int32_t xs[SOUNDCHANNELS], y = 0;
    // Each sound gets a variable of its own, as wsayfollow takes the place by address.
    for (int32_t i = 0; i < SOUNDCHANNELS; i++) {
        xs[i] = 2000 + 1000 * i;
        wsayfollow("monster_shot.wav", 4096, 256, &xs[i], &y, 0);
    }
    ASSERT_EQ(fake.plays, SOUNDCHANNELS);
    int32_t farthest = -1;
    // The farthest is found from the distances the driver was given, not from the order of the
    // calls, so the test does not assume which channel each shot took.
    for (int32_t ch = 0; ch < SOUNDCHANNELS; ch++)
        if (farthest < 0 || fake.where[ch].distance > fake.where[farthest].distance) farthest = ch;

    // The player's own shot (heard where he stands) and his pain.
    int32_t here = 0;
    wsayfollow("shot_pistol.wav", 4096, 256, &here, &here, 0);
    EXPECT_EQ(channelof("shot_pistol.wav"), farthest);
    wsay("player_pain.wav", 4096, 255, 255);
    EXPECT_GE(channelof("player_pain.wav"), 0);

    // A distant sound now finds no channel it may take; a nearer one takes
    // the farthest left.
    int32_t far = SOUNDRANGE - 10, near = 1500;
    const int32_t before = fake.plays;
    wsayfollow("explosion.wav", 4096, 256, &far, &y, 0);
    EXPECT_EQ(fake.plays, before);
    EXPECT_EQ(channelof("explosion.wav"), -1);
    wsayfollow("explosion.wav", 4096, 256, &near, &y, 0);
    EXPECT_GE(channelof("explosion.wav"), 0);
    EXPECT_NE(channelof("shot_pistol.wav"), -1);
    EXPECT_NE(channelof("player_pain.wav"), -1);
}

TEST_F(SoundOn, AFollowingSoundMovesWithItsThingAndEverySoundTurnsWithTheListener)
{
    // The last argument of wsayfollow is the difference: with 1 the place is read again through
    // the pointers at each setears, so they must stay valid while the sound plays; with 0 the
    // place at the start is kept.
    int32_t mx = 4000, my = 0, sx = 4000, sy = 0;
    wsayfollow("monster_wake.wav", 4096, 256, &mx, &my, 1);
    wsayfollow("door_open.wav", 4096, 256, &sx, &sy, 0);
    const int32_t m = channelof("monster_wake.wav"), d = channelof("door_open.wav");
    ASSERT_GE(m, 0);
    ASSERT_GE(d, 0);
    EXPECT_EQ(fake.where[m].angle, 0);

    // The monster walks to the south (the right); the door stays.
    mx = 0;
    my = 4000;
    sx = 0;
    sy = 4000;
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.where[m].angle, 90);
    // The door's variables moved as well, and its angle of 0 shows that they are not read again.
    EXPECT_EQ(fake.where[d].angle, 0);

    // The listener turns to face south: the monster is ahead, the door (east
    // of him) on his left; walking away north, the monster fades.
    setears(0, 0, 0, 16384);
    EXPECT_EQ(fake.where[m].angle, 0);
    EXPECT_EQ(fake.where[d].angle, 270);
    const uint8_t near = fake.where[m].distance;
    setears(0, -8000, 0, 16384);
    EXPECT_GT(fake.where[m].distance, near);

    // A sound that ended is no longer moved.
    fake.busy[m] = false;
    // Values setears would not work out itself: had it still placed this channel, the angle would
    // be 90 again.
    fake.where[m] = soundplace{123, 45};
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.where[m].angle, 123);
}

TEST_F(SoundOn, TheSetUpsLoudnessesScaleTheSoundsAndTheMusic)
{
    // Full loudness: the mixer's 128; a quarter: 32.
    wsay("switch.wav", 4096, 255, 255);
    EXPECT_EQ(fake.volume, 128);
    uninitsb();
    // The set-up byte holds what is taken off full loudness, so 0 is loudest. Here 64 is left,
    // which the mixer gets as 32, and 128 for the music, which it gets as 64.
    option[OPT_SOUNDVOLUME] = VOLUMEMAX - 64;
    option[OPT_MUSICVOLUME] = VOLUMEMAX - 128;
    testing::internal::CaptureStdout();
    initsb();
    testing::internal::GetCapturedStdout();
    int32_t here = 0;
    wsay("switch.wav", 4096, 255, 255);
    EXPECT_EQ(fake.volume, 32);
    wsayfollow("switch.wav", 4096, 128, &here, &here, 0);  // half of it, as the call asks
    EXPECT_EQ(fake.volume, 16);

    testkit::writetext("calm.xm", "a module");  // the driver takes anything
    loadsong("");
    musicon();
    EXPECT_EQ(fake.musicslot, 0);
    EXPECT_EQ(fake.musicvolume, 64);
    musicoff();
    EXPECT_EQ(fake.musicslot, -1);

    // The player's percentages (the options file) on top, the music's at
    // once: half of each.
    setvolumes(50, 50);
    // 64 halved, with no new musicon. A sound effect takes the new percentage at its next start:
    // 32 becomes 16.
    EXPECT_EQ(fake.musicvolume, 32);
    wsay("switch.wav", 4096, 255, 255);
    EXPECT_EQ(fake.volume, 16);
    setvolumes(100, 100);
}

TEST_F(SoundOn, ALoopPlaysWhileItsEventGoesOnAndEndsSoonAfterOrWhenTheDoorRests)
{
    // A revolving door: renewed every tick, one loop; left alone, it ends.
    int32_t px = 3000, py = 0;
    // The address of key stands for the event: a call with the same key renews the running loop
    // instead of starting another.
    int16_t key = 0;
    lockclock = 300;
    for (int32_t t = 0; t < 10; t++) {
        soundloop("door_revolve.wav", 256, &px, &py, &key);
        lockclock += 3;
        setears(0, 0, 16384, 0);
    }
    EXPECT_EQ(fake.plays, 1);
    const int32_t ch = channelof("door_revolve.wav");
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(fake.loop[ch]);
    // The last renewal was at clock 327 and the clock then went to 330. After these three ticks it
    // is 339, 12 past the renewal, and the loop must still play; after three more it is 348, 21
    // past, and it must have ended.
    for (int32_t t = 0; t < 3; t++) lockclock += 3, setears(0, 0, 16384, 0);
    EXPECT_TRUE(fake.busy[ch]) << "ended while its event may still go on";
    for (int32_t t = 0; t < 3; t++) lockclock += 3, setears(0, 0, 16384, 0);
    EXPECT_FALSE(fake.busy[ch]) << "still playing long after its event stopped";

    // A lift hums while its floor moves and knocks once at rest; a ceiling
    // door hums its own sound; other animations make none.
    numsectors = 2;
    sector[0].lotag = 7;
    sector[1].lotag = 6;
    sector[0].wallptr = sector[1].wallptr = 0;
    int32_t notaplane = 0;
    // The second call stands for the next tick of the same movement and must only renew the hum.
    // With the revolving door and the ceiling door that makes three plays.
    soundanimating(&sector[0].floorz);
    soundanimating(&sector[0].floorz);
    soundanimating(&sector[1].ceilingz);
    soundanimating(&notaplane);
    soundplanestops(&notaplane);
    const int32_t lift = channelof("elevator.wav");
    ASSERT_GE(lift, 0);
    EXPECT_TRUE(fake.loop[lift]);
    EXPECT_GE(channelof("door_move.wav"), 0);
    EXPECT_EQ(fake.plays, 3);
    soundplanestops(&sector[0].floorz);
    EXPECT_EQ(channelof("elevator.wav"), -1);
    const int32_t knock = channelof("door_stop.wav");
    ASSERT_GE(knock, 0);
    EXPECT_FALSE(fake.loop[knock]);
}

TEST_F(SoundOn, TheBoardsMusicTurnsTenseWhileAMonsterHuntsNearAndCalmsDownLater)
{
    testkit::writetext("calm.mod", "the calm piece");  // the driver takes anything
    testkit::writetext("tense.xm", "the tense piece");
    loadsong("");
    musicon();
    EXPECT_EQ(fake.musicslot, 0);

    // The lists must be set up before insertsprite can take a sprite from them.
    initspritelists();
    lockclock = 1000;
    const int16_t far = insertsprite(0, STAT_MONSTER);
    sprite[far].x = SOUNDRANGE;
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.musicslot, 0) << "a monster out of reach is no fight";
    const int16_t near = insertsprite(0, STAT_MONSTER);
    sprite[near].x = 3000;
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.musicslot, 1);
    // The monster was last near at clock 1000. At 1600 the tense piece, slot 1, must still play,
    // and at 2200 the calm one, slot 0, must be back, so the wait lies between 600 and 1200.
    deletesprite(near);
    lockclock += 600;
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.musicslot, 1) << "calmed down too soon";
    lockclock += 600;
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.musicslot, 0);

    // A song asked for by name plays alone.
    loadsong("calm");
    musicon();
    // As near as this, a monster would turn the board's own music tense; a song loaded by name has
    // to stay in slot 0.
    sprite[insertsprite(0, STAT_MONSTER)].x = 100;
    setears(0, 0, 16384, 0);
    EXPECT_EQ(fake.musicslot, 0);
}
