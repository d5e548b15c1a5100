// The rows of the menu's pages: their text, and what Left and Right do on
// an option row. Shared by the menu's keys and its drawing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/menu/menu.h"
#include "game/save/saveslots.h"

// The first page.
constexpr int32_t MAIN_NEWGAME = 0, MAIN_LOAD = 1, MAIN_SAVE = 2, MAIN_OPTIONS = 3, MAIN_QUIT = 4;
constexpr int32_t NUMMAINROWS = 5;

// The options page: one row per setting, then the row that opens the keys.
constexpr int32_t OPTROW_SCREEN = 0, OPTROW_SCALE = 1, OPTROW_FULLSCREEN = 2, OPTROW_MOUSESENSITIVITY = 3,
                  OPTROW_MOUSELOOK = 4, OPTROW_INVERTMOUSE = 5, OPTROW_ALWAYSRUN = 6, OPTROW_CROSSHAIR = 7,
                  OPTROW_SHOWFPS = 8, OPTROW_SOUNDVOLUME = 9, OPTROW_MUSICVOLUME = 10, OPTROW_KEYS = 11;
constexpr int32_t NUMOPTROWS = 12;

// What the slots held when the load or save page was opened.
extern slotinfo slots[NUMSAVESLOTS];
void readslots();

// Rows on a page.
int32_t menurows(menupage p);
// The page's title and a row's text.
const char *menutitle(menupage p);
void menurowtext(menupage p, int32_t row, char *buf, size_t n);
// Left (dir -1) or Right / Enter (dir 1) on an option row: the setting
// steps through its values, and the options file is written back.
void changeoption(int32_t row, int32_t dir);
