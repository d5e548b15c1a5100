// The sprite lists: insertion order and reuse, unlinking at the head and in
// the middle, a full table, the change operations, setsprite over a small
// world, and a random run checked against a model after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "tools/boardbuild/boardbuild.h"

namespace {

// These tests cover the two sets of doubly linked lists that hold the sprites, one by sector and
// one by status; in both, chain 1024 holds the free sprites. checklists walks all chains and
// reports broken links as text, snapshot copies the list state to show that a call changed
// nothing, and sectlist and statlist return one chain in order. The arrays are engine globals that
// outlive a test, so the tests reset them through initspritelists or bb::clear. The last test runs
// a plain model of deques beside the engine.
constexpr int16_t kFree = 1024;

// Walks every chain of one kind from its head. Every sprite must be met
// exactly once, each link must point back, and the number the sprite holds
// must name the chain it was met on. Returns "" or what is wrong.
std::string checkchains(const char *kind, const int16_t *head, const int16_t *prev, const int16_t *next,
                        int16_t spritetype::*field)
{
    // How many times each sprite was met: 0 at the end means it was lost, 2 or more that chains
    // share it.
    std::vector<int32_t> seen(MAXSPRITES, 0);
    std::ostringstream err;
    for (int32_t chain = 0; chain <= 1024; chain++) {
        int32_t before = -1, steps = 0;
        for (int32_t i = head[chain]; i >= 0; i = next[i]) {
            // The index is tested before it is used to read any array, and more steps than there
            // are sprites can only mean a loop. The walk cannot go on from here, so this error
            // returns at once while the others are collected.
            if (i >= MAXSPRITES || ++steps > MAXSPRITES) {
                err << kind << " chain " << chain << " runs off or loops";
                return err.str();
            }
            if (prev[i] != before) err << kind << " " << i << ": prev " << prev[i] << " should be " << before << "\n";
            if (sprite[i].*field != chain)
                err << kind << " " << i << ": number " << sprite[i].*field << " but on chain " << chain << "\n";
            seen[i]++;
            before = i;
        }
    }
    for (int32_t i = 0; i < MAXSPRITES; i++)
        if (seen[i] != 1) err << kind << " " << i << " is on " << seen[i] << " chains\n";
    return err.str();
}

// Returns an empty string when both sets are sound, so a failing EXPECT_EQ prints what is wrong.
std::string checklists()
{
    std::string e = checkchains("sect", headspritesect, prevspritesect, nextspritesect, &spritetype::sectnum);
    e += checkchains("stat", headspritestat, prevspritestat, nextspritestat, &spritetype::statnum);
    // Used as intended, the two free chains hold the same sprites in the
    // same order.
    int32_t a = headspritesect[1024], b = headspritestat[1024];
    // If one chain ends first, its -1 differs from the other's index and the loop returns, so
    // neither array is read at -1. The step limit covers chains that loop in the same way.
    for (int32_t steps = 0; (a >= 0 || b >= 0) && steps <= MAXSPRITES; steps++) {
        if (a != b) return e + "free chains differ";
        a = nextspritesect[a];
        b = nextspritestat[b];
    }
    return e;
}

// Every list array and list number, to show that a failed call changed
// nothing.
struct snapshot {
    // The arrays are joined in a fixed order, so comparing two vectors compares them all.
    std::vector<int16_t> v;
    snapshot()
    {
        auto add = [&](const int16_t *p, int32_t n) { v.insert(v.end(), p, p + n); };
        add(headspritesect, 1025);
        add(headspritestat, 1025);
        add(prevspritesect, MAXSPRITES);
        add(nextspritesect, MAXSPRITES);
        add(prevspritestat, MAXSPRITES);
        add(nextspritestat, MAXSPRITES);
        // Positions and the other fields are left out on purpose of the comparison: setsprite may
        // move a sprite whose lists must stay as they were.
        for (int32_t i = 0; i < MAXSPRITES; i++) {
            v.push_back(sprite[i].sectnum);
            v.push_back(sprite[i].statnum);
        }
    }
    bool operator==(const snapshot &o) const { return v == o.v; }
};

// Stops one entry past MAXSPRITES, so a looping chain gives an overlong result instead of hanging
// the test.
std::vector<int32_t> chain(const int16_t *head, const int16_t *next, int32_t c)
{
    std::vector<int32_t> out;
    for (int32_t i = head[c]; i >= 0 && out.size() <= (size_t)MAXSPRITES; i = next[i]) out.push_back(i);
    return out;
}

std::vector<int32_t> sectlist(int32_t s) { return chain(headspritesect, nextspritesect, s); }
std::vector<int32_t> statlist(int32_t s) { return chain(headspritestat, nextspritestat, s); }

}  // namespace

TEST(SpriteLists, InitEmptiesEveryListAndTouchesNoOtherField)
{
    // Old values set before the reset: the picture and position must survive it, while the sector
    // number must be replaced by the free one.
    sprite[5].picnum = 77;
    sprite[5].x = -3;
    sprite[9].sectnum = 3;
    initspritelists();
    for (int32_t i = 0; i < 1024; i++) {
        ASSERT_EQ(headspritesect[i], -1);
        ASSERT_EQ(headspritestat[i], -1);
    }
    // The free chain starts out in index order, from 0 to 4095, which is why later tests can
    // predict the number each insert returns.
    EXPECT_EQ(headspritesect[1024], 0);
    EXPECT_EQ(headspritestat[1024], 0);
    EXPECT_EQ(prevspritesect[0], -1);
    EXPECT_EQ(nextspritesect[4095], -1);
    EXPECT_EQ(prevspritestat[4095], 4094);
    EXPECT_EQ(checklists(), "");
    EXPECT_EQ(sprite[5].picnum, 77);
    EXPECT_EQ(sprite[5].x, -3);
    EXPECT_EQ(sprite[9].sectnum, kFree);
}

TEST(SpriteLists, InsertHandsOutInOrderAndListsRunNewestFirst)
{
    initspritelists();
    EXPECT_EQ(insertsprite(3, 7), 0);
    EXPECT_EQ(insertsprite(3, 7), 1);
    EXPECT_EQ(insertsprite(4, 7), 2);
    // Each insert goes in at the head, so the newer sprite 1 stands before 0.
    EXPECT_EQ(sectlist(3), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(sectlist(4), (std::vector<int32_t>{2}));
    EXPECT_EQ(statlist(7), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(sprite[2].sectnum, 4);
    EXPECT_EQ(sprite[2].statnum, 7);
    EXPECT_EQ(headspritesect[1024], 3);
    EXPECT_EQ(checklists(), "");

    // The halves on their own take from their own free chain.
    initspritelists();
    // After this call sprite 0 is on a sector list but still free by status; the next call takes
    // the same sprite, and the two free chains agree again.
    EXPECT_EQ(insertspritesect(0), 0);
    EXPECT_EQ(insertspritestat(1023), 0);
    EXPECT_EQ(sprite[0].sectnum, 0);
    EXPECT_EQ(sprite[0].statnum, 1023);
}

TEST(SpriteLists, FreedSpritesComeBackLastInFirstOut)
{
    initspritelists();
    for (int32_t i = 0; i < 10; i++) ASSERT_EQ(insertsprite(1, 1), i);
    EXPECT_EQ(deletesprite(7), 0);
    EXPECT_EQ(sprite[7].sectnum, kFree);
    EXPECT_EQ(sprite[7].statnum, kFree);
    // The freed 7 is handed out before 10, the first sprite never used.
    EXPECT_EQ(insertsprite(2, 2), 7);

    // Freeing 3 and then 5 leaves the free chain as 5, 3, 10 and so on, and the three inserts
    // below take them in that order.
    EXPECT_EQ(deletesprite(3), 0);
    EXPECT_EQ(deletesprite(5), 0);
    EXPECT_EQ(insertsprite(1, 1), 5);
    EXPECT_EQ(insertsprite(1, 1), 3);
    EXPECT_EQ(insertsprite(1, 1), 10);
    EXPECT_EQ(checklists(), "");
}

TEST(SpriteLists, DeleteAtHeadMiddleAndTail)
{
    initspritelists();
    // All five share one sector and one status, so both sets of lists have the same order and each
    // deletion can be checked in both.
    for (int32_t i = 0; i < 5; i++) ASSERT_EQ(insertsprite(6, 2), i);
    ASSERT_EQ(sectlist(6), (std::vector<int32_t>{4, 3, 2, 1, 0}));

    EXPECT_EQ(deletesprite(4), 0);  // head: the successor becomes head
    EXPECT_EQ(headspritesect[6], 3);
    EXPECT_EQ(prevspritesect[3], -1);
    EXPECT_EQ(headspritestat[2], 3);
    EXPECT_EQ(prevspritestat[3], -1);

    EXPECT_EQ(deletesprite(2), 0);  // middle: the neighbours are linked
    EXPECT_EQ(nextspritesect[3], 1);
    EXPECT_EQ(prevspritesect[1], 3);
    EXPECT_EQ(nextspritestat[3], 1);
    EXPECT_EQ(prevspritestat[1], 3);

    EXPECT_EQ(deletesprite(0), 0);  // tail
    EXPECT_EQ(nextspritesect[1], -1);
    EXPECT_EQ(sectlist(6), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(statlist(2), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(checklists(), "");

    EXPECT_EQ(deletesprite(3), 0);
    EXPECT_EQ(deletesprite(1), 0);  // the last one empties the list
    EXPECT_EQ(headspritesect[6], -1);
    EXPECT_EQ(headspritestat[2], -1);
    EXPECT_EQ(checklists(), "");
}

TEST(SpriteLists, FullTableRefusesAndChangesNothing)
{
    initspritelists();
    // Spreads the sprites over all 1024 sector lists, four to each, and over seven long status
    // lists.
    for (int32_t i = 0; i < MAXSPRITES; i++) ASSERT_EQ(insertsprite((int16_t)(i % 1024), (int16_t)(i % 7)), i);
    EXPECT_EQ(headspritesect[1024], -1);
    snapshot before;
    EXPECT_EQ(insertsprite(0, 0), -1);
    EXPECT_EQ(insertspritesect(0), -1);
    EXPECT_EQ(insertspritestat(0), -1);
    EXPECT_TRUE(before == snapshot());
    EXPECT_EQ(checklists(), "");

    // The table was full, so 4095 is now the only free sprite and the next insert must return it.
    EXPECT_EQ(deletesprite(4095), 0);
    EXPECT_EQ(insertsprite(9, 9), 4095);
}

TEST(SpriteLists, BadArgumentsFailWithoutChange)
{
    initspritelists();
    // Leaves sprite 0 in use in sector 2 with status 3, and sprite 1 free; the calls in the table
    // rely on both.
    ASSERT_EQ(insertsprite(2, 3), 0);
    ASSERT_EQ(insertsprite(2, 3), 1);
    ASSERT_EQ(deletesprite(1), 0);  // 1 is free and heads the free chains

    struct Case {
        const char *what;
        int32_t got;
    };
    // Must come before the table, because the calls run while the table is being filled.
    snapshot before;
    // List 1024 exists but is refused as a target: a sprite joins the free chain only by being
    // deleted, never by a change of sector or status. Number 1025 lies past the last chain.
    const Case cases[] = {
        {"insertsprite bad sector", insertsprite(-1, 0)},
        {"insertsprite sector 1024", insertsprite(1024, 0)},
        {"insertsprite bad status", insertsprite(0, -1)},
        {"insertsprite status 1024", insertsprite(0, 1024)},
        {"insertspritesect -1", insertspritesect(-1)},
        {"insertspritesect 1024", insertspritesect(1024)},
        {"insertspritestat -5", insertspritestat(-5)},
        {"insertspritestat 1024", insertspritestat(1024)},
        {"deletesprite free", deletesprite(1)},
        {"deletespritesect free", deletespritesect(1)},
        {"deletespritestat free", deletespritestat(1)},
        {"deletesprite -1", deletesprite(-1)},
        {"deletesprite 4096", deletesprite(4096)},
        {"changespritesect free", changespritesect(1, 4)},
        {"changespritestat free", changespritestat(1, 4)},
        {"changespritesect to -1", changespritesect(0, -1)},
        {"changespritesect to 1024", changespritesect(0, 1024)},
        {"changespritesect to 1025", changespritesect(0, 1025)},
        {"changespritestat to -1", changespritestat(0, -1)},
        {"changespritestat to 1024", changespritestat(0, 1024)},
        {"changespritesect sprite -1", changespritesect(-1, 0)},
        {"changespritestat sprite 4096", changespritestat(4096, 0)},
        {"setsprite sprite 4096", setsprite(4096, 0, 0, 0)},
        {"setsprite sprite -2", setsprite(-2, 0, 0, 0)},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, -1) << c.what;
    // One comparison covers all the calls, so it shows that something changed but not which call
    // did it.
    EXPECT_TRUE(before == snapshot());
    EXPECT_EQ(checklists(), "");
}

TEST(SpriteLists, ChangeMovesToTheNewHeadAndKeepsTheIndex)
{
    initspritelists();
    for (int32_t i = 0; i < 4; i++) ASSERT_EQ(insertsprite(1, 1), i);

    snapshot before;
    // Sprite 2 is in the middle of its list. Unlinking and inserting it again would make it the
    // head, so an equal snapshot proves that it was left in place.
    EXPECT_EQ(changespritesect(2, 1), 0);  // already there: nothing happens
    EXPECT_EQ(changespritestat(2, 1), 0);
    EXPECT_TRUE(before == snapshot());

    EXPECT_EQ(changespritesect(2, 8), 0);
    EXPECT_EQ(sprite[2].sectnum, 8);
    EXPECT_EQ(sprite[2].statnum, 1);
    // Only the sector list loses sprite 2; the neighbours 3 and 1 are joined and keep their order.
    EXPECT_EQ(sectlist(1), (std::vector<int32_t>{3, 1, 0}));
    EXPECT_EQ(sectlist(8), (std::vector<int32_t>{2}));
    EXPECT_EQ(changespritesect(0, 8), 0);
    EXPECT_EQ(sectlist(8), (std::vector<int32_t>{0, 2}));

    EXPECT_EQ(changespritestat(3, 1023), 0);
    EXPECT_EQ(sprite[3].statnum, 1023);
    // Sprites 2 and 0 have changed sector by now, yet they keep their places on the status list,
    // since the two sets are independent.
    EXPECT_EQ(statlist(1), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(statlist(1023), (std::vector<int32_t>{3}));

    // The free chains are untouched by moves: the next sprite is still 4.
    EXPECT_EQ(checklists(), "");
    EXPECT_EQ(insertsprite(0, 0), 4);
}

TEST(SpriteLists, SetspriteFollowsTheSectorsAndKeepsPositionOutside)
{
    bb::clear();
    // Two squares of 1024 units side by side that share the edge at x = 1024, joined by bb::link
    // below.
    int32_t a = bb::addsector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -8192, 0);
    int32_t b = bb::addsector({{{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}}, -8192, 0);
    ASSERT_EQ(a, 0) << bb::error();
    ASSERT_EQ(b, 1) << bb::error();
    ASSERT_EQ(bb::link(), 2) << bb::error();
    int32_t s = bb::addsprite(512, 512, 0, a, 5);
    ASSERT_EQ(s, 0) << bb::error();

    EXPECT_EQ(setsprite(0, 600, 400, -100), 0);  // same sector
    EXPECT_EQ(sprite[0].sectnum, a);
    EXPECT_EQ(sprite[0].z, -100);

    // x = 1500 lies in the second square, so the sprite leaves list a, now empty, for list b and
    // keeps its status.
    EXPECT_EQ(setsprite(0, 1500, 300, -200), 0);  // into the neighbour
    EXPECT_EQ(sprite[0].sectnum, b);
    EXPECT_EQ(sectlist(b), (std::vector<int32_t>{0}));
    EXPECT_EQ(headspritesect[a], -1);
    EXPECT_EQ(sprite[0].statnum, 5);

    snapshot before;
    // A result of -1 does not mean that nothing happened here: the new position is stored, and
    // only the sector and the lists stay as they were.
    EXPECT_EQ(setsprite(0, 5000, -7000, 42), -1);  // outside every sector
    EXPECT_EQ(sprite[0].x, 5000);
    EXPECT_EQ(sprite[0].y, -7000);
    EXPECT_EQ(sprite[0].z, 42);
    EXPECT_TRUE(before == snapshot());  // still on sector b's list

    // A free sprite gets the position but no list.
    EXPECT_EQ(setsprite(1, 100, 100, 0), -1);
    EXPECT_EQ(sprite[1].x, 100);
    EXPECT_EQ(sprite[1].sectnum, kFree);
    EXPECT_EQ(checklists(), "");
}

// A long random run of every operation, including failing ones, checked
// after each step against a model that keeps each list in order.
TEST(SpriteLists, RandomOperationsKeepEveryInvariant)
{
    initspritelists();
    // One deque for each chain, front first, with the free chain last. Filled in index order, it
    // matches the state after initspritelists.
    std::vector<std::deque<int32_t>> bysect(1025), bystat(1025);
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        bysect[1024].push_back(i);
        bystat[1024].push_back(i);
    }
    auto unlink = [](std::deque<int32_t> &d, int32_t i) {
        for (auto it = d.begin(); it != d.end(); ++it)
            if (*it == i) {
                d.erase(it);
                return;
            }
    };

    // The seed is fixed, so a failure at some step comes back at the same step. Adding or removing
    // a draw changes the whole run after it.
    std::mt19937 rng(20240611u);
    auto pick = [&](int32_t n) { return (int32_t)(rng() % (uint32_t)n); };
    // Mostly small numbers, so lists get long; now and then an invalid one.
    auto listnum = [&]() -> int16_t {
        int32_t r = pick(100);
        if (r == 0) return -1;
        if (r == 1) return 1024;
        if (r == 2) return 1023;
        // Lists 0 to 11 take nearly all the draws, and they are the ones compared in full after
        // each step.
        return (int16_t)pick(12);
    };

    for (int32_t step = 0; step < 6000; step++) {
        int32_t op = pick(10);
        // About one draw in fifty is an index past the table. The rest stay below 90, so deletions
        // and moves often meet sprites in use.
        int16_t spr = (int16_t)(pick(50) == 0 ? 4096 : pick(90));
        int16_t num = listnum(), num2 = listnum();
        int32_t got = 0, want = 0;
        // Read before the operation, which may change these numbers. The range test comes first so
        // that index 4096 is never looked up.
        bool spruse = spr < MAXSPRITES && sprite[spr].sectnum != kFree;
        int16_t oldsect = spruse ? sprite[spr].sectnum : -1, oldstat = spruse ? sprite[spr].statnum : -1;
        if (op < 4) {
            got = insertsprite(num, num2);
            bool ok = num >= 0 && num < 1024 && num2 >= 0 && num2 < 1024;
            // front() needs a free sprite to be left. About four steps in ten insert, some 2400 of
            // the 6000, which stays below the 4096 sprites; a much longer run would need the full
            // table modelled as well.
            want = ok ? bysect[1024].front() : -1;
            if (ok) {
                // Both free lists give up their front together, which holds because they always
                // list the same sprites in the same order.
                bysect[1024].pop_front();
                bystat[1024].pop_front();
                bysect[num].push_front(want);
                bystat[num2].push_front(want);
            }
        } else if (op < 7) {
            got = deletesprite(spr);
            want = spruse ? 0 : -1;
            if (spruse) {
                unlink(bysect[oldsect], spr);
                unlink(bystat[oldstat], spr);
                // Freed sprites go to the front, so the model reuses the latest one first.
                bysect[1024].push_front(spr);
                bystat[1024].push_front(spr);
            }
        } else if (op < 9) {
            got = changespritesect(spr, num);
            bool ok = spruse && num >= 0 && num < 1024;
            want = ok ? 0 : -1;
            // Moving a sprite to the list it is already on succeeds but must not bring it to the
            // front.
            if (ok && oldsect != num) {
                unlink(bysect[oldsect], spr);
                bysect[num].push_front(spr);
            }
        } else {
            got = changespritestat(spr, num);
            bool ok = spruse && num >= 0 && num < 1024;
            want = ok ? 0 : -1;
            if (ok && oldstat != num) {
                unlink(bystat[oldstat], spr);
                bystat[num].push_front(spr);
            }
        }
        ASSERT_EQ(got, want) << "step " << step << " op " << op << " sprite " << spr << " num " << num;
        // Covers the links and membership of every chain, including list 1023, whose order is not
        // compared below.
        ASSERT_EQ(checklists(), "") << "step " << step;
        for (int32_t c = 0; c < 12; c++) {
            ASSERT_EQ(sectlist(c), std::vector<int32_t>(bysect[c].begin(), bysect[c].end())) << "step " << step;
            ASSERT_EQ(statlist(c), std::vector<int32_t>(bystat[c].begin(), bystat[c].end())) << "step " << step;
        }
        // For the free chain only the head is compared with the model, as that is the sprite the
        // next insert must return.
        ASSERT_EQ(headspritesect[1024], bysect[1024].empty() ? -1 : bysect[1024].front());
    }
}
