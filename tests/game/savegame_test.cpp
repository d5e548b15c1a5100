// Saved games: a game saved and loaded goes on exactly as it would have,
// and a file that is not a whole, well-formed save is refused with the game
// unchanged.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <functional>

#include "files/searchpath.h"
#include "game/save/savestate.h"
#include "tests/game/scriptedgame.h"

namespace {

using SavedGame = ScriptedGame;

const char *message() { return (const char *)getmessage; }

// s as "save0000.gam": in the current layout, with its check value, or in
// the plain one, which has none.
void writestate(const savestate &s, bool plain)
{
    FILE *f = fopen("save0000.gam", "wb");
    ASSERT_NE(f, nullptr);
    const bool ok = writesave(s, f, "save0000.gam", plain);
    EXPECT_EQ(fclose(f), 0);
    ASSERT_TRUE(ok);
}

// Runs f in a child process, which SIGALRM ends after 10 seconds: the
// value f returned, or 128 + the signal that ended the child.
template <class F>
int inchild(F f)
{
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        _exit(f());
    }
    int st = 0;
    if (pid < 0 || waitpid(pid, &st, 0) != pid) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
}

struct removeatend {
    const char *name;
    ~removeatend() { remove(name); }
};

int32_t firstsprite(const savestate &s, bool (*which)(const spritetype &))
{
    for (int32_t i = 0; i < MAXSPRITES; i++)
        if (which(s[sprite][i])) return i;
    return -1;
}
bool freeslot(const spritetype &sp) { return sp.statnum == MAXSTATUS; }
bool notaplayer(const spritetype &sp) { return sp.statnum < MAXSTATUS && sp.statnum != 8; }

TEST_F(SavedGame, TheTicksAfterALoadAreTheTicksAfterTheSave)
{
    for (int32_t t = 0; t < 300; t++) tick();
    ASSERT_EQ(savegame(), 0);
    EXPECT_STREQ((const char *)getmessage, "Game saved.");
    const uint32_t atsave = gamestatehash();
    const uint32_t seedatsave = seed;
    const int32_t leftatsave = left;
    const input inatsave = in;
    std::vector<uint32_t> ahead;
    for (int32_t t = 0; t < 1000; t++) {
        tick();
        ahead.push_back(gamestatehash());
    }

    ASSERT_EQ(loadgame(), 0);
    EXPECT_STREQ((const char *)getmessage, "Game loaded.");
    EXPECT_EQ(gamestatehash(), atsave);
    EXPECT_EQ(totalclock.load(), lockclock);
    seed = seedatsave, left = leftatsave, in = inatsave;
    for (int32_t t = 0; t < 1000; t++) {
        tick();
        ASSERT_EQ(gamestatehash(), ahead[(size_t)t]) << "tick " << t << " after the load";
    }
}

TEST_F(SavedGame, SavingAndLoadingEveryFiftyTicksChangesNothing)
{
    for (int32_t t = 0; t < 3000; t++) tick();
    const uint32_t straight = gamestatehash();

    restart();
    for (int32_t t = 0; t < 3000; t++) {
        tick();
        if (t % 50 == 49) {
            ASSERT_EQ(savegame(), 0);
            ASSERT_EQ(loadgame(), 0);
        }
    }
    EXPECT_EQ(gamestatehash(), straight);
}

TEST_F(SavedGame, DamagedFilesAreRefusedAndTheGameGoesOn)
{
    for (int32_t t = 0; t < 200; t++) tick();
    ASSERT_EQ(savegame(), 0);
    const std::vector<uint8_t> good = readfile("save0000.gam");
    ASSERT_GT(good.size(), 1000u);
    // One cut is a whole file: where the fixed streams end and our trailing
    // ones begin, the file is a complete save of the plain layout.
    size_t plain = 0;
    for (size_t n = good.size() - 1; n + 256 > good.size() && plain == 0; n--) {
        writefile("save0000.gam", good, n);
        if (loadgame() == 0) plain = n;
    }
    ASSERT_GT(plain, 0u);
    for (int32_t t = 0; t < 20; t++) tick();  // the game moves on from the save
    const uint32_t now = gamestatehash();

    auto refused = [&](const char *what) {
        getmessageleng = 0;
        EXPECT_EQ(loadgame(), -1) << what;
        EXPECT_EQ(gamestatehash(), now) << what;
        EXPECT_STREQ((const char *)getmessage, "Saved game could not be loaded.") << what;
    };

    // Cut short: every few hundred bytes, and in the last bytes.
    for (size_t n = 0; n < good.size(); n += (n + 64 < good.size() ? 97 : 1)) {
        if (n == plain) continue;
        writefile("save0000.gam", good, n);
        refused(("cut at " + std::to_string(n)).c_str());
    }
    // Bytes changed at random places.
    uint32_t r = 7;
    for (int32_t k = 0; k < 200; k++) {
        std::vector<uint8_t> bad = good;
        r = r * 1103515245u + 12345u;
        const size_t at = (r >> 4) % bad.size();
        bad[at] = (uint8_t)(bad[at] ^ (1 + ((r >> 24) % 255)));
        writefile("save0000.gam", bad, bad.size());
        refused(("byte " + std::to_string(at)).c_str());
    }
    // Something else entirely: a board.
    const std::vector<uint8_t> board = readfile("cinderholt.map");
    writefile("save0000.gam", board, board.size());
    refused("a board");
    // Our save with something after it.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    writefile("save0000.gam", longer, longer.size());
    refused("a byte too many");

    // No file at all: nothing happens, and nothing is said.
    remove("save0000.gam");
    getmessageleng = 0;
    EXPECT_EQ(loadgame(), -1);
    EXPECT_EQ(getmessageleng, 0);
    EXPECT_EQ(gamestatehash(), now);
}

// The game plays in the player's folder while the working folder, first
// of the data folders, holds a save of its own: Ctrl+L loads the save that
// Ctrl+S wrote.
TEST_F(SavedGame, TheSaveIsLoadedFromTheFolderItWasWrittenTo)
{
    testkit::scratchdir working;
    for (int32_t t = 0; t < 100; t++) tick();
    ASSERT_EQ(savegame(), 0);
    ASSERT_EQ(rename("save0000.gam", (working / "save0000.gam").c_str()), 0);
    for (int32_t t = 0; t < 50; t++) tick();
    ASSERT_EQ(savegame(), 0);
    const uint32_t atsave = gamestatehash();
    const std::string here = std::filesystem::current_path().string();
    const char *const folders[] = {working.path().c_str(), here.c_str()};
    setsearchfolders(folders, 2);
    for (int32_t t = 0; t < 50; t++) tick();
    EXPECT_EQ(loadgame(), 0);
    EXPECT_EQ(gamestatehash(), atsave);
    setsearchfolders(nullptr, 0);
}

TEST_F(SavedGame, AFailedSaveSaysSoAndKeepsThePreviousOne)
{
    ASSERT_EQ(savegame(), 0);
    const std::vector<uint8_t> first = readfile("save0000.gam");
    for (int32_t t = 0; t < 50; t++) tick();
    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_EQ(mkdir("save0000.gam.tmp", 0700), 0);
    getmessageleng = 0;
    EXPECT_EQ(savegame(), -1);
    EXPECT_STREQ(message(), "Game could not be saved.");
    rmdir("save0000.gam.tmp");
    EXPECT_EQ(readfile("save0000.gam"), first);
}

// Under a file-size limit the write that passes it fails instead of
// ending the program: the game goes on, says so, and keeps the old save.
TEST_F(SavedGame, AFileSizeLimitFailsTheSaveNotTheGame)
{
    ASSERT_EQ(savegame(), 0);
    const std::vector<uint8_t> first = readfile("save0000.gam");
    const rlim_t limit = 4096;
    ASSERT_GT(first.size(), 2 * limit);
    for (int32_t t = 0; t < 50; t++) tick();
    const int status = inchild([&] {
        const struct rlimit rl = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 10;
        getmessageleng = 0;
        if (savegame() != -1) return 1;
        if (strcmp(message(), "Game could not be saved.") != 0) return 2;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: the save went through, 2: nothing said, 128 + n: ended by signal n";
    EXPECT_EQ(readfile("save0000.gam"), first);
    EXPECT_EQ(access("save0000.gam.tmp", F_OK), -1);
}

// A name that is no regular file never makes the game wait: a FIFO or a
// folder named as the save is refused at once, as a damaged file is, and a
// FIFO where the temporary file goes is replaced by the save.
TEST_F(SavedGame, ASaveNamedByNoRegularFileNeverBlocks)
{
    for (int32_t t = 0; t < 50; t++) tick();
    const uint32_t now = gamestatehash();
    for (bool fifo : {true, false}) {
        ASSERT_EQ(fifo ? mkfifo("save0000.gam", 0600) : mkdir("save0000.gam", 0700), 0);
        const int status = inchild([&] {
            getmessageleng = 0;
            if (loadgame() != -1) return 1;
            if (strcmp(message(), "Saved game could not be loaded.") != 0) return 2;
            return gamestatehash() == now ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << (fifo ? "a FIFO" : "a folder")
                             << " (1: loaded, 2: wrong message, 3: game changed, 142: still waiting after 10 s)";
        remove("save0000.gam");
    }

    removeatend tmp{"save0000.gam.tmp"};
    ASSERT_EQ(mkfifo("save0000.gam.tmp", 0600), 0);
    EXPECT_EQ(inchild([] { return savegame() == 0 ? 0 : 1; }), 0) << "142: still waiting after 10 s";
    struct stat st;
    ASSERT_EQ(stat("save0000.gam", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(access("save0000.gam.tmp", F_OK), -1);
}

// The load's own check, with no check value or stream fault in the way:
// values the game never makes, written as a well-formed file (in the
// current layout with its check value, and in the plain layout, which has
// none), are refused and the game goes on as it was.
TEST_F(SavedGame, AWellFormedFileOfImpossibleValuesIsRefused)
{
    for (int32_t t = 0; t < 200; t++) tick();
    static savestate good, bad;
    capturesave(good);
    const uint32_t now = gamestatehash();
    ASSERT_LT(good[numplayers], MAXPLAYERS);
    ASSERT_GT(good[warpsectorcnt], 0);
    ASSERT_GE(firstsprite(good, freeslot), 0);
    ASSERT_GE(firstsprite(good, notaplayer), 0);
    ASSERT_GE(good[playersprite][good[connecthead]], 0);

    struct badcase {
        const char *what;
        void (*make)(savestate &);
        bool plaintoo;  // false: the plain layout cannot hold it
    };
    const badcase cases[] = {
        // The values the use key leaves for the next tick.
        {"neartagwall far past the walls", [](savestate &s) { s[neartagwall] = 30000; }, true},
        {"neartagwall one past the walls", [](savestate &s) { s[neartagwall] = s[numwalls]; }, true},
        {"neartagsector past the sectors", [](savestate &s) { s[neartagsector] = s[numsectors]; }, true},
        {"neartagsector below -1", [](savestate &s) { s[neartagsector] = -2; }, true},
        {"neartagsprite past the sprites", [](savestate &s) { s[neartagsprite] = MAXSPRITES; }, true},
        // Players.
        {"a player's sprite a free slot",
         [](savestate &s) { s[playersprite][s[connecthead]] = (int16_t)firstsprite(s, freeslot); }, true},
        {"a player's sprite no player's",
         [](savestate &s) { s[playersprite][s[connecthead]] = (int16_t)firstsprite(s, notaplayer); }, true},
        {"two players on one sprite",
         [](savestate &s) { s[playersprite][s[numplayers]] = s[playersprite][s[connecthead]]; }, true},
        {"a player past numplayers in the game",
         [](savestate &s) {
             s[connectpoint2][s[numplayers]] = s[connectpoint2][s[connecthead]];
             s[connecthead] = s[numplayers];
         },
         true},
        {"the view on a player not in the game", [](savestate &s) { s[screenpeek] = s[numplayers]; }, true},
        {"this machine's player past numplayers", [](savestate &s) { s[myconnectindex] = s[numplayers]; }, true},
        {"a player in a sector the board lacks", [](savestate &s) { s[cursectnum][0] = s[numsectors]; }, true},
        {"a fountain past the walls", [](savestate &s) { s[waterfountainwall][0] = s[numwalls]; }, true},
        {"no view mode", [](savestate &s) { s[dimensionmode][0] = 0; }, true},
        // The world and its sprite lists.
        {"no sectors", [](savestate &s) { s[numsectors] = 0; }, true},
        {"a sector's walls past the walls",
         [](savestate &s) { s[sector][0].wallptr = (int16_t)(s[numwalls] - s[sector][0].wallnum + 1); }, true},
        {"a portal to a sector the board lacks",
         [](savestate &s) {
             for (int32_t w = 0; w < s[numwalls]; w++)
                 if (s[wall][w].nextsector >= 0) {
                     s[wall][w].nextsector = s[numsectors];
                     return;
                 }
         },
         true},
        {"a sprite in a sector the board lacks",
         [](savestate &s) { s[sprite][firstsprite(s, notaplayer)].sectnum = s[numsectors]; }, true},
        {"a free sprite naming a sector", [](savestate &s) { s[sprite][firstsprite(s, freeslot)].sectnum = 0; }, true},
        {"a status list running in a circle",
         [](savestate &s) {
             const int32_t k = firstsprite(s, notaplayer);
             s[nextspritestat][k] = (int16_t)k;
         },
         true},
        // The effect lists.
        {"more warp sectors than a level holds", [](savestate &s) { s[warpsectorcnt] = 65; }, false},
        {"a warp sector past the sectors", [](savestate &s) { s[warpsectorlist[0]] = s[numsectors]; }, true},
        {"a y-panning wall past the walls",
         [](savestate &s) {
             s[ypanningwallcnt] = 1;
             s[ypanningwalllist][0] = s[numwalls];
         },
         true},
        {"a turning sprite past the sprites",
         [](savestate &s) {
             s[turnspritecnt] = 1;
             s[turnspritelist][0] = MAXSPRITES;
         },
         true},
        {"more swinging doors than the table holds", [](savestate &s) { s[swingcnt] = MAXSWINGDOORS + 1; }, true},
        {"a door turning a wall the board lacks",
         [](savestate &s) {
             s[swingcnt] = 1;
             s[swingsector][0] = 0;
             for (int16_t &w : s[swingwall][0]) w = 0;
             s[swingwall][0][4] = s[numwalls];
         },
         true},
        {"a revolving sector past the sectors",
         [](savestate &s) {
             s[revolvecnt] = 1;
             s[revolvesector][0] = s[numsectors];
         },
         true},
        {"a train with more stops than its table",
         [](savestate &s) {
             s[subwaytrackcnt] = 1;
             s[subwaynumsectors][0] = 1;
             s[subwaytracksector][0][0] = 0;
             s[subwaystopcnt][0] = MAXSUBWAYSTOPS + 1;
             s[subwaygoalstop][0] = 0;
         },
         true},
        {"an animation of something that is no height",
         [](savestate &s) {
             s[animatecnt] = 1;
             s[animateptr][0] = 2;
         },
         true},
        {"an animation of something far before the tables",
         [](savestate &s) {
             s[animatecnt] = 1;
             s[animateptr][0] = INT32_MIN;
         },
         true},
        {"more animations than the table holds", [](savestate &s) { s[animatecnt] = MAXANIMATES + 1; }, true},
        {"a mirror in a wall the board lacks",
         [](savestate &s) {
             s[mirrorcnt] = 1;
             s[mirrorsector][0] = 0;
             s[mirrorwall][0] = s[numwalls];
         },
         true},
        // The view.
        {"a sky tile past the tiles", [](savestate &s) { s[pskyoff][0] = (int16_t)MAXTILES; }, true},
        {"a board name without its end", [](savestate &s) { memset(s[boardfilename], 'a', sizeof s[boardfilename]); },
         true},
    };

    // The state as it is loads in both layouts: what is refused below is
    // refused for the value changed.
    for (bool plain : {false, true}) {
        writestate(good, plain);
        ASSERT_EQ(loadgame(), 0) << (plain ? "plain" : "current");
        ASSERT_EQ(gamestatehash(), now);
    }
    for (const badcase &c : cases) {
        for (bool plain : {false, true}) {
            if (plain && !c.plaintoo) continue;
            const std::string what = std::string(c.what) + (plain ? ", plain layout" : "");
            bad = good;
            c.make(bad);
            writestate(bad, plain);
            getmessageleng = 0;
            const int32_t r = loadgame();
            EXPECT_EQ(r, -1) << what;
            EXPECT_EQ(gamestatehash(), now) << what;
            EXPECT_STREQ(message(), "Saved game could not be loaded.") << what;
            if (r == 0) {  // back to the game as it was, for the cases after it
                writestate(good, false);
                ASSERT_EQ(loadgame(), 0);
            }
        }
    }
}

// One value of a row changed in the game and changed back: bit 0 of the
// first or the last value of element i (of its first or last byte for a
// record); for the animation list, what entry i moves (between two heights
// of sector 1); for the clock, its count.
void toggle(const staterow &r, int32_t i, bool last)
{
    auto *g = static_cast<uint8_t *>(r.game);
    if (r.from == taken::animations) {
        int32_t *&p = reinterpret_cast<int32_t **>(g)[i];
        p = p == &sector[1].floorz ? &sector[1].ceilingz : &sector[1].floorz;
    } else if (r.from == taken::clock) {
        auto &clock = *reinterpret_cast<std::atomic<int32_t> *>(g);
        clock.store(clock.load() ^ 1);
    } else if (isrecord(r.type) || r.from == taken::widened) {
        const int32_t n = r.gamebytes / r.elements;
        g[i * n + (last ? n - 1 : 0)] ^= 1;
    } else {
        const int32_t w = valuebytes(r.type);
        uint8_t *p = g + (i * r.per + (last ? r.per - 1 : 0)) * w;
        const int32_t v = valueat(r.type, p) ^ 1;
        const auto v8 = (uint8_t)v;
        const auto v16 = (uint16_t)v;
        memcpy(p, w == 1 ? (const void *)&v8 : w == 2 ? (const void *)&v16 : &v, (size_t)w);
    }
}

// The bytes of the game's element i of r.
std::vector<uint8_t> elementof(const staterow &r, int32_t i)
{
    const size_t n = (size_t)(r.gamebytes / r.elements);
    const auto *p = static_cast<const uint8_t *>(r.game) + (size_t)i * n;
    return {p, p + n};
}

// Every row is what the list says: a change of one value in use changes
// the hash if the row is hashed and only then, and comes back from a saved
// file if the row is saved and only then. No two rows share a byte of the
// game.
TEST_F(SavedGame, EveryRowIsHashedAndSavedAsTheListSays)
{
    const std::less<const uint8_t *> before;
    for (const staterow &a : gamestate)
        for (const staterow &b : gamestate) {
            const auto *pa = static_cast<const uint8_t *>(a.game), *pb = static_cast<const uint8_t *>(b.game);
            if (&a == &b || pa == nullptr || pb == nullptr) continue;
            EXPECT_TRUE(!before(pa, pb + b.gamebytes) || !before(pb, pa + a.gamebytes)) << a.name << ", " << b.name;
        }

    for (int32_t t = 0; t < 300; t++) tick();
    // An element in use in every row: an animation running, and every
    // count at least as far as its rows' first elements.
    ASSERT_GE(setanimation(&sector[1].floorz, sector[1].floorz + 1024, 4, 0), 0);
    for (const staterow &r : gamestate)
        for (int16_t k : {r.countrow, r.innerrow}) {
            if (k < 0) continue;
            const staterow &c = gamestate[(size_t)k];
            if (valueat(c.type, c.game) > r.first) continue;
            const int32_t v = r.first + 1;
            const auto v16 = (int16_t)v;
            memcpy(c.game, valuebytes(c.type) == 2 ? (const void *)&v16 : &v, (size_t)valuebytes(c.type));
        }
    static savestate start, loaded;
    capturesave(start);
    const uint32_t h0 = gamestatehash();

    for (const staterow &r : gamestate) {
        if (r.game == nullptr) continue;  // no value of its own: made from other rows
        const bool saved = r.layout != NOTSAVED, hashed = r.hash != 0;
        // The first and the last element in use (a free sprite slot is
        // hashed by its status alone), each at its first and last value.
        int32_t first = 0, end = gameinuse(r);
        const auto *sp = static_cast<const spritetype *>(r.game);
        while (r.type == stored::sprites && sp[first].statnum == MAXSTATUS) first++;
        while (r.type == stored::sprites && sp[end - 1].statnum == MAXSTATUS) end--;
        for (int32_t change = 0; change < (end - 1 > first ? 4 : 2); change++) {
            const int32_t i = change < 2 ? first : end - 1;
            const bool last = change % 2 == 1;
            const std::string what = std::string(r.name) + "[" + std::to_string(i) + "]" + (last ? " last" : " first");
            toggle(r, i, last);
            const uint32_t h1 = gamestatehash();
            EXPECT_EQ(h1 != h0, hashed) << what << (hashed ? ": not hashed" : ": hashed");
            const std::vector<uint8_t> changed = elementof(r, i);
            static savestate s;
            capturesave(s);
            writestate(s, false);
            toggle(r, i, last);

            loaded = start;
            const int32_t fil = kopen4load("save0000.gam", 0);
            ASSERT_NE(fil, -1);
            EXPECT_TRUE(readsave(loaded, fil)) << what;
            kclose(fil);
            restoresave(loaded);
            EXPECT_EQ(elementof(r, i) == changed, saved) << what << (saved ? ": not saved" : ": saved");
            EXPECT_EQ(gamestatehash(), saved ? h1 : h0) << what;

            restoresave(start);
            ASSERT_EQ(gamestatehash(), h0) << what;
        }
    }
}

// A board may use every wall slot: a save keeps them all, and a load
// gives them all back.
TEST_F(SavedGame, ABoardOfEveryWallSlotIsSavedAndLoaded)
{
    for (int32_t t = 0; t < 50; t++) tick();
    static savestate s;
    capturesave(s);
    // Walls past the board's, each a loop of its own in no sector.
    for (int32_t w = s[numwalls]; w < MAXWALLS; w++) {
        s[wall][w] = walltype{};
        s[wall][w].x = w;
        s[wall][w].point2 = (int16_t)w;
        s[wall][w].nextwall = s[wall][w].nextsector = -1;
    }
    s[numwalls] = MAXWALLS;
    writestate(s, false);
    ASSERT_EQ(loadgame(), 0);
    EXPECT_EQ(numwalls, MAXWALLS);
    EXPECT_EQ(wall[MAXWALLS - 1].x, MAXWALLS - 1);
    EXPECT_EQ(wall[MAXWALLS - 1].point2, MAXWALLS - 1);
}

// A level may hold more warp sectors than the fixed streams keep: every
// one survives a save and a load.
TEST_F(SavedGame, EveryWarpSectorOfTheLevelIsKept)
{
    int32_t x, y, z;
    int16_t a, cs;
    char name[] = "cinderholt.map";
    ASSERT_EQ(loadboard(name, &x, &y, &z, &a, &cs), 0);
    int32_t warps = 0;
    for (int32_t i = 0; i < numsectors; i++) warps += sector[i].lotag == 10;
    for (int32_t i = 0; i < numsectors && warps < 20; i++) {
        if (sector[i].lotag != 0 || i == cs) continue;
        sector[i].lotag = 10;
        sector[i].hitag = (int16_t)(900 + warps / 2);  // in pairs
        warps++;
    }
    ASSERT_EQ(warps, 20);
    removeatend board{"warps.map"};
    ASSERT_EQ(saveboard("warps.map", &x, &y, &z, &a, &cs), 0);
    snprintf(boardfilename, sizeof boardfilename, "warps.map");
    restart();
    ASSERT_EQ(warpsectorcnt, 20);

    for (int32_t t = 0; t < 100; t++) tick();
    ASSERT_EQ(savegame(), 0);
    const uint32_t atsave = gamestatehash();
    int16_t list[MAXWARPSECTORS];
    memcpy(list, warpsectorlist, sizeof list);
    for (int32_t t = 0; t < 100; t++) tick();
    ASSERT_EQ(loadgame(), 0);
    EXPECT_EQ(warpsectorcnt, 20);
    for (int32_t i = 0; i < 20; i++) EXPECT_EQ(warpsectorlist[i], list[i]) << "warp sector " << i;
    EXPECT_EQ(gamestatehash(), atsave);
}

// Files of the earlier layouts load: the plain one (the fixed streams
// only; the move count stays as it is) and the one that ended with the
// move count and a check value (which kept at most 16 warp sectors). A
// layout later than this build knows is refused.
TEST_F(SavedGame, FilesOfTheEarlierLayoutsLoadAndLaterOnesAreRefused)
{
    for (int32_t t = 0; t < 100; t++) tick();
    nummoves = 1234;
    static savestate s;
    capturesave(s);
    const uint32_t atsave = gamestatehash();
    ASSERT_LE(warpsectorcnt, 16);
    // The plain file, then the given 4-byte streams and FNV-1a over it all.
    auto write = [&](std::vector<int32_t> tail) {
        writestate(s, true);
        FILE *f = fopen("save0000.gam", "ab");
        ASSERT_NE(f, nullptr);
        for (int32_t &v : tail) dfwrite(&v, 4, 1, f);
        fclose(f);
        if (tail.empty()) return;
        uint32_t h = 2166136261u;
        for (uint8_t b : readfile("save0000.gam")) h = (h ^ b) * 16777619u;
        f = fopen("save0000.gam", "ab");
        ASSERT_NE(f, nullptr);
        dfwrite(&h, 4, 1, f);
        fclose(f);
    };

    nummoves = 77;
    write({});
    ASSERT_EQ(loadgame(), 0) << "plain";
    EXPECT_EQ(nummoves, 77);
    nummoves = 1234;
    EXPECT_EQ(gamestatehash(), atsave);

    nummoves = 77;
    write({1234});
    ASSERT_EQ(loadgame(), 0) << "with the move count";
    EXPECT_EQ(nummoves, 1234);
    EXPECT_EQ(gamestatehash(), atsave);

    for (int32_t t = 0; t < 20; t++) tick();
    const uint32_t now = gamestatehash();
    // A layout this build does not know yet.
    write({1234, LAYOUTCURRENT + 1});
    getmessageleng = 0;
    EXPECT_EQ(loadgame(), -1) << "a later layout";
    EXPECT_STREQ(message(), "Saved game could not be loaded.");
    EXPECT_EQ(gamestatehash(), now);
}

TEST_F(SavedGame, APlainFileWithoutTheTrailingStreamsLoadsAndKeepsTheMoveCount)
{
    for (int32_t t = 0; t < 100; t++) tick();
    nummoves = 1234;
    ASSERT_EQ(savegame(), 0);
    const uint32_t atsave = gamestatehash();
    std::vector<uint8_t> file = readfile("save0000.gam");
    // The two trailing streams (nummoves, then the check value) are one
    // chunk of one 4-byte element each: a 2-byte length, a 4-byte
    // header and a short body. Find where the plain layout ends by cutting
    // the file back until a load takes it as plain.
    nummoves = 77;
    bool loaded = false;
    for (size_t n = file.size() - 1; n + 256 > file.size() && !loaded; n--) {
        writefile("save0000.gam", file, n);
        loaded = loadgame() == 0;
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(nummoves, 77);
    nummoves = 1234;
    EXPECT_EQ(gamestatehash(), atsave);
}

// A save handed from one build to another (the 64-bit build to the 32-bit
// one, a little-endian host to a big-endian one): every build leaves its
// save and the hashes of the ticks after it in its build folder; a cross
// build loads the native build's in a fresh process and must tick on to
// the same hashes. (Run the native suite first, as CI does.)
constexpr int32_t HANDOFFTICKS = 300, AFTERTICKS = 500;

TEST_F(SavedGame, LeavesASaveForOtherBuilds)
{
    for (int32_t t = 0; t < HANDOFFTICKS; t++) tick();
    ASSERT_EQ(savegame(), 0);
    const std::string out = QUELBRIN_HANDOFF_OUT;
    mkdir(out.c_str(), 0755);
    const std::vector<uint8_t> save = readfile("save0000.gam");
    writefile((out + "/save0000.gam").c_str(), save, save.size());
    FILE *h = fopen((out + "/hashes.txt").c_str(), "w");
    ASSERT_NE(h, nullptr);
    for (int32_t t = 0; t < AFTERTICKS; t++) {
        tick();
        fprintf(h, "%u\n", gamestatehash());
    }
    fclose(h);
}

TEST_F(SavedGame, LoadsTheSaveOfTheNativeBuild)
{
#ifndef QUELBRIN_HANDOFF_IN
    GTEST_SKIP() << "a native build has no other build to load from";
#else
    const std::string in = QUELBRIN_HANDOFF_IN;
    const std::vector<uint8_t> save = readfile((in + "/save0000.gam").c_str());
    FILE *h = fopen((in + "/hashes.txt").c_str(), "r");
    if (save.empty() || h == nullptr) {
        if (h != nullptr) fclose(h);
        GTEST_SKIP() << "no save of the native build in " << in << " (run its suite first)";
    }
    std::vector<uint32_t> want;
    unsigned v;
    while (fscanf(h, "%u", &v) == 1) want.push_back(v);
    fclose(h);
    ASSERT_EQ(want.size(), (size_t)AFTERTICKS);
    writefile("save0000.gam", save, save.size());
    for (int32_t t = 0; t < HANDOFFTICKS; t++) step();  // the script where the save was made
    ASSERT_EQ(loadgame(), 0);
    for (int32_t t = 0; t < AFTERTICKS; t++) {
        tick();
        ASSERT_EQ(gamestatehash(), want[(size_t)t]) << "tick " << t << " after the load";
    }
#endif
}

}  // namespace
