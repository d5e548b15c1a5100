// The episode on boards built in code: the order file, the sprites each
// skill keeps, an exit that ends the board at the end of its tick, the
// board's figures, the way from the figures to the next board or the end,
// and a save taken on the second board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/actors/actors.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "tests/game/tagboard.h"
#include "tests/testkit.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

using namespace tagboard;

TEST(EpisodeFile, OneBoardALineAndNothingElse)
{
    const std::string longest = std::string(EPISODENAMESIZ - 5, 'b') + ".map";
    const std::string many = [] {
        std::string s;
        for (int32_t i = 0; i <= MAXEPISODEBOARDS; i++) s += "b" + std::to_string(i) + ".map\n";
        return s;
    }();
    const struct {
        const char *what;
        std::string text;
        int32_t cnt;  // -1: refused
        const char *first, *last;
    } cases[] = {
        {"comments, blanks, spaces, CRLF", "# the order\n\n  one.map  # first\r\n\ttwo.map\r\n#end\n", 2, "one.map",
         "two.map"},
        {"no newline at the end", "one.map", 1, "one.map", "one.map"},
        {"a name as long as a board name", longest + "\n", 1, longest.c_str(), longest.c_str()},
        {"a name longer than that", longest + "x\nok.map\n", -1, "", ""},
        {"more boards than the list holds", many, -1, "", ""},
        {"comments only", "# nothing\n\n", -1, "", ""},
    };
    testkit::scratchdir dir;
    dir.enter();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writetext("list.txt", c.text);
        EXPECT_EQ(loadepisode("list.txt"), c.cnt);
        EXPECT_EQ(episodecnt, c.cnt < 0 ? 0 : c.cnt);
        if (c.cnt <= 0) continue;
        EXPECT_STREQ(episodeboards[0], c.first);
        EXPECT_STREQ(episodeboards[c.cnt - 1], c.last);
    }
    EXPECT_EQ(loadepisode("missing.txt"), -1);
    testkit::writetext("list.txt", "one.map\nTwo.map\n");
    ASSERT_EQ(loadepisode("list.txt"), 2);
    EXPECT_EQ(episodeindex("two.MAP"), 1);
    EXPECT_EQ(episodeindex("three.map"), -1);
}

// The command line's skill, and everything else left as it was.
TEST(EpisodeFile, TheSkillOptionIsTakenOutOfTheCommandLine)
{
    const struct {
        std::vector<std::string> args;
        const char *error;  // a part of the message, or nullptr
        int16_t skill;
        std::vector<std::string> left;
    } cases[] = {
        {{"q", "-skill", "3", "room.map"}, nullptr, 3, {"q", "room.map"}},
        {{"q", "room.map", "-SKILL", "1"}, nullptr, 1, {"q", "room.map"}},
        {{"q", "room.map"}, nullptr, 2, {"q", "room.map"}},
        {{"q", "-skill", "4"}, "1 (easy)", 2, {"q", "-skill", "4"}},
        {{"q", "-skill", "22"}, "1 (easy)", 2, {"q", "-skill", "22"}},
        {{"q", "-skill"}, "needs a skill", 2, {"q", "-skill"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] + " " + c.args.back() : "");
        std::vector<std::string> store = c.args;
        std::vector<char *> argv;
        for (std::string &a : store) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = (int)c.args.size();
        int16_t s = 2;
        const char *why = skillargs(&argc, argv.data(), &s);
        if (c.error) {
            ASSERT_NE(why, nullptr);
            EXPECT_NE(std::string(why).find(c.error), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, nullptr) << why;
        }
        EXPECT_EQ(s, c.skill);
        ASSERT_EQ(argc, (int)c.left.size());
        for (int i = 0; i < argc; i++) EXPECT_EQ(argv[(size_t)i], c.left[(size_t)i]);
    }
}

// A board of a hall (the start), a secret alcove east of it and a second
// secret south of the hall; the exit is the alcove's east wall (or a sprite
// there). Three monsters stand in the hall.
class Episode : public ::testing::Test {
protected:
    static constexpr int32_t EXITX = 3072;  // the alcove's east wall

    void SetUp() override
    {
        // Sprite heights (neartag finds a switch sprite by them) come from
        // the build's art.
        ASSERT_EQ(chdir(QUELBRIN_DATA_DIR), 0);
        loadtables();
        static const int32_t art = loadpics("tiles000.art");
        ASSERT_EQ(art, 0);
        scratch.enter();
        initcache((intptr_t)cachemem.data(), (int32_t)cachemem.size());
        numplayers = 1;
        connecthead = myconnectindex = 0;
        connectpoint2[0] = -1;
        option[OPT_NETWORK] = 0;
        skill = DEFAULTSKILL;
        episodecnt = 0;
        episodeplace = -1;
    }

    // Saves the board as `name`: the exit a wall (lotag 9) or a sprite
    // (lotag 6); `cstats` adds one sprite for each, to tell the skills.
    void saveboard(const char *name, bool wallexit = true, const std::vector<int16_t> &cstats = {})
    {
        bb::clear();
        const sectortype secret = tagged(SECTOR_SECRET);
        ASSERT_EQ(bb::addsector({rect(0, 0, 2048, 1024)}, -16384, 0), 0);
        ASSERT_EQ(bb::addsector({rect(2048, 0, EXITX, 1024)}, -16384, 0, &secret), 1);
        ASSERT_EQ(bb::addsector({rect(0, 1024, 2048, 2048)}, -16384, 0, &secret), 2);
        ASSERT_EQ(bb::link(), 4);
        if (wallexit) {
            const int32_t w = bb::wallat(1, 0, 1);  // (EXITX, 0) to (EXITX, 1024)
            ASSERT_GE(w, 0);
            wall[w].lotag = WALL_EXIT;
            wall[w].overpicnum = PIC_SWITCHA;
        } else {
            spritetype sw{};
            sw.picnum = PIC_SWITCHA;
            sw.lotag = SPRITE_EXIT;
            sw.cstat = CSTAT_SPRITE_WALL;
            sw.xrepeat = sw.yrepeat = 16;
            ASSERT_GE(bb::addsprite(EXITX - 8, 512, -8192, 1, STAT_PLACED, &sw), 0);
        }
        for (int32_t k = 0; k < 3; k++) {
            spritetype m{};
            m.picnum = PIC_MONSTER;
            m.xrepeat = m.yrepeat = 40;
            ASSERT_GE(bb::addsprite(256 + 512 * k, 256, 0, 0, STAT_PLACED, &m), 0);
        }
        for (int16_t c : cstats) {
            spritetype s{};
            s.picnum = PIC_SMALLHEALTH;
            s.cstat = c;
            s.xrepeat = s.yrepeat = 32;
            ASSERT_GE(bb::addsprite(1024, 1536, 0, 2, STAT_PLACED, &s), 0);
        }
        int32_t x = 512, y = 512, z = -8192;
        int16_t a = 0, start = 0;
        ASSERT_EQ(::saveboard(name, &x, &y, &z, &a, &start), 0);
    }

    // The game as it starts a board of the episode or one alone.
    void start(const char *name, int16_t place)
    {
        snprintf(boardfilename, sizeof boardfilename, "%s", name);
        episodeplace = place;
        prepareboard(boardfilename);
        initplayersprite(0);
        nummoves = 0;
    }

    void tick(input in = input{})
    {
        ffsync[0] = in;
        movethings();
        domovethings();
    }
    static input pressing(uint16_t bits)
    {
        input in{};
        in.bits = bits;
        return in;
    }
    // The player stands in front of the exit, facing it.
    static void tothexit()
    {
        posx[0] = EXITX - 256;
        posy[0] = 512;
        ang[0] = 0;
        cursectnum[0] = 1;
    }

    static int32_t onboard()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < MAXSPRITES; i++) n += sprite[i].statnum < MAXSTATUS;
        return n;
    }

    testkit::scratchdir scratch;
    std::vector<uint8_t> cachemem = std::vector<uint8_t>(4 << 20);
};

TEST_F(Episode, EachSkillKeepsTheSpritesMeantForIt)
{
    const int16_t N1 = CSTAT_SPRITE_NOTSKILL1, N2 = CSTAT_SPRITE_NOTSKILL2, N3 = CSTAT_SPRITE_NOTSKILL3;
    // Sprite k's flags, and whether it is there at skill 1, 2, 3.
    const struct {
        int16_t cstat;
        bool at[3];
    } rows[] = {
        {0, {true, true, true}},
        {N1, {false, true, true}},
        {(int16_t)(N2 | N3), {true, false, false}},
        {(int16_t)(N1 | N3), {false, true, false}},
        {(int16_t)(N1 | N2 | CSTAT_SPRITE_BLOCK), {false, false, true}},
        {(int16_t)(N1 | N2 | N3), {false, false, false}},
    };
    std::vector<int16_t> cstats;
    for (const auto &r : rows) cstats.push_back(r.cstat);
    saveboard("skills.map", true, cstats);
    for (int16_t s = SKILLEASY; s <= SKILLHARD; s++) {
        SCOPED_TRACE(s);
        skill = s;
        start("skills.map", -1);
        std::vector<bool> there(std::size(rows), false);
        int32_t pickups = 0;
        for (int32_t i = 0; i < MAXSPRITES; i++) {
            if (sprite[i].statnum >= MAXSTATUS || sprite[i].picnum != PIC_SMALLHEALTH) continue;
            pickups++;
            for (size_t k = 0; k < std::size(rows); k++)
                if (sprite[i].cstat == rows[k].cstat) there[k] = true;
        }
        int32_t want = 0;
        for (size_t k = 0; k < std::size(rows); k++) {
            EXPECT_EQ(there[k], rows[k].at[s - 1]) << "sprite " << k;
            want += rows[k].at[s - 1];
        }
        EXPECT_EQ(pickups, want);
        EXPECT_EQ(figures.monsters, 3);  // the monsters carry no skill bits
    }
}

// Using the exit ends the board when the tick is over; from then on the
// world stands still and the figures say what the board was.
TEST_F(Episode, AnExitEndsTheBoardAtTheEndOfItsTick)
{
    for (bool wallexit : {true, false}) {
        SCOPED_TRACE(wallexit ? "wall" : "sprite");
        saveboard("a.map", wallexit);
        start("a.map", -1);
        EXPECT_EQ(figures.monsters, 3);
        EXPECT_EQ(figures.secrets, 2);
        for (int32_t t = 0; t < 20; t++) tick();
        tothexit();
        tick(pressing(USEBIT));
        ASSERT_EQ(boardstate, BOARD_FIGURES);
        EXPECT_EQ(figures.clock, lockclock);
        EXPECT_EQ(figures.clock, 21 * 3);
        if (wallexit) {
            EXPECT_EQ(wall[bb::wallat(1, 0, 1)].overpicnum, PIC_SWITCHAON);
        }

        // Nobody moves any more, nothing counts.
        const int32_t x = posx[0], clock = figures.clock;
        input walk{};
        walk.fvel = -100;
        for (int32_t t = 0; t < 10; t++) tick(walk);
        EXPECT_EQ(posx[0], x);
        EXPECT_EQ(figures.clock, clock);
        EXPECT_EQ(boardstate, BOARD_FIGURES);
    }
}

TEST_F(Episode, TheFiguresCountKillsAndEverySecretOnce)
{
    saveboard("a.map");
    start("a.map", -1);
    // In and out of the alcove twice, and into the south one: two secrets.
    for (int32_t pass = 0; pass < 2; pass++) {
        posx[0] = 2560, cursectnum[0] = 1;
        tick();
        posx[0] = 512, cursectnum[0] = 0;
        tick();
    }
    EXPECT_EQ(currentfigures().secretsfound, 1);
    posy[0] = 1536, cursectnum[0] = 2;
    tick();
    EXPECT_EQ(currentfigures().secretsfound, 2);

    int32_t killed = 0;
    for (int32_t i = 0; i < MAXSPRITES && killed < 2; i++)
        if (sprite[i].statnum < MAXSTATUS && sprite[i].picnum == PIC_MONSTER) killmonster((int16_t)i), killed++;
    ASSERT_EQ(killed, 2);
    tothexit();
    tick(pressing(USEBIT));
    ASSERT_EQ(boardstate, BOARD_FIGURES);
    EXPECT_EQ(figures.kills, 2);
    EXPECT_EQ(figures.monsters, 3);
    EXPECT_EQ(figures.secretsfound, 2);
    EXPECT_EQ(figures.secrets, 2);
}

// From the figures a fresh press of use or fire, once they have shown a
// moment, leads on: to the next board of the episode, fresh, or after the
// last board and a board played alone to the end.
TEST_F(Episode, TheFiguresLeadToTheNextBoardOrTheEnd)
{
    saveboard("a.map");
    saveboard("b.map", false);
    testkit::writetext("episode.txt", "a.map\nb.map\n");
    ASSERT_EQ(loadepisode("episode.txt"), 2);

    start("a.map", 0);
    numbombs[0] = 5;
    health[0] = 40;
    tothexit();
    tick(pressing(USEBIT));
    ASSERT_EQ(boardstate, BOARD_FIGURES);
    // The use button still held, then pressed again too soon: nothing.
    for (int32_t t = 1; t < FIGURESMINTICKS; t++) tick(pressing(t < 5 || t > 20 ? USEBIT : 0));
    EXPECT_EQ(boardstate, BOARD_FIGURES);
    tick(pressing(USEBIT));  // the moment is over, but the button was held before
    EXPECT_EQ(boardstate, BOARD_FIGURES);
    tick();
    tick(pressing(FIREBIT));
    ASSERT_EQ(boardstate, BOARD_PLAYING);
    EXPECT_STREQ(boardfilename, "b.map");
    EXPECT_EQ(episodeplace, 1);
    EXPECT_EQ(numbombs[0], 0);
    EXPECT_EQ(health[0], 100);
    EXPECT_EQ(posx[0], 512);
    EXPECT_EQ(lockclock, 0);
    EXPECT_EQ(figures.secretsfound, 0);
    EXPECT_GE(playersprite[0], 0);
    EXPECT_EQ(sprite[playersprite[0]].statnum, STAT_PLAYER);

    // b is the last board.
    tothexit();
    tick(pressing(USEBIT));
    for (int32_t t = 0; t < FIGURESMINTICKS; t++) tick();
    tick(pressing(USEBIT));
    EXPECT_EQ(boardstate, BOARD_END);
    for (int32_t t = 0; t < 50; t++) tick(pressing((uint16_t)(t & 1 ? USEBIT : 0)));
    EXPECT_EQ(boardstate, BOARD_END);

    // a alone: its exit ends the game too. (The use button held above is
    // let go first.)
    start("a.map", -1);
    tick();
    tothexit();
    tick(pressing(USEBIT));
    for (int32_t t = 0; t < FIGURESMINTICKS; t++) tick();
    tick(pressing(FIREBIT));
    EXPECT_EQ(boardstate, BOARD_END);
    EXPECT_STREQ(boardfilename, "a.map");
}

// A board may come twice in the order: its place, not its name, says what
// comes next.
TEST_F(Episode, ABoardTwiceInTheOrderIsPlayedTwice)
{
    saveboard("a.map");
    testkit::writetext("episode.txt", "a.map\na.map\n");
    ASSERT_EQ(loadepisode("episode.txt"), 2);
    start("a.map", 0);
    for (int16_t place : {1, -1}) {
        tick();
        tothexit();
        tick(pressing(USEBIT));
        for (int32_t t = 0; t < FIGURESMINTICKS; t++) tick();
        tick(pressing(USEBIT));
        if (place >= 0) {
            EXPECT_EQ(boardstate, BOARD_PLAYING);
            EXPECT_EQ(episodeplace, place);
        } else {
            EXPECT_EQ(boardstate, BOARD_END);
        }
    }
}

// A network game goes on by itself: every machine counts the same ticks.
TEST_F(Episode, ANetworkGameMovesOnAfterItsTicks)
{
    saveboard("a.map");
    saveboard("b.map");
    testkit::writetext("episode.txt", "a.map\nb.map\n");
    ASSERT_EQ(loadepisode("episode.txt"), 2);
    start("a.map", 0);
    option[OPT_NETWORK] = 1;
    tothexit();
    tick(pressing(USEBIT));
    int32_t t = 0;
    while (boardstate == BOARD_FIGURES && t < 2 * FIGURESNETTICKS) tick(), t++;
    option[OPT_NETWORK] = 0;
    EXPECT_EQ(t, FIGURESNETTICKS);
    EXPECT_STREQ(boardfilename, "b.map");
}

// New game: the episode's first board from its start, at the skill asked
// for, whatever was played before.
TEST_F(Episode, ANewGameStartsTheEpisodeAtItsSkill)
{
    std::vector<int16_t> hardonly = {(int16_t)(CSTAT_SPRITE_NOTSKILL1 | CSTAT_SPRITE_NOTSKILL2)};
    saveboard("a.map", true, hardonly);
    saveboard("b.map");
    testkit::writetext("episode.txt", "a.map\nb.map\n");
    start("b.map", -1);
    tothexit();
    tick(pressing(USEBIT));
    ASSERT_EQ(boardstate, BOARD_FIGURES);

    for (int16_t s : {SKILLHARD, SKILLEASY}) {
        newgame(s);
        EXPECT_EQ(skill, s);
        EXPECT_STREQ(boardfilename, "a.map");
        EXPECT_EQ(episodeplace, 0);
        EXPECT_EQ(boardstate, BOARD_PLAYING);
        EXPECT_EQ(posx[0], 512);
        int32_t pickups = 0;
        for (int32_t i = 0; i < MAXSPRITES; i++)
            pickups += sprite[i].statnum < MAXSTATUS && sprite[i].picnum == PIC_SMALLHEALTH;
        EXPECT_EQ(pickups, s == SKILLHARD ? 1 : 0);
    }
}

// A save taken on the second board at hard skill loads back onto that
// board, whatever board and skill the game is on when it loads.
TEST_F(Episode, ASaveOnTheSecondBoardLoadsBackOntoIt)
{
    saveboard("a.map");
    saveboard("b.map", false);
    testkit::writetext("episode.txt", "a.map\nb.map\n");
    ASSERT_EQ(loadepisode("episode.txt"), 2);
    skill = SKILLHARD;
    start("a.map", 0);
    tothexit();
    tick(pressing(USEBIT));
    for (int32_t t = 0; t < FIGURESMINTICKS; t++) tick();
    tick(pressing(USEBIT));
    ASSERT_STREQ(boardfilename, "b.map");
    for (int32_t t = 0; t < 30; t++) tick();
    posx[0] = 2560, cursectnum[0] = 1;  // a secret of b found
    tick();
    const int32_t sectors = numsectors, sprites = onboard(), walls = numwalls, clock = lockclock;
    ASSERT_EQ(savegame(), 0);

    skill = SKILLEASY;
    start("a.map", 0);
    ASSERT_EQ(loadgame(), 0);
    EXPECT_STREQ(boardfilename, "b.map");
    EXPECT_EQ(episodeplace, 1);
    EXPECT_EQ(skill, SKILLHARD);
    EXPECT_EQ(numsectors, sectors);
    EXPECT_EQ(numwalls, walls);
    EXPECT_EQ(onboard(), sprites);
    EXPECT_EQ(lockclock, clock);
    EXPECT_EQ(currentfigures().secretsfound, 1);
    // b's exit is its sprite; used, b ends as the last board does.
    tothexit();
    tick(pressing(USEBIT));
    EXPECT_EQ(boardstate, BOARD_FIGURES);
    EXPECT_EQ(nextboard(), nullptr);
}

}  // namespace
