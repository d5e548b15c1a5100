// The menu over the view: Escape opens and closes it (New game, Load game,
// Save game, Options, Quit); F10 asks "Quit? (Y/N)" at once; Pause pauses.
// In a game on one machine the open menu pauses the game; in a network
// game the game goes on under it. While it is open it takes every key
// press, so the game sees no key held. It changes the game only through
// its actions (a new game, a load, a save) and draws only over the frame.
#pragma once
#include <cstdint>

enum class menupage : uint8_t { closed, main, skill, load, save, options, keys, bindkey, quit };

extern menupage menuat;     // the page shown, closed when none
extern int32_t menuitem;    // the highlighted row of the page
extern bool quitconfirmed;  // Y at "Quit? (Y/N)": the main loop ends
extern bool pausekey;       // the Pause key's pause is on

constexpr uint8_t SC_F10 = 0x44;
constexpr uint8_t SC_PAUSE = 0x59;
constexpr uint8_t SC_Y = 0x15;
constexpr uint8_t SC_N = 0x31;
constexpr uint8_t SC_F12 = 0x58;

// The keyboard handler asks this: while true, presses go only to the key
// fifo, and keystatus marks none of them as held.
inline bool menugrabskeys() { return menuat != menupage::closed; }

// Once a pass of the main loop, between the ticks and the frame: the keys
// that open the menu or pause, and while it is open every press waiting
// in the key fifo.
void menukeys();
// One key press on the open menu.
void menupress(uint8_t k);
// Opens the menu on a page (the quit question, say), or closes it.
void openmenu(menupage p);
void closemenu();
// A game from the start of the board, as the program starts one (a new
// recording begins with it).
void restartboard();
// New game: the episode from its first board at skill s (1..3).
void startnewgame(int16_t s);
// True once the main loop is to end: the player said Y to the quit
// question, or another player left a network game.
bool leavinggame();
// A game on one machine only: not a network game.
bool singlemachine();

// The pause: on while the menu is open or the Pause key's pause is on, in
// a game on one machine. No input is sampled while it lasts, and when it
// ends the sampling clock (and what is timed from it) moves on by the time
// it lasted, so no burst of ticks makes up for it.
bool gamepaused();
void updatepause();

// The open page (or "Paused") over the finished frame; drawscreen calls it
// before the page is shown.
void drawmenu();
// What the menu covered outside the view window, drawn again when it closes.
void redrawaroundview();
