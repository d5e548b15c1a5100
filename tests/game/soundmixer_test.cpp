// The sound through SDL_mixer into SDL's disk audio driver, which writes the
// mix to a file as it plays: what is heard, on which side, how loud, and
// that a game with sound plays the same game as one without.
//
// The mix is 16-bit stereo at SOUNDRATE. The writer runs on its own thread,
// so a moment of the game is marked by how far the file had grown then; the
// writer's buffering only puts the mark early, never late.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "game/sound/sound.h"
#include "tests/game/actors_fixture.h"
#include "tests/game/hashgame.h"
#include "tests/game/soundfixture.h"
#include "tests/testkit.h"

namespace {

constexpr int32_t FRAMEBYTES = 4;  // a stereo frame of two 16-bit samples
constexpr int32_t SLACK = 16384;   // what the writer may hold back, in bytes
constexpr int32_t SOUNDMS = 120;   // each fixture sound's length
constexpr int32_t HEARD = SLACK + 3 * 4096 + 2 * SOUNDRATE * FRAMEBYTES * SOUNDMS / 1000;

void waitms(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The mix file and what is in it.
struct mix {
    std::string name;
    int64_t size() const
    {
        struct stat st;
        return stat(name.c_str(), &st) == 0 ? (int64_t)st.st_size : 0;
    }
    // Frames [from, to) of the file, as bytes offsets, each as (left, right).
    std::vector<int16_t> samples(int64_t from, int64_t to) const
    {
        const std::vector<uint8_t> b = testkit::readfile(name);
        from = std::max<int64_t>(0, from) & ~3;
        to = std::min<int64_t>((int64_t)b.size(), to) & ~3;
        std::vector<int16_t> s;
        for (int64_t i = from; i + 1 < to; i += 2) s.push_back((int16_t)(b[(size_t)i] | b[(size_t)i + 1] << 8));
        return s;
    }
};

// The strength of a tone of hz in interleaved stereo samples (Goertzel,
// both sides together), per frame.
double strength(const std::vector<int16_t> &s, double hz)
{
    const double w = 2 * M_PI * hz / SOUNDRATE, c = 2 * std::cos(w);
    double a = 0, b = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const double x = (double)s[i] + s[i + 1], n = x + c * a - b;
        b = a;
        a = n;
    }
    const size_t frames = std::max<size_t>(1, s.size() / 2);
    return std::sqrt(std::max(0.0, a * a + b * b - c * a * b)) / (double)frames;
}

double loudness(const std::vector<int16_t> &s, int32_t side)
{
    double sum = 0;
    for (size_t i = (size_t)side; i < s.size(); i += 2) sum += std::abs((double)s[i]);
    return sum;
}

bool silent(const std::vector<int16_t> &s)
{
    for (int16_t v : s)
        if (v != 0) return false;
    return true;
}

double tonehz(const char *name) { return 300 + 20 * soundnumber(name); }

// Sound on, into the mix file of the test's own folder.
void startmixer(mix &m, int32_t ms = SOUNDMS)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    m.name = std::string(here) + "/mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", m.name.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    unsetenv("TORVA_NOSOUND");
    option[OPT_SOUND] = 0;
    soundtest::writeallsounds(ms);
    setsounddriver(sdlaudio());
    testing::internal::CaptureStdout();
    initsb();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(soundmode(), SOUND_ON) << out;
}

// The small world of the actor tests, with a doorway east of
// the player: his room, a closed ceiling door (lotag 6), a room beyond.
class HeardGame : public actortest::World {
protected:
    mix m;
    int16_t a = -1, door = -1;
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        World::SetUp();
        ASSERT_EQ(chdir(here), 0);  // the mix and the sounds go into the test's own folder
        sectortype d{};
        d.lotag = 6;
        a = room(0, 0, 1024, 1024, -8192, 0);
        door = room(1024, 0, 1280, 1024, 0, 0, &d);
        room(1280, 0, 2304, 1024, -8192, 0);
        ASSERT_GT(bb::link(), 0);
        placeplayer(0, 512, 512, -6144, a, 0);  // facing the door
        startmixer(m);
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override { uninitsb(); }

    // One tick as the game runs it for this player, and the frame after.
    void tick(uint16_t bits)
    {
        _sync[0] = input{0, 0, 0, 0, bits};
        processinput(0);
        checktouchsprite(0, cursectnum[0]);
        doanimations();
        lockclock += 3;
        setears(posx[0], posy[0], sinof(ang[0] + 512), sinof(ang[0]));
    }
    void idle(int32_t ticks)
    {
        for (int32_t t = 0; t < ticks; t++) {
            tick(0);
            waitms(10);
        }
    }
};

}  // namespace

TEST_F(HeardGame, AShotADoorAndAPickupAreHeardWhenTheyHappenAndNotBefore)
{
    idle(60);
    struct event {
        const char *what, *sound;
        int64_t mark;
    } events[] = {{"fire", "shot_pistol.wav", 0}, {"use", "door_open.wav", 0}, {"pickup", "pickup_health.wav", 0}};

    events[0].mark = m.size();
    tick((uint16_t)(FIREBIT | 1 << GUNSHIFT));
    tick(1 << GUNSHIFT);
    idle(40);

    events[1].mark = m.size();
    tick(USEBIT);
    tick(0);
    idle(40);

    spritetype f = fields(PIC_SMALLHEALTH, 0, 32);
    add(posx[0], posy[0], -4096, a, STAT_PLACED, f);
    health[0] = 50;
    events[2].mark = m.size();
    tick(0);
    idle(40);
    EXPECT_EQ(health[0], 55) << "the pickup was not taken";
    EXPECT_LT(sector[door].ceilingz, 0) << "the door did not open";

    ASSERT_GT(events[0].mark, 4 * SLACK) << "the mixer wrote too little before the first event";
    EXPECT_TRUE(silent(m.samples(0, events[0].mark - SLACK))) << "sound before anything happened";
    for (const event &e : events) {
        const double hz = tonehz(e.sound);
        const double before = strength(m.samples(e.mark - 4 * SLACK, e.mark), hz);
        const double after = strength(m.samples(e.mark, e.mark + HEARD), hz);
        // Before, only the edges of other sounds' tones reach its pitch.
        EXPECT_GT(after, 100.0) << e.what << ": " << e.sound << " not heard";
        EXPECT_LT(before * 10, after) << e.what << ": its sound before it happened";
    }
}

class Mixer : public ::testing::Test {
protected:
    mix m;
    void SetUp() override
    {
        startmixer(m, 300);
        ASSERT_FALSE(HasFatalFailure());
        setears(0, 0, 16384, 0);  // facing east
    }
    void TearDown() override { uninitsb(); }
    // What sound name made at (x, y) puts into the mix.
    std::vector<int16_t> play(const char *name, int32_t x, int32_t y, uint8_t follow = 0)
    {
        waitms(100);
        const int64_t mark = m.size();
        wsayfollow(name, 4096, 256, &x, &y, follow);
        waitms(500);
        return m.samples(mark, mark + HEARD + 2 * SOUNDRATE * FRAMEBYTES * 200 / 1000);
    }
};

TEST_F(Mixer, ASoundOnTheLeftIsLouderInTheLeftChannelAndOnTheRightInTheRight)
{
    // Facing east, north (y smaller) is on the left.
    const std::vector<int16_t> left = play("monster_wake.wav", 0, -3000), right = play("monster_wake.wav", 0, 3000);
    EXPECT_GT(loudness(left, 0), 1.5 * loudness(left, 1));
    EXPECT_GT(loudness(right, 1), 1.5 * loudness(right, 0));
}

TEST_F(Mixer, TheSameSoundFarAwayIsQuieterThanNear)
{
    const std::vector<int16_t> near = play("explosion.wav", 2000, 0), far = play("explosion.wav", 24000, 0);
    const double n = loudness(near, 0) + loudness(near, 1), f = loudness(far, 0) + loudness(far, 1);
    EXPECT_GT(f, 0.0) << "a sound within hearing must still be heard";
    EXPECT_GT(n, 2 * f);
}

TEST_F(Mixer, TooManySoundsAtOnceDropTheLeastImportant)
{
    // Every channel busy with a distant monster's shot.
    int32_t xs[SOUNDCHANNELS], y = 0;
    for (int32_t i = 0; i < SOUNDCHANNELS; i++) {
        xs[i] = 12000 + 200 * i;
        wsayfollow("monster_shot.wav", 4096, 256, &xs[i], &y, 0);
    }
    const int64_t mark = m.size();
    int32_t here = 0, farther = 20000;
    wsay("player_pain.wav", 4096, 255, 255);                     // the player's own: takes a channel
    wsayfollow("creature_die.wav", 4096, 256, &farther, &y, 0);  // farther than all: dropped
    waitms(500);
    (void)here;
    const std::vector<int16_t> s = m.samples(mark, mark + HEARD);
    EXPECT_GT(strength(s, tonehz("player_pain.wav")), 100.0);
    EXPECT_LT(strength(s, tonehz("creature_die.wav")), 1.0);
    EXPECT_GT(strength(s, tonehz("monster_shot.wav")), 1.0) << "the other shots must still play";
}

// The scripted game of the cross-build hash, shorter: the same hash with
// the mixer playing its sounds as without sound at all. A game leaves the
// globals changed, so the game without sound runs in a child process of
// its own, forked before the mixer starts.
TEST(SoundAndGame, AScriptedGameEndsInTheSameStateWithSoundOnAndOff)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    auto game = [&] {
        EXPECT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        EXPECT_EQ(loadpics("tiles000.art"), 0);
        hashgameseen seen;
        const uint32_t h = hashgame(3000, HASHGAMESEED, HASHGAMEPLAYERS, &seen);
        EXPECT_EQ(chdir(here), 0);
        return h;
    };

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        setsounddriver(nullptr);
        freopen("/dev/null", "w", stderr);  // the entry points' lines
        initsb();
        const uint32_t h = game();
        _exit(write(fds[1], &h, sizeof h) == (ssize_t)sizeof h ? 0 : 1);
    }
    close(fds[1]);
    uint32_t off = 0;
    ASSERT_EQ(read(fds[0], &off, sizeof off), (ssize_t)sizeof off);
    close(fds[0]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    mix m;
    startmixer(m, 60);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t before = soundsstarted();
    const uint32_t on = game();
    EXPECT_GT(soundsstarted() - before, 50) << "the game made hardly a sound";
    EXPECT_EQ(on, off);
    uninitsb();
}
