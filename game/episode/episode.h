// The episode: the boards played one after another, the skill the game is
// played at, the end of a board through an exit switch and the figures
// screen between two boards. Everything here that the tick reads or writes
// is game state (saved and hashed), so every machine of a network game ends
// a board and starts the next one at the same tick.
#pragma once
#include <cstdint>

// ---- skill ----------------------------------------------------------------------

constexpr int16_t SKILLEASY = 1, SKILLMEDIUM = 2, SKILLHARD = 3;
constexpr int16_t DEFAULTSKILL = SKILLMEDIUM;

// The skill of the game being played (SKILLEASY..SKILLHARD). Level start
// removes the sprites that do not appear at it.
extern int16_t skill;

// The sprite's cstat bit that keeps it off the board at skill s (1..3).
int32_t notskillbit(int16_t s);

// "-skill N" anywhere on the command line: the option and its value are
// taken out of argv (argc shrinks) and *s becomes N. nullptr when there was
// none or it was good, else what is wrong (N is not 1, 2 or 3, or missing);
// *s is left as it was then.
const char *skillargs(int *argc, char **argv, int16_t *s);

// ---- the episode's boards ----------------------------------------------------

constexpr int32_t MAXEPISODEBOARDS = 32;
constexpr int32_t EPISODENAMESIZ = 80;  // a board file name and its NUL, as boardfilename holds it
constexpr const char *EPISODEFILE = "episode.txt";

extern char episodeboards[MAXEPISODEBOARDS][EPISODENAMESIZ];
extern int32_t episodecnt;

// Reads the episode's order: one board file name a line, `#` starts a
// comment, blank lines do not count, spaces around a name are dropped. The
// number of boards, or -1 when the file cannot be opened, a name is longer
// than EPISODENAMESIZ - 1, or there are more than MAXEPISODEBOARDS or none
// (the list is then empty).
int32_t loadepisode(const char *filename);

// The board's place in the episode (names compared without case), -1 when
// it is not one of them.
int32_t episodeindex(const char *board);

// The current board's place in the episode, -1 for a board played alone
// (its exit ends the game).
extern int16_t episodeplace;

// ---- the board's end ------------------------------------------------------------

// What the tick does: play the board, show its figures (the world stands
// still), or show the end of the game.
constexpr int16_t BOARD_PLAYING = 0, BOARD_FIGURES = 1, BOARD_END = 2;
extern int16_t boardstate;

// Set by a player using an exit switch during a tick; the end of that tick
// ends the board for everybody.
extern int16_t exitused;
// The ticks the figures screen has shown so far.
extern int32_t figuresticks;
// A press of use or fire moves on from the figures screen after this many
// ticks of it; a network game moves on by itself after FIGURESNETTICKS.
constexpr int32_t FIGURESMINTICKS = 30;
constexpr int32_t FIGURESNETTICKS = 300;

// The board's figures: its time (lockclock when it ended), the monsters
// killed of those it started with, the secret places found of all.
struct boardfigures {
    int32_t clock;
    int16_t kills, monsters;
    int16_t secrets, secretsfound;
};
extern boardfigures figures;

// Level start: the board's totals counted, the end state cleared. Called
// by prepareboard after the board's sprites are set up.
void startfigures();
// The monsters now on the board (alive, active or idle).
int16_t monstersalive();
// The figures as the board has them now.
boardfigures currentfigures();

// The end of a tick of play: ends the board when an exit was used in it.
void checkexit();
// The start of a tick: while the board has ended, counts the figures screen
// and starts the next board (or the end) when it is over. True while the
// world stands still (the tick is then this alone).
bool episodetick();

// The next board's file name after the current one, or nullptr when the
// current board is the last one or played alone.
const char *nextboard();

// A new game at skill s: the episode's first board (the default board when
// the episode cannot be read) from its start.
void newgame(int16_t s);

// The episode set up at start-up: the board named on the command line is
// played alone, the default one starts the episode.
void startepisode(bool named);

// The figures screen or the end, over the frame (presentation only).
void drawfigures();

// ---- the tags -------------------------------------------------------------------

constexpr int16_t WALL_EXIT = 9;       // wall lotag: an exit switch (its over picture toggles)
constexpr int16_t SPRITE_EXIT = 6;     // sprite lotag: an exit switch (its picture toggles)
constexpr int16_t SECTOR_SECRET = 17;  // sector lotag: a secret place, counted once
