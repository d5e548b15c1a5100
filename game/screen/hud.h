// What the view shows the player on top of the world: the crosshair, short
// notices at the top (pickups, brightness, saves), the selected weapon with
// its ammunition on the status bar, the frame rate, and the demo mark. It
// only presents: nothing here changes the game or calls krand, so a game
// plays the same with every part of it on or off.
#pragma once
#include <cstdint>

extern int32_t showcrosshair;  // 0 off, else a small cross at the view's centre
extern int32_t showfps;        // 0 off, else frames a second in the top right corner
extern int32_t demomark;       // non-zero while a demo plays: "Demo" in the top left corner

// How long a notice stays, in units of totalclock.
constexpr int32_t NOTICETIME = 240;

// A notice at the top of the view, replacing the one shown (printf-style,
// cut at the width of the line).
void notice(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The same, only when snum is a player this machine shows: what happens to
// another machine's player is his own machine's to tell.
void noticefor(int16_t snum, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// The notice line's text now ("" when none is shown): for the tests.
const char *noticetext();

// What a pickup gave, as a notice for its taker (amount as the table gave
// it: health points, rounds, or units of flight time).
void pickupnotice(int16_t snum, int16_t picnum, int32_t amount);

// The weapon box of the status bar, drawn now (with the rest of the bar).
void drawweaponbox(int16_t snum);

// Draws all of it over the finished view of player snum; counts the frame.
void drawhud(int16_t snum);
