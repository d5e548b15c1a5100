// The readable form of the game's set-up file: 8 option bytes, then one scan
// code for each of the 19 key actions. parsesetup turns the text into the
// 27 bytes; printsetup writes any 27 bytes back as text that parses to the
// same bytes.
//
// One setting a line, '#' starts a comment:
//
//   video N             option 0: the mode number handed to setgamemode
//   sound on|off|N      option 1: 0 (on) plays sound and music, any other
//                       value turns them off (optional, on when absent)
//   soundvolume N       option 2: loudness of the sounds, 0..255, kept as
//                       255 - N (optional, 255 when absent)
//   mouse on|off|N      option 3: non-zero turns the mouse on
//   network N           option 4: 0 one machine, else a network game
//   netoption N         option 5: passed on to the network start-up
//   resolution WxH|N    option 6: one of the game's resolutions, or the raw
//                       byte (its low 4 bits pick the row)
//   musicvolume N       option 7: loudness of the music, as soundvolume
//   key ACTION KEY      a binding; KEY is a key name, "none" (scan code 0,
//                       which no key gives) or a scan code in hex (0x0f: a
//                       plain number would be read as a digit key)
//
// Every setting but the sound ones and each of the 19 actions must be given
// exactly once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/setupnames.h"

// The key actions in file order.
extern const char *const setupactions[NUMKEYS];

// Parses the source text of the file named path. On failure returns false
// with err set to "path:line: message" (or "path: message" for what is
// missing at the end); out is then not to be used.
bool parsesetup(const char *path, const std::vector<uint8_t> &text, uint8_t out[SETUPSIZE], std::string &err);

// The text of a set-up file; parsesetup gives back exactly these bytes.
std::string printsetup(const uint8_t setup[SETUPSIZE]);
